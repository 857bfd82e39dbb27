#pragma once
// Lettering for the generated pictures: capital letters, digits and a few
// signs drawn as round-ended strokes, so that text needs no font file.
#include <string_view>

#include "tools/art/draw.hpp"

namespace art {

// The text as one shape: `capHeight` pixels tall, strokes `weight` times
// the cap height thick, the top-left corner of the first letter at `topLeft`.
// Lower-case letters are drawn as capitals; a character with no drawing
// is drawn as "?".
Shape lettering(std::string_view text, V2 topLeft, float capHeight, float weight = 0.16f);
// The same centred on `centre`.
Shape letteringCentred(std::string_view text, V2 centre, float capHeight, float weight = 0.16f);
// Width in pixels of the text's strokes, round ends included.
float letteringWidth(std::string_view text, float capHeight, float weight = 0.16f);
// Whether the character has a drawing of its own.
bool hasLetter(char c);

}  // namespace art
