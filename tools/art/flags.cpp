// The flag pictures: the packaged ISO country flags through the game's
// code table, a tile with its code for a code with no packaged flag, and
// the flag of no country.
#include <algorithm>
#include <cctype>

#include "tools/art/lettering.hpp"
#include "tools/art/pictures.hpp"
#include "tools/art/style.hpp"

namespace art {

using namespace style;

namespace {

// Where the packaged flags lie in their pictures, their corner radius and
// the width of the darkened edge they have, so that the drawn tiles match.
const Box kFlagBody{26.5f, 26.5f, 293, 213};
constexpr float kFlagCorner = 18, kFlagBevel = 12;

// The darkened edge: from `alpha` at the edge to nothing `kFlagBevel` in.
Paint bevel(const Shape& s, float alpha) {
  return [s, alpha](V2 p) {
    const float t = std::clamp(-s(p) / kFlagBevel, 0.f, 1.f);
    return Color{0, 0, 0, alpha * (1 - t) * (1 - t)};
  };
}

// The flag of no country: a pale, half-clear tile with a pennant outline.
Canvas noFlag() {
  Canvas c(kFlagWidth, kFlagHeight);
  const Shape body = roundRect(kFlagBody, kFlagCorner);
  c.fill(body, withAlpha(kPaper, 0.35f));
  c.fill(body, bevel(body, 0.25f));
  const V2 pole{kFlagBody.x0 + kFlagBody.width() * 0.38f, kFlagBody.y0 + kFlagBody.height() * 0.2f};
  const float h = kFlagBody.height();
  const Shape mark = capsule(pole, pole + V2{0, h * 0.62f}, kStroke * 1.5f) |
                     polyline({pole, pole + V2{h * 0.42f, h * 0.15f}, pole + V2{0, h * 0.3f}}, kStroke * 1.5f);
  c.fill(mark.grown(kStroke * 0.5f), withAlpha(kInk, 0.35f));
  c.fill(mark.grown(-kStroke * 0.25f), withAlpha(kPaper, 0.9f));
  return c;
}

}  // namespace

Canvas flagTile(const std::string& code) {
  Canvas c(kFlagWidth, kFlagHeight);
  const Box& b = kFlagBody;
  const Shape body = roundRect(b, kFlagCorner);
  c.fill(body, linear({0, b.y0}, {0, b.y1}, {{0, shade(kSlate, 0.2f)}, {1, shade(kSlate, -0.1f)}}));
  c.fill(body & polygon({{b.x0, b.y0 + b.height() * 0.62f},
                         {b.x1, b.y0 + b.height() * 0.38f},
                         {b.x1, b.y0 + b.height() * 0.52f},
                         {b.x0, b.y0 + b.height() * 0.76f}}),
         withAlpha(kPaper, 0.12f));
  c.fill(body, bevel(body, 0.5f));
  std::string upper = code;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
  inkedLettering(c, letteringCentred(upper, b.centre(), b.height() * 0.36f, 0.18f));
  return c;
}

void addFlagPictures(const Inputs& in, std::vector<Picture>& out) {
  out.push_back({"flag/tex-flag-trans", kFlagWidth, kFlagHeight, noFlag, {}});
  for (const FlagInfo& f : in.flags) {
    const std::string path = "flag/tex-flag-" + f.code;
    if (f.iso.empty()) {
      const std::string code = f.code;
      out.push_back({path, kFlagWidth, kFlagHeight, [code] { return flagTile(code); }, {}});
    } else {
      out.push_back({path, kFlagWidth, kFlagHeight, {}, in.flagFolder / (f.iso + ".png")});
    }
  }
}

}  // namespace art
