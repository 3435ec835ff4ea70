#pragma once

#include "engine/base/Ref.h"
#include "puzzle/BoardCodes.h"
#include "puzzle/TileSprite.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

/// The board's map from cell key to tile, holding a reference to each tile. It reads like an
/// ordered map of keys (find, end, erase, [], size, clear, iteration in key order), but keeps one
/// slot per cell key so that a look-up is an index: the round loop looks cells up a few hundred
/// times a frame. Keys are cell keys of the board (column 0 to 6, row 0 to 13); an index outside
/// them is refused by `operator[]` (std::out_of_range) and never found.
class BoardTiles {
public:
    using value_type = std::pair<int, engine::Ref<TileSprite>>;
    static constexpr int kSlots = board::kColumns + 10 * (board::kRows - 1);

    template <typename Slot> class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = BoardTiles::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = Slot*;
        using reference = Slot&;

        Iterator() = default;
        Iterator(Slot* at, Slot* end) : at_(at), end_(end) { skipEmpty(); }
        reference operator*() const { return *at_; }
        pointer operator->() const { return at_; }
        Iterator& operator++() {
            ++at_;
            skipEmpty();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        friend class BoardTiles;
        void skipEmpty() {
            while (at_ != end_ && !at_->second) {
                ++at_;
            }
        }
        Slot* at_ = nullptr;
        Slot* end_ = nullptr;
    };
    using iterator = Iterator<value_type>;
    using const_iterator = Iterator<const value_type>;

    BoardTiles();

    iterator begin() { return {slots_.data(), slots_.data() + kSlots}; }
    iterator end() { return {slots_.data() + kSlots, slots_.data() + kSlots}; }
    const_iterator begin() const { return {slots_.data(), slots_.data() + kSlots}; }
    const_iterator end() const { return {slots_.data() + kSlots, slots_.data() + kSlots}; }

    /// The slot of `key`, or end() when it holds no tile (or is no cell key).
    iterator find(int key);
    const_iterator find(int key) const;
    /// The tile under `key`, or null. Borrowed.
    TileSprite* at(int key) const {
        return key >= 0 && key < kSlots ? slots_[static_cast<std::size_t>(key)].second.get() : nullptr;
    }
    /// The slot of `key`, empty (null) when no tile is stored there; assigning stores one.
    engine::Ref<TileSprite>& operator[](int key);
    /// Drops the tile at `it` (releasing the map's reference); the next slot holding a tile.
    iterator erase(iterator it);
    /// Drops the tile under `key`, if any; how many were dropped (0 or 1).
    std::size_t erase(int key);
    /// Tiles stored.
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    void clear();

private:
    std::array<value_type, kSlots> slots_;
};
