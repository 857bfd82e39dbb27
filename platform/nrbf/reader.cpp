/*
 * Parses a complete NRBF stream into a graph of nodes in two passes. The first reads the records
 * in order, registers strings, class objects and arrays by id, and leaves a pending node wherever
 * a record refers to another object, since the target may come later. The second starts at the
 * root and swaps the pending nodes it reaches for owning or back references, checking types and
 * nesting on the way. Malformed input throws a Fault with a byte offset, which read() turns into
 * an Error after cutting the edges between the objects built so far.
 */
#include "platform/nrbf/reader.hpp"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace plat::nrbf {

namespace detail {

// The reader's door into Node: unresolved references live in the graph while
// the stream is read and are replaced before read() returns.
struct NodeAccess {
  using Pending = Node::Pending;
  // Makes a placeholder that keeps the target id and the offset of the referring record, so a
  // fault found in the second pass can still name the byte where the reference stood. Node::kind()
  // reports it as Null, so test for it with the other overload before looking at the kind.
  static Node pending(std::int32_t id, std::size_t offset) {
    Node n;
    n.value_ = Node::Pending{id, offset};
    return n;
  }
  static const Node::Pending* pending(const Node& n) { return std::get_if<Node::Pending>(&n.value_); }
};

}  // namespace detail

namespace {

using detail::NodeAccess;

// Thrown inside the reader only; read() turns it into an Error.
struct Fault {
  std::size_t offset;
  std::string message;
};

// Decodes each sequence and then checks the code point, because bytes of the right shape can still
// spell an overlong form, a surrogate or a value above 0x10FFFF. An empty range is valid.
bool validUtf8(const std::uint8_t* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t b = p[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    char32_t c;
    // Lead bytes 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    // That is why two-byte sequences need no range check after decoding.
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
      c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      c = b & 0x07;
    } else {
      return false;
    }
    // Keeps the continuation loop inside the buffer. Since i is below n here, the subtraction
    // cannot wrap.
    if (n - i < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      // For the bytes E2 82 AC, c starts as 0x02, becomes 0x82 and ends as 0x20AC.
      c = (c << 6) | (p[i + k] & 0x3F);
    }
    // E0 80 80 decodes to 0 and fails as overlong; ED A0 80 decodes to 0xD800 and fails as a
    // surrogate.
    if ((len == 3 && c < 0x800) || (len == 4 && c < 0x10000) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

// .NET writes decimals in invariant text: an optional sign, digits, and an
// optional fraction.
bool validDecimal(std::string_view s) {
  // For "-12.5" the first scan starts at index 1 and counts two digits, the second counts one and
  // stops at the end, so the text passes. "5." and ".5" fail because digits are required on both
  // sides of a point.
  if (s.empty() || s.size() > 64) return false;
  std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  std::size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (digits == 0) return false;
  if (i == s.size()) return true;
  if (s[i] != '.') return false;
  ++i;
  digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  return digits > 0 && i == s.size();
}

// Fewest stream bytes one raw value of the type takes.
std::size_t minSize(PrimitiveType t) {
  // arrayLength() divides the bytes left by this before memory is reserved: with 16 bytes left, an
  // array of Double can claim at most 16 / 8 = 2 elements.
  switch (t) {
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    default: return 1;  // Boolean, Byte, SByte, Char, Decimal (its length prefix)
  }
}

// Objects by id: a vector for the small positive ids writers hand out in
// order, a hash table for any other id. The vector only grows to twice the
// number of objects defined so far, so a stream with one huge id cannot make
// it large.
class ObjectTable {
 public:
  // False when the id is already defined.
  bool insert(std::int32_t id, Node node) {
    // Looks in both containers, because an id stored in the hash table early on may later fall
    // inside the range of the vector.
    if (find(id)) return false;
    // With no objects yet the limit is 64, so id 1 grows the vector to 2 entries while id 1000
    // goes to the hash table. After 500 objects the limit is 1064 and id 1000 would go to the
    // vector.
    const std::size_t denseLimit = 2 * count_ + 64;
    ++count_;
    if (id > 0 && static_cast<std::size_t>(id) < denseLimit) {
      const auto i = static_cast<std::size_t>(id);
      // Doubling keeps repeated growth cheap. Growth moves the nodes, so a pointer obtained from
      // find() must not be kept across an insert.
      if (i >= dense_.size()) dense_.resize(std::min(denseLimit, std::max(i + 1, dense_.size() * 2)));
      dense_[i] = std::move(node);
    } else {
      sparse_.emplace(id, std::move(node));
    }
    return true;
  }

  const Node* find(std::int32_t id) const {
    if (id > 0 && static_cast<std::size_t>(id) < dense_.size()) {
      const Node& n = dense_[static_cast<std::size_t>(id)];
      if (!n.isNull()) return &n;  // a defined object is never null
    }
    // An empty slot in the vector does not prove the id undefined: it may have gone to the hash
    // table before the vector grew this far.
    if (sparse_.empty()) return nullptr;
    const auto f = sparse_.find(id);
    return f == sparse_.end() ? nullptr : &f->second;
  }

  // Calls `each` with every defined node.
  template <class Each>
  void forEach(Each each) {
    for (Node& n : dense_)
      if (!n.isNull()) each(n);
    for (auto& [id, n] : sparse_) each(n);
  }

 private:
  std::size_t count_ = 0;
  std::vector<Node> dense_;
  std::unordered_map<std::int32_t, Node> sparse_;
};

// Walk state per object for resolve(): open addressing sized once for the
// number of objects the stream defined, since no other object can be met.
class VisitTable {
 public:
  struct Entry {
    // Null marks a free entry, so a null address can never be used as a key.
    const void* key = nullptr;
    // False while the object is on the current path, true once all its children have been walked.
    // This is what tells a cycle from plain sharing.
    bool done = false;
    // Number of objects on the longest owning chain that starts here, 1 when there are no owned
    // objects below. Meaningful only once done is set.
    std::size_t height = 0;
  };

  explicit VisitTable(std::size_t objects) {
    // The capacity is a power of two, so a mask can wrap the probe, and more than twice the object
    // count, so a free entry is there to end it. For 20 objects it must reach 42, which gives 64
    // entries, 6 bits and a shift of 58.
    std::size_t capacity = 16;
    int bits = 4;
    while (capacity < 2 * objects + 2) capacity <<= 1, ++bits;
    entries_.resize(capacity);
    shift_ = 64 - bits;
  }

  // The entry of `key`, or nullptr when it has none.
  Entry* find(const void* key) {
    Entry& e = probe(key);
    return e.key ? &e : nullptr;
  }
  Entry& insert(const void* key) {
    Entry& e = probe(key);
    e.key = key;
    return e;
  }

 private:
  // Multiplies the address and takes the top bits as the starting index, since the low bits of
  // aligned addresses hardly vary. From there it steps forward to the key or to the first free
  // entry, which insert() then claims.
  Entry& probe(const void* key) {
    const std::size_t mask = entries_.size() - 1;
    std::size_t i =
        static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(key) * std::uint64_t{0x9E3779B97F4A7C15}) >> shift_);
    while (entries_[i].key && entries_[i].key != key) i = (i + 1) & mask;
    return entries_[i];
  }

  std::vector<Entry> entries_;
  int shift_ = 60;
};

// Holds the position and tables for one input, so an instance serves a single run(). Read methods
// move pos_ forward, and the offsets passed around as `at` remember where a record or field began,
// for use in messages.
class Reader {
 public:
  Reader(ByteView in, const ReadLimits& limits) : in_(in), limits_(limits) {}

