/*
 * Describes the display components to a type registry, each under a string name with pointers to
 * its data members and methods. registerVisualTypes is the entry point and passes the same
 * registry through one helper per group. No component is created here; the code only ties strings
 * to C++ members. The strings are what scenes and callers by name refer to, so a C++ member can be
 * renamed freely, but a changed string no longer matches what refers to it.
 */
#include "shell/visual/register_visual.hpp"

#include "platform/core/registry.hpp"
#include "platform/fx/particle_system.hpp"
#include "platform/render/asset_codecs.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/trail_renderer.hpp"
#include "platform/ui/canvas_renderer.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/visual/drawing.hpp"
#include "shell/visual/followers.hpp"
#include "shell/visual/gauges.hpp"
#include "shell/visual/one_purpose.hpp"
#include "shell/visual/ui_geometry.hpp"

// Properties are called by name as a pair of operations, as in the rest of
// the kit: "set_" and the name writes, "get_" and the name reads.

namespace {

// Val and FillAmount are each a reader and a writer under one C++ name, so a plain member pointer
// would be ambiguous. The static_cast to an exact signature picks the overload: void taking a
// float for set_, float and const for get_. Besides the settings, the running state isStarted is
// registered as a field too.
void registerGauges(plat::TypeRegistry& reg) {
  using G = TqGaugeLerpAnim;
  reg.component<G>("TqGaugeLerpAnim")
      .field("val", &G::val)
      .field("speed", &G::speed)
      .field("effectObject", &G::effectObject)
      .field("gaugeImage", &G::gaugeImage)
      .field("isStarted", &G::isStarted)
      .method("set_Val", static_cast<void (G::*)(float)>(&G::Val))
      .method("get_Val", static_cast<float (G::*)() const>(&G::Val))
      .method("set_FillAmount", static_cast<void (G::*)(float)>(&G::FillAmount))
      .method("get_FillAmount", static_cast<float (G::*)() const>(&G::FillAmount));

  using S = TqGaugeLerpScaleAnim;
  // The same operations as for the filled gauge, but get_FillAmount here returns the target rather
  // than what is on screen. currentVal, the eased value, is a field of its own, so the two can be
  // read separately.
  reg.component<S>("TqGaugeLerpScaleAnim")
      .field("val", &S::val)
      .field("speed", &S::speed)
      .field("effectObject", &S::effectObject)
      .field("x", &S::x)
      .field("y", &S::y)
      .field("z", &S::z)
      .field("gaugeImage", &S::gaugeImage)
      .field("currentVal", &S::currentVal)
      .field("isStarted", &S::isStarted)
      .method("set_Val", static_cast<void (S::*)(float)>(&S::Val))
      .method("get_Val", static_cast<float (S::*)() const>(&S::Val))
      .method("set_FillAmount", static_cast<void (S::*)(float)>(&S::FillAmount))
      .method("get_FillAmount", static_cast<float (S::*)() const>(&S::FillAmount));
}

// Several fields registered here are working state that the component fills itself. A value put
// into one of them before awake or enabling is replaced when that hook records its own.
void registerFollowers(plat::TypeRegistry& reg) {
  // Only the writing half is offered by name; the anchor can still be reached as the field
  // anchorObj. The cast is needed because AnchorObj is also overloaded.
  reg.component<TqLinkPosition>("TqLinkPosition")
      .field("anchorObj", &TqLinkPosition::anchorObj)
      .method("set_AnchorObj", static_cast<void (TqLinkPosition::*)(plat::GameObject*)>(&TqLinkPosition::AnchorObj));
  reg.component<TqLinkRotation>("TqLinkRotation")
      .field("anchorObj", &TqLinkRotation::anchorObj)
      .method("set_AnchorObj", static_cast<void (TqLinkRotation::*)(plat::GameObject*)>(&TqLinkRotation::AnchorObj));
  reg.component<TqWorldRotFix>("TqWorldRotFix").field("rot", &TqWorldRotFix::rot);
  // awake overwrites worldScale with the measured scale, so tolerence is the setting that lasts
  // from a scene.
  reg.component<TqWorldScaleFix>("TqWorldScaleFix")
      .field("tolerence", &TqWorldScaleFix::tolerence)
      .field("worldScale", &TqWorldScaleFix::worldScale);
  // It has no data of its own; the bare name is enough for scenes that carry it.
  reg.component<TqLocalScaleFix>("TqLocalScaleFix");
  // oldPos and readPoint belong together: resetRing sets both in awake and on each enabling, and
  // update indexes one by the other. Writing just one of them from outside would mix up the order
  // of the recorded positions.
  reg.component<TqRotateToForward>("TqRotateToForward")
      .field("rotAnchor", &TqRotateToForward::rotAnchor)
      .field("upward", &TqRotateToForward::upward)
      .field("frameCount", &TqRotateToForward::frameCount)
      .field("oldPos", &TqRotateToForward::oldPos)
      .field("readPoint", &TqRotateToForward::readPoint);

  // These numbers must match the VectorAxis enumerators, which TqFlipObject also uses directly as
  // indices into its vectors: Y is 1 and selects the second component.
  plat::registerEnumNames<VectorAxis>({{"X", 0}, {"Y", 1}, {"Z", 2}});
  reg.component<TqFlipObject>("TqFlipObject")
      .field("flipAxis", &TqFlipObject::flipAxis)
      .field("testAxis", &TqFlipObject::testAxis)
      .field("offset", &TqFlipObject::offset)
      .field("isGreater", &TqFlipObject::isGreater)
      .field("originalRot", &TqFlipObject::originalRot);
  // Apply is not registered, so placing the object is driven by onEnable and update. Setting
  // siblingIndex alone moves nothing until one of them applies it.
  reg.component<TqSiblingControl>("TqSiblingControl")
      .field("siblingIndex", &TqSiblingControl::siblingIndex)
      .field("fromLast", &TqSiblingControl::fromLast)
      .field("everyFrame", &TqSiblingControl::everyFrame)
      .field("immediatly", &TqSiblingControl::immediatly);
  // Both flags are read in awake alone, so a change after that has no effect.
  reg.component<TqPersist>("TqPersist")
      .field("killInNotStartScene", &TqPersist::killInNotStartScene)
      .field("removeThisIfSameTagExist", &TqPersist::removeThisIfSameTagExist);
}

// Call names need not equal C++ names: SetRenderMat is bound to SetRenderMatNamed. Whoever renames
// the method must leave the string as it is, or calls by the old name find nothing.
void registerDrawing(plat::TypeRegistry& reg) {
  reg.component<TqImageSetColor>("TqImageSetColor")
      .field("img", &TqImageSetColor::img)
      .field("startColor", &TqImageSetColor::startColor)
      .field("everyFrame", &TqImageSetColor::everyFrame);
  // The material travels by its resource path.
  reg.component<SetImageMaterial>("SetImageMaterial")
      .field("images", &SetImageMaterial::images)
      .method("SetRenderMat", &SetImageMaterial::SetRenderMatNamed);
  reg.component<TqCanvasToLayer>("TqCanvasToLayer").field("sortingLayerName", &TqCanvasToLayer::sortingLayerName);
  reg.component<TqParticleToLayer>("TqParticleToLayer")
      .field("ptcSystem", &TqParticleToLayer::ptcSystem)
      .field("sortingLayerName", &TqParticleToLayer::sortingLayerName);
  reg.component<RenderOrder>("RenderOrder")
      .field("orderNum", &RenderOrder::orderNum)
      .field("rend", &RenderOrder::rend)
      .field("everyFrame", &RenderOrder::everyFrame)
      .method("UpdateOrder", &RenderOrder::UpdateOrder);
  // This type and the next register a name alone, so they offer no fields or operations through
  // the registry.
  reg.component<ShaderAssign>("ShaderAssign");
  reg.component<ShaderCopyAssign>("ShaderCopyAssign");
  reg.component<BgSetting>("BgSetting")
      .field("skyMap", &BgSetting::skyMap)
      .method("UpdateLightMap", &BgSetting::UpdateLightMap);
  reg.component<TrailRenderOpt>("TrailRenderOpt")
      .field("trailRender", &TrailRenderOpt::trailRender)
      .field("mTime", &TrailRenderOpt::mTime)
      .method("TrailReset", &TrailRenderOpt::TrailReset);
  reg.component<UnscaledTimeParticle>("UnscaledTimeParticle");
  reg.component<SpriteFitToScreen>("SpriteFitToScreen").field("scaleFit", &SpriteFitToScreen::scaleFit);
  reg.component<StartAndFillRect>("StartAndFillRect")
      .field("extendSize", &StartAndFillRect::extendSize)
      .method("RectToFill", &StartAndFillRect::RectToFill);
}

void registerUiGeometry(plat::TypeRegistry& reg) {
  // start replaces mesh with a new one and update refills it from newVertices, newUV and
  // newTriangles, so geometry is supplied through those three fields.
  reg.component<CanvasMesh>("CanvasMesh")
      .field("canvasRenderer", &CanvasMesh::canvasRenderer)
      .field("material", &CanvasMesh::material)
      .field("mesh", &CanvasMesh::mesh)
      .field("newVertices", &CanvasMesh::newVertices)
      .field("newUV", &CanvasMesh::newUV)
      .field("newTriangles", &CanvasMesh::newTriangles);
  reg.component<MeshRendererToCanvasRenderer>("MeshRendererToCanvasRenderer");
  // The geometry comes from the object's MeshFilter, which leaves the material as the only
  // setting.
  reg.component<RenderMeshOnCanvas2>("RenderMeshOnCanvas2").field("material", &RenderMeshOnCanvas2::material);
  // These three are read in onEnable only; a changed value shows after the component is enabled
  // again.
  reg.component<UIMeshRenderer>("UIMeshRenderer")
      .field("mesh", &UIMeshRenderer::mesh)
      .field("material", &UIMeshRenderer::material)
      .field("scale", &UIMeshRenderer::scale);
}

void registerOnePurpose(plat::TypeRegistry& reg) {
  reg.component<TqSendMessage>("TqSendMessage")
      .field("target", &TqSendMessage::target)
      .method("SendMessageToTarget", &TqSendMessage::SendMessageToTarget);
  // Events of an animation clip call these operations, so the strings have to agree with the names
  // used in the clip.
  reg.component<AnimToTextChange>("AnimToTextChange")
      .field("textUI", &AnimToTextChange::textUI)
      .method("ChangeText", &AnimToTextChange::ChangeText)
      .method("EndAnimation", &AnimToTextChange::EndAnimation);
  reg.component<TqMeshNumberArray>("TqMeshNumberArray")
      .field("numberMeshs", &TqMeshNumberArray::numberMeshs)
      .field("numberObject", &TqMeshNumberArray::numberObject)
      .method("DisplayNumber", &TqMeshNumberArray::DisplayNumber);
  reg.component<AppVersionUI>("AppVersionUI").field("versionText", &AppVersionUI::versionText);
  reg.component<titleElementMove>("titleElementMove").field("speed", &titleElementMove::speed);
  reg.component<DisableToGC>("DisableToGC").field("gcExecute", &DisableToGC::gcExecute);
}

}  // namespace

// No type name is registered by more than one of the five helpers, so a new component belongs in
// exactly one of them.
void registerVisualTypes(plat::TypeRegistry& reg) {
  registerGauges(reg);
  registerFollowers(reg);
  registerDrawing(reg);
  registerUiGeometry(reg);
  registerOnePurpose(reg);
}
