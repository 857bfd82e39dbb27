#include "online/ntp_time.hpp"

#include <memory>

#include "data/start_flag_state.hpp"
#include "online/online_config.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/text/parse.hpp"
#include "platform/time/clock.hpp"
#include "platform/web/web_request.hpp"

namespace {

struct Live {
  plat::Ref<NTPTime> instance;
};
Live& live() {
  return plat::Engine::current().local<Live>();
}

constexpr int64_t kUnixEpochTicks = 621355968000000000;

bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

NTPTime* NTPTime::Instance() {
  return live().instance.get();
}

void NTPTime::awake() {
  NTPTime* current = Instance();
  if ((current && current != this) || !StartFlagState::isStart()) {
    plat::Engine::current().destroy(gameObject());
    return;
  }
  live().instance = this;
  isReady = false;
  SetMatchTimeService(this);
}

void NTPTime::onDestroy() {
  if (Instance() != this) return;
  live().instance.reset();
  if (GetMatchServices().time == this) SetMatchTimeService(nullptr);
}

std::string NTPTime::RequestURL() {
  const plat::Result<OnlineConfig>& config = OnlineConfigFile::current();
  if (!config) return {};
  return config->timeServiceURL + "actualtime.cgi?fajz=zkep2v";
}

std::optional<int64_t> NTPTime::ParseTimeAttribute(std::string_view text) {
  static constexpr std::string_view kOpen = "time=\"";
  for (size_t at = text.find(kOpen); at != std::string_view::npos; at = text.find(kOpen, at + 1)) {
    if (at > 0 && isWordChar(text[at - 1])) continue;
    const size_t begin = at + kOpen.size();
    const size_t end = text.find('"', begin);
    // An attribute that is never closed is no attribute; a later one may be.
    if (end == std::string_view::npos) continue;
    return plat::text::parseInt(text.substr(begin, end - begin));
  }
  return std::nullopt;
}

std::optional<plat::DateTime> NTPTime::LocalTimeOf(int64_t microseconds) {
  const int64_t ms = microseconds / 1000;
  const int64_t lowest = -kUnixEpochTicks / 10000;
  const int64_t highest = (plat::DateTime::kMaxTicks - kUnixEpochTicks) / 10000;
  if (ms < lowest || ms > highest) return std::nullopt;
  return plat::clock::toLocal(plat::clock::fromUnixMilliseconds(ms));
}

void NTPTime::GetWWWTime(TimeRecieve timeRecieve) {
  if (!gameObject().activeInHierarchy()) {
    // No routine can run on an inactive object: the request fails at once.
    isReady = true;
    if (timeRecieve) timeRecieve(false, plat::clock::nowLocal());
    return;
  }
  startRoutine(GetWWWTimeExecute(std::move(timeRecieve)));
}

plat::Routine NTPTime::GetWWWTimeExecute(TimeRecieve timeRecieve) {
  bool failed = false;
  const float timeout = kTimeout;
  float timer = 0;
  std::shared_ptr<plat::WebRequest> request = plat::WebRequest::getText(RequestURL());
  isReady = false;

  while (!request->isDone()) {
    if (timer > timeout) {
      failed = true;
      break;
    }
    timer += plat::Engine::current().deltaTime();
    co_await plat::NextFrame{};
  }

  std::optional<plat::DateTime> local;
  if (!failed && !request->failed()) {
    if (std::optional<int64_t> micro = ParseTimeAttribute(request->text())) local = LocalTimeOf(*micro);
  }
  // A request given up at the timeout keeps running; dropping it ignores
  // whatever it brings later.
  request.reset();
  isReady = true;
  if (!timeRecieve) co_return;
  if (local)
    timeRecieve(true, *local);
  else
    timeRecieve(false, plat::clock::nowLocal());
}
