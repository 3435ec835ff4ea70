#pragma once

#include "app/bridge/RecordingHost.h"
#include "screens/MenuLayer.h"
#include "screens/ScrollLayer.h"
#include "tests/screens/ScreenFixture.h"

#include <set>
#include <string>
#include <vector>

/// A recording host that answers `isAlreadyInstalled` for each package identifier on its own.
class InstalledHost : public RecordingHost {
public:
    HostResult callStatic(std::string_view name, std::string_view descriptor,
                          const std::vector<HostArg>& args) override;

    std::set<std::string> installed;
};

/// The screen fixture with the menu's helpers: a host that knows which sibling apps are installed,
/// menus opened by their factory, and the first plays done unless a test wants the prompts.
class MenuFixture : public ScreenFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A menu made by the real factory, shown as the running scene, one frame run.
    MenuLayer* openMenu(int mode, float scrollOffset = 0, float returnScrollOffset = 0, int parentMode = 0,
                        int carried = 0);
    /// The menu of the running scene, or null when another screen runs.
    static MenuLayer* runningMenu();
    /// Runs frames until a scene change under way has ended.
    void finishFade();
    /// Both first plays done: no prompt opens on the main menu.
    static void finishFirstPlays();
    /// The design point of the centre of the list's row `index` (where the screen shows it).
    static engine::Vec2 rowCentre(const MenuLayer& menu, int index);
    /// Calls of `name` the host has seen, with their first text argument.
    std::vector<std::string> textArgs(std::string_view name) const;

    InstalledHost menuHost;
};
