/*
 * Drives tools::AuthorTool::Run as a command line would and checks its exit code, what it prints,
 * and the JSON file it leaves on disk. The fixture builds a private assets folder holding a Crate
 * template and one scene; tests run commands through Run and reread the result from disk with
 * Scene(). Several tests edit the saved text between runs, so their steps build on the state the
 * previous run left. Exit code 0 means success, 1 a request that could not be carried out on the
 * file, and 2 a bad command line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/registry/Json.h"
#include "platform/registry/JsonText.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "tools/AuthorTool.h"
#include "tools/AuthoringJsonWriter.h"

using engine::Json;

namespace {

// A crate with an inner part that refers to it, so copies must get ids of their own.
constexpr const char* kCrate = R"({"objects": [
  {"id": "crate", "name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "Box"}, {"type": "Grid2D"}],
   "children": [{"id": "lid", "name": "Lid", "components": [
     {"type": "Button", "onClick": [{"target": "crate", "component": "Grid2D", "operation": "Fill"}]}]}]}
]})";

// The tests index these root objects by position: 0 holds the pattern tool, 1 the hollow box, 2
// the identifier component. Two tests also search the saved file for "numberOfBallsCircle": 4 and
// "width": 4, so changing the order or those numbers breaks them.
constexpr const char* kScene = R"({"objects": [
  {"id": "tool", "name": "Tool", "position": [0, 0, 5], "components": [
    {"type": "ObjectSpawnerEditorTool", "builderPattern": "Circle", "Template": {"template": "Crate"},
     "numberOfBallsCircle": 4, "radiusCircle": 2, "arcAngleCircle": 90, "spawnScaleFactor": 0.5,
     "patternCenter": [0, 1, 0]}]},
  {"id": "box", "name": "Pen", "components": [
    {"type": "HollowBox", "width": 4, "depth": 2, "height": 1, "wallDepth": 0.25, "createGround": true}]},
  {"id": "marker", "name": "Marker", "components": [{"type": "GUIDGenerator"}]}
]})";

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened yields an
// empty string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A copy of an assets folder with one scene, so every test works on its own files.
struct AuthorToolTest : ::testing::Test {
  // The folders come first because an ofstream does not create the directories above its file.
  AuthorToolTest() {
    std::filesystem::create_directories(temp / "assets" / "templates");
    std::filesystem::create_directories(temp / "assets" / "scenes");
    std::ofstream(temp / "assets" / "templates" / "Crate.json") << kCrate;
    WriteScene(kScene);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next Run reads it.
  void WriteScene(const std::string& text) { std::ofstream(scene, std::ios::binary | std::ios::trunc) << text; }
  // Empties both streams first, so the checks after a call see that run's output alone.
  int Run(std::vector<std::string> arguments) {
    out.str("");
    err.str("");
    return tools::AuthorTool::Run(arguments, out, err);
  }
  Json Scene() const { return engine::ParseJsonText(ReadFile(scene)); }
  // Finds the first child with this name, or null when there is none. The pointer leads into
  // `object`, so the document it came from must stay alive and unchanged while the result is used.
  static const Json* Child(const Json& object, const std::string& name) {
    if (!object.contains("children")) return nullptr;
    for (const Json& child : object["children"])
      if (child.value("name", "") == name) return &child;
    return nullptr;
  }

  // Gathers logged errors over the whole test, unlike out and err, which Run empties each time.
  testing_support::LogCapture log;
  testing_support::TempFolder temp;
  // Its initialiser uses temp, so it must stay declared after it.
  std::filesystem::path scene = temp / "assets" / "scenes" / "Work.json";
  std::ostringstream out, err;
};

TEST_F(AuthorToolTest, LaysOutAPatternAsCopiesOfTheTemplate) {
  ASSERT_EQ(Run({"pattern", scene.string(), "--object", "tool"}), 0) << err.str();
  EXPECT_NE(out.str().find("laid out Circle Pattern with 4 copies of Crate"), std::string::npos) << out.str();
  const Json document = Scene();
  const Json* pattern = Child(document["objects"][0], "Circle Pattern");
  ASSERT_NE(pattern, nullptr);
  // The pattern object itself takes patternCenter, which leaves the copies' positions relative to
  // that centre.
  EXPECT_EQ(pattern->at("position"), Json::parse("[0, 1, 0]"));
  const Json& copies = pattern->at("children");
  ASSERT_EQ(copies.size(), 4u);
  EXPECT_EQ(copies[0]["name"], "Crate");
  // The 90 degree arc is split into 4 - 1 = 3 steps of 30 degrees with both ends used, starting at
  // the top and turning towards negative x. Copy 1 is at (-2 sin 30, 2 cos 30) = (-1, 1.73205),
  // and copy 3, at 90 degrees, at (-2, 0).
  EXPECT_EQ(copies[0]["position"], Json::parse("[0, 2, 0]"));
  EXPECT_EQ(copies[1]["position"], Json::parse("[-1, 1.73205, 0]"));  // computed places are kept to 5 decimals
  EXPECT_EQ(copies[3]["position"], Json::parse("[-2, 0, 0]"));
  EXPECT_EQ(copies[0]["scale"], 0.5);
  // Each copy's ids are its own, and its references follow them.
  const std::string id = copies[1]["id"];
  EXPECT_NE(id, "crate");
  EXPECT_EQ(copies[1]["children"][0]["components"][0]["onClick"][0]["target"], id);
  // Joins each copy's id with that of its first child, so one comparison covers both levels.
  const auto idsOf = [](const Json& pattern) {
    std::vector<std::string> ids;
    for (const Json& copy : pattern["children"]) ids.push_back(copy["id"].get<std::string>() + "/" + copy["children"][0]["id"].get<std::string>());
    return ids;
  };
  // The scene uses neither of the template's ids yet, so the first copy keeps them and numbering
  // starts with _2 on the second.
  EXPECT_EQ(idsOf(*pattern), (std::vector<std::string>{"crate/lid", "crate_2/lid_2", "crate_3/lid_3", "crate_4/lid_4"}));
  // Laying out again adds a second pattern; the file stays in the assets' own layout.
  ASSERT_EQ(Run({"pattern", scene.string()}), 0) << err.str();
  EXPECT_EQ(idsOf(Scene()["objects"][0]["children"][1]),
            (std::vector<std::string>{"crate_5/lid_5", "crate_6/lid_6", "crate_7/lid_7", "crate_8/lid_8"}))
      << "numbered on from the ids the file already has";
  const std::string text = ReadFile(scene);
  // Parsing the file and rendering it again must give the same bytes, which shows that it was
  // saved in the writer's own layout.
  EXPECT_EQ(tools::AuthoringJsonWriter::Render(engine::ParseJsonText(text)), text);
  EXPECT_EQ(text.rfind("{\"objects\": [\n", 0), 0u);
  int patterns = 0;
  // Kept in a named value because a range-for over a reference into the temporary returned by
  // Scene() could outlive it.
  const Json twice = Scene();
  for (const Json& child : twice["objects"][0]["children"]) patterns += child["name"] == "Circle Pattern";
  EXPECT_EQ(patterns, 2);
}

TEST_F(AuthorToolTest, RemovesThePatternLaidOutLast) {
  ASSERT_EQ(Run({"pattern", scene.string()}), 0) << err.str();
  std::string text = ReadFile(scene);
  const std::size_t at = text.find("\"numberOfBallsCircle\": 4");
  ASSERT_NE(at, std::string::npos);
  // 24 is the length of the text searched for. With 3 copies the second pattern can be told from
  // the first, which has 4.
  text.replace(at, 24, "\"numberOfBallsCircle\": 3");
  WriteScene(text);
  ASSERT_EQ(Run({"pattern", scene.string()}), 0) << err.str();
  ASSERT_EQ(Run({"remove-pattern", scene.string()}), 0) << err.str();
  const Json after = Scene();
  const Json& children = after["objects"][0]["children"];
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0]["children"].size(), 4u);  // the first one stays
  // This takes away the remaining pattern, so the next run has nothing to remove and must fail
  // without touching the file.
  ASSERT_EQ(Run({"remove-pattern", scene.string()}), 0);
  const std::string before = ReadFile(scene);
  EXPECT_EQ(Run({"remove-pattern", scene.string()}), 1);
  EXPECT_NE(err.str().find("/objects/0: there is no pattern to remove"), std::string::npos) << err.str();
  EXPECT_EQ(ReadFile(scene), before);
}

TEST_F(AuthorToolTest, SizesAHollowBoxAndReusesItsWalls) {
  ASSERT_EQ(Run({"hollow-box", scene.string(), "--object", "box"}), 0) << err.str();
  // Four walls and the ground make five; the scene does not ask for a ceiling.
  EXPECT_NE(out.str().find("5 pieces made"), std::string::npos) << out.str();
  Json document = Scene();
  const Json& box = document["objects"][1];
  const Json& entry = box["components"][0];
  ASSERT_EQ(entry["walls"].size(), 4u);
  const Json* wall = Child(box, "Wall 0");
  ASSERT_NE(wall, nullptr);
  // The component refers to a piece by the id of the child object made for it.
  EXPECT_EQ(entry["walls"][0]["object"], wall->at("id"));
  // Wall 0 lies outside the inner width: x is 4 / 2 + 0.25 / 2 = 2.125, and y is half the height.
  EXPECT_EQ(wall->at("position"), Json::parse("[2.125, 0.5, 0]"));
  EXPECT_EQ(wall->at("rotation"), Json::parse("[0, 90, 0]"));
  // After the quarter turn about y, the wall's x scale runs along the box's depth: 2 + 2 * 0.25 =
  // 2.5, which covers the wall thickness at both ends.
  EXPECT_EQ(wall->at("scale"), Json::parse("[2.5, 1, 0.25]"));
  const Json* ground = Child(box, "Ground");
  ASSERT_NE(ground, nullptr);
  // The ground reaches one wall thickness beyond the inner size in total: 4 + 0.25 by 2 + 0.25,
  // and it is 0.25 thick.
  EXPECT_EQ(ground->at("scale"), Json::parse("[4.25, 0.25, 2.25]"));
  EXPECT_EQ(entry["ground"]["object"], ground->at("id"));

  // Resized: the same pieces move, none are added.
  std::string text = ReadFile(scene);
  const std::size_t at = text.find("\"width\": 4");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 10, "\"width\": 6");
  WriteScene(text);
  ASSERT_EQ(Run({"hollow-box", scene.string(), "--object", "box"}), 0) << err.str();
  EXPECT_NE(out.str().find("0 pieces made"), std::string::npos) << out.str();
  // Assigning a new document invalidates box, entry, wall and ground, so the checks below look
  // everything up afresh.
  document = Scene();
  EXPECT_EQ(document["objects"][1]["children"].size(), 5u);
  // The same sum with the new width: 6 / 2 + 0.125 = 3.125.
  EXPECT_EQ(Child(document["objects"][1], "Wall 0")->at("position"), Json::parse("[3.125, 0.5, 0]"));
}

// A box object with no children yet: making its first piece adds "children" to it, which moves
// the object's other members; the HollowBox entry must still get the references to its pieces.
TEST_F(AuthorToolTest, ABoxWithoutChildrenNamesEveryPieceItGets) {
  // The texts vary the object's other members, the component's place in the list and the optional
  // pieces. HollowBox must stay the last component, since the loop takes it with back().
  const char* const boxes[] = {
      R"({"objects": [{"components": [{"type": "HollowBox", "createCeil": true}]}]})",
      R"({"objects": [{"name": "Pen", "components": [{"type": "MeshRenderer", "mesh": "Box"},
         {"type": "HollowBox", "createCeil": true, "createGround": true}]}]})",
      R"({"objects": [{"components": [{"type": "HollowBox"}]}]})",
  };
  for (const char* text : boxes) {
    SCOPED_TRACE(text);
    WriteScene(text);
    ASSERT_EQ(Run({"hollow-box", scene.string()}), 0) << err.str();
    const Json document = Scene();
    const Json& box = document["objects"][0];
    const Json& entry = box["components"].back();
    std::vector<std::string> named;
    for (const char* key : {"ceil", "ground"})
      if (entry.contains(key)) named.push_back(entry[key]["object"]);
    ASSERT_TRUE(entry.contains("walls"));
    for (const Json& wall : entry["walls"]) named.push_back(wall["object"]);
    std::vector<std::string> children;
    for (const Json& child : box["children"]) children.push_back(child["id"]);
    // Sorting makes the comparison independent of the order in which pieces are made or named,
    // while a duplicate or a left-out id still shows.
    std::sort(named.begin(), named.end());
    std::sort(children.begin(), children.end());
    EXPECT_EQ(named, children) << "every piece made is named in the entry, and only those";
    EXPECT_EQ(entry.contains("ceil"), entry.value("createCeil", false));
  }
}

TEST_F(AuthorToolTest, GivesAnIdentifierOnceAndKeepsIt) {
  ASSERT_EQ(Run({"guid", scene.string()}), 0) << err.str();
  const std::string guid = Scene()["objects"][2]["components"][0]["_guid"];
  // 36 characters is the length of a UUID in its hyphenated form: 32 digits and 4 hyphens.
  EXPECT_EQ(guid.size(), 36u);
  ASSERT_EQ(Run({"guid", scene.string(), "--object", "marker"}), 0) << err.str();
  // The second run succeeds but must leave the first identifier in place, since other data may
  // already refer to it.
  EXPECT_EQ(Scene()["objects"][2]["components"][0]["_guid"], guid);
  EXPECT_NE(out.str().find("1 already had one"), std::string::npos);
}

TEST_F(AuthorToolTest, WorksOnTemplatesAndKeepsTheirOneRoot) {
  // Placed among the templates, where the one-root rule checked at the end applies; the scene in
  // kScene has three roots.
  const auto rack = temp / "assets" / "templates" / "Rack.json";
  std::ofstream(rack) << R"({"objects": [{"name": "Rack", "components": [
    {"type": "ObjectSpawnerEditorTool", "builderPattern": "Square", "Template": {"template": "Crate"},
     "numberOfWidthBallSquare": 2, "numberOfHeightBallSquare": 3, "widthSquare": 2, "heightSquare": 2}]}]})";
  ASSERT_EQ(Run({"pattern", rack.string()}), 0) << err.str();
  const Json document = engine::ParseJsonText(ReadFile(rack));
  ASSERT_EQ(document["objects"].size(), 1u);
  const Json* square = Child(document["objects"][0], "Square Pattern");
  ASSERT_NE(square, nullptr);
  ASSERT_EQ(square->at("children").size(), 6u);
  // The last of 2 * 3 points: the second number runs fastest, so Point_1_2 has index 1 * 3 + 2 =
  // 5. Its place, half the width and half the height from the origin, is a corner of a centred
  // grid.
  EXPECT_EQ(square->at("children")[5]["name"], "Point_1_2");
  EXPECT_EQ(square->at("children")[5]["position"], Json::parse("[1, 1, 0]"));
  // A second root would make it no template: refused, with the reader's reason.
  std::ofstream(rack, std::ios::trunc) << R"({"objects": [{"name": "A"}, {"name": "B"}]})";
  EXPECT_EQ(Run({"guid", rack.string()}), 1);
  EXPECT_NE(err.str().find("Rack.json"), std::string::npos) << err.str();
}

TEST_F(AuthorToolTest, BadFilesGetTheLoadersErrorAndStayAsTheyWere) {
  // command holds the command's name and then its options; mentions is a fragment the error output
  // must contain.
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> command;
    std::string mentions;
  };
  // The fragments pin down where the error is reported: the doubled comma is on the second line of
  // its text, and paths such as /objects/0/components/0/width lead to the offending field.
  const std::vector<Case> cases = {
      {"malformed JSON", "{\"objects\": [\n  {\"name\": \"Tool\",,}\n]}", {"guid"}, "malformed JSON at line 2, column"},
      {"unknown field", R"({"objects": [{"components": [{"type": "GUIDGenerator", "bogus": 1}]}]})", {"guid"},
       "/objects/0/components/0"},
      {"wrong kind", R"({"objects": [{"components": [{"type": "HollowBox", "width": "wide"}]}]})", {"hollow-box"},
       "/objects/0/components/0/width"},
      {"missing template", R"({"objects": [{"components": [{"type": "ObjectSpawnerEditorTool", "Template": {"template": "Nope"}}]}]})",
       {"pattern"}, "Nope"},
      {"no such object", kScene, {"pattern", "--object", "ghost"}, "no object named 'ghost'"},
      {"degenerate pattern",
       R"({"objects": [{"components": [{"type": "ObjectSpawnerEditorTool", "builderPattern": "Disc", "Template": {"template": "Crate"}}]}]})",
       {"pattern"}, "cannot be laid out"},
      // Eight billion copies would take minutes and gigabytes before anything could be written.
      {"pattern of too many copies",
       R"({"objects": [{"components": [{"type": "ObjectSpawnerEditorTool", "builderPattern": "Cube", "Template": {"template": "Crate"},
         "numberOfWidthBallCube": 2000, "numberOfHeightBallCube": 2000, "numberOfDepthBallCube": 2000}]}]})",
       {"pattern"}, "cannot be laid out"},
      {"line of too many copies",
       R"({"objects": [{"components": [{"type": "ObjectSpawnerEditorTool", "Template": {"template": "Crate"},
         "numberOfBallsLine": 2147483647}]}]})",
       {"pattern"}, "cannot be laid out"},
  };
  for (const Case& c : cases) {
    WriteScene(c.text);
    // The scene's path goes between the command's name and its options.
    std::vector<std::string> arguments = {c.command[0], scene.string()};
    arguments.insert(arguments.end(), c.command.begin() + 1, c.command.end());
    EXPECT_EQ(Run(arguments), 1) << c.name;
    EXPECT_NE(err.str().find(scene.string()), std::string::npos) << c.name << ": " << err.str();
    EXPECT_NE(err.str().find(c.mentions), std::string::npos) << c.name << ": " << err.str();
    // A refused command must leave the file byte for byte as it was.
    EXPECT_EQ(ReadFile(scene), c.text) << c.name;
  }
  // The reasons for refusing a size are looked for in the log, collected over all the cases above.
  // 2000 * 2000 * 2000 is 8000000000, which does not fit in 32 bits, so the exact number in the
  // message also shows that the product did not overflow.
  const std::vector<std::string> errors = log.Errors();
  for (const char* refused : {"a Cube of 8000000000 copies is more than 10000", "a line of 2147483647 copies"})
    EXPECT_TRUE(std::ranges::any_of(errors, [&](const std::string& e) { return e.find(refused) != std::string::npos; }))
        << refused << "\n" << ::testing::PrintToString(errors);
  EXPECT_EQ(Run({"explode", scene.string()}), 2);
  EXPECT_NE(err.str().find("unknown command"), std::string::npos);
  // An option standing where a value belongs is not taken as that value: in "--object --template"
  // the error names --object, the first one left without a value.
  for (const std::vector<std::string>& missing :
       {std::vector<std::string>{"--object", "--template"}, std::vector<std::string>{"--assets", "--object", "box"}}) {
    std::vector<std::string> arguments = {"hollow-box", scene.string()};
    arguments.insert(arguments.end(), missing.begin(), missing.end());
    EXPECT_EQ(Run(arguments), 2) << missing[0];
    EXPECT_EQ(err.str().rfind("pegfall-author: unknown option or missing value: " + missing[0] + "\n", 0), 0u) << err.str();
  }
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out.str().find("usage: pegfall-author"), std::string::npos);
}

// The file is replaced as a whole through a temporary of its own: a link to it stays a link, the
// file keeps its permissions, and a file beside it with the name a temporary might have is left.
TEST_F(AuthorToolTest, WritesTheFileBackThroughLinksKeepingItsModeAndLeavingOtherFilesAlone) {
  const auto link = temp / "assets" / "scenes" / "Link.json";
  // The link's target is a bare file name, which is resolved from the link's own folder.
  std::filesystem::create_symlink(scene.filename(), link);
  // Owner-only access differs from what a new file gets under a common umask such as 022, so a
  // replacement that dropped the old mode would be noticed.
  std::filesystem::permissions(scene, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::ofstream(scene.string() + ".tmp") << "someone's notes";
  ASSERT_EQ(Run({"guid", link.string()}), 0) << err.str();
  // Renaming a new file over the link's own path would have turned it into a regular file.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(Scene()["objects"][2]["components"][0]["_guid"].get<std::string>().size(), 36u) << "the linked file changed";
  EXPECT_EQ(std::filesystem::status(scene).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(ReadFile(scene.string() + ".tmp"), "someone's notes");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(scene.parent_path())) names.push_back(entry.path().filename());
  // A directory iterator gives its entries in no set order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Link.json", "Work.json", "Work.json.tmp"})) << "no temporary is left";

  // A folder named as the file is said to be one (it would read as an empty file).
  EXPECT_EQ(Run({"guid", scene.parent_path().string()}), 1);
  // Compares the whole output, so the folder message must be the only thing printed.
  EXPECT_EQ(err.str(), "cannot read " + scene.parent_path().string() + ": it is a folder\n");
}

}  // namespace
