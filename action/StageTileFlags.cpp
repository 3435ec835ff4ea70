// Reading each tile's role in a stage map from its tilesets' properties, once per map.
#include "action/StageTileFlags.h"

#include "engine/io/Tmx.h"

#include <cstdlib>

StageTileFlags::StageTileFlags(const engine::Tmx& map) {
    for (const engine::Tmx::Tileset& tileset : map.tilesets()) {
        for (const auto& [id, properties] : tileset.tileProperties) {
            if (properties.empty()) {
                continue;
            }
            const std::uint32_t gid = tileset.firstGid + id;
            if (gid >= flags_.size()) {
                flags_.resize(gid + 1, 0);
                coins_.resize(gid + 1, 0);
            }
            std::uint8_t flags = kHasProperties;
            flags |= properties.count("collision") != 0 ? kSolid : 0;
            flags |= properties.count("up_collision") != 0 ? kUpSolid : 0;
            flags |= properties.count("down_collision") != 0 ? kDownSolid : 0;
            flags_[gid] = flags;
            const auto coin = properties.find("coin");
            if (coin != properties.end()) {
                // Read as an integer the way the game always has: leading digits, 0 for none.
                coins_[gid] = std::atoi(coin->second.c_str()) == 1 ? 1 : 5;
            }
        }
    }
}

std::uint8_t StageTileFlags::flagsOf(std::uint32_t gid) const {
    gid &= ~engine::Tmx::kFlipMask;
    return gid < flags_.size() ? flags_[gid] : 0;
}

int StageTileFlags::coinWorth(std::uint32_t gid) const {
    gid &= ~engine::Tmx::kFlipMask;
    return gid < coins_.size() ? coins_[gid] : 0;
}
