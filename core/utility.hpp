#pragma once
// TqUtility: the small operations the game shares. Number and time texts for
// the screens, rank and label texts, placing objects under a parent, random
// positions inside areas, angles, and list helpers. Numbers are written with
// the device's current number format (plat::text::currentNumberFormat()).
// Random draws come from the game's generator (plat::rnd). All operations
// are for the main thread and keep nothing between calls.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math/math.hpp"

namespace plat {
class BoxCollider;
class BoxCollider2D;
class GameObject;
class Transform;
struct Template;
namespace nrbf {
class Node;
}
}  // namespace plat

namespace TqUtility {

// Number and time texts.

// Abbreviated number: at least 1e18 gives the quotient by 1e18 with "E",
// then 1e15 "P", 1e12 "T", 1e9 "G", 1e6 "M", 1e3 "K" (the division in single
// precision); the quotient is written with at most one decimal ("0.#") and
// the letter, lower case unless `capital`: 1500 gives 1.5K, 2345678 gives
// 2.3M. Anything below 1000, negative numbers included, is written with
// exactly one decimal: 999 gives 999.0.
std::string intToSimple(double num, bool capital);

// Count-down clock: whole hours and ":" from an hour on, two-digit minutes
// and ":" from a minute on, two-digit seconds, then "." and the first
// `underDotLength` decimals (rounded down) when that is above 0. 5.7 gives
// 05, 75 gives 01:15, 3725 gives 1:02:05.
std::string GetTimeString(float seconds, int underDotLength);
// Duration clock: from one day on "dd:hh:mm" (days, hours, minutes); with no
// whole hours "m:ss"; otherwise "hh:mm:ss". The components are those of the
// duration truncated towards zero, as a negative duration has them.
std::string GetTimeString(std::chrono::nanoseconds time);
// The seconds component of the duration, -59 to 59.
int GetTimeSeconds(std::chrono::nanoseconds time);
// The engine's game time in seconds.
float GetMSTime();

// Rank and label texts.

// "<color={color1}>1</color><color={color2}>st</color>", the same with 2
// "nd" and 3 "rd"; every other number, 0, 11 to 13 and negative numbers
// included, is written with thousands separators and "th". With `capital`
// the suffixes are upper case.
std::string numberToOrdinary(int num, std::string_view color1, std::string_view color2, bool capital);
// "1st", "2nd", "3rd", otherwise the plain number and "th" (upper case with
// `capital`).
std::string numberToOrdinary(int num, bool capital);
// A rank in the language of `localCode`: "english" as numberToOrdinary,
// "korean" the number and "위", "japanese" the number and "位"; a rank of 0
// or less is "-th", "-위" or "-位". Any other code gives the empty text.
std::string getNumberSeqString(int num, bool highWord, std::string_view localCode);
// The text put before a cost: "cash" "[ffdd55]USD [-]", "coin" "(c)", "ruby"
// "(r)", "bucks" "(b)", "isNotSale" "Not sale", "isMaxUpgrade" "Max";
// anything else the empty text.
std::string getCostPrefix(std::string_view name);

namespace detail {
void appendPair(std::string& out, std::string_view name, int32_t value, std::string_view colorName);
}

// Joins (key, val) pairs: "name <color={colorName}>value</color>" each, or
// "name value" when colorName is empty, with `splitLatter` between pairs.
// An empty list gives the empty text.
template <class Pair>
std::string pairToText(const std::vector<Pair>& statList, std::string_view colorName = {},
                       std::string_view splitLatter = {}) {
  std::string out;
  for (size_t i = 0; i < statList.size(); ++i) {
    if (i > 0) out += splitLatter;
    detail::appendPair(out, statList[i].key, statList[i].val, colorName);
  }
  return out;
}

// Whether `val` lies in a comma-separated list of ranges: "a-b" (both ends
// included), "-b" (at most b), "a-" (at least a) or a single number. Empty
// pieces are skipped. A piece whose numbers are not whole decimal numbers
// holds for no value.
bool isRangeIn(std::string_view rangeString, int val);

// Resolves random-choice blocks: while the text holds a block (square
// brackets around letters, digits, ',', ':', ' ', '(' and ')'), the first
// one is replaced by selectFromRandomBlock of it.
std::string parseMarkupStringToCodeString(std::string_view source);
// One item of a block, uniformly: the items are split at '[', ',', ']' and
// ' ', and a parenthesised group counts as one item that is returned with
// its parentheses ("[a,b,(c d)]" gives a, b or (c d)). No items give the
// empty text.
std::string selectFromRandomBlock(std::string_view source);

// Scene-object placement.

// setToChild at local position 0, no rotation and unit scale.
void setToChild(plat::GameObject& obj, plat::Transform* parent, bool setToParent);
// Attaches `obj` under `parent` (null: the scene root) keeping its world
// placement (a screen rectangle keeps its anchored position and size when
// both are rectangles), then sets its local scale, rotation and position.
// Without `setToParent` it then goes back to its previous parent, keeping
// the world placement it was given.
void setToChild(plat::GameObject& obj, plat::Transform* parent, plat::Vec3 pos, plat::Quat rot, plat::Vec3 scale,
                bool setToParent);
// Sets every direct child's own active flag.
void setActiveChild(plat::GameObject& obj, bool active);
// Sets the layer of the object and of all its descendants.
void ChangeLayersRecursively(plat::Transform& t, int layer);
// The next object registered under `oType` (GameObjectProvider::GetObject),
// moved to world position `pos` and started up without argument; nullptr
// when nothing is registered under the name.
plat::GameObject* effectPop(std::string_view oType, plat::Vec3 pos);
// A new copy of the template under `parent` (null: none) at local position
// `pos`, local rotation `rot` (Euler angles, degrees) and unit scale.
// Returns nullptr when the template cannot be built.
plat::GameObject* effectPop(const plat::Template& templ, plat::Transform* parent, plat::Vec3 pos, plat::Vec3 rot);
plat::GameObject* effectPop(const plat::GameObject& templ, plat::Transform* parent, plat::Vec3 pos, plat::Vec3 rot);

// Geometry and random positions, in world units.

// A uniform point of the box: its centre offset is scaled by the owner's
// overall scale but not rotated; the point inside is scaled and rotated.
plat::Vec3 getRandomPosFromCollider(const plat::BoxCollider& box);
// A uniform point of the flat box shrunk by `sizeRatio` (z = 0), not rotated.
plat::Vec3 getRandomPosFromCollider(const plat::BoxCollider2D& box, float sizeRatio);
// A uniform point of the flat box after removing the margins (local units).
plat::Vec3 getRandomPosFromCollider(const plat::BoxCollider2D& box, float marginLeft, float marginRight,
                                    float marginTop, float marginBottom);
// The flat box shrunk by `sizeRatio` as (left, bottom, right, top).
plat::Vec4 getBoundFromCollider(const plat::BoxCollider2D& box, float sizeRatio);
plat::Vec3 getCenterPosFromCollider(const plat::BoxCollider2D& box);
// The rectangle (left, bottom, right, top) the main camera sees at the
// distance of the point; all zero when there is no main camera.
plat::Vec4 getBoundary(const plat::Transform& t);
plat::Vec4 getBoundary(plat::Vec3 pos);
// A uniform point of that rectangle (z = 0).
plat::Vec3 getRandomPosInArea(const plat::Transform& t);
plat::Vec3 getRandomPosInArea(plat::Vec3 pos);
// A uniform point of the rectangle's outline (z = 0).
plat::Vec3 getRandomPosInBoundary(const plat::Transform& t);
plat::Vec3 getRandomPosInBoundary(plat::Vec3 pos);
// Whether (dx / disX)^2 + (dy / disY)^2 is at most 1 (x and y only); false
// when a radius is 0 or less.
bool IsEllipseCollision(plat::Vec3 pos, plat::Vec3 centerPos, float disX, float disY);
// The point on the way from dealer towards suffer at min(attackRadius,
// their distance); dealer itself when they are closer than 0.00001.
plat::Vec3 getHitPoint(plat::Vec3 dealer, plat::Vec3 suffer, float attackRadius);
// (current - start) / (end - start); 1 when start equals end. With
// onlyRightDirection a start above end is swapped with it first; with
// clamp1 the result is clamped to 0..1.
float InverseLerpDouble(double start, double end, double current, bool onlyRightDirection, bool clamp1);

// Collections.

// The index of the first element equal to `arg`, or -1.
template <class T, class U>
int getIndexOfArray(const std::vector<T>& array, const U& arg) {
  for (size_t i = 0; i < array.size(); ++i)
    if (array[i] == arg) return static_cast<int>(i);
  return -1;
}

// The element at `index` modulo the count (negative indices count from the
// end); a value-initialised T for an empty list.
template <class T>
T getObjectFromList(const std::vector<T>& list, int index) {
  if (list.empty()) return T{};
  const int count = static_cast<int>(list.size());
  int i = index % count;
  if (i < 0) i += count;
  return list[static_cast<size_t>(i)];
}

// The rank of each score among the distinct scores, 0 for the best. The
// scores are expected in sorted order (distinct values are collected where
// they differ from the previous one); equal scores share a rank.
template <class T>
std::vector<int> GetRankBlock(const std::vector<T>& score) {
  std::vector<T> distinct;
  for (const T& s : score)
    if (distinct.empty() || !(s == distinct.back())) distinct.push_back(s);
  std::sort(distinct.begin(), distinct.end(), [](const T& a, const T& b) { return b < a; });
  // Every score was collected, so each finds its first occurrence.
  std::vector<int> ranks;
  ranks.reserve(score.size());
  for (const T& s : score)
    ranks.push_back(static_cast<int>(std::find(distinct.begin(), distinct.end(), s) - distinct.begin()));
  return ranks;
}

// A window of items [first, end).
struct ListWindow {
  int first = 0;
  int end = 0;
  bool operator==(const ListWindow&) const = default;
};
// A window of windowSize items centred on windowPos inside size items: the
// whole list when it is not longer than the window, else pushed inside the
// list at either end.
ListWindow GetListWindow(int size, int windowSize, int windowPos);

// An independent copy of a save-file graph, as serialising and reading it
// back would give: shared objects stay shared within the copy, cycles stay
// cycles, and nothing is shared with the original.
plat::nrbf::Node DeepCopy(const plat::nrbf::Node& original);

}  // namespace TqUtility
