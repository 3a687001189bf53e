/*
 * Starts a routine ahead of the first frame that suspends for the delay, without blocking the
 * game, and then invokes the listeners a single time.
 */
#include "framework/helpers/DelayedCall.h"

#include "platform/registry/ComponentRegistry.h"

namespace Core::HelperComponents {

void DelayedCall::OnBeforeFirstFrame() { StartRoutine(CallLater()); }

engine::Routine DelayedCall::CallLater() {
  co_await engine::WaitSeconds{delay};
  call.InvokeFor(this);
}

void DelayedCall::Register(engine::ComponentRegistry& registry) {
  registry.Register<DelayedCall>("DelayedCall").Field("call", &DelayedCall::call).Field("delay", &DelayedCall::delay);
}

}  // namespace Core::HelperComponents
