#include "framework/helpers/TagRelay.h"

#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace Core::HelperComponents {

void TagRelay::Deliver(engine::Component& relay, engine::GameObject& other,
                       engine::ListenerList<engine::GameObject*>& listeners, bool destroyAfter) {
  const engine::Ref<engine::Component> self(&relay);
  // A listener that destroys the relay, or the other object, ends the list there: nothing more
  // runs for a destroyed relay, and no listener is handed a destroyed object.
  listeners.InvokeFor(self, &other);
  // A listener may have destroyed the relay's object already: then there is nothing left to do.
  if (!self || relay.gameObject().IsMarkedForDestroy()) return;
  if (destroyAfter) engine::Destroy(&relay.gameObject());
}

}  // namespace Core::HelperComponents
