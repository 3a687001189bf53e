/*
 * Exercises the JSON serializer on a settings object with many kinds of fields: a full round trip,
 * the layout of the written text, partial and failed reads, unknown fields, asset references and
 * unregistered types. The fixture puts one template and one settings asset into the world's
 * folder, and Sample fills an object that refers to both through the world's library. Faults in
 * the text come back as false with an error string, which names the value by its pointer where
 * there is one, while a type the registry does not know throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/assets/AssetTestComponents.h"
#include "platform/registry/JsonSerializer.h"
#include "platform/registry/JsonText.h"

using asset_test::AssetWorld;
using asset_test::BonusSettings;
using asset_test::GameSettings;
using asset_test::Mood;
using asset_test::Tuning;

namespace {

class JsonSerializerTest : public ::testing::Test {
 protected:
  // Sample looks both assets up by their file names, Ball and Bonus, so the files have to exist
  // before it runs.
  JsonSerializerTest() {
    w.folder.Write("templates/Ball.json", R"({"objects": [{"name": "Ball"}]})");
    w.folder.Write("settings/Bonus.json", R"({"type": "BonusSettings", "multiplier": 3})");
  }
  GameSettings Sample() {
    GameSettings s;
    s.startMoney = 250;
    // 0.1 has no exact binary form, so the text needs enough digits to give back the very same
    // float.
    s.payout = 0.1f;
    s.sound = false;
    // The inner quotes have to be escaped on writing and restored on reading.
    s.title = "Peg \"fall\"";
    s.gravity = {0, -9.81f};
    s.spawnPoint = {1, 2, 3};
    s.tint = {0.2f, 0.4f, 0.6f, 0.8f};
    s.mood = Mood::Eager;
    s.tiers = {1, 10, 100};
    s.tunings = {{2, 3, "a"}, {4, 5, "b"}};
    s.tuning = {7, 8, "c"};
    s.ball = w.library.LoadTemplate("Ball");
    s.bonus = {"Bonus", w.library.LoadSettings<BonusSettings>("Bonus")};
    // Lives has no public member to assign; it goes through its setter here just as it does when
    // read from a file.
    s.SetLives(9);
    return s;
  }

  AssetWorld w;
  // Declared after `w`, because members are initialized in declaration order and this one is built
  // from w's registry and library.
  engine::JsonSerializer serializer{w.registry, &w.library};
};

TEST_F(JsonSerializerTest, WritesEveryFieldAndReadsItBackUnchanged) {
  const GameSettings original = Sample();
  const std::string text = serializer.Write(original);
  GameSettings copy;
  std::string error;
  ASSERT_TRUE(serializer.Read(text, copy, error)) << error;
  EXPECT_EQ(copy.startMoney, 250);
  EXPECT_EQ(copy.payout, original.payout) << "floats survive exactly";
  EXPECT_FALSE(copy.sound);
  EXPECT_EQ(copy.title, original.title);
  EXPECT_EQ(copy.gravity, original.gravity);
  EXPECT_EQ(copy.spawnPoint, original.spawnPoint);
  EXPECT_EQ(copy.tint, original.tint);
  EXPECT_EQ(copy.mood, Mood::Eager);
  EXPECT_EQ(copy.tiers, original.tiers);
  EXPECT_EQ(copy.tunings, original.tunings);
  EXPECT_EQ(copy.tuning, original.tuning);
  // References are written as names and looked up again on reading. Comparing pointers shows that
  // the lookup gives the asset Sample already held, not an equal copy.
  EXPECT_EQ(copy.ball.Get(), original.ball.Get());
  EXPECT_EQ(copy.bonus.Get(), original.bonus.Get());
  EXPECT_EQ(copy.Lives(), 9);
}

TEST_F(JsonSerializerTest, WritesFieldsInRegistrationOrderEnumsByNameAndAssetsByName) {
  // Parsing the text again makes the test independent of spacing, and the parser keeps members in
  // file order, so the order of the keys can still be checked.
  const engine::Json written = engine::ParseJsonText(serializer.Write(Sample()));
  std::vector<std::string> keys;
  for (const auto& [key, value] : written.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"startMoney", "payout", "sound", "title", "gravity", "spawnPoint", "tint",
                                            "mood", "tiers", "tunings", "tuning", "ball", "bonus", "lives"}));
  EXPECT_EQ(written["mood"], "Eager");
  // The doubled braces build an object with one member, {"template": "Ball"}.
  EXPECT_EQ(written["ball"], engine::Json({{"template", "Ball"}}));
  EXPECT_EQ(written["bonus"], engine::Json({{"settings", "Bonus"}}));
  EXPECT_EQ(written["tunings"][1]["label"], "b");
  GameSettings empty;
  EXPECT_TRUE(engine::ParseJsonText(serializer.Write(empty))["ball"].is_null()) << "no template: null";
}

TEST_F(JsonSerializerTest, FieldsMissingFromTheTextKeepTheirValuesAndSettersStillCheck) {
  GameSettings settings = Sample();
  std::string error;
  // The target starts out filled, so a title that survives shows that an absent field is left
  // alone and not reset to a default.
  ASSERT_TRUE(serializer.Read(R"({"startMoney": 5, "lives": -4})", settings, error)) << error;
  EXPECT_EQ(settings.startMoney, 5);
  EXPECT_EQ(settings.title, "Peg \"fall\"");
  EXPECT_EQ(settings.Lives(), 0) << "read through SetLives, which clamps";
}

struct BadText {
  const char* text;
  const char* error;
};

TEST_F(JsonSerializerTest, AFailedReadNamesTheValueAndChangesNothing) {
  const BadText rows[] = {
      {R"({"startMoney": 1, "payout": "high"})", "/payout: expected a number, got a string"},
      {R"({"tunings": [{"speed": 1}, {"speed": "x"}]})", "/tunings/1/speed: expected a number, got a string"},
      {R"({"mood": "Sleepy"})", "/mood: Mood has no member 'Sleepy' (it has Calm, Eager, Grumpy)"},
      {R"({"ball": {"template": "Nope"}})", "/ball: there is no template 'Nope' (no file assets/templates/Nope.json)"},
      {R"({"bonus": {"settings": "Ball"}})",
       "/bonus: there is no settings asset 'Ball' (no file assets/settings/Ball.json)"},
      {R"({"wallet": 1})", "/wallet: GameSettings has no field 'wallet'"},
      {R"([1, 2])", "expected an object, got an array"},
      {"{\n  \"startMoney\": 1,\n}", "malformed JSON at line 3, column 1: syntax error while parsing object key - "
                                       "unexpected '}'; expected string literal"},
  };
  for (const BadText& row : rows) {
    SCOPED_TRACE(row.text);
    // A fresh object for each row, so a change made by one failed read cannot hide in the next.
    GameSettings settings = Sample();
    std::string error;
    EXPECT_FALSE(serializer.Read(row.text, settings, error));
    EXPECT_EQ(error, row.error);
    // The first row has a valid startMoney of 1 ahead of the bad payout; a reader that stored
    // values as it went would leave 1 here.
    EXPECT_EQ(settings.startMoney, 250) << "nothing is written by a failed read";
    EXPECT_EQ(settings.tunings, Sample().tunings);
  }
}

TEST_F(JsonSerializerTest, UnknownFieldsCanBeSkippedForSavesFromAnotherVersion) {
  // The same unknown key is an error with the default options, as the rows above show; here it is
  // passed over and the field after it is still read.
  engine::JsonSerializer tolerant(w.registry, &w.library, {.ignoreUnknownFields = true});
  GameSettings settings;
  std::string error;
  ASSERT_TRUE(tolerant.Read(R"({"wallet": 1, "startMoney": 12})", settings, error)) << error;
  EXPECT_EQ(settings.startMoney, 12);
}

TEST_F(JsonSerializerTest, AssetReferencesNeedALibrary) {
  engine::JsonSerializer alone(w.registry);
  GameSettings settings;
  std::string error;
  EXPECT_FALSE(alone.Read(R"({"ball": {"template": "Ball"}})", settings, error));
  EXPECT_EQ(error, "/ball: 'Ball' cannot be looked up here: no asset library reads this document");
  // A null reference names nothing to look up, so it can be read without a library.
  EXPECT_TRUE(alone.Read(R"({"ball": null, "startMoney": 3})", settings, error)) << error;
}

TEST_F(JsonSerializerTest, UnregisteredTypesAreAProgrammingError) {
  struct Unknown {};
  // No text could repair this, so it throws and does not use the error string.
  EXPECT_THROW(serializer.Write(Unknown{}), std::logic_error);
}

}  // namespace
