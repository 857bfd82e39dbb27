#pragma once
// Venue records, keyed by their object name ("bg-range01"). Nothing reads
// them beyond registering and sorting; the fields are names the venue
// scenes can use. Registration and lifetime: see catalogue_record.hpp.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"

class BgStatic : public plat::Behaviour {
 public:
  using Dict = std::map<std::string, BgStatic*, std::less<>>;
  using List = std::vector<BgStatic*>;

  std::string bgPrefab;          // template name of the venue
  std::string lightMapData;      // name of the light-map record
  std::string lightmapTex;       // resource path of the light-map image
  std::string bgShowcaseSprite;  // sprite name of its picture

  static Dict& dict();
  static List& list();
  // Rebuilds list, ascending by key.
  static void MakeList();
  static BgStatic* Find(std::string_view key);

  void awake() override;
  void onEnable() override;
  void onDestroy() override;
};
