/*
 * Turns a save file or a profile into its binary serialization stream and back, without building
 * the general node graph. The functions of ProfileStream make a fresh Emitter or FastReader for
 * each stream. Both work by reference first and record later: a member that is an object leaves an
 * id and an address on a list, and the record with that id follows further on. Writer and reader
 * share the bindings' layouts and the member tables, so they agree on member order. Input in
 * another form makes a read return nullopt, and the half-filled objects are dropped.
 */
#include "data/profile_binding_stream.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/profile_binding.hpp"
#include "data/profile_binding_detail.hpp"
#include "data/profile_binding_members.hpp"
#include "data/save_file_format.hpp"
#include "data/tq_file_binding.hpp"
#include "platform/crypto/utf8.hpp"
#include "platform/nrbf/dotnet.hpp"
#include "platform/nrbf/graph.hpp"

using plat::nrbf::BinaryType;
using plat::nrbf::ClassLayout;
using plat::nrbf::Node;
using plat::nrbf::PrimitiveType;
using plat::nrbf::RecordType;
using plat::nrbf::TypeInfo;
using ProfileBindingDetail::LayoutPtr;

namespace {

// The records of the canonical stream, by what they hold.
enum class K : uint8_t {
  // Being zero, File is also the mark for "none" in lastEmpty_. That works because File is not the
  // items kind of a list, so emptyItems is not asked for it.
  File,
  Version,
  Control,
  User,
  Guarded,
  GameMode,
  MissionType,
  StringList,
  StringArray,
  SeasonList,
  SeasonArray,
  Season,
  StageList,
  StageArray,
  Stage,
  MissionList,
  MissionArray,
  Mission,
  BoolList,
  BoolArray,
  Flags,
  Comparer,
  PairArray,
  Pair,
};
// Pair must stay the last enumerator: this count sizes emptyIds_, which is indexed by kind.
constexpr std::size_t kKinds = static_cast<std::size_t>(K::Pair) + 1;

// The layouts the bindings write, so that the two paths cannot disagree
// about a member name or type.
using Layouts = ProfileBindingDetail::StreamLayouts;

const Layouts& layouts() {
  return ProfileBindingDetail::Layouts();
}

// An output buffer that grows by doubling and is written through a cursor;
// a save writes some hundred thousand small fields.
class Output {
 public:
  explicit Output(std::size_t capacity) : bytes_(capacity) {}
  std::size_t size() const { return size_; }
  // Returns room for n bytes and moves the cursor past them. The pointer holds only until the next
  // claim, since growing moves the buffer; the caller must fill the n bytes at once. Growth takes
  // the larger of double the size and the size needed, so one text longer than the whole buffer
  // still fits.
  uint8_t* claim(std::size_t n) {
    if (bytes_.size() - size_ < n) bytes_.resize(std::max(bytes_.size() * 2, size_ + n));
    uint8_t* p = bytes_.data() + size_;
    size_ += n;
    return p;
  }
  void u8(uint8_t v) { *claim(1) = v; }
  // Lowest byte first whatever the machine's own order: 1 becomes 01 00 00 00, and -1 through i32
  // becomes four bytes of FF.
  void le32(uint32_t v) {
    uint8_t* p = claim(4);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
  }
  void le64(uint64_t v) {
    uint8_t* p = claim(8);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
  }
  void i32(int32_t v) { le32(static_cast<uint32_t>(v)); }
  void record(RecordType t) { u8(static_cast<uint8_t>(t)); }
  // Seven bits per byte, lowest first, with the high bit set while more follow. 300 gives AC 02:
  // its low seven bits are 2C, marked with 80, and the rest is 2. The do loop makes a length of 0
  // one zero byte instead of nothing.
  void length(std::size_t n) {
    auto v = static_cast<uint32_t>(n);
    do {
      uint8_t b = v & 0x7F;
      v >>= 7;
      if (v) b |= 0x80;
      u8(b);
    } while (v);
  }
  void text(std::string_view s) {
    length(s.size());
    // An empty view may have a null data pointer, which memcpy must not be given even for zero
    // bytes; the length byte alone stands for the empty text.
    if (!s.empty()) std::memcpy(claim(s.size()), s.data(), s.size());
  }
  void zeros(std::size_t n) {
    if (n) std::memset(claim(n), 0, n);
  }
  void patch32(std::size_t at, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(u >> (8 * i));
  }
  // Cuts off the claimed but unwritten end and gives the buffer away. size_ is not reset, so the
  // Output must not be written to afterwards.
  plat::Bytes take() {
    bytes_.resize(size_);
    return std::move(bytes_);
  }

 private:
  plat::Bytes bytes_;
  std::size_t size_ = 0;
};

// About what one stage takes in the stream, to size the buffer once.
constexpr std::size_t kBytesPerStage = 280;

// Null careers and null seasons count as nothing. The result only sizes buffers, so a figure that
// is too low costs a reallocation and does not change the stream.
std::size_t stagesOf(const UserData& u) {
  std::size_t n = 0;
  for (const auto* career : {&u.airgunSeason, &u.shotgunSeason, &u.airpistolSeason}) {
    if (!*career) continue;
    for (const auto& season : **career) n += season ? season->stageList.size() : 0;
  }
  return n;
}

// Writes the records of one object the way plat::nrbf::write does for its
// graph, which is the way .NET writes it: the root first with id 1, then each
// object in the order it was first referred to (breadth first), strings and
// values (enumerations, obscured values, flag pairs) in place, one count of
// ids for objects, strings, libraries and values, libraries before the first
// record that needs them. Every object is referred to once, except the one
// empty array that all empty lists of an element type share (.NET's own).
class Emitter {
 public:
  // `stages`: how many stage records the object holds, to size buffers.
  explicit Emitter(std::size_t stages) : out_(4096 + stages * kBytesPerStage) { queue_.reserve(64 + stages * 12); }

  // Writes the whole stream for one root. The header names the root's id, 1 in a fresh Emitter,
  // then -1 and the format version 1.0. An Emitter serves one run, because its ids, queue and
  // buffer are not reset.
  plat::Bytes run(K rootKind, const void* root) {
    const int32_t rootId = newId();
    out_.record(RecordType::SerializedStreamHeader);
    out_.i32(rootId);
    out_.i32(-1);
    out_.i32(1);
    out_.i32(0);
    queue_.push_back({rootKind, root, rootId});
    // Walks by index and asks for the size anew each time, because write appends the objects that
    // it refers to. The queue is never shortened, so its order is the order of the first
    // references.
    for (std::size_t next = 0; next < queue_.size(); ++next) write(queue_[next]);
    out_.record(RecordType::MessageEnd);
    return out_.take();
  }

 private:
  // An object that has been referred to and whose record is still to come. The pointer is borrowed
  // from the caller's data, which must stay unchanged and in place until run returns. kind tells
  // write which type to cast it back to.
  struct Pending {
    K kind;
    const void* object;
    int32_t id;
  };

  // An id for a record met for the first time.
  int32_t newId() {
    // Giving out a number ends the run of requests for the same empty array, so the next
    // emptyItems call uses up an id again.
    lastEmpty_ = K::File;
    return nextId_++;
  }
  // The id of a value written in place.
  int32_t inPlaceId() { return -nextId_++; }

