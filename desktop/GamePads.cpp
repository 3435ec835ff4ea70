// Game controllers and keyboard keys turned into the player's buttons and the tilt.
#include "desktop/GamePads.h"

#include <algorithm>
#include <cstdio>

namespace {

// A resting stick is rarely at 0: below this it counts as centred.
constexpr int kDeadZone = 8000;
constexpr double kFullTilt = 32767.0;

} // namespace

GamePads::~GamePads() {
    for (Pad& pad : pads_) {
        SDL_GameControllerClose(pad.controller);
    }
}

GamePads::Pad* GamePads::find(SDL_JoystickID id) {
    for (Pad& pad : pads_) {
        if (pad.id == id) {
            return &pad;
        }
    }
    return nullptr;
}

bool GamePads::handle(const SDL_Event& event, std::vector<PlayerButtonEvent>& buttons) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // which is a device index here; every other controller event names an instance id.
        SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
        if (controller == nullptr) {
            std::fprintf(stderr, "coincascade: cannot open game controller %d: %s\n", event.cdevice.which,
                         SDL_GetError());
            return true;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (find(id) != nullptr) {
            SDL_GameControllerClose(controller); // already open: SDL also reports pads present at start
            return true;
        }
        pads_.push_back({controller, id});
        const char* name = SDL_GameControllerName(controller);
        std::printf("pad: %s connected\n", name != nullptr ? name : "game controller");
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto gone = std::find_if(pads_.begin(), pads_.end(),
                                 [&](const Pad& pad) { return pad.id == event.cdevice.which; });
        if (gone != pads_.end()) {
            SDL_GameControllerClose(gone->controller);
            pads_.erase(gone);
            std::printf("pad: disconnected\n");
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (Pad* pad = find(event.caxis.which);
            pad != nullptr && event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            pad->stickX = event.caxis.value;
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        Pad* pad = find(event.cbutton.which);
        if (pad == nullptr) {
            return true;
        }
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            pad->left = down;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            pad->right = down;
            break;
        case SDL_CONTROLLER_BUTTON_A:
            buttons.push_back({PlayerButton::Jump, down});
            break;
        case SDL_CONTROLLER_BUTTON_B:
            buttons.push_back({PlayerButton::Back, down});
            break;
        case SDL_CONTROLLER_BUTTON_START:
            buttons.push_back({PlayerButton::Pause, down});
            break;
        default:
            break;
        }
        return true;
    }
    default:
        return false;
    }
}

double GamePads::tilt() const {
    double tilt = 0.0;
    for (const Pad& pad : pads_) {
        if (pad.left != pad.right) {
            tilt += pad.right ? 1.0 : -1.0;
        } else if (pad.stickX > kDeadZone || pad.stickX < -kDeadZone) {
            // From the dead zone's edge to the end of the stick's travel: 0 .. 1 g.
            const double sign = pad.stickX > 0 ? 1.0 : -1.0;
            const double travel = (sign * pad.stickX - kDeadZone) / (kFullTilt - kDeadZone);
            tilt += sign * std::min(travel, 1.0);
        }
    }
    return std::clamp(tilt, -1.0, 1.0);
}
