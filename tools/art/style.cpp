/*
 * Layers shadow, fill and ink outline back to front, so each later call paints over the one
 * before.
 */
#include "tools/art/style.hpp"

namespace art::style {

void dropShadow(Canvas& c, const Shape& s, float drop, float blur) {
  c.shadow(s, {0, drop}, blur, withAlpha(kInk, kShadowAlpha));
}

void inked(Canvas& c, const Shape& s, Color face, bool shadow) {
  inked(c, s, topLit(face, s.bounds()), shadow);
}

// The shadow comes from the shape grown by 3 px, half the stroke, to allow for the outline's outer
// half.
void inked(Canvas& c, const Shape& s, const Paint& face, bool shadow) {
  if (shadow) dropShadow(c, s.grown(kStroke * 0.5f), kShadowDrop * 0.6f, kShadowBlur * 0.6f);
  c.fill(s, face);
  c.stroke(s, kStroke, kInk);
}

// Subtracting a copy moved down by `depth` leaves only the upper edge; at `depth` the fade still
// has a third of `alpha`.
void gloss(Canvas& c, const Shape& s, float depth, float alpha) {
  const Shape inner = s.grown(-kStroke);
  const Shape band = inner - inner.moved({0, depth});
  const Box& b = inner.bounds();
  c.fill(band, linear({0, b.y0}, {0, b.y0 + depth * 1.5f}, {{0, withAlpha(kPaper, alpha)}, {1, withAlpha(kPaper, 0)}}));
}

// The plain face colour is reached at 55% of the height, then darkens slightly towards the foot.
Paint topLit(Color face, const Box& b, float light) {
  return linear({0, b.y0}, {0, b.y1}, {{0, shade(face, light)}, {0.55f, face}, {1, shade(face, -0.08f)}});
}

void inkedLettering(Canvas& c, const Shape& letters, Color face) {
  dropShadow(c, letters.grown(kStroke), 3, 4);
  c.fill(letters.grown(kStroke), kInk);
  c.fill(letters, face);
}

}  // namespace art::style
