#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace content_testing {

// Makes broken copies of the game's shipped authoring files, one change each, the way a careless
// designer or a hostile edit would: numbers replaced by extreme values (1e400 included, which
// is not even a double), keys deleted or given twice, values nested thousands of levels deep,
// values of the wrong JSON type, strings swapped for other names of the same file, one part of
// a file copied over another, and text cut short. The same seed gives the same mutants.
class AssetMutator {
 public:
  struct Mutant {
    std::string file;         // relative to the assets folder ("templates/Ball.json")
    std::string text;         // the whole mutated file
    std::string description;  // what was changed, for messages
  };

  AssetMutator(const std::filesystem::path& assets, std::uint64_t seed);

  Mutant Next();
  // Every file the mutants are made from, relative to the assets folder.
  std::vector<std::string> Files() const;

 private:
  using Json = nlohmann::ordered_json;
  struct Source {
    std::string file;
    std::string text;
    Json document;
  };
  struct Node {
    Json* value;
    Json* parent;  // nullptr for the document
    std::string key;  // the member name, when the parent is an object
  };

  static void Collect(Json& value, Json* parent, const std::string& key, std::vector<Node>& nodes);
  std::size_t Pick(std::size_t count);
  template <class T>
  const T& PickOf(const std::vector<T>& items) {
    return items[Pick(items.size())];
  }
  // Text put in place of a mark after the document is written: what a JSON value cannot hold.
  using Substitutions = std::vector<std::pair<std::string, std::string>>;

  // Each makes its change in the nodes of a copy of the document and says what it did; false
  // when the file has no place for it.
  bool ExtremeNumber(std::vector<Node>& nodes, Substitutions& substitutions, std::string& what);
  bool DeleteKey(std::vector<Node>& nodes, std::string& what);
  bool DuplicateKey(std::vector<Node>& nodes, Substitutions& substitutions, std::string& what);
  bool Deepen(std::vector<Node>& nodes, Substitutions& substitutions, std::string& what);
  bool ChangeType(std::vector<Node>& nodes, std::string& what);
  bool SwapString(std::vector<Node>& nodes, std::string& what);
  bool CopyOver(std::vector<Node>& nodes, std::string& what);

  std::vector<Source> sources_;
  std::mt19937_64 random_;
};

}  // namespace content_testing
