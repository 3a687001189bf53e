#include "platform/ui/UiRaycaster.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

bool HasCanvasAbove(const Canvas& canvas) {
  const GameObject* parent = canvas.gameObject().ParentObject();
  return parent && parent->GetComponentInParent<Canvas>(/*includeInactive=*/true) != nullptr;
}

bool IsLiveRootCanvas(const Canvas& canvas) {
  return canvas.IsActiveAndEnabled() && !canvas.IsMarkedForDestroy() && !HasCanvasAbove(canvas);
}

// The enabled canvases of the scene (its index of them), in creation order, until `visit`
// returns true.
template <class Visit>
bool ForEachRootCanvas(const Scene& scene, Visit&& visit) {
  for (const ComponentList::Entry& entry : scene.Index<Canvas>(Scene::IndexOf::Enabled).Entries()) {
    const auto* canvas = static_cast<const Canvas*>(entry.component);
    if (canvas && IsLiveRootCanvas(*canvas) && visit(*canvas)) return true;
  }
  return false;
}

bool IsHit(const Graphic& graphic, Vector2 point) {
  if (!graphic.RaycastTarget() || !graphic.IsActiveAndEnabled() || graphic.IsMarkedForDestroy())
    return false;
  const RectTransform* rect = graphic.rectTransform();
  return rect && rect->ScreenRect().Contains(point);
}

// Visits the graphics under `object` in drawing order (parent before children, siblings in
// order), skipping inactive objects and the subtrees of disabled nested canvases. `visit`
// returns true to stop; the walk then returns true.
template <class Visit>
bool WalkInDrawingOrder(const GameObject& object, Visit& visit) {
  if (!object.ActiveInHierarchy() || object.IsMarkedForDestroy()) return false;
  if (const Canvas* nested = object.GetComponent<Canvas>(); nested && !nested->IsActiveAndEnabled())
    return false;
  for (const auto& component : object.Components()) {
    if (!component->IsAlive()) continue;
    if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && visit(*graphic))
      return true;
  }
  for (const Transform* child : object.transform().Children())
    if (WalkInDrawingOrder(child->gameObject(), visit)) return true;
  return false;
}

}  // namespace

bool UiRaycaster::IsOverInterface(Scene& scene, Vector2 screenPixels) {
  auto hit = [screenPixels](const Graphic& graphic) { return IsHit(graphic, screenPixels); };
  return ForEachRootCanvas(scene, [&hit](const Canvas& canvas) { return WalkInDrawingOrder(canvas.gameObject(), hit); });
}

std::vector<Graphic*> UiRaycaster::GraphicsAt(Scene& scene, Vector2 screenPixels) {
  std::vector<const Canvas*> canvases;
  ForEachRootCanvas(scene, [&canvases](const Canvas& canvas) {
    canvases.push_back(&canvas);
    return false;
  });
  // Creation order already breaks ties, so a stable sort by sorting order is drawing order.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->SortingOrder() < b->SortingOrder();
  });
  std::vector<Graphic*> found;
  auto collect = [&found, screenPixels](Graphic& graphic) {
    if (IsHit(graphic, screenPixels)) found.push_back(&graphic);
    return false;
  };
  for (const Canvas* canvas : canvases) WalkInDrawingOrder(canvas->gameObject(), collect);
  std::reverse(found.begin(), found.end());
  return found;
}

// The topmost graphic found without building GraphicsAt's list, since the button presser asks
// on every press over the interface: within a canvas the last hit in drawing order is on top,
// and a canvas replaces the best so far unless it sorts lower (canvases are met in creation
// order, and on a tie the later one is on top).
Button* UiRaycaster::ButtonAt(Scene& scene, Vector2 screenPixels) {
  Graphic* topmost = nullptr;
  int topmostOrder = 0;
  ForEachRootCanvas(scene, [&](const Canvas& canvas) {
    if (topmost && canvas.SortingOrder() < topmostOrder) return false;
    Graphic* last = nullptr;
    auto remember = [&last, screenPixels](Graphic& graphic) {
      if (IsHit(graphic, screenPixels)) last = &graphic;
      return false;
    };
    WalkInDrawingOrder(canvas.gameObject(), remember);
    if (last) {
      topmost = last;
      topmostOrder = canvas.SortingOrder();
    }
    return false;
  });
  return topmost ? topmost->gameObject().GetComponentInParent<Button>() : nullptr;
}

}  // namespace engine
