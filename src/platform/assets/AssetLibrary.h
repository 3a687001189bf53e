#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/assets/ObjectTree.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeName.h"
#include "platform/registry/AssetResolver.h"
#include "platform/registry/ComponentRegistry.h"

namespace engine {

// The game's authoring files under one root folder (see assets/README.md for the formats):
//   build.json               the build list: scene names by build index
//   scenes/<name>.json       scenes, read afresh each time they are loaded
//   templates/<name>.json    templates, read once into a decoded tree and kept
//   settings/<name>.json     settings assets, read once into one instance per name and kept
//
// Every read checks the whole file before anything is made. A bad file gives exactly one error
// naming the file and the JSON pointer of the value at fault, e.g.
//   assets/scenes/main.json: /objects/3/components/1/radius: expected a number, got a string
// The public Load/Prepare/Read calls log that error; the resolver calls (used while another file
// is decoded) hand it back instead, so that the outer file reports it once, with both places.
//
// The library keeps the templates and settings it has read for its whole life, so it must
// outlive the objects built from them; the registry must outlive the library. One library is
// current at a time (the newest), for code that has no other way to reach it.
class AssetLibrary final : public AssetResolver {
 public:
  AssetLibrary(const ComponentRegistry& registry, std::filesystem::path root);
  // The root found by AssetsRoot::Locate (an error is logged when there is none).
  explicit AssetLibrary(const ComponentRegistry& registry);
  ~AssetLibrary() override;
  AssetLibrary(const AssetLibrary&) = delete;
  AssetLibrary& operator=(const AssetLibrary&) = delete;

  static AssetLibrary* Current() { return current_; }

  const std::filesystem::path& Root() const { return root_; }
  // Later reads use the new root; what has been read stays as it is.
  void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
  const ComponentRegistry& Registry() const { return *registry_; }

  // The template, read on first use; nullptr after logging one error.
  const Template* LoadTemplate(std::string_view name);
  // The settings asset, read on first use (one instance per name); nullptr after one error.
  template <class T>
  const T* LoadSettings(std::string_view name) {
    const PlainType* type = registry_->PlainTypeOf<T>();
    if (!type) throw std::logic_error(std::string(TypeName<T>()) + " is not a registered plain type");
    return static_cast<const T*>(LoadSettings(name, *type));
  }
  const void* LoadSettings(std::string_view name, const PlainType& type);

  // The build list for Engine::SetBuildList; nullopt after logging one error. Each entry reads
  // and checks its scene when the engine prepares it.
  std::optional<std::vector<Engine::SceneEntry>> ReadBuildList();
  // Reads the build list into the engine; false (after one error) leaves the engine's as it was.
  bool InstallBuildList(Engine& engine);
  // Reads and checks a scene; its build, or an empty one after logging one error.
  Engine::SceneBuild PrepareScene(std::string_view name);
  // The same without logging: the decoded scene, or nullptr with the error in `error`.
  std::shared_ptr<const ObjectTree> ReadScene(std::string_view name, std::string& error);

  // AssetResolver: the same look-ups, errors handed back.
  const Template* ResolveTemplate(std::string_view name, std::string& error) override;
  const void* ResolveSettings(std::string_view name, const PlainType& type, std::string& error) override;

  // How messages show a file of the library: "<root folder name>/<relative path>".
  std::string DisplayPath(const std::filesystem::path& relative) const;

 private:
  enum class Kind { Template, Settings };
  struct Settings {
    const PlainType* type = nullptr;
    std::shared_ptr<void> instance;
  };
  struct Failure {
    // Missing: no such file or name; Mismatch: a cached asset of another type; Broken: the
    // file's own error, which an outer file quotes after saying which asset it was.
    enum class Reason { Missing, Mismatch, Broken } reason = Reason::Broken;
    std::string text;
    bool Quoted() const { return reason == Reason::Broken; }
  };

  const Template* ReadTemplate(std::string_view name, Failure& failure);
  const void* ReadSettings(std::string_view name, const PlainType& type, Failure& failure);
  std::optional<Json> ReadJson(const std::filesystem::path& relative, Failure& failure) const;
  bool CheckName(std::string_view name, std::string_view what, Failure& failure) const;
  // Forgets everything cached since `mark` (a failed read, and whatever it read meanwhile,
  // which may point at it).
  void RollBack(std::size_t mark);

  static inline AssetLibrary* current_ = nullptr;

  const ComponentRegistry* registry_;
  std::filesystem::path root_;
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
  std::map<std::string, Settings, std::less<>> settings_;
  std::vector<std::pair<Kind, std::string>> cacheLog_;  // cached names, oldest first
};

}  // namespace engine
