/*
 * Feeds the game's loader one bad value at a time and checks that it refuses each with a single
 * precise error while the running main scene plays on. A table row names a file, a place in it and
 * the text to put there; the test turns the place into a JSON pointer, splices the text into a
 * copy of the file and loads it through a fresh asset library. One session serves every row, so
 * each pass has to write the original file back before the next begins. At the end the restored
 * files are loaded once more.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/Physics2DSettings.h"
#include "game/board/NoTemplateActionManager.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using Json = nlohmann::ordered_json;

// Binary mode keeps the bytes as they are, so that writing the result back restores the file
// exactly. A file that cannot be opened reads as an empty string, which the JSON parser then
// rejects by throwing.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the
// loader that runs next finds the whole file.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The pointer of the first component of `type` in a scene or template document, depth first.
std::optional<std::string> FindComponent(const Json& objects, const std::string& pointer, const std::string& type) {
  // An object's own components are tried before its children, and the children before the next
  // sibling. With the pointer "/objects", a match in the second component of the first object
  // gives "/objects/0/components/1"; one in that object's third child gives
  // "/objects/0/children/2/components/0".
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const Json& object = objects[i];
    const std::string at = pointer + "/" + std::to_string(i);
    // The object is const, and operator[] on a const JSON object must not be given a missing key,
    // so contains() has to come first.
    if (object.contains("components"))
      for (std::size_t c = 0; c < object["components"].size(); ++c)
        if (object["components"][c]["type"] == type) return at + "/components/" + std::to_string(c);
    if (object.contains("children"))
      if (auto found = FindComponent(object["children"], at + "/children", type)) return found;
  }
  return std::nullopt;
}

std::string Repeat(const std::string& piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// One bad value in one shipped file: where (a component's field, or a plain pointer), the text
// that replaces the value there, and the message the loader gives for it.
struct BadValue {
  const char* what;
  const char* file;       // relative to the assets folder
  const char* component;  // the value is in the first component of this type; nullptr: `at` is the pointer
  const char* at;         // the member (under the component) or the pointer
  // Gets the value now in the file, so that a row can wrap or extend it, and returns raw JSON
  // text. A Json result would not do: it can hold neither 1e400 nor the same key twice.
  std::function<std::string(const Json& value)> replacement;
  // Has to match the end of the logged line exactly, after the pointer and ": ".
  const char* message;
};

// Ignores the old value. The text is captured by copy because the parameter is gone by the time
// the row is used.
std::function<std::string(const Json&)> Literal(std::string text) {
  return [text](const Json&) { return text; };
}

// Each row should meet only the limit it is about. The 120 nested children add 120 objects and 120
// arrays, 240 levels, which stays under the 256 of the parser's check and so reaches the limit of
// 100 on objects; 10000 of them hit the parser's limit first. The 100000 empty objects go in front
// of the shipped ones, which take the count past the limit.
const BadValue kBadValues[] = {
    // numbers no double holds
    {"a literal out of range", "templates/Ball.json", "CircleCollider2D", "radius", Literal("1e400"),
     "the number 1e400 is out of range"},
    {"a negative literal out of range", "scenes/Main.json", "UpgradeController", "pachinkoUpgrades/1/startingValue",
     Literal("-1e400"), "the number -1e400 is out of range"},
    // nesting
    {"a value inside 10000 arrays", "templates/Board1.json", "BallDropPosition", "speed",
     [](const Json& v) { return Repeat("[", 10000) + v.dump() + Repeat("]", 10000); },
     "the document nests deeper than 256 arrays and objects"},
    {"an object 10000 children deep", "scenes/Main.json", nullptr, "/objects/0",
     [](const Json& v) { return Repeat(R"({"children": [)", 10000) + v.dump() + Repeat("]}", 10000); },
     "the document nests deeper than 256 arrays and objects"},
    {"an object 120 children deep", "scenes/Main.json", nullptr, "/objects/0",
     [](const Json& v) { return Repeat(R"({"children": [)", 120) + v.dump() + Repeat("]}", 120); },
     "objects nest more than 100 levels of \"children\" deep"},
    {"a chain of 120 parent links", "scenes/Main.json", nullptr, "/objects",
     [](const Json& v) {
       // "link0" has no parent and the loop adds "link1" to "link120", each naming the one before:
       // 121 objects, 120 links. They lie side by side in one array, so only the parent links make
       // them deep.
       std::string chain = R"({"id": "link0"}, )";
       for (int i = 1; i <= 120; ++i)
         chain += R"({"id": "link)" + std::to_string(i) + R"(", "parent": "link)" + std::to_string(i - 1) + R"("}, )";
       // Dropping the first character removes the "[" of the dumped array, so the shipped objects
       // follow the chain inside the same array.
       return "[" + chain + v.dump().substr(1);
     },
     "objects nest more than 100 levels deep, counting \"children\" and \"parent\" links"},
    // counts that would take gigabytes once read and built, in a file far below the size limit
    {"100000 more objects", "scenes/Main.json", nullptr, "/objects",
     [](const Json& v) { return "[" + Repeat("{}, ", 100000) + v.dump().substr(1); },
     "a scene or template file holds at most 100000 objects"},
    {"100001 components on one object", "templates/Ball.json", nullptr, "/objects/0/components",
     [](const Json& v) { return "[" + Repeat(R"({"type": "Photographer"}, )", 100001) + v.dump().substr(1); },
     "a scene or template file holds at most 100000 components"},
    // keys given twice
    {"a key given twice", "scenes/Main.json", "UpgradeController", "pachinkoUpgrades/0",
     [](const Json& v) { return R"({"multiplier": 0.5, )" + v.dump().substr(1); },
     "the key \"multiplier\" is given twice in this object"},
    // values the engine cannot run
    {"a drop speed of 1e308", "templates/Board1.json", "BallDropPosition", "speed", Literal("1e308"),
     "expected a number from -100 to 100, got 1e+308"},
    {"a gravity of -1e308", "settings/Physics2D.json", nullptr, "/gravity/1", Literal("-1e308"),
     "expected a number from -1000 to 1000, got -1e+308"},
    {"a gravity of -2147483648", "settings/Physics2D.json", nullptr, "/gravity/1", Literal("-2147483648"),
     "expected a number from -1000 to 1000, got -2147483648"},
    {"a gravity scale of 1e30", "templates/Ball.json", "Rigidbody2D", "gravityScale", Literal("1e30"),
     "expected a number from -100 to 100, got 1e+30"},
    {"a ball radius of 1e30", "templates/Ball.json", "CircleCollider2D", "radius", Literal("1e30"),
     "expected a number from 0.001 to 100, got 1e+30"},
    {"a font size of 100000", "templates/Board1.json", "TextMesh", "fontSize", Literal("100000"),
     "expected a number from 1 to 512, got 100000"},
    {"an upgrade multiplier of 0", "scenes/Main.json", "UpgradeController", "pachinkoUpgrades/0/multiplier",
     Literal("0"), "expected a number from 1 to 1000, got 0"},
    {"a negative starting value", "scenes/Main.json", "UpgradeController", "pachinkoUpgrades/2/startingValue",
     Literal("-12"), "expected a number from 0.01 to 1e+15, got -12"},
    {"a float no float holds", "templates/Ball.json", "Rigidbody2D", "velocity", Literal("[0, 1e39]"),
     "expected a number from -1000 to 1000, got 1e+39"},
    {"a colour component above 1", "templates/Ball.json", "MeshRenderer", "color", Literal("[2, 0, 0]"),
     "a colour component is from 0 to 1, got 2"},
    {"a position far off", "templates/Ball.json", nullptr, "/objects/0/position", Literal("[1e30, 0]"),
     "expected a number from -100000 to 100000, got 1e+30"},
    {"a boot scene loading itself", "scenes/Boot.json", "RemoteConfig", "mainSceneIndex", Literal("0"),
     "expected a number from 1 to 1023, got 0"},
};

// The pointer of the value the row replaces.
std::string PointerOf(const BadValue& row, const Json& document) {
  // A plain pointer starts with "/" already, while a member under a component does not; the slash
  // is added when the two are joined. For example "/objects/0/components/1" and "radius" give
  // "/objects/0/components/1/radius".
  if (!row.component) return row.at;
  const auto component = FindComponent(document["objects"], "/objects", row.component);
  // A component missing from the shipped file makes the row meaningless, so this stops the test
  // and names both.
  if (!component) throw std::logic_error(std::string("no ") + row.component + " in " + row.file);
  return *component + "/" + row.at;
}

// Every class of bad content value, in the shipped files, through the loader the game uses:
// one error naming the file and the JSON pointer of the value, nothing built, the running
// main scene exactly as it was and still playing.
TEST(ContentLimits, EachBadValueIsOneErrorNamingFileAndPointerAndTheLoadedSceneStays) {
  testing_support::TempFolder temp{"pegfall-limits"};
  const std::filesystem::path root = temp.Path() / "assets";
  // The rows overwrite files, so they work on a copy and leave the source tree alone.
  std::filesystem::copy(std::filesystem::path(PEGFALL_SOURCE_DIR) / "assets", root,
                        std::filesystem::copy_options::recursive);
  testing_support::LogCapture log;
  GameSession session(GameSession::Options{root, std::nullopt, 3});
  std::string startError;
  ASSERT_TRUE(session.Start(startError)) << startError;
  session.RunFrames(5);
  const engine::Scene& scene = session.engine().scene();
  const std::size_t objects = scene.ObjectCount();
  // A main scene built anew would have the same name and object count; this reference to the
  // present hub tells whether the first one is still there.
  const engine::Ref<NoTemplateActionManager> hub(session.hub());

  for (const BadValue& row : kBadValues) {
    SCOPED_TRACE(row.what);
    const std::filesystem::path path = root / row.file;
    const std::string original = ReadText(path);
    // The ordered JSON type keeps the keys in file order when the document is written out again.
    Json document = Json::parse(original);
    const std::string pointer = PointerOf(row, document);
    // A field the file leaves out is created here as null, so a row can also set a member that is
    // not written in the shipped file. The replacement must be worked out before the placeholder
    // overwrites the value.
    Json& value = document[Json::json_pointer(pointer)];
    const std::string replacement = row.replacement(value);
    value = "@@bad@@";
    std::string text = document.dump(1);
    // The placeholder is 7 characters and its quotes make 9, so the quotes go too and the
    // replacement stands as bare JSON.
    text.replace(text.find("\"@@bad@@\""), 9, replacement);
    WriteText(path, text);

    // A library of its own, so that templates and settings are read afresh.
    engine::AssetLibrary library(session.assets().Registry(), root);
    log.Clear();
    const bool settings = std::string(row.file).starts_with("settings/");
    if (settings) {
      EXPECT_EQ(library.LoadSettings<Physics2DSettings>("Physics2D"), nullptr);
    } else {
      // Makes the engine load scenes through the new library. A row for a template loads the main
      // scene, which is where the template's error shows up.
      ASSERT_TRUE(library.InstallBuildList(session.engine()));
      const int index = std::string(row.file) == "scenes/Boot.json" ? GameSession::kBootSceneIndex
                                                                    : GameSession::kMainSceneIndex;
      EXPECT_FALSE(session.engine().LoadSceneNow(index));
    }
    const auto errors = log.Errors();
    // Has to end the test on a mismatch, as errors[0] is read below.
    ASSERT_EQ(errors.size(), settings ? 1u : 2u) << "the loader's error, then the engine's note that the scene stays";
    const std::string where = "assets/" + std::string(row.file) + ": ";
    const auto at = errors[0].find(where);
    ASSERT_NE(at, std::string::npos) << errors[0];
    const std::string reported = errors[0].substr(at + where.size());
    // The error may point deeper than the replaced value, as at one element of a replaced array.
    // Requiring "/" or ":" next keeps ".../1" from passing for ".../10".
    EXPECT_TRUE(reported.starts_with(pointer + "/") || reported.starts_with(pointer + ":")) << reported;
    EXPECT_TRUE(reported.ends_with(std::string(": ") + row.message)) << reported;

    EXPECT_TRUE(hub) << "the main scene stays";
    EXPECT_EQ(scene.Name(), "Main");
    EXPECT_EQ(scene.ObjectCount(), objects);
    session.RunFrames(3);
    WriteText(path, original);
  }
  // The build list installed last came from a library that ended with its loop pass, so the
  // session's own goes back in before the final load.
  ASSERT_TRUE(session.assets().InstallBuildList(session.engine()));
  EXPECT_TRUE(session.engine().LoadSceneNow(GameSession::kMainSceneIndex)) << "the shipped files load as before";
}

}  // namespace
