#pragma once
// The log: where the engine layer and the game report what went wrong (or
// what they fell back to) without stopping.
//
// Each Engine owns one Log; its sink is EngineOptions::logSink, or standard
// error when none is given. Code logs through logInfo / logWarning /
// logError, which write to the current engine's log, or, while no engine
// exists (type registration, start-up before the engine), to a log of the
// process that writes to standard error. A line is one message without a
// line end; the sink adds the prefix.
//
// The one prefix style, used by the standard-error sink:
//   "tenring: <text>"           information
//   "tenring: warning: <text>"  something was wrong; a documented fallback holds
//   "tenring: error: <text>"    something the game needs failed
//
// A Log may be written from any thread (writes are serialised), but the free
// functions find the current engine, which only the main thread may ask for:
// other threads hold a Log& of their own or post to the main thread.
// Messages never hold secrets (keys, passwords, tokens): they name files,
// objects and fields, not values.
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace plat {

enum class LogLevel { Info, Warning, Error };

// "info", "warning", "error".
std::string_view logLevelName(LogLevel level);
// The line as the standard-error sink writes it, without the line end.
std::string formatLogLine(LogLevel level, std::string_view text);

// Receives the lines of a log. write() is called with the log's lock held:
// it must not log itself.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(LogLevel level, std::string_view text) = 0;
};

// Writes each line, formatted by formatLogLine, to standard error.
class StandardErrorSink : public LogSink {
 public:
  void write(LogLevel level, std::string_view text) override;
};

class Log {
 public:
  // A null sink writes to standard error.
  explicit Log(std::shared_ptr<LogSink> sink = nullptr);
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void write(LogLevel level, std::string_view text);
  // Writes the line only the first time this log meets that level and text;
  // true when it wrote. For faults met again each time the same data is
  // used (a broken template spawned every frame).
  bool writeOnce(LogLevel level, std::string_view text);

  void info(std::string_view text) { write(LogLevel::Info, text); }
  void warning(std::string_view text) { write(LogLevel::Warning, text); }
  void error(std::string_view text) { write(LogLevel::Error, text); }

  // True when this log writes to standard error.
  bool writesToStandardError() const;

 private:
  std::shared_ptr<LogSink> sink_;
  bool standardError_;
  std::mutex mutex_;
  std::set<std::string, std::less<>> written_;
};

// The current engine's log, or the process's log to standard error while no
// engine exists. Main thread only.
Log& currentLog();

inline void logInfo(std::string_view text) {
  currentLog().info(text);
}
inline void logWarning(std::string_view text) {
  currentLog().warning(text);
}
inline void logError(std::string_view text) {
  currentLog().error(text);
}

// A programming error the process cannot go on from: logs the text as an
// error, also to standard error when the log writes elsewhere (the process
// ends before anyone reads a captured log), and aborts.
[[noreturn]] void logFatal(std::string_view text);

}  // namespace plat
