#include "platform/registry/PlatformComponents.h"

#include "platform/input/TouchController.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/EdgeCollider2D.h"
#include "platform/physics2d/PhysicsMaterial2D.h"
#include "platform/physics2d/PolygonCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshKind.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteShape.h"
#include "platform/render/TextAnchor.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITextMesh.h"

namespace engine {

namespace {

void RegisterPhysics2D(ComponentRegistry& registry) {
  registry.RegisterEnum<BodyType2D>(
      "BodyType2D", {{"Dynamic", BodyType2D::Dynamic}, {"Kinematic", BodyType2D::Kinematic}, {"Static", BodyType2D::Static}});
  registry.RegisterPlain<PhysicsMaterial2D>("PhysicsMaterial2D")
      .Field("bounciness", &PhysicsMaterial2D::bounciness)
      .Field("friction", &PhysicsMaterial2D::friction);

  registry.Register<Rigidbody2D>("Rigidbody2D")
      .Property("bodyType", &Rigidbody2D::SetBodyType)
      .Property("mass", &Rigidbody2D::SetMass)
      .Property("gravityScale", &Rigidbody2D::SetGravityScale)
      .Property("linearDrag", &Rigidbody2D::SetLinearDrag)
      .Property("angularDrag", &Rigidbody2D::SetAngularDrag)
      .Property("velocity", &Rigidbody2D::SetVelocity)
      .Property("angularVelocity", &Rigidbody2D::SetAngularVelocity)
      .Operation("SetKinematic", &Rigidbody2D::SetKinematic)
      .Operation("SetGravityScale", &Rigidbody2D::SetGravityScale)
      .Operation("SetMass", &Rigidbody2D::SetMass);

  registry.Register<Collider2D>("Collider2D")
      .Property("isTrigger", &Collider2D::SetTrigger)
      .Property("offset", &Collider2D::SetOffset)
      .Property("material", &Collider2D::SetMaterial)
      .Operation("SetTrigger", &Collider2D::SetTrigger);
  registry.Register<CircleCollider2D>("CircleCollider2D")
      .Inherits<Collider2D>()
      .Property("radius", &CircleCollider2D::SetRadius);
  registry.Register<BoxCollider2D>("BoxCollider2D").Inherits<Collider2D>().Property("size", &BoxCollider2D::SetSize);
  registry.Register<EdgeCollider2D>("EdgeCollider2D")
      .Inherits<Collider2D>()
      .Property("points", &EdgeCollider2D::SetPoints)
      .Property("edgeRadius", &EdgeCollider2D::SetEdgeRadius);
  registry.Register<PolygonCollider2D>("PolygonCollider2D")
      .Inherits<Collider2D>()
      .Property("points", &PolygonCollider2D::SetPoints);
}

void RegisterDisplay(ComponentRegistry& registry) {
  registry.RegisterEnum<SpriteShape>("SpriteShape", {{"Circle", SpriteShape::Circle},
                                                     {"RoundedRectangle", SpriteShape::RoundedRectangle},
                                                     {"Image", SpriteShape::Image}});
  registry.RegisterEnum<MeshKind>("MeshKind", {{"Quad", MeshKind::Quad},
                                               {"Circle", MeshKind::Circle},
                                               {"Box", MeshKind::Box},
                                               {"Sphere", MeshKind::Sphere},
                                               {"Cylinder", MeshKind::Cylinder},
                                               {"Capsule", MeshKind::Capsule}});
  registry.RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                                   {"UpperCenter", TextAnchor::UpperCenter},
                                                   {"UpperRight", TextAnchor::UpperRight},
                                                   {"MiddleLeft", TextAnchor::MiddleLeft},
                                                   {"MiddleCenter", TextAnchor::MiddleCenter},
                                                   {"MiddleRight", TextAnchor::MiddleRight},
                                                   {"LowerLeft", TextAnchor::LowerLeft},
                                                   {"LowerCenter", TextAnchor::LowerCenter},
                                                   {"LowerRight", TextAnchor::LowerRight}});
  registry.RegisterEnum<TextAlignment>(
      "TextAlignment",
      {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}});
  registry.RegisterEnum<ParticleSystem::SimulationSpace>(
      "ParticleSimulationSpace",
      {{"Local", ParticleSystem::SimulationSpace::Local}, {"World", ParticleSystem::SimulationSpace::World}});
  registry.RegisterPlain<ParticleSystem::Range>("ParticleRange")
      .Field("min", &ParticleSystem::Range::min)
      .Field("max", &ParticleSystem::Range::max);

  // clipPlanes is [near, far] in one field, so that the two are checked together.
  registry.Register<Camera>("Camera")
      .Property("fieldOfView", &Camera::SetFieldOfView)
      .Property("clipPlanes", [](Camera& camera, Vector2 planes) { camera.SetClipPlanes(planes.x, planes.y); })
      .Property("backgroundColor", &Camera::SetBackgroundColor);

  registry.Register<SpriteRenderer>("SpriteRenderer")
      .Property("color", &SpriteRenderer::SetColor)
      .Property("shape", &SpriteRenderer::SetShape)
      .Property("image", &SpriteRenderer::SetImage)
      .Property("cornerRadius", &SpriteRenderer::SetCornerRadius)
      .Property("size", &SpriteRenderer::SetSize)
      .Property("sortingOrder", &SpriteRenderer::SetSortingOrder)
      .Property("flipX", &SpriteRenderer::SetFlipX)
      .Operation("SetAlpha", &SpriteRenderer::SetAlpha)
      .Operation("SetImage", &SpriteRenderer::SetImage)
      .Operation("SetFlipX", &SpriteRenderer::SetFlipX)
      .Operation("SetSortingOrder", &SpriteRenderer::SetSortingOrder);

  registry.Register<MeshRenderer>("MeshRenderer")
      .Property("mesh", &MeshRenderer::SetMesh)
      .Property("color", &MeshRenderer::SetMaterialColor)
      .Property("size", &MeshRenderer::SetSize)
      .Property("sortingOrder", &MeshRenderer::SetSortingOrder)
      .Operation("SetSortingOrder", &MeshRenderer::SetSortingOrder);

  registry.Register<TextMesh>("TextMesh")
      .Property("text", &TextMesh::SetText)
      .Property("color", &TextMesh::SetColor)
      .Property("fontSize", &TextMesh::SetFontSize)
      .Property("characterSize", &TextMesh::SetCharacterSize)
      .Property("fontName", &TextMesh::SetFontName)
      .Property("anchor", &TextMesh::SetAnchor)
      .Property("alignment", &TextMesh::SetAlignment)
      .Property("sortingOrder", &TextMesh::SetSortingOrder)
      .Property("maxWidth", &TextMesh::SetMaxWidth)
      .Property("outlineColor", &TextMesh::SetOutlineColor)
      .Operation("SetText", &TextMesh::SetText)
      .Operation("SetAlpha", &TextMesh::SetAlpha);

  using Range = ParticleSystem::Range;
  registry.Register<ParticleSystem>("ParticleSystem")
      .Property("maxParticles", &ParticleSystem::SetMaxParticles)
      .Property("emissionRate", &ParticleSystem::SetEmissionRate)
      .Property("duration", &ParticleSystem::SetDuration)
      .Property("looping", &ParticleSystem::SetLooping)
      .Property("playOnAwake", &ParticleSystem::SetPlayOnAwake)
      .Property("startLifetime", [](ParticleSystem& p, Range r) { p.SetStartLifetime(r.min, r.max); })
      .Property("startSpeed", [](ParticleSystem& p, Range r) { p.SetStartSpeed(r.min, r.max); })
      .Property("startSize", [](ParticleSystem& p, Range r) { p.SetStartSize(r.min, r.max); })
      .Property("startColor", &ParticleSystem::SetStartColor)
      .Property("colorOverLifetime", &ParticleSystem::SetColorOverLifetime)
      .Property("gravityModifier", &ParticleSystem::SetGravityModifier)
      .Property("gravity", &ParticleSystem::SetGravity)
      .Property("simulationSpace", &ParticleSystem::SetSimulationSpace)
      .Property("emitDirection", &ParticleSystem::SetEmitDirection)
      .Property("spreadDegrees", &ParticleSystem::SetSpreadDegrees)
      .Property("shapeRadius", &ParticleSystem::SetShapeRadius)
      .Operation("Play", &ParticleSystem::Play)
      .Operation("Stop", [](ParticleSystem& p) { p.Stop(); })
      .Operation("Clear", &ParticleSystem::Clear)
      .Operation("Emit", [](ParticleSystem& p, int count) { p.Emit(count); });
}

