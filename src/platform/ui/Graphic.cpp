/*
 * Looks up a graphic's layout and canvas afresh on each call, so neither pointer can go stale
 * after re-parenting.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
  return gameObject().GetComponentInParent<Canvas>(/*includeInactive=*/true);
}

}  // namespace engine
