// Showing a part of a GL window's back buffer on X11 without swapping (GLX_MESA_copy_sub_buffer).
#include "engine/render/SubBufferPresent.h"

#include <SDL_syswm.h>

#include <cstring>
#include <string_view>

namespace engine {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// Whether the space-separated `list` names `name` whole.
bool listed(const char* list, std::string_view name) {
    if (list == nullptr) {
        return false;
    }
    std::string_view rest(list);
    while (!rest.empty()) {
        const std::size_t end = rest.find(' ');
        if (rest.substr(0, end) == name) {
            return true;
        }
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    return false;
}

template <typename F> F glxFunction(const char* name) {
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

} // namespace

std::unique_ptr<SubBufferPresent> SubBufferPresent::forWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    // SDL may drive the window with EGL instead: then no GLX drawable is current, and the window is
    // left to its swaps.
    auto currentDrawable = glxFunction<unsigned long (*)()>("glXGetCurrentDrawable");
    auto extensions = glxFunction<const char* (*)(Display*, int)>("glXQueryExtensionsString");
    auto copy = glxFunction<CopySubBuffer>("glXCopySubBufferMESA");
    auto glString = glxFunction<const unsigned char* (*)(unsigned)>("glGetString");
    if (currentDrawable == nullptr || extensions == nullptr || copy == nullptr || glString == nullptr ||
        currentDrawable() != info.info.x11.window ||
        !listed(extensions(info.info.x11.display, DefaultScreen(info.info.x11.display)), "GLX_MESA_copy_sub_buffer")) {
        return nullptr;
    }
    constexpr unsigned kRenderer = 0x1F01; // GL_RENDERER
    const auto* renderer = reinterpret_cast<const char*>(glString(kRenderer));
    if (renderer == nullptr || (std::strstr(renderer, "llvmpipe") == nullptr && std::strstr(renderer, "softpipe") == nullptr)) {
        return nullptr;
    }
    return std::unique_ptr<SubBufferPresent>(
        new SubBufferPresent(info.info.x11.display, info.info.x11.window, copy));
}

void SubBufferPresent::show(const SDL_Rect& part, int frameHeight) const {
    if (part.w <= 0 || part.h <= 0) {
        return;
    }
    // GLX counts rows from the bottom. The copy flushes the context's queued drawing first.
    copy_(display_, drawable_, part.x, frameHeight - (part.y + part.h), part.w, part.h);
}

#else

std::unique_ptr<SubBufferPresent> SubBufferPresent::forWindow(SDL_Window*) {
    return nullptr;
}

void SubBufferPresent::show(const SDL_Rect&, int) const {}

#endif

} // namespace engine
