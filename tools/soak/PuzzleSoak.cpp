// Plays whole puzzle rounds headless with no renderer, as fast as the machine goes, with a bot
// playing through the touch dispatch, and checks the board after every frame:
// - at rest, each of the 49 visible and 49 reserve cells holds exactly one tile, on its cell;
// - always exactly one ring, no tile outside the board, no tile stored twice or left on the
//   layer outside the board's map;
// - coins and score never negative and never going down (so never wrapping);
// - once the round's scene has been replaced, nothing of it is left: no tile, no action.
// Prints the rounds, frames, frames per second and the score spread per mode; exits 1 on the
// first broken rule (after naming it), 2 on a bad command line.
#include "app/GameNavigation.h"
#include "bots/BotCatalogue.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/View.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "puzzle/BoardCodes.h"
#include "puzzle/GameLayer.h"
#include "services/Helper.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 60.0f;
// A round is about 3,300 frames from the opening to the result button; far more means it hangs.
constexpr int kMaxRoundFrames = 9000;
constexpr float kHeights[] = {960.0f, 1066.0f, 1136.0f, 1194.0f, 1252.0f};

struct Options {
    int rounds = 20;
    std::uint32_t seed = 1;
    std::string bot = "random";
    int mode = -1;        // -1: any, drawn per round
    bool anyItems = true; // false: the items given
    std::vector<int> items;
};

void usage() {
    std::fprintf(stderr,
                 "usage: puzzle_soak [--rounds N] [--seed S] [--bot random|greedy] [--mode 0|1|2|any]\n"
                 "                   [--items any|none|I,J,...]\n");
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "puzzle_soak: %s needs a value\n", arg.c_str());
            return false;
        }
        const std::string value = argv[++i];
        char* end = nullptr;
        if (arg == "--rounds") {
            const long n = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || n < 1 || n > 1000000) {
                std::fprintf(stderr, "puzzle_soak: --rounds %s: expected 1..1000000\n", value.c_str());
                return false;
            }
            o.rounds = static_cast<int>(n);
        } else if (arg == "--seed") {
            const unsigned long n = std::strtoul(value.c_str(), &end, 10);
            if (*end != '\0' || value.empty() || n > 0xffffffffUL) {
                std::fprintf(stderr, "puzzle_soak: --seed %s: expected 0..4294967295\n", value.c_str());
                return false;
            }
            o.seed = static_cast<std::uint32_t>(n);
        } else if (arg == "--bot") {
            if (findBot(value) == nullptr) {
                std::fprintf(stderr, "puzzle_soak: --bot %s: expected random or greedy\n", value.c_str());
                return false;
            }
            o.bot = value;
        } else if (arg == "--mode") {
            if (value == "any") {
                o.mode = -1;
            } else if (value == "0" || value == "1" || value == "2") {
                o.mode = value[0] - '0';
            } else {
                std::fprintf(stderr, "puzzle_soak: --mode %s: expected 0, 1, 2 or any\n", value.c_str());
                return false;
            }
        } else if (arg == "--items") {
            o.anyItems = value == "any";
            o.items.clear();
            if (!o.anyItems && value != "none") {
                std::stringstream list(value);
                std::string item;
                while (std::getline(list, item, ',')) {
                    if (item.size() != 1 || item[0] < '0' || item[0] > '7') {
                        std::fprintf(stderr, "puzzle_soak: --items %s: expected items 0..7\n", value.c_str());
                        return false;
                    }
                    o.items.push_back(item[0] - '0');
                }
            }
        } else {
            std::fprintf(stderr, "puzzle_soak: unknown option %s\n", arg.c_str());
            return false;
        }
    }
    return true;
}

