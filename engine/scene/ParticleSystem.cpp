// The particle emitter: a particle property list read, particles born, moved, faded and drawn.
#include "engine/scene/ParticleSystem.h"

#include "engine/core/Random.h"
#include "engine/io/DataFaults.h"
#include "engine/io/Plist.h"
#include "engine/io/Resources.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturedQuad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <optional>

namespace engine {

namespace {

// A uniform draw in [-1, 1] for the "variance" spreads.
float spread() {
    return static_cast<float>(static_cast<double>(Random::next()) / 4294967295.0 * 2.0 - 1.0);
}

float real(const Plist& plist, const char* key, float fallback) {
    return static_cast<float>(plist.getReal(key, fallback));
}

std::uint8_t channel(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

ParticleSystem::Config ParticleSystem::Config::fromPlist(const Plist& p, std::string_view fileName) {
    Config c;
    c.texture = p.getString("textureFileName");
    if (!c.texture.empty()) {
        // Pictures usually lie next to their particle file, and always inside the game's data.
        const std::string folder =
            std::filesystem::path(std::string(fileName)).parent_path().generic_string();
        const std::string root = std::filesystem::path(folder).is_absolute() ? folder : std::string();
        std::optional<std::string> beside = Resources::confinedName(root, folder, c.texture);
        std::optional<std::string> asResource = Resources::confinedName("", "", c.texture);
        if (!beside && !asResource) {
            throw PlistError(std::string(fileName) + ": picture path " + c.texture +
                             " lies outside the game's data");
        }
        c.texture = beside && !folder.empty() && Resources::exists(*beside) ? *beside
                    : asResource                                            ? *asResource
                                                                            : *beside;
    }
    c.maxParticles =
        static_cast<int>(std::clamp<std::int64_t>(p.getInt("maxParticles", c.maxParticles), 0, 100000));
    c.duration = real(p, "duration", c.duration);
    c.emissionRate = real(p, "emissionRate", c.emissionRate);
    c.life = real(p, "particleLifespan", c.life);
    c.lifeVariance = real(p, "particleLifespanVariance", c.lifeVariance);
    c.angle = real(p, "angle", c.angle);
    c.angleVariance = real(p, "angleVariance", c.angleVariance);
    c.speed = real(p, "speed", c.speed);
    c.speedVariance = real(p, "speedVariance", c.speedVariance);
    c.gravityX = real(p, "gravityx", c.gravityX);
    c.gravityY = real(p, "gravityy", c.gravityY);
    c.positionVarianceX = real(p, "sourcePositionVariancex", c.positionVarianceX);
    c.positionVarianceY = real(p, "sourcePositionVariancey", c.positionVarianceY);
    c.startSize = real(p, "startParticleSize", c.startSize);
    c.startSizeVariance = real(p, "startParticleSizeVariance", c.startSizeVariance);
    c.finishSize = real(p, "finishParticleSize", c.finishSize);
    const char* start[4] = {"startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha"};
    const char* finish[4] = {"finishColorRed", "finishColorGreen", "finishColorBlue", "finishColorAlpha"};
    for (int i = 0; i < 4; ++i) {
        c.startColor[i] = real(p, start[i], c.startColor[i]);
        c.finishColor[i] = real(p, finish[i], c.finishColor[i]);
    }
    c.additive = p.getBool("blendAdditive", c.additive);
    return c;
}

Ref<ParticleSystem> ParticleSystem::create(std::string_view file) {
    try {
        return create(Config::fromPlist(Plist::load(file), file));
    } catch (const PlistError& e) {
        DataFaults::report(file, std::string("particles: ") + e.what());
        return nullptr;
    }
}

Ref<ParticleSystem> ParticleSystem::create(const Config& config) {
    return makeRef<ParticleSystem>(config);
}

ParticleSystem::ParticleSystem(const Config& config) : config_(config) {
    if (!config_.texture.empty()) {
        texture_ = Ref<Texture>(TextureCache::shared().addImage(config_.texture));
    }
    particles_.reserve(static_cast<std::size_t>(config_.maxParticles));
    scheduleUpdate();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitDebt_ = 0.0f;
}

void ParticleSystem::resetSystem() {
    particles_.clear();
    elapsed_ = 0.0f;
    emitDebt_ = 0.0f;
    active_ = true;
}

void ParticleSystem::emit() {
    const Config& c = config_;
    Particle p{};
    p.x = c.positionVarianceX * spread();
    p.y = c.positionVarianceY * spread();
    const float degrees = c.angle + c.angleVariance * spread();
    const float speed = c.speed + c.speedVariance * spread();
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    p.vx = std::cos(radians) * speed;
    p.vy = std::sin(radians) * speed;
    p.life = std::max(0.0f, c.life + c.lifeVariance * spread());
    p.startSize = std::max(0.0f, c.startSize + c.startSizeVariance * spread());
    p.finishSize = c.finishSize < 0.0f ? p.startSize : c.finishSize;
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    // Move the living particles; a particle whose age reaches its life dies this step.
    for (Particle& p : particles_) {
        p.age += dt;
        p.vx += config_.gravityX * dt;
        p.vy += config_.gravityY * dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });

    if (active_) {
        // Fractions of a particle carry over to the next step, so a rate of 90 a second at 60
        // steps a second emits 1, 2, 1, 2, ...; when the pool is full the debt is not saved up.
        elapsed_ += dt;
        float window = dt;
        if (config_.duration >= 0.0f && elapsed_ >= config_.duration) {
            window = std::max(0.0f, dt - (elapsed_ - config_.duration));
            active_ = false;
        }
        emitDebt_ += window * config_.emissionRate;
        const auto capacity = static_cast<std::size_t>(config_.maxParticles);
        while (emitDebt_ >= 1.0f && particles_.size() < capacity) {
            emit();
            emitDebt_ -= 1.0f;
        }
        if (particles_.size() >= capacity) {
            emitDebt_ = std::min(emitDebt_, 1.0f);
        }
    }

    if (!active_ && particles_.empty() && autoRemove_ && parent() != nullptr) {
        removeFromParent();
    }
}

void ParticleSystem::draw(DrawList& list, const Affine& nodeToWorld, float opacity) {
    const Rect source = texture_ ? Rect(0.0f, 0.0f, static_cast<float>(texture_->width()),
                                        static_cast<float>(texture_->height()))
                                 : Rect();
    const BlendMode blend = config_.additive ? BlendMode::Additive : BlendMode::Alpha;
    const Color3 node = getColor();
    const float nodeColor[3] = {node.r / 255.0f, node.g / 255.0f, node.b / 255.0f};
    for (const Particle& p : particles_) {
        const float t = p.life > 0.0f ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
        float rgba[4];
        for (int i = 0; i < 4; ++i) {
            rgba[i] = config_.startColor[i] + (config_.finishColor[i] - config_.startColor[i]) * t;
        }
        const Color4 tint(channel(rgba[0] * nodeColor[0]), channel(rgba[1] * nodeColor[1]),
                          channel(rgba[2] * nodeColor[2]), channel(rgba[3] * opacity));
        const float size = p.startSize + (p.finishSize - p.startSize) * t;
        addTexturedQuad(list, nodeToWorld, texture_.get(), source,
                        Rect(p.x - size * 0.5f, p.y - size * 0.5f, size, size), tint, false, blend);
    }
}

} // namespace engine
