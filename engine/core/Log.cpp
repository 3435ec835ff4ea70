// The game's log lines: the Android log on a phone, stderr elsewhere.
#include "engine/core/Log.h"

#include <cstdio>
#include <string>

#if defined(__ANDROID__)
#include <android/log.h>
#endif

namespace engine {

void Log::write(Level level, std::string_view line) {
#if defined(__ANDROID__)
    int priority = ANDROID_LOG_ERROR;
    switch (level) {
    case Level::Debug:
        priority = ANDROID_LOG_DEBUG;
        break;
    case Level::Info:
        priority = ANDROID_LOG_INFO;
        break;
    case Level::Warning:
        priority = ANDROID_LOG_WARN;
        break;
    case Level::Error:
        break;
    }
    __android_log_write(priority, kTag, std::string(line).c_str());
#else
    // One call, so that lines from two threads never interleave within a line.
    std::string whole = level == Level::Debug ? std::string(kTag) + ": " : std::string();
    whole += line;
    whole += '\n';
    std::fputs(whole.c_str(), stderr);
#endif
}

} // namespace engine
