#include "platform/nrbf/writer.hpp"

#include "platform/nrbf/check.hpp"

#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace plat::nrbf {

namespace {

[[noreturn]] void badGraph(const std::string& what) {
  detail::checkFailed(what.c_str(), __FILE__, __LINE__);
}

class Writer {
 public:
  explicit Writer(const WriteOptions& options) : options_(options) {}

  Bytes run(const Node& root) {
    putByte(RecordType::SerializedStreamHeader);
    const std::size_t rootIdAt = out_.size();
    putInt32(0);   // root id, known once the root is written
    putInt32(-1);  // header id: no headers
    putInt32(1);
    putInt32(0);

    std::int32_t rootId = 0;
    if (root.kind() == Node::Kind::String) {
      rootId = putStringRecord(*root.asString());
    } else {
      if (root.kind() != Node::Kind::Object && root.kind() != Node::Kind::Array)
        badGraph("the root of a stream must be a class object, an array or a string");
      ids_.emplace(identityOf(root), 0);
      queue_.push_back({root.asObject(), root.asArray()});
    }
    // Breadth first, like .NET: each object is written after the one that
    // first referred to it.
    for (std::size_t next = 0; next < queue_.size(); ++next) {
      const Queued q = queue_[next];
      const std::int32_t id = q.object ? putObject(*q.object) : putArray(*q.array);
      if (next == 0) rootId = id;
    }
    putByte(RecordType::MessageEnd);

    patchInt32(rootIdAt, rootId);
    for (const auto& [at, target] : patches_) patchInt32(at, ids_.at(target));
    return std::move(out_);
  }

