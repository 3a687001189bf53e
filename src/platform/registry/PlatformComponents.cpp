/*
 * Fills a ComponentRegistry with the names that authoring files use for the platform's components,
 * enums and small records. One entry point runs the layers in turn against the same registry, some
 * defined here and others by the component or module itself. Each registration ties a name in the
 * file to a setter, member or operation, and a range chained to it limits the numbers a file may
 * give. Code that calls the setters directly does not pass through these ranges.
 */
#include "platform/registry/PlatformComponents.h"

#include "platform/anim/AnimationRegistration.h"
#include "platform/core/Space.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "platform/input/TouchController.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/EdgeCollider2D.h"
#include "platform/physics2d/PhysicsMaterial2D.h"
#include "platform/physics2d/PolygonCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/physics3d/Physics3DRegistration.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshKind.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteShape.h"
#include "platform/render/TextAnchor.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/Easing.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITextMesh.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/VirtualCamera.h"

namespace engine {

namespace {

// A Range belongs to the entry declared just before it, so a new entry must not be inserted
// between a property and its Range. A mass of 0 in a file, for example, fails with "expected a
// number from 0.001 to 1000000, got 0".
void RegisterPhysics2D(ComponentRegistry& registry) {
  registry.RegisterEnum<BodyType2D>(
      "BodyType2D", {{"Dynamic", BodyType2D::Dynamic}, {"Kinematic", BodyType2D::Kinematic}, {"Static", BodyType2D::Static}});
  // Plain data with no scene references, so it can be written back to JSON. Friction may go above
  // 1 while bounciness may not: 1.2 is accepted for the first and refused for the second.
  registry.RegisterPlain<PhysicsMaterial2D>("PhysicsMaterial2D")
      .Field("bounciness", &PhysicsMaterial2D::bounciness).Range(0, 1)
      .Field("friction", &PhysicsMaterial2D::friction).Range(0, 10);

  // Ranges test each number on its own, not the length of a vector: a velocity of [1000, 1000]
  // passes although its speed is about 1414. On an operation the range covers the constant written
  // in a listener entry; an argument handed on from the list is forwarded by BindListener without
  // a range check. The mass and gravityScale limits appear twice, as property and as operation,
  // and have to be changed together.
  registry.Register<Rigidbody2D>("Rigidbody2D")
      .Property("bodyType", &Rigidbody2D::SetBodyType)
      .Property("mass", &Rigidbody2D::SetMass).Range(1e-3, 1e6)
      .Property("gravityScale", &Rigidbody2D::SetGravityScale).Range(-100, 100)
      .Property("linearDrag", &Rigidbody2D::SetLinearDrag).Range(0, 1000)
      .Property("angularDrag", &Rigidbody2D::SetAngularDrag).Range(0, 1000)
      .Property("velocity", &Rigidbody2D::SetVelocity).Range(-1000, 1000)
      .Property("angularVelocity", &Rigidbody2D::SetAngularVelocity).Range(-1e5, 1e5)
      .Operation("SetKinematic", &Rigidbody2D::SetKinematic)
      .Operation("SetGravityScale", &Rigidbody2D::SetGravityScale).Range(-100, 100)
      .Operation("SetMass", &Rigidbody2D::SetMass).Range(1e-3, 1e6);

  // Holds what the 2D shapes below share. They name it through Inherits instead of repeating
  // isTrigger, offset and material, so a change here concerns each of them.
  registry.Register<Collider2D>("Collider2D")
      .Property("isTrigger", &Collider2D::SetTrigger)
      .Property("offset", &Collider2D::SetOffset).Range(-1e4, 1e4)
      .Property("material", &Collider2D::SetMaterial)
      .Operation("SetTrigger", &Collider2D::SetTrigger);
  // The lower bound is above zero, so a file cannot ask for a circle without an area.
  registry.Register<CircleCollider2D>("CircleCollider2D")
      .Inherits<Collider2D>()
      .Property("radius", &CircleCollider2D::SetRadius).Range(1e-3, 100);
  // Both numbers of the size are checked: [2, 0] is refused at its second number, because 0 is
  // below 0.001.
  registry.Register<BoxCollider2D>("BoxCollider2D").Inherits<Collider2D>().Property("size", &BoxCollider2D::SetSize).Range(1e-3, 1e4);
  // Unlike a circle's radius, edgeRadius may be 0. The range on points covers each coordinate of
  // each point; it does not limit how many points there are.
  registry.Register<EdgeCollider2D>("EdgeCollider2D")
      .Inherits<Collider2D>()
      .Property("points", &EdgeCollider2D::SetPoints).Range(-1e4, 1e4)
      .Property("edgeRadius", &EdgeCollider2D::SetEdgeRadius).Range(0, 100);
  // The range only bounds the coordinates. It says nothing about the number of points or the shape
  // they form.
  registry.Register<PolygonCollider2D>("PolygonCollider2D")
      .Inherits<Collider2D>()
      .Property("points", &PolygonCollider2D::SetPoints).Range(-1e4, 1e4);
}

void RegisterDisplay(ComponentRegistry& registry) {
  // The strings are what files contain, so renaming one breaks the files that use it, while
  // renaming the C++ enumerator alone does not.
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
  // Separate from TextAnchor: TextMesh has a property for each, and the two sets of names do not
  // overlap.
  registry.RegisterEnum<TextAlignment>(
      "TextAlignment",
      {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}});
  // Registered under a longer name than the nested C++ type has; the same goes for ParticleRange
  // below.
  registry.RegisterEnum<ParticleSystem::SimulationSpace>(
      "ParticleSimulationSpace",
      {{"Local", ParticleSystem::SimulationSpace::Local}, {"World", ParticleSystem::SimulationSpace::World}});
  // These wide limits are the record's own. A property that takes the record narrows them further,
  // because a range check descends into the members of an object: {"min": 0.5, "max": 70} fits
  // here but fails as a startLifetime, whose limit is 60, at "max".
  registry.RegisterPlain<ParticleSystem::Range>("ParticleRange")
      .Field("min", &ParticleSystem::Range::min).Range(-1e4, 1e4)
      .Field("max", &ParticleSystem::Range::max).Range(-1e4, 1e4);

