/*
 * Builds the full text once, so that what() returns a ready pointer and cannot throw.
 */
#include "platform/registry/LoadError.h"

#include <utility>

namespace engine {

LoadError::LoadError(std::string pointer, std::string message)
    : pointer_(std::move(pointer)), message_(std::move(message)) {
  text_ = pointer_.empty() ? message_ : pointer_ + ": " + message_;
}

}  // namespace engine
