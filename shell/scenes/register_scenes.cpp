#include "shell/scenes/register_scenes.hpp"

#include "platform/core/registry.hpp"
#include "platform/render/asset_codecs.hpp"
#include "shell/scenes/load_scene_ui.hpp"
#include "shell/scenes/scene_guards.hpp"
#include "shell/scenes/start_flag.hpp"
#include "shell/scenes/venue_loaders.hpp"
#include "shell/widgets/tq_tab.hpp"

void registerSceneTypes(plat::TypeRegistry& reg) {
  reg.component<StartFlag>("StartFlag");
  reg.component<JumpTo0Scene>("JumpTo0Scene");
  reg.component<BackToQuit>("BackToQuit");
  reg.component<LoadingEvent>("LoadingEvent");

  reg.component<LoadSceneUI>("LoadSceneUI")
      .field("sceneName", &LoadSceneUI::sceneName)
      .field("gaugeObj", &LoadSceneUI::gaugeObj)
      .field("waitTime", &LoadSceneUI::waitTime)
      .field("interect", &LoadSceneUI::interect)
      .method("ButtonAct_Start", &LoadSceneUI::ButtonAct_Start)
      .method("SignToSocialInLoading", &LoadSceneUI::SignToSocialInLoading);

  reg.component<SceneTransition>("SceneTransition")
      .field("activeObj", &SceneTransition::activeObj)
      .method("TurnOn", &SceneTransition::TurnOn)
      .method("TurnOff", &SceneTransition::TurnOff);

  reg.component<LoadBGSceneAdd>("LoadBGSceneAdd")
      .field("sceneName", &LoadBGSceneAdd::sceneName)
      .field("isVSMode", &LoadBGSceneAdd::isVSMode);
  reg.component<LoadRecentBGSceneAdd>("LoadRecentBGSceneAdd").field("testBgName", &LoadRecentBGSceneAdd::testBgName);

  reg.component<RenderSettingLoader>("RenderSettingLoader")
      .field("skyMat", &RenderSettingLoader::skyMat)
      .field("skyColor", &RenderSettingLoader::skyColor)
      .field("equatorColor", &RenderSettingLoader::equatorColor)
      .field("groundColor", &RenderSettingLoader::groundColor)
      .field("fogFlag", &RenderSettingLoader::fogFlag)
      .field("fogColor", &RenderSettingLoader::fogColor)
      .field("fogDensity", &RenderSettingLoader::fogDensity)
      .field("lightmapPath", &RenderSettingLoader::lightmapPath)
      .method("UpdateRenderSetting", &RenderSettingLoader::UpdateRenderSetting)
      .method("UpdateBGData", &RenderSettingLoader::UpdateBGData);
}
