#include "app/ActionList.h"

#include <ostream>

#include "framework/core/EventTypes.h"
#include "framework/managers/ActionManager.h"
#include "platform/core/Engine.h"

int ActionList::Print(GameSession::Options options, const std::string& sceneName, std::ostream& out,
                      std::ostream& err) {
  // Listing must not touch the player's progress or reach any server.
  options.dataFolder.reset();
  options.remoteConfigUrl = "";
  options.collectorUrl = "";
  GameSession session(std::move(options));
  std::string error;
  if (!session.OpenScene(sceneName, error)) {
    err << "pegfall: " << error << "\n";
    return 1;
  }
  // Duplicates of one-instance components remove themselves on creation; let them go first.
  session.engine().scene().FlushDestroyed();
  Managers::ActionManager* actions = Managers::ActionManager::Instance().Get();
  if (!actions) {
    err << "pegfall: the scene '" << sceneName << "' has no ActionManager, so no action can be bound by name\n";
    return 1;
  }
  for (const Managers::ActionManager::NamedAction& action : actions->GetNamedActions())
    out << action.name << " " << Core::Enums::EventTypeName(action.type) << "\n";
  return 0;
}
