// libFuzzer harness: the authoring tool's document reader and its four commands on any file.
// The input is the scene file's text. Each command runs on a fresh read of it; what a command
// leaves must be written out in the tool's layout and read back as the same document, and a
// document the game's loader refuses must never be written.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/AppComponents.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/registry/JsonText.h"
#include "tools/AuthoringDocument.h"
#include "tools/AuthoringJsonWriter.h"
#include "tools/GuidAuthoring.h"
#include "tools/HollowBoxAuthoring.h"
#include "tools/PatternAuthoring.h"

namespace {

namespace fs = std::filesystem;

// A template with an inner reference to itself, as the pattern copies must rename.
constexpr const char* kCrate = R"({"objects": [
  {"id": "crate", "name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "Box"}, {"type": "Grid2D"}],
   "children": [{"id": "lid", "name": "Lid", "components": [
     {"type": "Button", "onClick": [{"target": "crate", "component": "Grid2D", "operation": "Fill"}]}]}]}
]})";

struct Fixture {
  Fixture() {
    fs::remove_all(root);
    fs::create_directories(root / "templates");
    fs::create_directories(root / "scenes");
    std::ofstream(root / "templates" / "Crate.json") << kCrate;
    RegisterAllComponents(registry);
    engine::Log::SetSink([](engine::LogSeverity, std::string_view) {});
  }
  fs::path root = fs::temp_directory_path() / ("pegfall-author-fuzz-" + std::to_string(::getpid())) / "assets";
  fs::path scene = root / "scenes" / "Fuzz.json";
  engine::ComponentRegistry registry;
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

using Command = bool (*)(tools::AuthoringDocument&, const std::string&, std::string&, std::string&);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fixture& fixture = TheFixture();
  const Command commands[] = {&tools::PatternAuthoring::LayOut, &tools::PatternAuthoring::RemoveLast,
                              &tools::HollowBoxAuthoring::Size, &tools::GuidAuthoring::Give};
  for (const Command command : commands) {
    std::ofstream(fixture.scene, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::AssetLibrary assets(fixture.registry, fixture.root);
    tools::AuthoringDocument document(fixture.registry, assets, fixture.scene, engine::ObjectTreeReader::Shape::Scene);
    std::string summary, error;
    if (!document.Load(error) || !command(document, "", summary, error)) continue;
    const std::string rendered = tools::AuthoringJsonWriter::Render(document.Root());
    // The same members and values; the layout may put "objects" first.
    if (nlohmann::json::parse(rendered) != nlohmann::json::parse(document.Root().dump())) std::abort();
    if (!document.Save(error)) {
      std::ifstream in(fixture.scene, std::ios::binary);
      const std::string kept((std::istreambuf_iterator<char>(in)), {});
      if (kept != std::string(reinterpret_cast<const char*>(data), size)) std::abort();  // refused, yet written
    }
  }
  return 0;
}
