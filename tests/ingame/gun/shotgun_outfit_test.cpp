// The shotgun's outfit: the worn gun's body and barrels and the worn shells
// dressed on the rig's points, the shells shown by the reload's steps, the
// spent shells thrown from both placed points, and the shot's sound and
// muzzle flash at the barrels' muzzle, also when the animation event comes
// through its forwarder.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/item_static.hpp"
#include "data/user_data.hpp"
#include "ingame/gun/char_outfit.hpp"
#include "ingame/register_types.hpp"
#include "match/data_class.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/messages.hpp"
#include "platform/core/transform.hpp"
#include "shell/audio/audio_provider.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace tenring::testing {
namespace {

using plat::Vec3;

// This is the same offset as the firePoint in the barrels' file written in SetUp. The two must
// change together, or the muzzle's expected position no longer adds up.
const Vec3 kMuzzle{0.f, 0.03f, 0.7f};

// Each test first wears items, then builds the rig with makeRig() and switches it on, because the
// outfit dresses its points at activation from the list worn by then. What a test changes on the
// rig before that moment, such as its rotation or the forwarder, is in place when the dressing
// runs.
class ShotgunOutfitTest : public ShellFixture {
 protected:
  ShotgunCharOutfit* outfit = nullptr;
  plat::GameObject* rig = nullptr;
  DataClass* hub = nullptr;

  void SetUp() override {
    ShellFixture::SetUp();
    registerInGameTypes();
    // Each file name is an item's playable path with "resources/" before it and ".prefab.json"
    // after it, so "items/play/sGunT" below finds this body. The gun's second path gives the
    // barrels, which alone carry a firePoint.
    writeAsset("resources/items/play/sGunT.prefab.json", R"({"object": {"name": "body"}})");
    writeAsset("resources/items/play2/sGunT.prefab.json",
               R"({"object": {"name": "barrels", "children": [{"name": "firePoint", "position": [0, 0.03, 0.7]}]}})");
    writeAsset("resources/items/play/shellT.prefab.json", R"({"object": {"name": "shell"}})");
    startShell({"skeetShot"});
    item("sGunT", TqItemType::Shotgun, "items/play/sGunT", "items/play2/sGunT");
    item("shellT", TqItemType::Bullet, "items/play/shellT", "");
    hub = engine().createObject("DataClass").addComponent<DataClass>();
    // wear() writes through this pointer without a check of its own, so a missing one has to stop
    // the test here.
    ASSERT_TRUE(hub->userData);
    auto* audio = engine().createObject("Audio").addComponent<AudioProvider>();
    TqAudioData d;
    d.name = "skeetShot";
    d.clip = clip("skeetShot");
    audio->audioData.push_back(d);
    stepSeconds(0.6f);  // past the sounds' start-up mute window
  }

  // The object is off while its fields are filled, so the component first becomes active with its
  // type and both paths already set. An empty second path stands for an item with one model, as
  // the shell has.
  void item(const std::string& id, TqItemType type, const std::string& play, const std::string& play2) {
    plat::GameObject& g = engine().createObject(id);
    g.setActive(false);
    auto* s = g.addComponent<ItemStatic>();
    s->itemType = type;
    s->playablePrefabPath = play;
    s->playablePrefab2Path = play2;
    g.setActive(true);
  }

  // Replaces the whole list, so nothing worn earlier carries over. An empty list is allowed and
  // leaves the outfit to its base gun.
  void wear(UserData::ItemIdList ids) {
    hub->userData->equippedItemList = std::make_shared<UserData::ItemIdList>(std::move(ids));
  }

  // The position is in the parent's space, so offsets add up along the chain. gunBullet1 at
  // (0.005, 0.02, 0) under the barrels' point at (0, -0.02, 0.13) lies at (0.005, 0, 0.13) from
  // the rig's root, and placeBullet1 sits 0.02 further back.
  plat::Transform* point(const char* name, plat::Transform& parent, Vec3 at) {
    plat::GameObject& g = engine().createObject(name);
    g.transform().setParent(&parent, false);
    g.transform().setLocalPosition(at);
    return &g.transform();
  }

