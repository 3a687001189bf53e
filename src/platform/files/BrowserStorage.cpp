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

}  // namespace engine
