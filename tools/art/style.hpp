#pragma once
// The one look of the generated pictures: the palette, the corner radius,
// the stroke width and the shadow (docs/art.md describes them), and the
// drawing habits built on them.
#include "tools/art/draw.hpp"

namespace art::style {

// Corner radius of panels, buttons, cards and tiles, in pixels.
inline constexpr float kCorner = 24;
// Width of every outline, in pixels.
inline constexpr float kStroke = 6;
// The drop shadow: straight down by kShadowDrop, blurred over kShadowBlur.
inline constexpr float kShadowDrop = 6;
inline constexpr float kShadowBlur = 12;
inline constexpr float kShadowAlpha = 0.32f;

// The palette.
inline const Color kInk = hex(0x1B2838);     // outlines, dark text
inline const Color kPaper = hex(0xFFFFFF);   // white faces and lettering
inline const Color kCloud = hex(0xEEF2F7);   // panel faces
inline const Color kMist = hex(0xC5CFDB);    // borders, switched-off pieces
inline const Color kSlate = hex(0x5B6B7F);   // secondary, neutral buttons
inline const Color kBlue = hex(0x2D8CF0);    // air rifle, the main action
inline const Color kOrange = hex(0xF5862A);  // shotgun
inline const Color kGreen = hex(0x36B964);   // air pistol, confirm, money
inline const Color kRed = hex(0xE8484F);     // close, danger, hearts, clays' targets
inline const Color kGold = hex(0xFFC53D);    // coins, stars, first place
inline const Color kGoldDeep = hex(0xD98A12);
inline const Color kSilver = hex(0xD5DDE7);
inline const Color kSilverDeep = hex(0x8E9BAD);
inline const Color kBronze = hex(0xE39A5F);
inline const Color kBronzeDeep = hex(0xA65A28);
inline const Color kPurple = hex(0x8A63E8);  // the top licence, boosts
inline const Color kSkyTop = hex(0x3E97EE);
inline const Color kSkyLow = hex(0xCDEBFF);
inline const Color kGrass = hex(0x74C94F);
inline const Color kGrassDeep = hex(0x3E9440);
inline const Color kClay = hex(0xFF7A1A);   // the clay targets
inline const Color kWood = hex(0xB8743C);   // gun stocks
inline const Color kSteel = hex(0x55657A);  // gun metal

// The shadow every raised piece casts.
void dropShadow(Canvas& c, const Shape& s, float drop = kShadowDrop, float blur = kShadowBlur);
// A filled shape with a lighter top and the ink outline: the icon habit.
void inked(Canvas& c, const Shape& s, Color face, bool shadow = true);
// A filled shape with the paint given and the ink outline.
void inked(Canvas& c, const Shape& s, const Paint& face, bool shadow = true);
// A soft white band along the top inside of the shape.
void gloss(Canvas& c, const Shape& s, float depth, float alpha = 0.32f);
// Top-lit face: from a lighter tone at the top of `b` to `face` at its foot.
Paint topLit(Color face, const Box& b, float light = 0.22f);
// White lettering with the ink outline around it.
void inkedLettering(Canvas& c, const Shape& letters, Color face = kPaper);

}  // namespace art::style
