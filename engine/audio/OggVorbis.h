#pragma once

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

/// Decodes the bytes of an Ogg Vorbis file. Any thread: each call has a decoder of its own.
/// None, with `error` saying why, when the bytes are not a whole Ogg Vorbis stream.
std::optional<Pcm> decodeOggVorbis(const std::vector<std::uint8_t>& bytes, std::string& error);

} // namespace engine
