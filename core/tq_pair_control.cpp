#include "core/tq_pair_control.hpp"

#include "platform/text/format.hpp"

namespace {
void show(TqPairControl& control, const std::string& key, int32_t value) {
  if (auto* k = control.key.get()) k->text = key;
  if (auto* v = control.val.get()) v->text = plat::text::format("{0}", value);
}
}  // namespace

void TqPairControl::init(const TqStringIntPair& pair) {
  show(*this, pair.key, pair.val);
}
void TqPairControl::init(const TqStringOpsIntPair& pair) {
  show(*this, pair.key, pair.val);
}
