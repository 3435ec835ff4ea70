// Writing the game data into a zip archive as a phone's package holds it.
#include "tools/pack/ZipWriter.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace datapack {

namespace {

// 1 January 1980, 00:00, the first moment a zip can name.
constexpr std::uint16_t kDosTime = 0;
constexpr std::uint16_t kDosDate = (1u << 5) | 1u;

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xffffu);
    put16(out, v >> 16);
}

std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& bytes) {
    z_stream z{};
    // Raw deflate (negative window bits): a zip entry has no zlib header or trailer.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("zip: cannot start deflate");
    }
    std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(bytes.size())));
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int done = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (done != Z_STREAM_END) {
        throw std::runtime_error("zip: deflate did not finish");
    }
    return out;
}

bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

} // namespace

Method methodFor(std::string_view name) {
    for (std::string_view kept : {".png", ".ogg", ".ttf"}) {
        if (endsWith(name, kept)) {
            return Method::Stored;
        }
    }
    return Method::Deflated;
}

std::vector<Entry> folderEntries(const std::filesystem::path& folder, const std::string& under) {
    namespace fs = std::filesystem;
    std::vector<Entry> entries;
    for (const auto& file : fs::recursive_directory_iterator(folder, fs::directory_options::follow_directory_symlink)) {
        if (!file.is_regular_file()) {
            continue;
        }
        Entry entry;
        entry.name = under + file.path().lexically_relative(folder).generic_string();
        // In one read: a character at a time is slow in an unoptimised build, and the tests pack
        // the whole data again for each of their cases.
        std::ifstream in(file.path(), std::ios::binary);
        entry.bytes.resize(static_cast<std::size_t>(file.file_size()));
        in.read(reinterpret_cast<char*>(entry.bytes.data()), static_cast<std::streamsize>(entry.bytes.size()));
        if (in.gcount() != static_cast<std::streamsize>(entry.bytes.size())) {
            throw std::runtime_error("zip: cannot read " + file.path().string());
        }
        entry.method = methodFor(entry.name);
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

std::vector<std::uint8_t> zipArchive(const std::vector<Entry>& entries) {
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> directory;
    for (const Entry& entry : entries) {
        const std::uint32_t crc = static_cast<std::uint32_t>(
            crc32(0, entry.bytes.data(), static_cast<uInt>(entry.bytes.size())));
        const std::vector<std::uint8_t> data = entry.method == Method::Deflated ? deflated(entry.bytes) : entry.bytes;
        const std::uint16_t method = entry.method == Method::Deflated ? 8 : 0;
        const auto offset = static_cast<std::uint32_t>(out.size());
        // What the local header and the central directory's record both say, from the version
        // needed to the extra field's length.
        const auto describe = [&](std::vector<std::uint8_t>& to) {
            put16(to, 20);
            put16(to, 0x0800); // names are UTF-8
            put16(to, method);
            put16(to, kDosTime);
            put16(to, kDosDate);
            put32(to, crc);
            put32(to, static_cast<std::uint32_t>(data.size()));
            put32(to, static_cast<std::uint32_t>(entry.bytes.size()));
            put16(to, static_cast<std::uint32_t>(entry.name.size()));
            put16(to, 0);
        };
        // The local header, then the data.
        put32(out, 0x04034b50u);
        describe(out);
        out.insert(out.end(), entry.name.begin(), entry.name.end());
        out.insert(out.end(), data.begin(), data.end());
        // Its record in the central directory.
        put32(directory, 0x02014b50u);
        put16(directory, (3u << 8) | 20u); // made on Unix
        describe(directory);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0100644u << 16); // a plain file, rw-r--r--
        put32(directory, offset);
        directory.insert(directory.end(), entry.name.begin(), entry.name.end());
    }
    const auto directoryAt = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    put32(out, 0x06054b50u);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directoryAt);
    put16(out, 0);
    return out;
}

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

} // namespace datapack