void RegisterUi(ComponentRegistry& registry) {
  registry.RegisterEnum<Canvas::ScaleMode>("CanvasScaleMode",
                                           {{"ConstantPixelSize", Canvas::ScaleMode::ConstantPixelSize},
                                            {"ScaleWithScreenSize", Canvas::ScaleMode::ScaleWithScreenSize}});
  registry.RegisterEnum<Image::Type>(
      "ImageType", {{"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced}, {"Filled", Image::Type::Filled}});
  registry.RegisterEnum<Image::FillMethod>("ImageFillMethod", {{"Horizontal", Image::FillMethod::Horizontal},
                                                               {"Vertical", Image::FillMethod::Vertical},
                                                               {"Radial90", Image::FillMethod::Radial90},
                                                               {"Radial180", Image::FillMethod::Radial180},
                                                               {"Radial360", Image::FillMethod::Radial360}});
  registry.RegisterEnum<Image::FillOrigin>("ImageFillOrigin", {{"Left", Image::FillOrigin::Left},
                                                               {"Right", Image::FillOrigin::Right},
                                                               {"Bottom", Image::FillOrigin::Bottom},
                                                               {"Top", Image::FillOrigin::Top}});

  registry.Register<Canvas>("Canvas")
      .Property("scaleMode", &Canvas::SetScaleMode)
      .Property("referenceResolution", &Canvas::SetReferenceResolution)
      .Property("matchWidthOrHeight", &Canvas::SetMatchWidthOrHeight)
      .Property("constantScaleFactor", &Canvas::SetConstantScaleFactor)
      .Property("sortingOrder", &Canvas::SetSortingOrder);
  registry.Register<RectTransform>("RectTransform")
      .Property("anchorMin", &RectTransform::SetAnchorMin)
      .Property("anchorMax", &RectTransform::SetAnchorMax)
      .Property("pivot", &RectTransform::SetPivot)
      .Property("anchoredPosition", &RectTransform::SetAnchoredPosition)
      .Property("sizeDelta", &RectTransform::SetSizeDelta);

  registry.Register<Graphic>("Graphic")
      .Property("color", &Graphic::SetColor)
      .Property("raycastTarget", &Graphic::SetRaycastTarget)
      .Operation("SetAlpha", &Graphic::SetAlpha);
  registry.Register<Image>("Image")
      .Inherits<Graphic>()
      .Property("sprite", &Image::SetSpriteName)
      .Property("imageType", &Image::SetType)
      .Property("fillMethod", &Image::SetFillMethod)
      .Property("fillOrigin", &Image::SetFillOrigin)
      .Property("fillClockwise", &Image::SetFillClockwise)
      .Property("fillAmount", &Image::SetFillAmount)
      .Property("preserveAspect", &Image::SetPreserveAspect)
      .Operation("SetFillAmount", &Image::SetFillAmount)
      .Operation("SetSprite", &Image::SetSpriteName);
  registry.Register<Text>("Text")
      .Inherits<Graphic>()
      .Property("text", &Text::SetText)
      .Property("fontSize", &Text::SetFontSize)
      .Property("fontName", &Text::SetFontName)
      .Property("alignment", &Text::SetAlignment)
      .Operation("SetText", &Text::SetText);
  registry.Register<UITextMesh>("UITextMesh")
      .Inherits<Graphic>()
      .Property("richText", &UITextMesh::SetRichTextEnabled)
      .Property("text", &UITextMesh::SetText)
      .Property("fontSize", &UITextMesh::SetFontSize)
      .Property("fontName", &UITextMesh::SetFontName)
      .Property("alignment", &UITextMesh::SetAlignment)
      .Operation("SetText", &UITextMesh::SetText);

  registry.Register<Button>("Button")
      .Field("onClick", &Button::onClick)
      .Property("interactable", &Button::SetInteractable)
      .Property("normalColor", &Button::SetNormalColor)
      .Property("pressedColor", &Button::SetPressedColor)
      .Property("disabledColor", &Button::SetDisabledColor)
      .Property("targetGraphic", [](Button& b, Ref<Graphic> graphic) { b.SetTargetGraphic(graphic.Get()); })
      .Operation("Click", &Button::Click)
      .Operation("SetInteractable", &Button::SetInteractable);
}

}  // namespace

// The touch library's controller: notifications are raised only while one is enabled.
void RegisterInput(ComponentRegistry& registry) { registry.Register<TouchController>("TouchController"); }

void RegisterPlatformComponents(ComponentRegistry& registry) {
  RegisterPhysics2D(registry);
  RegisterDisplay(registry);
  RegisterUi(registry);
  RegisterInput(registry);
}

}  // namespace engine
