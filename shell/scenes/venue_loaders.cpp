/*
 * Picks a venue scene by name, loads it additively and reacts once the scene manager reports it
 * loaded. A loader's awake checks Ready, sets active_ and hands the result of ChooseVenue to
 * LoadVenue; onEnable subscribes to scene loads only if active_ is set. OnSceneLoaded then matches
 * the scene against loadedSceneName, applies the first RenderSettingLoader found and calls the
 * VenueLoaded hook. The lighting goes into render settings shared by the whole engine, so a later
 * loader replaces what an earlier one applied.
 */
#include "shell/scenes/venue_loaders.hpp"

#include <algorithm>
#include <cstdio>

#include "data/season_static.hpp"
#include "data/start_flag_state.hpp"
#include "data/user_data.hpp"
#include "match/data_class.hpp"
#include "match/field_spec.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/messages.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/scene.hpp"
#include "platform/math/random.hpp"
#include "platform/render/render_settings.hpp"

void RenderSettingLoader::UpdateRenderSetting() {
  plat::RenderSettings::setSkybox(skyMat);
  plat::RenderSettings::setAmbientTrilight(skyColor, equatorColor, groundColor);
  plat::RenderSettings::setFog(fogFlag, fogColor, fogDensity);
  lightmapTex = lightmapPath.empty() ? nullptr : plat::Engine::current().resources().load<plat::Texture>(lightmapPath);
  if (!lightmapTex && !lightmapPath.empty())
    plat::currentLog().writeOnce(plat::LogLevel::Warning, "RenderSettingLoader on \"" + gameObject().name() +
                                                              "\": no light map picture \"" + lightmapPath + "\"");
  if (lightmapTex)
    plat::RenderSettings::setSingleLightmap(lightmapTex);
  else
    plat::RenderSettings::clearLightmap();
}

void RenderSettingLoader::onDisable() {
  // Another loader may have installed its own light map since, so the shared setting is cleared
  // only while it still holds this one. The comparison needs lightmapTex, hence the reset comes
  // last.
  if (lightmapTex && plat::RenderSettings::current().lightmap == lightmapTex) plat::RenderSettings::clearLightmap();
  lightmapTex.reset();
}

RenderSettingLoader* RenderSettingLoader::First() {
  return plat::Engine::current().findFirstOfType<RenderSettingLoader>();
}

void VenueLoaderBase::onEnable() {
  // A subscription_ of 0 stands for none; the test keeps a repeated enable from subscribing twice.
  if (!active_ || subscription_) return;
  // The callback keeps a Ref and asks it at call time, so it does nothing when the Ref yields
  // null.
  plat::Ref<VenueLoaderBase> self(this);
  subscription_ = plat::Engine::current().scenes().onLoaded([self](const plat::Scene& scene, plat::LoadMode) {
    if (VenueLoaderBase* me = self.get()) me->OnSceneLoaded(scene);
  });
}

void VenueLoaderBase::onDisable() {
  if (!subscription_) return;
  plat::Engine::current().scenes().removeOnLoaded(subscription_);
  subscription_ = 0;
}

plat::LoadOptions VenueLoaderBase::VenueLoadOptions() const {
  plat::LoadOptions options;
  options.mode = plat::LoadMode::Additive;
  // The venue belongs to the loader's scene: it goes when that scene goes.
  plat::Scene* own = gameObject().scene();
  if (own && own != &plat::Engine::current().scenes().persistentScene()) options.addedBy = own->id();
  return options;
}

void VenueLoaderBase::LoadVenue(const std::string& name) {
  // Stored before the load is requested, because OnSceneLoaded compares arriving scenes with this
  // name.
  loadedSceneName = name;
  plat::SceneManager& scenes = plat::Engine::current().scenes();
  if (name.empty())
    plat::currentLog().writeOnce(plat::LogLevel::Warning, "\"" + gameObject().name() +
                                                              "\": the season catalogue names no venue for the "
                                                              "player's progress; no venue is shown");
  else if (!scenes.load(name, VenueLoadOptions()))
    plat::currentLog().writeOnce(
        plat::LogLevel::Warning,
        "\"" + gameObject().name() + "\": there is no venue scene \"" + name + "\"; no venue is shown");
}

