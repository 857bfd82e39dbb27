#pragma once
// Lays the active children of a screen element out in a row, side by side
// in hierarchy order with `spacing` between them, the row centred on the
// element's centre: a strip of buttons stays centred when some of them are
// hidden. Each child keeps its own width and its vertical position; its
// anchors and pivot are put at the horizontal middle. Runs whenever it is
// enabled and every late frame, so children shown or hidden meanwhile are
// placed before the frame is drawn.
#include "platform/core/component.hpp"

namespace plat {

class HorizontalLayout : public Behaviour {
 public:
  float spacing = 0;

  // Places the children now.
  void arrange();

  void onEnable() override { arrange(); }
  void lateUpdate() override { arrange(); }
};

}  // namespace plat
