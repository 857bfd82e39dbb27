#include "data/catalogue_loader.hpp"

#include <cmath>
#include <functional>
#include <set>
#include <string_view>

#include "data/bg_static.hpp"
#include "data/boost_static.hpp"
#include "data/catalogue_codecs.hpp"
#include "data/item_option_static.hpp"
#include "data/item_static.hpp"
#include "data/register_catalogue_types.hpp"
#include "data/season_static.hpp"
#include "data/start_flag_state.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/template.hpp"
#include "platform/storage/file_system.hpp"

namespace {

using plat::Component;
using plat::GameObject;
using plat::LoadContext;
using plat::LoadSession;

// Checks of one catalogue kind beyond the field types.
struct Kind {
  std::string_view type;
  std::vector<std::string_view> required;
  // The record's component on its object.
  std::function<Component*(GameObject&)> component;
  // Semantic checks of a built record; false with the session's error set.
  std::function<bool(Component&, LoadSession&, const LoadContext&, std::vector<std::string>&)> validate;
  // Whether this record is the one its dictionary holds.
  std::function<bool(Component&)> registered;
};

LoadContext At(const LoadContext& w, std::string field) {
  LoadContext at = w;
  at.field = std::move(field);
  return at;
}

bool ValidCost(const TqCost& cost, LoadSession& s, const LoadContext& w) {
  if (!IsKnownCostType(cost.type))
    return s.fail(At(w, w.field + ".type"), "not a cost type: " + std::to_string(static_cast<int>(cost.type)));
  if (cost.amount < 0) return s.fail(At(w, w.field + ".amount"), "a cost cannot be negative");
  return true;
}

bool ValidCosts(const std::vector<TqCost>& costs, LoadSession& s, const LoadContext& w) {
  for (size_t i = 0; i < costs.size(); ++i)
    if (!ValidCost(costs[i], s, At(w, w.field + "[" + std::to_string(i) + "]"))) return false;
  return true;
}

bool ValidateItem(Component& c, LoadSession& s, const LoadContext& w, std::vector<std::string>& warnings) {
  auto& item = static_cast<ItemStatic&>(c);
  if (!IsKnownItemType(item.itemType))
    return s.fail(At(w, "itemType"), "not an item type: " + std::to_string(static_cast<int>(item.itemType)));
  const ItemOption& o = item.itemOption;
  if (!IsKnownOptionType(o.optionType))
    return s.fail(At(w, "itemOption.optionType"),
                  "not an option type: " + std::to_string(static_cast<int>(o.optionType)));
  if (!std::isfinite(o.optionValue)) return s.fail(At(w, "itemOption.optionValue"), "expected a finite number");
  if (o.optionType == ItemOption::OptionType::None && o.optionValue != 0)
    warnings.push_back(At(w, "itemOption.optionValue").error("a value without an option type is never read").message());
  if (item.limitLicense < 0) return s.fail(At(w, "limitLicense"), "a licence level cannot be negative");
  return ValidCost(item.cost, s, At(w, "cost"));
}

bool ValidateOption(Component& c, LoadSession& s, const LoadContext& w, std::vector<std::string>&) {
  auto& option = static_cast<ItemOptionStatic&>(c);
  if (!IsKnownOptionType(option.optionType))
    return s.fail(At(w, "optionType"), "not an option type: " + std::to_string(static_cast<int>(option.optionType)));
  return true;
}

bool ValidateSeason(Component& c, LoadSession& s, const LoadContext& w, std::vector<std::string>&) {
  auto& season = static_cast<SeasonStatic&>(c);
  if (!IsKnownGameMode(season.gameMode))
    return s.fail(At(w, "gameMode"), "not a discipline: " + std::to_string(static_cast<int>(season.gameMode)));
  if (season.targetScoreCurve.keys.empty()) return s.fail(At(w, "targetScoreCurve"), "the curve has no keys");
  for (const plat::Keyframe& k : season.targetScoreCurve.keys)
    if (!std::isfinite(k.time) || !std::isfinite(k.value) || !std::isfinite(k.inTangent) ||
        !std::isfinite(k.outTangent))
      return s.fail(At(w, "targetScoreCurve"), "keys must be finite numbers");
  if (season.finalStarLimit.size() != static_cast<size_t>(SeasonStatic::matchSize))
    return s.fail(At(w, "finalStarLimit"),
                  "expected one entry per match (10), found " + std::to_string(season.finalStarLimit.size()));
  for (size_t i = 0; i < season.finalStarLimit.size(); ++i)
    if (season.finalStarLimit[i] < 0)
      return s.fail(At(w, "finalStarLimit[" + std::to_string(i) + "]"), "a star limit cannot be negative");
  if (season.finalRankReward.size() != 3)
    return s.fail(At(w, "finalRankReward"),
                  "expected 3 entries (third, second, first), found " + std::to_string(season.finalRankReward.size()));
  return ValidCosts(season.finalRankReward, s, At(w, "finalRankReward")) &&
         ValidCost(season.firstGoldReward, s, At(w, "firstGoldReward")) &&
         ValidCost(season.clearReward, s, At(w, "clearReward")) && ValidCost(season.unlockCost, s, At(w, "unlockCost"));
}

bool ValidateBoost(Component& c, LoadSession& s, const LoadContext& w, std::vector<std::string>&) {
  auto& boost = static_cast<BoostStatic&>(c);
  if (boost.boostCost.empty()) return s.fail(At(w, "boostCost"), "a boost needs at least one level");
  // The in-game screen tests the level against the values, the others
  // against the prices: both must agree.
  if (boost.boostValue.size() != boost.boostCost.size())
    return s.fail(At(w, "boostValue"), "expected as many values as prices (" + std::to_string(boost.boostCost.size()) +
                                           "), found " + std::to_string(boost.boostValue.size()));
  return ValidCosts(boost.boostCost, s, At(w, "boostCost"));
}

bool NoChecks(Component&, LoadSession&, const LoadContext&, std::vector<std::string>&) {
  return true;
}

template <class T>
Component* ComponentOf(GameObject& g) {
  return g.getComponent<T>();
}

template <class T>
bool IsRegistered(Component& c) {
  T* found = T::Find(c.name());
  return found == &c;
}

bool OptionRegistered(Component& c) {
  auto& option = static_cast<ItemOptionStatic&>(c);
  return ItemOptionStatic::Find(option.optionType) == &option;
}

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"ItemStatic",
       {"itemType", "itemName", "showcasePrefabPath", "limitLicense", "cost"},
       ComponentOf<ItemStatic>,
       ValidateItem,
       IsRegistered<ItemStatic>},
      {"ItemOptionStatic",
       {"optionType", "showcaseSprite", "descString"},
       ComponentOf<ItemOptionStatic>,
       ValidateOption,
       OptionRegistered},
      {"SeasonStatic",
       {"gameMode", "showcaseSpriteName", "backgroundSceneName", "targetScoreCurve", "finalStarLimit",
        "finalRankReward", "firstGoldReward", "clearReward", "unlockCost"},
       ComponentOf<SeasonStatic>,
       ValidateSeason,
       IsRegistered<SeasonStatic>},
      {"BoostStatic",
       {"boostIcon", "boostDescString", "isPercentage", "boostValue", "boostCost"},
       ComponentOf<BoostStatic>,
       ValidateBoost,
       IsRegistered<BoostStatic>},
      {"BgStatic", {"bgPrefab", "bgShowcaseSprite"}, ComponentOf<BgStatic>, NoChecks, IsRegistered<BgStatic>},
  };
  return kinds;
}

