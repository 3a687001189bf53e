#pragma once

#include <span>

namespace engine {

class Component;
class GameObject;

// The freshly built objects and components of one instantiation, by the indices the decoder
// used for references (see ObjectSymbols). Plain objects (settings, saves) have none.
struct ApplyContext {
  std::span<GameObject* const> objects;
  std::span<Component* const> components;
};

}  // namespace engine
