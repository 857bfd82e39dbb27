#include "tests/data/data_fixture.hpp"

#include "data/register_catalogue_types.hpp"
#include "data/start_flag_state.hpp"
#include "platform/core/game_object.hpp"

namespace tenring::testing {

void DataFixture::SetUp() {
  EngineFixture::SetUp();
  registerCatalogueTypes();
  StartFlagState::isStart(true);
}

ItemStatic& DataFixture::makeItem(const std::string& id, TqItemType type, ItemOption option) {
  plat::GameObject& g = engine().createObject(id);
  g.setActive(false);
  auto* item = g.addComponent<ItemStatic>();
  item->itemType = type;
  item->itemOption = option;
  g.setActive(true);
  return *item;
}

SeasonStatic& DataFixture::makeSeason(const std::string& key, TqGameMode mode, float target) {
  plat::GameObject& g = engine().createObject(key);
  g.setActive(false);
  auto* season = g.addComponent<SeasonStatic>();
  season->gameMode = mode;
  season->targetScoreCurve = plat::Curve::constant(target);
  g.setActive(true);
  return *season;
}

void DataFixture::makeBaseItems() {
  makeItem("aGun01", TqItemType::Airgun);
  makeItem("sGun01", TqItemType::Shotgun);
  makeItem("aPistol01", TqItemType::Airpistol);
  makeItem("scope01", TqItemType::Scope);
  makeItem("glove01", TqItemType::Glove);
  makeItem("bullet01", TqItemType::Bullet);
  makeItem("goggle01", TqItemType::Goggle);
  makeItem("license01", TqItemType::License);
  ItemStatic::MakeList();
}

}  // namespace tenring::testing
