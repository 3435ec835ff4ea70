// Small files that ask each reader for far more than a real file would.
#include "fuzz/OversizedInputs.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace oversized {

namespace {

void append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

void pngChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    putU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putU32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

} // namespace

std::vector<std::uint8_t> silentOgg(int rate, int channels, double seconds, std::int64_t claimedFrames) {
    vorbis_info info;
    vorbis_info_init(&info);
    std::vector<std::uint8_t> out;
    if (vorbis_encode_init_vbr(&info, channels, rate, -0.1f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet headers[3];
    vorbis_analysis_headerout(&dsp, &comment, &headers[0], &headers[1], &headers[2]);
    for (ogg_packet& header : headers) {
        ogg_stream_packetin(&stream, &header);
    }
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) {
        append(out, page);
    }
    const auto total = static_cast<long>(seconds * rate);
    long written = 0;
    bool ended = false;
    while (!ended) {
        const long n = std::min<long>(4096, total - written);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (int c = 0; c < channels; ++c) {
                std::fill(buffer[c], buffer[c] + n, 0.0f);
            }
            written += n;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(std::max<long>(n, 0)));
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                if (claimedFrames > 0) {
                    packet.granulepos = std::min<ogg_int64_t>(packet.granulepos, claimedFrames);
                }
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append(out, page);
                    ended = ended || ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<std::uint8_t> claimingFormat(std::vector<std::uint8_t> ogg, std::uint32_t rate, std::uint8_t channels) {
    // The first page holds the identification header alone: 27 bytes of page header, its segment
    // table, then "\x01vorbis", the version (4 bytes), the channels (1) and the rate (4, little-endian).
    if (ogg.size() < 28 || std::memcmp(ogg.data(), "OggS", 4) != 0) {
        return ogg;
    }
    const std::size_t segments = ogg[26];
    const std::size_t body = 27 + segments;
    if (ogg.size() < body + 16) {
        return ogg;
    }
    ogg[body + 11] = channels;
    for (int i = 0; i < 4; ++i) {
        ogg[body + 12 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(rate >> (8 * i));
    }
    std::size_t bodyBytes = 0;
    for (std::size_t i = 0; i < segments; ++i) {
        bodyBytes += ogg[27 + i];
    }
    ogg_page page{ogg.data(), static_cast<long>(body), ogg.data() + body, static_cast<long>(bodyBytes)};
    ogg_page_checksum_set(&page);
    return ogg;
}

std::vector<std::uint8_t> png(const PngFields& fields, const std::vector<std::uint8_t>& rows) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    putU32(header, fields.width);
    putU32(header, fields.height);
    header.insert(header.end(), {fields.depth, fields.colourType, 0, 0, fields.interlace});
    pngChunk(out, "IHDR", header);
    if (fields.gamma != 0) {
        std::vector<std::uint8_t> gamma;
        putU32(gamma, fields.gamma);
        pngChunk(out, "gAMA", gamma);
    }
    if (fields.paletteEntries > 0) {
        std::vector<std::uint8_t> palette;
        for (int i = 0; i < fields.paletteEntries; ++i) {
            palette.insert(palette.end(), 3, static_cast<std::uint8_t>(i));
        }
        pngChunk(out, "PLTE", palette);
    }
    if (fields.transparent > 0) {
        pngChunk(out, "tRNS", std::vector<std::uint8_t>(static_cast<std::size_t>(fields.transparent), 0x80));
    }
    std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(rows.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 1);
    packed.resize(packedSize);
    pngChunk(out, "IDAT", packed);
    pngChunk(out, "IEND", {});
    return out;
}

std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height) {
    PngFields fields;
    fields.width = width;
    fields.height = height;
    // Two rows' worth of zeros, the rest of the picture missing.
    return png(fields, std::vector<std::uint8_t>(std::min<std::size_t>(2 * (1 + 4 * std::size_t{width}), 1 << 16), 0));
}

std::string textFile(std::size_t count, std::size_t textBytes) {
    std::string out;
    out.reserve(count * (textBytes + 24));
    for (std::size_t i = 0; i < count; ++i) {
        out += "\"KEY" + std::to_string(i) + "\" = \"";
        out.append(textBytes, 'W');
        out += "\";\n";
    }
    return out;
}

std::string sheet(std::size_t frames, const std::string& atlas, bool full) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>\n";
    out.reserve(frames * (full ? 160 : 80) + 256);
    for (std::size_t i = 0; i < frames; ++i) {
        out += "<key>f" + std::to_string(i) + "</key><dict><key>frame</key><string>{{0,0},{1,1}}</string>";
        if (full) {
            out += "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{1,1}</string>";
        }
        out += "</dict>\n";
    }
    out += "</dict><key>metadata</key><dict><key>textureFileName</key><string>" + atlas +
           "</string></dict></dict></plist>\n";
    return out;
}

} // namespace oversized
