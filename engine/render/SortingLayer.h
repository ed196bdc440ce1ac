#pragma once
// Sorting layers: named drawing bands of the world. Renderers name their layer; a layer defined
// later draws above the ones before it, and inside a layer a renderer's sorting order decides
// (higher on top). "Default" exists from the start; the game defines its own ("Characters",
// "UI", ...) at start-up. A name that was never defined draws in "Default".

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayer {
 public:
  // Appends a layer above all others; defining an existing name again changes nothing.
  // Returns the layer's value (its place from the bottom, "Default" is 0).
  static int Define(std::string name);
  // The value of a named layer; -1 when the name is unknown.
  static int Find(std::string_view name);
  // The value used for drawing: unknown names draw as "Default" (value 0).
  static int GetLayerValueFromName(std::string_view name);
  static std::vector<std::string> names();
  // Forgets every layer but "Default" (tests).
  static void ResetForTesting();
  // Changes whenever a layer is defined, so renderers can cache their layer's value.
  static unsigned version();
};

}  // namespace engine
