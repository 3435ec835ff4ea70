#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class Tmx;
} // namespace engine

/// What each tile of a stage map does, read once from the tile properties of the map's tilesets so
/// that the collision and coin tests never look a property up while the round runs.
///
/// Only the presence of a property's name counts ("collision", "up_collision", "down_collision"),
/// except for "coin", whose value read as an integer makes the coin worth 1 (value 1) or 5.
class StageTileFlags {
public:
    enum Flag : std::uint8_t {
        kHasProperties = 1, ///< the tile has at least one property
        kSolid = 2,         ///< "collision": solid from every side
        kUpSolid = 4,       ///< "up_collision": carries a runner coming down onto it
        kDownSolid = 8,     ///< "down_collision": stops a runner coming up against it
    };

    StageTileFlags() = default;
    explicit StageTileFlags(const engine::Tmx& map);

    /// The flags of a GID's tile (flip bits ignored); 0 for the empty GID or a tile without properties.
    std::uint8_t flagsOf(std::uint32_t gid) const;
    /// Coins a coin tile is worth (1 or 5), 0 for a tile that is not a coin.
    int coinWorth(std::uint32_t gid) const;

private:
    std::vector<std::uint8_t> flags_; // by GID
    std::vector<std::uint8_t> coins_; // by GID
};
