/*
 * Dresses a rig or figure whenever it is enabled: onEnable lets the derived kind put on its guns
 * and extras through UpdateOutfit, then does the gloves, then places the camera rig. Models go
 * through Dress, which fills a point from a resource path and gives the model the point's layer.
 * On the way the cameras, the scope timer and the zoom are handed to the rest of the game through
 * the hub's gameData. The hub must exist before UpdateOutfit or placeCamera runs, since both use
 * it unchecked; onEnable tests for it first.
 */
#include "ingame/gun/char_outfit.hpp"

#include <set>

#include "core/transform_extension.hpp"
#include "core/utility.hpp"
#include "data/app_data.hpp"
#include "data/item_static.hpp"
#include "data/start_flag_state.hpp"
#include "data/user_data.hpp"
#include "ingame/gun/camera_zoom_anim.hpp"
#include "ingame/gun/scope_aim_time.hpp"
#include "match/data_class.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/material.hpp"
#include "platform/render/renderer.hpp"
#include "platform/space/camera.hpp"
#include "shell/audio/sound_pop.hpp"
#include "shell/widgets/tq_tab.hpp"

namespace {

// Goes down the whole tree, because the layer is set object by object and a model may have many
// parts.
void setLayerBelow(plat::Transform& t, int layer) {
  t.gameObject().setLayer(layer);
  for (int i = 0; i < t.childCount(); ++i) setLayerBelow(*t.child(i), layer);
}

// Kept per engine, so the live outfit and the paths already reported are shared by all kinds of
// outfit.
struct OutfitState {
  plat::Ref<CharOutfit> instance;
  std::set<std::string, std::less<>> reported;  // missing model paths, told once
};
OutfitState& state() {
  return plat::Engine::current().local<OutfitState>();
}

// The path alone is the key: insert fails for a path already in the set, and the warning is
// skipped even if the second request was for another kind of thing.
void reportMissing(std::string_view what, const std::string& path) {
  OutfitState& s = state();
  if (!s.reported.insert(path).second) return;
  plat::Engine::current().log().warning("outfit: no " + std::string(what) + " '" + path + "'; left out");
}

// The record of the first worn item of the type, or nullptr; the base item
// is not put on.
const ItemStatic* wornWithoutBase(TqItemType type) {
  DataClass* hub = DataClass::Instance();
  if (!hub || !hub->userData || !hub->userData->equippedItemList) return nullptr;
  // The list's order decides between two items of one type, and an id without a record is passed
  // over.
  for (const std::string& id : *hub->userData->equippedItemList)
    if (const ItemStatic* item = ItemStatic::Find(id); item && item->itemType == type) return item;
  return nullptr;
}

// An empty reference is skipped, so a rig may lack some of the points.
void show(const plat::Ref<plat::Transform>& t, bool on) {
  if (plat::Transform* p = t.get()) p->gameObject().setActive(on);
}
}  // namespace

CharOutfit* CharOutfit::Instance() {
  return state().instance.get();
}

void CharOutfit::awake() {
  state().instance = this;
}

void CharOutfit::onDestroy() {
  // Cleared only while it still names this outfit; if another one woke in the meantime, that one
  // stays the instance.
  if (state().instance.get() == this) state().instance.reset();
}

void CharOutfit::onEnable() {
  // Before start-up is done, or without a hub, nothing is put on; the next enabling tries again.
  if (!DataClass::Instance() || !StartFlagState::isStart()) return;
  UpdateOutfit();
  dressGloves();
  placeCamera();
}

void CharOutfit::SoundPop(const std::string& soundName) {
  TqUtility::soundPopAtOrigin(soundName);
}

plat::GameObject* CharOutfit::Dress(plat::Transform* point, const std::string& path) {
  if (!point || path.empty()) return nullptr;
  plat::GameObject* made = TransformExtension::FillObjectFromResource(*point, path, false);
  if (!made) {
    reportMissing("model", path);
    return nullptr;
  }
  // The model draws with the rig: the first-person rig is on a layer of its
  // own, drawn by the camera rig's camera that does not zoom.
  setLayerBelow(made->transform(), point->gameObject().layer());
  return made;
}

