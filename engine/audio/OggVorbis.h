#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// A sound's samples: interleaved signed 16-bit, in the machine's byte order.
struct Pcm {
    int channels = 0;
    int rate = 0;
    std::vector<std::int16_t> samples;
};

/// What an effect may be. The game's effects are mono at 44.1 kHz and a few seconds long; these
/// bounds are far outside any real effect and keep a hostile header from making the mixer ask
/// for gigabytes (a stream claiming 1 Hz would be stretched 44,100 times over).
struct EffectLimits {
    static constexpr int kMinRate = 8000;
    static constexpr int kMaxRate = 192000;
    static constexpr int kMaxChannels = 8;
    /// Decoded samples, and the effect in the mixer's own format: over three minutes of mono
    /// 44.1 kHz.
    static constexpr std::uint64_t kMaxBytes = std::uint64_t{16} << 20;
};

/// The outcome of decoding an Ogg Vorbis file.
struct OggDecoding {
    /// The samples, when the file is a whole Ogg Vorbis stream within `EffectLimits`.
    std::optional<Pcm> pcm;
    /// When the bytes are no Ogg Vorbis stream at all (another reader may know them); false for
    /// a Vorbis stream that is damaged or outside the limits, which no reader should try again.
    bool notVorbis = false;
    /// Why there are no samples.
    std::string error;
};

/// Decodes the bytes of an Ogg Vorbis file, refusing one whose rate or channels are outside
/// `EffectLimits` before its samples are decoded, and one whose samples pass the limit as soon as
/// they do. Any thread: each call has a decoder of its own, freed on every path.
OggDecoding decodeOggVorbis(const std::vector<std::uint8_t>& bytes);

} // namespace engine