const Kind* FindKind(std::string_view type) {
  for (const Kind& k : Kinds())
    if (k.type == type) return &k;
  return nullptr;
}

// Parses JSON and reports the first key that appears twice in one object
// (the parser itself would keep only the last one).
plat::Result<nlohmann::json> ParseStrict(std::string_view text) {
  std::vector<std::set<std::string>> open;
  std::string duplicate;
  auto callback = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using E = nlohmann::json::parse_event_t;
    if (event == E::object_start) {
      open.emplace_back();
    } else if (event == E::object_end) {
      if (!open.empty()) open.pop_back();
    } else if (event == E::key && !open.empty() && duplicate.empty()) {
      const std::string key = parsed.get<std::string>();
      if (!open.back().insert(key).second) duplicate = key;
    }
    return true;
  };
  try {
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), callback);
    if (!duplicate.empty()) return plat::Error::because("the key \"" + duplicate + "\" appears twice in one object");
    return doc;
  } catch (const nlohmann::json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
    std::string what = e.what();
    const size_t close = what.find("] ");
    return plat::Error::because("not valid JSON: " + (close == std::string::npos ? what : what.substr(close + 2)));
  }
}

struct Built {
  GameObject* object;
  Component* component;
  const Kind* kind;
  std::string file;
};

// Builds one file's records under a holder object. False with the result's
// error set.
bool BuildFile(const std::filesystem::path& path, std::vector<GameObject*>& holders, std::vector<Built>& built,
               CatalogueLoadResult& result) {
  const std::string file = path.string();
  plat::Result<plat::Bytes> bytes = plat::storage::realFileSystem().readAll(path);
  if (!bytes) {
    result.error = plat::Error::at(file, "cannot be read");
    return false;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  plat::Result<nlohmann::json> parsed = ParseStrict(text);
  if (!parsed) {
    result.error = std::move(parsed).error().in(file);
    return false;
  }
  const nlohmann::json& doc = *parsed;

  LoadContext where{file, "", "", ""};
  auto fail = [&](const LoadContext& at, std::string_view why) {
    result.error = at.error(std::string(why));
    return false;
  };
  if (!doc.is_object()) return fail(where, "expected {\"type\": ..., \"records\": {...}}");
  for (const auto& [key, value] : doc.items())
    if (key != "type" && key != "records") return fail(At(where, key), "unknown key");
  if (!doc.contains("type") || !doc["type"].is_string()) return fail(At(where, "type"), "expected a catalogue type");
  const Kind* kind = FindKind(doc["type"].get<std::string>());
  if (!kind)
    return fail(At(where, "type"), "unknown catalogue type \"" + doc["type"].get<std::string>() +
                                       "\" (ItemStatic, ItemOptionStatic, SeasonStatic, BoostStatic, BgStatic)");
  if (!doc.contains("records") || !doc["records"].is_object())
    return fail(At(where, "records"), "expected an object of records by name");

  plat::Engine& engine = plat::Engine::current();
  GameObject& holder = engine.createObject("catalogue-" + path.stem().string());
  engine.dontDestroyOnLoad(holder);
  holders.push_back(&holder);

  const plat::ComponentType* type = plat::TypeRegistry::instance().find(kind->type);
  for (const auto& [key, record] : doc["records"].items()) {
    LoadContext at{file, key, std::string(kind->type), ""};
    if (key.empty() || key.find('/') != std::string::npos)
      return fail(At(where, "records"), "a record's name must be non-empty and free of '/': \"" + key + "\"");
    if (!record.is_object()) return fail(at, "a record is an object of fields");
    for (const auto& [field, value] : record.items())
      if (field == "type" || field == "enabled" || !type->findField(field)) return fail(At(at, field), "unknown field");
    for (std::string_view field : kind->required)
      if (!record.contains(field)) return fail(At(at, std::string(field)), "missing");

    nlohmann::json component = record;
    component["type"] = kind->type;
    auto description = std::make_shared<const nlohmann::json>(
        nlohmann::json{{"name", key}, {"components", nlohmann::json::array({component})}});
    LoadSession session;
    plat::loader::BuiltObjects objects;
    GameObject* g = plat::loader::build(*description, nullptr, nullptr, session, file, "", objects, description);
    if (g) g->transform().setParent(&holder.transform(), false);
    // A partly built record is removed with its holder.
    for (GameObject* root : objects.roots)
      if (root != g) root->transform().setParent(&holder.transform(), false);
    if (!g || !plat::loader::resolve(session, objects)) {
      result.error = std::move(session.error);
      return false;
    }
    Component* c = kind->component(*g);
    LoadSession checks;
    if (!kind->validate(*c, checks, at, result.warnings)) {
      result.error = std::move(checks.error);
      return false;
    }
    built.push_back({g, c, kind, file});
  }
  return true;
}

}  // namespace

