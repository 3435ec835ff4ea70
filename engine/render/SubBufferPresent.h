// Showing a part of a GL window's back buffer without swapping buffers (X11's GLX_MESA_copy_sub_buffer).
#pragma once

#include <SDL.h>

#include <memory>

namespace engine {

/// A GL window whose frames reach the display by copying a part of the back buffer to the window
/// instead of swapping buffers. Nothing is ever swapped, so the back buffer keeps the whole picture
/// from frame to frame: a frame need only draw again what changed and send only that part.
///
/// Taken only where a whole present is the CPU's work, pixel by pixel: a GL driver that rasterises
/// on the CPU (Mesa's llvmpipe or softpipe) behind a GLX context on X11. A GPU keeps its swaps,
/// which cost it little and wait for the display's refresh.
class SubBufferPresent {
public:
    /// Null unless `window`'s GL context is current on this thread, is GLX on X11, offers
    /// GLX_MESA_copy_sub_buffer and draws on the CPU.
    static std::unique_ptr<SubBufferPresent> forWindow(SDL_Window* window);
    ~SubBufferPresent();
    SubBufferPresent(const SubBufferPresent&) = delete;
    SubBufferPresent& operator=(const SubBufferPresent&) = delete;

    /// Sends `part` of the back buffer (pixels, rows counted from the top of a `frameHeight`-pixel
    /// frame) to the window. The GL commands queued before are drawn first. False when the X
    /// server refused it: the driver's buffers do not hold that part (the window changed size and
    /// the driver takes the new size only at its next swap). A refusal does not end the program,
    /// as an X error otherwise would.
    bool show(const SDL_Rect& part, int frameHeight) const;

    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
    using ErrorHandler = int (*)(void* display, void* error);
    using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
    using Sync = int (*)(void* display, int discard);

private:
    struct Calls {
        CopySubBuffer copy = nullptr;
        SetErrorHandler setErrorHandler = nullptr;
        Sync sync = nullptr;
        void* xlib = nullptr; // held open while its calls are kept
    };
    SubBufferPresent(void* display, unsigned long drawable, Calls calls)
        : display_(display), drawable_(drawable), calls_(calls) {}

    void* display_;
    unsigned long drawable_;
    Calls calls_;
};

} // namespace engine
