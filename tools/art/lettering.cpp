/*
 * Turns text into one Shape by stroking a built-in table of letter skeletons, with no font file
 * involved. A character is looked up, its paths are scaled and placed, each path becomes a thick
 * polyline, and the pieces are united. The skeletons describe the middle of the stroke, so the
 * scale is reduced to let the finished letters, stroke included, fit the requested cap height.
 * Measuring and drawing apply the same advance from letter to letter, which centring depends on,
 * so a change to one must be made in the other.
 */
#include "tools/art/lettering.hpp"

#include <array>
#include <cctype>
#include <map>
#include <vector>

namespace art {

namespace {

// One drawing: its width (the cap height is 1, y grows downwards) and its
// strokes, each a path through points.
struct Letter {
  // Measured along the skeleton, without the stroke's thickness, which the layout adds.
  float width = 0.6f;
  // Separate paths are stroked separately; an empty list takes up width and draws nothing.
  std::vector<std::vector<V2>> strokes;
};

using Path = std::vector<V2>;

// Angles are in degrees and, as y grows downwards, 90 is the foot and 270 the top. The path runs
// from `from` to `to`, backwards if `to` is smaller. It takes about one step per 12 degrees and at
// least 4, so a full circle gets 30.
Path arc(float cx, float cy, float rx, float ry, float from, float to) {
  const int steps = std::max(4, int(std::abs(to - from) / 12.f));
  return arcPoints({cx, cy}, {rx, ry}, from, to, steps);
}

// Joins the parts into one path, so a straight line links the end of one part to the start of the
// next. '0' gets its right side that way, between its two half circles.
Path join(std::initializer_list<Path> parts) {
  Path out;
  for (const Path& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A path of a single point, which relies on polyline drawing it as a spot as thick as the stroke.
Path dot(float x, float y) {
  return {{x, y}};
}

// Built on the first call and kept until the program ends, so references to its letters stay
// valid.
const std::map<char, Letter>& letters() {
  static const std::map<char, Letter> table = [] {
    std::map<char, Letter> t;
    // Digits share one width so that numbers line up.
    t['0'] = {0.6f, {join({arc(0.3f, 0.3f, 0.3f, 0.3f, 180, 360), arc(0.3f, 0.7f, 0.3f, 0.3f, 0, 180), {{0, 0.3f}}})}};
    t['1'] = {0.6f, {{{0.1f, 0.22f}, {0.36f, 0}, {0.36f, 1}}}};
    t['2'] = {0.6f, {join({arc(0.3f, 0.29f, 0.29f, 0.29f, 190, 385), {{0.02f, 1}, {0.6f, 1}}})}};
    t['3'] = {0.6f, {arc(0.3f, 0.26f, 0.26f, 0.25f, 205, 450), arc(0.3f, 0.74f, 0.3f, 0.26f, 270, 515)}};
    t['4'] = {0.6f, {{{0.46f, 1}, {0.46f, 0}, {0, 0.7f}, {0.62f, 0.7f}}}};
    t['5'] = {0.6f, {join({{{0.56f, 0}, {0.08f, 0}, {0.04f, 0.47f}}, arc(0.3f, 0.68f, 0.3f, 0.32f, 218, 500)})}};
    // The stem is part of a larger ellipse that ends at 180 degrees, at (0, 0.69), exactly the
    // left edge of the bowl. '9' does the same at its right edge.
    t['6'] = {0.6f, {arc(0.3f, 0.69f, 0.3f, 0.31f, 0, 360), arc(0.62f, 0.69f, 0.62f, 0.68f, 250, 180)}};
    t['7'] = {0.6f, {{{0, 0}, {0.6f, 0}, {0.2f, 1}}}};
    t['8'] = {0.6f, {arc(0.3f, 0.25f, 0.25f, 0.25f, 0, 360), arc(0.3f, 0.73f, 0.3f, 0.27f, 0, 360)}};
    t['9'] = {0.6f, {arc(0.3f, 0.31f, 0.3f, 0.31f, 0, 360), arc(-0.02f, 0.31f, 0.62f, 0.68f, 0, 70)}};

    t['A'] = {0.64f, {{{0, 1}, {0.32f, 0}, {0.64f, 1}}, {{0.11f, 0.66f}, {0.53f, 0.66f}}}};
    t['B'] = {0.58f,
              {join({{{0, 0.48f}, {0, 0}, {0.3f, 0}}, arc(0.3f, 0.24f, 0.24f, 0.24f, 270, 450), {{0, 0.48f}}}),
               join({{{0, 0.48f}, {0.32f, 0.48f}}, arc(0.32f, 0.74f, 0.26f, 0.26f, 270, 450), {{0, 1}, {0, 0.48f}}})}};
    // Running backwards from 318 to 42 goes over the top, left and foot, leaving the gap on the
    // right. From 318 to 402 would draw just the gap.
    t['C'] = {0.6f, {arc(0.33f, 0.5f, 0.33f, 0.5f, 318, 42)}};
    t['D'] = {0.62f, {join({{{0, 0}, {0, 1}, {0.22f, 1}}, arc(0.22f, 0.5f, 0.4f, 0.5f, 90, -90), {{0, 0}}})}};
    t['E'] = {0.54f, {{{0.54f, 0}, {0, 0}, {0, 1}, {0.54f, 1}}, {{0, 0.5f}, {0.44f, 0.5f}}}};
    t['F'] = {0.54f, {{{0.54f, 0}, {0, 0}, {0, 1}}, {{0, 0.5f}, {0.44f, 0.5f}}}};
    t['G'] = {0.62f, {join({arc(0.33f, 0.5f, 0.33f, 0.5f, 318, 28), {{0.62f, 0.56f}, {0.36f, 0.56f}}})}};
    t['H'] = {0.6f, {{{0, 0}, {0, 1}}, {{0.6f, 0}, {0.6f, 1}}, {{0, 0.5f}, {0.6f, 0.5f}}}};
    t['I'] = {0.36f, {{{0.18f, 0}, {0.18f, 1}}, {{0, 0}, {0.36f, 0}}, {{0, 1}, {0.36f, 1}}}};
    t['J'] = {0.52f, {join({{{0.52f, 0}, {0.52f, 0.72f}}, arc(0.27f, 0.72f, 0.25f, 0.28f, 0, 165)})}};
    t['K'] = {0.6f, {{{0, 0}, {0, 1}}, {{0.58f, 0}, {0, 0.62f}}, {{0.2f, 0.45f}, {0.62f, 1}}}};
    t['L'] = {0.52f, {{{0, 0}, {0, 1}, {0.52f, 1}}}};
    t['M'] = {0.74f, {{{0, 1}, {0, 0}, {0.37f, 0.64f}, {0.74f, 0}, {0.74f, 1}}}};
    t['N'] = {0.6f, {{{0, 1}, {0, 0}, {0.6f, 1}, {0.6f, 0}}}};
    t['O'] = {0.66f, {arc(0.33f, 0.5f, 0.33f, 0.5f, 0, 360)}};
    t['P'] = {0.58f, {join({{{0, 1}, {0, 0}, {0.32f, 0}}, arc(0.32f, 0.26f, 0.26f, 0.26f, 270, 450), {{0, 0.52f}}})}};
    t['Q'] = {0.66f, {arc(0.33f, 0.5f, 0.33f, 0.5f, 0, 360), {{0.4f, 0.72f}, {0.68f, 1.02f}}}};
    t['R'] = {0.58f,
              {join({{{0, 1}, {0, 0}, {0.32f, 0}}, arc(0.32f, 0.26f, 0.26f, 0.26f, 270, 450), {{0, 0.52f}}}),
               {{0.3f, 0.52f}, {0.6f, 1}}}};
    t['S'] = {0.58f, {join({arc(0.3f, 0.26f, 0.27f, 0.25f, 335, 90), arc(0.3f, 0.75f, 0.29f, 0.25f, 270, 515)})}};
    t['T'] = {0.6f, {{{0, 0}, {0.6f, 0}}, {{0.3f, 0}, {0.3f, 1}}}};
    t['U'] = {0.6f, {join({{{0, 0}, {0, 0.68f}}, arc(0.3f, 0.68f, 0.3f, 0.32f, 180, 0), {{0.6f, 0}}})}};
    t['V'] = {0.64f, {{{0, 0}, {0.32f, 1}, {0.64f, 0}}}};
    t['W'] = {0.84f, {{{0, 0}, {0.21f, 1}, {0.42f, 0.34f}, {0.63f, 1}, {0.84f, 0}}}};
    t['X'] = {0.6f, {{{0, 0}, {0.6f, 1}}, {{0.6f, 0}, {0, 1}}}};
    t['Y'] = {0.62f, {{{0, 0}, {0.31f, 0.5f}, {0.62f, 0}}, {{0.31f, 0.5f}, {0.31f, 1}}}};
    t['Z'] = {0.58f, {{{0, 0}, {0.58f, 0}, {0, 1}, {0.58f, 1}}}};

    t['+'] = {0.56f, {{{0.28f, 0.22f}, {0.28f, 0.78f}}, {{0, 0.5f}, {0.56f, 0.5f}}}};
    t['-'] = {0.44f, {{{0, 0.5f}, {0.44f, 0.5f}}}};
    t['x'] = {0.48f, {{{0, 0.36f}, {0.48f, 0.9f}}, {{0.48f, 0.36f}, {0, 0.9f}}}};
    t['?'] = {0.56f, {join({arc(0.28f, 0.27f, 0.28f, 0.27f, 190, 450), {{0.28f, 0.7f}}}), dot(0.28f, 1)}};
    t['!'] = {0.1f, {{{0.05f, 0}, {0.05f, 0.68f}}, dot(0.05f, 1)}};
    t['/'] = {0.5f, {{{0.5f, 0}, {0, 1}}}};
    t['.'] = {0.1f, {dot(0.05f, 1)}};
    t[':'] = {0.1f, {dot(0.05f, 0.38f), dot(0.05f, 1)}};
    t['%'] = {
        0.72f,
        {arc(0.15f, 0.18f, 0.15f, 0.18f, 0, 360), arc(0.57f, 0.82f, 0.15f, 0.18f, 0, 360), {{0.64f, 0}, {0.08f, 1}}}};
    t[' '] = {0.34f, {}};
    return t;
  }();
  return table;
}

// "x" is the times sign; any other lower-case letter is drawn as a capital.
const Letter& letterFor(char c) {
  // The exact character comes first, or 'x' would turn into the capital. The cast matters because
  // toupper is undefined for negative values. Anything still unknown becomes '?', whose entry must
  // therefore stay in the table; a two-byte UTF-8 character gives two of them.
  const auto& t = letters();
  if (auto it = t.find(c); it != t.end()) return it->second;
  if (auto it = t.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c)))); it != t.end())
    return it->second;
  return t.at('?');
}

