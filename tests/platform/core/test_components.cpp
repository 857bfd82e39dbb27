#include "tests/platform/core/test_components.hpp"

#include <algorithm>

#include "platform/core/field_codecs.hpp"
#include "platform/core/registry.hpp"

namespace coretest {

namespace {
struct EventLog {
  std::vector<std::string> entries;
};
}  // namespace

std::vector<std::string>& events() {
  return plat::Engine::current().local<EventLog>().entries;
}
void clearEvents() {
  events().clear();
}

int countOf(std::string_view entry) {
  return static_cast<int>(std::count(events().begin(), events().end(), entry));
}

std::vector<std::string> eventsFrom(std::string_view prefix) {
  std::vector<std::string> out;
  for (auto& e : events())
    if (e.starts_with(prefix)) out.push_back(e);
  return out;
}

int indexOf(std::string_view entry) {
  auto it = std::find(events().begin(), events().end(), entry);
  return it == events().end() ? -1 : static_cast<int>(it - events().begin());
}

std::string Recorder::entry(std::string_view what) const {
  return (label.empty() ? gameObject().name() : label) + ":" + std::string(what);
}

void Recorder::note(std::string_view what) {
  events().push_back(entry(what));
}

void registerTestTypes() {
  static const int key = 0;
  auto& reg = plat::TypeRegistry::instance();
  if (!reg.once(&key)) return;
  reg.component<Recorder>("Recorder").field("label", &Recorder::label);
  reg.component<UpdateOnly>("UpdateOnly");
  reg.component<Holder>("Holder")
      .field("count", &Holder::count)
      .field("speed", &Holder::speed)
      .field("text", &Holder::text)
      .field("flag", &Holder::flag)
      .field("offset", &Holder::offset)
      .field("target", &Holder::target)
      .field("peer", &Holder::peer)
      .field("targets", &Holder::targets)
      .field("prototype", &Holder::prototype);
  // The record first: operations returning it look its type up when bound.
  reg.record<Price>("Price", "Test.Price");
  reg.component<Calculator>("Calculator")
      .method("add", &Calculator::add)
      .method("half", &Calculator::half)
      .method("greet", &Calculator::greet)
      .method("isEven", &Calculator::isEven)
      .method("poke", &Calculator::poke)
      .method("price", &Calculator::price);
  reg.component<Pinger>("Pinger").method("ping", &Pinger::ping).method("setLevel", &Pinger::setLevel);
  reg.component<Echo>("Echo").method("ping", &Echo::ping);
}

}  // namespace coretest
