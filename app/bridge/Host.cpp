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
