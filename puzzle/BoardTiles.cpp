// The board's cell-keyed map of tiles, one slot per cell key.
#include "puzzle/BoardTiles.h"

#include <stdexcept>
#include <string>

BoardTiles::BoardTiles() {
    for (int key = 0; key < kSlots; ++key) {
        slots_[static_cast<std::size_t>(key)].first = key;
    }
}

BoardTiles::iterator BoardTiles::find(int key) {
    if (key < 0 || key >= kSlots || !slots_[static_cast<std::size_t>(key)].second) {
        return end();
    }
    return {slots_.data() + key, slots_.data() + kSlots};
}

BoardTiles::const_iterator BoardTiles::find(int key) const {
    if (key < 0 || key >= kSlots || !slots_[static_cast<std::size_t>(key)].second) {
        return end();
    }
    return {slots_.data() + key, slots_.data() + kSlots};
}

engine::Ref<TileSprite>& BoardTiles::operator[](int key) {
    if (key < 0 || key >= kSlots) {
        throw std::out_of_range("BoardTiles: " + std::to_string(key) + " is no cell key of the board");
    }
    return slots_[static_cast<std::size_t>(key)].second;
}

BoardTiles::iterator BoardTiles::erase(iterator it) {
    iterator next = it;
    ++next;
    it->second = nullptr;
    return next;
}

std::size_t BoardTiles::erase(int key) {
    const iterator it = find(key);
    if (it == end()) {
        return 0;
    }
    erase(it);
    return 1;
}

std::size_t BoardTiles::size() const {
    std::size_t n = 0;
    for (const value_type& slot : slots_) {
        n += slot.second ? 1u : 0u;
    }
    return n;
}

void BoardTiles::clear() {
    for (value_type& slot : slots_) {
        slot.second = nullptr;
    }
}
