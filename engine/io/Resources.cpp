#include "engine/io/Resources.h"

#include <filesystem>
#include <fstream>

namespace engine {

namespace {
std::vector<std::string>& paths() {
    static std::vector<std::string> list;
    return list;
}

std::vector<std::string>* foundLog = nullptr;

std::string found(std::string_view name, std::string path) {
    if (foundLog != nullptr) {
        foundLog->emplace_back(name);
    }
    return path;
}

bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}
} // namespace

void Resources::addSearchPath(std::string folder) {
    paths().push_back(std::move(folder));
}

void Resources::clearSearchPaths() {
    paths().clear();
}

const std::vector<std::string>& Resources::searchPaths() {
    return paths();
}

std::string Resources::fullPath(std::string_view name) {
    std::filesystem::path n{std::string(name)};
    if (n.is_absolute()) {
        return isFile(n) ? found(name, n.string()) : std::string();
    }
    for (const std::string& folder : paths()) {
        std::filesystem::path p = std::filesystem::path(folder) / n;
        if (isFile(p)) {
            return found(name, p.string());
        }
    }
    return {};
}

void Resources::logFoundNames(std::vector<std::string>* log) {
    foundLog = log;
}

bool Resources::exists(std::string_view name) {
    return !fullPath(name).empty();
}

std::optional<std::vector<std::uint8_t>> Resources::readBytes(std::string_view name) {
    const std::string p = fullPath(name);
    return p.empty() ? std::nullopt : readPath(p);
}

std::optional<std::vector<std::uint8_t>> Resources::readPath(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // In one read where the file tells its size (a character at a time took a millisecond for a
    // picture of 180 KB), then whatever is left: a file still growing, or one with no size.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::vector<std::uint8_t> bytes(error ? 0 : static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    char chunk[16384];
    while (in.read(chunk, sizeof chunk), in.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    }
    return bytes;
}

std::optional<std::string> Resources::readText(std::string_view name) {
    auto bytes = readBytes(name);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> Resources::confinedName(std::string_view root, std::string_view folder,
                                                   std::string_view path) {
    namespace fs = std::filesystem;
    const fs::path named{std::string(path)};
    if (named.is_absolute() || named.has_root_name() || named.has_root_directory()) {
        return std::nullopt;
    }
    const fs::path joined = (fs::path(std::string(folder)) / named).lexically_normal();
    // The part below the root must not begin by going up.
    const fs::path below = root.empty() ? joined : joined.lexically_relative(fs::path(std::string(root)));
    if (below.empty() || *below.begin() == "..") {
        return std::nullopt;
    }
    return joined.generic_string();
}

} // namespace engine