  // Gives the id of a library and writes its record on first use. Since that record goes out at
  // once, a new name may only come up between records, not inside one. The list keeps the address
  // of the name, which belongs to a layout and must outlive the Emitter.
  int32_t library(const std::string& name) {
    for (const auto& [known, id] : libraries_)
      if (*known == name) return id;
    const int32_t id = newId();
    out_.record(RecordType::BinaryLibrary);
    out_.i32(id);
    out_.text(name);
    libraries_.emplace_back(&name, id);
    return id;
  }

  // The part of a type that follows its type byte: the primitive's code, or the class name and,
  // for a library class, the library id. This runs in the middle of a record, so beginClass and
  // binaryArray ask for the library beforehand; here the call to library just looks up the id.
  void typeExtra(const TypeInfo& t) {
    switch (t.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: return out_.u8(static_cast<uint8_t>(t.primitive));
      case BinaryType::SystemClass: return out_.text(t.className);
      case BinaryType::Class: out_.text(t.className); return out_.i32(library(t.library));
      default: return;
    }
  }

  // The class record's header: its metadata the first time, ClassWithId
  // after. The libraries come first: the record's own, then its members'.
  void beginClass(const LayoutPtr& layout, int32_t id) {
    // Layouts are told apart by address, which works because callers pass the shared ones from
    // layouts(). The id kept with a layout is that of the first record that used it, and it is
    // negative if that record was a value in place.
    for (const auto& [known, meta] : metadata_) {
      if (known == layout.get()) {
        out_.record(RecordType::ClassWithId);
        out_.i32(id);
        out_.i32(meta);
        return;
      }
    }
    // The libraries take their ids after the record's own, which the caller drew before the call.
    // A value in place that gets -5 and brings in a new library leaves 6 to that library, although
    // the library's record comes first in the stream.
    const int32_t lib = layout->isSystem() ? 0 : library(layout->library);
    for (const auto& m : layout->members)
      if (m.type.binaryType == BinaryType::Class) library(m.type.library);
    out_.record(layout->isSystem() ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
    out_.i32(id);
    out_.text(layout->name);
    out_.i32(static_cast<int32_t>(layout->members.size()));
    // The format wants the parts in columns: all names, then all type bytes, then the extras, then
    // the library id. Merging these loops would interleave them, and classHeader could not read
    // the result.
    for (const auto& m : layout->members) out_.text(m.name);
    for (const auto& m : layout->members) out_.u8(static_cast<uint8_t>(m.type.binaryType));
    for (const auto& m : layout->members) typeExtra(m.type);
    if (!layout->isSystem()) out_.i32(lib);
    metadata_.emplace_back(layout.get(), id);
  }

  // The id is drawn here, not when the record is written, so ids follow the order of references.
  // The queue hands the same id to write later. The object may be null for a kind whose record
  // needs no data, as with the comparer.
  void ref(K kind, const void* object) {
    const int32_t id = newId();
    out_.record(RecordType::MemberReference);
    out_.i32(id);
    queue_.push_back({kind, object, id});
  }
  // The _items of an empty list: the array every empty list of its element
  // type shares. Asked for again right after itself it takes no new id;
  // otherwise each request uses one up, as .NET counts.
  void emptyItems(K kind, const void* object) {
    // Say the first empty string list draws 9: the array is queued under 9. A later one, after
    // other ids up to 20 were given out, uses up 21 but still refers to 9, and the next object
    // gets 22. A second request straight after it refers to 9 and uses up nothing. Zero means that
    // the kind has no array yet, as ids start at 1.
    auto& known = emptyIds_[static_cast<std::size_t>(kind)];
    int32_t id = lastEmpty_ == kind ? known : nextId_++;
    if (lastEmpty_ != kind) {
      if (known == 0) {
        known = id;
        queue_.push_back({kind, object, id});
      }
      id = known;
    }
    lastEmpty_ = kind;
    out_.record(RecordType::MemberReference);
    out_.i32(id);
  }
  void null() { out_.record(RecordType::ObjectNull); }
  // Picks the shortest form for a run: nothing for 0, one byte for 1, two bytes up to 255, five
  // bytes from 256 on. A run of 255 still fits the one-byte count; 256 would wrap to 0 there.
  void nulls(std::size_t run) {
    if (run == 0) return;
    if (run == 1) {
      out_.record(RecordType::ObjectNull);
    } else if (run < 256) {
      out_.record(RecordType::ObjectNullMultiple256);
      out_.u8(static_cast<uint8_t>(run));
    } else {
      out_.record(RecordType::ObjectNullMultiple);
      out_.i32(static_cast<int32_t>(run));
    }
  }
  void text(const std::string& s) {
    out_.record(RecordType::BinaryObjectString);
    // Each text gets a number of its own and a full record, so two equal item ids are written
    // twice and not as a reference to the first.
    out_.i32(newId());
    out_.text(ProfileBindingDetail::SafeText(s, scratch_));
  }
  void i32(int32_t v) { out_.i32(v); }
  void boolean(bool v) { out_.u8(v ? 1 : 0); }
  void f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    out_.le32(bits);
  }
  void f64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    out_.le64(bits);
  }
  // Packs the ticks into the low 62 bits and the kind into the top two; a kind of value 1 sets bit
  // 62. Ticks out of range are clamped first, since a negative count would spill into the kind's
  // bits and the reader refuses counts above the maximum.
  void dateTime(const plat::DateTime& t) {
    const auto ticks = static_cast<uint64_t>(std::clamp<int64_t>(t.ticks, 0, plat::nrbf::DateTime::kMaxTicks));
    out_.le64(ticks | (static_cast<uint64_t>(t.kind) & 3u) << 62);
  }
  // Values in place.
  void guarded(const plat::GuardedInt& g) {
    beginClass(layouts().guarded, inPlaceId());
    i32(g.cryptoKey());
    i32(g.hiddenValue());
  }
  void enumeration(const LayoutPtr& layout, int32_t value) {
    beginClass(layout, inPlaceId());
    i32(value);
  }
  void gameMode(TqGameMode m) { enumeration(layouts().gameMode, static_cast<int32_t>(m)); }

  // A List`1 of `size` items: its _items array, then _size and _version.
  void list(K items, const void* object, std::size_t size) {
    if (size == 0) {
      emptyItems(items, object);
    } else {
      ref(items, object);
    }
    i32(static_cast<int32_t>(size));
    i32(static_cast<int32_t>(size));
  }
  // Header of a one-dimensional array whose length counts the unused places too. The library comes
  // before the record byte because a library record cannot stand inside another record.
  void binaryArray(const TypeInfo& element, std::size_t length, int32_t id) {
    if (element.binaryType == BinaryType::Class) library(element.library);
    out_.record(RecordType::BinaryArray);
    out_.i32(id);
    out_.u8(static_cast<uint8_t>(plat::nrbf::BinaryArrayType::Single));
    out_.i32(1);
    out_.i32(static_cast<int32_t>(length));
    out_.u8(static_cast<uint8_t>(element.binaryType));
    typeExtra(element);
  }
  // Elements that are references or nulls, padded with nulls to the
  // capacity; runs of nulls folded as the general writer folds them.
  template <class Items, class Each>
  void objectArray(const TypeInfo& element, const Items& items, int32_t id, Each each) {
    // The callback returns false for a null item, and the run grows by one. Before it writes a
    // reference it must put out the pending run and set it to 0, or the nulls would land after the
    // item. With items {A, null} and a capacity of 4, A is written as a reference and the rest as
    // one run of 1 + 4 - 2 = 3.
    const std::size_t capacity = static_cast<std::size_t>(plat::nrbf::listCapacity(items.size()));
    binaryArray(element, capacity, id);
    std::size_t run = 0;
    for (const auto& item : items) {
      if (!each(item, run)) ++run;
    }
    nulls(run + capacity - items.size());
  }

