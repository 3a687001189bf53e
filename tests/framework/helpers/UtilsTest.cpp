/*
 * Tests the static Utils functions: saving and loading, angle and range maths, random values,
 * scene lookups and material settings. The save tests share a fixture that points the static
 * registry and data folder at temporary ones and resets both afterwards. They look at the file's
 * bytes and at the captured error log as well as at the returned values, since a failed load must
 * both return nothing and report why.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/helpers/Utils.h"
#include "platform/files/DataFolder.h"
#include "platform/files/SaveFile.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/TempFolder.h"
#include "support/LogCapture.h"
#include "support/World.h"

using Core::HelperComponents::Utils;
using engine::Vector3;
using testing_support::TempFolder;
using testing_support::World;

namespace {

// A plain struct, not a component; the fixture registers its fields by name, and the JSON follows
// that order.
struct Progress {
  int level = 0;
  float money = 0;
  std::string name;
};

// A world with a data folder and a registry that knows Progress.
struct SaveTest : ::testing::Test {
  SaveTest() {
    registry.RegisterPlain<Progress>("Progress")
        .Field("level", &Progress::level)
        .Field("money", &Progress::money)
        .Field("name", &Progress::name);
    Utils::UseRegistry(&registry);
    engine::DataFolder::SetCurrent(temp.Path());
  }
  ~SaveTest() override {
    // Utils was given a pointer to the registry member, so it is cleared here, in the destructor
    // body, which runs before the members are destroyed. Otherwise later tests would reach a dead
    // registry.
    Utils::UseRegistry(nullptr);
    engine::DataFolder::SetCurrent(std::nullopt);
  }
  void WriteRaw(const std::string& name, const std::string& bytes) {
    // Bypasses Utils so that damaged bytes can be planted. Binary mode prevents newline
    // translation, and the temporary stream closes at the end of the statement, before the file is
    // loaded.
    std::ofstream(temp / (name + ".txt"), std::ios::binary) << bytes;
  }

  World world;
  TempFolder temp;
  engine::ComponentRegistry registry;
};

TEST_F(SaveTest, RoundTripThroughTheBinaryFile) {
  ASSERT_TRUE(Utils::SaveSerializable("slot", Progress{7, 12.5f, "Ann"}));
  std::string bytes, error;
  // Reads the file through the lower layer first, because a mistake made alike in saving and
  // loading would survive a plain round trip.
  ASSERT_TRUE(engine::SaveFile::ReadBytes(temp / "slot.txt", bytes, error));
  const auto text = engine::SaveFile::Decode(bytes, error);
  ASSERT_TRUE(text) << error;
  EXPECT_EQ(*text, R"({"level":7,"money":12.5,"name":"Ann"})");  // compact JSON, field order
  const auto loaded = Utils::LoadSerializable<Progress>("slot");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->level, 7);
  EXPECT_EQ(loaded->money, 12.5f);
  EXPECT_EQ(loaded->name, "Ann");
  EXPECT_TRUE(world.log().Errors().empty());
}

TEST_F(SaveTest, MissingFileIsReportedWithItsPath) {
  EXPECT_FALSE(Utils::LoadSerializable<Progress>("nothing"));
  EXPECT_EQ(world.log().Errors(),
            std::vector<std::string>{"File not found in " + temp.Path().string() + "/nothing.txt"});
}

TEST_F(SaveTest, DamagedFilesGiveOneErrorAndNoObject) {
  const std::string good = engine::SaveFile::Encode(R"({"level":1})");
  std::string forged = good;
  // The byte at offset 5 after the header is the text length. The text {"level":1} has 11 bytes,
  // so 0x7f claims 127, far more than there are.
  forged[engine::SaveFile::kHeaderSize + 5] = 0x7f;
  std::string wrongType = good;
  // The first byte after the header is the record type.
  wrongType[engine::SaveFile::kHeaderSize] = 1;
  struct Case {
    const char* name;
    std::string bytes;
    const char* mentions;
  };
  // Each row names a piece of text the error must contain, so it has to fail for the expected
  // reason. Dropping one byte damages only the end record, while dropping four also cuts into the
  // text.
  const std::vector<Case> cases = {
      {"cut in the header", good.substr(0, 10), "byte"},
      {"cut in the text", good.substr(0, good.size() - 4), "claims"},
      {"cut before the end", good.substr(0, good.size() - 1), "end record"},
      {"forged length", forged, "claims 127"},
      {"wrong record type", wrongType, "record type 1"},
      {"bad JSON", engine::SaveFile::Encode(R"({"level":)"), "malformed JSON"},
      {"wrong field kind", engine::SaveFile::Encode(R"({"level":"high"})"), "/level"},
      {"plain text file", "level=1\n", "byte 0"},
  };
  for (const Case& c : cases) {
    world.log().Clear();
    WriteRaw("broken", c.bytes);
    EXPECT_FALSE(Utils::LoadSerializable<Progress>("broken")) << c.name;
    const auto errors = world.log().Errors();
    // One error exactly: a failure must not be reported again by an outer layer. The log is
    // cleared for each case, so earlier rows do not count.
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_NE(errors[0].find("broken.txt"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.mentions), std::string::npos) << c.name << ": " << errors[0];
  }
}

TEST_F(SaveTest, NamesThatLeaveTheDataFolderAreRefused) {
  for (const char* name : {"../escape", "sub/slot", "sub\\slot", ".."}) {
    world.log().Clear();
    EXPECT_FALSE(Utils::SaveSerializable(name, Progress{})) << name;
    EXPECT_FALSE(Utils::LoadSerializable<Progress>(name)) << name;
    // One error from the save and one from the load.
    EXPECT_EQ(world.log().Errors().size(), 2u) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(temp.Path().parent_path() / "escape.txt"));
}

TEST(UtilsMath, RemapAndClampAngle) {
  EXPECT_FLOAT_EQ(Utils::Remap(5, 0, 10, 100, 200), 150);
  // 15 lies at 1.5 times the input range, so the result is 100 + 1.5 * 100 = 250.
  EXPECT_FLOAT_EQ(Utils::Remap(15, 0, 10, 100, 200), 250);  // no clamping
  struct Case {
    float angle, min, max, expected;
  };
  // At most one turn is added or taken away before clamping: -400 + 360 = -40, but 800 - 360 = 440
  // is still too large and ends at 360, where full wrapping would give 80. -100 is not wrapped,
  // only clamped.
  const Case cases[] = {
      {-400, -90, 90, -40},  // one wrap up
      {800, 0, 360, 360},    // one wrap down to 440, then clamped
      {45, 0, 90, 45},
      {-100, -90, 90, -90},
      {370, 0, 360, 10},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Utils::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST(UtilsRandom, PointsStayOnTheSegmentOrInTheBox) {
  World world;
  // The values are random, so ranges are checked over 50 draws instead of exact results.
  for (int i = 0; i < 50; ++i) {
    const Vector3 p = Utils::GetRandomVector3Between({0, 0, 0}, {10, 10, 10});
    // One random fraction has to serve all three axes. Separate ones would give a point somewhere
    // in the box, not on the segment.
    EXPECT_EQ(p.x, p.y);
    EXPECT_EQ(p.y, p.z);
    EXPECT_GE(p.x, 0);
    EXPECT_LE(p.x, 10);
    // The paddings are fractions of the length cut from each end: 0.2 of 10 gives a start at 2,
    // and 0.3 gives an end at 7. The small margins allow for rounding.
    const Vector3 padded = Utils::GetRandomVector3Between({0, 0, 0}, {10, 0, 0}, 0.2f, 0.3f);
    EXPECT_GE(padded.x, 2 - 1e-5f);
    EXPECT_LE(padded.x, 7 + 1e-5f);
    const engine::Bounds box({1, 2, 3}, {2, 4, 6});
    EXPECT_TRUE(box.Contains(Utils::RandomPointInBounds(box)));
    const engine::Color c = Utils::RandomColor();
    EXPECT_EQ(c.a, 1);
    EXPECT_TRUE(c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1);
  }
}

TEST(UtilsScene, FindsTheFirstMatchDepthFirstAndNotTheParent) {
  World world;
  auto& root = world.Create("root");
  // The starting object carries the tag too, so returning it would be caught. A breadth-first
  // search would fail as well, by finding second before grandchild.
  root.SetTag("Goal");
  auto& first = world.Create("first", &root);
  auto& grandchild = world.Create("grandchild", &first);
  grandchild.SetTag("Goal");
  world.Create("second", &root).SetTag("Goal");
  EXPECT_EQ(Utils::FindObjectInChildWithTag(root.transform(), "Goal"), &grandchild);
  EXPECT_EQ(Utils::FindObjectInChildWithTag(root.transform(), "None"), nullptr);
}

TEST(UtilsScene, CarrierIsMadeOnceAndTestObjectIsACubeWhereAsked) {
  World world;
  const auto carrier = Utils::Request();
  ASSERT_TRUE(carrier);
  EXPECT_EQ(carrier->gameObject().Name(), "korvid_miscellaneous");
  // A second request must hand back the same carrier, not make another.
  EXPECT_EQ(Utils::Request().Get(), carrier.Get());
  engine::GameObject* made = Utils::TestPosition({1, 2, 3});
  ASSERT_TRUE(made);
  engine::GameObject& cube = *made;
  EXPECT_EQ(cube.Name(), "TestObject");
  EXPECT_EQ(cube.transform().Position(), Vector3(1, 2, 3));
  ASSERT_TRUE(cube.GetComponent<engine::MeshRenderer>());
  EXPECT_EQ(cube.GetComponent<engine::MeshRenderer>()->Mesh(), engine::MeshKind::Box);
}

TEST(UtilsScene, WithoutARunningEngineNothingIsMadeAndEachSaysWhy) {
  // No World is created here, so no engine is running and the log is captured separately.
  testing_support::LogCapture log;
  EXPECT_FALSE(Utils::Request());
  EXPECT_EQ(Utils::TestPosition({1, 2, 3}), nullptr);
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Utils needs a running engine to make its carrier object",
                                                     "Utils.TestPosition needs a running engine to make its cube"}));
}

TEST(UtilsMaterial, OpaqueSettings) {
  engine::Material material;
  material.EnableKeyword("_ALPHABLEND_ON");
  material.EnableKeyword("_ALPHATEST_ON");
  // An unrelated keyword, which must survive the removal of the two alpha ones.
  material.EnableKeyword("GLOW");
  material.SetRenderQueue(3000);
  Utils::ChangeMaterialToOpaque(material);
  EXPECT_EQ(material.GetInt("_SrcBlend"), 1);
  // The 7 is a fallback for an unset property, so reading 0 proves the value was really written.
  EXPECT_EQ(material.GetInt("_DstBlend", 7), 0);
  EXPECT_EQ(material.GetInt("_ZWrite"), 1);
  EXPECT_EQ(material.Keywords(), std::vector<std::string>{"GLOW"});
  EXPECT_EQ(material.RenderQueue(), -1);
}

}  // namespace
