/*
 * Builds a running shell around the shipped dialog data and gives tests ways to open dialogs and
 * read what is shown, waiting or played. SetUp first writes templates, clips, texts and two edited
 * scenes into the test's assets, then starts the shell, fills the sound table and loads "dialogs",
 * since each step uses what the one before it put in place. The helpers then work through the
 * scene's own providers and toaster, so tests see the same objects the shell does. A cursor over
 * the list of played clips is the one piece of state kept between calls.
 */
#include "tests/shell/dialogs/dialog_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/game_object_provider.hpp"
#include "core/prefab_provider.hpp"
#include "core/tq_object.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/messages.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/text.hpp"
#include "shell/audio/audio_provider.hpp"
#include "shell/dialogs/dialogue.hpp"
#include "shell/dialogs/toaster_message.hpp"
#include "tests/support/result_assertions.hpp"

namespace dialog_testing {

namespace {

// The main controller's answer to the back key on the screen layer, for a
// disposable dialog (tag "UIInstance") on top: the cancel choice by name,
// then a kill through the registry.
class BackKeyDispatch : public plat::Behaviour {
 public:
  void update() override {
    plat::Engine& e = plat::Engine::current();
    if (!e.input().backKeyDown()) return;
    plat::GameObject* layer = e.findWithTag("UIAnchor");
    if (!layer) return;
    const std::vector<plat::Transform*> children = layer->transform().children();
    // Later siblings are drawn on top, so the walk goes from last to first and stops at the first
    // active dialog with the tag. One press of the back key thus closes one dialog, and those
    // beneath it stay.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      plat::GameObject& child = (*it)->gameObject();
      if (!child.activeSelf() || !child.compareTag("UIInstance")) continue;
      plat::sendMessage(child, "ButtonActSelect", plat::Value(int32_t{1}));
      GameObjectProvider::KillObject(&child);
      return;
    }
  }
};

void registerTestTypes() {
  // The address of this static serves as a process-wide key. The registry is a single instance
  // that outlives each test, so without the check every SetUp would register the type again.
  static const int key = 0;
  plat::TypeRegistry& reg = plat::TypeRegistry::instance();
  if (!reg.once(&key)) return;
  reg.component<BackKeyDispatch>("BackKeyDispatch");
}

// The notice's text, whichever kind it is.
std::string noticeText(const plat::GameObject& notice) {
  if (auto* m = notice.getComponent<MsgSimpleText>(); m && m->msgText) return m->msgText->text;
  if (auto* m = notice.getComponent<ImgMsgText>(); m && m->msgText) return m->msgText->text;
  return "?";
}

}  // namespace

// The assertion returns only from this function, so SetUp wraps each call in
// ASSERT_NO_FATAL_FAILURE to stop there as well.
void DialogFixture::copyRepositoryAsset(const std::string& relativePath) {
  const std::filesystem::path from = repositoryAssetDir() / relativePath;
  ASSERT_TRUE(std::filesystem::exists(from)) << from;
  writeAsset(relativePath, tenring::testing::readFileText(from));
}