  // Writes the record of one queued object. p refers into queue_, which a push may move, so each
  // case takes the id and the object out of p before it calls ref or emptyItems. A new case must
  // keep to that order.
  void write(const Pending& p) {
    const Layouts& l = layouts();
    switch (p.kind) {
      // The cast in each case must name the type that the matching put, ref or list call queued
      // for the kind. Nothing checks this at run time.
      case K::File: return writeRecord(l.file, *static_cast<const TqFileData*>(p.object), p.id);
      case K::Version: {
        const auto& v = *static_cast<const TqFileVersion*>(p.object);
        beginClass(l.version, p.id);
        i32(v.Major);
        i32(v.Minor);
        i32(v.Build);
        i32(v.Revision);
        return;
      }
      case K::User: return writeRecord(l.user, *static_cast<const UserData*>(p.object), p.id);
      case K::StringList: {
        const auto& items = *static_cast<const UserData::ItemIdList*>(p.object);
        beginClass(l.stringList, p.id);
        list(K::StringArray, &items, items.size());
        return;
      }
      case K::StringArray: {
        const auto& items = *static_cast<const UserData::ItemIdList*>(p.object);
        // The array is as long as the list's capacity, not its size; the places beyond the last
        // item go out as one run of nulls after the texts.
        const std::size_t capacity = static_cast<std::size_t>(plat::nrbf::listCapacity(items.size()));
        out_.record(RecordType::ArraySingleString);
        out_.i32(p.id);
        out_.i32(static_cast<int32_t>(capacity));
        for (const std::string& s : items) text(s);
        nulls(capacity - items.size());
        return;
      }
      case K::SeasonList: {
        const auto& items = *static_cast<const SeasonList*>(p.object);
        beginClass(l.seasonList, p.id);
        list(K::SeasonArray, &items, items.size());
        return;
      }
      case K::SeasonArray:
        return objectArray(l.seasonElement, *static_cast<const SeasonList*>(p.object), p.id,
                           [&](const std::shared_ptr<SeasonData>& s, std::size_t& run) {
                             if (!s) return false;
                             nulls(run);
                             run = 0;
                             ref(K::Season, s.get());
                             return true;
                           });
      case K::Season: return writeRecord(l.season, *static_cast<const SeasonData*>(p.object), p.id);
      case K::StageList: {
        const auto& items = *static_cast<const StageList*>(p.object);
        beginClass(l.stageList, p.id);
        list(K::StageArray, &items, items.size());
        return;
      }
      case K::StageArray:
        return objectArray(l.stageElement, *static_cast<const StageList*>(p.object), p.id,
                           [&](const std::shared_ptr<StageData>& s, std::size_t& run) {
                             if (!s) return false;
                             nulls(run);
                             run = 0;
                             ref(K::Stage, s.get());
                             return true;
                           });
      case K::Stage: return writeRecord(l.stage, *static_cast<const StageData*>(p.object), p.id);
      case K::MissionList: {
        const auto& items = *static_cast<const std::vector<MissionData>*>(p.object);
        beginClass(l.missionList, p.id);
        list(K::MissionArray, &items, items.size());
        return;
      }
      case K::MissionArray:
        return objectArray(l.missionElement, *static_cast<const std::vector<MissionData>*>(p.object), p.id,
                           [&](const MissionData& m, std::size_t&) {
                             // Missions are held by value, so there is no null to report and the
                             // run stays 0. The address points into the stage's own vector.
                             ref(K::Mission, &m);
                             return true;
                           });
      case K::Mission: return writeRecord(l.mission, *static_cast<const MissionData*>(p.object), p.id);
      case K::BoolList: {
        const auto& items = *static_cast<const std::vector<bool>*>(p.object);
        beginClass(l.boolList, p.id);
        list(K::BoolArray, &items, items.size());
        return;
      }
      case K::BoolArray: {
        const auto& items = *static_cast<const std::vector<bool>*>(p.object);
        // The unused places are plain zero bytes, that is false, because an array of primitives
        // has no element records and so cannot hold null runs.
        const std::size_t capacity = static_cast<std::size_t>(plat::nrbf::listCapacity(items.size()));
        out_.record(RecordType::ArraySinglePrimitive);
        out_.i32(p.id);
        out_.i32(static_cast<int32_t>(capacity));
        out_.u8(static_cast<uint8_t>(PrimitiveType::Boolean));
        for (bool b : items) boolean(b);
        out_.zeros(capacity - items.size());
        return;
      }
      case K::Flags: {
        const auto& flags = *static_cast<const UserData::FlagDict*>(p.object);
        // An empty dictionary has a layout of its own and ends after the hash size, with no pairs
        // member. The choice of layout here and the test before the last reference must go
        // together, or members and values would no longer match. The first number is the entry
        // count, which the reader takes for the version and ignores.
        beginClass(flags.empty() ? l.flagsEmpty : l.flagsFull, p.id);
        i32(static_cast<int32_t>(flags.size()));
        // Each dictionary queues a comparer record of its own. The record has no member values to
        // write, so no object goes with it.
        ref(K::Comparer, nullptr);
        i32(plat::nrbf::dictionaryHashSize(flags.size()));
        if (!flags.empty()) ref(K::PairArray, &flags);
        return;
      }
      case K::Comparer: return beginClass(l.comparer, p.id);
      case K::PairArray: {
        const auto& flags = *static_cast<const UserData::FlagDict*>(p.object);
        // The pair array has no spare places: its length is the number of entries. Each pair
        // stands in place, with its key text and obscured value inside it, and the three draw
        // their ids in that order.
        binaryArray(l.pairElement, flags.size(), p.id);
        for (const auto& [key, value] : flags) {
          beginClass(l.pair, inPlaceId());
          text(key);
          guarded(value);
        }
        return;
      }
      default: return;  // values are written in place
    }
  }

  // A record: its class record, then each member of its table.
  template <class R>
  void writeRecord(const LayoutPtr& layout, const R& record, int32_t id) {
    // The overload of put is chosen by the field's C++ type. The values have no names or lengths
    // around them, so the table's order must be that of the layout's members. A field of a new
    // type needs a put here and a matching take in FastReader.
    beginClass(layout, id);
    ProfileMembers::ForEach<R>([&](const auto& m) { put(record.*m.field); });
  }