  Node run() {
    if (in_.size() > limits_.maxInputBytes)
      fail(0, "input of " + std::to_string(in_.size()) + " bytes exceeds the limit of " +
                  std::to_string(limits_.maxInputBytes));
    if (in_.empty() || in_[0] != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
      fail(0, "missing stream header");
    ++pos_;
    const std::int32_t rootId = int32("root id");
    int32("header id");
    const std::size_t versionAt = pos_;
    const std::int32_t major = int32("major version");
    const std::int32_t minor = int32("minor version");
    if (major != 1 || minor != 0)
      fail(versionAt, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    // Offset 1 is where the root id stands, right after the record type byte.
    if (rootId == 0) fail(1, "stream has no root object (root id 0)");

    for (;;) {
      const std::size_t at = pos_;
      if (pos_ == in_.size()) fail(at, "missing MessageEnd");
      const std::uint8_t type = u8("record type");
      // A break here leaves just the switch and reaches the break that ends the loop. Records
      // after which reading goes on use continue, and badRecord() does not return.
      switch (static_cast<RecordType>(type)) {
        case RecordType::MessageEnd: break;
        case RecordType::BinaryLibrary: readLibrary(at); continue;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes: readClass(type, at); continue;
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: readArray(type, at); continue;
        case RecordType::BinaryObjectString: readString(at); continue;
        default: badRecord(type, at, "at the top level");
      }
      break;
    }
    if (pos_ != in_.size()) fail(pos_, std::to_string(in_.size() - pos_) + " bytes after MessageEnd");

    // Waits until the last record because a target may be defined after the reference to it. The
    // list also covers objects the root does not reach, and resolve() relies on this check when it
    // dereferences find() without a test.
    for (const auto& [id, at] : references_) {
      if (!defined_.find(id)) fail(at, "reference to undefined object id " + std::to_string(id));
    }
    const Node* root = defined_.find(rootId);
    if (!root) fail(1, "root object id " + std::to_string(rootId) + " is not defined");
    resolve(*root);
    // The returned copy shares ownership with the table, so the graph survives when the reader and
    // its table are destroyed.
    return *root;
  }

  // Drops every edge between the objects the stream defined, after a fault.
  // Until resolve() has finished, two objects may own each other: a record
  // written in place inside another can also be the target of a reference
  // from below it. Clearing every object's values while the table still
  // owns each object breaks all such cycles, and no object is destroyed
  // inside another's destructor, however long a chain the stream built.
  void discard() noexcept {
    defined_.forEach([](Node& n) {
      // Strings match neither branch, as they hold no edges.
      if (ClassObject* o = n.asObject()) {
        for (std::size_t i = 0; i < o->size(); ++i) o->value(i) = Node();
      } else if (ArrayObject* a = n.asArray()) {
        a->elements.clear();
      }
    });
  }

 private:
  // Takes the offset explicitly because pos_ has usually moved past the faulty item by the time
  // the fault is noticed.
  [[noreturn]] static void fail(std::size_t at, std::string message) { throw Fault{at, std::move(message)}; }

  // Called for record types the caller's switch does not accept. It tells known records in the
  // wrong place from method calls and unknown numbers, so `where` appears in the first message
  // only.
  [[noreturn]] void badRecord(std::uint8_t type, std::size_t at, const char* where) {
    switch (static_cast<RecordType>(type)) {
      case RecordType::SerializedStreamHeader:
      case RecordType::MemberPrimitiveTyped:
      case RecordType::MemberReference:
      case RecordType::ObjectNull:
      case RecordType::MessageEnd:
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple: fail(at, "record type " + std::to_string(type) + " is not allowed " + where);
      case RecordType::MethodCall:
      case RecordType::MethodReturn: fail(at, "method call records are not supported");
      default: fail(at, "unknown record type " + std::to_string(type));
    }
  }

  std::size_t left() const { return in_.size() - pos_; }

  void need(std::size_t n, const char* what) {
    // Compares with what is left instead of adding n to pos_, so a large n cannot overflow the
    // sum.
    if (left() < n)
      fail(pos_, std::string("input ends inside ") + what + " (" + std::to_string(n) + " bytes needed, " +
                     std::to_string(left()) + " left)");
  }

  std::uint64_t little(std::size_t n, const char* what) {
    need(n, what);
    std::uint64_t v = 0;
    // Shifting makes the result independent of the host's byte order: the bytes 02 01 give 0x02 +
    // 0x0100 = 258.
    for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(in_[pos_ + i]) << (8 * i);
    pos_ += n;
    return v;
  }
  std::uint8_t u8(const char* what) { return static_cast<std::uint8_t>(little(1, what)); }
  std::int32_t int32(const char* what) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(little(4, what)));
  }

