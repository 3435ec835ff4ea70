// The hash of what a subtree shows and where, for telling two runs apart.
#include "engine/scene/SceneHash.h"

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <bit>
#include <string_view>

namespace engine {

namespace {

// FNV-1a over the values' bytes, each value taken in a fixed width so that the hash is the same
// on 32- and 64-bit processors.
class Hasher {
public:
    void add(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            byte(static_cast<unsigned char>(value >> (8 * i)));
        }
    }
    void add(float value) { add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value))); }
    void add(std::string_view text) {
        add(static_cast<std::uint64_t>(text.size()));
        for (char c : text) {
            byte(static_cast<unsigned char>(c));
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    void byte(unsigned char b) {
        hash_ ^= b;
        hash_ *= 0x100000001b3ull;
    }
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

void addNode(Hasher& h, const Node& node, const Affine& parentToWorld, std::uint64_t depth) {
    const Affine toWorld = parentToWorld * node.nodeToParentTransform();
    h.add(depth);
    h.add(static_cast<std::uint64_t>(static_cast<std::int64_t>(node.getLocalZOrder())));
    h.add(static_cast<std::uint64_t>(static_cast<std::int64_t>(node.getTag())));
    h.add(static_cast<std::uint64_t>(node.isVisible()) | static_cast<std::uint64_t>(node.isFlippedX()) << 1);
    const Color3 color = node.getColor();
    h.add(static_cast<std::uint64_t>(node.getOpacity()) | static_cast<std::uint64_t>(color.r) << 8 |
          static_cast<std::uint64_t>(color.g) << 16 | static_cast<std::uint64_t>(color.b) << 24);
    for (float f : {node.getPositionX(), node.getPositionY(), node.getAnchorPoint().x, node.getAnchorPoint().y,
                    node.getContentSize().width, node.getContentSize().height, node.getScaleX(),
                    node.getScaleY(), node.getRotation(), toWorld.a, toWorld.b, toWorld.c, toWorld.d,
                    toWorld.tx, toWorld.ty}) {
        h.add(f);
    }
    if (const auto* label = dynamic_cast<const Label*>(&node)) {
        h.add(std::string_view(label->getString()));
    }
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) {
        if (const SpriteFrame* frame = sprite->getSpriteFrame()) {
            for (float f : {frame->rect.origin.x, frame->rect.origin.y, frame->rect.size.width,
                            frame->rect.size.height}) {
                h.add(f);
            }
        }
    }
    h.add(static_cast<std::uint64_t>(node.children().size()));
    for (const Ref<Node>& child : node.children()) {
        addNode(h, *child, toWorld, depth + 1);
    }
}

} // namespace

std::uint64_t sceneStateHash(const Node& root) {
    Hasher h;
    addNode(h, root, Affine::identity(), 0);
    return h.value();
}

} // namespace engine
