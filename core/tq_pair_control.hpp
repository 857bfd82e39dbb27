#pragma once
// Shows one key-value pair in two texts.
#include "core/values.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/text.hpp"

class TqPairControl : public plat::Behaviour {
 public:
  plat::Ref<plat::Text> key;
  plat::Ref<plat::Text> val;

  // The key in `key`, the value as a plain decimal number in `val`; a text
  // that is not set is skipped.
  void init(const TqStringIntPair& pair);
  void init(const TqStringOpsIntPair& pair);
};
