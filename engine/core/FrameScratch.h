#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Texts that live until the end of the current frame (the host bridge hands back such texts).
/// The director clears it after each frame step.
class FrameScratch {
public:
    /// Keeps a copy of `text` and gives a pointer to it, valid until `clear()`.
    static const char* keep(std::string_view text);
    /// Drops every kept text. Called by the director at the end of a frame step.
    static void clear();
    /// Number of texts kept in this frame.
    static std::size_t size();
};

} // namespace engine
