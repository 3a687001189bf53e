#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The binary save file: one text (a compact JSON object) stored as a single string in the
// record format of the .NET binary serializer, so saves stay readable by tools that know it:
//
//   header record   0x00, root id 1, header id -1, major version 1, minor version 0
//                   (each a little-endian 32-bit int: 17 bytes in all)
//   string record   0x06, object id 1 (32-bit), the text's UTF-8 byte count as a 7-bit
//                   variable-length integer (low 7 bits first, high bit = more), the bytes
//   end record      0x0B
//
// Reading is strict: every record type, id, version and length is checked against the bytes
// actually present, nothing may follow the end record, and a damaged file gives one error that
// says what is wrong and where. Decoding never allocates: the text it returns is a view into
// the bytes given, so a forged length cannot make it reserve more than the file holds.
class SaveFile {
 public:
  static constexpr std::uint8_t kHeaderRecord = 0;
  static constexpr std::uint8_t kStringRecord = 6;
  static constexpr std::uint8_t kEndRecord = 11;
  static constexpr std::size_t kHeaderSize = 17;
  // The serializer's own limit for one string.
  static constexpr std::uint32_t kMaxTextBytes = 0x7fffffffu;

  // The bytes of a file holding `text`.
  static std::string Encode(std::string_view text);
  // The text held by `bytes` (a view into them), or nullopt with `error` saying what is wrong.
  static std::optional<std::string_view> Decode(std::string_view bytes, std::string& error);

  // Writes the file for `text` through a temporary file in the same folder, flushed to disk
  // before it is renamed over `path`, so a crash leaves either the old save or the new one.
  // On failure `error` names the path and the reason, and the old file is untouched.
  static bool Write(const std::filesystem::path& path, std::string_view text, std::string& error);
  // Reads the whole file (exactly its size, no more) into `bytes`; false with `error` when it
  // cannot be read.
  static bool ReadBytes(const std::filesystem::path& path, std::string& bytes, std::string& error);

  // A save name must stay inside the data folder: not empty, no "/" or "\", no "..", no NUL.
  static bool IsSafeName(std::string_view name);
};

}  // namespace engine