constexpr float kGap = 0.2f;  // between letters, in cap heights

}  // namespace

// Repeats letterFor's two lookups, so it is true just when no substitute '?' would be drawn.
bool hasLetter(char c) {
  const auto& t = letters();
  return t.count(c) || t.count(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
}

// The weight is the stroke's share of the cap height and must stay below 1. For "10" at height 100
// and weight 0.2 the scale is 80, giving 48 + 40 + 48 and 20 for the outer half strokes: 156.
// Empty text still measures one stroke.
float letteringWidth(std::string_view text, float capHeight, float weight) {
  const float scale = capHeight * (1 - weight);
  float w = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    w += letterFor(text[i]).width * scale;
    if (i + 1 < text.size()) w += (kGap + weight) * capHeight;
  }
  return w + weight * capHeight;
}

Shape lettering(std::string_view text, V2 topLeft, float capHeight, float weight) {
  const float scale = capHeight * (1 - weight);
  const float stroke = weight * capHeight;
  // Half a stroke inwards, so that the ink and not the skeleton starts at topLeft.
  V2 origin = topLeft + V2{stroke * 0.5f, stroke * 0.5f};
  std::vector<Shape> parts;
  for (char c : text) {
    const Letter& l = letterFor(c);
    for (const Path& path : l.strokes) {
      std::vector<V2> points;
      for (V2 p : path) points.push_back(origin + p * scale);
      parts.push_back(polyline(std::move(points), stroke));
    }
    // The gap is widened by one stroke because half of one sticks out on either side of it.
    origin.x += l.width * scale + (kGap + weight) * capHeight;
  }
  return unite(std::move(parts));
}

Shape letteringCentred(std::string_view text, V2 centre, float capHeight, float weight) {
  const float w = letteringWidth(text, capHeight, weight);
  // Centres the cap height and not the ink, so a '-' or an 'x' keeps its place relative to
  // capitals.
  return lettering(text, {centre.x - w * 0.5f, centre.y - capHeight * 0.5f}, capHeight, weight);
}

}  // namespace art
