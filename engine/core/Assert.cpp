// The failure of an engine precondition in a Debug build: one line, then abort.
#include "engine/core/Assert.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <string>

namespace engine {

void assertionFailed(const char* condition, const char* why, const char* file, int line) {
    Log::write(Log::Level::Error, std::string(file) + ":" + std::to_string(line) + ": precondition (" +
                                      condition + ") broken: " + why);
    std::abort();
}

} // namespace engine
