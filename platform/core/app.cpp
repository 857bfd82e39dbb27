/*
 * Holds the current engine's screen and application settings and answers questions about the
 * device. The Screen functions and App's frame-rate, vsync and background settings share one
 * DeviceState stored in the engine, so an engine must exist before they are called. The setters
 * here record values and do nothing more; the code that runs the window loop has to read them.
 * Platform and version are fixed by the build, the language comes from the environment.
 */
#include "platform/core/app.hpp"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/core/browser.hpp"
#include "platform/core/engine.hpp"

namespace plat {

namespace {
struct DeviceState {
  bool sized = false;
  int width = 0, height = 0;
  float dpi = 0;
  int sleepTimeout = -1;
  int targetFrameRate = -1;
  int vSyncCount = 1;
  bool runInBackground = false;
};

// The first call for an engine copies screen size and dpi from its options. The setters come
// through here too, so a size set before any read is not overwritten by the options later.
DeviceState& device() {
  DeviceState& d = Engine::current().local<DeviceState>();
  if (!d.sized) {
    const EngineOptions& o = Engine::current().options();
    d.width = o.screenWidth;
    d.height = o.screenHeight;
    d.dpi = o.dpi;
    d.sized = true;
  }
  return d;
}

}  // namespace

namespace Screen {
int width() {
  return device().width;
}
int height() {
  return device().height;
}
Size size() {
  const DeviceState& d = device();
  return {d.width, d.height};
}
float dpi() {
  return device().dpi;
}
void setSize(int w, int h) {
  device().width = w;
  device().height = h;
}
void setDpi(float d) {
  device().dpi = d;
}
int sleepTimeout() {
  return device().sleepTimeout;
}
void setSleepTimeout(int v) {
  device().sleepTimeout = v;
}
}  // namespace Screen

namespace App {

RuntimePlatform platform() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(_WIN32)
  return RuntimePlatform::WindowsDesktop;
#elif defined(__APPLE__)
  return RuntimePlatform::MacDesktop;
#else
  return RuntimePlatform::LinuxDesktop;
#endif
}

// Lower-cases the name first, so the patterns match in any case: "zh_TW.UTF-8" becomes
// "zh_tw.utf-8", contains "_tw" and gives ChineseTraditional, while "zh" or "zh_CN" gives
// ChineseSimplified.
SystemLanguage languageFromLocale(std::string_view locale) {
  std::string l;
  for (char c : locale) l.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  auto starts = [&](const char* p) { return l.rfind(p, 0) == 0; };
  if (starts("zh")) {
    bool traditional = l.find("hant") != std::string::npos || l.find("_tw") != std::string::npos ||
                       l.find("_hk") != std::string::npos || l.find("-tw") != std::string::npos ||
                       l.find("-hk") != std::string::npos;
    return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
  }
  struct Entry {
    const char* prefix;
    SystemLanguage lang;
  };
  static const Entry table[] = {
      {"ar", SystemLanguage::Arabic},     {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
      {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
      {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},     {"pt", SystemLanguage::Portuguese},
      {"ru", SystemLanguage::Russian},    {"es", SystemLanguage::Spanish},    {"vi", SystemLanguage::Vietnamese},
      {"en", SystemLanguage::English},
  };
  for (const Entry& e : table) {
    size_t n = std::strlen(e.prefix);
    // The character after the prefix must not be a letter: "en" and "en_US" are English, but the
    // three-letter code "arn" is not taken for Arabic.
    if (starts(e.prefix) && (l.size() == n || !std::isalpha(static_cast<unsigned char>(l[n])))) return e.lang;
  }
  return SystemLanguage::Other;
}

SystemLanguage systemLanguage() {
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v && std::strcmp(v, "C") != 0 && std::strcmp(v, "POSIX") != 0) {
      std::string_view s(v);
      // LANGUAGE may hold a list such as "ko:en"; the part before the first colon counts. The
      // first usable variable decides, even when it maps to Other.
      return languageFromLocale(s.substr(0, s.find(':')));
    }
  }
  return SystemLanguage::Other;
}

std::string version() {
#ifdef TENRING_VERSION
  return TENRING_VERSION;
#else
  return "0.0.0";
#endif
}

std::optional<std::string> privateFilesDir() {
  const auto& dir = Engine::current().options().dataDir;
  if (dir.empty()) return std::nullopt;
  return dir.string();
}

void setTargetFrameRate(int fps) {
  device().targetFrameRate = fps;
}
int targetFrameRate() {
  return device().targetFrameRate;
}
void setVSyncCount(int c) {
  device().vSyncCount = c;
}
int vSyncCount() {
  return device().vSyncCount;
}
void setRunInBackground(bool on) {
  device().runInBackground = on;
}
bool runInBackground() {
  return device().runInBackground;
}

bool openUrl(std::string_view url) {
  // The reason for a failure is dropped here; callers that need it use browser() directly.
  return browser().open(url).ok();
}

void quit() {
  Engine::current().quit();
}

}  // namespace App
}  // namespace plat
