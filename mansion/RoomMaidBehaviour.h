#pragma once
// RoomMaidBehaviour: a maid living in the room on screen, spawned by the room scene from the
// mansion bundle's template "Mansion<EnglishName>" under "Maids".
//
// Set-up (Start): the controller "AnimatorControllers/RoomMaid", "NormalIdle", the worn skin's
// skeleton (the skin catalogue's data for the skin her unit key "MAID_<maidNameUpper>_NAME"
// wears), the line keys "MANSION<maidNameUpper>_MENT_1..3", then the specialty choice:
// specialties are tried rarest first; each draws r in [0, 1] and passes when frequency > r. One
// that needs no furniture starts at once; one that needs furniture takes the room's first free
// piece offering its type, or logs -1 and the next is tried. The routine is started by name
// (Rest, Water, Fall); a type without a routine is logged and the next is tried. Without a
// start she wanders. Frequencies outside 0 .. 1 are clamped (and logged).
//
// Walking a path: cell centres (origin + half a cell up) one after the other at 3 units a second
// of game time; a waypoint is reached within a squared distance of 0.5; a contact (the capsule
// begins to touch something) skips the current waypoint.
//
// Wander: a pause R (0 .. 10 s) before and after the first destination's walk; then each random
// free destination is walked to at once and followed by its own pause (R 0 .. 15 s, minus the
// walking time). Wandering restarts her random lines (one every 1 .. 60 s, shown 3 s), switches
// the capsule on and removes her effects (the sleep effect).
//
// Picked up (Hang): a drag voice (drag1 / drag2) through the scene's voice manager when she has a
// voice pack, activity and wandering stopped, the "hang" trigger, depth kept every frame. Put
// down (Put): the "put" trigger and wandering again; a specialty is never taken up again until
// she is spawned anew.
//
// Activities (RoomMaidActivities.cpp):
//   Rest(id)  walk to the first reachable diagonal neighbour of the piece, face by its mirroring,
//             reserve it, lie at the centre of its collider above its sprite, the sleep effect,
//             no lines, state "Rest". She stays pickable: the capsule (contacts) goes off, the pick
//             collider (layer "Maids", child "Pick") stays. A record or piece gone: she wanders.
//   Water     every free piece offering "Water", nearest anchor first (ties: room order): walk
//             next to it, straight to the closer of the two spots 1.5 left / right of it, face
//             it, "Water" (waited for at most its clip length), straight back, release it.
//   Fall      walk to random destinations; when a walk took less than R (3 .. 15 s, then
//             0 .. 15 s) the line "MANSIONROVEZOD_MENT_2" and "Fall", waited for until the state
//             ends by itself (at most its clip length).
//
// Frame loop only; at most one routine of each kind runs at a time.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/definitions/MaidVoicePack.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Tilemap.h"
#include "mansion/PathFinder.h"

namespace engine {
class Animator;
class CapsuleCollider2D;
class GameObject;
class Renderer;
class SkeletonAnimation;
class Text;
}  // namespace engine

namespace Vestrel {

class BattleVoiceManager;
class RoomManager;

struct RoomSpecialty {
  VESTREL_RECORD(RoomSpecialty)

  std::string type;                    // the routine's name; also the interactivity needed
  std::string necessaryInteractivity;  // empty: no furniture needed
  float frequency = 0;                 // 0 .. 1
};

class RoomMaidBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(RoomMaidBehaviour, engine::Behaviour)
 public:
  static constexpr float walkingSpeed = 3;
  static constexpr float ARRIVAL_SQR = 0.5f;
  static constexpr float STRAIGHT_ARRIVAL_SQR = 0.1f;
  static constexpr float SPEECH_SECONDS = 3;
  static constexpr float BUBBLE_HEIGHT = 5;
  static constexpr float WATER_SPOT_OFFSET = 1.5f;
  static constexpr const char* CONTROLLER = "AnimatorControllers/RoomMaid";
  static constexpr const char* SPEECH_BUBBLE = "SpeechBubble";
  static constexpr const char* SLEEP_EFFECT = "Sleep";
  static constexpr const char* FALL_LINE = "MANSIONROVEZOD_MENT_2";
  static constexpr const char* PICK_CHILD = "Pick";

