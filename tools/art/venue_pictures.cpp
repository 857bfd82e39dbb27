// The pictures the venue scenes use: the sky panoramas of the outdoor
// venues (the skybox wraps them round the camera: the middle row is the
// horizon, the left and right edges meet straight ahead) and the strip of
// lane numbers of the ranges.
#include <cmath>
#include <string>

#include "tools/art/dice.hpp"
#include "tools/art/lettering.hpp"
#include "tools/art/pictures.hpp"
#include "tools/art/style.hpp"

namespace art {

using namespace style;

namespace {

constexpr int kSkyWidth = 1024, kSkyHeight = 512;

struct SkyLook {
  Color zenith, horizon, haze, sun;
  float sunU, sunElevation;  // across the panorama (0 ahead), degrees above the horizon
  float cloudAlpha;
  bool stars = false;
};

SkyLook skyLook(const std::string& venue) {
  if (venue == "bg-field02") return {hex(0x3F8FE0), hex(0xFFEBC9), hex(0xF0E2C4), hex(0xFFE3A0), 0.96f, 24, 0.85f};
  if (venue == "bg-field03") return {hex(0x2E2870), hex(0xFFA070), hex(0xE88A6A), hex(0xFFC58A), 0.03f, 6, 0.55f, true};
  if (venue == "bg-1") return {hex(0x3E97EE), hex(0xCDEBFF), hex(0xDDEFFA), hex(0xFFF8D6), 0.9f, 30, 0.7f};
  return {hex(0x4FA6F2), hex(0xE4F4FF), hex(0xE9F4FA), hex(0xFFF8D6), 0.06f, 32, 0.9f};  // bg-field01
}

// Row of the panorama at `degrees` above the horizon.
float rowAt(float degrees) {
  return kSkyHeight * (0.5f - degrees / 180.f);
}

void skyCloud(Canvas& c, V2 at, float size, float alpha, Color lit, Color under) {
  // Drawn again one panorama width to each side, so that it wraps.
  for (float dx : {-float(kSkyWidth), 0.f, float(kSkyWidth)}) {
    const V2 p{at.x + dx, at.y};
    const Shape s = unite({ellipse(p, {size * 1.6f, size * 0.32f}),
                           ellipse(p + V2{-size * 0.6f, -size * 0.2f}, {size * 0.7f, size * 0.36f}),
                           ellipse(p + V2{size * 0.35f, -size * 0.3f}, {size * 0.8f, size * 0.42f})});
    c.fill(s,
           linear({0, p.y - size * 0.7f}, {0, p.y + size * 0.3f},
                  {{0, withAlpha(lit, alpha)}, {1, withAlpha(under, alpha)}}),
           size * 0.25f);
  }
}

void skyPanorama(Canvas& c, const std::string& venue) {
  const SkyLook l = skyLook(venue);
  const float w = float(kSkyWidth), horizon = rowAt(0);
  c.fill(rect({0, 0, w, horizon}), linear({0, rowAt(70)}, {0, horizon},
                                          {{0, l.zenith}, {0.75f, mix(l.zenith, l.horizon, 0.6f)}, {1, l.horizon}}));
  c.fill(rect({0, horizon, w, float(kSkyHeight)}), l.haze);
  // The sun and its glow, wrapped round.
  const V2 sun{w * l.sunU, rowAt(l.sunElevation)};
  for (float dx : {-w, 0.f, w}) {
    const V2 p{sun.x + dx, sun.y};
    c.fill(circle(p, 120), radial(p, 120, {{0, withAlpha(l.sun, 0.6f)}, {1, withAlpha(l.sun, 0)}}));
    c.fill(circle(p, 9), l.sun, 1.5f);
  }
  Dice dice(venue);
  if (l.stars)
    for (int i = 0; i < 90; ++i)
      c.fill(circle({dice.between(0, w), dice.between(0, rowAt(25))}, dice.between(0.6f, 1.3f)),
             withAlpha(kPaper, dice.between(0.3f, 0.9f)));
  const Color lit = l.stars ? hex(0xFFC3A0) : kPaper, under = l.stars ? hex(0x8A6A9A) : hex(0xD6E4F0);
  for (int i = 0; i < 16; ++i) {
    const float elevation = dice.between(4, 28);
    skyCloud(c, {dice.between(0, w), rowAt(elevation)}, dice.between(14, 34) * (1.f - elevation / 60.f), l.cloudAlpha,
             lit, under);
  }
}

void laneNumbers(Canvas& c) {
  for (int i = 0; i < 8; ++i) {
    const Box cell{float(i * 64), 0, float(i * 64 + 64), 64};
    c.fill(roundRect(cell.grown(-3), 8), kInk);
    c.fill(letteringCentred(std::to_string(i + 1), cell.centre(), 38, 0.18f), kPaper);
  }
}

}  // namespace

void addVenuePictures(std::vector<Picture>& out) {
  for (const char* venue : {"bg-field01", "bg-field02", "bg-field03", "bg-1"}) {
    const std::string name = venue;
    addDrawn(out, "venue/sky-" + name.substr(3), kSkyWidth, kSkyHeight, [name](Canvas& c) { skyPanorama(c, name); });
  }
  addDrawn(out, "venue/lane-numbers", 512, 64, laneNumbers);
}

}  // namespace art
