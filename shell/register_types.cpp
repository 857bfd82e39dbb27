#include "shell/register_types.hpp"

#include "core/register_types.hpp"
#include "core/tq_object.hpp"
#include "data/settings_codecs.hpp"
#include "data/settings_register_types.hpp"
#include "platform/all/register_platform.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/registry.hpp"
#include "platform/fx/particle_system.hpp"
#include "platform/render/asset_codecs.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/text_mesh.hpp"
#include "platform/ui/text.hpp"
#include "shell/anim/register_anim.hpp"
#include "shell/audio/audio_provider.hpp"
#include "shell/audio/music_on_start.hpp"
#include "shell/audio/music_player.hpp"
#include "shell/audio/sound_components.hpp"
#include "shell/audio/tq_audio_control.hpp"
#include "shell/counters/register_counters.hpp"
#include "shell/creditshop/register_creditshop.hpp"
#include "shell/dialogs/register_dialogs.hpp"
#include "shell/hud/register_hud.hpp"
#include "shell/localize/tq_font_replace.hpp"
#include "shell/localize/tq_localize.hpp"
#include "shell/localize/tq_mesh_replace.hpp"
#include "shell/main/register_main.hpp"
#include "shell/scenes/register_scenes.hpp"
#include "shell/screens/register_screens.hpp"
#include "shell/services/register_services.hpp"
#include "shell/shop/register_shop.hpp"
#include "shell/visual/register_visual.hpp"
#include "shell/widgets/register_widgets.hpp"

