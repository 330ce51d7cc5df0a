/*
 * Holds the installed UiHost in an atomic pointer; each forwarding call loads it once, so check
 * and call use the same pointer.
 */
#include "platform/UiHost.h"

#include <atomic>

namespace orva::platform {

namespace {
std::atomic<UiHost*> g_host{nullptr};
}

UiHost* SetUiHost(UiHost* host) { return g_host.exchange(host); }
UiHost* GetUiHost() { return g_host.load(); }

void PumpMessages() {
    if (UiHost* h = g_host.load()) h->PumpMessages();
}

bool HasMainWindow() {
    UiHost* h = g_host.load();
    return h && h->HasMainWindow();
}

}  // namespace orva::platform
