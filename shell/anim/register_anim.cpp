#include "shell/anim/register_anim.hpp"

#include <string>

#include "platform/core/registry.hpp"
#include "platform/core/transform.hpp"
#include "platform/fx/particle_system.hpp"
#include "platform/math/ease.hpp"
#include "platform/render/asset_codecs.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/space/rigidbody.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/anim/action_in_anim.hpp"
#include "shell/anim/anim_codecs.hpp"
#include "shell/anim/curve_animators.hpp"
#include "shell/anim/obj_seq_anim.hpp"
#include "shell/anim/physics_anims.hpp"
#include "shell/anim/tween_motions.hpp"
#include "shell/widgets/tq_tab.hpp"

namespace {

// A colour animator, with its reference to the coloured element under the
// name the scenes use.
template <class T, class Drawer>
auto registerColorAnim(plat::TypeRegistry& reg, const char* name, const char* drawerField,
                       plat::Ref<Drawer> T::*drawer) {
  using Base = TqCurveColorAnim<Drawer>;
  auto b = reg.component<T>(name);
  b.field(drawerField, drawer)
      .field("animCurve", static_cast<plat::Curve T::*>(&Base::animCurve))
      .field("startColor", static_cast<plat::Color T::*>(&Base::startColor))
      .field("endColor", static_cast<plat::Color T::*>(&Base::endColor))
      .field("startTime", static_cast<float T::*>(&Base::startTime))
      .method("OnRefresh", static_cast<void (T::*)()>(&Base::OnRefresh));
  return b;
}

void registerCurveAnimators(plat::TypeRegistry& reg) {
  registerColorAnim(reg, "TqColorAnim", "img", &TqColorAnim::img);
  registerColorAnim(reg, "TqImageColorAnim", "img", &TqImageColorAnim::img)
      .field("ignoreTimeScale", &TqImageColorAnim::ignoreTimeScale);
  registerColorAnim(reg, "TqSpriteColorAnim", "img", &TqSpriteColorAnim::img);
  registerColorAnim(reg, "TqTextColorAnim", "text", &TqTextColorAnim::text)
      .field("ignoreTimeScale", &TqTextColorAnim::ignoreTimeScale);

  reg.component<TqLocalPosAnim>("TqLocalPosAnim")
      .field("pos1", &TqLocalPosAnim::pos1)
      .field("pos2", &TqLocalPosAnim::pos2)
      .field("animCurve", &TqLocalPosAnim::animCurve)
      .field("targetObject", &TqLocalPosAnim::targetObject)
      .field("startTime", &TqLocalPosAnim::startTime);
  reg.component<TqAnchorPositionAnim>("TqAnchorPositionAnim")
      .field("pos1", &TqAnchorPositionAnim::pos1)
      .field("pos2", &TqAnchorPositionAnim::pos2)
      .field("animCurve", &TqAnchorPositionAnim::animCurve)
      .field("targetObject", &TqAnchorPositionAnim::targetObject)
      .field("startTime", &TqAnchorPositionAnim::startTime);
  reg.component<TqAlphaWaveAnim>("TqAlphaWaveAnim")
      .field("spriteArray", &TqAlphaWaveAnim::spriteArray)
      .field("alphaCurve", &TqAlphaWaveAnim::alphaCurve)
      .field("upColor", &TqAlphaWaveAnim::upColor)
      .field("downColor", &TqAlphaWaveAnim::downColor)
      .field("animSpeed", &TqAlphaWaveAnim::animSpeed)
      .field("interval", &TqAlphaWaveAnim::interval)
      .field("startTime", &TqAlphaWaveAnim::startTime)
      .field("intervalTimer", &TqAlphaWaveAnim::intervalTimer);
  reg.component<TqLocalRotAnim>("TqLocalRotAnim")
      .field("anchor", &TqLocalRotAnim::anchor)
      .field("animCurve", &TqLocalRotAnim::animCurve)
      .field("x", &TqLocalRotAnim::x)
      .field("y", &TqLocalRotAnim::y)
      .field("z", &TqLocalRotAnim::z)
      .field("ignoreTimeScale", &TqLocalRotAnim::ignoreTimeScale)
      .field("randomStart", &TqLocalRotAnim::randomStart)
      .field("startTime", &TqLocalRotAnim::startTime);
  using S = TqLocalScaleAnim;
  reg.component<S>("TqLocalScaleAnim")
      .field("anchor", &S::anchor)
      .field("animCurve", &S::animCurve)
      .field("x", &S::x)
      .field("y", &S::y)
      .field("z", &S::z)
      .field("ignoreTimeScale", &S::ignoreTimeScale)
      .field("disableOnAnimEnd", &S::disableOnAnimEnd)
      .field("multiplier", &S::multiplier)
      .field("randomStart", &S::randomStart)
      .field("scaleByInitScale", &S::scaleByInitScale)
      .field("startDelay", &S::startDelay)
      .field("speedMultiflier", &S::speedMultiflier)
      .field("startTime", &S::startTime)
      .field("animLength", &S::animLength)
      .field("endTime", &S::endTime)
      .field("isStart", &S::isStart)
      .field("initScale", &S::initScale);
  reg.component<TqImageSeqAnim>("TqImageSeqAnim")
      .field("spriteSeq", &TqImageSeqAnim::spriteSeq)
      .field("animCurve", &TqImageSeqAnim::animCurve)
      .field("animSpeed", &TqImageSeqAnim::animSpeed)
      .field("imgSprite", &TqImageSeqAnim::imgSprite)
      .field("startTime", &TqImageSeqAnim::startTime);
  reg.component<TqSpriteSeqAnim>("TqSpriteSeqAnim")
      .field("spriteSeq", &TqSpriteSeqAnim::spriteSeq)
      .field("animCurve", &TqSpriteSeqAnim::animCurve)
      .field("randomStart", &TqSpriteSeqAnim::randomStart)
      .field("sprite", &TqSpriteSeqAnim::sprite)
      .field("startTime", &TqSpriteSeqAnim::startTime);
  using P = TqParticleRateAnim;
  reg.component<P>("TqParticleRateAnim")
      .field("ptc", &P::ptc)
      .field("rateCrv", &P::rateCrv)
      .field("speedCrv", &P::speedCrv)
      .field("sizeCrv", &P::sizeCrv)
      .field("reset", &P::reset)
      .field("dontUseRate", &P::dontUseRate)
      .field("dontUseSpeed", &P::dontUseSpeed)
      .field("dontUseSize", &P::dontUseSize)
      .field("startTime", &P::startTime);
  using M = TqMatChangeAnimation;
  reg.component<M>("TqMatChangeAnimation")
      .field("defaultMat", &M::defaultMat)
      .field("renderObject", &M::renderObject)
      .field("changeMat", &M::changeMat)
      .field("animatCurve", &M::animatCurve)
      .field("duration", &M::duration)
      .field("startTime", &M::startTime)
      .field("isStart", &M::isStart)
      .method("MatChangeAnimStart", &M::MatChangeAnimStart);
  reg.component<TqTextureTilingAnim>("TqTextureTilingAnim")
      .field("render", &TqTextureTilingAnim::render)
      .field("speed", &TqTextureTilingAnim::speed)
      .field("currentOffset", &TqTextureTilingAnim::currentOffset);
  reg.component<SkyBoxRotation>("SkyBoxRotation")
      .field("rotCurve", &SkyBoxRotation::rotCurve)
      .field("skyboxMat", &SkyBoxRotation::skyboxMat)
      .field("startTime", &SkyBoxRotation::startTime);
  reg.component<TqAddAnimOption>("TqAddAnimOption")
      .field("startAnim", &TqAddAnimOption::startAnim)
      .field("startTime", &TqAddAnimOption::startTime)
      .field("isRandomStart", &TqAddAnimOption::isRandomStart)
      .field("speed", &TqAddAnimOption::speed);
}

void registerMotions(plat::TypeRegistry& reg) {
  using H = TqHoverMove;
  reg.component<H>("TqHoverMove")
      .field("initPos", &H::initPos)
      .field("initPosEveryEnable", &H::initPosEveryEnable)
      .field("range", &H::range)
      .field("speed", &H::speed)
      .field("x", &H::x)
      .field("y", &H::y)
      .field("z", &H::z)
      .field("startAtSecondFrame", &H::startAtSecondFrame)
      .field("useLimit", &H::useLimit)
      .field("upperLimit", &H::upperLimit)
      .field("lowLimit", &H::lowLimit);
  using R = TqHoverMoveRect;
  reg.component<R>("TqHoverMoveRect")
      .field("initPos", &R::initPos)
      .field("initPosEveryEnable", &R::initPosEveryEnable)
      .field("range", &R::range)
      .field("speed", &R::speed)
      .field("x", &R::x)
      .field("y", &R::y)
      .field("z", &R::z);
  using T = TqRandomMoveToPoint;
  reg.component<T>("TqRandomMoveToPoint")
      .field("target", &T::target)
      .field("minRange", &T::minRange)
      .field("maxRange", &T::maxRange)
      .field("speed", &T::speed)
      .field("easetype", &T::easetype)
      .field("startDelay", &T::startDelay)
      .field("startTime", &T::startTime)
      .field("posCache", &T::posCache)
      .field("rotCache", &T::rotCache);
  reg.component<TqRandomRotAnim>("TqRandomRotAnim")
      .field("rotCache", &TqRandomRotAnim::rotCache)
      .field("range", &TqRandomRotAnim::range)
      .field("speed", &TqRandomRotAnim::speed)
      .field("x", &TqRandomRotAnim::x)
      .field("y", &TqRandomRotAnim::y)
      .field("z", &TqRandomRotAnim::z)
      .field("easetype", &TqRandomRotAnim::easetype)
      .field("loop", &TqRandomRotAnim::loop)
      .method("EndRot", &TqRandomRotAnim::EndRot);
}

void registerPhysics(plat::TypeRegistry& reg) {
  using F = TqFragment;
  reg.component<F>("TqFragment")
      .field("exploPoint", &F::exploPoint)
      .field("fragmentAnchor", &F::fragmentAnchor)
      .field("exploPower", &F::exploPower)
      .field("exploPowerVariable", &F::exploPowerVariable)
      .field("force", &F::force)
      .field("torqueSpeed", &F::torqueSpeed)
      .field("life", &F::life)
      .field("lifeVariable", &F::lifeVariable)
      .field("lifeArray", &F::lifeArray)
      .field("fragmentObjectArray", &F::fragmentObjectArray)
      .field("fragmentObjectPos", &F::fragmentObjectPos)
      .field("fragmentObjectRot", &F::fragmentObjectRot)
      .field("fragmentCount", &F::fragmentCount)
      .field("startTime", &F::startTime)
      .field("isActive", &F::isActive);
  reg.component<TqFragmentMatSwitch>("TqFragmentMatSwitch")
      .field("replaceMat", &TqFragmentMatSwitch::replaceMat)
      .field("matAnchor", &TqFragmentMatSwitch::matAnchor)
      .field("defaultMat", &TqFragmentMatSwitch::defaultMat)
      .method("SetToDefaultMat", &TqFragmentMatSwitch::SetToDefaultMat)
      .method("ReplaceMat", &TqFragmentMatSwitch::ReplaceMat);
  reg.component<PtcPopOut>("PtcPopOut")
      .field("bulletMeshPoint", &PtcPopOut::bulletMeshPoint)
      .field("exploPoint", &PtcPopOut::exploPoint)
      .field("bulletRigid", &PtcPopOut::bulletRigid)
      .field("pow", &PtcPopOut::pow)
      .field("torque", &PtcPopOut::torque);
  reg.component<TqAddVelocity>("TqAddVelocity")
      .field("initVelocity", &TqAddVelocity::initVelocity)
      .field("isLocal", &TqAddVelocity::isLocal)
      .field("power", &TqAddVelocity::power)
      .field("everyframe", &TqAddVelocity::everyframe);
  using D = TqAddDrag;
  reg.component<D>("TqAddDrag")
      .field("initDrag", &D::initDrag)
      .field("initAngularDrag", &D::initAngularDrag)
      .field("drag", &D::drag)
      .field("angularDrag", &D::angularDrag)
      .field("isLocal", &D::isLocal)
      .field("useX", &D::useX)
      .field("useY", &D::useY)
      .field("useZ", &D::useZ)
      .field("posX", &D::posX)
      .field("posY", &D::posY)
      .field("posZ", &D::posZ)
      .field("tolerance", &D::tolerance)
      .field("isSetted", &D::isSetted);
  using DT = TqAddDragByTime;
  reg.component<DT>("TqAddDragByTime")
      .field("initDrag", &DT::initDrag)
      .field("initAngularDrag", &DT::initAngularDrag)
      .field("drag", &DT::drag)
      .field("angularDrag", &DT::angularDrag)
      .field("time", &DT::time)
      .field("endTime", &DT::endTime)
      .field("isSetted", &DT::isSetted);
  reg.component<SpinFixed>("SpinFixed")
      .field("rotationsPerSecond", &SpinFixed::rotationsPerSecond)
      .field("rotationRandomRange", &SpinFixed::rotationRandomRange)
      .field("realRotationPerSecond", &SpinFixed::realRotationPerSecond)
      .field("ignoreTimeScale", &SpinFixed::ignoreTimeScale)
      .field("oldRealTime", &SpinFixed::oldRealTime)
      .field("realDelta", &SpinFixed::realDelta);
  reg.component<SpinFixedInterval>("SpinFixedInterval")
      .field("rotationsPerSecond", &SpinFixedInterval::rotationsPerSecond)
      .field("ignoreTimeScale", &SpinFixedInterval::ignoreTimeScale)
      .field("interval", &SpinFixedInterval::interval)
      .field("oldRealTime", &SpinFixedInterval::oldRealTime)
      .field("realDelta", &SpinFixedInterval::realDelta)
      .field("timer", &SpinFixedInterval::timer);
  reg.component<ClothFix>("ClothFix");
}

void registerActionInAnim(plat::TypeRegistry& reg) {
  using A = TqActionInAnim;
  reg.component<A>("TqActionInAnim")
      .field("objAnim", &A::objAnim)
      .field("particleObj", &A::particleObj)
      .field("poolName", &A::poolName)
      .field("prefabObj", &A::prefabObj)
      .field("spawnAnchorTag", &A::spawnAnchorTag)
      .method("SoundPop", &A::SoundPop)
      .method("PrefabPop", &A::PrefabPop)
      .method("PrefabSpawn", &A::PrefabSpawn)
      .method("DespawnThisObj", &A::DespawnThisObj)
      .method("playAnimOfObject", &A::playAnimOfObject)
      .method("particlePlay", &A::particlePlay)
      .method("particleStop", &A::particleStop)
      .method("mesageToObject", &A::mesageToObject)
      .method("sendActionStart", &A::sendActionStart)
      .method("sendActionImpact", &A::sendActionImpact)
      .method("sendActionEnd", &A::sendActionEnd);
}

}  // namespace

void registerAnimTypes(plat::TypeRegistry& reg) {
  registerCurveAnimators(reg);
  registerMotions(reg);
  registerPhysics(reg);
  registerActionInAnim(reg);
  registerObjSeqAnim<TqTabSelect>(reg);
}
