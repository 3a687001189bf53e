#pragma once

namespace Core::Remote {

// The user record sent with every fetch (the server may target settings by it).
struct UserAttributes {
  bool expansionFlag = false;
};

}  // namespace Core::Remote
