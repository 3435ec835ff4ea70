#pragma once

#include <cstdint>

namespace engine {

class Node;

/// A hash of what the subtree under `root` shows and where, for telling two runs apart by their
/// bits: every node in drawing order with its depth, z, tag, visibility, opacity, colour and flip;
/// its position, anchor, content size, scale, rotation and transform to the world as the floats'
/// bits; a label's text and a sprite's frame rectangle. Runs that hash the same at a frame show
/// the same scene there, whatever processor they ran on.
std::uint64_t sceneStateHash(const Node& root);

} // namespace engine