  // clipPlanes is [near, far] in one field, so that the two are checked together.
  registry.Register<Camera>("Camera")
      .Property("fieldOfView", &Camera::SetFieldOfView).Range(1, 179)
      .Property("clipPlanes", [](Camera& camera, Vector2 planes) { camera.SetClipPlanes(planes.x, planes.y); }).Range(1e-4, 1e6)
      .Property("backgroundColor", &Camera::SetBackgroundColor);

  // The sortingOrder limits are those of a signed 16-bit integer and are repeated wherever a
  // sortingOrder is registered in this file, for properties and operations alike, so they should
  // change together. A size of 0 is accepted here, whereas BoxCollider2D starts at 0.001.
  registry.Register<SpriteRenderer>("SpriteRenderer")
      .Property("color", &SpriteRenderer::SetColor)
      .Property("shape", &SpriteRenderer::SetShape)
      .Property("image", &SpriteRenderer::SetImage)
      .Property("cornerRadius", &SpriteRenderer::SetCornerRadius).Range(0, 1e4)
      .Property("size", &SpriteRenderer::SetSize).Range(0, 1e4)
      .Property("sortingOrder", &SpriteRenderer::SetSortingOrder).Range(-32768, 32767)
      .Property("flipX", &SpriteRenderer::SetFlipX)
      .Operation("SetAlpha", &SpriteRenderer::SetAlpha)
      .Operation("SetImage", &SpriteRenderer::SetImage)
      .Operation("SetFlipX", &SpriteRenderer::SetFlipX)
      .Operation("SetSortingOrder", &SpriteRenderer::SetSortingOrder).Range(-32768, 32767);

  // The file's "color" goes to the material colour; the names in files need not match the setter
  // names.
  registry.Register<MeshRenderer>("MeshRenderer")
      .Property("mesh", &MeshRenderer::SetMesh)
      .Property("color", &MeshRenderer::SetMaterialColor)
      .Property("size", &MeshRenderer::SetSize).Range(0, 1e4)
      .Property("sortingOrder", &MeshRenderer::SetSortingOrder).Range(-32768, 32767)
      .Operation("SetSortingOrder", &MeshRenderer::SetSortingOrder).Range(-32768, 32767);

  // fontSize and characterSize both exclude zero, while maxWidth accepts it. The range on SetAlpha
  // limits a listener's constant to 0 to 1.
  registry.Register<TextMesh>("TextMesh")
      .Property("text", &TextMesh::SetText)
      .Property("color", &TextMesh::SetColor)
      .Property("fontSize", &TextMesh::SetFontSize).Range(1, 512)
      .Property("characterSize", &TextMesh::SetCharacterSize).Range(1e-5, 100)
      .Property("fontName", &TextMesh::SetFontName)
      .Property("anchor", &TextMesh::SetAnchor)
      .Property("alignment", &TextMesh::SetAlignment)
      .Property("sortingOrder", &TextMesh::SetSortingOrder).Range(-32768, 32767)
      .Property("maxWidth", &TextMesh::SetMaxWidth).Range(0, 1000)
      .Property("outlineColor", &TextMesh::SetOutlineColor)
      .Operation("SetText", &TextMesh::SetText)
      .Operation("SetAlpha", &TextMesh::SetAlpha).Range(0, 1);