// Unlike wornWithoutBase, this asks the profile for the equipped id of the type, and the guns are
// looked up this way. An empty id or one without a record gives nullptr.
const ItemStatic* CharOutfit::Worn(int32_t itemType) {
  DataClass* hub = DataClass::Instance();
  if (!hub || !hub->userData) return nullptr;
  std::string id = hub->userData->GetEquippedItemOf(static_cast<TqItemType>(itemType));
  return id.empty() ? nullptr : ItemStatic::Find(id);
}

void CharOutfit::dressGloves() {
  const ItemStatic* glove = wornWithoutBase(TqItemType::Glove);
  // The tab is chosen before the material is looked at, so a worn glove whose material is missing
  // still shows the gloved tab.
  if (TqTab* tab = gloveTab.get()) tab->TabSelect(glove ? kGlovedTab : kBareTab);
  if (!glove || glove->playableMatPath.empty()) return;
  plat::Renderer* r = gloveRenderer.get();
  if (!r) return;
  auto mat = plat::Engine::current().resources().load<plat::Material>(glove->playableMatPath);
  if (!mat) {
    reportMissing("material", glove->playableMatPath);
    return;
  }
  r->setSharedMaterial(std::move(mat));
}

// Stores the rig's camera as mainCam first and only then calls CameraPlaced, so an override can
// rely on mainCam being the new camera. A figure without fpsCamPoint stops at the first test and
// leaves mainCam alone.
void CharOutfit::placeCamera() {
  plat::Transform* point = fpsCamPoint.get();
  AppData* app = AppData::Instance();
  if (!point || !app || !app->camControlPrefab) return;
  plat::GameObject* rig = TransformExtension::FillObject(*point, *app->camControlPrefab, false);
  if (!rig) return;
  plat::Camera* cam = rig->getComponent<plat::Camera>();
  if (!cam) cam = rig->getComponentInChildren<plat::Camera>(true);
  if (!cam) return;
  DataClass::Instance()->gameData.mainCam = cam;
  CameraPlaced(cam->gameObject());
}

// The iron sight's camera is stored first and a worn scope's camera then replaces it, so the order
// matters. If the scope is left out, cannot be loaded or has no camera, the sight stays in use.
void AirgunCharOutfit::UpdateOutfit() {
  if (const ItemStatic* gun = Worn(static_cast<int32_t>(TqItemType::Airgun)))
    Dress(gunBodyPoint.get(), gun->playablePrefabPath);
  DataClass* hub = DataClass::Instance();
  // In a single game at stage type 1 the scope is not put on, even when one is worn.
  const bool singleBonus = hub->gameData.gameType == GameData::GameType::singleGame && hub->GetStageType() == 1;
  // Without a scope the shot goes along the rig's iron sight (its child
  // "sight", a camera that draws nothing), so a new player's rifle shoots
  // where its view is centred.
  if (plat::Transform* sight = gameObject().transform().find("sight"))
    if (auto* cam = sight->gameObject().getComponent<plat::Camera>()) hub->gameData.scopeCam = cam;
  const ItemStatic* scope = wornWithoutBase(TqItemType::Scope);
  if (!scope || singleBonus) return;
  plat::GameObject* made = Dress(scopePoint.get(), scope->playablePrefabPath);
  if (!made) return;
  if (auto* cam = made->getComponentInChildren<plat::Camera>(true)) hub->gameData.scopeCam = cam;
  if (auto* time = made->getComponentInChildren<ScopeAimTime>(true)) hub->gameData.scopeTime = time;
}

