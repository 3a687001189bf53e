#pragma once

#include "app/GameSession.h"
#include "platform/registry/Json.h"

// How the run's boot went, as the play summary and the state file write it:
//   "boot": {"origin": 0 | 1 | 2 | null, "mainSceneRequestedAt": seconds | null,
//            "mainSceneLoadedAt": seconds | null, "mainSceneLoadedAfterWallSeconds": seconds | null}
// origin: 0 default values, 1 cached values, 2 fresh values, null: the fetch never completed;
// the times are on the game clock, but the last, which is real time from the session's start.
class BootRecord {
 public:
  static engine::Json ToJson(const GameSession::BootReport& boot);
  // "fresh settings", "cached settings", "default settings" or "no settings".
  static const char* OriginName(const GameSession::BootReport& boot);
};
