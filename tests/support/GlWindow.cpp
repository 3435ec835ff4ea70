// A GL window on a private Xvfb server, and its pixels as the server shows them.
#include "tests/support/GlWindow.h"

#include "engine/core/DriverAllocations.h"

#include <SDL_syswm.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

int shiftOf(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1u) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

} // namespace

// Xlib's functions and the window on its server (the tests do not link Xlib: it comes from the
// library SDL's X11 driver has loaded).
struct GlWindow::Xlib {
    void* library = nullptr;
    Display* display = nullptr;
    Window window = 0;
    XImage* (*getImage)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    XImage* (*createImage)(Display*, Visual*, unsigned, int, int, char*, unsigned, unsigned, int, int) = nullptr;
    int (*putImage)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;

    // Null unless `window` is an X11 window and every call is there.
    static std::unique_ptr<Xlib> of(SDL_Window* window) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
            return nullptr;
        }
        auto x = std::make_unique<Xlib>();
        x->library = dlopen("libX11.so.6", RTLD_NOW);
        if (x->library == nullptr) {
            return nullptr;
        }
        x->display = info.info.x11.display;
        x->window = info.info.x11.window;
        x->getImage = reinterpret_cast<decltype(x->getImage)>(dlsym(x->library, "XGetImage"));
        x->createImage = reinterpret_cast<decltype(x->createImage)>(dlsym(x->library, "XCreateImage"));
        x->putImage = reinterpret_cast<decltype(x->putImage)>(dlsym(x->library, "XPutImage"));
        x->sync = reinterpret_cast<decltype(x->sync)>(dlsym(x->library, "XSync"));
        if (x->getImage == nullptr || x->createImage == nullptr || x->putImage == nullptr || x->sync == nullptr) {
            return nullptr;
        }
        return x;
    }
    ~Xlib() {
        if (library != nullptr) {
            dlclose(library);
        }
    }
};

GlWindow::GlWindow(int width, int height) : ShownWindow(width, height) {
    // SDL's X11 driver, Xlib and Mesa keep memory of their own (unloaded before the leak report).
    DriverAllocations paused;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        unavailable_ = "SDL's video is held by another driver";
        return;
    }
    if (!startServer()) {
        return;
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!videoStarted_) {
        unavailable_ = std::string("no X11 video in SDL: ") + SDL_GetError();
        return;
    }
    window_ = SDL_CreateWindow("gl window", 0, 0, width, height, SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL);
    xlib_ = Xlib::of(window_);
    if (xlib_ == nullptr) {
        unavailable_ = "no X11 window";
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    renderer_ = SdlRenderer::createForWindow(window_);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_ResetHint(SDL_HINT_RENDER_VSYNC);
    if (!renderer_ || renderer_->driverName() != "opengl") {
        renderer_.reset();
        unavailable_ = "no OpenGL renderer for an X11 window";
    }
}

GlWindow::~GlWindow() {
    DriverAllocations paused;
    renderer_.reset();
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    // Let go before SDL's video unloads the library.
    xlib_.reset();
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (server_ > 0) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
    if (hadDisplay_) {
        setenv("DISPLAY", oldDisplay_.c_str(), 1);
    } else if (displaySet_) {
        unsetenv("DISPLAY");
    }
}

bool GlWindow::startServer() {
    int ready[2];
    if (pipe(ready) != 0) {
        unavailable_ = "no pipe for Xvfb";
        return false;
    }
    // Made before forking: the child only execs.
    const std::string fd = std::to_string(ready[1]);
    const char* args[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr};
    server_ = fork();
    if (server_ == 0) {
        close(ready[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execvp(args[0], const_cast<char* const*>(args));
        _exit(127);
    }
    close(ready[1]);
    // Xvfb writes its display number once it takes clients.
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    char c = 0;
    while (server_ > 0 && poll(&wait, 1, 20'000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(ready[0]);
    if (number.empty()) {
        unavailable_ = "Xvfb could not be started";
        return false;
    }
    if (const char* old = std::getenv("DISPLAY")) {
        hadDisplay_ = true;
        oldDisplay_ = old;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    displaySet_ = true;
    return true;
}

void GlWindow::render(const DrawList& list) {
    renderer_->render(list);
    readDisplay();
}

void GlWindow::readDisplay() {
    if (!xlib_) {
        return;
    }
    DriverAllocations paused;
    // A round trip: the server has done everything asked before, the renderer's copies included.
    XImage* image = xlib_->getImage(xlib_->display, xlib_->window, 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_),
                               AllPlanes, ZPixmap);
    if (image == nullptr) {
        return;
    }
    if (image->bits_per_pixel == 32) {
        const int r = shiftOf(image->red_mask);
        const int g = shiftOf(image->green_mask);
        const int b = shiftOf(image->blue_mask);
        for (int y = 0; y < height_; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(image->data + static_cast<std::ptrdiff_t>(y) *
                                                                                     image->bytes_per_line);
            std::uint8_t* out = display_.data() + static_cast<std::size_t>(y) * width_ * 4u;
            for (int px = 0; px < width_; ++px) {
                const std::uint32_t p = row[px];
                out[4 * px] = static_cast<std::uint8_t>(p >> r);
                out[4 * px + 1] = static_cast<std::uint8_t>(p >> g);
                out[4 * px + 2] = static_cast<std::uint8_t>(p >> b);
                out[4 * px + 3] = 255;
            }
        }
    }
    image->f.destroy_image(image);
}

void GlWindow::blank() {
    if (!xlib_) {
        return;
    }
    DriverAllocations paused;
    Display* display = xlib_->display;
    const int screen = DefaultScreen(display);
    std::vector<char> black(static_cast<std::size_t>(width_) * height_ * 4u, 0);
    XImage* image = xlib_->createImage(display, DefaultVisual(display, screen), 24, ZPixmap, 0, black.data(),
                                       static_cast<unsigned>(width_), static_cast<unsigned>(height_), 32, 0);
    if (image == nullptr) {
        return;
    }
    xlib_->putImage(display, xlib_->window, DefaultGC(display, screen), image, 0, 0, 0, 0,
                    static_cast<unsigned>(width_), static_cast<unsigned>(height_));
    xlib_->sync(display, False);
    // The pixels are ours, not Xlib's to free.
    image->data = nullptr;
    image->f.destroy_image(image);
    readDisplay();
}

bool GlWindow::resize(int width, int height) {
    DriverAllocations paused;
    if (window_ == nullptr) {
        return false;
    }
    SDL_SetWindowSize(window_, width, height);
    SDL_PumpEvents();
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer_->sdlRenderer(), &w, &h) != 0 || w != width || h != height) {
        return false;
    }
    width_ = width;
    height_ = height;
    display_.assign(static_cast<std::size_t>(width) * height * 4u, 0);
    return true;
}

} // namespace engine