void AirpistolCharOutfit::UpdateOutfit() {
  if (const ItemStatic* gun = Worn(static_cast<int32_t>(TqItemType::Airpistol)))
    Dress(gunBodyPoint.get(), gun->playablePrefabPath);
  if (gogglePoint)
    if (const ItemStatic* goggle = wornWithoutBase(TqItemType::Goggle))
      Dress(gogglePoint.get(), goggle->playablePrefabPath);
}

void AirpistolCharOutfit::CameraPlaced(plat::GameObject& camObj) {
  GameData& data = DataClass::Instance()->gameData;
  // A zoom already stored is kept, and this camera then gets none. Otherwise a zoom on the camera
  // object is reused before a new one is added.
  if (data.zoomCam) return;
  CameraZoomAnim* zoom = camObj.getComponent<CameraZoomAnim>();
  if (!zoom) zoom = camObj.addComponent<CameraZoomAnim>();
  data.zoomCam = zoom;
}

// A barrel model with a child "firePoint" supplies the muzzle for GunFire; without one, the
// firePoint set before stays.
void ShotgunCharOutfit::UpdateOutfit() {
  if (const ItemStatic* gun = Worn(static_cast<int32_t>(TqItemType::Shotgun))) {
    Dress(gunBodyPoint.get(), gun->playablePrefabPath);
    if (plat::GameObject* barrel = Dress(gunBarrelPoint.get(), gun->playablePrefab2Path))
      if (plat::Transform* fp = barrel->transform().find("firePoint")) firePoint = fp;
  }
  if (useBullet)
    if (const ItemStatic* shell = wornWithoutBase(TqItemType::Bullet))
      for (auto* point : {&gunBulletPoint1, &gunBulletPoint2, &placeBulletPoint1, &placeBulletPoint2})
        Dress(point->get(), shell->playablePrefabPath);
  // The value -1 falls to the default case and hides all four shells, so freshly dressed ones stay
  // unseen until a display is asked for.
  SetBulletDisplay(-1);
}

// Each call sets all four points, so nothing remains from the display before. For example, going
// from 0 to 1 hides gun shell 1, keeps gun shell 2 and shows placed shell 1.
void ShotgunCharOutfit::SetBulletDisplay(int32_t num) {
  if (!useBullet) return;
  bool gun1 = false, gun2 = false, place1 = false, place2 = false;
  switch (num) {
    case 0: gun1 = gun2 = true; break;
    case 1: gun2 = place1 = true; break;
    case 2: gun1 = place1 = true; break;
    case 3: place1 = place2 = true; break;
    default: break;
  }
  show(gunBulletPoint1, gun1);
  show(gunBulletPoint2, gun2);
  show(placeBulletPoint1, place1);
  show(placeBulletPoint2, place2);
}

// Makes one effect at each placed-shell point that is set, whether or not its shell is showing.
void ShotgunCharOutfit::PopOutBullet() {
  plat::GameObject* prefab = popOutBulletPrefab.get();
  if (!prefab) return;
  for (auto* point : {&placeBulletPoint1, &placeBulletPoint2})
    if (plat::Transform* p = point->get())
      if (plat::GameObject* o = TqUtility::effectPop(*prefab, nullptr, plat::Vec3(0.f), plat::Vec3(0.f)))
        o->transform().setPosition(p->position());
}

void ShotgunCharOutfit::GunFire() {
  // The sound comes before the tests, so a shot is heard even without an effect or a muzzle.
  SoundPop("skeetShot");
  plat::GameObject* prefab = gunFireFxPrefab.get();
  plat::Transform* p = firePoint.get();
  if (!prefab || !p) return;
  if (plat::GameObject* o = TqUtility::effectPop(*prefab, nullptr, plat::Vec3(0.f), plat::Vec3(0.f))) {
    o->transform().setPosition(p->position());
    o->transform().setRotation(p->rotation());
  }
}

void AnimationGunFireEvent::GunFire() {
  if (ShotgunCharOutfit* o = outfit.get()) o->GunFire();
}
