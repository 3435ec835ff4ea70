#pragma once

/// Tells the player, over whatever screen is up, when the saved state cannot be written to its
/// file: a dialog saying why (another program holds it, the place is read-only or full, or no
/// store can be opened there). Meanwhile the store keeps the progress in memory, and the watch
/// asks it to try again once a second, so nothing is lost once the place can be written again.
/// Each fault is told once; a store that recovers and fails again is told again.
///
/// Main thread only.
class StoreNotice {
public:
    /// Starts the watch: a schedule of its own, once a second, for the rest of the run (the
    /// application starts it at launch). Starting it again has no extra effect.
    static void watch();
    /// One step of the watch: retries a failing store, and opens the notice over the running
    /// scene for a fault not told yet. True when it opened one.
    static bool check();
};
