#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class ComponentRegistry;
}

namespace KorvidTemplate::SDK {

// Starts the social network on creation and keeps the game paused while the network covers
// it. The first instance survives scene loads; a later one destroys its own scene object on
// creation and initialises nothing. Reaches the network through the installed
// services::SocialNetworkClient; without one it warns once and does nothing.
class Social_Manager : public engine::Component {
 public:
  // The live instance; empty until the first is created (a handle: a destroyed one reads empty).
  static inline engine::Ref<Social_Manager> instance;

  void OnCreate() override;

  // Reports activation when the network is initialised, otherwise asks it to initialise.
  void Init();
  // The initialisation-complete callback: reports activation when it worked; no retry.
  void InitCallback();
  // The hide/show callback: time scale 1 when the game is shown, 0 when it is hidden.
  void OnHideGame(bool isGameShown);
  // Logs the app event `header` with {"header": header, "label": label}. Before the network is
  // initialised the event is dropped and another initialisation is started.
  static void SendSocialEvent(const std::string& header, const std::string& label);

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace KorvidTemplate::SDK
