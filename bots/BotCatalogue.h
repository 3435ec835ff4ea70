#pragma once

#include "bots/Bot.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// One way of playing, by name: the desktop player's `--bot NAME`, the tests and the soak.
struct BotEntry {
    std::string name;
    /// What it plays and how, for the help text.
    std::string description;
    std::function<std::unique_ptr<Bot>(std::uint32_t seed)> make;
};

/// Every bot, one row each; whoever adds a bot adds its row (BotCatalogue.cpp).
const std::vector<BotEntry>& botCatalogue();
/// The row of `name`, or null.
const BotEntry* findBot(std::string_view name);
/// A bot of `name` seeded with `seed` (its own random source, apart from the game's), or null
/// when there is no such bot.
std::unique_ptr<Bot> makeBot(std::string_view name, std::uint32_t seed);
