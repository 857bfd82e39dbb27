#include "data/register_catalogue_types.hpp"

#include "data/bg_static.hpp"
#include "data/boost_static.hpp"
#include "data/catalogue_codecs.hpp"
#include "data/catalogue_loader.hpp"
#include "data/item_option_static.hpp"
#include "data/item_static.hpp"
#include "data/season_static.hpp"
#include "platform/core/registry.hpp"

void registerCatalogueTypes() {
  static const int key = 0;
  plat::TypeRegistry& reg = plat::TypeRegistry::instance();
  if (!reg.once(&key)) return;

  using OptionType = ItemOption::OptionType;
  plat::registerEnumNames<TqGameMode>({{"AirGun", 0}, {"ShotGun", 1}, {"AirPistol", 2}});
  plat::registerEnumNames<TqCostType>({{"bucks", 0}, {"coin", 1}, {"free", 200}, {"notAvailable", 201}});
  plat::registerEnumNames<TqItemType>({{"Airgun", 0},
                                       {"Shotgun", 1},
                                       {"Airpistol", 2},
                                       {"Scope", 10},
                                       {"Bullet", 11},
                                       {"Goggle", 12},
                                       {"Glove", 20},
                                       {"License", 30}});
  plat::registerEnumNames<OptionType>({{"None", 0},
                                       {"TimeScale", 1},
                                       {"barrelScale", 2},
                                       {"Stability", 3},
                                       {"Zoom", 4},
                                       {"slowScale", 5},
                                       {"TimeScale2", 6},
                                       {"Zoom2", 7}});

  reg.component<ItemStatic>("ItemStatic")
      .field("itemType", &ItemStatic::itemType)
      .field("itemName", &ItemStatic::itemName)
      .field("itemOption", &ItemStatic::itemOption)
      .field("playablePrefabPath", &ItemStatic::playablePrefabPath)
      .field("playablePrefab2Path", &ItemStatic::playablePrefab2Path)
      .field("playableMatPath", &ItemStatic::playableMatPath)
      .field("showcasePrefabPath", &ItemStatic::showcasePrefabPath)
      .field("limitLicense", &ItemStatic::limitLicense)
      .field("cost", &ItemStatic::cost)
      .field("isAdFreeAvailable", &ItemStatic::isAdFreeAvailable);
  reg.component<ItemOptionStatic>("ItemOptionStatic")
      .field("optionType", &ItemOptionStatic::optionType)
      .field("showcaseSprite", &ItemOptionStatic::showcaseSprite)
      .field("descString", &ItemOptionStatic::descString);
  reg.component<SeasonStatic>("SeasonStatic")
      .field("gameMode", &SeasonStatic::gameMode)
      .field("showcaseSpriteName", &SeasonStatic::showcaseSpriteName)
      .field("backgroundSceneName", &SeasonStatic::backgroundSceneName)
      .field("targetScoreCurve", &SeasonStatic::targetScoreCurve)
      .field("finalStarLimit", &SeasonStatic::finalStarLimit)
      .field("finalRankReward", &SeasonStatic::finalRankReward)
      .field("firstGoldReward", &SeasonStatic::firstGoldReward)
      .field("clearReward", &SeasonStatic::clearReward)
      .field("unlockCost", &SeasonStatic::unlockCost);
  reg.component<BoostStatic>("BoostStatic")
      .field("boostIcon", &BoostStatic::boostIcon)
      .field("boostDescString", &BoostStatic::boostDescString)
      .field("isPercentage", &BoostStatic::isPercentage)
      .field("boostValue", &BoostStatic::boostValue)
      .field("boostCost", &BoostStatic::boostCost);
  reg.component<BgStatic>("BgStatic")
      .field("bgPrefab", &BgStatic::bgPrefab)
      .field("lightMapData", &BgStatic::lightMapData)
      .field("lightmapTex", &BgStatic::lightmapTex)
      .field("bgShowcaseSprite", &BgStatic::bgShowcaseSprite);
  reg.component<CatalogueLoader>("CatalogueLoader")
      .field("folder", &CatalogueLoader::folder)
      .field("files", &CatalogueLoader::files);
}
