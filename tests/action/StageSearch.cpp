// The level checker's searches over button inputs: the reachable coins and the best 30-second run.
#include "tests/action/StageSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <tuple>
#include <unordered_set>

namespace stagesearch {

namespace {

using Hold = StageProbe::Hold;
using State = StageProbe::State;

constexpr Hold kHolds[] = {Hold::Left, Hold::None, Hold::Right};
// A run ends when the runner stands again, or gives up after this many frames (a long fall).
constexpr int kMaxFlightFrames = 400;
// Frames a walk lasts before the place it reaches is a new place of the graph.
constexpr int kWalkFrames = 6;
// When the held button may change during a jump (frames after the jump).
constexpr int kSwitchFrames[] = {4, 10, 18, 28, 40, 56};
// When the jump left in the air is taken after walking off a ledge (frames after leaving it).
constexpr int kAirJumpFrames[] = {0, 5, 12, 22};
// Standing places closer than this (points, along the map) count as one.
constexpr float kPlaceSpacing = 12.0f;

struct PlaceKey {
    int x;
    int y;
    bool operator<(const PlaceKey& o) const { return std::tie(x, y) < std::tie(o.x, o.y); }
};

PlaceKey keyOf(const State& s) {
    return {static_cast<int>(std::floor((s.x - s.mapX) / kPlaceSpacing)),
            static_cast<int>(std::lround(s.y - s.mapY))};
}

class Reacher {
public:
    Reacher(StageProbe& probe, Reach& reach) : probe_(probe), reach_(reach) {}

    void run(const State& start) {
        visit(start);
        while (!queue_.empty()) {
            const State place = queue_.front();
            queue_.pop_front();
            for (Hold hold : {Hold::Left, Hold::Right}) {
                walk(place, hold);
            }
            for (Hold first : kHolds) {
                jump(place, first, first, 0);
                for (int switchAt : kSwitchFrames) {
                    for (Hold then : kHolds) {
                        if (then != first) {
                            jump(place, first, then, switchAt);
                        }
                    }
                }
            }
        }
    }

private:
    void touch() {
        probe_.touchedCoins([this](int coin) {
            if (!reach_.reached[static_cast<std::size_t>(coin)]) {
                reach_.reached[static_cast<std::size_t>(coin)] = true;
                ++reach_.reachedCount;
            }
        });
    }

    void visit(const State& s) {
        if (places_.insert(keyOf(s)).second) {
            queue_.push_back(s);
            ++reach_.standingPlaces;
        }
    }

    // Runs frames with `hold` (switching to `then` after `switchAt` frames) until the runner stands.
    void flyFrom(int frame, Hold hold, Hold then, int switchAt) {
        for (int f = frame; f < kMaxFlightFrames; ++f) {
            probe_.step(f >= switchAt ? then : hold, false);
            touch();
            if (probe_.standing()) {
                visit(probe_.state());
                return;
            }
        }
    }

    void jump(const State& from, Hold first, Hold then, int switchAt) {
        probe_.set(from);
        probe_.step(switchAt == 0 ? then : first, true);
        touch();
        flyFrom(1, first, then, switchAt == 0 ? 0 : switchAt);
    }

    void walk(const State& from, Hold hold) {
        probe_.set(from);
        for (int f = 0; f < kWalkFrames; ++f) {
            probe_.step(hold, false);
            touch();
            if (!probe_.standing()) {
                offTheLedge(probe_.state(), hold);
                return;
            }
        }
        visit(probe_.state());
    }

    // Falling off a ledge: keep going, turn back or stop, with or without the jump left.
    void offTheLedge(const State& falling, Hold hold) {
        for (Hold then : kHolds) {
            probe_.set(falling);
            flyFrom(0, hold, then, 0);
            for (int at : kAirJumpFrames) {
                probe_.set(falling);
                bool standing = false;
                for (int f = 0; f < at && !standing; ++f) {
                    probe_.step(hold, false);
                    touch();
                    standing = probe_.standing();
                }
                if (standing) {
                    visit(probe_.state());
                    continue;
                }
                probe_.step(then, true);
                touch();
                flyFrom(0, then, then, 0);
            }
        }
    }

    StageProbe& probe_;
    Reach& reach_;
    std::set<PlaceKey> places_;
    std::deque<State> queue_;
};

struct Run {
    State state;
    std::vector<std::uint64_t> taken;
    int worth = 0;
    int count = 0;
};

} // namespace

State startState(StageProbe& probe) {
    for (int f = 0; f < kMaxFlightFrames && !probe.standing(); ++f) {
        probe.step(Hold::None, false);
    }
    // One more still frame so that the landing has settled the speeds.
    probe.step(Hold::None, false);
    return probe.state();
}

Reach reachableCoins(StageProbe& probe, const State& start) {
    Reach reach;
    reach.reached.assign(static_cast<std::size_t>(probe.coinCount()), false);
    Reacher(probe, reach).run(start);
    return reach;
}

BestRun bestRun(StageProbe& probe, const State& start, int frames, int width, int decisionFrames) {
    const std::size_t words = static_cast<std::size_t>(probe.coinCount()) / 64 + 1;
    std::vector<Run> beam{{start, std::vector<std::uint64_t>(words, 0), 0, 0}};
    for (int frame = 0; frame < frames; frame += decisionFrames) {
        const int length = std::min(decisionFrames, frames - frame);
        std::vector<Run> next;
        next.reserve(beam.size() * 6);
        for (const Run& run : beam) {
            for (Hold hold : kHolds) {
                for (bool jump : {false, true}) {
                    if (jump && run.state.jumpCount >= StageProbe::maxJumps()) {
                        continue;
                    }
                    Run child = run;
                    probe.set(child.state);
                    for (int f = 0; f < length; ++f) {
                        probe.step(hold, jump && f == 0);
                        probe.touchedCoins([&child, &probe](int coin) {
                            const std::uint64_t bit = std::uint64_t{1} << (coin % 64);
                            std::uint64_t& word = child.taken[static_cast<std::size_t>(coin / 64)];
                            if ((word & bit) == 0) {
                                word |= bit;
                                child.worth += probe.coinWorth(coin);
                                ++child.count;
                            }
                        });
                    }
                    child.state = probe.state();
                    next.push_back(std::move(child));
                }
            }
        }
        // The richest runs first, then the ones furthest along; one run per place and purse.
        std::sort(next.begin(), next.end(), [](const Run& a, const Run& b) {
            if (a.worth != b.worth) {
                return a.worth > b.worth;
            }
            return a.state.x - a.state.mapX > b.state.x - b.state.mapX;
        });
        std::set<std::tuple<int, int, int, int, int>> seen;
        beam.clear();
        for (Run& run : next) {
            const State& s = run.state;
            const auto key =
                std::make_tuple(static_cast<int>(std::floor((s.x - s.mapX) / 8.0f)),
                                static_cast<int>(std::floor((s.y - s.mapY) / 8.0f)),
                                static_cast<int>(std::floor(s.vy / 60.0f)), s.jumpCount, run.worth);
            if (seen.insert(key).second) {
                beam.push_back(std::move(run));
                if (static_cast<int>(beam.size()) == width) {
                    break;
                }
            }
        }
    }
    BestRun best;
    for (const Run& run : beam) {
        if (run.worth > best.worth) {
            best.worth = run.worth;
            best.coinsTaken = run.count;
        }
    }
    return best;
}

} // namespace stagesearch