void VenueLoaderBase::OnSceneLoaded(const plat::Scene& scene) {
  // Loads of other scenes arrive here too and are ignored by name.
  if (loadedSceneName.empty() || scene.name() != loadedSceneName) return;
  if (RenderSettingLoader* lighting = RenderSettingLoader::First()) lighting->UpdateRenderSetting();
  VenueLoaded();
}

namespace {

// When this is false awake leaves active_ false, so the loader neither loads nor subscribes.
bool Ready() {
  return StartFlagState::isStart() && DataClass::Instance();
}

std::string VenueOf(const SeasonStatic* season) {
  return season ? season->backgroundSceneName : std::string();
}

}  // namespace

void LoadBGSceneAdd::awake() {
  if (!Ready()) return;
  active_ = true;
  LoadVenue(ChooseVenue());
}

std::string LoadBGSceneAdd::ChooseVenue() const {
  if (!sceneName.empty()) return sceneName;
  DataClass* hub = DataClass::Instance();
  if (!hub || !hub->userData) return {};
  const TqGameMode mode = hub->userData->recentGameMode;
  if (hub->gameData.isRandomBattleMode) {
    // One of the first five seasons of the discipline.
    SeasonStatic::List* list = SeasonStatic::GetList(mode);
    if (!list || list->empty()) return {};
    // A list of three gives count 3 and a list of eight gives 5, so a short list narrows the draw.
    const int count = static_cast<int>(std::min<size_t>(5, list->size()));
    return VenueOf((*list)[static_cast<size_t>(plat::rnd::range(0, count))]);
  }
  // Stage type 1 outside VS mode takes the fixed bonus venue; with isVSMode set the same stage
  // uses the selected season's venue.
  if (hub->GetStageType() != 1 || isVSMode)
    return VenueOf(SeasonStatic::GetSeasonStatic(mode, hub->gameData.selectedSeason));
  return "bg-bonus";
}

void LoadBGSceneAdd::VenueLoaded() {
  plat::broadcastMessageToAll("BGTrackLoaded");
}

void LoadRecentBGSceneAdd::awake() {
  if (!Ready()) return;
  active_ = true;
  LoadVenue(ChooseVenue());
}

std::string LoadRecentBGSceneAdd::ChooseVenue() const {
  if (!testBgName.empty()) return testBgName;
  DataClass* hub = DataClass::Instance();
  if (!hub || !hub->userData) return {};
  const UserData& user = *hub->userData;
  auto airgunEntry = [](int32_t seasonNum) {
    char key[32];
    // The stored number counts from 0 and the catalogue key from 1: 0 gives "airgunSeason01", 11
    // gives "airgunSeason12".
    std::snprintf(key, sizeof key, "airgunSeason%02d", seasonNum + 1);
    return VenueOf(SeasonStatic::Find(key));
  };
  // Modes 0 and 2 both look up airgun entries, each with its own recent season number; mode 1 goes
  // through GetSeasonStatic instead.
  switch (static_cast<int>(user.recentGameMode)) {
    case 0: return airgunEntry(user.recentAirgunSeasonNum);
    case 2: return airgunEntry(user.recentAirpistolSeasonNum);
    case 1: return VenueOf(SeasonStatic::GetSeasonStatic(TqGameMode::ShotGun, user.recentShotgungunSeasonNum));
    default: return "bg-1";
  }
}

void LoadRecentBGSceneAdd::VenueLoaded() {
  if (FieldSpec* field = FieldSpec::Instance()) field->ActiveFieldCam(1);
}
