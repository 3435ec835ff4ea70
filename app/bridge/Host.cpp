// The slot of the current host that the bridge's calls go to.
#include "app/bridge/Host.h"

namespace {
Host* currentHost = nullptr;
}

Host* Host::current() {
    return currentHost;
}

void Host::setCurrent(Host* host) {
    currentHost = host;
}
