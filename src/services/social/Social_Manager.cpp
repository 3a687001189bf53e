/*
 * Ties a component that outlives scene loads to the installed network client. Creation starts
 * initialisation, its completion leads to an activation report, and visibility changes set the
 * global time scale. Init also serves as the retry, because SendSocialEvent calls it while the
 * network is not ready.
 */
#include "services/social/Social_Manager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"
#include "services/social/SocialNetworkClient.h"

using services::SocialNetworkClient;

namespace KorvidTemplate::SDK {

namespace {

SocialNetworkClient* Network() {
  SocialNetworkClient* network = SocialNetworkClient::Current();
  // The flag lasts for the whole process, but the client is looked up on each call, so one
  // installed later is still found.
  static bool warned = false;
  if (!network && !warned) {
    warned = true;
    engine::Log::Warning("Social_Manager: no social network client is installed; no app events are sent");
  }
  return network;
}

}  // namespace

void Social_Manager::OnCreate() {
  // The comparison with `this` keeps the registered instance from destroying itself if creation
  // runs for it again.
  if (instance && instance.Get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
  gameObject().DontDestroyOnLoad();
  Init();
}

void Social_Manager::Init() {
  SocialNetworkClient* network = Network();
  if (!network) return;
  // The client is not owned by this component and may already be initialised when it arrives; then
  // only the activation is reported.
  if (network->IsInitialized()) {
    network->ActivateApp();
    return;
  }
  // The callbacks hold a handle, so a callback after this component is gone calls nothing.
  const engine::Ref<Social_Manager> self(this);
  network->Init(
      [self] {
        if (self) self->InitCallback();
      },
      [self](bool isGameShown) {
        if (self) self->OnHideGame(isGameShown);
      });
}

void Social_Manager::InitCallback() {
  SocialNetworkClient* network = Network();
  // Completion is also called after a failure, so the state has to be checked before activation is
  // reported.
  if (network && network->IsInitialized()) network->ActivateApp();
}

void Social_Manager::OnHideGame(bool isGameShown) { engine::Time::SetScale(isGameShown ? 1.f : 0.f); }

void Social_Manager::SendSocialEvent(const std::string& header, const std::string& label) {
  SocialNetworkClient* network = Network();
  if (!network || !network->IsInitialized()) {
    // Being static, this needs the live instance for the retry; without one the event is simply
    // dropped.
    if (instance) instance->Init();
    return;
  }
  // The header is both event name and parameter: ("level", "3") logs "level" with {"header":
  // "level", "label": "3"} and a null value to sum.
  network->LogAppEvent(header, std::nullopt, {{"header", header}, {"label", label}});
}

void Social_Manager::Register(engine::ComponentRegistry& registry) {
  registry.Register<Social_Manager>("Social_Manager")
      .Operation("Init", &Social_Manager::Init)
      .Operation("InitCallback", &Social_Manager::InitCallback)
      .Operation("OnHideGame", &Social_Manager::OnHideGame);
}

}  // namespace KorvidTemplate::SDK