  using Range = ParticleSystem::Range;
  // A property delivers one value, so the lambdas for lifetime, speed and size unpack a min and
  // max record into the two arguments the setter takes. Stop and Emit also go through lambdas,
  // which fix their argument lists to forms an operation may have: none for Stop, one int for
  // Emit. A constant count for Emit has the same upper limit as maxParticles, 10000.
  registry.Register<ParticleSystem>("ParticleSystem")
      .Property("maxParticles", &ParticleSystem::SetMaxParticles).Range(0, 10000)
      .Property("emissionRate", &ParticleSystem::SetEmissionRate).Range(0, 10000)
      .Property("duration", &ParticleSystem::SetDuration).Range(0, 3600)
      .Property("looping", &ParticleSystem::SetLooping)
      .Property("playOnAwake", &ParticleSystem::SetPlayOnAwake)
      .Property("startLifetime", [](ParticleSystem& p, Range r) { p.SetStartLifetime(r.min, r.max); }).Range(0, 60)
      .Property("startSpeed", [](ParticleSystem& p, Range r) { p.SetStartSpeed(r.min, r.max); }).Range(-1000, 1000)
      .Property("startSize", [](ParticleSystem& p, Range r) { p.SetStartSize(r.min, r.max); }).Range(0, 100)
      .Property("startColor", &ParticleSystem::SetStartColor)
      .Property("colorOverLifetime", &ParticleSystem::SetColorOverLifetime)
      .Property("gravityModifier", &ParticleSystem::SetGravityModifier).Range(-100, 100)
      .Property("gravity", &ParticleSystem::SetGravity).Range(-1000, 1000)
      .Property("simulationSpace", &ParticleSystem::SetSimulationSpace)
      .Property("emitDirection", &ParticleSystem::SetEmitDirection).Range(-1e3, 1e3)
      .Property("spreadDegrees", &ParticleSystem::SetSpreadDegrees).Range(0, 360)
      .Property("shapeRadius", &ParticleSystem::SetShapeRadius).Range(0, 1e4)
      .Operation("Play", &ParticleSystem::Play)
      .Operation("Stop", [](ParticleSystem& p) { p.Stop(); })
      .Operation("Clear", &ParticleSystem::Clear)
      .Operation("Emit", [](ParticleSystem& p, int count) { p.Emit(count); }).Range(0, 10000);
}

void RegisterUi(ComponentRegistry& registry) {
  // The nested enums get registered names that include their owner, such as CanvasScaleMode for
  // Canvas::ScaleMode and ImageType for Image::Type. Registering them under the bare C++ names
  // would lose that distinction.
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

  // Both numbers of referenceResolution must be at least 1, which rules out zero and negative
  // sizes. constantScaleFactor is likewise kept above zero.
  registry.Register<Canvas>("Canvas")
      .Property("scaleMode", &Canvas::SetScaleMode)
      .Property("referenceResolution", &Canvas::SetReferenceResolution).Range(1, 16384)
      .Property("matchWidthOrHeight", &Canvas::SetMatchWidthOrHeight).Range(0, 1)
      .Property("constantScaleFactor", &Canvas::SetConstantScaleFactor).Range(1e-3, 1e3)
      .Property("sortingOrder", &Canvas::SetSortingOrder).Range(-32768, 32767);
  // Anchors stay within 0 to 1 on each axis, but the pivot may lie outside that span: [1.5, 0.5]
  // is valid as a pivot and refused as an anchor. anchorMin and anchorMax are separate fields, so
  // a range check sees one without the other.
  registry.Register<RectTransform>("RectTransform")
      .Property("anchorMin", &RectTransform::SetAnchorMin).Range(0, 1)
      .Property("anchorMax", &RectTransform::SetAnchorMax).Range(0, 1)
      .Property("pivot", &RectTransform::SetPivot).Range(-10, 10)
      .Property("anchoredPosition", &RectTransform::SetAnchoredPosition).Range(-1e5, 1e5)
      .Property("sizeDelta", &RectTransform::SetSizeDelta).Range(-1e5, 1e5);

  // The base that Image, Text and UITextMesh name below, which is why none of them lists color,
  // raycastTarget or SetAlpha itself.
  registry.Register<Graphic>("Graphic")
      .Property("color", &Graphic::SetColor)
      .Property("raycastTarget", &Graphic::SetRaycastTarget)
      .Operation("SetAlpha", &Graphic::SetAlpha).Range(0, 1);
  // The sprite is given by name, and the property "sprite" and the operation "SetSprite" lead to
  // the same setter. A listener can therefore swap the picture at run time just as the file sets
  // it at load.
  registry.Register<Image>("Image")
      .Inherits<Graphic>()
      .Property("sprite", &Image::SetSpriteName)
      .Property("imageType", &Image::SetType)
      .Property("fillMethod", &Image::SetFillMethod)
      .Property("fillOrigin", &Image::SetFillOrigin)
      .Property("fillClockwise", &Image::SetFillClockwise)
      .Property("fillAmount", &Image::SetFillAmount).Range(0, 1)
      .Property("preserveAspect", &Image::SetPreserveAspect)
      .Operation("SetFillAmount", &Image::SetFillAmount)
      .Operation("SetSprite", &Image::SetSpriteName);
  // Accepts the same fontSize limits as TextMesh, but has no anchor, characterSize or
  // sortingOrder.
  registry.Register<Text>("Text")
      .Inherits<Graphic>()
      .Property("text", &Text::SetText)
      .Property("fontSize", &Text::SetFontSize).Range(1, 512)
      .Property("fontName", &Text::SetFontName)
      .Property("alignment", &Text::SetAlignment)
      .Operation("SetText", &Text::SetText);
  // Takes the same fields as Text plus richText. The two are registered independently, so a limit
  // changed in one does not carry over to the other.
  registry.Register<UITextMesh>("UITextMesh")
      .Inherits<Graphic>()
      .Property("richText", &UITextMesh::SetRichTextEnabled)
      .Property("text", &UITextMesh::SetText)
      .Property("fontSize", &UITextMesh::SetFontSize).Range(1, 512)
      .Property("fontName", &UITextMesh::SetFontName)
      .Property("alignment", &UITextMesh::SetAlignment)
      .Operation("SetText", &UITextMesh::SetText);

  // onClick is bound as a member because its value is a JSON array of listener entries, which are
  // added to the list rather than passed to a setter. targetGraphic is decoded as a reference,
  // since it names a component in the same file, and the lambda unwraps it to the pointer the
  // setter takes. Offering Click as an operation lets another listener list trigger this button.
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

namespace {

// Enums that components of several layers take in their fields.
void RegisterSharedEnums(ComponentRegistry& registry) {
  registry.RegisterEnum<Space>("Space", {{"World", Space::World}, {"Self", Space::Self}});
  // Only the names listed here can be written in a file, so a new easing needs an entry in this
  // table besides its enumerator.
  registry.RegisterEnum<Easing>("Easing", {{"Linear", Easing::Linear},
                                           {"InQuad", Easing::InQuad},
                                           {"OutQuad", Easing::OutQuad},
                                           {"InOutQuad", Easing::InOutQuad},
                                           {"InCubic", Easing::InCubic},
                                           {"OutCubic", Easing::OutCubic},
                                           {"InOutCubic", Easing::InOutCubic},
                                           {"InSine", Easing::InSine},
                                           {"OutSine", Easing::OutSine},
                                           {"InOutSine", Easing::InOutSine},
                                           {"InBack", Easing::InBack},
                                           {"OutBack", Easing::OutBack},
                                           {"OutElastic", Easing::OutElastic},
                                           {"OutBounce", Easing::OutBounce}});
}

}  // namespace

// Shared enums are registered first, ahead of the layers whose fields take them. A new component
// has to be reached from this function, through one of the layer functions or its own Register, to
// be included in this set.
void RegisterPlatformComponents(ComponentRegistry& registry) {
  RegisterSharedEnums(registry);
  RegisterPhysics2D(registry);
  RegisterPhysics3DComponents(registry);
  RegisterAnimationComponents(registry);
  RegisterDisplay(registry);
  RegisterUi(registry);
  // Unlike the other layer functions defined in this file, this one has external linkage, so it
  // can also be called by itself.
  RegisterInput(registry);
  // The last three register themselves through static functions, which keeps their field lists
  // with the classes.
  FeedbackPlayer::Register(registry);
  VirtualCamera::Register(registry);
  CameraBrain::Register(registry);
}

}  // namespace engine
