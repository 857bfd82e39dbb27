#include "platform/text/format.hpp"

#include <optional>

namespace plat::text {

namespace {

// Index and width beyond this are malformed, as in the game's runtime.
constexpr int kItemLimit = 1000000;

size_t codePointCount(std::string_view s) {
  size_t count = 0;
  for (char c : s) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

// One parsed "{…}" item; `end` is one past its closing brace.
struct Item {
  int index = 0;
  int width = 0;
  bool leftAlign = false;
  std::string formatString;
  size_t end = 0;
};

void skipSpaces(std::string_view fmt, size_t& pos) {
  while (pos < fmt.size() && fmt[pos] == ' ') ++pos;
}

bool readNumber(std::string_view fmt, size_t& pos, int& value) {
  if (pos >= fmt.size() || fmt[pos] < '0' || fmt[pos] > '9') return false;
  value = 0;
  while (pos < fmt.size() && fmt[pos] >= '0' && fmt[pos] <= '9') {
    value = value * 10 + (fmt[pos] - '0');
    if (value >= kItemLimit) return false;
    ++pos;
  }
  return true;
}

// Parses the item whose '{' is at `open`; nullopt when it is malformed.
std::optional<Item> parseItem(std::string_view fmt, size_t open) {
  Item item;
  size_t pos = open + 1;
  if (!readNumber(fmt, pos, item.index)) return std::nullopt;
  skipSpaces(fmt, pos);
  if (pos < fmt.size() && fmt[pos] == ',') {
    ++pos;
    skipSpaces(fmt, pos);
    if (pos < fmt.size() && fmt[pos] == '-') {
      item.leftAlign = true;
      ++pos;
    }
    if (!readNumber(fmt, pos, item.width)) return std::nullopt;
    skipSpaces(fmt, pos);
  }
  if (pos < fmt.size() && fmt[pos] == ':') {
    ++pos;
    // Inside a format string doubled braces stand for one brace.
    while (true) {
      if (pos >= fmt.size()) return std::nullopt;
      const char ch = fmt[pos];
      if (ch == '{') {
        if (pos + 1 < fmt.size() && fmt[pos + 1] == '{') {
          item.formatString += '{';
          pos += 2;
          continue;
        }
        return std::nullopt;
      }
      if (ch == '}') {
        if (pos + 1 < fmt.size() && fmt[pos + 1] == '}') {
          item.formatString += '}';
          pos += 2;
          continue;
        }
        break;
      }
      item.formatString += ch;
      ++pos;
    }
  }
  if (pos >= fmt.size() || fmt[pos] != '}') return std::nullopt;
  item.end = pos + 1;
  return item;
}

// Where a malformed item's text ends: after the next '}', or at the end.
size_t malformedEnd(std::string_view fmt, size_t open) {
  const size_t close = fmt.find('}', open + 1);
  return close == std::string_view::npos ? fmt.size() : close + 1;
}

}  // namespace

std::string formatArgs(const NumberFormat& numbers, std::string_view fmt, std::span<const Arg> args) {
  std::string out;
  out.reserve(fmt.size() + 16);
  size_t pos = 0;
  while (pos < fmt.size()) {
    const char ch = fmt[pos];
    if (ch == '}') {
      // "}}" is one brace; a lone one is kept as it stands.
      out += '}';
      pos += (pos + 1 < fmt.size() && fmt[pos + 1] == '}') ? 2 : 1;
      continue;
    }
    if (ch != '{') {
      out += ch;
      ++pos;
      continue;
    }
    if (pos + 1 < fmt.size() && fmt[pos + 1] == '{') {
      out += '{';
      pos += 2;
      continue;
    }
    const std::optional<Item> item = parseItem(fmt, pos);
    std::optional<std::string> text;
    if (item && item->index < static_cast<int>(args.size())) {
      text = tryFormatValue(args[static_cast<size_t>(item->index)], item->formatString, numbers);
    }
    if (!text) {
      const size_t end = item ? item->end : malformedEnd(fmt, pos);
      out.append(fmt.substr(pos, end - pos));
      pos = end;
      continue;
    }
    const size_t length = codePointCount(*text);
    const size_t padding = static_cast<size_t>(item->width) > length ? static_cast<size_t>(item->width) - length : 0;
    if (!item->leftAlign) out.append(padding, ' ');
    out += *text;
    if (item->leftAlign) out.append(padding, ' ');
    pos = item->end;
  }
  return out;
}

std::string formatWith(const NumberFormat& numbers, std::string_view fmt, std::initializer_list<Arg> args) {
  return formatArgs(numbers, fmt, std::span<const Arg>(args.begin(), args.size()));
}

std::string format(std::string_view fmt, std::initializer_list<Arg> args) {
  return formatWith(currentNumberFormat(), fmt, args);
}

}  // namespace plat::text
