// Decoding an Ogg Vorbis effect to 16-bit samples with libvorbisfile, refusing streams no effect could be.
#include "engine/audio/OggVorbis.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Samples come out in the machine's own byte order, 16 bits, signed.
constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;

// The file's bytes as the decoder reads them.
struct Reader {
    const std::vector<std::uint8_t>& bytes;
    std::size_t at = 0;
};

size_t readBytes(void* out, size_t size, size_t count, void* source) {
    auto* reader = static_cast<Reader*>(source);
    const std::size_t wanted = size * count;
    const std::size_t n = std::min(wanted, reader->bytes.size() - reader->at);
    if (n == 0) {
        // An empty file has no buffer at all to copy from.
        return 0;
    }
    std::memcpy(out, reader->bytes.data() + reader->at, n);
    reader->at += n;
    return size == 0 ? 0 : n / size;
}

// The decoder's state once it is open, cleared on every way out.
struct OpenFile {
    OggVorbis_File file{};
    ~OpenFile() { ov_clear(&file); }
};

// Why the part of the stream being read is outside what an effect may be, or is laid out otherwise
// than the part before it (whose layout its samples would be read in); empty when it is neither.
std::string refusal(OggVorbis_File& file, const Pcm& pcm) {
    const vorbis_info* info = ov_info(&file, -1);
    if (info == nullptr) {
        return "the Ogg Vorbis stream is damaged";
    }
    if (info->rate < EffectLimits::kMinRate || info->rate > EffectLimits::kMaxRate) {
        return "it claims " + std::to_string(info->rate) + " Hz; an effect may be " +
               std::to_string(EffectLimits::kMinRate) + " to " + std::to_string(EffectLimits::kMaxRate) + " Hz";
    }
    if (info->channels < 1 || info->channels > EffectLimits::kMaxChannels) {
        return "it claims " + std::to_string(info->channels) + " channels; an effect may have 1 to " +
               std::to_string(EffectLimits::kMaxChannels);
    }
    if (!pcm.samples.empty() && (info->channels != pcm.channels || info->rate != pcm.rate)) {
        return "its parts differ in rate or channels";
    }
    return {};
}

} // namespace

OggDecoding decodeOggVorbis(const std::vector<std::uint8_t>& bytes) {
    OggDecoding out;
    Reader reader{bytes};
    OpenFile open;
    // Read straight through, as a stream that cannot seek: libvorbisfile's search for the parts of
    // a seekable stream loses memory on some broken files, and an effect is read whole anyway.
    const ov_callbacks callbacks{readBytes, nullptr, nullptr, nullptr};
    // A failed open has cleared the decoder itself (and left it zeroed, which clears to nothing).
    if (ov_open_callbacks(&reader, &open.file, nullptr, 0, callbacks) != 0) {
        out.notVorbis = true;
        out.error = "not an Ogg Vorbis stream";
        return out;
    }
    Pcm pcm;
    // Checked before anything is decoded, and again for each part of a chained stream.
    out.error = refusal(open.file, pcm);
    if (!out.error.empty()) {
        return out;
    }
    pcm.channels = ov_info(&open.file, -1)->channels;
    pcm.rate = static_cast<int>(ov_info(&open.file, -1)->rate);
    std::vector<char> buffer(16384);
    int section = 0;
    long got = 0;
    while ((got = ov_read(&open.file, buffer.data(), static_cast<int>(buffer.size()), kBigEndian, 2, 1,
                          &section)) > 0) {
        out.error = refusal(open.file, pcm);
        if (!out.error.empty()) {
            return out;
        }
        // Nothing makes a stream's pages tell its length truly: the samples are counted as they come.
        const std::size_t start = pcm.samples.size();
        const std::uint64_t total = (start + static_cast<std::uint64_t>(got) / sizeof(std::int16_t)) *
                                    sizeof(std::int16_t);
        if (total > EffectLimits::kMaxBytes) {
            out.error = "it decodes to more than " + std::to_string(EffectLimits::kMaxBytes >> 20) +
                        " MiB of samples; an effect may have " + std::to_string(EffectLimits::kMaxBytes >> 20) + " MiB";
            return out;
        }
        pcm.samples.resize(start + static_cast<std::size_t>(got) / sizeof(std::int16_t));
        std::memcpy(pcm.samples.data() + start, buffer.data(), static_cast<std::size_t>(got));
    }
    if (got < 0) {
        out.error = "the Ogg Vorbis stream is damaged";
        return out;
    }
    if (pcm.samples.empty()) {
        out.error = "it holds no samples";
        return out;
    }
    out.pcm = std::move(pcm);
    return out;
}

} // namespace engine
