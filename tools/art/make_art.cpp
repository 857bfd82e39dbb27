// Draws every generated picture of the game as a PNG file under the output
// folder (resource paths: "ui/coin" is OUTPUT/ui/coin.png). A file that
// already holds the same bytes is left untouched, so that rebuilding
// changes no time stamps. With --sheet it also lays every picture out on
// one contact sheet, for looking at them all at once.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/raster/bitmap_font.hpp"
#include "platform/raster/png.hpp"
#include "tools/art/pictures.hpp"

namespace {

// Command-line options become a list of pictures, which several threads turn into PNG files. After
// parsing the options, run reads the inputs and filters the list; each worker then takes the next
// free index, calls make and stores the outcome in slots belonging to that index. Packaged files
// are copied and drawn pictures encoded, and both go to disk through writeIfChanged. The timings
// and the contact sheet read those slots, so they come after the threads are joined, and only when
// no picture failed.
struct Options {
  std::filesystem::path assets, out, flags = art::kFlagFolder, sheet;
  // Zero means not given; run then chooses 1 to 4 from the machine's thread count.
  int jobs = 0;
  int cell = 176;        // pixels of a contact sheet's cell
  std::string only;      // make only the pictures whose path holds this text
  bool timings = false;  // print how long each picture took, slowest first
};

void usage(const char* self) {
  std::fprintf(
      stderr,
      "usage: %s --assets SOURCE_ASSETS --out RESOURCE_FOLDER [--flags FLAG_FOLDER] [--sheet FILE.png [--cell PIXELS]] "
      "[--only TEXT] [--jobs N] [--timings]\n",
      self);
}

// False for an unknown option, a missing value, or no --assets or --out. Apart from --timings each
// option takes the next argument whatever it looks like, so "--only --timings" filters by the text
// "--timings".
bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--timings") {
      o.timings = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const std::string v = argv[++i];
    // Text that is not a number reads as 0, so the bounds below turn "--cell abc" into 32 and
    // "--jobs abc" into 1.
    if (a == "--assets")
      o.assets = v;
    else if (a == "--out")
      o.out = v;
    else if (a == "--flags")
      o.flags = v;
    else if (a == "--sheet")
      o.sheet = v;
    else if (a == "--only")
      o.only = v;
    else if (a == "--cell")
      o.cell = std::clamp(std::atoi(v.c_str()), 32, 1024);
    else if (a == "--jobs")
      o.jobs = std::max(1, std::atoi(v.c_str()));
    else
      return false;
  }
  return !o.assets.empty() && !o.out.empty();
}

bool sameContents(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  // The extra parentheses keep this from being read as a function declaration.
  std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return old == bytes;
}

plat::Result<void> writeIfChanged(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  if (sameContents(file, bytes)) return {};
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return plat::Error("cannot make the folder", file.parent_path().string(), ec.message());
  // The new bytes go to a neighbour in the same folder, so the old file keeps its contents until
  // the rename.
  auto temp = file;
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return plat::Error::at(temp.string(), "cannot be written");
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) return plat::Error("cannot replace", file.string(), ec.message());
  return {};
}

// An empty file gives an empty vector; nullopt means that the file could not be opened.
std::optional<std::vector<uint8_t>> readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Makes one picture's file; the picture, or an error naming it.
// Encoding is the slow part, so a drawn picture whose file already holds
// the same pixels is not encoded again; a packaged picture is copied as it
// is once it is known to be a picture of the right size.
plat::Result<plat::raster::Image> make(const art::Picture& p, const std::filesystem::path& file) {
  // A picture with a source does not use its draw function, which may then be empty.
  if (!p.source.empty()) {
    const std::string source = p.source.string() + " (from the package " + art::kFlagPackage + ")";
    auto bytes = readBytes(p.source);
    if (!bytes) return plat::Error::at(p.path + ": " + source, "cannot be read");
    plat::Result<plat::raster::Image> image = plat::raster::decodePng(*bytes);
    if (!image) return plat::Error::at(p.path + ": " + source, "is not a PNG picture: " + image.error().message());
    if (image->width != p.width || image->height != p.height)
      return plat::Error::at(p.path + ": " + p.source.string(),
                             "is " + std::to_string(image->width) + " x " + std::to_string(image->height) + ", not " +
                                 std::to_string(p.width) + " x " + std::to_string(p.height));
    if (auto written = writeIfChanged(file, *bytes); !written) return std::move(written).error();
    return image;
  }
  // This runs on a worker thread beside other pictures, so a draw function must not change state
  // that another one uses.
  const art::Canvas canvas = p.draw();
  if (canvas.width() != p.width || canvas.height() != p.height)
    return plat::Error::at(p.path, "drawn at the wrong size");
  plat::raster::Image image = canvas.image();
  // A missing or unreadable file gives no picture here and goes on to be encoded. Because pixels
  // are compared and not bytes, a change in the encoder alone does not rewrite existing files;
  // delete them to force it.
  if (auto old = plat::raster::readPng(file);
      old && old->width == image.width && old->height == image.height && old->rgba == image.rgba)
    return image;
  if (auto written = writeIfChanged(file, plat::raster::encodePng(image)); !written) return std::move(written).error();
  return image;
}

