#pragma once

#include "app/bridge/Host.h"
#include "app/bridge/HostMethods.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// One host operation of AppPlatform / AdControl, called with fixed arguments, and what must
/// reach the host: the method, its descriptor, the arguments, and the line the Java test host
/// records for the call.
struct HostOperation {
    std::string_view name;
    std::string_view descriptor;
    std::function<void()> call;
    std::vector<HostArg> args;
    std::string javaCall;
};

/// Every operation that calls the host, in the order of the host's tables.
std::vector<HostOperation> everyHostOperation();

/// Checks that every question answers its fallback (false, 0.0f, null) and that every operation
/// can be called with the current host (whatever it lacks).
void expectEveryFallback();