namespace {

void registerAudio(plat::TypeRegistry& reg) {
  plat::registerEnumNames<TqAudioControl::Stat>({{"ready", 0}, {"fadein", 1}, {"fadeout", 2}, {"play", 3}});
  reg.component<TqAudioControl, TqObject>("TqAudioControl")
      .field("aSrc", &TqAudioControl::aSrc)
      .field("fadeTime", &TqAudioControl::fadeTime)
      .field("endWithSoundOver", &TqAudioControl::endWithSoundOver)
      .method("init", &TqAudioControl::init)
      .method("audioStart", &TqAudioControl::audioStart)
      .method("audioFadeInEnd", &TqAudioControl::audioFadeInEnd)
      .method("audioEnd", &TqAudioControl::audioEnd)
      .method("WaitAndSoundEnd", &TqAudioControl::WaitAndSoundEnd);
  reg.component<TqAudioControlPoolSpawner, TqAudioControl>("TqAudioControlPoolSpawner");

  reg.component<AudioProvider>("AudioProvider")
      .field("repeatTimeWindow", &AudioProvider::repeatTimeWindow)
      .field("repeatMinimumInterval", &AudioProvider::repeatMinimumInterval)
      .field("audioData", &AudioProvider::audioData);

  reg.component<MusicPlayer>("MusicPlayer").field("volume", &MusicPlayer::volume);
  reg.component<MusicOnStart>("MusicOnStart")
      .field("musicName", &MusicOnStart::musicName)
      .field("fadeOut", &MusicOnStart::fadeOut)
      .field("fadeIn", &MusicOnStart::fadeIn);

  reg.component<TqSoundPop>("TqSoundPop").field("soundName", &TqSoundPop::soundName);
  reg.component<TqSoundPopDelay>("TqSoundPopDelay")
      .field("soundName", &TqSoundPopDelay::soundName)
      .field("delayTime", &TqSoundPopDelay::delayTime);
  reg.component<TqAnimToSound>("TqAnimToSound").method("SoundPop", &TqAnimToSound::SoundPop);
  reg.component<BgSoundPop>("BgSoundPop").field("audioSource", &BgSoundPop::audioSource);
  reg.component<SubEmitterSoundPop>("SubEmitterSoundPop")
      .field("ptc", &SubEmitterSoundPop::ptc)
      .field("bornSoundName", &SubEmitterSoundPop::bornSoundName)
      .field("volume", &SubEmitterSoundPop::volume)
      .field("volumeRandomRange", &SubEmitterSoundPop::volumeRandomRange)
      .field("pitch", &SubEmitterSoundPop::pitch)
      .field("pitchRandomRange", &SubEmitterSoundPop::pitchRandomRange)
      .field("deathSoundName", &SubEmitterSoundPop::deathSoundName)
      .field("volume2", &SubEmitterSoundPop::volume2)
      .field("volumeRandomRange2", &SubEmitterSoundPop::volumeRandomRange2)
      .field("pitch2", &SubEmitterSoundPop::pitch2)
      .field("pitchRandomRange2", &SubEmitterSoundPop::pitchRandomRange2);
}

// The key field, declared in the shared base, as a field of T.
template <class T>
std::string T::*keyOf() {
  return static_cast<std::string T::*>(&TqLocalizeText::key);
}

void registerLocalize(plat::TypeRegistry& reg) {
  reg.component<TqLocalizeOnAppStart>("TqLocalizeOnAppStart")
      .field("key", keyOf<TqLocalizeOnAppStart>())
      .method("OnLocalize", &TqLocalizeOnAppStart::OnLocalize);
  reg.component<TqLocalizeFormat>("TqLocalizeFormat")
      .field("key", keyOf<TqLocalizeFormat>())
      .field("formatString", &TqLocalizeFormat::formatString)
      .method("OnLocalize", &TqLocalizeFormat::OnLocalize);
  reg.component<TqLocalizeFormatInverse>("TqLocalizeFormatInverse")
      .field("key", keyOf<TqLocalizeFormatInverse>())
      .field("argString", &TqLocalizeFormatInverse::argString)
      .method("OnLocalize", &TqLocalizeFormatInverse::OnLocalize);
  reg.component<TqLocalizeLink>("TqLocalizeLink")
      .field("key", &TqLocalizeLink::key)
      .field("linkString", &TqLocalizeLink::linkString)
      .method("OnLocalize", &TqLocalizeLink::OnLocalize);
  reg.component<TqFontReplace>("TqFontReplace")
      .field("defaultLanCode", &TqFontReplace::defaultLanCode)
      .field("opt", &TqFontReplace::opt)
      .field("lbl", &TqFontReplace::lbl)
      .method("OnLocalize", &TqFontReplace::OnLocalize);
  reg.component<TqFontReplaceTextMesh>("TqFontReplaceTextMesh")
      .field("defaultLanCode", &TqFontReplaceTextMesh::defaultLanCode)
      .field("opt", &TqFontReplaceTextMesh::opt)
      .field("lbl", &TqFontReplaceTextMesh::lbl)
      .method("OnLocalize", &TqFontReplaceTextMesh::OnLocalize);
  reg.component<TqMeshReplace>("TqMeshReplace")
      .field("defaultLanCode", &TqMeshReplace::defaultLanCode)
      .field("lanMesh", &TqMeshReplace::lanMesh)
      .field("lbl", &TqMeshReplace::lbl)
      .method("OnLocalize", &TqMeshReplace::OnLocalize);
}

}  // namespace

void registerShellTypes() {
  static const int key = 0;
  plat::registerPlatformTypes();
  registerCoreKitTypes();
  registerSettingsTypes();
  plat::TypeRegistry& reg = plat::TypeRegistry::instance();
  if (!reg.once(&key)) return;

  registerAudio(reg);
  registerLocalize(reg);
  registerAnimTypes(reg);
  registerCounterTypes(reg);
  registerDialogTypes();
  registerVisualTypes(reg);
  registerWidgetTypes(reg);
  registerHudTypes(reg);
  registerMainTypes(reg);
  registerSceneTypes(reg);
  registerScreenTypes(reg);
  registerCreditShopTypes(reg);
  registerServiceTypes(reg);
  registerShopTypes(reg);
}