  // A count that must not be negative and must leave room for at least
  // `bytesEach` input bytes per counted item.
  std::size_t count(const char* what, std::size_t bytesEach) {
    const std::size_t at = pos_;
    const std::int32_t n = int32(what);
    if (n < 0) fail(at, std::string(what) + " is negative (" + std::to_string(n) + ")");
    const auto un = static_cast<std::size_t>(n);
    // Stops a forged count before the caller allocates for it, and dividing avoids an overflowing
    // product. With 10 bytes left and 2 bytes per item, a count of 5 passes and 6 fails. Passing 0
    // for bytesEach turns the check off.
    if (bytesEach > 0 && un > left() / bytesEach)
      fail(at, std::string(what) + " " + std::to_string(n) + " exceeds what the " + std::to_string(left()) +
                   " bytes left can hold");
    return un;
  }

  std::string lengthPrefixed(const char* what) {
    const std::size_t at = pos_;
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {  // at most 5 bytes: the fifth may carry only 3 bits
      const std::uint8_t b = u8(what);
      if (i == 4 && b > 0x07)
        fail(at, std::string("length prefix of ") + what + " is longer than 5 bytes or exceeds 2^31-1");
      // Each byte adds seven bits, lowest group first: AC 02 gives 0x2C + (2 << 7) = 44 + 256 =
      // 300. A clear top bit ends the prefix.
      length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (length > left())
      fail(at, std::string(what) + " length " + std::to_string(length) + " exceeds the " + std::to_string(left()) +
                   " bytes left");
    const std::uint8_t* p = in_.data() + pos_;
    if (!validUtf8(p, length)) fail(pos_, std::string(what) + " is not valid UTF-8");
    pos_ += length;
    return std::string(reinterpret_cast<const char*>(p), length);
  }

  std::int32_t objectId(const char* what) {
    const std::size_t at = pos_;
    const std::int32_t id = int32(what);
    // Negative ids pass on purpose, since readClass() takes them as the mark of a value type.
    if (id == 0) fail(at, std::string(what) + " is 0");
    return id;
  }

  void enter(std::size_t at) {
    // Bounds the recursion between value(), readClass() and readArray(), and with it the use of
    // the native stack. Those two readers lower depth_ again on normal return only, which is
    // enough because a Fault ends the whole read.
    if (++depth_ > limits_.maxDepth) fail(at, "records nested deeper than " + std::to_string(limits_.maxDepth));
  }

  void define(std::int32_t id, Node node, std::size_t at) {
    // Strings count as objects here too, so objects_ is a sufficient size for the VisitTable that
    // resolve() builds.
    if (++objects_ > limits_.maxObjects) fail(at, "more than " + std::to_string(limits_.maxObjects) + " objects");
    if (!defined_.insert(id, std::move(node))) fail(at, "object id " + std::to_string(id) + " defined twice");
  }

  void readLibrary(std::size_t at) {
    const std::int32_t id = objectId("library id");
    std::string name = lengthPrefixed("library name");
    if (name.empty()) fail(at, "library name is empty");
    if (!libraries_.emplace(id, std::move(name)).second)
      fail(at, "library id " + std::to_string(id) + " defined twice");
  }

  const std::string& library(std::size_t at, std::int32_t id) {
    const auto f = libraries_.find(id);
    // Unlike object references, a library must come before its first use, because the name is
    // copied into the type or layout right away.
    if (f == libraries_.end()) fail(at, "library id " + std::to_string(id) + " is not defined before its use");
    return f->second;
  }

  PrimitiveType primitiveType(const char* what) {
    const std::size_t at = pos_;
    const auto t = static_cast<PrimitiveType>(u8(what));
    if (!isValuePrimitive(t))
      fail(at, std::string("invalid primitive type ") + std::to_string(static_cast<int>(t)) + " in " + what);
    return t;
  }

  BinaryType binaryType(const char* what) {
    const std::size_t at = pos_;
    const std::uint8_t b = u8(what);
    if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
      fail(at, std::string("unknown binary type ") + std::to_string(b) + " in " + what);
    return static_cast<BinaryType>(b);
  }

  // The additional information that follows a binary type.
  TypeInfo typeInfo(BinaryType type, const char* what) {
    TypeInfo t;
    t.binaryType = type;
    switch (type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: t.primitive = primitiveType(what); break;
      case BinaryType::SystemClass:
      case BinaryType::Class: {
        const std::size_t at = pos_;
        t.className = lengthPrefixed("class name");
        if (t.className.empty()) fail(at, std::string("empty class name in ") + what);
        if (type == BinaryType::Class) {
          // Saved in a statement of its own because the order in which function arguments are
          // evaluated is unspecified and int32() moves pos_.
          const std::size_t libAt = pos_;
          t.library = library(libAt, int32("library id"));
        }
        break;
      }
      default: break;
    }
    return t;
  }

  // Reads a bare value with no record type byte before it; the caller knows the type from the
  // class layout, the array header or the type byte of a typed member.
  Node primitive(PrimitiveType t) {
    const std::size_t at = pos_;
    switch (t) {
      case PrimitiveType::Boolean: {
        const std::uint8_t b = u8("Boolean");
        if (b > 1) fail(at, "Boolean value " + std::to_string(b) + " is neither 0 nor 1");
        return Node(b == 1);
      }
      case PrimitiveType::Byte: return Node(u8("Byte"));
      case PrimitiveType::SByte: return Node(static_cast<std::int8_t>(u8("SByte")));
      case PrimitiveType::Char: return Node(Char{utf8Char()});
      case PrimitiveType::Decimal: {
        std::string text = lengthPrefixed("Decimal");
        if (!validDecimal(text)) fail(at, "Decimal text \"" + text + "\" is not a number");
        return Node(Decimal{std::move(text)});
      }
      case PrimitiveType::Double: {
        const std::uint64_t bits = little(8, "Double");
        double d;
        // Copies the bit pattern as it is; a cast would convert the integer's numeric value
        // instead.
        std::memcpy(&d, &bits, 8);
        return Node(d);
      }
      case PrimitiveType::Single: {
        const auto bits = static_cast<std::uint32_t>(little(4, "Single"));
        float f;
        std::memcpy(&f, &bits, 4);
        return Node(f);
      }
      case PrimitiveType::Int16: return Node(static_cast<std::int16_t>(static_cast<std::uint16_t>(little(2, "Int16"))));
      case PrimitiveType::Int32: return Node(int32("Int32"));
      case PrimitiveType::Int64: return Node(static_cast<std::int64_t>(little(8, "Int64")));
      case PrimitiveType::UInt16: return Node(static_cast<std::uint16_t>(little(2, "UInt16")));
      case PrimitiveType::UInt32: return Node(static_cast<std::uint32_t>(little(4, "UInt32")));
      case PrimitiveType::UInt64: return Node(little(8, "UInt64"));
      case PrimitiveType::TimeSpan: return Node(TimeSpan{static_cast<std::int64_t>(little(8, "TimeSpan"))});
      case PrimitiveType::DateTime: {
        const std::uint64_t raw = little(8, "DateTime");
        // The low 62 bits hold the ticks and the top two the kind: 0x4000000000000005 gives 5
        // ticks and kind 1. The mask keeps ticks from going negative, so checking the upper bound
        // is enough.
        const auto ticks = static_cast<std::int64_t>(raw & ((std::uint64_t{1} << 62) - 1));
        if (ticks > DateTime::kMaxTicks) fail(at, "DateTime ticks out of range");
        return Node(DateTime{ticks, static_cast<DateTimeKind>(raw >> 62)});
      }
      default: break;
    }
    fail(at, "invalid primitive type");
  }

  char32_t utf8Char() {
    const std::size_t at = pos_;
    need(1, "Char");
    const std::uint8_t b = in_[pos_];
    // A first guess from the lead byte alone. A stray continuation byte counts as length 2 and
    // anything from 0xF0 up as length 4; validUtf8() then refuses the ones that cannot start a
    // sequence.
    const std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    need(len, "Char");
    if (!validUtf8(in_.data() + pos_, len)) fail(at, "Char is not valid UTF-8");
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (in_[pos_ + k] & 0x3F);
    pos_ += len;
    return c;
  }

  // One record that stands for a member value or an array element. When
  // `nullRun` is given (array elements) the null-multiple records are allowed
  // and their count is stored there.
  Node value(const TypeInfo& slot, std::size_t* nullRun) {
    // A library record may stand in front of the value that needs it, so the loop reads on until a
    // record yields a value.
    for (;;) {
      const std::size_t at = pos_;
      const std::uint8_t type = u8("record type");
      Node v;
      switch (static_cast<RecordType>(type)) {
        case RecordType::BinaryLibrary: readLibrary(at); continue;
        case RecordType::ObjectNull: break;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
          if (!nullRun) badRecord(type, at, "as a member value");
          // The long form passes 0 bytes per item because the nulls of a run take no space in the
          // input. Its length is checked by elements() against the room left in the array.
          const std::size_t n = type == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)
                                    ? u8("null count")
                                    : count("null count", 0);
          // elements() takes a count of 0 to mean that a single value came back, so an empty run
          // must not get through.
          if (n == 0) fail(at, "null run of length 0");
          *nullRun = n;
          break;
        }
        case RecordType::MemberReference: {
          const std::int32_t id = int32("reference id");
          // Rules out sharing of values written in place, whose ids are negative.
          if (id <= 0) fail(at, "reference to non-positive id " + std::to_string(id));
          references_.emplace_back(id, at);
          return NodeAccess::pending(id, at);  // checked against the slot when resolved
        }
        case RecordType::BinaryObjectString: v = readString(at); break;
        case RecordType::MemberPrimitiveTyped: v = primitive(primitiveType("typed member")); break;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes: v = readClass(type, at); break;
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: v = readArray(type, at); break;
        default: badRecord(type, at, nullRun ? "as an array element" : "as a member value");
      }
      // A null or a null run arrives here as one null node, so a whole run is checked against the
      // slot type once.
      if (!fitsType(slot, v))
        fail(at, "record type " + std::to_string(type) + " does not fit the declared type " + describeType(slot));
      return v;
    }
  }