void DialogFixture::SetUp() {
  ShellFixture::SetUp();
  // Has to come before the scene is loaded, because the scene written below names BackKeyDispatch
  // by its type.
  registerTestTypes();
  for (const char* t : {"dlg", "dlgCost", "pause", "toaster", "toast-text", "toast-image", "loading"})
    ASSERT_NO_FATAL_FAILURE(copyRepositoryAsset(std::string("templates/") + t + ".json"));
  for (const auto& entry : std::filesystem::directory_iterator(repositoryAssetDir() / "clips" / "dialogs"))
    ASSERT_NO_FATAL_FAILURE(copyRepositoryAsset("clips/dialogs/" + entry.path().filename().string()));
  ASSERT_NO_FATAL_FAILURE(copyRepositoryAsset("localization/english.json"));
  ASSERT_NO_FATAL_FAILURE(copyRepositoryAsset("config/online.json"));

  // The shipped scene without its showcase, and with the back key's
  // dispatch; "other" is the same scene under another name.
  nlohmann::json scene =
      nlohmann::json::parse(tenring::testing::readFileText(repositoryAssetDir() / "scenes" / "dialogs.json"));
  auto& objects = scene["objects"];
  // Erasing from the array invalidates the iterator, so the loop goes on from the one erase
  // returns and steps forward only past objects it keeps.
  for (auto it = objects.begin(); it != objects.end();) it = (*it)["name"] == "Showcase" ? objects.erase(it) : it + 1;
  objects.push_back({{"name", "BackKey"}, {"components", {{{"type", "BackKeyDispatch"}}}}});
  writeAsset("scenes/dialogs.json", scene.dump(1));
  writeAsset("scenes/other.json", scene.dump(1));
  writeSceneList({"dialogs", "other"});

  ASSERT_NO_FATAL_FAILURE(startShell({"pop", "click", "uiPop", "clap", "buy", "failed"}));
  auto* audio = engine().createObject("Audio").addComponent<AudioProvider>();
  for (const char* name : {"pop", "click", "uiPop", "clap", "buy", "failed"}) {
    TqAudioData d;
    d.name = name;
    d.clip = clip(name);
    audio->audioData.push_back(d);
  }
  ASSERT_NO_FATAL_FAILURE(loadScene("dialogs"));
  // Past the sounds' start-up mute window and the toaster's delay.
  stepSeconds(0.6f);
  // Drops the clips played during start-up, so a test's first newPlays holds only what the test
  // itself caused.
  newPlays();
}

void DialogFixture::loadScene(const std::string& name, bool additive) {
  ASSERT_OK(engine().scenes().loadImmediately(name, additive ? plat::LoadMode::Additive : plat::LoadMode::Single));
}

plat::GameObject& DialogFixture::screenLayer() const {
  plat::GameObject* layer = engine().findWithTag("UIAnchor");
  EXPECT_NE(layer, nullptr);
  return *layer;
}

plat::GameObject& DialogFixture::open(const std::string& templ) {
  plat::GameObject* copy = PrefabProvider::InstancePrefab(templ, plat::Value{}, &screenLayer());
  EXPECT_NE(copy, nullptr) << templ;
  return *copy;
}

Dialogue& DialogFixture::openDialogue(const std::string& templ) {
  Dialogue* d = open(templ).getComponent<Dialogue>();
  EXPECT_NE(d, nullptr) << templ;
  return *d;
}

ToasterMessage& DialogFixture::toaster() const {
  ToasterMessage* t = ToasterMessage::Instance();
  EXPECT_NE(t, nullptr);
  return *t;
}

// Returns the tail of the full list and moves the cursor to its end: with 3 clips seen and 5
// played, the last 2 come back and the cursor becomes 5. A call made just to discard sounds works
// the same way.
std::vector<std::string> DialogFixture::newPlays() {
  std::vector<std::string> all = plays();
  std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(playsSeen_), all.end());
  playsSeen_ = all.size();
  return fresh;
}

std::string DialogFixture::shownToast() const {
  plat::Transform* display = toaster().displayAnchor.get();
  if (!display) return "?";
  // A destroyed notice stays among the children until the engine removes it, so one already marked
  // for removal is passed over and not taken for the notice on screen.
  for (plat::Transform* c : display->children())
    if (c->gameObject().activeSelf() && !c->gameObject().destroyRequested()) return noticeText(c->gameObject());
  return "";
}

std::vector<std::string> DialogFixture::waitingToasts() const {
  std::vector<std::string> out;
  // Notices are read in child order, which is the order they were queued in. A toaster without a
  // store gives an empty list.
  if (plat::Transform* store = toaster().storeAnchor.get())
    for (plat::Transform* c : store->children()) out.push_back(noticeText(c->gameObject()));
  return out;
}

}  // namespace dialog_testing