bool prepareEngine() {
    installGameNavigation();
    const char* folder = std::getenv("GAME_RESOURCES");
    engine::Resources::addSearchPath(folder != nullptr ? folder : GAME_SOAK_RESOURCES);
    // The real store, kept in memory: the rounds' few writes need not wait for the disk.
    engine::SettingsStore::openShared(":memory:");
    for (const char* sheet : {"tiles.plist", "chara_running.plist", "chara_running_red.plist"}) {
        if (!engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) {
            std::fprintf(stderr, "puzzle_soak: sprite sheet %s missing from the game data\n", sheet);
            return false;
        }
    }
    return true;
}

// The first broken rule of the board as it stands, or "".
std::string brokenRule(const GameLayer& board, int lastScore, int lastCoins) {
    std::ostringstream fault;
    if (board.score < 0 || board.score < lastScore) {
        fault << "score went from " << lastScore << " to " << board.score;
        return fault.str();
    }
    if (board.totalDelNum < 0 || board.totalDelNum < lastCoins) {
        fault << "coins went from " << lastCoins << " to " << board.totalDelNum;
        return fault.str();
    }
    int rings = 0;
    bool moving = board.busy || board.ringHeld;
    std::vector<const TileSprite*> stored;
    stored.reserve(board.tiles.size());
    const float left = board.boardX;
    const float right = board.boardX + GameLayer::tileW * (board::kColumns - 1);
    const float bottom = board.boardY;
    const float top = board.boardY + GameLayer::tileH * (board::kRows - 1);
    for (const auto& [key, tile] : board.tiles) {
        const int col = board::colOf(key);
        const int row = board::rowOf(key);
        if (key < 0 || col >= board::kColumns || row >= board::kRows) {
            fault << "a tile stored under the key " << key << ", outside the board";
            return fault.str();
        }
        stored.push_back(tile.get());
        if (tile->parent() != &board || tile->delState == board::kRemoved) {
            fault << "the tile stored under " << key << " was removed from the layer";
            return fault.str();
        }
        rings += tile->type == board::kRing ? 1 : 0;
        moving = moving || tile->status != board::kAtRest || tile->delState != board::kAlive;
        const engine::Vec2 at = tile->getPosition();
        const bool held = board.ringHeld && tile->type == board::kRing;
        if (!held && (at.x < left || at.x > right || at.y < bottom || at.y > top)) {
            fault << "the tile stored under " << key << " is at (" << at.x << ", " << at.y
                  << "), off the board";
            return fault.str();
        }
    }
    std::sort(stored.begin(), stored.end());
    if (std::adjacent_find(stored.begin(), stored.end()) != stored.end()) {
        fault << "one tile stored under two cells";
        return fault.str();
    }
    if (rings != 1) {
        fault << rings << " rings on the board";
        return fault.str();
    }
    // Every tile alive is in the board's map (the row runner aside): a tile dropped from the map
    // but left on the layer would still be alive.
    if (static_cast<std::size_t>(TileSprite::liveCount()) != board.tiles.size() + 1) {
        fault << TileSprite::liveCount() - 1 << " tiles alive but " << board.tiles.size()
              << " in the board's map";
        return fault.str();
    }
    if (!moving) {
        for (int col = 0; col < board::kColumns; ++col) {
            for (int row = 0; row < board::kRows; ++row) {
                const TileSprite* tile = board.tileAt(col, row);
                if (tile == nullptr) {
                    fault << "at rest with no tile at (" << col << ", " << row << ")";
                    return fault.str();
                }
                if (tile->cellKey != board::cellKey(col, row) ||
                    tile->getPosition() != board.cellPosition(col, row)) {
                    fault << "at rest with the tile of (" << col << ", " << row << ") away from its cell";
                    return fault.str();
                }
            }
        }
        if (board.tiles.size() != static_cast<std::size_t>(board::kColumns * board::kRows)) {
            fault << "at rest with " << board.tiles.size() << " tiles";
            return fault.str();
        }
    }
    return {};
}