  Node readString(std::size_t at) {
    const std::int32_t id = objectId("string id");
    Node s(lengthPrefixed("string"));
    // The table's node and the returned one share the same text, so later references to this id
    // yield a node with the same identity().
    define(id, s, at);
    return s;
  }

  Node readClass(std::uint8_t type, std::size_t at) {
    enter(at);
    const auto record = static_cast<RecordType>(type);
    if (record == RecordType::ClassWithMembers || record == RecordType::SystemClassWithMembers)
      fail(at, "class records without member types are not supported");
    const std::int32_t id = objectId("object id");
    std::shared_ptr<const ClassLayout> layout;
    if (record == RecordType::ClassWithId) {
      const std::size_t metaAt = pos_;
      const std::int32_t meta = int32("metadata id");
      // Holds ids of full class records only, so a ClassWithId record cannot name another
      // ClassWithId record as its source.
      const auto f = metadata_.find(meta);
      if (f == metadata_.end())
        fail(metaAt, "metadata id " + std::to_string(meta) + " is not a class record before it");
      layout = f->second;
    } else {
      auto l = std::make_shared<ClassLayout>();
      const std::size_t nameAt = pos_;
      l->name = lengthPrefixed("class name");
      if (l->name.empty()) fail(nameAt, "empty class name");
      // Each member takes at least a name length byte and a binary type byte.
      const std::size_t n = count("member count", 2);
      l->members.resize(n);
      for (MemberInfo& m : l->members) m.name = lengthPrefixed("member name");
      // The stream lists all names, then all type bytes, then the extra information of those types
      // that have some. The type bytes therefore have to be stored before typeInfo() can run for
      // the first member.
      std::vector<BinaryType> types(n);
      for (BinaryType& t : types) t = binaryType("member type");
      for (std::size_t i = 0; i < n; ++i) l->members[i].type = typeInfo(types[i], "member type");
      if (record == RecordType::ClassWithMembersAndTypes) {
        const std::size_t libAt = pos_;
        l->library = library(libAt, int32("library id"));
      }
      layout = std::move(l);
      // Done before the members are read, so that a nested object of the same class, such as the
      // next node of a linked list, can already refer to this layout.
      metadata_.emplace(id, layout);
    }
    auto object = std::make_shared<ClassObject>(layout);
    // .NET gives a value written in place an id below zero.
    object->setValueType(id < 0);
    // Registered before its members are read so that discard() can reach the object if a fault
    // occurs further down.
    define(id, Node(object), at);
    for (std::size_t i = 0; i < layout->members.size(); ++i) {
      const TypeInfo& t = layout->members[i].type;
      // A primitive member is a bare value, so an Int32 takes exactly 4 bytes; other members are
      // complete records. No null run is accepted here, since it could span several members.
      object->value(i) = t.binaryType == BinaryType::Primitive ? primitive(t.primitive) : value(t, nullptr);
    }
    --depth_;
    return Node(std::move(object));
  }

