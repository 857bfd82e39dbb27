#include "platform/nrbf/writer.hpp"

#include "platform/nrbf/check.hpp"

#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace plat::nrbf {

namespace {

[[noreturn]] void badGraph(const std::string& what) {
  detail::checkFailed(what.c_str(), __FILE__, __LINE__);
}

// The bytes of the stream and the encodings of its fields.
class Output {
 public:
  Bytes take() { return std::move(out_); }

  void u8(std::uint8_t v) { out_.push_back(v); }
  void record(RecordType t) { u8(static_cast<std::uint8_t>(t)); }
  void little(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void int32(std::int32_t v) { little(static_cast<std::uint32_t>(v), 4); }
  void count(std::size_t n, const char* what) {
    if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
      badGraph(std::string(what) + " larger than 2^31-1");
    int32(static_cast<std::int32_t>(n));
  }
  // A length-prefixed string: the byte length in 7-bit groups, lowest first,
  // the top bit set when another group follows.
  void text(std::string_view s) {
    if (s.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
      badGraph("string longer than 2^31-1 bytes");
    auto n = static_cast<std::uint32_t>(s.size());
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      u8(b);
    } while (n);
    out_.insert(out_.end(), s.begin(), s.end());
  }
  void reference(std::int32_t id) {
    record(RecordType::MemberReference);
    int32(id);
  }
  // `run` nulls in a row: one ObjectNull, or a null-multiple record.
  void nulls(std::size_t run) {
    if (run == 0) return;
    if (run == 1) {
      record(RecordType::ObjectNull);
    } else if (run < 256) {
      record(RecordType::ObjectNullMultiple256);
      u8(static_cast<std::uint8_t>(run));
    } else {
      record(RecordType::ObjectNullMultiple);
      count(run, "null run");
    }
  }

  // A primitive value without a record header (MemberPrimitiveUnTyped).
  void primitive(const Node& v) {
    if (const bool* x = v.get<bool>()) return u8(*x ? 1 : 0);
    if (const std::uint8_t* x = v.get<std::uint8_t>()) return u8(*x);
    if (const std::int8_t* x = v.get<std::int8_t>()) return u8(static_cast<std::uint8_t>(*x));
    if (const Char* x = v.get<Char>()) return character(x->value);
    if (const std::int16_t* x = v.get<std::int16_t>()) return little(static_cast<std::uint16_t>(*x), 2);
    if (const std::int32_t* x = v.get<std::int32_t>()) return little(static_cast<std::uint32_t>(*x), 4);
    if (const std::int64_t* x = v.get<std::int64_t>()) return little(static_cast<std::uint64_t>(*x), 8);
    if (const std::uint16_t* x = v.get<std::uint16_t>()) return little(*x, 2);
    if (const std::uint32_t* x = v.get<std::uint32_t>()) return little(*x, 4);
    if (const std::uint64_t* x = v.get<std::uint64_t>()) return little(*x, 8);
    if (const float* x = v.get<float>()) {
      std::uint32_t bits;
      std::memcpy(&bits, x, 4);
      return little(bits, 4);
    }
    if (const double* x = v.get<double>()) {
      std::uint64_t bits;
      std::memcpy(&bits, x, 8);
      return little(bits, 8);
    }
    if (const Decimal* x = v.get<Decimal>()) return text(x->text);
    if (const DateTime* x = v.get<DateTime>()) {
      if (x->ticks < 0 || x->ticks > DateTime::kMaxTicks) badGraph("DateTime ticks out of range");
      return little(static_cast<std::uint64_t>(x->ticks) | (static_cast<std::uint64_t>(x->kind) & 3u) << 62, 8);
    }
    if (const TimeSpan* x = v.get<TimeSpan>()) return little(static_cast<std::uint64_t>(x->ticks), 8);
    badGraph("primitive value expected");
  }

  void typeInfoExtra(const TypeInfo& t, std::int32_t library) {
    switch (t.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: return u8(static_cast<std::uint8_t>(t.primitive));
      case BinaryType::SystemClass: return text(t.className);
      case BinaryType::Class: text(t.className); return int32(library);
      default: return;
    }
  }

 private:
  void character(char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) badGraph("Char is not a Unicode scalar value");
    if (c < 0x80) {
      u8(static_cast<std::uint8_t>(c));
    } else if (c < 0x800) {
      u8(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
      u8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      u8(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
      u8(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
      u8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    } else {
      u8(static_cast<std::uint8_t>(0xF0 | (c >> 18)));
      u8(static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F)));
      u8(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
      u8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    }
  }

  Bytes out_;
};

// The ids of the stream, numbered as .NET numbers them. One count serves
// objects, strings, libraries and values written in place. Each request
// for an object's id takes the next number, whether the object is new or
// not, except a request for the very object asked for last; so an object
// met again, out of turn, leaves a number unused.
class Ids {
 public:
  // The id of the object, array or string at `identity`.
  std::int32_t of(const void* identity, bool& isNew) {
    if (identity == previous_) {
      isNew = false;
      return previousId_;
    }
    const auto [entry, inserted] = ids_.try_emplace(identity, next());
    isNew = inserted;
    previous_ = identity;
    previousId_ = entry->second;
    return entry->second;
  }
  // An id for a record that nothing asks for again (a library).
  std::int32_t fresh() {
    previous_ = nullptr;
    return next();
  }
  // The id of a value written in place: the next number, negated.
  std::int32_t inPlace() { return -next(); }

 private:
  std::int32_t next() {
    PLAT_NRBF_CHECK(next_ < std::numeric_limits<std::int32_t>::max(), "too many objects");
    return next_++;
  }

  std::int32_t next_ = 1;
  const void* previous_ = nullptr;
  std::int32_t previousId_ = 0;
  std::unordered_map<const void*, std::int32_t> ids_;
};

// The library a value belongs to, as the stream names it: the class's for a
// class object, the element class's for an array of a class, none for the
// runtime's own types (mscorlib). A null takes its declared type's.
const std::string kNoLibrary;

const std::string& libraryOf(const ArrayObject& a) {
  return a.elementType.binaryType == BinaryType::Class ? a.elementType.library : kNoLibrary;
}

const std::string& libraryOf(const Node& value, const TypeInfo& declared) {
  if (const ClassObject* o = value.asObject()) return o->layout().library;
  if (const ArrayObject* a = value.asArray()) return libraryOf(*a);
  if (value.isNull() && declared.binaryType == BinaryType::Class) return declared.library;
  return kNoLibrary;
}

// Writes a graph the way .NET's BinaryFormatter writes it. The walk:
//
//   run                 the header; then the root and every object it refers
//                       to, one record each, in the order they were first
//                       referred to (a queue); then MessageEnd
//   writeQueued         one queued record: its library first, unless it was
//                       written when the object was met as a member
//   writeClass          a class record (at the top level or a value in place):
//     noteMemberLibraries   the libraries of the member values, in order
//     writeClassHeader      the metadata (writeClassMetadata) the first time
//                           a layout is met, a ClassWithId after
//     writeMemberValues     raw primitives, records for the rest (writeValue)
//   writeArray          an array record: writePrimitiveArray,
//                       writeSingleArray or writeBinaryArray, the elements
//                       through writeElements (nulls folded into runs)
//   writeValue          a member value or an array element: a primitive with
//                       its type, a string (writeString: in place the first
//                       time, a reference after), a null, a value in place
//                       (writeInPlace), or a reference to an object, which is
//                       queued the first time it is met
//
// Ids come from Ids, libraries from noteLibrary.
class Writer {
 public:
  explicit Writer(const WriteOptions& options) : options_(options) {}

  Bytes run(const Node& root) {
    if (root.kind() != Node::Kind::Object && root.kind() != Node::Kind::Array && root.kind() != Node::Kind::String)
      badGraph("the root of a stream must be a class object, an array or a string");
    bool isNew = false;
    const std::int32_t rootId = ids_.of(identityOf(root), isNew);
    writeHeader(rootId);
    if (const std::string* s = root.asString()) {
      writeStringRecord(rootId, *s);
    } else {
      queue_.push_back({root.asObject(), root.asArray(), rootId, false});
    }
    // Breadth first, like .NET: each object after the one that first
    // referred to it.
    for (std::size_t next = 0; next < queue_.size(); ++next) writeQueued(queue_[next]);
    out_.record(RecordType::MessageEnd);
    return out_.take();
  }

 private:
  struct Queued {
    const ClassObject* object;
    const ArrayObject* array;
    std::int32_t id;
    bool libraryNoted;  // the library was written when the object was met as a member
  };

  void writeHeader(std::int32_t rootId) {
    out_.record(RecordType::SerializedStreamHeader);
    out_.int32(rootId);
    out_.int32(-1);  // header id: no headers
    out_.int32(1);   // format version 1.0
    out_.int32(0);
  }

  void writeQueued(const Queued& q) {
    if (q.object) {
      if (!q.libraryNoted) noteLibrary(q.object->layout().library);
      writeClass(*q.object, q.id);
    } else {
      if (!q.libraryNoted) noteLibrary(libraryOf(*q.array));
      writeArray(*q.array, q.id);
    }
  }

  // --- class records

  void writeClass(const ClassObject& o, std::int32_t id) {
    noteMemberLibraries(o);
    writeClassHeader(o, id);
    writeMemberValues(o);
  }

  // .NET writes the library of every member value before the record that
  // holds it: a library comes before its first use, in member order.
  void noteMemberLibraries(const ClassObject& o) {
    const ClassLayout& layout = o.layout();
    for (std::size_t i = 0; i < layout.members.size(); ++i) {
      const TypeInfo& type = layout.members[i].type;
      if (type.binaryType == BinaryType::Primitive || type.binaryType == BinaryType::String) continue;
      noteLibrary(libraryOf(o.value(i), type));
    }
  }

  // The metadata the first time a layout is written, a ClassWithId after.
  void writeClassHeader(const ClassObject& o, std::int32_t id) {
    if (const std::int32_t meta = metadataId(o.sharedLayout()); meta != 0) return writeClassWithId(id, meta);
    writeClassMetadata(o.layout(), id);
    rememberMetadata(o.sharedLayout(), id);
  }

  void writeClassWithId(std::int32_t id, std::int32_t meta) {
    out_.record(RecordType::ClassWithId);
    out_.int32(id);
    out_.int32(meta);
  }

  // ClassWithMembersAndTypes, or SystemClassWithMembersAndTypes for a class
  // of the runtime's own library: the class name, the member names, their
  // binary types, their additional information, the library.
  void writeClassMetadata(const ClassLayout& layout, std::int32_t id) {
    if (layout.name.empty()) badGraph("class name is empty");
    for (const MemberInfo& m : layout.members)
      checkTypeInfo(m.type, [&] { return "member '" + m.name + "' of " + layout.name; });
    const std::int32_t library = layout.isSystem() ? 0 : noteLibrary(layout.library);
    out_.record(layout.isSystem() ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
    out_.int32(id);
    out_.text(layout.name);
    out_.count(layout.members.size(), "member count");
    for (const MemberInfo& m : layout.members) out_.text(m.name);
    for (const MemberInfo& m : layout.members) out_.u8(static_cast<std::uint8_t>(m.type.binaryType));
    for (const MemberInfo& m : layout.members) out_.typeInfoExtra(m.type, libraryIdOf(m.type));
    if (!layout.isSystem()) out_.int32(library);
  }

  void writeMemberValues(const ClassObject& o) {
    const ClassLayout& layout = o.layout();
    for (std::size_t i = 0; i < layout.members.size(); ++i) {
      const MemberInfo& m = layout.members[i];
      const Node& v = o.value(i);
      if (!fitsType(m.type, v))
        badGraph("member '" + m.name + "' of " + layout.name + " does not fit its type " + describeType(m.type));
      if (m.type.binaryType == BinaryType::Primitive) {
        out_.primitive(v);
      } else {
        writeValue(v, m.type, true);
      }
    }
  }

  void rememberMetadata(const std::shared_ptr<const ClassLayout>& layout, std::int32_t id) {
    metaByLayout_.emplace(layout.get(), id);
    metaByName_[layout->name].emplace_back(layout, id);
  }

  // Id of the record that already carries this layout's metadata (an equal
  // layout's, if not this one's), or 0.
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

  // --- array records

  void writeArray(const ArrayObject& a, std::int32_t id) {
    checkElements(a);
    switch (a.record) {
      case ArrayRecord::SinglePrimitive: return writePrimitiveArray(a, id);
      case ArrayRecord::SingleString:
      case ArrayRecord::SingleObject: return writeSingleArray(a, id);
      case ArrayRecord::Binary: return writeBinaryArray(a, id);
    }
  }

  static std::string arrayName(const ArrayObject& a) { return "array of " + describeType(a.elementType); }

  static void checkElements(const ArrayObject& a) {
    for (const Node& e : a.elements) {
      if (!fitsType(a.elementType, e)) badGraph(arrayName(a) + ": element does not fit the element type");
    }
  }

  static void expectElementType(const ArrayObject& a, BinaryType t) {
    if (a.elementType.binaryType != t) badGraph(arrayName(a) + ": element type does not match its record");
  }

  // ArraySinglePrimitive: the length, the primitive type, the raw values.
  void writePrimitiveArray(const ArrayObject& a, std::int32_t id) {
    expectElementType(a, BinaryType::Primitive);
    checkTypeInfo(a.elementType, [&] { return arrayName(a); });
    out_.record(RecordType::ArraySinglePrimitive);
    out_.int32(id);
    out_.count(a.elements.size(), "array length");
    out_.u8(static_cast<std::uint8_t>(a.elementType.primitive));
    for (const Node& e : a.elements) out_.primitive(e);
  }

  // ArraySingleString or ArraySingleObject: the length, then the elements.
  void writeSingleArray(const ArrayObject& a, std::int32_t id) {
    const bool strings = a.record == ArrayRecord::SingleString;
    expectElementType(a, strings ? BinaryType::String : BinaryType::Object);
    out_.record(strings ? RecordType::ArraySingleString : RecordType::ArraySingleObject);
    out_.int32(id);
    out_.count(a.elements.size(), "array length");
    writeElements(a, true);
  }

  // BinaryArray: shape, rank 1, length, element type; then raw values for
  // a primitive element type, records for any other.
  void writeBinaryArray(const ArrayObject& a, std::int32_t id) {
    if (a.shape != BinaryArrayType::Single && a.shape != BinaryArrayType::Jagged)
      badGraph(arrayName(a) + ": only Single and Jagged arrays of rank 1 are written");
    checkTypeInfo(a.elementType, [&] { return arrayName(a); });
    out_.record(RecordType::BinaryArray);
    out_.int32(id);
    out_.u8(static_cast<std::uint8_t>(a.shape));
    out_.int32(1);  // rank
    out_.count(a.elements.size(), "array length");
    out_.u8(static_cast<std::uint8_t>(a.elementType.binaryType));
    out_.typeInfoExtra(a.elementType, libraryIdOf(a.elementType));
    if (a.elementType.binaryType == BinaryType::Primitive) {
      for (const Node& e : a.elements) out_.primitive(e);
    } else {
      // .NET folds runs of nulls in single arrays only; a jagged array has
      // one ObjectNull per null.
      writeElements(a, a.shape == BinaryArrayType::Single);
    }
  }

  void writeElements(const ArrayObject& a, bool foldNulls) {
    std::size_t nulls = 0;
    for (const Node& e : a.elements) {
      if (e.isNull()) {
        ++nulls;
        if (!foldNulls) out_.nulls(std::exchange(nulls, 0));
        continue;
      }
      out_.nulls(std::exchange(nulls, 0));
      writeValue(e, a.elementType, false);
    }
    out_.nulls(nulls);
  }

  // --- values

  // A value where a record stands: a member of a type other than a primitive
  // one, or an element of an array of records. `slot` is the declared type.
  void writeValue(const Node& v, const TypeInfo& slot, bool member) {
    switch (v.kind()) {
      case Node::Kind::Null: return out_.record(RecordType::ObjectNull);
      case Node::Kind::Primitive:
        out_.record(RecordType::MemberPrimitiveTyped);
        out_.u8(static_cast<std::uint8_t>(v.primitiveType()));
        return out_.primitive(v);
      case Node::Kind::String: return writeString(*v.asString());
      case Node::Kind::Object:
      case Node::Kind::Array: break;
    }
    const ClassObject* o = v.asObject();
    if (o && o->isValueType() && slot.binaryType != BinaryType::Object) return writeInPlace(*o);
    bool isNew = false;
    const std::int32_t id = ids_.of(identityOf(v), isNew);
    out_.reference(id);
    // A member's library was written with the members of its holder; an
    // element's is written when its record is.
    if (isNew) queue_.push_back({o, v.asArray(), id, member});
  }

  void writeInPlace(const ClassObject& o) {
    if (!inPlace_.insert(&o).second) badGraph("value of class " + o.className() + " holds itself");
    writeClass(o, ids_.inPlace());
    inPlace_.erase(&o);
  }

  void writeString(const std::string& s) {
    const void* identity = &s;
    if (options_.shareEqualStrings) identity = stringsByValue_.try_emplace(std::string_view(s), &s).first->second;
    bool isNew = false;
    const std::int32_t id = ids_.of(identity, isNew);
    if (isNew) {
      writeStringRecord(id, s);
    } else {
      out_.reference(id);
    }
  }

  void writeStringRecord(std::int32_t id, const std::string& s) {
    out_.record(RecordType::BinaryObjectString);
    out_.int32(id);
    out_.text(s);
  }

  // --- libraries

  // The id of the library, writing its record first when it is new; 0 for
  // none (the runtime's own library).
  std::int32_t noteLibrary(const std::string& name) {
    if (name.empty()) return 0;
    if (auto f = libraries_.find(name); f != libraries_.end()) return f->second;
    const std::int32_t id = ids_.fresh();
    out_.record(RecordType::BinaryLibrary);
    out_.int32(id);
    out_.text(name);
    libraries_.emplace(name, id);
    return id;
  }

  std::int32_t libraryIdOf(const TypeInfo& t) {
    if (t.binaryType != BinaryType::Class) return 0;
    if (t.library.empty()) badGraph("class " + t.className + " has no library");
    return noteLibrary(t.library);
  }

  // Checks what the stream cannot express; `where` names the place for the
  // message.
  template <class Where>
  static void checkTypeInfo(const TypeInfo& t, const Where& where) {
    switch (t.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        if (!isValuePrimitive(t.primitive)) badGraph(where() + ": invalid primitive type");
        break;
      case BinaryType::SystemClass:
      case BinaryType::Class:
        if (t.className.empty()) badGraph(where() + ": empty class name");
        break;
      default: break;
    }
  }

  static const void* identityOf(const Node& n) {
    const void* id = n.identity();
    if (!id) badGraph("back reference to an object that no longer exists");
    return id;
  }

  const WriteOptions& options_;
  Output out_;
  Ids ids_;
  std::vector<Queued> queue_;
  std::unordered_set<const ClassObject*> inPlace_;
  std::unordered_map<std::string, std::int32_t> libraries_;
  std::unordered_map<const ClassLayout*, std::int32_t> metaByLayout_;
  std::unordered_map<std::string, std::vector<std::pair<std::shared_ptr<const ClassLayout>, std::int32_t>>> metaByName_;
  std::vector<std::shared_ptr<const ClassLayout>> keep_;  // keeps metaByLayout_ keys alive
  std::unordered_map<std::string_view, const void*> stringsByValue_;
};

}  // namespace

Bytes write(const Node& root, const WriteOptions& options) {
  Writer writer(options);
  return writer.run(root);
}

}  // namespace plat::nrbf
