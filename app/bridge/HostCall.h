#pragma once

#include "app/bridge/Host.h"
#include "app/bridge/HostMethods.h"

#include <string_view>
#include <vector>

/// One call of a static method of the current host, with the answer turned into the C++ type the
/// caller wants. No host, a missing method, or an answer of another type gives the fallback, so
/// `AppPlatform` and `AdControl` stay one line per operation. Call on the engine's thread.
class HostCall {
public:
    /// A "V" method: nothing comes back.
    static void run(const HostMethod& method, const std::vector<HostArg>& args = {});
    /// A "Z" method; false when missing.
    static bool answerBool(const HostMethod& method, const std::vector<HostArg>& args = {});
    /// An "F" method; 0.0f when missing.
    static float answerFloat(const HostMethod& method, const std::vector<HostArg>& args = {});
    /// A "Ljava/lang/String;" method: UTF-8 kept in `engine::FrameScratch`, valid until the end of
    /// the current frame. Null when missing or when the host answered its null string.
    static const char* answerText(const HostMethod& method, const std::vector<HostArg>& args = {});

    /// A text argument: a null pointer crosses as the host's null string.
    static HostArg text(const char* utf8);
};
