/*
 * Keeps the installed service in one process-wide atomic pointer that Use swaps in a single step;
 * the pointer does not own the service.
 */
#include "framework/remote/RemoteConfigService.h"

#include <atomic>

namespace Core::Remote {

namespace {
std::atomic<RemoteConfigService*> installedService{nullptr};
}  // namespace

RemoteConfigService* RemoteConfigService::Use(RemoteConfigService* service) { return installedService.exchange(service); }

RemoteConfigService* RemoteConfigService::Current() { return installedService.load(); }

}  // namespace Core::Remote
