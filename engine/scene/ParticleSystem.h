#pragma once

#include "engine/base/Color.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Plist;

/// A point emitter of short-lived textured particles, read from a particle property list
/// (see "Engine data formats" in the README for the keys).
///
/// The emitter sits at the node's origin (so at its position in the parent); particles live in
/// the node's space, so the node's scale scales their spread and size. Emission starts when the
/// node runs (inside a running scene) and lasts `duration` seconds (for ever when negative). Each frame
/// step first moves the living particles (gravity, colour and size towards their end values),
/// removes those whose life is over, then emits the new ones at `emissionRate` a second, up to
/// `maxParticles` alive at once. Every random spread comes from `engine::Random`, so a seeded run
/// repeats exactly.
class ParticleSystem : public Node {
public:
    /// Everything a particle file sets; angles in degrees (0 = right, counter-clockwise), times in
    /// seconds, lengths in points, colours 0..1.
    struct Config {
        std::string texture;
        int maxParticles = 100;
        float duration = -1.0f;
        float emissionRate = 10.0f;
        float life = 1.0f;
        float lifeVariance = 0.0f;
        float angle = 90.0f;
        float angleVariance = 0.0f;
        float speed = 100.0f;
        float speedVariance = 0.0f;
        float gravityX = 0.0f;
        float gravityY = 0.0f;
        float positionVarianceX = 0.0f;
        float positionVarianceY = 0.0f;
        float startSize = 16.0f;
        float startSizeVariance = 0.0f;
        /// Negative: each particle keeps its start size.
        float finishSize = -1.0f;
        float startColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float finishColor[4] = {1.0f, 1.0f, 1.0f, 0.0f};
        bool additive = false;

        /// The settings of a particle property list; keys it lacks keep their defaults. The
        /// texture name is resolved next to `fileName` when a file there has it. Throws
        /// `PlistError` when the texture's path is absolute or climbs out of the game's data.
        static Config fromPlist(const Plist& plist, std::string_view fileName);
    };

    /// A system from the particle file `file` (a resource name), or null after one line in
    /// the game's log when it is missing or malformed. A missing texture draws solid squares.
    [[nodiscard]] static Ref<ParticleSystem> create(std::string_view file);
    [[nodiscard]] static Ref<ParticleSystem> create(const Config& config);

    explicit ParticleSystem(const Config& config);

    /// When on, the system removes itself from its parent once emission is over and the last
    /// particle has died.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    /// True while the system still emits.
    bool isActive() const { return active_; }
    /// Stops emitting; living particles run out their lives.
    void stopSystem();
    /// Starts emitting again from the beginning, dropping the living particles.
    void resetSystem();
    std::size_t getParticleCount() const { return particles_.size(); }
    const Config& config() const { return config_; }

    void update(float dt) override;
    void draw(DrawList& list, const Affine& nodeToWorld, float opacity) override;

private:
    struct Particle {
        float x, y;
        float vx, vy;
        float age, life;
        float startSize, finishSize;
    };
    void emit();

    Config config_;
    Ref<Texture> texture_;
    std::vector<Particle> particles_;
    float elapsed_ = 0.0f;
    float emitDebt_ = 0.0f;
    bool active_ = true;
    bool autoRemove_ = false;
};

} // namespace engine
