#include "platform/render/WorldPass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/CameraView.h"
#include "platform/render/ImagePainter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderColor.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ShapePainter.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TextPainter.h"

namespace engine {

namespace {

bool DrawsNow(const Component& c) {
  return c.Enabled() && !c.IsMarkedForDestroy() && c.gameObject().ActiveInHierarchy();
}

// Sprites, texts and particles blend with what is behind them, like transparent meshes.
constexpr int kFlatQueue = Material::kTransparentQueue;

}  // namespace

WorldPass::WorldPass(ShapePainter& shapes, TextPainter& text, ImagePainter& images)
    : shapes_(&shapes), text_(&text), images_(&images) {}

void WorldPass::Add(Component& component, DrawnKind kind) {
  if (!DrawsNow(component)) return;
  const std::uint64_t creation = component.CreationIndex();
  switch (kind) {
    case DrawnKind::Sprite:
      items_.push_back({static_cast<SpriteRenderer&>(component).SortingOrder(), kFlatQueue, creation, kind, &component});
      break;
    case DrawnKind::Mesh: {
      const auto& mesh = static_cast<MeshRenderer&>(component);
      items_.push_back({mesh.SortingOrder(), mesh.RenderedMaterial().RenderQueue(), creation, kind, &component});
      break;
    }
    case DrawnKind::WorldText:
      items_.push_back({static_cast<TextMesh&>(component).SortingOrder(), kFlatQueue, creation, kind, &component});
      break;
    case DrawnKind::Particles:
      if (!static_cast<ParticleSystem&>(component).Particles().empty())
        items_.push_back({kParticleSortingOrder, kFlatQueue, creation, kind, &component});
      break;
    default:
      break;
  }
}

void WorldPass::Draw(const CameraView& view, RenderStats& stats) {
  view_ = &view;
  stats_ = &stats;
  // Creation indices are unique, so this order is total and std::sort (which, unlike
  // std::stable_sort, needs no scratch memory) gives the stable order.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.queue != b.queue) return a.queue < b.queue;
    return a.creation < b.creation;
  });
  for (const Item& item : items_) DrawItem(item);
}

void WorldPass::DrawItem(const Item& item) {
  switch (item.kind) {
    case DrawnKind::Sprite: return DrawSprite(static_cast<const SpriteRenderer&>(*item.component));
    case DrawnKind::Mesh: return DrawMesh(static_cast<const MeshRenderer&>(*item.component));
    case DrawnKind::WorldText: return DrawText(static_cast<const TextMesh&>(*item.component));
    case DrawnKind::Particles: return DrawParticles(static_cast<const ParticleSystem&>(*item.component));
    default: return;
  }
}

bool WorldPass::Project(Vector3 world, OnScreen& out) const {
  const Vector3 screen = view_->WorldToScreen(world);
  if (screen.z < view_->NearPlane() || screen.z > view_->FarPlane()) return false;
  out = {{screen.x, view_->ScreenHeight() - screen.y}, view_->PixelsPerUnitAt(screen.z)};
  return true;
}

void WorldPass::DrawSprite(const SpriteRenderer& sprite) {
  const Transform& transform = sprite.transform();
  OnScreen p{};
  if (!Project(transform.Position(), p)) return;
  const Vector2 size = sprite.WorldSize() * p.pixelsPerUnit;
  const bool round = sprite.Shape() == SpriteShape::Circle && size.x == size.y;
  const float angle = round ? 0 : -view_->ScreenAngle(transform.Rotation());
  const Placement at{p.at, size.x / 2, size.y / 2, angle};
  const SDL_Color color = ToSdlColor(sprite.GetColor());
  switch (sprite.Shape()) {
    case SpriteShape::Circle: shapes_->Ellipse(at, color); break;
    case SpriteShape::RoundedRectangle:
      shapes_->RoundedRect(at, sprite.CornerRadius() * std::min(size.x, size.y), color);
      break;
    case SpriteShape::Image: images_->Draw(sprite.ImageName(), at, color, sprite.FlipX()); break;
  }
  ++stats_->items;
}

void WorldPass::DrawMesh(const MeshRenderer& mesh) {
  const Transform& transform = mesh.transform();
  OnScreen p{};
  if (!Project(transform.Position(), p)) return;
  const Vector3 scale = transform.LossyScale();
  const float width = mesh.Size().x * std::abs(scale.x) * p.pixelsPerUnit;
  const float height = mesh.Size().y * std::abs(scale.y) * p.pixelsPerUnit;
  const SDL_Color color = ToSdlColor(mesh.RenderedMaterial().MainColor());
  const MeshKind kind = mesh.Mesh();
  if (kind == MeshKind::Sphere) {
    shapes_->Ball({p.at, width / 2, height / 2, 0}, color);
  } else if (kind == MeshKind::Cylinder) {
    shapes_->Coin({p.at, width / 2, width / 2, 0}, color);  // face on: its diameter is the x size
  } else {
    const Placement at{p.at, width / 2, height / 2, -view_->ScreenAngle(transform.Rotation())};
    if (kind == MeshKind::Circle) shapes_->Ellipse(at, color);
    else if (kind == MeshKind::Capsule) shapes_->RoundedRect(at, std::min(width, height) / 2, color);
    else shapes_->Rect(at, color);  // Quad, Box
  }
  ++stats_->items;
}

void WorldPass::DrawText(const TextMesh& text) {
  if (text.GetText().empty()) return;
  const Transform& transform = text.transform();
  OnScreen p{};
  if (!Project(transform.Position(), p)) return;
  const Vector3 scale = transform.LossyScale();
  const float lineHeight = static_cast<float>(text.FontSize()) * text.CharacterSize() * p.pixelsPerUnit * std::abs(scale.y);
  if (lineHeight < 1) return;  // too small to read
  TextBlockStyle style;
  style.fontName = text.FontName();
  style.pixelSize = static_cast<int>(std::lround(lineHeight));
  style.scaleY = lineHeight / static_cast<float>(style.pixelSize);
  style.scaleX = style.scaleY * std::abs(scale.x) / std::abs(scale.y);
  style.lineStep = lineHeight;
  style.anchor = text.Anchor();
  style.alignment = text.Alignment();
  style.maxWidth = text.MaxWidth() * p.pixelsPerUnit * std::abs(scale.x);
  style.outline = ToSdlColor(text.OutlineColor());
  style.outline.a = static_cast<Uint8>(style.outline.a * text.GetColor().a);  // fades with the text
  const TextRunView run{text.GetText(), ToSdlColor(text.GetColor())};
  if (text_->Draw({&run, 1}, style, p.at, -view_->ScreenAngle(transform.Rotation()))) ++stats_->items;
}

void WorldPass::DrawParticles(const ParticleSystem& system) {
  const bool local = system.GetSimulationSpace() == ParticleSystem::SimulationSpace::Local;
  const Matrix4x4 toWorld = local ? system.transform().LocalToWorld() : Matrix4x4::Identity();
  for (const Particle& particle : system.Particles()) {
    OnScreen p{};
    if (!Project(local ? toWorld.MultiplyPoint(particle.position) : particle.position, p)) continue;
    const float radius = particle.size * p.pixelsPerUnit / 2;
    shapes_->Ellipse({p.at, radius, radius, 0}, ToSdlColor(particle.color), /*mayStamp=*/false);
    ++stats_->items;
  }
}

}  // namespace engine
