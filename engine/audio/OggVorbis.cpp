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

} // namespace

std::optional<Pcm> decodeOggVorbis(const std::vector<std::uint8_t>& bytes, std::string& error) {
    Reader reader{bytes};
    OggVorbis_File file;
    const ov_callbacks callbacks{readBytes, seekBytes, nullptr, tellBytes};
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) {
        error = "not an Ogg Vorbis stream";
        return std::nullopt;
    }
    const vorbis_info* info = ov_info(&file, -1);
    Pcm pcm;
    pcm.channels = info != nullptr ? info->channels : 0;
    pcm.rate = info != nullptr ? static_cast<int>(info->rate) : 0;
    std::vector<char> buffer(16384);
    int section = 0;
    long got = 0;
    while ((got = ov_read(&file, buffer.data(), static_cast<int>(buffer.size()), kBigEndian, 2, 1,
                          &section)) > 0) {
        const std::size_t start = pcm.samples.size();
        pcm.samples.resize(start + static_cast<std::size_t>(got) / sizeof(std::int16_t));
        std::memcpy(pcm.samples.data() + start, buffer.data(), static_cast<std::size_t>(got));
    }
    ov_clear(&file);
    if (got < 0 || pcm.channels <= 0 || pcm.rate <= 0) {
        error = "the Ogg Vorbis stream is damaged";
        return std::nullopt;
    }
    return pcm;
}

} // namespace engine