  // One member value, by its type.
  void put(int32_t v) { i32(v); }
  void put(double v) { f64(v); }
  void put(float v) { f32(v); }
  void put(bool v) { boolean(v); }
  void put(const std::string& v) { text(v); }
  void put(const plat::GuardedInt& v) { guarded(v); }
  void put(TqGameMode v) { gameMode(v); }
  void put(MissionData::MissionType v) { enumeration(layouts().missionType, static_cast<int32_t>(v)); }
  void put(TqFileVersionControlType v) { enumeration(layouts().control, static_cast<int32_t>(v)); }
  void put(const plat::DateTime& v) { dateTime(v); }
  void put(const TqFileVersion& v) { ref(K::Version, &v); }
  void put(const std::shared_ptr<UserData::ItemIdList>& v) { refOrNull(K::StringList, v.get()); }
  void put(const std::shared_ptr<SeasonList>& v) { refOrNull(K::SeasonList, v.get()); }
  void put(const StageList& v) { ref(K::StageList, &v); }
  void put(const std::vector<MissionData>& v) { ref(K::MissionList, &v); }
  void put(const std::vector<bool>& v) { ref(K::BoolList, &v); }
  void put(const std::shared_ptr<UserData::FlagDict>& v) { refOrNull(K::Flags, v.get()); }
  // A body that is not a profile would come out as null here. Write(const TqFileData&) turns such
  // a file away first, so null in the stream stands for no profile at all.
  void put(const TqFileBody& body) {
    const auto* user = std::get_if<std::shared_ptr<UserData>>(&body);
    refOrNull(K::User, user ? user->get() : nullptr);
  }
  // Null takes no id, so a missing list does not shift the numbers of what follows.
  void refOrNull(K kind, const void* object) {
    if (object) {
      ref(kind, object);
    } else {
      null();
    }
  }

  Output out_;
  int32_t nextId_ = 1;
  std::vector<Pending> queue_;
  std::vector<std::pair<const std::string*, int32_t>> libraries_;
  std::vector<std::pair<const ClassLayout*, int32_t>> metadata_;
  // The shared empty arrays by kind, and the kind of the last one asked for
  // when nothing was numbered since (K::File for none).
  std::array<int32_t, kKinds> emptyIds_{};
  K lastEmpty_ = K::File;
  std::string scratch_;
};

// Reads a stream in the canonical form that Emitter writes (or the first
// writer's), straight into the game's objects. Every reference must be met
// before the record it names, every record must have been named by exactly
// one reference or stand in place (strings, values), and each must have the
// layout of what was named; only the empty array of empty lists may be named
// again, by empty lists of the same element type. Any other stream makes it
// stop and say so; the caller then reads the stream the general way.
class FastReader {
 public:
  // Keeps a view of the input, not a copy, so the bytes must outlive the reader. Positions, ids
  // and counts start fresh here and are not reset, so one reader reads one stream.
  explicit FastReader(plat::ByteView in) : in_(in), limits_(SaveFileFormat::Limits()) {}

  // Members go straight into file as they are read, so after false it may be half filled. The
  // profile is attached only once the whole stream has passed; without one the body stays empty.
  bool readFile(TqFileData& file) {
    if (!header(K::File, &file)) return false;
    if (!records()) return false;
    if (user_) file.fileBody = std::move(user_);
    return true;
  }

  bool readUser(std::shared_ptr<UserData>& user) {
    // No address goes with the root, because a User record makes its own object in user_.
    if (!header(K::User, nullptr)) return false;
    if (!records()) return false;
    user = std::move(user_);
    return user != nullptr;
  }

 private:
  // What a reference has announced: the kind of the record to come and where its content goes.
  // dest is a bare address into an object still being built, so a container must have its final
  // size before addresses of its elements are stored here.
  struct Expected {
    K kind;
    void* dest;
    int32_t count;  // lists: _size, read after the reference to _items
  };
  // Free, then Expected at the reference, then Defined at the record; a value in place goes from
  // Free to Defined at once. No step leads back, which is what refuses a repeated id.
  enum class State : uint8_t { Free, Expected, Defined };
  struct Slot {
    State state = State::Free;
    bool emptyList = false;  // the _items of an empty list, which later empty lists may share
    uint32_t expected = 0;
  };