  // Checks an array length read at `at` once the size of an element is known
  // (0 for record elements, which null runs may compress).
  std::size_t arrayLength(std::int32_t n, std::size_t at, std::size_t bytesEach) {
    if (n < 0) fail(at, "array length is negative (" + std::to_string(n) + ")");
    const auto length = static_cast<std::size_t>(n);
    if (bytesEach > 0 && length > left() / bytesEach)
      fail(at, "array length " + std::to_string(n) + " exceeds what the " + std::to_string(left()) +
                   " bytes left can hold");
    // The limit covers all arrays of the stream together. With a limit of 100 and 70 elements
    // counted, another 30 fit and 31 fail. As elements_ never passes the limit, the subtraction
    // cannot wrap.
    if (length > limits_.maxArrayElements - elements_)
      fail(at, "more than " + std::to_string(limits_.maxArrayElements) + " array elements");
    elements_ += length;
    return length;
  }

  void elements(const TypeInfo& slot, std::size_t length, std::vector<Node>& out) {
    // Null runs may make an array longer than the input, so reserve only what
    // the input can hold and let the runs grow it within the element limit.
    out.reserve(std::min(length, left()));
    while (out.size() < length) {
      const std::size_t at = pos_;
      std::size_t nulls = 0;
      Node v = value(slot, &nulls);
      // One record gave one value, which may itself be a null or a pending reference.
      if (nulls == 0) {
        out.push_back(std::move(v));
      } else {
        // With length 5 and 3 elements stored, a run of 2 fills the array and a run of 3 fails.
        // The loop condition keeps the subtraction from wrapping, and the resize below adds null
        // nodes.
        if (nulls > length - out.size()) fail(at, "null run of " + std::to_string(nulls) + " overruns the array");
        out.resize(out.size() + nulls);
      }
    }
  }

