/*
 * Joins JSON text to a plain type's field codecs: writing encodes and dumps, reading parses,
 * decodes and then applies.
 */
#include "platform/registry/JsonSerializer.h"

#include "platform/registry/DecodeContext.h"
#include "platform/registry/JsonText.h"
#include "platform/registry/LoadError.h"

namespace engine {

std::string JsonSerializer::Write(const PlainType& type, const void* object) const {
  return type.Encode(object, *registry_).dump(options_.indent);
}

bool JsonSerializer::Read(const PlainType& type, std::string_view text, void* into, std::string& error) const {
  try {
    const Json document = ParseJsonText(text);
    DecodeContext context(*registry_, assets_);
    const DecodedPlainFields fields = type.Decode(document, context, {}, options_.ignoreUnknownFields);
    // The object is first touched here, after the whole document has decoded.
    PlainType::Apply(fields, into);
    return true;
  } catch (const LoadError& failure) {
    // Exceptions other than LoadError pass on to the caller.
    error = failure.what();
    return false;
  }
}

}  // namespace engine
