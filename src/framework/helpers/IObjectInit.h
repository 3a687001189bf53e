#pragma once

namespace Helpers {

// A component that wants one initialisation call from an ObjectInitializer above it (or on its
// own object) before its first frame.
class IObjectInit {
 public:
  virtual void Initialize() = 0;

 protected:
  ~IObjectInit() = default;
};

}  // namespace Helpers
