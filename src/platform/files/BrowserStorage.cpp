/*
 * Calls hooks the page may set on the Emscripten Module object; a missing hook means no copy or no
 * handover.
 */
#include "platform/files/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void BrowserStorage::Committed() {
#ifdef __EMSCRIPTEN__
  EM_ASM({
    if (Module.pegfallPersist) Module.pegfallPersist();
  });
#endif
}

bool BrowserStorage::HandedOver() {
#ifdef __EMSCRIPTEN__
  return EM_ASM_INT({ return Module.pegfallHandedOver ? 1 : 0; }) != 0;
#else
  return false;
#endif
}

}  // namespace engine
