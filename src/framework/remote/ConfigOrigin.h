#pragma once

namespace Core::Remote {

// Where the settings of a completed fetch came from, as the service reports it.
enum class ConfigOrigin {
  Default = 0,  // nothing fetched and nothing cached: every look-up takes the caller's default
  Cached = 1,   // nothing fetched: the values an earlier run fetched
  Remote = 2,   // fresh values from the server
};

}  // namespace Core::Remote
