// Anchor of the game library: the game's sources live in the folders named in CMakeLists.txt.
namespace vestrel_game_anchor {
int linked = 0;
}
