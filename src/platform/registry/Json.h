#pragma once

#include <nlohmann/json.hpp>

namespace engine {

// The JSON value used for authoring files and saves. Objects keep their members in file order,
// so fields are written into objects in the order the author wrote them, errors come in
// document order, and saves list fields in registration order.
using Json = nlohmann::ordered_json;

}  // namespace engine
