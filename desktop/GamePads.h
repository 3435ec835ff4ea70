#pragma once

#include <SDL.h>

#include <vector>

/// A button of the player's hands beyond the mouse: what a game controller's or the keyboard's
/// button does in the game.
enum class PlayerButton {
    Jump,  ///< a press in the action stage's jump zone
    Pause, ///< a press on a round's pause corner
    Back,  ///< the back key
};

/// One press or release of a PlayerButton.
struct PlayerButtonEvent {
    PlayerButton button;
    bool down;
};

/// The game controllers plugged in, through SDL's game-controller API: opened when they appear
/// (also while the game runs), closed when they go. The left stick and the d-pad tilt the phone,
/// A is the jump, B the back key and Start the pause corner.
class GamePads {
public:
    GamePads() = default;
    ~GamePads();
    GamePads(const GamePads&) = delete;
    GamePads& operator=(const GamePads&) = delete;

    /// Handles SDL's controller events (device added or removed, buttons, axes); false for any
    /// other event. Presses and releases of the mapped buttons are appended to `buttons`.
    bool handle(const SDL_Event& event, std::vector<PlayerButtonEvent>& buttons);
    /// The tilt on x the controllers ask for, -1 .. 1 g: the d-pad's whole g, else the stick past
    /// its dead zone.
    double tilt() const;
    /// Controllers open now.
    int count() const { return static_cast<int>(pads_.size()); }

private:
    struct Pad {
        SDL_GameController* controller;
        SDL_JoystickID id;
        Sint16 stickX = 0;
        bool left = false;
        bool right = false;
    };
    Pad* find(SDL_JoystickID id);

    std::vector<Pad> pads_;
};
