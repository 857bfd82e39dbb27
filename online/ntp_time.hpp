#pragma once
// NTPTime: the current time from a public web time service, so that the
// day-change rules do not rest on the device clock alone. One request at a
// time; its callback gets a success flag and a local date-time.
//
// The service's page "actualtime.cgi" (under networkTime.serviceURL of
// config/online.json) answers with text holding time="<microseconds since
// 1970-01-01 00:00 UTC>".
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "match/match_services.hpp"
#include "platform/core/component.hpp"
#include "platform/core/routine.hpp"
#include "platform/time/date_time.hpp"

class NTPTime : public plat::Behaviour, public MatchTimeService {
 public:
  using TimeRecieve = std::function<void(bool isSuccess, plat::DateTime time)>;

  // Frame time a request may take before it counts as failed.
  static constexpr float kTimeout = 5.f;

  // False from creation and from the start of each request until that
  // request has ended.
  bool isReady = false;

  // The live instance, or nullptr.
  static NTPTime* Instance();

  // A second instance, or one made before the boot scene ran, destroys its
  // own object; otherwise it becomes Instance and fills the match layer's
  // time slot.
  void awake() override;
  void onDestroy() override;

  // Starts GetWWWTimeExecute on this component's object. `timeRecieve` is
  // called once when the request ends: (true, the service's time as device
  // local time) or (false, the device's local now). On an inactive object
  // no routine can run: the request fails at once. A request whose routine
  // is stopped (this object deactivated or destroyed) is never answered:
  // its callback may reach objects that are going too.
  void GetWWWTime(TimeRecieve timeRecieve) override;
  // The request itself: polls the web request once a frame and gives up
  // after more than kTimeout seconds of frame time. A network error, an
  // error status, the timeout, or a reply without a whole-number time
  // attribute all end it as a failure; a late reply is ignored.
  plat::Routine GetWWWTimeExecute(TimeRecieve timeRecieve);

  bool IsReady() const override { return isReady; }

  // The address requested: the configured folder + "actualtime.cgi?fajz=zkep2v";
  // empty when the configuration could not be read.
  static std::string RequestURL();
  // The value of the first time="..." attribute (the word "time" starting a
  // word) read as a whole number of microseconds; nullopt when there is no
  // such attribute or its value is not a 64-bit whole number.
  static std::optional<int64_t> ParseTimeAttribute(std::string_view text);
  // The UTC moment `microseconds` after 1970-01-01 00:00 UTC (whole
  // milliseconds, toward zero) as device local time; nullopt beyond the
  // calendar.
  static std::optional<plat::DateTime> LocalTimeOf(int64_t microseconds);
};
