#include "platform/raster/png.hpp"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/storage/file_system.hpp"

namespace plat::raster {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Larger pictures are refused rather than allocated: no picture of the game
// comes close, and a damaged header must not ask for gigabytes.
constexpr uint64_t kMaxPixels = uint64_t(1) << 26;

uint32_t be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void putBe32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

struct Header {
  uint32_t width = 0, height = 0;
  int depth = 0, colorType = 0, interlace = 0;
  int channels() const {
    switch (colorType) {
      case 0: return 1;
      case 2: return 3;
      case 3: return 1;
      case 4: return 2;
      case 6: return 4;
      default: return 0;
    }
  }
  int bitsPerPixel() const { return channels() * depth; }
  // Bytes of one row of `w` pixels, without the filter byte.
  size_t rowBytes(uint32_t w) const { return (static_cast<size_t>(w) * static_cast<size_t>(bitsPerPixel()) + 7) / 8; }
};

Result<void> validHeader(const Header& h) {
  if (h.width == 0 || h.height == 0) return Error::because("picture without pixels");
  if (uint64_t(h.width) * h.height > kMaxPixels) return Error::because("picture too large");
  static const struct {
    int type;
    int depths;  // bit set of allowed depths
  } allowed[] = {{0, 1 | 2 | 4 | 8 | 16}, {2, 8 | 16}, {3, 1 | 2 | 4 | 8}, {4, 8 | 16}, {6, 8 | 16}};
  for (auto& a : allowed)
    if (a.type == h.colorType) {
      if (!(a.depths & h.depth) || (h.depth & (h.depth - 1)))
        return Error::because("bad bit depth for its colour type");
      if (h.interlace > 1) return Error::because("unknown interlace method");
      return {};
    }
  return Error::because("unknown colour type");
}

uint8_t paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  if (pb <= pc) return static_cast<uint8_t>(b);
  return static_cast<uint8_t>(c);
}

// Undoes the filters of one pass in place; `data` holds rows of 1 + rowBytes.
Result<void> unfilter(uint8_t* data, size_t rowBytes, uint32_t rows, int bytesPerPixel) {
  const size_t stride = rowBytes + 1;
  for (uint32_t y = 0; y < rows; ++y) {
    uint8_t* row = data + y * stride;
    const uint8_t* prior = y > 0 ? data + (y - 1) * stride + 1 : nullptr;
    const uint8_t type = row[0];
    uint8_t* cur = row + 1;
    for (size_t i = 0; i < rowBytes; ++i) {
      const int a = i >= static_cast<size_t>(bytesPerPixel) ? cur[i - static_cast<size_t>(bytesPerPixel)] : 0;
      const int b = prior ? prior[i] : 0;
      const int c =
          prior && i >= static_cast<size_t>(bytesPerPixel) ? prior[i - static_cast<size_t>(bytesPerPixel)] : 0;
      switch (type) {
        case 0: break;
        case 1: cur[i] = static_cast<uint8_t>(cur[i] + a); break;
        case 2: cur[i] = static_cast<uint8_t>(cur[i] + b); break;
        case 3: cur[i] = static_cast<uint8_t>(cur[i] + ((a + b) >> 1)); break;
        case 4: cur[i] = static_cast<uint8_t>(cur[i] + paeth(a, b, c)); break;
        default: return Error::because("unknown row filter " + std::to_string(type));
      }
    }
  }
  return {};
}

struct Palette {
  std::vector<Rgba8> colors;
};

// Sample `index` (0-based, in samples) of an unfiltered row at `depth` bits.
uint32_t sample(const uint8_t* row, size_t index, int depth) {
  switch (depth) {
    case 8: return row[index];
    case 16: return (uint32_t(row[index * 2]) << 8) | row[index * 2 + 1];
    default: {
      const size_t bit = index * static_cast<size_t>(depth);
      const uint8_t byte = row[bit / 8];
      const int shift = 8 - depth - static_cast<int>(bit % 8);
      return (byte >> shift) & ((1u << depth) - 1u);
    }
  }
}

struct Converter {
  const Header& h;
  const Palette& palette;
  bool hasKey = false;  // tRNS for grey or colour: a colour that is transparent
  uint32_t keyR = 0, keyG = 0, keyB = 0;

