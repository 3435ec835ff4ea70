#pragma once

namespace engine {
class Node;
}

/// The player's level strip shared by the stage selection header and the action result panel:
/// "Lv.%d" at (15, 30), the experience bar to its right (a grey frame, a white well and the blue
/// fill of the experience gathered towards the next level) and the experience still needed after
/// it, or "MaxLevel" at the top level. Read once from the saved state when built.
class LevelBar {
public:
    LevelBar() = delete;

    /// Adds the level label, the three bar rectangles and the experience text to `parent`, in its
    /// own coordinates (z 0 to 2).
    static void addTo(engine::Node& parent);

    /// Width in points of the fill for experience `exp` of the `need` that `level` asks, when the
    /// top level is `maxLevel`: 310 * exp / need while there is a next level to reach, else full.
    static float fillWidth(int level, int maxLevel, int exp, int need);
};
