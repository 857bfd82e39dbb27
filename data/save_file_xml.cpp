#include "data/save_file_xml.hpp"

#include <charconv>
#include <cstdio>
#include <optional>

#include "data/profile_binding.hpp"
#include "platform/nrbf/dotnet.hpp"
#include "platform/nrbf/graph.hpp"

using plat::nrbf::Node;

namespace {

std::string elementName(std::string_view name) {
  std::string out;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    ((c == '-' || c == '.') && !out.empty());
    out.push_back(ok ? c : '_');
  }
  if (out.empty() || (out[0] >= '0' && out[0] <= '9')) out.insert(out.begin(), '_');
  return out;
}

void escape(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      default: out.push_back(c);
    }
  }
}

template <class T>
std::string number(T v) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string primitiveText(const Node& v) {
  if (const bool* x = v.get<bool>()) return *x ? "true" : "false";
  if (const std::uint8_t* x = v.get<std::uint8_t>()) return number(*x);
  if (const std::int8_t* x = v.get<std::int8_t>()) return number(*x);
  if (const std::int16_t* x = v.get<std::int16_t>()) return number(*x);
  if (const std::int32_t* x = v.get<std::int32_t>()) return number(*x);
  if (const std::int64_t* x = v.get<std::int64_t>()) return number(*x);
  if (const std::uint16_t* x = v.get<std::uint16_t>()) return number(*x);
  if (const std::uint32_t* x = v.get<std::uint32_t>()) return number(*x);
  if (const std::uint64_t* x = v.get<std::uint64_t>()) return number(*x);
  if (const float* x = v.get<float>()) return number(*x);
  if (const double* x = v.get<double>()) return number(*x);
  if (const auto* x = v.get<plat::nrbf::Decimal>()) return x->text;
  if (const auto* x = v.get<plat::nrbf::DateTime>()) return number(x->ticks);
  if (const auto* x = v.get<plat::nrbf::TimeSpan>()) return number(x->ticks);
  if (const auto* x = v.get<plat::nrbf::Char>()) {
    std::string s;
    const char32_t c = x->value;
    if (c < 0x80) {
      s.push_back(static_cast<char>(c));
    } else {
      s = "U+" + number(static_cast<std::uint32_t>(c));
    }
    return s;
  }
  return {};
}

class Renderer {
 public:
  std::string out;

  void element(std::string_view name, const Node& v, int depth, const char* extra = "") {
    indent(depth);
    const std::string tag = elementName(name);
    out += "<" + tag + extra;
    if (v.isBackReference()) {
      out += " cycle=\"true\" />\n";
      return;
    }
    switch (v.kind()) {
      case Node::Kind::Null: out += " xsi:nil=\"true\" />\n"; return;
      case Node::Kind::Primitive: out += ">" + primitiveText(v); break;
      case Node::Kind::String:
        out += ">";
        escape(out, *v.asString());
        break;
      case Node::Kind::Object: {
        out += ">";
        if (const auto number = scalarOf(v)) {
          out += *number;
        } else {
          out += "\n";
          children(v, depth + 1);
          indent(depth);
        }
        break;
      }
      case Node::Kind::Array: {
        out += ">\n";
        for (const Node& e : v.asArray()->elements) element("item", e, depth + 1);
        indent(depth);
        break;
      }
    }
    out += "</" + tag + ">\n";
  }

 private:
  void indent(int depth) { out.append(static_cast<std::size_t>(depth) * 2, ' '); }

  // Enumerations and obscured integers read as one number.
  static std::optional<std::string> scalarOf(const Node& v) {
    const plat::nrbf::ClassObject* o = v.asObject();
    if (o->size() == 1 && o->layout().members[0].name == "value__") {
      if (const auto* x = o->value(0).get<std::int32_t>()) return number(*x);
    }
    if (o->className() == ProfileBinding::kGuardedIntClass) {
      const auto* key = o->member("cryptoKey") ? o->member("cryptoKey")->get<std::int32_t>() : nullptr;
      const auto* hidden = o->member("hiddenValue") ? o->member("hiddenValue")->get<std::int32_t>() : nullptr;
      if (key && hidden) return number(*key ^ *hidden);
    }
    return std::nullopt;
  }

  void children(const Node& v, int depth) {
    if (auto items = plat::nrbf::listItems(v)) {
      for (const Node& e : *items) element("item", e, depth);
      return;
    }
    if (auto pairs = plat::nrbf::dictionaryPairs(v)) {
      for (const auto& [key, value] : *pairs) {
        indent(depth);
        out += "<item>\n";
        element("key", key, depth + 1);
        element("value", value, depth + 1);
        indent(depth);
        out += "</item>\n";
      }
      return;
    }
    const plat::nrbf::ClassObject* o = v.asObject();
    for (std::size_t i = 0; i < o->size(); ++i) element(o->layout().members[i].name, o->value(i), depth);
  }
};

}  // namespace

namespace SaveFileXml {

std::string Render(const Node& root) {
  Renderer r;
  r.out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  std::string name = "root";
  if (const auto* o = root.asObject()) name = o->className();
  r.element(name, root, 0, " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"");
  return r.out;
}

}  // namespace SaveFileXml