  uint8_t to8(uint32_t v) const {
    if (h.depth == 16) return static_cast<uint8_t>(v >> 8);
    if (h.depth == 8) return static_cast<uint8_t>(v);
    return static_cast<uint8_t>(v * 255u / ((1u << h.depth) - 1u));
  }
  Rgba8 pixel(const uint8_t* row, uint32_t x) const {
    const size_t c = static_cast<size_t>(h.channels());
    const size_t s = x * c;
    switch (h.colorType) {
      case 0: {
        uint32_t g = sample(row, s, h.depth);
        uint8_t v = to8(g);
        return {v, v, v, static_cast<uint8_t>(hasKey && g == keyR ? 0 : 255)};
      }
      case 2: {
        uint32_t r = sample(row, s, h.depth), g = sample(row, s + 1, h.depth), b = sample(row, s + 2, h.depth);
        bool clear = hasKey && r == keyR && g == keyG && b == keyB;
        return {to8(r), to8(g), to8(b), static_cast<uint8_t>(clear ? 0 : 255)};
      }
      case 3: {
        uint32_t i = sample(row, s, h.depth);
        return i < palette.colors.size() ? palette.colors[i] : Rgba8{0, 0, 0, 255};
      }
      case 4: {
        uint8_t v = to8(sample(row, s, h.depth));
        return {v, v, v, to8(sample(row, s + 1, h.depth))};
      }
      default:
        return {to8(sample(row, s, h.depth)), to8(sample(row, s + 1, h.depth)), to8(sample(row, s + 2, h.depth)),
                to8(sample(row, s + 3, h.depth))};
    }
  }
};

Result<void> inflateAll(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, size_t expected) {
  out.resize(expected);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return Error::because("cannot start zlib");
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  int rc = inflate(&z, Z_FINISH);
  const size_t produced = out.size() - z.avail_out;
  inflateEnd(&z);
  if (rc != Z_STREAM_END && !(rc == Z_BUF_ERROR && produced == expected))
    return Error::because("damaged picture data (zlib: " + std::string(z.msg ? z.msg : "incomplete stream") + ")");
  if (produced != expected) return Error::because("picture data too short for its size");
  return {};
}

// One chunk of the file: its four-letter type and its body.
struct Chunk {
  std::string name;
  bool critical = false;  // an unknown critical chunk cannot be skipped
  std::span<const uint8_t> body;
};

// Reads the chunk at `at` (its length, type, body and CRC) and moves `at`
// past it.
Result<void> readChunk(std::span<const uint8_t> bytes, size_t& at, Chunk& out) {
  if (bytes.size() - at < 12) return Error::because("truncated chunk");
  const uint32_t length = be32(bytes.data() + at);
  if (length > bytes.size() - at - 12) return Error::because("truncated chunk");
  const uint8_t* type = bytes.data() + at + 4;
  const uint8_t* body = type + 4;
  out.name.assign(reinterpret_cast<const char*>(type), 4);
  out.critical = !(type[0] & 0x20);
  out.body = {body, length};
  const uint32_t crc = be32(body + length);
  if (static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), type, length + 4)) != crc)
    return Error::because("bad CRC in " + out.name + " chunk");
  at += 12 + length;
  return {};
}

Result<void> readHeader(std::span<const uint8_t> body, Header& h) {
  if (body.size() != 13) return Error::because("bad IHDR chunk");
  h.width = be32(body.data());
  h.height = be32(body.data() + 4);
  h.depth = body[8];
  h.colorType = body[9];
  h.interlace = body[12];
  if (body[10] != 0 || body[11] != 0) return Error::because("unknown compression or filter method");
  return validHeader(h);
}

Result<void> readPalette(std::span<const uint8_t> body, Palette& palette) {
  if (body.size() % 3 != 0 || body.size() / 3 > 256) return Error::because("bad PLTE chunk");
  for (size_t i = 0; i < body.size(); i += 3) palette.colors.push_back({body[i], body[i + 1], body[i + 2], 255});
  return {};
}

// What a file's chunks say, gathered up to IEND.
struct Contents {
  Header header;
  Palette palette;
  std::vector<uint8_t> idat;  // the compressed picture, all IDAT chunks in a row
  std::vector<uint8_t> trns;  // transparency, as the tRNS chunk holds it
};