  Node readArray(std::uint8_t type, std::size_t at) {
    enter(at);
    auto array = std::make_shared<ArrayObject>();
    const std::int32_t id = objectId("array id");
    std::size_t length = 0;
    switch (static_cast<RecordType>(type)) {
      case RecordType::ArraySinglePrimitive: {
        const std::size_t lengthAt = pos_;
        const std::int32_t n = int32("array length");
        const PrimitiveType p = primitiveType("array element type");
        array->record = ArrayRecord::SinglePrimitive;
        array->elementType = TypeInfo::primitiveType(p);
        // Checked after the type byte is consumed, so left() counts only bytes that can hold
        // elements.
        length = arrayLength(n, lengthAt, minSize(p));
        break;
      }
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        const bool strings = static_cast<RecordType>(type) == RecordType::ArraySingleString;
        array->record = strings ? ArrayRecord::SingleString : ArrayRecord::SingleObject;
        array->elementType = strings ? TypeInfo::stringType() : TypeInfo::objectType();
        const std::size_t lengthAt = pos_;
        length = arrayLength(int32("array length"), lengthAt, 0);
        break;
      }
      default: {  // BinaryArray
        array->record = ArrayRecord::Binary;
        const std::size_t shapeAt = pos_;
        const std::uint8_t shape = u8("array shape");
        if (shape > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset))
          fail(shapeAt, "unknown array shape " + std::to_string(shape));
        array->shape = static_cast<BinaryArrayType>(shape);
        if (array->shape != BinaryArrayType::Single && array->shape != BinaryArrayType::Jagged)
          fail(shapeAt, "arrays with several dimensions or lower bounds are not supported");
        const std::size_t rankAt = pos_;
        const std::int32_t rank = int32("array rank");
        if (rank != 1) fail(rankAt, "array rank " + std::to_string(rank) + " is not supported");
        const std::size_t lengthAt = pos_;
        const std::int32_t n = int32("array length");
        array->elementType = typeInfo(binaryType("array element type"), "array element type");
        // Primitive elements are stored bare in this record too, so the input must hold all of
        // them; other elements are records that null runs can compress.
        const bool raw = array->elementType.binaryType == BinaryType::Primitive;
        length = arrayLength(n, lengthAt, raw ? minSize(array->elementType.primitive) : 0);
        break;
      }
    }
    // As in readClass(), the array enters the table before its elements so that a fault inside
    // them leaves it within reach of discard().
    define(id, Node(array), at);
    if (array->record == ArrayRecord::SinglePrimitive ||
        (array->record == ArrayRecord::Binary && array->elementType.binaryType == BinaryType::Primitive)) {
      // Reserving the full length is bounded here, because arrayLength() has matched it against
      // the bytes left.
      array->elements.reserve(length);
      for (std::size_t i = 0; i < length; ++i) array->elements.push_back(primitive(array->elementType.primitive));
    } else {
      elements(array->elementType, length, array->elements);
    }
    --depth_;
    return Node(std::move(array));
  }

  // Replaces every reference reachable from the root by its target, walking
  // the graph depth first without recursion. An edge to an object still on the
  // walk's path closes a cycle and becomes a back reference; every other edge
  // owns its target, so the owning edges form a graph without cycles whose
  // height is checked against the depth limit.
  void resolve(const Node& root) {
    // A string root has no edges, so there is nothing to replace.
    if (root.kind() != Node::Kind::Object && root.kind() != Node::Kind::Array) return;
    struct Frame {
      ClassObject* object;
      ArrayObject* array;
      std::size_t next;
      std::size_t height;  // tallest child so far
    };
    VisitTable state(objects_);
    std::vector<Frame> path;
    const auto open = [&](const Node& n, std::size_t at) {
      // Caps the explicit stack while walking. It sees only the current path; chains that run
      // through objects finished earlier are caught by the height check at the end.
      if (path.size() >= limits_.maxDepth)
        fail(at, "object graph nested deeper than " + std::to_string(limits_.maxDepth));
      state.insert(n.identity());
      path.push_back(Frame{n.asObject(), n.asArray(), 0, 0});
    };
    open(root, 0);
    while (!path.empty()) {
      Frame& f = path.back();
      const std::size_t size = f.object ? f.object->size() : f.array->elements.size();
      if (f.next == size) {
        // An object without owned children gets height 1, and its parent then at least 2.
        const std::size_t height = f.height + 1;
        VisitTable::Entry* e = state.find(f.object ? static_cast<const void*>(f.object) : f.array);
        e->done = true;
        e->height = height;
        path.pop_back();
        if (!path.empty()) path.back().height = std::max(path.back().height, height);
        continue;
      }
      // Advanced before the child is opened, because the frame must continue with the next slot
      // when the walk returns to it.
      const std::size_t i = f.next++;
      Node& slot = f.object ? f.object->value(i) : f.array->elements[i];
      const TypeInfo& type = f.object ? f.object->layout().members[i].type : f.array->elementType;
      std::size_t at = 0;
      if (const NodeAccess::Pending* p = NodeAccess::pending(slot)) {
        // Copied out first, since assigning to slot below destroys the pending value that p points
        // to.
        at = p->offset;
        const Node& target = *defined_.find(p->id);
        if (!fitsType(type, target))
          fail(at, "object id " + std::to_string(p->id) + " does not fit the declared type " + describeType(type));
        // Takes an owning copy for now; if the target turns out to be on the path, it is
        // downgraded further down.
        slot = target;
        if (target.kind() == Node::Kind::String) continue;
      } else if (slot.kind() != Node::Kind::Object && slot.kind() != Node::Kind::Array) {
        continue;
      }
      // Objects written in place get the same lookup as resolved references, because a reference
      // elsewhere may have led the walk to them already.
      const VisitTable::Entry* s = state.find(slot.identity());
      if (!s) {
        open(slot, at);  // invalidates f
      } else if (!s->done) {
        // Suppose A holds B in place, and the root is B, which refers to A. B comes to own A, and
        // at A's slot the walk finds B still on the path, so that slot gives up ownership. The
        // table keeps B alive during the swap.
        slot = slot.kind() == Node::Kind::Object ? Node::backReference(slot.shareObject())
                                                 : Node::backReference(slot.shareArray());
      } else {
        // A finished object is not walked again; its stored height stands in for the whole
        // subtree, so sharing does not multiply the work.
        f.height = std::max(f.height, s->height);
      }
    }
    // Catches long chains the path never showed. With a limit of 3, let the root lead to X and
    // then Y, and also to P, Q and X again. The path never exceeds 3, but X has height 2, Q 3, P 4
    // and the root 5, which fails.
    if (state.find(root.identity())->height > limits_.maxDepth)
      fail(0, "object graph nested deeper than " + std::to_string(limits_.maxDepth));
  }

  ByteView in_;
  // Held by reference, so the limits must outlive the reader, as they do in read().
  const ReadLimits& limits_;
  // Never exceeds in_.size(): it moves only after a check that the bytes are there, which keeps
  // left() from wrapping.
  std::size_t pos_ = 0;
  std::size_t depth_ = 0;
  std::size_t objects_ = 0;
  std::size_t elements_ = 0;
  ObjectTable defined_;
  std::unordered_map<std::int32_t, std::shared_ptr<const ClassLayout>> metadata_;
  std::unordered_map<std::int32_t, std::string> libraries_;
  // Target id and offset of the referring record, for each reference read, whether or not the root
  // reaches it.
  std::vector<std::pair<std::int32_t, std::size_t>> references_;
};

}  // namespace

Result<Node> read(ByteView bytes, const ReadLimits& limits) {
  // Built outside the try block so that its table still exists when discard() runs after a fault.
  Reader reader(bytes, limits);
  Error error;
  try {
    return reader.run();
  } catch (const Fault& f) {
    // Fault is not derived from std::exception, so it needs its own handler. The one for
    // std::bad_alloc must stand before std::exception, its base class, or it would not be reached.
    error = Error::at("byte " + std::to_string(f.offset), f.message);
  } catch (const std::bad_alloc&) {
    error = Error::at("byte 0", "out of memory");
  } catch (const std::exception& e) {
    error = Error::at("byte 0", std::string("internal error: ") + e.what());
  }
  // Reached only after a failure, as success returns from inside the try block. It must run before
  // the reader is destroyed, while the table still owns the objects.
  reader.discard();
  return error;
}

}  // namespace plat::nrbf
