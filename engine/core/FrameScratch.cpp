// The texts kept until the end of the current frame.
#include "engine/core/FrameScratch.h"

#include <deque>

namespace engine {

namespace {
// A deque never moves its elements when it grows, so earlier pointers stay valid.
std::deque<std::string>& texts() {
    static std::deque<std::string> kept;
    return kept;
}
} // namespace

const char* FrameScratch::keep(std::string_view text) {
    return texts().emplace_back(text).c_str();
}

void FrameScratch::clear() {
    texts().clear();
}

std::size_t FrameScratch::size() {
    return texts().size();
}

} // namespace engine
