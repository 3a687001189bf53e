// Watches the global operator new of this program (which is why it is a program of its own) to
// record the largest single request while a load runs: loading a damaged save must never reserve
// what the file claims, only what it holds.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/helpers/Utils.h"
#include "platform/files/DataFolder.h"
#include "platform/files/SaveFile.h"
#include "support/TempFolder.h"
#include "support/WatchedNew.h"
#include "support/World.h"

namespace {

using Core::HelperComponents::Utils;

struct Record {
  int level = 0;
};

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

TEST(SaveLoadAllocation, DamagedFilesCostNoMoreThanTheirOwnSize) {
  testing_support::World world;
  testing_support::TempFolder temp;
  engine::ComponentRegistry registry;
  registry.RegisterPlain<Record>("Record").Field("level", &Record::level);
  Utils::UseRegistry(&registry);
  engine::DataFolder::SetCurrent(temp.Path());
  const std::string header = engine::SaveFile::Encode("").substr(0, engine::SaveFile::kHeaderSize);
  // The file's bytes, its path, the message and the parser's bookkeeping: a few hundred bytes.
  // Nested JSON also costs the parser one small record per open level (at most its depth
  // limit), whatever length the file claims.
  constexpr std::size_t kFewHundredBytes = 1024;
  constexpr std::size_t kParserLevels = 16 * 1024;
  const std::vector<std::pair<std::string, std::size_t>> files = {
      {header + Bytes({6, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0x07}) + "{}" + Bytes({11}), kFewHundredBytes},  // claims 2 GiB
      {header + Bytes({6, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f}) + Bytes({11}), kFewHundredBytes},  // claims 256 MiB
      {header + Bytes({6, 1, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}), kFewHundredBytes},    // endless length
      {engine::SaveFile::Encode(std::string(40, '[')), kParserLevels},                            // deep bad JSON
  };
  for (const auto& [bytes, bound] : files) {
    std::ofstream(temp / "slot.txt", std::ios::binary | std::ios::trunc) << bytes;
    world.log().Clear();
    watched_new::largest = 0;
    watched_new::watching = true;
    const auto loaded = Utils::LoadSerializable<Record>("slot");
    watched_new::watching = false;
    EXPECT_FALSE(loaded);
    EXPECT_EQ(world.log().Errors().size(), 1u);
    EXPECT_LT(watched_new::largest, bound) << bytes.size() << "-byte file";
  }
  Utils::UseRegistry(nullptr);
  engine::DataFolder::SetCurrent(std::nullopt);
}

}  // namespace
