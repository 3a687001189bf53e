#include "game/board/BallCatcherColorMaker.h"

#include <algorithm>
#include <vector>

#include "game/board/BallCatcher.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/render/MeshRenderer.h"

void BallCatcherColorMaker::SetColors() {
  // The outgoing board is already detached, so these are the current board's catchers.
  std::vector<BallCatcher*> catchers = gameObject().GetComponentsInChildren<BallCatcher>();
  // Left to right; catchers at the same x keep the order they were found in.
  std::stable_sort(catchers.begin(), catchers.end(), [](const BallCatcher* a, const BallCatcher* b) {
    return a->transform().Position().x < b->transform().Position().x;
  });
  const std::size_t count = catchers.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A lone catcher would sit at 0 / 0 along the gradient: it takes the gradient's start colour.
    const float at = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.f;
    // Each catcher's own material copy, so that no two catchers share a tint.
    if (catchers[i]->rend) catchers[i]->rend->material().SetMainColor(gradient.Evaluate(at));
  }
}

void BallCatcherColorMaker::Register(engine::ComponentRegistry& registry) {
  registry.Register<BallCatcherColorMaker>("BallCatcherColorMaker")
      .Field("gradient", &BallCatcherColorMaker::gradient)
      .Operation("SetColors", &BallCatcherColorMaker::SetColors);
}