  // --- input
  std::size_t left() const { return in_.size() - pos_; }
  bool has(std::size_t n) const { return left() >= n; }
  bool u8(uint8_t& v) {
    if (!has(1)) return false;
    v = in_[pos_++];
    return true;
  }
  bool le(uint64_t& v, int n) {
    if (!has(static_cast<std::size_t>(n))) return false;
    v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(in_[pos_ + i]) << (8 * i);
    pos_ += static_cast<std::size_t>(n);
    return true;
  }
  bool i32(int32_t& v) {
    uint64_t raw;
    if (!le(raw, 4)) return false;
    v = static_cast<int32_t>(static_cast<uint32_t>(raw));
    return true;
  }
  bool f32(float& v) {
    uint64_t raw;
    if (!le(raw, 4)) return false;
    const auto bits = static_cast<uint32_t>(raw);
    std::memcpy(&v, &bits, 4);
    return true;
  }
  bool f64(double& v) {
    uint64_t raw;
    if (!le(raw, 8)) return false;
    std::memcpy(&v, &raw, 8);
    return true;
  }
  // Only 0 and 1 are taken, as these are the bytes that the writer puts out.
  bool boolean(bool& v) {
    uint8_t b;
    if (!u8(b) || b > 1) return false;
    v = b == 1;
    return true;
  }
  bool dateTime(plat::DateTime& v) {
    uint64_t raw;
    if (!le(raw, 8)) return false;
    // The mask leaves the low 62 bits, so ticks cannot be negative and only the upper limit needs
    // a check. Of the four kinds in the top bits, 2 and 3 both become Local.
    const auto ticks = static_cast<int64_t>(raw & ((uint64_t{1} << 62) - 1));
    if (ticks > plat::nrbf::DateTime::kMaxTicks) return false;
    const auto kind = raw >> 62;
    v = {ticks, kind == 0   ? plat::DateTime::Kind::Unspecified
                : kind == 1 ? plat::DateTime::Kind::Utc
                            : plat::DateTime::Kind::Local};
    return true;
  }
  // Undoes the writer's seven-bit lengths: AC 02 gives 2C + (2 << 7) = 300. Four bytes carry 28
  // bits, so a fifth may add three more and no sixth may follow; the limit of 7 covers both. A
  // length beyond the rest of the input is refused, so callers can cut out that many bytes without
  // another check.
  bool length(std::size_t& n) {
    uint32_t v = 0;
    for (int i = 0;; ++i) {
      uint8_t b;
      if (!u8(b) || (i == 4 && b > 0x07)) return false;
      v |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (v > left()) return false;
    n = v;
    return true;
  }
  bool rawText(std::string_view& s) {
    std::size_t n;
    if (!length(n)) return false;
    const plat::ByteView bytes = in_.subspan(pos_, n);
    // Plain ASCII is valid UTF-8 as it stands, so the full check runs only for text with a byte of
    // 80 or more. The result points into the input and is copied by whoever keeps it.
    bool ascii = true;
    for (uint8_t b : bytes) ascii = ascii && b < 0x80;
    if (!ascii && !plat::crypto::isValidUtf8(bytes)) return false;
    s = std::string_view(reinterpret_cast<const char*>(bytes.data()), n);
    pos_ += n;
    return true;
  }
  bool record(RecordType want) {
    uint8_t b;
    return u8(b) && b == static_cast<uint8_t>(want);
  }
  bool peek(RecordType t) const { return has(1) && in_[pos_] == static_cast<uint8_t>(t); }

  // --- ids
  bool slot(int32_t id, Slot*& out) {
    // Every id'd record takes at least five bytes, so no canonical id is
    // larger than that allows; the table grows only as far as ids are met.
    if (id <= 0 || static_cast<std::size_t>(id) > in_.size() / 5 + 1) return false;
    const auto i = static_cast<std::size_t>(id);
    // Growing moves the table, so a Slot pointer from one call must not be used after the next.
    // Ids without a record in between simply stay Free.
    if (i >= slots_.size()) slots_.resize(std::max(i + 1, slots_.size() * 2));
    out = &slots_[i];
    return true;
  }
  bool countObject() { return ++objects_ <= limits_.maxObjects; }
  // A freshly numbered record that nothing refers to: a string or a value in
  // place. A value's id is below zero; ids above and below share one count,
  // so no number may come twice.
  bool defineInPlace(int32_t id) {
    Slot* s;
    // The smallest int32 has no positive counterpart, so it is turned away before the sign is
    // changed.
    if (id == std::numeric_limits<int32_t>::min() || !slot(id < 0 ? -id : id, s) || s->state != State::Free ||
        !countObject())
      return false;
    s->state = State::Defined;
    return true;
  }
  // The id of the reference that comes next, without reading it; 0 when none.
  int32_t peekReference() const {
    // Five bytes are the record byte and the id. The cursor stays where it is, so the reference
    // can still be read in the usual way.
    if (!peek(RecordType::MemberReference) || !has(5)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in_[pos_ + 1 + static_cast<std::size_t>(i)]) << (8 * i);
    return static_cast<int32_t>(v);
  }
  // Notes a promise that take must redeem. The slot keeps an index into expected_ and not an
  // address, since that vector grows. open_ counts the promises still unkept, and records()
  // accepts the end of the stream only at 0.
  bool expect(int32_t id, K kind, void* dest) {
    Slot* s;
    if (!slot(id, s) || s->state != State::Free) return false;
    s->state = State::Expected;
    s->expected = static_cast<uint32_t>(expected_.size());
    expected_.push_back({kind, dest, 0});
    ++open_;
    return true;
  }
  // The record with this id was named by a reference: what it must hold.
  bool take(int32_t id, Expected& out) {
    // Fails for a record that nothing has named and for a second record with the same id, as
    // neither slot is in the Expected state. The entry is copied out because reading the record
    // may add to expected_.
    Slot* s;
    if (!slot(id, s) || s->state != State::Expected || !countObject()) return false;
    s->state = State::Defined;
    out = expected_[s->expected];
    --open_;
    return true;
  }
  bool ref(K kind, void* dest, uint32_t* expectedIndex = nullptr) {
    int32_t id;
    if (!record(RecordType::MemberReference) || !i32(id)) return false;
    // Taken before expect runs, the size of expected_ is the index that the new entry will get.
    // list uses it to fill in the count afterwards.
    if (expectedIndex) *expectedIndex = static_cast<uint32_t>(expected_.size());
    return expect(id, kind, dest);
  }
  bool refOrNull(K kind, void* dest, bool& isNull, uint32_t* expectedIndex = nullptr) {
    // On null the call succeeds and leaves dest alone, so the field keeps what its new object
    // started with.
    isNull = peek(RecordType::ObjectNull);
    if (isNull) {
      ++pos_;
      return true;
    }
    return ref(kind, dest, expectedIndex);
  }
  bool text(std::string& out) {
    int32_t id;
    std::string_view s;
    if (!record(RecordType::BinaryObjectString) || !i32(id) || !defineInPlace(id) || !rawText(s)) return false;
    out.assign(s);
    return true;
  }
  // A null text is read as empty text; the difference is not kept.
  bool textOrNull(std::string& out) {
    if (peek(RecordType::ObjectNull)) {
      ++pos_;
      out.clear();
      return true;
    }
    return text(out);
  }
  // One element slot of an array: a reference (true in isRef) or a run of
  // nulls (its length in run).
  bool element(bool& isRef, int32_t& id, std::size_t& run) {
    // A run of zero nulls is refused, so every successful call covers at least one element and the
    // loops that count elements down come to an end.
    uint8_t t;
    if (!u8(t)) return false;
    isRef = false;
    switch (static_cast<RecordType>(t)) {
      case RecordType::MemberReference: isRef = true; return i32(id);
      case RecordType::ObjectNull: run = 1; return true;
      case RecordType::ObjectNullMultiple256: {
        uint8_t n;
        if (!u8(n) || n == 0) return false;
        run = n;
        return true;
      }
      case RecordType::ObjectNullMultiple: {
        int32_t n;
        if (!i32(n) || n <= 0) return false;
        run = static_cast<std::size_t>(n);
        return true;
      }
      default: return false;
    }
  }
  bool countElements(std::size_t n) {
    // elements_ never passes the limit, so the subtraction cannot wrap, while adding n first
    // could. The sum runs over all arrays of the stream that pass through here.
    if (n > limits_.maxArrayElements - elements_) return false;
    elements_ += n;
    return true;
  }

  // --- structure
  bool header(K rootKind, void* root) {
    if (in_.size() > limits_.maxInputBytes) return false;
    int32_t rootId, headerId, major, minor;
    if (!record(RecordType::SerializedStreamHeader) || !i32(rootId) || !i32(headerId) || !i32(major) || !i32(minor) ||
        major != 1 || minor != 0)
      return false;
    // The root is entered as if a reference had named it, so its record goes through the same
    // checks in classRecord as the others.
    return expect(rootId, rootKind, root);
  }

  // The main loop over the records at the top level; classRecord and arrayRecord read the members
  // and the values in place. The end counts only if no bytes follow and every reference has met
  // its record. A text here is refused, since texts stand in place.
  bool records() {
    for (;;) {
      uint8_t t;
      if (!u8(t)) return false;
      switch (static_cast<RecordType>(t)) {
        case RecordType::MessageEnd: return pos_ == in_.size() && open_ == 0;
        case RecordType::BinaryLibrary:
          if (!library()) return false;
          break;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
          if (!classRecord(static_cast<RecordType>(t))) return false;
          break;
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleString:
          if (!arrayRecord(static_cast<RecordType>(t))) return false;
          break;
        default: return false;
      }
    }
  }

  bool library() {
    int32_t id;
    std::string_view name;
    if (!i32(id) || id == 0 || !rawText(name) || name.empty()) return false;
    // A library id may come once, so a name found for an id cannot change later in the stream.
    for (const auto& [known, n] : libraries_)
      if (known == id) return false;
    libraries_.emplace_back(id, std::string(name));
    return true;
  }
  const std::string* libraryName(int32_t id) const {
    for (const auto& [known, name] : libraries_)
      if (known == id) return &name;
    return nullptr;
  }
  // Reads what follows a type byte and replaces the library id by its name. Layouts can then be
  // compared by content, whichever ids the stream uses. The types in the default branch have
  // nothing more to read.
  bool typeInfo(BinaryType type, TypeInfo& t) {
    t.binaryType = type;
    switch (type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: {
        uint8_t p;
        if (!u8(p) || !plat::nrbf::isValuePrimitive(static_cast<PrimitiveType>(p))) return false;
        t.primitive = static_cast<PrimitiveType>(p);
        return true;
      }
      case BinaryType::SystemClass:
      case BinaryType::Class: {
        std::string_view name;
        if (!rawText(name) || name.empty()) return false;
        t.className.assign(name);
        if (type == BinaryType::Class) {
          int32_t lib;
          const std::string* libName = i32(lib) ? libraryName(lib) : nullptr;
          if (!libName) return false;
          t.library = *libName;
        }
        return true;
      }
      default: return type <= BinaryType::PrimitiveArray;
    }
  }

  // Gives null for the array kinds, which have no class record; a class record whose id was
  // promised to an array then fails the comparison in classRecord.
  static const ClassLayout* layoutOf(K kind, bool flagsEmpty = false) {
    const Layouts& l = layouts();
    switch (kind) {
      case K::File: return l.file.get();
      case K::Version: return l.version.get();
      case K::Control: return l.control.get();
      case K::User: return l.user.get();
      case K::Guarded: return l.guarded.get();
      case K::GameMode: return l.gameMode.get();
      case K::MissionType: return l.missionType.get();
      case K::StringList: return l.stringList.get();
      case K::SeasonList: return l.seasonList.get();
      case K::Season: return l.season.get();
      case K::StageList: return l.stageList.get();
      case K::Stage: return l.stage.get();
      case K::MissionList: return l.missionList.get();
      case K::Mission: return l.mission.get();
      case K::BoolList: return l.boolList.get();
      case K::Flags: return flagsEmpty ? l.flagsEmpty.get() : l.flagsFull.get();
      case K::Comparer: return l.comparer.get();
      case K::Pair: return l.pair.get();
      default: return nullptr;
    }
  }

  // The header of a class record: which of the expected layouts it has.
  bool classHeader(RecordType type, int32_t& id, const ClassLayout*& layout) {
    // Ends with a pointer to one of the shared layouts, so callers compare addresses. A
    // ClassWithId record finds its layout by the id of an earlier record that spelled it out.
    if (!i32(id)) return false;
    if (type == RecordType::ClassWithId) {
      int32_t meta;
      if (!i32(meta)) return false;
      for (const auto& [known, l] : metadata_) {
        if (known == meta) {
          layout = l;
          return true;
        }
      }
      return false;
    }
    ClassLayout parsed;
    std::string_view name;
    int32_t count;
    // A member takes at least two bytes, one for the length of its name and one for its type, so
    // the count is checked against half the rest before anything is allocated. UserData, the
    // longest table, has 33 members; one with more than 64 would need a higher bound here, or its
    // files would go to the general reader.
    if (!rawText(name) || name.empty() || !i32(count) || count < 0 || static_cast<std::size_t>(count) > left() / 2 ||
        count > 64)
      return false;
    parsed.name.assign(name);
    parsed.members.resize(static_cast<std::size_t>(count));
    for (auto& m : parsed.members) {
      std::string_view member;
      if (!rawText(member)) return false;
      m.name.assign(member);
    }
    std::vector<BinaryType> types(parsed.members.size());
    for (auto& t : types) {
      uint8_t b;
      if (!u8(b) || b > static_cast<uint8_t>(BinaryType::PrimitiveArray)) return false;
      t = static_cast<BinaryType>(b);
    }
    for (std::size_t i = 0; i < types.size(); ++i)
      if (!typeInfo(types[i], parsed.members[i].type)) return false;
    if (type == RecordType::ClassWithMembersAndTypes) {
      int32_t lib;
      const std::string* libName = i32(lib) ? libraryName(lib) : nullptr;
      if (!libName) return false;
      parsed.library = *libName;
    }
    // Only the layouts the bindings write are known here.
    static constexpr K kClasses[] = {K::File,        K::Version,    K::Control,    K::User,   K::Guarded,   K::GameMode,
                                     K::MissionType, K::StringList, K::SeasonList, K::Season, K::StageList, K::Stage,
                                     K::MissionList, K::Mission,    K::BoolList,   K::Flags,  K::Comparer,  K::Pair};
    layout = nullptr;
    for (K k : kClasses) {
      // Only Flags has two layouts, so the second round is for it alone and the other kinds leave
      // the loop after the first.
      for (bool empty : {false, true}) {
        const ClassLayout* known = layoutOf(k, empty);
        if (known && *known == parsed) layout = known;
        if (k != K::Flags) break;
      }
    }
    if (!layout) return false;
    metadata_.emplace_back(id, layout);
    return true;
  }

  bool classRecord(RecordType type) {
    int32_t id;
    const ClassLayout* layout;
    Expected e;
    if (!classHeader(type, id, layout) || !take(id, e)) return false;
    // The layout that was read decides which form of the dictionary this is; the comparison below
    // then accepts either for Flags and just one for the other kinds.
    const bool flagsEmpty = e.kind == K::Flags && layout == layouts().flagsEmpty.get();
    if (layout != layoutOf(e.kind, flagsEmpty)) return false;
    switch (e.kind) {
      case K::File: return readMembers(*static_cast<TqFileData*>(e.dest));
      case K::Version: {
        auto& v = *static_cast<TqFileVersion*>(e.dest);
        return i32(v.Major) && i32(v.Minor) && i32(v.Build) && i32(v.Revision);
      }
      case K::Control:
      case K::GameMode:
      case K::MissionType:
      case K::Guarded:
      case K::Pair: return valueMembers(e.kind, e.dest);
      // The User case ignores dest: the new profile stays in user_ until readFile or readUser
      // hands it over.
      case K::User: return readMembers(*(user_ = std::make_shared<UserData>()));
      case K::StringList: {
        // Here dest is the field that holds the shared pointer, so the list is made first and its
        // own address goes on to the array. For stages, missions and flags of a stage, dest is
        // already the vector itself.
        auto& out = *static_cast<std::shared_ptr<UserData::ItemIdList>*>(e.dest);
        out = std::make_shared<UserData::ItemIdList>();
        return list(K::StringArray, out.get(), ProfileBinding::kMaxItemIds);
      }
      case K::SeasonList: {
        auto& out = *static_cast<std::shared_ptr<SeasonList>*>(e.dest);
        out = std::make_shared<SeasonList>();
        return list(K::SeasonArray, out.get(), ProfileBinding::kMaxSeasons);
      }
      case K::Season: return readRecord(*static_cast<std::shared_ptr<SeasonData>*>(e.dest));
      case K::StageList: return list(K::StageArray, e.dest, ProfileBinding::kMaxStages);
      case K::Stage: return readRecord(*static_cast<std::shared_ptr<StageData>*>(e.dest));
      case K::MissionList: return list(K::MissionArray, e.dest, ProfileBinding::kMaxMissions);
      case K::Mission: return readMembers(*static_cast<MissionData*>(e.dest));
      case K::BoolList: return list(K::BoolArray, e.dest, ProfileBinding::kMaxMissions);
      case K::Flags: return flags(*static_cast<std::shared_ptr<UserData::FlagDict>*>(e.dest), flagsEmpty);
      case K::Comparer: return true;
      default: return false;
    }
  }

  // A value (an enumeration, an obscured value, a flag pair): written in
  // place, or in files of the first writer referred to and written later.
  bool value(K kind, void* dest) {
    if (peek(RecordType::MemberReference)) return ref(kind, dest);
    uint8_t t;
    int32_t id;
    const ClassLayout* layout;
    if (!u8(t) || (t != static_cast<uint8_t>(RecordType::ClassWithId) &&
                   t != static_cast<uint8_t>(RecordType::ClassWithMembersAndTypes) &&
                   t != static_cast<uint8_t>(RecordType::SystemClassWithMembersAndTypes)))
      return false;
    // The order of the checks matters: the header gives the id and layout, the layout must be that
    // of the wanted kind, then the id is marked as used, and only then are the member values read.
    return classHeader(static_cast<RecordType>(t), id, layout) && layout == layoutOf(kind) && defineInPlace(id) &&
           valueMembers(kind, dest);
  }

  bool valueMembers(K kind, void* dest) {
    switch (kind) {
      case K::Control: return enumeration(*static_cast<TqFileVersionControlType*>(dest));
      case K::GameMode: return enumeration(*static_cast<TqGameMode*>(dest));
      case K::MissionType: return enumeration(*static_cast<MissionData::MissionType*>(dest));
      case K::Guarded: {
        int32_t key, hidden;
        if (!i32(key) || !i32(hidden)) return false;
        *static_cast<plat::GuardedInt*>(dest) = plat::GuardedInt::fromParts(key, hidden);
        return true;
      }
      case K::Pair: {
        // For a pair, dest is the whole dictionary, because the entry cannot exist before its key
        // is read. A key that comes twice fails through added. The value may be a reference filled
        // in later, so the dictionary must keep its entries in place while others are added.
        auto& dict = *static_cast<UserData::FlagDict*>(dest);
        std::string key;
        if (!text(key)) return false;
        auto [it, added] = dict.emplace(std::move(key), plat::GuardedInt());
        return added && value(K::Guarded, &it->second);
      }
      default: return false;
    }
  }

  template <class Enum>
  bool enumeration(Enum& out) {
    int32_t v;
    if (!i32(v)) return false;
    // The number is not compared with the named values, so one without a name is kept as it is.
    out = static_cast<Enum>(v);
    return true;
  }

  // The members of a record, as its table names them.
  template <class R>
  bool readMembers(R& record) {
    // Reads in table order, matching writeRecord, and stops at the first member that fails. take
    // picks the reading by the field's type.
    return ProfileMembers::All<R>([&](const auto& m) { return take(record.*m.field); });
  }
  template <class R>
  bool readRecord(std::shared_ptr<R>& out) {
    // Starts from a new object, so members stored as null keep their defaults. out is the element
    // in its list, which has its final size by now.
    out = std::make_shared<R>();
    return readMembers(*out);
  }

  // One member value, by its type.
  bool take(int32_t& v) { return i32(v); }
  bool take(double& v) { return f64(v); }
  bool take(float& v) { return f32(v); }
  bool take(bool& v) { return boolean(v); }
  bool take(std::string& v) { return textOrNull(v); }
  bool take(plat::GuardedInt& v) { return value(K::Guarded, &v); }
  bool take(TqGameMode& v) { return value(K::GameMode, &v); }
  bool take(MissionData::MissionType& v) { return value(K::MissionType, &v); }
  bool take(TqFileVersionControlType& v) { return value(K::Control, &v); }
  bool take(plat::DateTime& v) { return dateTime(v); }
  bool take(TqFileVersion& v) { return ref(K::Version, &v); }
  bool take(std::shared_ptr<UserData::ItemIdList>& v) { return refOrNull(K::StringList, &v); }
  bool take(std::shared_ptr<SeasonList>& v) { return refOrNull(K::SeasonList, &v); }
  bool take(StageList& v) { return refOrNull(K::StageList, &v); }
  bool take(std::vector<MissionData>& v) { return refOrNull(K::MissionList, &v); }
  bool take(std::vector<bool>& v) { return refOrNull(K::BoolList, &v); }
  bool take(std::shared_ptr<UserData::FlagDict>& v) { return refOrNull(K::Flags, &v); }
  // The profile is read into user_ when its record comes.
  bool take(TqFileBody& body) {
    // Empties the body so that a null in the stream leaves it without one; readFile puts the
    // profile in at the end.
    body = std::monostate{};
    return refOrNull(K::User, nullptr);
  }
  bool refOrNull(K kind, void* dest) {
    bool isNull;
    return refOrNull(kind, dest, isNull);
  }

  // The members of a List`1: _items (an array record still to come, or
  // null, or the array an earlier empty list of the same element type
  // holds), _size, _version.
  bool list(K items, void* dest, std::size_t maxCount) {
    // The id is looked at before it is read, to tell a shared empty array from a new one. If 9 was
    // the array of an earlier empty list of the same kind, slot 9 has emptyList set: the five
    // bytes are skipped and no new promise is made. Otherwise refOrNull enters 9 as a new one.
    const int32_t itemsId = peekReference();
    Slot* known = nullptr;
    const bool shared = itemsId > 0 && static_cast<std::size_t>(itemsId) < slots_.size() &&
                        (known = &slots_[static_cast<std::size_t>(itemsId)])->emptyList &&
                        expected_[known->expected].kind == items;
    bool isNull = false;
    uint32_t at = 0;
    if (shared) {
      pos_ += 5;
    } else if (!refOrNull(items, dest, isNull, &at)) {
      return false;
    }
    int32_t size, version;
    if (!i32(size) || !i32(version) || size < 0 || static_cast<std::size_t>(size) > maxCount) return false;
    // A shared array or a null one has no items, so another size than 0 contradicts it.
    if (shared || isNull) return size == 0;
    // The array's record comes later and holds only its capacity, so the true size is left with
    // the promise for strings, booleans or objects to use.
    expected_[at].count = size;
    if (size == 0) slots_[static_cast<std::size_t>(itemsId)].emptyList = true;
    return true;
  }

  // Mirrors the Flags case of the writer. The empty form has no pairs member and must have hash
  // size 0; in the full form the pairs may be null, again only with hash size 0. The first number
  // is read and not used.
  bool flags(std::shared_ptr<UserData::FlagDict>& out, bool empty) {
    out = std::make_shared<UserData::FlagDict>();
    int32_t version, hashSize;
    if (!i32(version) || !ref(K::Comparer, nullptr) || !i32(hashSize) || hashSize < 0) return false;
    if (empty) return hashSize == 0;
    bool isNull;
    if (!refOrNull(K::PairArray, out.get(), isNull)) return false;
    return !isNull || hashSize == 0;
  }

  // Array records: each was named by its list (or dictionary) and must
  // have the element type that the list declares.
  bool arrayRecord(RecordType type) {
    int32_t id, length;
    if (!i32(id)) return false;
    Expected e;
    if (type == RecordType::ArraySingleString || type == RecordType::ArraySinglePrimitive) {
      // These two forms put the length straight after the id. The general form has shape, rank and
      // element type in between or after, so take waits there until the whole header is read.
      if (!i32(length) || length < 0 || !take(id, e)) return false;
      if (type == RecordType::ArraySingleString) return e.kind == K::StringArray && strings(e, length);
      uint8_t p;
      return u8(p) && p == static_cast<uint8_t>(PrimitiveType::Boolean) && e.kind == K::BoolArray &&
             booleans(e, length);
    }
    uint8_t shape, binaryType;
    int32_t rank;
    TypeInfo element;
    if (!u8(shape) || shape != static_cast<uint8_t>(plat::nrbf::BinaryArrayType::Single) || !i32(rank) || rank != 1 ||
        !i32(length) || length < 0 || !u8(binaryType) ||
        binaryType > static_cast<uint8_t>(BinaryType::PrimitiveArray) ||
        !typeInfo(static_cast<BinaryType>(binaryType), element) || !take(id, e))
      return false;
    const auto n = static_cast<std::size_t>(length);
    if (!countElements(n)) return false;
    const Layouts& l = layouts();
    switch (e.kind) {
      case K::SeasonArray:
        // Seasons and stages are held by pointer and may be null; missions are held by value and
        // have nothing to stand for null, so their last argument is false.
        return element == l.seasonElement && objects(*static_cast<SeasonList*>(e.dest), n, e.count, K::Season, true);
      case K::StageArray:
        return element == l.stageElement && objects(*static_cast<StageList*>(e.dest), n, e.count, K::Stage, true);
      case K::MissionArray:
        return element == l.missionElement &&
               objects(*static_cast<std::vector<MissionData>*>(e.dest), n, e.count, K::Mission, false);
      case K::PairArray: return element == l.pairElement && pairs(*static_cast<UserData::FlagDict*>(e.dest), n);
      default: return false;
    }
  }

  bool strings(const Expected& e, int32_t length) {
    const auto n = static_cast<std::size_t>(length);
    const auto size = static_cast<std::size_t>(e.count);
    // The size comes from the list and the length from the array; a list cannot hold more items
    // than its array. list has already checked the size against its maximum, which bounds the
    // resize below.
    if (size > n || !countElements(n)) return false;
    auto& out = *static_cast<UserData::ItemIdList*>(e.dest);
    out.resize(size);
    // The first items must be texts: text refuses a null record, so nulls can only fill the tail.
    for (std::size_t i = 0; i < size; ++i)
      if (!text(out[i])) return false;
    return nullsUpTo(n - size);
  }

  bool booleans(const Expected& e, int32_t length) {
    const auto n = static_cast<std::size_t>(length);
    const auto size = static_cast<std::size_t>(e.count);
    // Each element is one byte, so a length beyond the rest of the input is refused up front. The
    // unused tail is read and must hold valid booleans, but its values are dropped.
    if (size > n || n > left() || !countElements(n)) return false;
    auto& out = *static_cast<std::vector<bool>*>(e.dest);
    out.resize(size);
    for (std::size_t i = 0; i < n; ++i) {
      bool b;
      if (!boolean(b)) return false;
      if (i < size) out[i] = b;
    }
    return true;
  }

  // Exactly `n` null elements (the unused tail of a list's _items).
  bool nullsUpTo(std::size_t n) {
    while (n > 0) {
      bool isRef;
      int32_t id;
      std::size_t run = 0;
      // A run longer than what remains is refused, which also keeps the subtraction from wrapping
      // below zero.
      if (!element(isRef, id, run) || isRef || run > n) return false;
      n -= run;
    }
    return true;
  }

  // The elements of a list's _items: references to the first `count`
  // items (nulls allowed among them when `nullable`), then nulls.
  template <class Items>
  bool objects(Items& out, std::size_t n, int32_t count, K kind, bool nullable) {
    const auto size = static_cast<std::size_t>(count);
    if (size > n) return false;
    // The one resize comes before the loop, because expect stores the address of each element for
    // a record still to come. Resizing later would leave those addresses dangling.
    out.resize(size);
    std::size_t i = 0;
    while (i < size) {
      bool isRef;
      int32_t id;
      std::size_t run = 0;
      if (!element(isRef, id, run)) return false;
      if (isRef) {
        if (!expect(id, kind, &out[i])) return false;
        ++i;
        continue;
      }
      if (!nullable) return false;
      // Keeps a run within the array. It also means that the tail computed below is at most n -
      // size, so that subtraction cannot wrap.
      if (run > n - i) return false;
      // With n = 4 and size = 2, a reference and then a run of 3 gives i = 1 and one item left.
      // The run covers it and 3 - 1 = 2 places of the tail, and 4 - 2 - 2 = 0 nulls remain to be
      // read.
      if (run > size - i) {
        // The run reaches into the tail: the rest of it must be nulls too.
        const std::size_t tail = run - (size - i);
        return nullsUpTo(n - size - tail);
      }
      // The elements that the run passes over stay null from the resize.
      i += run;
    }
    return nullsUpTo(n - size);
  }

  bool pairs(UserData::FlagDict& out, std::size_t n) {
    // The limit comes first; after it each pair adds one entry, so the dictionary ends with
    // exactly n entries or the read fails.
    if (n > ProfileBinding::kMaxFlags) return false;
    for (std::size_t i = 0; i < n; ++i)
      if (!value(K::Pair, &out)) return false;
    return true;
  }

  plat::ByteView in_;
  plat::nrbf::ReadLimits limits_;
  std::size_t pos_ = 0;
  std::size_t objects_ = 0;
  std::size_t elements_ = 0;
  std::size_t open_ = 0;
  std::vector<Slot> slots_;
  std::vector<Expected> expected_;
  // Ids with their names, copied out of the input. A pointer from libraryName holds until the next
  // library is added, so its callers copy the name at once.
  std::vector<std::pair<int32_t, std::string>> libraries_;
  std::vector<std::pair<int32_t, const ClassLayout*>> metadata_;
  std::shared_ptr<UserData> user_;
};

}  // namespace

