#pragma once
// The main road's steps, in the order a player meets them. Each step starts where the one before
// it left the client and checks, as it goes, what the player sees and what the server holds; it
// saves a screenshot of every screen it passes. A step that cannot go on stops at the first
// fatal failure (a test's HasFatalFailure() tells the caller).
//
//   FirstStart(road)          fresh stand-in: title, guest sign-in, intro, every tutorial step
//   SeededLobby(road)         seeded stand-in, new device: to the lobby; wallet, quest, mail, daily
//   StoryBattle(road)         stage select -> a second-chapter battle, five maids, auto, x2 -> win
//   ManageMaids(road)         a level-up with battle reports, a skill level-up
//   GachaAndShop(road)        a maid draw and a chip draw with the reveal, a supply-shop purchase
//   ArenaAndObelisk(road)     the arena lobby, a fight and the new rating; obelisk floor 0 won
//   DispatchAndMansion(road)  the dispatch tutorial and a maid sent on a dispatch
//   SecondStart(road)         the client again on the same device: the stored token; Japanese
//   WindowAndPreferences(road) the window resized; the volume and frame rate kept over a quit
//
// The steps from SeededLobby on need the seeded stand-in and one signed-in client (SeededLobby
// starts both).

#include "tests/road/Road.h"

namespace road {

void FirstStart(Road& road);
void SeededLobby(Road& road);
void StoryBattle(Road& road);
void ManageMaids(Road& road);
void GachaAndShop(Road& road);
void ArenaAndObelisk(Road& road);
void DispatchAndMansion(Road& road);
void SecondStart(Road& road);
void WindowAndPreferences(Road& road);

}  // namespace road