// Every picture shrunk into a labelled cell on a checked ground (so that
// clear parts show), in the order made.
art::Canvas contactSheet(const std::vector<art::Picture>& pictures, const std::vector<plat::raster::Image>& images,
                         int kCell) {
  constexpr int kLabel = 16;
  // The lower bound keeps the divisions below from dividing by zero when no picture was chosen.
  const int kColumns = std::clamp(int(pictures.size()), 1, 12);
  // Rounded up: 25 pictures in 12 columns give 36 / 12 = 3 rows.
  const int rows = int(pictures.size() + kColumns - 1) / kColumns;
  art::Canvas sheet(kColumns * kCell, rows * (kCell + kLabel), art::hex(0x2A3442));
  for (size_t i = 0; i < pictures.size(); ++i) {
    const int column = int(i) % kColumns, row = int(i) / kColumns;
    const float x = float(column * kCell), y = float(row * (kCell + kLabel));
    const art::Box cell{x + 4, y + 4, x + kCell - 4, y + kCell - 4};
    for (int cy = 0; cy * 8 < kCell; ++cy)
      for (int cx = 0; cx * 8 < kCell; ++cx)
        sheet.fill(
            art::rect({cell.x0 + float(cx) * 8, cell.y0 + float(cy) * 8, std::min(cell.x1, cell.x0 + float(cx + 1) * 8),
                       std::min(cell.y1, cell.y0 + float(cy + 1) * 8)}),
            (cx + cy) % 2 ? art::hex(0xB8C0CC) : art::hex(0xD8DEE6));
    const float w = float(pictures[i].width), h = float(pictures[i].height);
    // The tighter side decides. In a 176 pixel cell, 168 inside its margins, a 512 x 288 picture
    // becomes 168 x 94.5; a small picture is enlarged.
    const float scale = std::min(cell.width() / w, cell.height() / h);
    const art::V2 c = cell.centre();
    sheet.place(images[i], art::boxAround(c, w * scale * 0.5f, h * scale * 0.5f));
    // Drops the first folder, so "ui/coin" is labelled "coin". With no slash, npos + 1 wraps round
    // to 0 and the whole path stays.
    std::string label = pictures[i].path.substr(pictures[i].path.find('/') + 1);
    if (label.size() > 28) label = label.substr(0, 28);
    sheet.place(plat::raster::bitmap_font::render(label, 1, false, false),
                {x + 4, y + kCell + 2, x + 4 + float(label.size() * plat::raster::bitmap_font::kCellWidth),
                 y + kCell + 2 + float(plat::raster::bitmap_font::kCellHeight)});
  }
  return sheet;
}

}  // namespace

static int run(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    usage(argv[0]);
    return 2;
  }
  // Checked for every run, even when --only selects no flag.
  if (!std::filesystem::is_directory(o.flags)) {
    std::fprintf(stderr,
                 "The flag pictures come from the Debian package %s, which is not installed (no folder %s). "
                 "Install it with scripts/install-deps (or: apt-get install %s).\n",
                 art::kFlagPackage, o.flags.c_str(), art::kFlagPackage);
    return 1;
  }
  art::Inputs in;
  in.flagFolder = o.flags;
  if (plat::Result<void> read = art::readInputs(o.assets, in); !read) {
    std::fprintf(stderr, "%s\n", read.error().message().c_str());
    return 1;
  }
  std::vector<art::Picture> pictures = art::allPictures(in);
  if (!o.only.empty())
    std::erase_if(pictures, [&](const art::Picture& p) { return p.path.find(o.only) == std::string::npos; });
  // Left empty without --sheet, which tells the workers to drop each picture's pixels once its
  // file is done.
  std::vector<plat::raster::Image> images(o.sheet.empty() ? 0 : pictures.size());

  // Each fetch and increment hands an index to one worker; an index past the end stops that
  // worker.
  std::atomic<size_t> next{0};
  std::mutex lock;
  std::vector<std::string> problems;
  // Sized before the threads start and not resized while they run, so workers can write to their
  // own elements without the lock. The list of problems grows, so it needs one.
  std::vector<double> seconds(pictures.size());
  const auto work = [&] {
    for (size_t i = next++; i < pictures.size(); i = next++) {
      const auto start = std::chrono::steady_clock::now();
      auto image = make(pictures[i], o.out / (pictures[i].path + ".png"));
      seconds[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (!image) {
        std::lock_guard<std::mutex> g(lock);
        problems.push_back(image.error().message());
      } else if (!images.empty()) {
        images[i] = std::move(image).value();
      }
    }
  };
  // The thread count may be reported as 0 when unknown; the clamp makes that 1.
  const int jobs = o.jobs > 0 ? o.jobs : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
  std::vector<std::thread> threads;
  // This thread works too, so 4 jobs start 3 more threads.
  for (int i = 1; i < jobs; ++i) threads.emplace_back(work);
  work();
  for (auto& t : threads) t.join();
  // Workers finish in no fixed order; sorting keeps the messages in the same order from run to
  // run.
  std::sort(problems.begin(), problems.end());
  for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
  if (!problems.empty()) return 1;
  if (o.timings) {
    // Indices are sorted instead of the lists, so times and pictures stay matched.
    std::vector<size_t> order(pictures.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return seconds[a] > seconds[b]; });
    double total = 0;
    // Summed over all workers, so with several jobs this can exceed the time the run took.
    for (double s : seconds) total += s;
    std::printf("%zu pictures, %.2f s of drawing\n", pictures.size(), total);
    for (size_t k = 0; k < order.size(); ++k)
      std::printf("%8.3f s  %s\n", seconds[order[k]], pictures[order[k]].path.c_str());
  }

  if (!o.sheet.empty()) {
    const art::Canvas sheet = contactSheet(pictures, images, o.cell);
    if (plat::Result<void> written = plat::raster::writePng(sheet.image(), o.sheet); !written) {
      std::fprintf(stderr, "%s\n", written.error().message().c_str());
      return 1;
    }
  }
  return 0;
}

// Expected failures come back as results; this catches thrown ones, such as a file system error
// from is_directory.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tenring_make_art: %s\n", e.what());
    return 1;
  }
}