struct Spread {
    std::vector<int> scores;
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }
    if (!prepareEngine()) {
        return 1;
    }
    engine::Director& director = engine::Director::instance();
    director.setRenderer(nullptr);

    std::map<int, Spread> spread;
    long long frames = 0;
    int failures = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int round = 0; round < options.rounds && failures == 0; ++round) {
        // Each round's set-up comes from its own seed, so any round can be played again alone.
        const std::uint32_t seed = options.seed + static_cast<std::uint32_t>(round);
        engine::Random::seed(seed);
        const int mode = options.mode >= 0 ? options.mode : static_cast<int>(engine::Random::next() % 3u);
        std::vector<int> items = options.items;
        if (options.anyItems) {
            items.clear();
            for (int item = 0; item < 8; ++item) {
                if (engine::Random::next() % 3u == 0) {
                    items.push_back(item);
                }
            }
        }
        const float height = kHeights[engine::Random::next() % std::size(kHeights)];
        engine::View::shared().setFrameSize({640.0f, height});
        engine::View::shared().setDesignResolution(640.0f, height);
        Helper::saveCurrentCoin(static_cast<int>(engine::Random::next() % 20000u));

        engine::Ref<GameLayer> board = GameLayer::createWithInt(mode, items);
        if (!board) {
            std::fprintf(stderr, "puzzle_soak: round %d: no board (tile pictures missing)\n", round + 1);
            return 1;
        }
        engine::Ref<engine::Scene> scene = engine::Scene::create();
        scene->addChild(board);
        director.replaceScene(scene);
        scene = nullptr;
        std::unique_ptr<Bot> bot = makeBot(options.bot, seed);

        int lastScore = 0;
        int lastCoins = 0;
        int frame = 0;
        std::string fault;
        for (; frame < kMaxRoundFrames && !board->resultPushed && fault.empty(); ++frame) {
            bot->beforeFrame();
            director.step(kDt);
            fault = brokenRule(*board, lastScore, lastCoins);
            lastScore = board->score;
            lastCoins = board->totalDelNum;
        }
        if (fault.empty() && !board->resultPushed) {
            fault =
                "the round did not reach its result button in " + std::to_string(kMaxRoundFrames) + " frames";
        }
        if (fault.empty() && !board->timeUp) {
            fault = "the result button was pressed before the time was up";
        }
        // Leave the round: whatever it hands over to, an empty scene replaces it.
        director.replaceScene(engine::Scene::create());
        director.step(kDt);
        frames += frame + 1;
        if (fault.empty() && (board->parent() != nullptr || board->refCount() != 1)) {
            fault = "the round's layer is still held after its scene was replaced";
        }
        board = nullptr;
        if (fault.empty() && TileSprite::liveCount() != 0) {
            fault = std::to_string(TileSprite::liveCount()) + " tiles left alive after the round";
        }
        if (fault.empty() && director.scheduler().actionCount() != 0) {
            fault = std::to_string(director.scheduler().actionCount()) + " actions left after the round";
        }
        if (!fault.empty()) {
            std::fprintf(stderr, "puzzle_soak: round %d (seed %u, mode %d), frame %d: %s\n", round + 1, seed,
                         mode, frame, fault.c_str());
            ++failures;
            continue;
        }
        spread[mode].scores.push_back(lastScore);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    director.reset();
    engine::SettingsStore::closeShared();

    int rounds = 0;
    for (const auto& [mode, s] : spread) {
        rounds += static_cast<int>(s.scores.size());
    }
    std::printf("puzzle_soak: %d rounds, %lld frames in %.2f s: %.0f frames per second (bot %s, seed %u)\n",
                rounds, frames, seconds, seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0,
                options.bot.c_str(), options.seed);
    for (auto& [mode, s] : spread) {
        std::vector<int>& v = s.scores;
        std::sort(v.begin(), v.end());
        long long sum = 0;
        for (int score : v) {
            sum += score;
        }
        std::printf("puzzle_soak: mode %d: %zu rounds, score min %d, median %d, mean %.0f, max %d\n", mode,
                    v.size(), v.front(), v[v.size() / 2],
                    static_cast<double>(sum) / static_cast<double>(v.size()), v.back());
    }
    return failures == 0 ? 0 : 1;
}