 private:
  void putU8(std::uint8_t v) { out_.push_back(v); }
  void putByte(RecordType t) { putU8(static_cast<std::uint8_t>(t)); }
  void putLE(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void putInt32(std::int32_t v) { putLE(static_cast<std::uint32_t>(v), 4); }
  void patchInt32(std::size_t at, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out_[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
  }
  void putString(std::string_view s) {
    if (s.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
      badGraph("string longer than 2^31-1 bytes");
    auto n = static_cast<std::uint32_t>(s.size());
    do {  // 7-bit groups, least significant first, high bit = more follows
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      putU8(b);
    } while (n);
    out_.insert(out_.end(), s.begin(), s.end());
  }
  void putCount(std::size_t n, const char* what) {
    if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
      badGraph(std::string(what) + " larger than 2^31-1");
    putInt32(static_cast<std::int32_t>(n));
  }
  std::int32_t newId() {
    PLAT_NRBF_CHECK(nextId_ < std::numeric_limits<std::int32_t>::max(), "too many objects");
    return nextId_++;
  }

  static const void* identityOf(const Node& n) {
    const void* id = n.identity();
    if (!id) badGraph("back reference to an object that no longer exists");
    return id;
  }

  void putChar(char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) badGraph("Char is not a Unicode scalar value");
    if (c < 0x80) {
      putU8(static_cast<std::uint8_t>(c));
    } else if (c < 0x800) {
      putU8(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
      putU8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      putU8(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
      putU8(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
      putU8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    } else {
      putU8(static_cast<std::uint8_t>(0xF0 | (c >> 18)));
      putU8(static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F)));
      putU8(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
      putU8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    }
  }

  // A primitive value without a record header (MemberPrimitiveUnTyped).
  void putPrimitive(const Node& v) {
    if (const bool* x = v.get<bool>()) return putU8(*x ? 1 : 0);
    if (const std::uint8_t* x = v.get<std::uint8_t>()) return putU8(*x);
    if (const std::int8_t* x = v.get<std::int8_t>()) return putU8(static_cast<std::uint8_t>(*x));
    if (const Char* x = v.get<Char>()) return putChar(x->value);
    if (const std::int16_t* x = v.get<std::int16_t>()) return putLE(static_cast<std::uint16_t>(*x), 2);
    if (const std::int32_t* x = v.get<std::int32_t>()) return putLE(static_cast<std::uint32_t>(*x), 4);
    if (const std::int64_t* x = v.get<std::int64_t>()) return putLE(static_cast<std::uint64_t>(*x), 8);
    if (const std::uint16_t* x = v.get<std::uint16_t>()) return putLE(*x, 2);
    if (const std::uint32_t* x = v.get<std::uint32_t>()) return putLE(*x, 4);
    if (const std::uint64_t* x = v.get<std::uint64_t>()) return putLE(*x, 8);
    if (const float* x = v.get<float>()) {
      std::uint32_t bits;
      std::memcpy(&bits, x, 4);
      return putLE(bits, 4);
    }
    if (const double* x = v.get<double>()) {
      std::uint64_t bits;
      std::memcpy(&bits, x, 8);
      return putLE(bits, 8);
    }
    if (const Decimal* x = v.get<Decimal>()) return putString(x->text);
    if (const DateTime* x = v.get<DateTime>()) {
      if (x->ticks < 0 || x->ticks > DateTime::kMaxTicks) badGraph("DateTime ticks out of range");
      const std::uint64_t raw = static_cast<std::uint64_t>(x->ticks) | (static_cast<std::uint64_t>(x->kind) & 3u) << 62;
      return putLE(raw, 8);
    }
    if (const TimeSpan* x = v.get<TimeSpan>()) return putLE(static_cast<std::uint64_t>(x->ticks), 8);
    badGraph("primitive value expected");
  }

  std::int32_t putStringRecord(const std::string& s) {
    const std::int32_t id = newId();
    putByte(RecordType::BinaryObjectString);
    putInt32(id);
    putString(s);
    stringIds_.emplace(&s, id);
    if (options_.shareEqualStrings) stringsByValue_.emplace(std::string_view(s), id);
    return id;
  }

  void putReference(std::int32_t id) {
    putByte(RecordType::MemberReference);
    putInt32(id);
  }

  // A value in a slot that holds records (everything but a primitive member).
  void putValueRecord(const Node& v) {
    switch (v.kind()) {
      case Node::Kind::Null: return putByte(RecordType::ObjectNull);
      case Node::Kind::Primitive:
        putByte(RecordType::MemberPrimitiveTyped);
        putU8(static_cast<std::uint8_t>(v.primitiveType()));
        return putPrimitive(v);
      case Node::Kind::String: {
        const std::string& s = *v.asString();
        if (auto f = stringIds_.find(&s); f != stringIds_.end()) return putReference(f->second);
        if (options_.shareEqualStrings) {
          if (auto f = stringsByValue_.find(s); f != stringsByValue_.end()) return putReference(f->second);
        }
        putStringRecord(s);
        return;
      }
      case Node::Kind::Object:
      case Node::Kind::Array: {
        const void* target = identityOf(v);
        const auto [entry, first] = ids_.try_emplace(target, 0);
        if (entry->second > 0) return putReference(entry->second);
        putByte(RecordType::MemberReference);
        patches_.emplace_back(out_.size(), target);
        putInt32(0);  // the id is known once the object is written
        if (first) queue_.push_back({v.asObject(), v.asArray()});
        return;
      }
    }
  }

  // Record values with runs of nulls folded into the null-multiple records.
  void putElementRecords(const std::vector<Node>& elements) {
    for (std::size_t i = 0; i < elements.size();) {
      if (elements[i].kind() != Node::Kind::Null) {
        putValueRecord(elements[i]);
        ++i;
        continue;
      }
      std::size_t run = 1;
      while (i + run < elements.size() && elements[i + run].kind() == Node::Kind::Null) ++run;
      if (run == 1) {
        putByte(RecordType::ObjectNull);
      } else if (run < 256) {
        putByte(RecordType::ObjectNullMultiple256);
        putU8(static_cast<std::uint8_t>(run));
      } else {
        putByte(RecordType::ObjectNullMultiple);
        putCount(run, "null run");
      }
      i += run;
    }
  }

  std::int32_t libraryId(const std::string& name) {
    if (name.empty()) badGraph("library name is empty");
    if (auto f = libraries_.find(name); f != libraries_.end()) return f->second;
    const std::int32_t id = newId();
    putByte(RecordType::BinaryLibrary);
    putInt32(id);
    putString(name);
    libraries_.emplace(name, id);
    return id;
  }

  // Checks what the stream cannot express and writes the library a class
  // type needs; `where` names the place for the message.
  template <class Where>
  void checkTypeInfo(const TypeInfo& t, const Where& where) {
    switch (t.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        if (!isValuePrimitive(t.primitive)) badGraph(where() + ": invalid primitive type");
        break;
      case BinaryType::SystemClass:
        if (t.className.empty()) badGraph(where() + ": empty class name");
        break;
      case BinaryType::Class:
        if (t.className.empty()) badGraph(where() + ": empty class name");
        libraryId(t.library);
        break;
      default: break;
    }
  }

  void putTypeInfoExtra(const TypeInfo& t) {
    switch (t.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: return putU8(static_cast<std::uint8_t>(t.primitive));
      case BinaryType::SystemClass: return putString(t.className);
      case BinaryType::Class: putString(t.className); return putInt32(libraries_.at(t.library));
      default: return;
    }
  }

  // Id of the record that already carries this layout's metadata, or 0.
  std::int32_t metadataId(const std::shared_ptr<const ClassLayout>& layout) {
    if (auto f = metaByLayout_.find(layout.get()); f != metaByLayout_.end()) return f->second;
    auto f = metaByName_.find(layout->name);
    if (f == metaByName_.end()) return 0;
    for (const auto& [known, id] : f->second) {
      if (*known == *layout) {
        metaByLayout_.emplace(layout.get(), id);
        keep_.push_back(layout);
        return id;
      }
    }
    return 0;
  }

  std::int32_t putObject(const ClassObject& o) {
    const ClassLayout& layout = o.layout();
    const std::int32_t meta = metadataId(o.sharedLayout());
    std::int32_t id;
    if (meta != 0) {
      id = newId();
      putByte(RecordType::ClassWithId);
      putInt32(id);
      putInt32(meta);
    } else {
      if (layout.name.empty()) badGraph("class name is empty");
      for (const MemberInfo& m : layout.members)
        checkTypeInfo(m.type, [&] { return "member '" + m.name + "' of " + layout.name; });
      const std::int32_t library = layout.isSystem() ? 0 : libraryId(layout.library);
      id = newId();
      putByte(layout.isSystem() ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
      putInt32(id);
      putString(layout.name);
      putCount(layout.members.size(), "member count");
      for (const MemberInfo& m : layout.members) putString(m.name);
      for (const MemberInfo& m : layout.members) putU8(static_cast<std::uint8_t>(m.type.binaryType));
      for (const MemberInfo& m : layout.members) putTypeInfoExtra(m.type);
      if (!layout.isSystem()) putInt32(library);
      metaByLayout_.emplace(&layout, id);
      metaByName_[layout.name].emplace_back(o.sharedLayout(), id);
    }
    ids_[&o] = id;
    for (std::size_t i = 0; i < layout.members.size(); ++i) {
      const MemberInfo& m = layout.members[i];
      const Node& v = o.value(i);
      if (!fitsType(m.type, v))
        badGraph("member '" + m.name + "' of " + layout.name + " does not fit its type " + describeType(m.type));
      if (m.type.binaryType == BinaryType::Primitive) {
        putPrimitive(v);
      } else {
        putValueRecord(v);
      }
    }
    return id;
  }

  std::int32_t putArray(const ArrayObject& a) {
    const auto where = [&] { return "array of " + describeType(a.elementType); };
    const auto expect = [&](BinaryType t) {
      if (a.elementType.binaryType != t) badGraph(where() + ": element type does not match its record");
    };
    for (const Node& e : a.elements) {
      if (!fitsType(a.elementType, e)) badGraph(where() + ": element does not fit the element type");
    }
    std::int32_t id = 0;
    switch (a.record) {
      case ArrayRecord::SinglePrimitive:
        expect(BinaryType::Primitive);
        checkTypeInfo(a.elementType, where);
        id = newId();
        putByte(RecordType::ArraySinglePrimitive);
        putInt32(id);
        putCount(a.elements.size(), "array length");
        putU8(static_cast<std::uint8_t>(a.elementType.primitive));
        for (const Node& e : a.elements) putPrimitive(e);
        break;
      case ArrayRecord::SingleString:
      case ArrayRecord::SingleObject:
        expect(a.record == ArrayRecord::SingleString ? BinaryType::String : BinaryType::Object);
        id = newId();
        putByte(a.record == ArrayRecord::SingleString ? RecordType::ArraySingleString : RecordType::ArraySingleObject);
        putInt32(id);
        putCount(a.elements.size(), "array length");
        ids_[&a] = id;  // an element may refer to its own array
        putElementRecords(a.elements);
        return id;
      case ArrayRecord::Binary:
        if (a.shape != BinaryArrayType::Single && a.shape != BinaryArrayType::Jagged)
          badGraph(where() + ": only Single and Jagged arrays of rank 1 are written");
        checkTypeInfo(a.elementType, where);
        id = newId();
        putByte(RecordType::BinaryArray);
        putInt32(id);
        putU8(static_cast<std::uint8_t>(a.shape));
        putInt32(1);  // rank
        putCount(a.elements.size(), "array length");
        putU8(static_cast<std::uint8_t>(a.elementType.binaryType));
        putTypeInfoExtra(a.elementType);
        ids_[&a] = id;
        if (a.elementType.binaryType == BinaryType::Primitive) {
          for (const Node& e : a.elements) putPrimitive(e);
        } else {
          putElementRecords(a.elements);
        }
        return id;
    }
    ids_[&a] = id;
    return id;
  }

  const WriteOptions& options_;
  Bytes out_;
  std::int32_t nextId_ = 1;
  struct Queued {
    const ClassObject* object;
    const ArrayObject* array;
  };
  // Id of every object met so far; 0 while it waits in the queue.
  std::unordered_map<const void*, std::int32_t> ids_;
  std::vector<Queued> queue_;
  std::vector<std::pair<std::size_t, const void*>> patches_;
  std::unordered_map<std::string, std::int32_t> libraries_;
  std::unordered_map<const ClassLayout*, std::int32_t> metaByLayout_;
  std::unordered_map<std::string, std::vector<std::pair<std::shared_ptr<const ClassLayout>, std::int32_t>>> metaByName_;
  std::vector<std::shared_ptr<const ClassLayout>> keep_;  // keeps metaByLayout_ keys alive
  std::unordered_map<const std::string*, std::int32_t> stringIds_;
  std::unordered_map<std::string_view, std::int32_t> stringsByValue_;
};

}  // namespace

Bytes write(const Node& root, const WriteOptions& options) {
  Writer writer(options);
  return writer.run(root);
}

}  // namespace plat::nrbf
