#pragma once
// HTML colour texts: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" and the common colour names
// ("red", "green", "white", "black", "yellow", ...), as rich-text tags and tints write them.

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// False (and `out` untouched) when the text is not a colour.
bool TryParseHtmlColor(std::string_view text, Color& out);
// "#RRGGBBAA" in upper case.
std::string ToHtmlColor(Color color);

}  // namespace engine
