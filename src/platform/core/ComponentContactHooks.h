#pragma once

#include <cstdint>

namespace engine {

// The 2D contact hooks of a component, as bits of a mask: the physics records and delivers a
// contact only for objects with a component whose type overrides that very hook.
enum class ContactHook2D : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit, Count };
using ContactHookMask2D = std::uint8_t;
constexpr ContactHookMask2D ContactHookBit(ContactHook2D hook) {
  return static_cast<ContactHookMask2D>(1u << static_cast<unsigned>(hook));
}
constexpr ContactHookMask2D kAllContactHooks2D = (1u << static_cast<unsigned>(ContactHook2D::Count)) - 1;

}  // namespace engine
