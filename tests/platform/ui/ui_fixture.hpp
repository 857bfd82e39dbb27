#pragma once
// A fresh engine with the UI types registered, and builders for canvases
// and elements.
#include <gtest/gtest.h>

#include "platform/core/app.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/register_types.hpp"
#include "platform/ui/ui_system.hpp"
#include "tests/platform/render/render_fixture.hpp"

namespace ui_test {

struct Layout {
  plat::Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, sizeDelta{100.f}, position{0.f};
};

class UiFixture : public render_test::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    plat::registerUiTypes();
  }

  plat::Canvas& canvas(const char* name, int sortingOrder = 0) {
    plat::GameObject& g = engine().createObject(name, true);
    auto* c = g.addComponent<plat::Canvas>();
    c->sortingOrder = sortingOrder;
    return *c;
  }

  plat::GameObject& element(plat::GameObject& parent, const char* name, const Layout& l = {}) {
    plat::GameObject& g = engine().createObject(name, true);
    g.transform().setParent(&parent.transform(), false);
    plat::RectTransform* rt = g.rectTransform();
    rt->setAnchorMin(l.anchorMin);
    rt->setAnchorMax(l.anchorMax);
    rt->setPivot(l.pivot);
    rt->setSizeDelta(l.sizeDelta);
    rt->setAnchoredPosition(l.position);
    return g;
  }
  plat::GameObject& element(plat::Canvas& parent, const char* name, const Layout& l = {}) {
    return element(parent.gameObject(), name, l);
  }
  // Stretched over the whole parent.
  plat::GameObject& fill(plat::GameObject& parent, const char* name) {
    return element(parent, name, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  }

  void tap(plat::Vec2 at, int finger = 1) {
    engine().input().touchDown(finger, at);
    step();
    engine().input().touchUp(finger, at);
    step();
  }
  void setScreen(int w, int h) {
    plat::Screen::setSize(w, h);
    step();
  }
};

}  // namespace ui_test
