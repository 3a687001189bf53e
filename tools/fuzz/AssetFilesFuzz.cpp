// libFuzzer harness: the game started headless on the shipped assets with some of their files
// replaced by the input, then played for a few frames by the autoplayer.
//
// An input is one or more chunks separated by NUL bytes; a chunk is a file name relative to the
// assets folder on its first line ("templates/Ball.json", "settings/Meadow.json",
// "scenes/Main.json", "build.json") and the file's new text after it. The main scene is played,
// or the scene a chunk replaces when it is another one. Files are put back after each input.
//
// With PEGFALL_FUZZ_FAST set, one session lives for the whole run instead and each input's first
// scene chunk is read from memory and loaded into it: far more inputs a second for the reader and
// the components' start-up, at the price of state that carries over from input to input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/assets/ObjectTreeReader.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/registry/JsonText.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/SceneRenderer.h"
#include "platform/registry/LoadError.h"

namespace {

namespace fs = std::filesystem;

// Frames played per input; PEGFALL_FUZZ_FRAMES sets another number (fewer: more inputs a second).
int Frames() {
  static const int frames = std::getenv("PEGFALL_FUZZ_FRAMES") ? std::atoi(std::getenv("PEGFALL_FUZZ_FRAMES")) : 30;
  return frames;
}

struct Chunk {
  std::string file;
  std::string text;
};

const fs::path& WorkAssets() {
  static const fs::path root = [] {
    const fs::path work = fs::temp_directory_path() / ("pegfall-fuzz-" + std::to_string(::getpid())) / "assets";
    fs::remove_all(work.parent_path());
    fs::create_directories(work.parent_path());
    fs::copy(fs::path(PEGFALL_SOURCE_DIR) / "assets", work, fs::copy_options::recursive);
    return work;
  }();
  return root;
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Only files of the assets folder's own shape: "<folder>/<plain name>.json" or "build.json".
bool Writable(std::string_view file) {
  if (file == "build.json") return true;
  const std::size_t slash = file.find('/');
  if (slash == std::string_view::npos) return false;
  const std::string_view folder = file.substr(0, slash), name = file.substr(slash + 1);
  const bool known = folder == "scenes" || folder == "templates" || folder == "settings";
  return known && name.size() > 5 && name.ends_with(".json") && name.front() != '.' &&
         name.find_first_of("/\\") == std::string_view::npos;
}

std::vector<Chunk> Split(std::string_view input) {
  std::vector<Chunk> chunks;
  while (!input.empty()) {
    const std::size_t end = input.find('\0');
    const std::string_view chunk = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    const std::size_t line = chunk.find('\n');
    if (line == std::string_view::npos) continue;
    Chunk parsed{std::string(chunk.substr(0, line)), std::string(chunk.substr(line + 1))};
    if (Writable(parsed.file)) chunks.push_back(std::move(parsed));
  }
  return chunks;
}

std::string SceneOf(const std::vector<Chunk>& chunks) {
  for (const Chunk& chunk : chunks)
    if (chunk.file.starts_with("scenes/")) return chunk.file.substr(7, chunk.file.size() - 12);
  return "Main";
}

// The last frame of each input is drawn offscreen, as for a screenshot, so that the renderer
// meets what the files hold too. Made once: both live until the process ends.
engine::SceneRenderer& Renderer() {
  static auto* target = new engine::OffscreenTarget(540, 960);
  static auto* renderer = new engine::SceneRenderer(target->renderer(), WorkAssets() / "images");
  return *renderer;
}

void PlayFrames(GameSession& session, Autoplay* autoplay) {
  for (int frame = 0; frame < Frames(); ++frame) {
    if (frame == Frames() - 1) session.engine().SetRenderer(&Renderer());
    if (autoplay) autoplay->BeforeFrame();
    session.Frame();
  }
  session.engine().SetRenderer(nullptr);
}

void Play(const std::string& scene) {
  GameSession session(GameSession::Options{WorkAssets(), std::nullopt, 1, std::string(), std::string()});
  std::string error;
  const bool opened = scene == "Main" ? session.Start(error, GameSession::Entry::Main) : session.OpenScene(scene, error);
  if (!opened) return;
  Autoplay autoplay(session, Autoplay::Settings{0.05f, 0.1f});
  PlayFrames(session, &autoplay);
}

// The session of the fast mode, on the smallest shipped scene.
GameSession& FastSession() {
  static GameSession* session = [] {
    auto* made = new GameSession(GameSession::Options{WorkAssets(), std::nullopt, 1, std::string(), std::string()});
    std::string error;
    if (!made->OpenScene("Levels", error)) std::abort();
    return made;
  }();
  return *session;
}

void PlayFast(const std::string& text) {
  GameSession& session = FastSession();
  std::shared_ptr<const engine::ObjectTree> tree;
  try {
    tree = engine::ObjectTreeReader(session.registry(), &session.assets())
               .Read(engine::ParseJsonText(text), engine::ObjectTreeReader::Shape::Scene, "fuzz");
  } catch (const engine::LoadError&) {
    return;
  }
  engine::Engine& engine = session.engine();
  std::vector<engine::Engine::SceneEntry> list = engine.BuildList();
  const std::size_t shipped = list.size();
  list.push_back({"Fuzz", [tree] { return engine::Engine::SceneBuild([tree](engine::Scene& scene) { tree->Build(scene); }); }});
  engine.SetBuildList(list);
  engine.LoadSceneNow(static_cast<int>(shipped));
  PlayFrames(session, nullptr);
  list.resize(shipped);
  engine.SetBuildList(list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    if (!std::getenv("PEGFALL_FUZZ_LOG")) engine::Log::SetSink([](engine::LogSeverity, std::string_view) {});
    return true;
  }();
  (void)quiet;
  const std::vector<Chunk> chunks = Split(std::string_view(reinterpret_cast<const char*>(data), size));
  if (chunks.empty()) return -1;
  if (std::getenv("PEGFALL_FUZZ_FAST")) {
    for (const Chunk& chunk : chunks)
      if (chunk.file.starts_with("scenes/")) {
        PlayFast(chunk.text);
        return 0;
      }
    return -1;
  }
  std::map<std::string, std::optional<std::string>> originals;
  for (const Chunk& chunk : chunks) {
    const fs::path path = WorkAssets() / chunk.file;
    if (!originals.count(chunk.file)) originals[chunk.file] = ReadFile(path);
    WriteFile(path, chunk.text);
  }
  Play(SceneOf(chunks));
  for (const auto& [file, text] : originals) {
    if (text) WriteFile(WorkAssets() / file, *text);
    else fs::remove(WorkAssets() / file);
  }
  return 0;
}
