/*
 * Works out where the pieces of a hollow box belong and writes that into the document, adding
 * pieces the box does not refer to yet. Size decodes the box's entry for its dimensions, gets the
 * placements, and handles the ceiling and floor before the walls; Referenced resolves the ids
 * stored in the entry and MakePiece adds a child. Making a piece can move JSON values in memory,
 * so entries and walls are looked up again instead of being held.
 */
#include "tools/HollowBoxAuthoring.h"

#include <cctype>

#include "framework/helpers/HollowBox.h"
#include "tools/AuthoringJsonWriter.h"

namespace tools {

using Core::HelperComponents::HollowBox;
using engine::Json;

namespace {

constexpr const char* kBoxType = "HollowBox";

// Makes text fit for an id: "Big Box" gives "big_box". isalnum is undefined for negative values,
// hence the cast to unsigned char.
std::string IdPart(const std::string& text) {
  std::string out;
  for (char c : text) out.push_back(std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '_');
  return out;
}

Json Reference(const std::string& id) { return Json{{"object", id}}; }

// Overwrites the position, rotation and scale the piece had, so hand edits to these three do not
// survive another run.
void Place(Json& piece, const HollowBox::Placement& at) {
  piece["position"] = AuthoringJsonWriter::VectorValue(at.position.x, at.position.y, at.position.z);
  piece["rotation"] = AuthoringJsonWriter::VectorValue(0, at.rotationY, 0);
  piece["scale"] = AuthoringJsonWriter::VectorValue(at.scale.x, at.scale.y, at.scale.z);
}

}  // namespace

// An absent, malformed or unresolved reference gives nullptr alike, so callers need a single test.
Json* HollowBoxAuthoring::Referenced(AuthoringDocument& document, const Json* reference) {
  if (!reference || !reference->is_object() || !reference->contains("object")) return nullptr;
  const Json& id = (*reference)["object"];
  return id.is_string() ? document.FindObjectById(id.get<std::string>()) : nullptr;
}

Json& HollowBoxAuthoring::MakePiece(AuthoringDocument& document, Json& box, const std::string& boxName,
                                    const char* pieceName) {
  if (!box.contains("children")) box["children"] = Json::array();
  Json piece = Json::object();
  piece["id"] = document.FreshId(IdPart(boxName) + "_" + IdPart(pieceName));
  piece["name"] = pieceName;
  piece["components"] = Json::array({Json{{"type", "MeshRenderer"}, {"mesh", "Box"}}});
  box["children"].push_back(std::move(piece));
  // Valid only until the next child is added to this box, since the array may then move its items.
  return box["children"].back();
}

bool HollowBoxAuthoring::Size(AuthoringDocument& document, const std::string& target, std::string& summary,
                              std::string& error) {
  AuthoringDocument::ObjectPlace place;
  if (!document.FindObject(target, kBoxType, place, error)) return false;
  // This reference stays good throughout: pieces are added inside the object, not to the array it
  // sits in.
  Json& boxObject = *place.object;
  // Looked up at each use: the first piece made adds the box's "children", and adding a member
  // to an object moves its other members (the components among them) in memory.
  const auto entry = [&]() -> Json& { return *AuthoringDocument::FindComponent(boxObject, kBoxType); };
  const auto decoded = document.Decode(entry(), {"walls", "ground", "ceil"}, error);
  if (!decoded) return false;
  const auto& box = static_cast<const HollowBox&>(*decoded);
  // The id is preferred, then the name, then "box"; the ids of new pieces start with it.
  const std::string boxName = boxObject.value("id", boxObject.value("name", std::string("box")));
  const auto at = HollowBox::Placements(box.width, box.Depth(), box.Height(), box.WallDepth());
  int made = 0;

  // Ceiling, then floor, then walls: the order the editor makes them in.
  using Piece = HollowBox::Piece;
  const struct {
    const char* key;
    bool wanted;
    Piece piece;
  } optional[] = {{"ceil", box.createCeil, Piece::Ceil}, {"ground", box.createGround, Piece::Ground}};
  for (const auto& part : optional) {
    // The contains test comes first because operator[] would insert a missing key.
    Json* existing = Referenced(document, entry().contains(part.key) ? &entry()[part.key] : nullptr);
    if (!existing && part.wanted) {
      existing = &MakePiece(document, boxObject, boxName, HollowBox::PieceName(part.piece));
      entry()[part.key] = Reference((*existing)["id"].get<std::string>());
      ++made;
    }
    // Done also for a piece that is no longer wanted but still referenced, so it keeps in step
    // with the box.
    if (existing) Place(*existing, at[static_cast<std::size_t>(part.piece)]);
  }

  // The walls are kept when the list has the full count and its first reference resolves;
  // otherwise a whole new set is made and the list replaced.
  const bool wallsNamed = entry().contains("walls") && entry()["walls"].is_array() &&
                          entry()["walls"].size() == HollowBox::kWallCount && Referenced(document, &entry()["walls"][0]);
  if (!wallsNamed) {
    Json walls = Json::array();
    for (std::size_t i = 0; i < HollowBox::kWallCount; ++i) {
      // The same index picks the piece here and its placement below, so the walls must be the
      // first kWallCount values of Piece.
      Json& wall = MakePiece(document, boxObject, boxName, HollowBox::PieceName(static_cast<Piece>(i)));
      walls.push_back(Reference(wall["id"].get<std::string>()));
      ++made;
    }
    entry()["walls"] = std::move(walls);
  }
  // Look the walls up afresh: making pieces may have moved the objects in memory.
  for (std::size_t i = 0; i < HollowBox::kWallCount; ++i)
    if (Json* wall = Referenced(document, &entry()["walls"][i])) Place(*wall, at[i]);

  summary = "sized the HollowBox at " + place.pointer + " (" + std::to_string(made) + " pieces made)";
  return true;
}

}  // namespace tools
