#pragma once

#include "screens/Navigation.h"

/// The game's navigation table: every destination built by its screen's own factory. Lives for
/// the program.
const Navigation& gameNavigation();

/// Makes the game's table the one every screen goes through (`navigation()`). The application
/// object does so at its native initialisation; tests and tools that run screens without it do so
/// before their first screen.
void installGameNavigation();
