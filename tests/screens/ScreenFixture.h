#pragma once

#include "app/bridge/RecordingHost.h"
#include "engine/base/Vec2.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

class ModalOwner;

namespace engine {
class Label;
class Node;
} // namespace engine

/// The headless engine with the game's data (resource folder, shared sprite sheets), a recording
/// host installed and the text table of a chosen language, for the screen tests.
class ScreenFixture : public engine::EngineFixture {
public:
    /// Adds the game's resource folder to the search paths (once) and loads the shared sheets.
    static bool loadGameData();

protected:
    void SetUp() override;
    void TearDown() override;

    /// Switches the device language ("ja" or "en") and drops the loaded text table.
    static void setLanguage(const char* code);

    RecordingHost& host() { return host_; }
    /// How many calls of `name` the host has seen.
    int hostCalls(std::string_view name) const;

    /// Lets the open dialog of `owner` grow, presses its first button and lets it shrink away.
    void closeDialog(ModalOwner& owner);

    /// Every label in the subtree of `root`, in drawing order.
    static std::vector<const engine::Label*> labelsUnder(const engine::Node& root);
    /// The first label under `root` showing exactly `text`, or null.
    static const engine::Label* findLabel(const engine::Node& root, std::string_view text);
    /// The centre of `node`'s content in scene (design) points.
    static engine::Vec2 worldCentre(const engine::Node& node);
    /// Each size the system font is open at (sorted); any open style outlined or underlined fails
    /// the test. A screen's list of the fonts opened ahead for it is held to what it opens.
    static std::vector<int> openPlainFontSizes();
    /// `sizes` sorted, each once.
    template <std::size_t N> static std::vector<int> eachOnce(const std::array<int, N>& sizes) {
        std::vector<int> sorted(sizes.begin(), sizes.end());
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        return sorted;
    }

private:
    RecordingHost host_;
    std::string savedLanguage_;
};
