#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

#include <string>

/// The screen the player shows when a screen of the game cannot be built because its data is
/// missing or broken: what happened, in the device's language, and the data faults reported so
/// far, each naming its file. It uses no file of the game's data, since one of them is at fault.
class DataErrorScreen {
public:
    [[nodiscard]] static engine::Ref<engine::Scene> scene();
    /// A screen of the same face for any other notice the player shows in place of the game:
    /// `headline` large at the top, `details` smaller under it.
    [[nodiscard]] static engine::Ref<engine::Scene> notice(const std::string& headline,
                                                           const std::string& details);
    /// The names of the files at fault, joined for one line ("sky.png, tiles.plist").
    static std::string faultyFiles();
};
