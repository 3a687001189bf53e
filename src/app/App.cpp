#include "app/App.h"

#include <cmath>
#include <ostream>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/files/DataFolder.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/random/Random.h"

App::App(CommandLine options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {}

int App::Run() {
  if (options_.help) {
    out_ << CommandLine::Usage();
    return 0;
  }
  if (options_.version) {
    out_ << "pegfall " << PEGFALL_VERSION << "\n";
    return 0;
  }
  if (!options_.headless) out_ << "No window yet: running headless.\n";
  return RunHeadless();
}

int App::RunHeadless() {
  engine::Random::Seed(options_.seed);
  engine::Engine engine;
  const std::optional<std::filesystem::path> overridePath =
      options_.dataDir ? std::optional<std::filesystem::path>(*options_.dataDir) : std::nullopt;
  const std::optional<std::filesystem::path> folder = engine::DataFolder::Resolve(overridePath);
  auto store = folder && engine::DataFolder::Ensure(*folder)
                   ? engine::PreferenceStore::Open(*folder / "prefs.sqlite3")
                   : engine::PreferenceStore::OpenInMemory();
  engine::Prefs::Use(store.get());

  engine.SetBuildList({{"Empty", {}}});
  engine.LoadSceneNow(0);
  int frames = options_.frames.value_or(60);
  if (options_.seconds)
    frames = static_cast<int>(std::ceil(*options_.seconds / engine.HeadlessFrameDelta() - 1e-9));
  engine.RunFrames(frames);
  engine.Quit();
  engine::Prefs::Use(nullptr);
  out_ << "Ran " << frames << " frames headless on an empty scene.\n";
  return 0;
}
