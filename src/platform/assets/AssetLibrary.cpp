/*
 * Reads authored JSON files below one root folder and turns them into templates, settings objects,
 * scenes and the engine's build list. Every read goes through a name check, a guarded file read
 * and a decode, and a failure comes back as text that is either logged or handed to the caller.
 * Templates and settings are cached by name and entered before they are decoded, so references
 * among them can close a circle. cacheLog_ records the order of those entries, and a failed decode
 * uses it to take back everything added since it began. Scenes are read anew each time.
 */
#include "platform/assets/AssetLibrary.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/assets/AssetsRoot.h"
#include "platform/assets/ObjectTreeReader.h"
#include "platform/log/Log.h"
#include "platform/registry/DecodeContext.h"
#include "platform/registry/JsonText.h"
#include "platform/registry/LoadError.h"

namespace engine {

namespace {

// Far above any authoring file (the largest scene is a few dozen KiB); a bigger file is a mistake
// that would otherwise be read whole into memory.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// The extension is appended to the name, not swapped in, so "level.1" gives "level.1.json". Names
// must have passed CheckName before they come here.
std::filesystem::path FileOf(std::string_view folder, std::string_view name) {
  return std::filesystem::path(folder) / (std::string(name) + ".json");
}

}  // namespace

AssetLibrary::AssetLibrary(const ComponentRegistry& registry, std::filesystem::path root)
    : registry_(&registry), root_(std::move(root)) {
  // The library constructed last is the current one.
  current_ = this;
}

AssetLibrary::AssetLibrary(const ComponentRegistry& registry) : AssetLibrary(registry, std::filesystem::path()) {
  // The delegated constructor has already run with an empty root. When no folder is found the
  // library still exists and the error is logged.
  if (auto found = AssetsRoot::Locate()) root_ = *found;
  else Log::Error("No assets folder was found next to the executable, in the source tree or above the working directory");
}

AssetLibrary::~AssetLibrary() {
  // A library constructed later may have taken the place, and must keep it when this one goes.
  if (current_ == this) current_ = nullptr;
}

std::string AssetLibrary::DisplayPath(const std::filesystem::path& relative) const {
  std::filesystem::path root = root_.lexically_normal();
  // A root with a trailing slash has an empty last part, so its parent is taken: "/game/assets/"
  // with "scenes/a.json" is shown as "assets/scenes/a.json". Only the root's last folder appears
  // in messages, with forward slashes on all platforms.
  if (root.filename().empty()) root = root.parent_path();
  return (root.filename() / relative).generic_string();
}

bool AssetLibrary::CheckName(std::string_view name, std::string_view what, Failure& failure) const {
  // A name stands for one file directly in its folder, so "a/b" is refused, and the leading-dot
  // test covers "..", as well as hidden files.
  const bool plain = !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
                     name.find('\\') == std::string_view::npos;
  if (!plain) {
    failure.reason = Failure::Reason::Missing;
    failure.text = "'" + std::string(name) + "' is not a " + std::string(what) + " name";
  }
  return plain;
}

std::optional<Json> AssetLibrary::ReadJson(const std::filesystem::path& relative, Failure& failure) const {
  // Before opening: a directory would read as empty text, and opening a pipe would wait for a
  // writer that never comes.
  std::error_code statusError;
  // The error_code form does not throw. A path that is not there passes this test and is reported
  // by the failed open below.
  const std::filesystem::file_status status = std::filesystem::status(root_ / relative, statusError);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    failure.text = DisplayPath(relative) + ": this is " +
                   (std::filesystem::is_directory(status) ? "a folder" : "not a regular file") +
                   ", not a file that can be read";
    return std::nullopt;
  }
  std::ifstream file(root_ / relative, std::ios::binary);
  if (!file) {
    // Marked as missing so that callers can say there is no such template, settings asset or
    // scene; a file that is there but cannot be used keeps its own message.
    failure.reason = Failure::Reason::Missing;
    failure.text = "no file " + DisplayPath(relative);
    return std::nullopt;
  }
  std::error_code sizeError;
  const std::uintmax_t size = std::filesystem::file_size(root_ / relative, sizeError);
  // Tested before the contents are read. The limit is 16 x 1048576 = 16777216 bytes, and a file of
  // exactly that size passes. If the size cannot be told, reading goes on.
  if (!sizeError && size > kMaxFileBytes) {
    failure.text = DisplayPath(relative) + ": the file has " + std::to_string(size) + " bytes, more than the " +
                   std::to_string(kMaxFileBytes) + " an authoring file may have";
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  try {
    return ParseJsonText(text.str());
  } catch (const LoadError& error) {
    failure.text = DisplayPath(relative) + ": " + error.what();
    return std::nullopt;
  }
}

void AssetLibrary::RollBack(std::size_t mark) {
  // The mark is the log's length before a load began. With mark 3, a failing template logged
  // fourth takes a template logged fifth with it, since the fifth was read during its decode and
  // may refer to it. Pointers to the erased entries are dead afterwards.
  while (cacheLog_.size() > mark) {
    const auto& [kind, name] = cacheLog_.back();
    if (kind == Kind::Template) {
      const auto found = templates_.find(name);
      if (found != templates_.end()) templates_.erase(found);
    } else {
      const auto found = settings_.find(name);
      if (found != settings_.end()) settings_.erase(found);
    }
    // Popped last, because kind and name are references into this element.
    cacheLog_.pop_back();
  }
}

// ---- templates

const Template* AssetLibrary::ReadTemplate(std::string_view name, Failure& failure) {
  // A hit may be a template still being decoded further up the call chain, whose tree_ is not set
  // yet; a reference may keep the pointer but not use the tree at that point.
  if (const auto found = templates_.find(name); found != templates_.end()) return found->second.get();
  if (!CheckName(name, "template", failure)) return nullptr;
  const std::filesystem::path relative = FileOf("templates", name);
  const std::optional<Json> document = ReadJson(relative, failure);
  if (!document) {
    if (failure.reason == Failure::Reason::Missing) failure.text = "there is no template '" + std::string(name) + "' (" + failure.text + ")";
    return nullptr;
  }
  // Cached before it is decoded, so that a template may refer to itself (a ball that splits
  // into balls); on failure it goes again, with whatever was read while decoding it.
  const std::size_t mark = cacheLog_.size();
  // The map owns the template through a pointer, so its address stays the same while nested loads
  // add entries.
  Template* loading = templates_.emplace(std::string(name), std::make_unique<Template>(std::string(name))).first->second.get();
  cacheLog_.emplace_back(Kind::Template, std::string(name));
  try {
    loading->tree_ =
        ObjectTreeReader(*registry_, this).Read(*document, ObjectTreeReader::Shape::Template, DisplayPath(relative));
    return loading;
  } catch (const LoadError& error) {
    // This destroys the template that loading points to, so it must not be touched from here on.
    RollBack(mark);
    failure.text = DisplayPath(relative) + ": " + error.what();
    return nullptr;
  }
}

const Template* AssetLibrary::LoadTemplate(std::string_view name) {
  Failure failure;
  const Template* found = ReadTemplate(name, failure);
  // Logs the failure itself, where ResolveTemplate hands the text to its caller and logs nothing.
  if (!found) Log::Error(failure.text);
  return found;
}

const Template* AssetLibrary::ResolveTemplate(std::string_view name, std::string& error) {
  Failure failure;
  const Template* found = ReadTemplate(name, failure);
  if (!found)
    error = failure.Quoted() ? "the template '" + std::string(name) + "' could not be loaded: " + failure.text
                             : failure.text;
  return found;
}

// ---- settings

const void* AssetLibrary::ReadSettings(std::string_view name, const PlainType& type, Failure& failure) {
  if (const auto found = settings_.find(name); found != settings_.end()) {
    // The result is an untyped pointer, so the cached type must be the very PlainType asked for,
    // compared by address. A mismatch leaves the cached asset in place for callers that ask for
    // its real type.
    if (found->second.type == &type) return found->second.instance.get();
    failure.reason = Failure::Reason::Mismatch;
    failure.text = "the settings asset '" + std::string(name) + "' is a " + found->second.type->Name() + ", not a " +
                   type.Name();
    return nullptr;
  }
  if (!CheckName(name, "settings asset", failure)) return nullptr;
  const std::filesystem::path relative = FileOf("settings", name);
  const std::optional<Json> document = ReadJson(relative, failure);
  if (!document) {
    if (failure.reason == Failure::Reason::Missing) failure.text = "there is no settings asset '" + std::string(name) + "' (" + failure.text + ")";
    return nullptr;
  }
  const std::size_t mark = cacheLog_.size();
  std::shared_ptr<void> instance = type.Create();
  // The instance is cached first and filled in place later, so a reference taken during the decode
  // points at the final object, though its values are not there yet.
  settings_.emplace(std::string(name), Settings{&type, instance});
  cacheLog_.emplace_back(Kind::Settings, std::string(name));
  try {
    DecodeContext context(*registry_, this);
    context.SetFile(DisplayPath(relative));
    context.RequireObject(*document);
    if (!document->contains("type")) context.Fail("a settings asset needs \"type\"");
    {
      // The block limits this position to the type checks, so errors in the other fields are not
      // reported under "type".
      auto at = context.At("type");
      const std::string& typeName = context.RequireString((*document)["type"]);
      // Tested before the comparison, so a misspelled type is reported as unknown and not as the
      // wrong type.
      if (!registry_->FindPlainType(typeName)) context.Fail("there is no plain type '" + typeName + "'");
      if (typeName != type.Name())
        context.Fail("this settings asset is a " + typeName + ", and a " + type.Name() + " was asked for");
    }
    // The decode completes before Apply runs, so an error while decoding leaves the instance as it
    // was created; the rollback then drops it from the cache.
    PlainType::Apply(type.Decode(*document, context, {"type"}), instance.get());
    return instance.get();
  } catch (const LoadError& error) {
    RollBack(mark);
    failure.text = DisplayPath(relative) + ": " + error.what();
    return nullptr;
  }
}

const void* AssetLibrary::LoadSettings(std::string_view name, const PlainType& type) {
  Failure failure;
  const void* found = ReadSettings(name, type, failure);
  if (!found) Log::Error(failure.text);
  return found;
}

const void* AssetLibrary::ResolveSettings(std::string_view name, const PlainType& type, std::string& error) {
  Failure failure;
  const void* found = ReadSettings(name, type, failure);
  if (!found)
    error = failure.Quoted() ? "the settings asset '" + std::string(name) + "' could not be loaded: " + failure.text
                             : failure.text;
  return found;
}

// ---- scenes and the build list

std::shared_ptr<const ObjectTree> AssetLibrary::ReadScene(std::string_view name, std::string& error) {
  Failure failure;
  if (!CheckName(name, "scene", failure)) {
    error = failure.text;
    return nullptr;
  }
  const std::filesystem::path relative = FileOf("scenes", name);
  const std::optional<Json> document = ReadJson(relative, failure);
  if (!document) {
    error = failure.reason == Failure::Reason::Missing ? "there is no scene '" + std::string(name) + "' (" + failure.text + ")" : failure.text;
    return nullptr;
  }
  try {
    // Not entered in the cache, so a changed scene file takes effect at its next load. Templates
    // and settings that loaded fully stay cached even if the scene itself fails.
    return ObjectTreeReader(*registry_, this).Read(*document, ObjectTreeReader::Shape::Scene, DisplayPath(relative));
  } catch (const LoadError& failed) {
    error = DisplayPath(relative) + ": " + failed.what();
    return nullptr;
  }
}

Engine::SceneBuild AssetLibrary::PrepareScene(std::string_view name) {
  std::string error;
  std::shared_ptr<const ObjectTree> tree = ReadScene(name, error);
  if (!tree) {
    Log::Error(error);
    // An empty function means failure, so the caller must test it before calling.
    return {};
  }
  // Reading and decoding are already done; the function only builds. It shares ownership of the
  // tree, which therefore lives as long as the function does.
  return [tree](Scene& scene) { tree->Build(scene); };
}

std::optional<std::vector<Engine::SceneEntry>> AssetLibrary::ReadBuildList() {
  const std::filesystem::path relative = "build.json";
  Failure failure;
  const std::optional<Json> document = ReadJson(relative, failure);
  if (!document) {
    Log::Error(failure.reason == Failure::Reason::Missing ? "there is no build list (" + failure.text + ")" : failure.text);
    return std::nullopt;
  }
  std::vector<Engine::SceneEntry> entries;
  try {
    DecodeContext context(*registry_, this);
    context.RequireObject(*document);
    // Unknown keys are refused before "scenes" is looked for, so a file with only "scene" is told
    // about that key, not about a missing one.
    for (const auto& [key, value] : document->items())
      if (key != "scenes") {
        auto at = context.At(key);
        context.Fail("the build list has only \"scenes\"");
      }
    if (!document->contains("scenes")) context.Fail("the build list needs \"scenes\"");
    auto at = context.At("scenes");
    const Json& scenes = (*document)["scenes"];
    context.RequireArray(scenes);
    for (std::size_t i = 0; i < scenes.size(); ++i) {
      auto atScene = context.At(i);
      const std::string& name = context.RequireString(scenes[i]);
      Failure bad;
      if (!CheckName(name, "scene", bad)) context.Fail(bad.text);
      std::error_code error;
      // Only the file's presence is checked here; its contents are read when the entry's function
      // runs. With the error_code form a failed check counts as absent instead of throwing.
      if (!std::filesystem::is_regular_file(root_ / FileOf("scenes", name), error))
        context.Fail("there is no scene '" + name + "' (no file " + DisplayPath(FileOf("scenes", name)) + ")");
      // The lambda copies the name, which otherwise refers into the local document. It also keeps
      // this library's address, so the library must outlive every use of the entries.
      entries.push_back({name, [this, name] { return PrepareScene(name); }});
    }
  } catch (const LoadError& error) {
    Log::Error(DisplayPath(relative) + ": " + error.what());
    // One bad entry refuses the whole list, and the entries gathered so far are dropped.
    return std::nullopt;
  }
  return entries;
}

bool AssetLibrary::InstallBuildList(Engine& engine) {
  auto entries = ReadBuildList();
  // The engine keeps whatever list it had. An empty "scenes" array is not a failure and installs
  // an empty list.
  if (!entries) return false;
  engine.SetBuildList(std::move(*entries));
  return true;
}

}  // namespace engine