namespace ProfileStream {

std::optional<plat::Bytes> Write(const TqFileData& file) {
  // nullopt here means that the body is of a class this writer does not know, so the caller has to
  // use another way of writing. A file without a body goes through and gets a null member.
  if (HasBody(file.fileBody) && !file.FileBodyAs<UserData>()) return std::nullopt;
  auto user = file.FileBodyAs<UserData>();
  return Emitter(user ? stagesOf(*user) : 0).run(K::File, &file);
}

std::optional<plat::Bytes> Write(const UserData& user) {
  // No kind of profile is turned away, so the result holds bytes whenever the call returns.
  return Emitter(stagesOf(user)).run(K::User, &user);
}

std::optional<std::shared_ptr<TqFileData>> ReadTqFileData(plat::ByteView stream) {
  auto file = std::make_shared<TqFileData>();
  // nullopt says only that the stream is not in the canonical form or exceeds a limit, not which
  // of the two. The partly read file is released with its pointer.
  if (!FastReader(stream).readFile(*file)) return std::nullopt;
  return file;
}

std::optional<std::shared_ptr<UserData>> ReadUserData(plat::ByteView stream) {
  std::shared_ptr<UserData> user;
  if (!FastReader(stream).readUser(user)) return std::nullopt;
  return user;
}

}  // namespace ProfileStream