// Walks the chunks after the signature: IHDR first and once, then the
// palette, transparency and picture data, up to IEND. Ancillary chunks the
// decoder does not know are skipped; an unknown critical one is an error.
Result<void> readChunks(std::span<const uint8_t> bytes, Contents& out) {
  bool sawHeader = false, sawEnd = false;
  Chunk chunk;
  for (size_t at = 8; at < bytes.size() && !sawEnd;) {
    if (Result<void> step = readChunk(bytes, at, chunk); !step) return std::move(step).error();
    const std::string& name = chunk.name;
    if (!sawHeader && name != "IHDR") return Error::because("the first chunk is not IHDR");
    if (name == "IHDR") {
      if (sawHeader) return Error::because("bad IHDR chunk");
      if (Result<void> step = readHeader(chunk.body, out.header); !step) return std::move(step).error();
      sawHeader = true;
    } else if (name == "PLTE") {
      if (Result<void> step = readPalette(chunk.body, out.palette); !step) return std::move(step).error();
    } else if (name == "tRNS") {
      out.trns.assign(chunk.body.begin(), chunk.body.end());
    } else if (name == "IDAT") {
      out.idat.insert(out.idat.end(), chunk.body.begin(), chunk.body.end());
    } else if (name == "IEND") {
      sawEnd = true;
    } else if (chunk.critical) {
      return Error::because("unknown critical chunk " + name);
    }
  }
  if (!sawHeader || !sawEnd) return Error::because(sawHeader ? "no IEND chunk" : "no IHDR chunk");
  if (out.header.colorType == 3 && out.palette.colors.empty())
    return Error::because("palette picture without a PLTE chunk");
  return {};
}

// Applies the tRNS chunk: alpha for palette entries, or the one grey or
// colour that stands for transparent.
Converter converterFor(Contents& c) {
  Converter conv{c.header, c.palette};
  const std::vector<uint8_t>& t = c.trns;
  if (t.empty()) return conv;
  auto be16 = [&](size_t i) { return (uint32_t(t[i]) << 8) | t[i + 1]; };
  if (c.header.colorType == 3) {
    for (size_t i = 0; i < t.size() && i < c.palette.colors.size(); ++i) c.palette.colors[i].a = t[i];
  } else if (c.header.colorType == 0 && t.size() >= 2) {
    conv.hasKey = true;
    conv.keyR = be16(0);
  } else if (c.header.colorType == 2 && t.size() >= 6) {
    conv.hasKey = true;
    conv.keyR = be16(0);
    conv.keyG = be16(2);
    conv.keyB = be16(4);
  }
  return conv;
}

// A pass of the picture: the pixels from (x0, y0) every dx columns and dy
// rows. One pass covers a plain picture; an interlaced one has the seven
// of Adam7.
struct Pass {
  uint32_t x0, y0, dx, dy;
  uint32_t width(const Header& h) const { return h.width > x0 ? (h.width - x0 + dx - 1) / dx : 0; }
  uint32_t rows(const Header& h) const { return h.height > y0 ? (h.height - y0 + dy - 1) / dy : 0; }
};

std::span<const Pass> passesOf(const Header& h) {
  static constexpr Pass kWhole[1] = {{0, 0, 1, 1}};
  static constexpr Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  return h.interlace ? std::span<const Pass>(kAdam7) : std::span<const Pass>(kWhole);
}

// The size of the inflated data: each pass's rows, each with its filter byte.
size_t inflatedSize(const Header& h, std::span<const Pass> passes) {
  size_t size = 0;
  for (const Pass& p : passes) {
    const uint32_t w = p.width(h), rows = p.rows(h);
    if (w && rows) size += (h.rowBytes(w) + 1) * rows;
  }
  return size;
}

// Unfilters each pass of the inflated data in place and puts its pixels
// where they belong in `out`.
Result<void> placePasses(std::vector<uint8_t>& raw, const Header& h, std::span<const Pass> passes,
                         const Converter& conv, Image& out) {
  const int bpp = std::max(1, h.bitsPerPixel() / 8);
  size_t offset = 0;
  for (const Pass& p : passes) {
    const uint32_t w = p.width(h), rows = p.rows(h);
    if (!w || !rows) continue;
    const size_t rb = h.rowBytes(w);
    if (Result<void> step = unfilter(raw.data() + offset, rb, rows, bpp); !step) return std::move(step).error();
    for (uint32_t y = 0; y < rows; ++y) {
      const uint8_t* row = raw.data() + offset + y * (rb + 1) + 1;
      for (uint32_t x = 0; x < w; ++x)
        out.setPixel(static_cast<int>(p.x0 + x * p.dx), static_cast<int>(p.y0 + y * p.dy), conv.pixel(row, x));
    }
    offset += (rb + 1) * rows;
  }
  return {};
}

}  // namespace

