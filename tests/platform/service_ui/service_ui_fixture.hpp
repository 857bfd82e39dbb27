#pragma once
// An engine on scratch assets with the UI and service-screen types, the
// render and UI systems, a 1360 x 768 screen (one canvas unit a pixel on the
// service screens) and helpers that press, type and find elements.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/core/app.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/render_system.hpp"
#include "platform/service_ui/register_types.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"
#include "tests/support/engine_fixture.hpp"

namespace service_ui_test {

// Records every call of a callback made by callback().
template <class... A>
class Calls {
 public:
  std::function<void(A...)> callback() {
    return [this](A... a) {
      ++count_;
      last_.emplace(std::move(a)...);
    };
  }
  int count() const { return count_; }
  template <size_t I>
  const auto& arg() const {
    return std::get<I>(*last_);
  }

 private:
  int count_ = 0;
  std::optional<std::tuple<A...>> last_;
};

class ServiceUiFixture : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    plat::registerServiceUiTypes();
    useScratchAssets();
    plat::RenderSystem::install();
    plat::UiSystem::install();
    plat::Screen::setSize(1360, 768);
  }

  // The object at `path` under `root` ("Panel/OK"); fails the test when missing.
  plat::GameObject& at(plat::GameObject& root, std::string_view path) {
    plat::Transform* t = root.transform().find(path);
    EXPECT_NE(t, nullptr) << "no " << path << " under " << root.name();
    if (!t) throw std::runtime_error("missing element");
    return t->gameObject();
  }
  bool has(plat::GameObject& root, std::string_view path) {
    plat::Transform* t = root.transform().find(path);
    return t && t->gameObject().activeInHierarchy() && !t->gameObject().destroyRequested();
  }
  std::string textAt(plat::GameObject& root, std::string_view path) {
    auto* t = at(root, path).getComponent<plat::Text>();
    return t ? t->text : "<no text>";
  }

  // The centre of a screen element in screen pixels (overlay canvases place
  // elements in pixels).
  static plat::Vec2 centreOf(plat::GameObject& g) {
    auto c = g.rectTransform()->worldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  // A finger down and up at `at`, a frame each.
  void tap(plat::Vec2 at) {
    engine().input().touchDown(1, at);
    step();
    engine().input().touchUp(1, at);
    step();
  }
  void tapOn(plat::GameObject& g) { tap(centreOf(g)); }
  void tapOn(plat::GameObject& root, std::string_view path) { tapOn(at(root, path)); }
  void type(std::string text) {
    engine().input().textInput(std::move(text));
    step();
  }
  void press(plat::Key key) {
    engine().input().keyDown(key);
    step();
  }
};

}  // namespace service_ui_test
