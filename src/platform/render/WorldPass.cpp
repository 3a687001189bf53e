#include "platform/render/WorldPass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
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

// Sprites, texts and particles blend with what is behind them, like transparent meshes.
constexpr int kFlatQueue = Material::kTransparentQueue;
// Past this many sorting keys met, the key list starts again (keys are found by a linear walk).
constexpr std::size_t kMaxKeptKeys = 64;

// With thousands of balls the components, their objects and their transforms lie strewn over the
// heap, and each read needs the one before it (list entry, component, object). So the gather asks
// for the components some entries ahead and, once those have arrived, for their transforms half
// as far ahead: the misses of several items overlap instead of following one another.
constexpr std::size_t kFetchComponentsAhead = 8;
constexpr std::size_t kFetchTransformsAhead = 4;

void FetchTransformOf(const Component* component) {
  if (component) __builtin_prefetch(&component->transform());
}

}  // namespace

WorldPass::WorldPass(ShapePainter& shapes, TextPainter& text, ImagePainter& images)
    : shapes_(&shapes), text_(&text), images_(&images) {
  // The key list is dropped once it passes kMaxKeptKeys, so this much room is all it ever needs.
  keys_.reserve(kMaxKeptKeys + 1);
  keyOrder_.reserve(kMaxKeptKeys + 1);
}

void WorldPass::Gather(const Scene& scene) {
  using IndexOf = Scene::IndexOf;
  const ComponentList* lists[] = {
      &scene.Index<SpriteRenderer>(IndexOf::Enabled), &scene.Index<MeshRenderer>(IndexOf::Enabled),
      &scene.Index<TextMesh>(IndexOf::Enabled), &scene.Index<ParticleSystem>(IndexOf::Enabled)};
  constexpr std::size_t kKinds = static_cast<std::size_t>(Kind::Count);
  std::size_t at[kKinds] = {};
  gathered_.clear();
  // Room for every slot of the scene's lists: the gathered list grows only when those lists
  // have grown (when components were added), never at a frame that merely shows more of them.
  std::size_t slots = 0;
  for (const ComponentList* list : lists) slots += list->Entries().capacity();
  gathered_.reserve(slots);
  // A merge of the per-kind lists by creation index gives the creation order of them all.
  for (;;) {
    std::size_t pick = kKinds;
    std::uint64_t first = 0;
    for (std::size_t k = 0; k < kKinds; ++k) {
      const auto& entries = lists[k]->Entries();
      while (at[k] < entries.size() && !entries[at[k]].component) ++at[k];
      if (at[k] < entries.size() && (pick == kKinds || entries[at[k]].creation < first)) {
        pick = k;
        first = entries[at[k]].creation;
      }
    }
    if (pick == kKinds) break;
    const auto& entries = lists[pick]->Entries();
    if (at[pick] + kFetchComponentsAhead < entries.size())
      __builtin_prefetch(entries[at[pick] + kFetchComponentsAhead].component);
    if (at[pick] + kFetchTransformsAhead < entries.size()) FetchTransformOf(entries[at[pick] + kFetchTransformsAhead].component);
    Take(*entries[at[pick]++].component, static_cast<Kind>(pick));
  }
  PutInKeyOrder();
}

void WorldPass::Take(Component& component, Kind kind) {
  if (component.IsMarkedForDestroy()) return;
  Item item{};
  item.kind = kind;
  item.component = &component;
  item.queue = kFlatQueue;
  switch (kind) {
    case Kind::Sprite: Record(static_cast<const SpriteRenderer&>(component), item); break;
    case Kind::Mesh: Record(static_cast<const MeshRenderer&>(component), item); break;
    case Kind::WorldText: item.order = static_cast<TextMesh&>(component).SortingOrder(); break;
    case Kind::Particles:
      if (static_cast<ParticleSystem&>(component).Particles().empty()) return;
      item.order = kParticleSortingOrder;
      break;
    case Kind::Count: return;
  }
  item.key = KeyOf(item.order, item.queue);
  gathered_.push_back(item);
}

void WorldPass::Record(const SpriteRenderer& sprite, Item& item) {
  const Transform& transform = sprite.transform();
  item.order = sprite.SortingOrder();
  item.shape = static_cast<std::uint8_t>(sprite.Shape());
  item.position = transform.Position();
  item.size = sprite.WorldSize();
  // A circle as wide as it is high never turns (see DrawSprite).
  if (sprite.Shape() != SpriteShape::Circle || item.size.x != item.size.y) item.rotation = transform.Rotation();
  item.color = ToSdlColor(sprite.GetColor());
  item.corner = sprite.CornerRadius();
}

void WorldPass::Record(const MeshRenderer& mesh, Item& item) {
  const Transform& transform = mesh.transform();
  const Material& material = mesh.RenderedMaterial();
  item.order = mesh.SortingOrder();
  item.queue = material.RenderQueue();
  item.shape = static_cast<std::uint8_t>(mesh.Mesh());
  item.position = transform.Position();
  const Vector3 scale = transform.LossyScale();
  item.size = {mesh.Size().x * std::abs(scale.x), mesh.Size().y * std::abs(scale.y)};
  // Balls and coins are drawn face on, unturned.
  if (mesh.Mesh() != MeshKind::Sphere && mesh.Mesh() != MeshKind::Cylinder) item.rotation = transform.Rotation();
  item.color = ToSdlColor(material.MainColor());
}