  // The rig as the template builds it: the barrels' point at the hinge, the
  // shells' points at its breech, the effects' templates in a switched-off
  // holder. Left inactive: activate() dresses it.
  void makeRig(bool useBullet = true) {
    // The member is simply overwritten, so a test that builds a second rig has to destroy the
    // first one beforehand.
    rig = &engine().createObject("char1-shotgun");
    rig->setActive(false);
    // Away from the origin a local position differs from a world one, so the position checks can
    // tell the two apart.
    rig->transform().setPosition({1, 2, 3});
    plat::Transform& root = rig->transform();
    outfit = rig->addComponent<ShotgunCharOutfit>();
    outfit->useBullet = useBullet;
    outfit->gunBodyPoint = point("gunBodyPoint", root, {0, 0, 0});
    plat::Transform* barrel = point("gunBarrelPoint", root, {0, -0.02f, 0.13f});
    outfit->gunBarrelPoint = barrel;
    outfit->gunBulletPoint1 = point("gunBullet1", *barrel, {0.005f, 0.02f, 0});
    outfit->gunBulletPoint2 = point("gunBullet2", *barrel, {-0.005f, 0.03f, 0});
    outfit->placeBulletPoint1 = point("placeBullet1", *barrel, {0.005f, 0.02f, -0.02f});
    outfit->placeBulletPoint2 = point("placeBullet2", *barrel, {-0.005f, 0.03f, -0.02f});
    plat::Transform* holder = point("Prefabs", root, {0, 0, 0});
    holder->gameObject().setActive(false);
    outfit->popOutBulletPrefab = &point("shellFx", *holder, {0, 0, 0})->gameObject();
    outfit->gunFireFxPrefab = &point("flashFx", *holder, {0, 0, 0})->gameObject();
  }

  // The order is a contract with the display test: its table's columns are compared with these
  // entries index by index.
  std::array<plat::Transform*, 4> shellPoints() const {
    return {outfit->gunBulletPoint1.get(), outfit->gunBulletPoint2.get(), outfit->placeBulletPoint1.get(),
            outfit->placeBulletPoint2.get()};
  }

  // The active copies of an effect's template, outside the rig.
  std::vector<plat::GameObject*> copies(const std::string& prefix) {
    std::vector<plat::GameObject*> out;
    engine().forEachObject(false, [&](plat::GameObject& o) {
      // rfind from position 0 can match only at the start, so this is a prefix test that allows
      // for a suffix on a copy's name. The templates share the prefix but hang under the holder,
      // and the parent check leaves them out.
      if (o.name().rfind(prefix, 0) == 0 && !o.transform().parent()) out.push_back(&o);
      return true;
    });
    return out;
  }

