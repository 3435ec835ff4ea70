/*
 * Builds complete map documents as strings and puts them on disk for a loader to open. GIDs pass
 * through csv, or through littleEndian, optionally deflateBytes, and base64, and dataElement wraps
 * the result; layerElement and mapXml then nest it into a document that TempFolder::write stores.
 * The builders share no state and don't compare the declared sizes with the data, so a test can
 * produce a mismatched map just by passing different numbers.
 */
#pragma once

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

// Small TMX maps written by the tests themselves, with the layer data encoded every way the
// loader reads.
namespace tmxfixtures {

// Packs three bytes into 24 bits and emits them as four 6-bit characters. A lone byte 0x01 gives n
// = 0x010000, so the indexes are 0 and 16 and the output is "AQ==". Empty input gives an empty
// string.
inline std::string base64(const std::vector<std::uint8_t>& bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t n = std::uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            n |= std::uint32_t(bytes[i + 1]) << 8;
        }
        if (i + 2 < bytes.size()) {
            n |= bytes[i + 2];
        }
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        // Bytes past the end were left as zero bits in n; '=' replaces the characters that would
        // hold nothing else, so the output length is a multiple of 4.
        out += i + 1 < bytes.size() ? table[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? table[n & 63] : '=';
    }
    return out;
}

// Shifting, rather than copying memory, fixes the byte order whatever the host's is: 0x80000002
// becomes 02 00 00 80.
inline std::vector<std::uint8_t> littleEndian(const std::vector<std::uint32_t>& gids) {
    std::vector<std::uint8_t> out;
    for (std::uint32_t g : gids) {
        for (int shift = 0; shift < 32; shift += 8) {
            out.push_back(static_cast<std::uint8_t>(g >> shift));
        }
    }
    return out;
}

// windowBits MAX_WBITS gives a zlib stream, 16 + MAX_WBITS a gzip one.
inline std::vector<std::uint8_t> deflateBytes(const std::vector<std::uint8_t>& in, int windowBits) {
    // Zero-initialising leaves the allocator hooks null, which makes zlib use its default ones.
    z_stream zs{};
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    // deflateBound needs the initialised stream. Its worst-case size lets the single Z_FINISH call
    // below reach Z_STREAM_END without an output loop.
    std::vector<std::uint8_t> out(deflateBound(&zs, static_cast<uLong>(in.size())) + 32);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    // Freed before rc is tested, so the throw below doesn't leak the stream's state.
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        throw std::runtime_error("deflate");
    }
    return out;
}

// The comma at a row's end comes before its line break: {1, 2, 3, 4} with width 2 gives
// "\n1,2,\n3,4\n". The width must not be 0, because it is the divisor below.
inline std::string csv(const std::vector<std::uint32_t>& gids, int width) {
    std::string out = "\n";
    for (size_t i = 0; i < gids.size(); ++i) {
        out += std::to_string(gids[i]);
        if (i + 1 < gids.size()) {
            out += ',';
        }
        if ((i + 1) % static_cast<size_t>(width) == 0) {
            out += '\n';
        }
    }
    return out;
}

// <data> element for `gids` in the given encoding: "csv", "base64", "zlib", "gzip" or "xml".
inline std::string dataElement(const std::vector<std::uint32_t>& gids, int width, const std::string& how) {
    if (how == "csv") {
        return "<data encoding=\"csv\">" + csv(gids, width) + "</data>";
    }
    if (how == "base64") {
        // The line breaks and indentation are part of the element's text, so a reader has to skip
        // them before decoding.
        return "<data encoding=\"base64\">\n   " + base64(littleEndian(gids)) + "\n  </data>";
    }
    if (how == "zlib" || how == "gzip") {
        int bits = how == "zlib" ? MAX_WBITS : 16 + MAX_WBITS;
        return "<data encoding=\"base64\" compression=\"" + how + "\">" +
               base64(deflateBytes(littleEndian(gids), bits)) + "</data>";
    }
    // Any other value of `how` ends up here too, not just "xml".
    std::string out = "<data>";
    for (std::uint32_t g : gids) {
        out += "<tile gid=\"" + std::to_string(g) + "\"/>";
    }
    return out + "</data>";
}

inline std::string layerElement(const std::string& name, int width, int height, const std::string& data) {
    return "<layer id=\"1\" name=\"" + name + "\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\">" + data + "</layer>";
}

// An inline tileset of 2x2 tiles of 16 px from "tiles.png" (32x32 px); tile 1 is solid, tile 2
// is a one-way platform.
inline std::string inlineTileset() {
    // Tile ids count from 0 while GIDs start at firstgid, so the solid tile is GID 2 and the
    // platform GID 3. The tileset takes GIDs 1 to 4; another can start at 5.
    return R"(<tileset firstgid="1" name="ground" tilewidth="16" tileheight="16" tilecount="4" columns="2">
  <image source="tiles.png" width="32" height="32"/>
  <tile id="1"><properties><property name="collision" value="true"/></properties></tile>
  <tile id="2"><properties><property name="up_collision" value=""/></properties></tile>
 </tileset>)";
}

inline std::string mapXml(int width, int height, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
           "renderorder=\"right-down\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\">\n " + body + "\n</map>\n";
}

// A fresh folder for one test's files, removed with the object.
class TempFolder {
public:
    // The process id keeps test processes running side by side apart. Two live objects with the
    // same tag in one process would share a folder.
    explicit TempFolder(const std::string& tag)
        : path_(std::filesystem::temp_directory_path() / ("tmx-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    // A copy's destructor would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Writes `text` to `name` inside the folder and gives the file's full path.
    std::string write(const std::string& name, const std::string& text) const {
        std::filesystem::path p = path_ / name;
        // Lets `name` contain sub-folders, such as "sets/coins.tsx".
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the text is flushed before
        // the path is returned.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace tmxfixtures
