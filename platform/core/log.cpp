#include "platform/core/log.hpp"

#include <cstdio>
#include <cstdlib>

#include "platform/core/engine.hpp"

namespace plat {

std::string_view logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

std::string formatLogLine(LogLevel level, std::string_view text) {
  std::string line = "tenring: ";
  if (level != LogLevel::Info) {
    line += logLevelName(level);
    line += ": ";
  }
  line += text;
  return line;
}

void StandardErrorSink::write(LogLevel level, std::string_view text) {
  std::string line = formatLogLine(level, text);
  line += '\n';
  // One call per line, so that lines of several threads do not interleave.
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

Log::Log(std::shared_ptr<LogSink> sink)
    : sink_(sink ? std::move(sink) : std::make_shared<StandardErrorSink>()),
      standardError_(dynamic_cast<StandardErrorSink*>(sink_.get()) != nullptr) {}

void Log::write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  sink_->write(level, text);
}

bool Log::writeOnce(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  std::string key(logLevelName(level));
  key += ':';
  key += text;
  if (!written_.insert(std::move(key)).second) return false;
  sink_->write(level, text);
  return true;
}

bool Log::writesToStandardError() const {
  return standardError_;
}

Log& currentLog() {
  if (Engine::exists()) return Engine::current().log();
  static Log process;
  return process;
}

void logFatal(std::string_view text) {
  Log& log = currentLog();
  log.error(text);
  if (!log.writesToStandardError()) StandardErrorSink().write(LogLevel::Error, text);
  std::abort();
}

}  // namespace plat
