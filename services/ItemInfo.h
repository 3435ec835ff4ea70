#pragma once

#include <string>

/// The description of one item that can be bought before a puzzle round (Helper::getItemInfo).
/// An animated item's frame names are `image` + frame number + `imageSuffix` for every number from
/// `firstFrame` to `lastFrame` inclusive.
struct ItemInfo {
    /// The picture is a frame animation rather than one image.
    bool animated = false;
    /// The picture's file name; for an animated item, the prefix of its frame names.
    std::string image;
    /// For an animated item, the suffix of its frame names; empty otherwise.
    std::string imageSuffix;
    /// First and last animation frame (0 when not animated).
    int firstFrame = 0;
    int lastFrame = 0;
    /// Price in coins for one round.
    int price = 0;
    /// The localised description.
    std::string description;
    /// Main level from which the item can be bought.
    int unlockLevel = 0;
};
