#pragma once
// The venue behind a scene: the loaders add the venue scene the player's
// progress asks for, and each venue scene carries a RenderSettingLoader
// with its lighting, applied once the venue has loaded. Both loaders do
// nothing before the boot scene has run or without the data hub. A venue
// scene that does not exist leaves the host without a venue; that is
// logged once per name. The venue is added on behalf of the loader's own
// scene, so unloading that scene (or the scenes it added) unloads the venue.
#include <memory>
#include <string>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

#include "platform/core/scene.hpp"

namespace plat {
class Material;
class Texture;
}  // namespace plat

// A venue's lighting: sky, the three ambient colours, fog and its single
// light map, loaded from the built-in resources at lightmapPath.
class RenderSettingLoader : public plat::Behaviour {
 public:
  std::shared_ptr<plat::Material> skyMat;
  plat::Color skyColor{0.21f, 0.23f, 0.26f, 1};
  plat::Color equatorColor{0.11f, 0.13f, 0.13f, 1};
  plat::Color groundColor{0.05f, 0.04f, 0.04f, 1};
  bool fogFlag = false;
  plat::Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;
  std::string lightmapPath;
  std::shared_ptr<plat::Texture> lightmapTex;

  // Applies the lighting to the engine's render settings. A light map path
  // that names no picture leaves the scene without a light map (logged
  // once).
  void UpdateRenderSetting();
  void UpdateBGData() { UpdateRenderSetting(); }
  // Releases the loaded light map (and takes it out of the render
  // settings when it is still the one installed).
  void onDisable() override;

  // The first loader of the loaded scenes, or null.
  static RenderSettingLoader* First();
};

// Shared by the two loaders: the scene-loaded subscription and the
// additive load.
class VenueLoaderBase : public plat::Behaviour {
 public:
  std::string loadedSceneName;

  void onEnable() override;
  void onDisable() override;

 protected:
  // Records the name and adds the scene; logs a missing one once.
  void LoadVenue(const std::string& name);
  // An additive load added by the loader's own scene.
  plat::LoadOptions VenueLoadOptions() const;
  // Called when the venue scene has loaded, after its lighting is applied.
  virtual void VenueLoaded() {}
  bool active_ = false;

 private:
  void OnSceneLoaded(const plat::Scene& scene);
  int subscription_ = 0;
};

// In the in-game scene: the venue of the match.
class LoadBGSceneAdd : public VenueLoaderBase {
 public:
  std::string sceneName;  // a fixed venue, when set
  bool isVSMode = false;

  void awake() override;
  // The venue for the current match, as the progress and the match state
  // give it ("" when the season lists have no entry for it).
  std::string ChooseVenue() const;

 protected:
  // Tells the in-game controller (BGTrackLoaded, taken by name: it lives in
  // the layer above) that the match can begin.
  void VenueLoaded() override;
};

// In the main scene: the venue behind the menus.
class LoadRecentBGSceneAdd : public VenueLoaderBase {
 public:
  std::string testBgName;  // a fixed venue, when set

  void awake() override;
  // The venue of the player's recent discipline and season ("" when the
  // catalogue has no entry for it).
  std::string ChooseVenue() const;

 protected:
  void VenueLoaded() override;
};
