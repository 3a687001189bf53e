#include "framework/helpers/GUIDGenerator.h"

#include <array>
#include <cstdint>
#include <random>

#include "platform/registry/ComponentRegistry.h"

namespace Core::HelperComponents {

bool GUIDGenerator::GenerateIfMissing() {
  if (!_guid.empty()) return false;
  _guid = NewGuid();
  return true;
}

std::string GUIDGenerator::NewGuid() {
  // From the operating system's entropy, not the game's seeded generator: identifiers must
  // differ between runs and must not shift the game's random sequence.
  std::random_device device;
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    const std::uint32_t word = device();
    for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
  }
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // variant 1
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(kHex[bytes[i] >> 4]);
    text.push_back(kHex[bytes[i] & 0x0f]);
  }
  return text;
}

void GUIDGenerator::Register(engine::ComponentRegistry& registry) {
  registry.Register<GUIDGenerator>("GUIDGenerator").Field("_guid", &GUIDGenerator::_guid);
}

}  // namespace Core::HelperComponents