  // Counts over everything played so far, so a test takes the number before the shot and compares
  // the difference.
  size_t shots() const {
    size_t n = 0;
    for (const std::string& c : plays())
      if (c.find("skeetShot") != std::string::npos) ++n;
    return n;
  }
};

TEST_F(ShotgunOutfitTest, DressesTheBodyTheBarrelsAndTheShellsOfTheWornItems) {
  wear({"sGunT", "shellT"});
  makeRig();
  rig->setActive(true);
  ASSERT_EQ(outfit->gunBodyPoint->childCount(), 1);
  ASSERT_EQ(outfit->gunBarrelPoint->childCount(), 5) << "the barrels beside the four shells' points";
  ASSERT_NE(outfit->firePoint.get(), nullptr) << "the barrels' muzzle";
  EXPECT_EQ(outfit->firePoint->gameObject().name(), "firePoint");
  // The rig is not turned here, so the offsets simply add: (1, 2, 3) + (0, -0.02, 0.13) + (0,
  // 0.03, 0.7) gives (1, 2.01, 3.83).
  EXPECT_NEAR(glm::length(outfit->firePoint->position() - (Vec3(1, 2, 3) + Vec3(0, -0.02f, 0.13f) + kMuzzle)), 0,
              1e-5f);
  for (plat::Transform* p : shellPoints()) {
    SCOPED_TRACE(p->gameObject().name());
    ASSERT_EQ(p->childCount(), 1) << "a shell";
    EXPECT_FALSE(p->gameObject().activeSelf()) << "no shell shows until the reload says";
  }
}

TEST_F(ShotgunOutfitTest, WithoutShellsOrWithoutTheirUseThePointsStayEmpty) {
  struct Case {
    UserData::ItemIdList worn;
    bool useBullet;
    bool pointsShown;  // the display hides them only with useBullet
  };
  // The first case has the use of shells on but none worn: the points are hidden and empty. The
  // second wears shells with their use off: nothing is dressed, and the points keep the active
  // state they were built with.
  const Case cases[] = {{{"sGunT"}, true, false}, {{"sGunT", "shellT"}, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.useBullet);
    wear(c.worn);
    makeRig(c.useBullet);
    rig->setActive(true);
    EXPECT_NE(outfit->firePoint.get(), nullptr);
    for (plat::Transform* p : shellPoints()) {
      EXPECT_EQ(p->childCount(), 0);
      EXPECT_EQ(p->gameObject().activeSelf(), c.pointsShown);
    }
    if (!c.useBullet) {
      // With shells in use, 0 would switch both placed points off, so their staying on shows that
      // the call does nothing here.
      outfit->SetBulletDisplay(0);
      for (plat::Transform* p : shellPoints()) EXPECT_TRUE(p->gameObject().activeSelf()) << "left as they are";
    }
    engine().destroy(*rig);
    step();
  }
}

TEST_F(ShotgunOutfitTest, TheShellDisplayFollowsItsTable) {
  wear({"sGunT", "shellT"});
  makeRig();
  rig->setActive(true);
  struct Case {
    int32_t num;
    std::array<bool, 4> shown;  // gun shell 1, gun shell 2, placed shell 1, placed shell 2
  };
  // Going from 0 to 3 the shells move from the barrels to the placed points: 1 shows gun shell 2
  // and placed shell 1, 3 shows just the placed pair. A number outside 0 to 3 hides all four. The
  // second 0 comes after such numbers, so it also checks that the shells come back.
  const Case cases[] = {
      {0, {true, true, false, false}}, {1, {false, true, true, false}},     {2, {true, false, true, false}},
      {3, {false, false, true, true}}, {-1, {false, false, false, false}},  {4, {false, false, false, false}},
      {0, {true, true, false, false}}, {100, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.num);
    outfit->SetBulletDisplay(c.num);
    const auto points = shellPoints();
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(points[i]->gameObject().activeSelf(), c.shown[i]) << i;
  }
}

TEST_F(ShotgunOutfitTest, SpentShellsFlyFromBothPlacedPoints) {
  wear({"sGunT", "shellT"});
  makeRig();
  rig->setActive(true);
  outfit->PopOutBullet();
  std::vector<plat::GameObject*> made = copies("shellFx");
  ASSERT_EQ(made.size(), 2u);
  for (plat::Transform* p : {outfit->placeBulletPoint1.get(), outfit->placeBulletPoint2.get()}) {
    bool found = false;
    // The copies may come in either order, so each point looks for its own. The points lie about
    // 0.014 apart, far beyond the tolerance, so one shell cannot satisfy both.
    for (plat::GameObject* o : made) found = found || glm::length(o->transform().position() - p->position()) < 1e-5f;
    EXPECT_TRUE(found) << p->gameObject().name();
  }
  // A rig with one placed point throws one shell.
  outfit->placeBulletPoint2.reset();
  outfit->PopOutBullet();
  // No frame runs between the two throws, so the first two shells are still there and the single
  // new one makes three.
  EXPECT_EQ(copies("shellFx").size(), 3u);
}

TEST_F(ShotgunOutfitTest, TheShotSoundsAndFlashesAtTheMuzzleOnceThroughTheForwarder) {
  wear({"sGunT"});
  makeRig();
  // The animator sits on a child with the forwarder, so that the event
  // reaches the outfit once.
  plat::GameObject& anchor = engine().createObject("anchor");
  anchor.transform().setParent(&rig->transform(), false);
  anchor.addComponent<AnimationGunFireEvent>()->outfit = outfit;
  // A turned rig makes the rotation check count: a flash left unrotated would give a dot product
  // of cos 15°, about 0.966, instead of 1.
  rig->transform().setRotation(plat::math::euler(Vec3(0, 30, 0)));
  rig->setActive(true);
  ASSERT_NE(outfit->firePoint.get(), nullptr);
  const size_t before = shots();
  // The message goes to the anchor, not to the rig's root, so the forwarder is its one receiver
  // and the outfit is reached only through it. A second route would show as a second shot sound or
  // a second flash.
  EXPECT_EQ(plat::sendMessage(anchor, "GunFire"), 1);
  EXPECT_EQ(shots(), before + 1);
  std::vector<plat::GameObject*> flashes = copies("flashFx");
  ASSERT_EQ(flashes.size(), 1u);
  EXPECT_NEAR(glm::length(flashes[0]->transform().position() - outfit->firePoint->position()), 0, 1e-5f);
  const plat::Quat a = flashes[0]->transform().rotation(), b = outfit->firePoint->rotation();
  // A quaternion and its negative describe the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1, 1e-5f) << "pointing along the barrels";
}

// The sound must not depend on the muzzle: with firePoint null, GunFire still plays the shot and
// skips the flash, which has no place to appear.
TEST_F(ShotgunOutfitTest, AShotWithoutBarrelsStillSoundsButFlashesNowhere) {
  wear({});  // the base gun has no barrels on this rig
  makeRig();
  rig->setActive(true);
  EXPECT_EQ(outfit->firePoint.get(), nullptr);
  const size_t before = shots();
  outfit->GunFire();
  EXPECT_EQ(shots(), before + 1);
  EXPECT_TRUE(copies("flashFx").empty());
}

}  // namespace
}  // namespace tenring::testing