std::uint32_t WorldPass::KeyOf(int order, int queue) {
  // Neighbours in creation order mostly share a key (a board's pins, then its balls).
  if (!gathered_.empty()) {
    const Item& last = gathered_.back();
    if (last.order == order && last.queue == queue) return last.key;
  }
  for (std::uint32_t k = 0; k < keys_.size(); ++k)
    if (keys_[k].order == order && keys_[k].queue == queue) return k;
  keys_.push_back({order, queue, 0, 0});
  return static_cast<std::uint32_t>(keys_.size() - 1);
}

// A stable distribution of the gathered items over their keys, the keys sorted (there are few).
void WorldPass::PutInKeyOrder() {
  for (Key& key : keys_) key.count = 0;
  for (const Item& item : gathered_) ++keys_[item.key].count;
  keyOrder_.resize(keys_.size());
  for (std::uint32_t k = 0; k < keys_.size(); ++k) keyOrder_[k] = k;
  std::sort(keyOrder_.begin(), keyOrder_.end(), [this](std::uint32_t a, std::uint32_t b) {
    if (keys_[a].order != keys_[b].order) return keys_[a].order < keys_[b].order;
    return keys_[a].queue < keys_[b].queue;
  });
  std::size_t next = 0;
  for (std::uint32_t k : keyOrder_) {
    keys_[k].next = next;
    next += keys_[k].count;
  }
  items_.reserve(gathered_.capacity());  // grows with the gathered list, not an item at a time
  items_.resize(gathered_.size());
  for (const Item& item : gathered_) items_[keys_[item.key].next++] = item;
  // Keys no longer used are forgotten, so the list stays as short as the keys in use.
  if (keys_.size() > kMaxKeptKeys) keys_.clear();
}

void WorldPass::Draw(const CameraView& view, RenderStats& stats) {
  view_ = &view;
  stats_ = &stats;
  for (const Item& item : items_) DrawItem(item);
}

void WorldPass::DrawItem(const Item& item) {
  switch (item.kind) {
    case Kind::Sprite: return DrawSprite(item);
    case Kind::Mesh: return DrawMesh(item);
    case Kind::WorldText: return DrawText(static_cast<const TextMesh&>(*item.component));
    case Kind::Particles: return DrawParticles(static_cast<const ParticleSystem&>(*item.component));
    case Kind::Count: return;
  }
}

bool WorldPass::Project(Vector3 world, OnScreen& out) const {
  const Vector3 screen = view_->WorldToScreen(world);
  if (screen.z < view_->NearPlane() || screen.z > view_->FarPlane()) return false;
  out = {{screen.x, view_->ScreenHeight() - screen.y}, view_->PixelsPerUnitAt(screen.z)};
  return true;
}

void WorldPass::DrawSprite(const Item& sprite) {
  OnScreen p{};
  if (!Project(sprite.position, p)) return;
  const Vector2 size = sprite.size * p.pixelsPerUnit;
  const auto shape = static_cast<SpriteShape>(sprite.shape);
  const bool round = shape == SpriteShape::Circle && size.x == size.y;
  const float angle = round ? 0 : -view_->ScreenAngle(sprite.rotation);
  const Placement at{p.at, size.x / 2, size.y / 2, angle};
  switch (shape) {
    case SpriteShape::Circle: shapes_->Ellipse(at, sprite.color); break;
    case SpriteShape::RoundedRectangle:
      shapes_->RoundedRect(at, sprite.corner * std::min(size.x, size.y), sprite.color);
      break;
    case SpriteShape::Image: {
      const auto& image = static_cast<const SpriteRenderer&>(*sprite.component);
      images_->Draw(image.ImageName(), at, sprite.color, image.FlipX());
      break;
    }
  }
  ++stats_->items;
}

void WorldPass::DrawMesh(const Item& mesh) {
  OnScreen p{};
  if (!Project(mesh.position, p)) return;
  const float width = mesh.size.x * p.pixelsPerUnit;
  const float height = mesh.size.y * p.pixelsPerUnit;
  const auto kind = static_cast<MeshKind>(mesh.shape);
  if (kind == MeshKind::Sphere) {
    shapes_->Ball({p.at, width / 2, height / 2, 0}, mesh.color);
  } else if (kind == MeshKind::Cylinder) {
    shapes_->Coin({p.at, width / 2, width / 2, 0}, mesh.color);  // face on: its diameter is the x size
  } else {
    const Placement at{p.at, width / 2, height / 2, -view_->ScreenAngle(mesh.rotation)};
    if (kind == MeshKind::Circle) shapes_->Ellipse(at, mesh.color);
    else if (kind == MeshKind::Capsule) shapes_->RoundedRect(at, std::min(width, height) / 2, mesh.color);
    else shapes_->Rect(at, mesh.color);  // Quad, Box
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
  if (!(lineHeight >= 1)) return;  // too small to read
  if (lineHeight > TextPainter::kLargestTextPixels) return;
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
