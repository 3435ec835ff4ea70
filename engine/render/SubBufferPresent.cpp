// Showing a part of a GL window's back buffer on X11 without swapping (GLX_MESA_copy_sub_buffer).
#include "engine/render/SubBufferPresent.h"

#include <SDL_syswm.h>

#include <dlfcn.h>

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

// A GL or GLX function of the current context's library.
template <typename F> F procAddress(const char* name) {
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

// Whether the X server refused a request while `show` was listening. Main thread only.
bool refused = false;

int noteRefusal(void*, void*) {
    refused = true;
    return 0;
}

} // namespace

std::unique_ptr<SubBufferPresent> SubBufferPresent::forWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    Calls calls;
    calls.copy = procAddress<CopySubBuffer>("glXCopySubBufferMESA");
    // Xlib's own calls for listening to the server's answer, from the library SDL's X11 driver
    // has loaded (the engine does not link it); held from here on, let go with the object.
    calls.xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (calls.xlib != nullptr) {
        calls.setErrorHandler = reinterpret_cast<SetErrorHandler>(dlsym(calls.xlib, "XSetErrorHandler"));
        calls.sync = reinterpret_cast<Sync>(dlsym(calls.xlib, "XSync"));
    }
    std::unique_ptr<SubBufferPresent> made(new SubBufferPresent(info.info.x11.display, info.info.x11.window, calls));
    // SDL may drive the window with EGL instead: then no GLX drawable is current, and the window is
    // left to its swaps.
    auto currentDrawable = procAddress<unsigned long (*)()>("glXGetCurrentDrawable");
    auto extensions = procAddress<const char* (*)(Display*, int)>("glXQueryExtensionsString");
    auto glString = procAddress<const unsigned char* (*)(unsigned)>("glGetString");
    if (currentDrawable == nullptr || extensions == nullptr || calls.copy == nullptr || glString == nullptr ||
        calls.setErrorHandler == nullptr || calls.sync == nullptr ||
        currentDrawable() != info.info.x11.window ||
        !listed(extensions(info.info.x11.display, DefaultScreen(info.info.x11.display)), "GLX_MESA_copy_sub_buffer")) {
        return nullptr;
    }
    constexpr unsigned kRenderer = 0x1F01; // GL_RENDERER
    const auto* renderer = reinterpret_cast<const char*>(glString(kRenderer));
    if (renderer == nullptr || (std::strstr(renderer, "llvmpipe") == nullptr && std::strstr(renderer, "softpipe") == nullptr)) {
        return nullptr;
    }
    return made;
}

SubBufferPresent::~SubBufferPresent() {
    if (calls_.xlib != nullptr) {
        dlclose(calls_.xlib);
    }
}

bool SubBufferPresent::show(const SDL_Rect& part, int frameHeight) const {
    if (part.w <= 0 || part.h <= 0) {
        return true;
    }
    // What was asked of the server before is answered to whoever listened before; then only the
    // copy's answer is heard here, synchronously.
    calls_.sync(display_, 0);
    refused = false;
    const ErrorHandler before = calls_.setErrorHandler(&noteRefusal);
    // GLX counts rows from the bottom. The copy flushes the context's queued drawing first.
    calls_.copy(display_, drawable_, part.x, frameHeight - (part.y + part.h), part.w, part.h);
    calls_.sync(display_, 0);
    calls_.setErrorHandler(before);
    return !refused;
}

#else

std::unique_ptr<SubBufferPresent> SubBufferPresent::forWindow(SDL_Window*) {
    return nullptr;
}

SubBufferPresent::~SubBufferPresent() = default;

bool SubBufferPresent::show(const SDL_Rect&, int) const {
    return false;
}

#endif

} // namespace engine
