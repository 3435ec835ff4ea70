// The table every screen goes through to reach another, as the shell set it.
#include "screens/Navigation.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <optional>
#include <utility>

namespace {

std::optional<Navigation>& current() {
    static std::optional<Navigation> table;
    return table;
}

} // namespace

const Navigation& navigation() {
    if (!current()) {
        // A program that runs screens without the shell's table is wrong from its start, and every
        // way out of every screen would silently lead nowhere.
        engine::Log::write(engine::Log::Level::Error,
                           "navigation: no table was set before the first screen left");
        std::abort();
    }
    return *current();
}

void setNavigation(Navigation table) {
    current() = std::move(table);
}
