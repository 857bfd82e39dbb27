// The random-choice markup: "[a,b,(c d)]" stands for one of its items.
#include <optional>
#include <utility>
#include <vector>

#include "core/utility.hpp"
#include "platform/math/random.hpp"

namespace TqUtility {

namespace {

bool isAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
// What a block may hold between its brackets.
bool isBlockChar(char c) {
  return isAsciiAlnum(c) || c == ',' || c == ':' || c == ' ' || c == '(' || c == ')';
}
// What a group may hold between its parentheses.
bool isGroupChar(char c) {
  return isAsciiAlnum(c) || c == ',' || c == ':' || c == ' ';
}
bool isSplitChar(char c) {
  return c == '[' || c == ',' || c == ']' || c == ' ';
}

// [begin, end) of the leftmost block: '[', one or more block characters,
// ']'. Neither bracket is a block character, so the run after a '[' either
// ends at ']' or there is no block starting there.
std::optional<std::pair<size_t, size_t>> firstBlock(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '[') continue;
    size_t j = i + 1;
    while (j < s.size() && isBlockChar(s[j])) ++j;
    if (j > i + 1 && j < s.size() && s[j] == ']') return std::pair{i, j + 1};
  }
  return std::nullopt;
}

}  // namespace

std::string selectFromRandomBlock(std::string_view source) {
  // Each group, parentheses included, becomes the placeholder item "-".
  std::vector<std::string_view> groups;
  std::string rest;
  for (size_t i = 0; i < source.size();) {
    if (source[i] == '(') {
      size_t j = i + 1;
      while (j < source.size() && isGroupChar(source[j])) ++j;
      if (j < source.size() && source[j] == ')') {
        groups.push_back(source.substr(i, j + 1 - i));
        rest += '-';
        i = j + 1;
        continue;
      }
    }
    rest += source[i];
    ++i;
  }

  std::vector<std::string_view> pieces;
  const std::string_view r = rest;
  for (size_t i = 0; i < r.size();) {
    if (isSplitChar(r[i])) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < r.size() && !isSplitChar(r[j])) ++j;
    pieces.push_back(r.substr(i, j - i));
    i = j;
  }
  if (pieces.empty()) return {};

  const std::string_view piece = pieces[static_cast<size_t>(plat::rnd::range(0, static_cast<int>(pieces.size())))];
  if (piece == "-" && !groups.empty())
    return std::string(groups[static_cast<size_t>(plat::rnd::range(0, static_cast<int>(groups.size())))]);
  return std::string(piece);
}

std::string parseMarkupStringToCodeString(std::string_view source) {
  // Each pass replaces a block by a part of itself, so the text shrinks and
  // the loop ends.
  std::string text(source);
  while (auto block = firstBlock(text)) {
    const auto [begin, end] = *block;
    std::string chosen = selectFromRandomBlock(std::string_view(text).substr(begin, end - begin));
    text.replace(begin, end - begin, chosen);
  }
  return text;
}

}  // namespace TqUtility
