// The catalogue of bots by name, one row per bot.
#include "bots/BotCatalogue.h"

#include "bots/PuzzleBot.h"
#include "bots/RunnerBot.h"

const std::vector<BotEntry>& botCatalogue() {
    static const std::vector<BotEntry> catalogue{
        {"random", "puzzle: random swipes, taps and ring drags",
         [](std::uint32_t seed) { return std::make_unique<PuzzleBot>(PuzzleBot::Policy::Random, seed); }},
        {"greedy", "puzzle: the swap or special that clears most now",
         [](std::uint32_t seed) { return std::make_unique<PuzzleBot>(PuzzleBot::Policy::Greedy, seed); }},
        {"runner", "action: runs right, jumps at gaps, walls and coins, after choosing the buttons",
         [](std::uint32_t) { return std::make_unique<RunnerBot>(); }},
    };
    return catalogue;
}

const BotEntry* findBot(std::string_view name) {
    for (const BotEntry& entry : botCatalogue()) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

std::unique_ptr<Bot> makeBot(std::string_view name, std::uint32_t seed) {
    const BotEntry* entry = findBot(name);
    return entry != nullptr ? entry->make(seed) : nullptr;
}
