#include "match/match_services.hpp"

#include "platform/core/engine.hpp"

namespace {
MatchServices& slots() {
  return plat::Engine::current().local<MatchServices>();
}
}  // namespace

void SetMatchGameService(MatchGameService* service) {
  slots().games = service;
}
void SetMatchBattleService(MatchBattleService* service) {
  slots().battle = service;
}
void SetMatchTimeService(MatchTimeService* service) {
  slots().time = service;
}
void SetMatchAdCounter(MatchAdCounter* counter) {
  slots().ads = counter;
}
const MatchServices& GetMatchServices() {
  return slots();
}
void SetMatchPresentation(MatchPresentation* presentation) {
  slots().presentation = presentation;
}