std::vector<std::string> CatalogueLoader::DefaultFiles() {
  return {"items.json", "options.json", "seasons.json", "boosts.json", "backgrounds.json"};
}

CatalogueLoadResult CatalogueLoader::LoadFolder(const std::filesystem::path& dir,
                                                const std::vector<std::string>& names) {
  std::vector<std::filesystem::path> files;
  files.reserve(names.size());
  for (const std::string& n : names) files.push_back(dir / n);
  return LoadFiles(files);
}

CatalogueLoadResult CatalogueLoader::LoadFiles(const std::vector<std::filesystem::path>& files) {
  registerCatalogueTypes();
  CatalogueLoadResult result;
  std::vector<GameObject*> holders;
  std::vector<Built> built;
  for (const std::filesystem::path& file : files) {
    if (!BuildFile(file, holders, built, result)) {
      // Nothing was switched on yet, so nothing registered.
      for (GameObject* h : holders) plat::Engine::current().destroy(*h);
      return result;
    }
  }

  result.recordCount = static_cast<int>(built.size());
  for (const Built& b : built) b.object->setActive(true);
  if (!StartFlagState::isStart() && !built.empty()) {
    result.warnings.push_back("catalogue records were loaded before the boot scene ran; none registered");
  } else {
    for (const Built& b : built)
      if (!b.kind->registered(*b.component))
        result.warnings.push_back(LoadContext{b.file, b.object->name(), std::string(b.kind->type), ""}
                                      .error("a record with this key is registered already; the first one is kept")
                                      .message());
  }

  ItemStatic::MakeList();
  SeasonStatic::MakeList();
  BoostStatic::MakeList();
  BgStatic::MakeList();
  return result;
}

void CatalogueLoader::awake() {
  result_ = LoadFolder(plat::Engine::current().options().assetDir / folder, files);
  if (!result_.ok()) plat::logError("catalogues: " + result_.error->message());
  for (const std::string& w : result_.warnings) plat::logWarning("catalogues: " + w);
}
