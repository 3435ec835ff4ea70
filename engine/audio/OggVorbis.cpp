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

int seekBytes(void* source, ogg_int64_t offset, int whence) {
    auto* reader = static_cast<Reader*>(source);
    const auto size = static_cast<ogg_int64_t>(reader->bytes.size());
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<ogg_int64_t>(reader->at)
                                                  : size;
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > size) {
        return -1;
    }
    reader->at = static_cast<std::size_t>(to);
    return 0;
}

long tellBytes(void* source) {
    return static_cast<long>(static_cast<Reader*>(source)->at);
}

// The decoder's state once it is open, cleared on every way out.
struct OpenFile {
    OggVorbis_File file{};
    ~OpenFile() { ov_clear(&file); }
};

// Why the stream's own description is outside what an effect may be; empty when it is not.
std::string refusal(OggVorbis_File& file, int& channels, int& rate) {
    const long links = ov_streams(&file);
    for (long link = 0; link < links; ++link) {
        const vorbis_info* info = ov_info(&file, static_cast<int>(link));
        if (info == nullptr) {
            return "the Ogg Vorbis stream is damaged";
        }
        if (link == 0) {
            channels = info->channels;
            rate = static_cast<int>(std::clamp<long>(info->rate, 0, EffectLimits::kMaxRate + 1));
        } else if (info->channels != channels || info->rate != rate) {
            // The samples would be read in the first part's layout.
            return "its parts differ in rate or channels";
        }
        if (info->rate < EffectLimits::kMinRate || info->rate > EffectLimits::kMaxRate) {
            return "it claims " + std::to_string(info->rate) + " Hz; an effect may be " +
                   std::to_string(EffectLimits::kMinRate) + " to " + std::to_string(EffectLimits::kMaxRate) + " Hz";
        }
        if (info->channels < 1 || info->channels > EffectLimits::kMaxChannels) {
            return "it claims " + std::to_string(info->channels) + " channels; an effect may have 1 to " +
                   std::to_string(EffectLimits::kMaxChannels);
        }
    }
    return {};
}

std::string tooLong(const char* what, std::uint64_t bytes) {
    return std::string(what) + " " + std::to_string(bytes >> 20) + " MiB of samples; an effect may have " +
           std::to_string(EffectLimits::kMaxBytes >> 20) + " MiB";
}

} // namespace

OggDecoding decodeOggVorbis(const std::vector<std::uint8_t>& bytes) {
    OggDecoding out;
    Reader reader{bytes};
    OpenFile open;
    const ov_callbacks callbacks{readBytes, seekBytes, nullptr, tellBytes};
    // A failed open has cleared the decoder itself (and left it zeroed, which clears to nothing).
    if (ov_open_callbacks(&reader, &open.file, nullptr, 0, callbacks) != 0) {
        out.notVorbis = true;
        out.error = "not an Ogg Vorbis stream";
        return out;
    }
    Pcm pcm;
    out.error = refusal(open.file, pcm.channels, pcm.rate);
    if (!out.error.empty()) {
        return out;
    }
    // The length the stream claims, checked before anything is decoded; the decoded samples are
    // checked again as they come, since nothing makes a stream tell the truth.
    const std::uint64_t sampleBytes = static_cast<std::uint64_t>(pcm.channels) * sizeof(std::int16_t);
    const ogg_int64_t frames = ov_pcm_total(&open.file, -1);
    if (frames > 0) {
        const std::uint64_t claimed = static_cast<std::uint64_t>(frames) * sampleBytes;
        if (claimed > EffectLimits::kMaxBytes) {
            out.error = tooLong("its pages claim", claimed);
            return out;
        }
        pcm.samples.reserve(static_cast<std::size_t>(claimed / sizeof(std::int16_t)));
    }
    std::vector<char> buffer(16384);
    int section = 0;
    long got = 0;
    while ((got = ov_read(&open.file, buffer.data(), static_cast<int>(buffer.size()), kBigEndian, 2, 1,
                          &section)) > 0) {
        const std::size_t start = pcm.samples.size();
        const std::uint64_t total = (start + static_cast<std::uint64_t>(got) / sizeof(std::int16_t)) *
                                    sizeof(std::int16_t);
        if (total > EffectLimits::kMaxBytes) {
            out.error = tooLong("it decodes to more than", EffectLimits::kMaxBytes);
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