  // Template values.
  std::string maidNameUpper;
  engine::Ref<MaidVoicePack> voicePack;
  std::vector<RoomSpecialty> roomSpecialties;
  engine::Event<> Hang;
  engine::Event<> Put;
  float speechBubbleHeight = BUBBLE_HEIGHT;  // local y of the bubble above her feet

  // Parts of the figure and the scene's shared parts.
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  engine::Ref<engine::Renderer> meshRenderer;
  engine::Ref<engine::CapsuleCollider2D> capsuleCollider;
  engine::Ref<RoomManager> roomManager;
  engine::Ref<PathFinder> pathfinder;
  engine::Ref<BattleVoiceManager> voiceManager;
  engine::Ref<engine::GameObject> speechBubbleTemplate;

  // State.
  bool collided = false;
  engine::Ref<engine::GameObject> speechBubble;
  engine::Ref<engine::Text> speechText;
  std::vector<std::string> speechKeys;
  PathFinder::Path nodes;
  std::vector<engine::Ref<engine::GameObject>> effectInstances;
  bool beingHung = false;

  void Start() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  void LookAt(float x);
  void SetSortingLayer();
  engine::Vector3 CellToWorld(PathFinder::Cell cell) const;
  void Speak(const std::string& key);
  void StopActivity();
  void StopWandering();
  void StopSpecialty();
  void OnHang();
  void OnPut();

  // Starts the routine named `type` (Rest and Water take the record id); false for a name
  // without a routine.
  bool StartSpecialty(std::string_view type, int64_t roomFurnitureId);
  // The specialty choice (run by Start; exposed for tests).
  void ChooseSpecialty();
  void StartWandering();

  // Which routine runs (for the screens and tests).
  bool wandering() const { return static_cast<bool>(wanderRoutine_); }
  bool inActivity() const { return static_cast<bool>(specialtyRoutine_); }
  const std::string& activity() const { return activity_; }
  bool speaking() const;

  // Geometry of the activities.
  std::vector<engine::Vector3Int> GetAdjacentTiles(engine::Vector3Int cell) const;
  std::vector<engine::Vector3Int> GetAdjacentTiles(int64_t roomFurnitureId) const;
  static engine::Vector3 GetCloserPosition(engine::Vector3 from, engine::Vector3 a,
                                           engine::Vector3 b);
  template <typename Record>
  static const Record* GetNearestRoomFurniture(const std::vector<Record>& records,
                                               engine::Vector3Int from) {
    const Record* nearest = nullptr;
    int64_t best = 0;
    for (const Record& record : records) {
      const int64_t dx = record.x - from.x;
      const int64_t dy = record.y - from.y;
      const int64_t d = dx * dx + dy * dy;
      if (!nearest || d < best) {
        nearest = &record;
        best = d;
      }
    }
    return nearest;
  }

  engine::Routine Wander();
  engine::Routine Rest(int64_t roomFurnitureId);
  engine::Routine Water(int64_t x);
  engine::Routine Fall();
  // Walks `nodes` (the waypoint walk); each walking frame adds its time step to *timer.
  engine::Routine WalkPath(float* timer);
  engine::Routine WalkStraight(engine::Vector3 point);

 private:
  engine::Routine RandomSpeech();
  engine::Routine SpeechRoutine(std::string key);
  engine::Routine KeepSorting();
  // Waits while the animator plays `state`, at most that state's clip length.
  engine::Routine WaitWhileState(std::string state);
  // Paths to the piece's diagonal neighbours, the first found; empty without one.
  PathFinder::Path ReachPiece(int64_t roomFurnitureId, bool logCells);
  void Play(std::string_view state);
  void SetSkin();
  void FetchShared();
  engine::Vector3 position() const;

  // Sets the sorting order of the figure (the mesh renderer and the other sprites beside it).
  void SetFigureOrder(int order);

  std::vector<engine::Ref<engine::Renderer>> figureRenderers_;
  engine::RoutineHandle wanderRoutine_;
  engine::RoutineHandle specialtyRoutine_;
  engine::RoutineHandle speechRoutine_;
  engine::RoutineHandle randomSpeechRoutine_;
  engine::RoutineHandle sortingRoutine_;
  std::string activity_;
};

}  // namespace Vestrel
