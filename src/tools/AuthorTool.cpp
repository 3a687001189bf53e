/*
 * Turns a command line into one edit of one JSON file. Parse sorts the arguments into Options,
 * ShapeOf and AssetsFor derive from them how the file is read and where templates come from, and
 * Run loads the document, hands it to the chosen command and saves it. Parse and Run share one
 * command table, so a name that parsed can be looked up later without failing.
 */
#include "tools/AuthorTool.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "app/AppComponents.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/assets/AssetsRoot.h"
#include "tools/AuthoringDocument.h"
#include "tools/GuidAuthoring.h"
#include "tools/HollowBoxAuthoring.h"
#include "tools/PatternAuthoring.h"

namespace tools {

namespace {

using Command = std::function<bool(AuthoringDocument&, const std::string&, std::string&, std::string&)>;

// Handlers take the document, the object named on the command line, the summary and the error, in
// that order; the last two are both plain string references, so swapping them would still compile.
const std::map<std::string, Command>& Commands() {
  static const std::map<std::string, Command> commands = {
      {"pattern", &PatternAuthoring::LayOut},
      {"remove-pattern", &PatternAuthoring::RemoveLast},
      {"hollow-box", &HollowBoxAuthoring::Size},
      {"guid", &GuidAuthoring::Give},
  };
  return commands;
}

struct Options {
  std::string command;
  std::filesystem::path file;
  std::string object;
  std::optional<std::filesystem::path> assets;
  bool forceTemplate = false;
};

bool Parse(const std::vector<std::string>& arguments, Options& options, std::string& error) {
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // The next option is no value: "--object --template" has left the id out.
    const bool hasValue = i + 1 < arguments.size() && !arguments[i + 1].starts_with("--");
    // An option without its value fails these tests and falls through to the "--" branch, which is
    // why that branch reports unknown options and missing values together.
    if (a == "--object" && hasValue) options.object = arguments[++i];
    else if (a == "--assets" && hasValue) options.assets = arguments[++i];
    else if (a == "--template") options.forceTemplate = true;
    else if (a.rfind("--", 0) == 0) {
      error = "unknown option or missing value: " + a;
      return false;
    } else positional.push_back(a);
  }
  if (positional.size() != 2) {
    error = "expected a command and a file";
    return false;
  }
  options.command = positional[0];
  options.file = positional[1];
  // Checked here so that a wrong name gives exit code 2 before the file is opened.
  if (!Commands().count(options.command)) {
    error = "unknown command: " + options.command;
    return false;
  }
  return true;
}

engine::ObjectTreeReader::Shape ShapeOf(const Options& options) {
  // Just the folder directly above the file counts: templates/Crate.json is a template, while
  // templates/props/Crate.json is a scene unless --template is given.
  const bool inTemplates = options.file.parent_path().filename() == "templates";
  return options.forceTemplate || inTemplates ? engine::ObjectTreeReader::Shape::Template
                                              : engine::ObjectTreeReader::Shape::Scene;
}

// The assets folder templates are read from: the one given, else the one the file sits in
// (…/assets/scenes/X.json), else the game's own.
std::optional<std::filesystem::path> AssetsFor(const Options& options) {
  if (options.assets) return options.assets;
  // Made absolute first, because a bare X.json has no parent folders to climb. From
  // /game/assets/scenes/X.json the two steps up give /game/assets, which is taken only if it holds
  // a templates folder.
  const auto folder = std::filesystem::absolute(options.file).parent_path().parent_path();
  if (std::filesystem::exists(folder / "templates")) return folder;
  return engine::AssetsRoot::Locate();
}

}  // namespace

std::string AuthorTool::Usage() {
  return "usage: pegfall-author <command> <file> [--object ID] [--assets DIR] [--template]\n"
         "commands:\n"
         "  pattern         lay out the pattern of the ObjectSpawnerEditorTool on the object\n"
         "  remove-pattern  remove the pattern laid out last under that object\n"
         "  hollow-box      make and size the walls, floor and ceiling of the HollowBox on the object\n"
         "  guid            give the GUIDGenerator on the object (or every one without) an identifier\n"
         "options:\n"
         "  --object ID     the object by id (or name); may be left out when only one object fits\n"
         "  --assets DIR    the assets folder templates are read from\n"
         "  --template      read the file as a template (one root object); files in a folder\n"
         "                  named templates are read so without it\n";
}

int AuthorTool::Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  // Help is looked for before parsing, so it wins even on a command line that Parse would refuse.
  for (const std::string& a : arguments)
    if (a == "--help" || a == "-h") {
      out << Usage();
      return 0;
    }
  Options options;
  std::string error;
  if (!Parse(arguments, options, error)) {
    err << "pegfall-author: " << error << "\n" << Usage();
    return 2;
  }
  engine::ComponentRegistry registry;
  RegisterAllComponents(registry);
  const auto assetsRoot = AssetsFor(options);
  engine::AssetLibrary assets(registry, assetsRoot.value_or(std::filesystem::path("assets")));
  // The document keeps pointers to the registry and the library, so both are declared before it
  // and outlive it.
  AuthoringDocument document(registry, assets, options.file, ShapeOf(options));
  std::string summary;
  // The chain stops at the first failure, so Save runs only after the command has succeeded, and
  // error holds the message of the step that failed.
  if (!document.Load(error) || !Commands().at(options.command)(document, options.object, summary, error) ||
      !document.Save(error)) {
    err << error << "\n";
    return 1;
  }
  out << options.file.string() << ": " << summary << "\n";
  return 0;
}

}  // namespace tools