// The steps: the signature, the chunks, transparency, inflating the picture
// data, then unfiltering and converting each pass to RGBA.
Result<Image> decodePng(std::span<const uint8_t> bytes) {
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return Error::because("not a PNG picture");
  Contents contents;
  if (Result<void> step = readChunks(bytes, contents); !step) return std::move(step).error();
  const Header& h = contents.header;
  const Converter conv = converterFor(contents);
  const std::span<const Pass> passes = passesOf(h);
  std::vector<uint8_t> raw;
  if (Result<void> step = inflateAll(contents.idat, raw, inflatedSize(h, passes)); !step)
    return std::move(step).error();
  Image out(static_cast<int>(h.width), static_cast<int>(h.height));
  if (Result<void> step = placePasses(raw, h, passes, conv, out); !step) return std::move(step).error();
  return out;
}

Result<Image> readPng(const std::filesystem::path& path) {
  Result<Bytes> bytes = storage::readFile(path);
  if (!bytes) return Error::at(path.string(), "cannot be read");
  Result<Image> img = decodePng(*bytes);
  if (!img) return std::move(img).error().in(path.string());
  return img;
}

std::vector<uint8_t> encodePng(const Image& image) {
  const size_t w = static_cast<size_t>(std::max(image.width, 0)), h = static_cast<size_t>(std::max(image.height, 0));
  const size_t stride = w * 4;
  // Each row gets the filter that leaves the smallest sum of magnitudes, the
  // usual heuristic; it keeps flat-coloured screenshots small.
  std::vector<uint8_t> filtered;
  filtered.reserve((stride + 1) * h);
  std::vector<uint8_t> trial(stride), best(stride);
  for (size_t y = 0; y < h; ++y) {
    const uint8_t* cur = image.rgba.data() + y * stride;
    const uint8_t* prior = y > 0 ? cur - stride : nullptr;
    uint64_t bestScore = UINT64_MAX;
    uint8_t bestType = 0;
    for (uint8_t type = 0; type <= 4; ++type) {
      uint64_t score = 0;
      for (size_t i = 0; i < stride; ++i) {
        const int a = i >= 4 ? cur[i - 4] : 0;
        const int b = prior ? prior[i] : 0;
        const int c = prior && i >= 4 ? prior[i - 4] : 0;
        int pred = type == 1 ? a : type == 2 ? b : type == 3 ? (a + b) >> 1 : type == 4 ? paeth(a, b, c) : 0;
        trial[i] = static_cast<uint8_t>(cur[i] - pred);
        score += static_cast<uint64_t>(std::abs(static_cast<int8_t>(trial[i])));
      }
      if (score < bestScore) {
        bestScore = score;
        bestType = type;
        best.swap(trial);
      }
    }
    filtered.push_back(bestType);
    filtered.insert(filtered.end(), best.begin(), best.end());
  }
  uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
  std::vector<uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()), 9);
  packed.resize(packedSize);

  std::vector<uint8_t> out(kSignature, kSignature + 8);
  auto chunk = [&](const char* type, const std::vector<uint8_t>& body) {
    putBe32(out, static_cast<uint32_t>(body.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    putBe32(out,
            static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), out.data() + start, static_cast<uInt>(body.size() + 4))));
  };
  std::vector<uint8_t> ihdr;
  putBe32(ihdr, static_cast<uint32_t>(w));
  putBe32(ihdr, static_cast<uint32_t>(h));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  chunk("IHDR", ihdr);
  chunk("IDAT", packed);
  chunk("IEND", {});
  return out;
}

Result<void> writePng(const Image& image, const std::filesystem::path& path) {
  if (image.empty()) return Error::at(path.string(), "nothing to write (an empty picture)");
  const std::vector<uint8_t> bytes = encodePng(image);
  std::filesystem::path temp = path;
  temp += ".part";
  // The file is closed on the one path past the open, and its close is checked.
  // NOLINTBEGIN(cppcoreguidelines-owning-memory)
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return Error("cannot write", path.string(), std::strerror(errno));
  const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const int wroteErrno = errno;
  const bool closed = std::fclose(f) == 0;
  // NOLINTEND(cppcoreguidelines-owning-memory)
  if (!wrote || !closed) {
    std::remove(temp.c_str());
    return Error("cannot write", path.string(), std::strerror(wrote ? errno : wroteErrno));
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::remove(temp.c_str());
    return Error("cannot write", path.string(), ec.message());
  }
  return {};
}

}  // namespace plat::raster
