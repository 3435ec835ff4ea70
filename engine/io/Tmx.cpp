// The TMX map reader: layers (plain, base64, zlib or gzip), tilesets and properties, with limits on size.
#include "engine/io/Tmx.h"

#include "engine/io/Resources.h"

#include <pugixml.hpp>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <optional>

namespace engine {

namespace {

// Limits well above any real stage (a stage is a few thousand cells, its tiles tens of pixels),
// so a hostile or broken file is refused with a clear line instead of taking the machine's
// memory or overflowing the arithmetic of drawing.
constexpr long long kMaxSide = 1 << 16;              // pixels: tile, image, margin, spacing; columns
constexpr long long kMaxTileCount = 1LL << 28;       // tiles in one tileset
constexpr std::size_t kMaxCells = 1u << 24;          // cells of all layers together
constexpr std::size_t kMaxDataBytes = 4 * kMaxCells; // decompressed layer data of the whole map
constexpr int kMaxGroupDepth = 32;                   // layer groups inside layer groups

// Where an error is reported: the map's name, and the tileset file when inside one.
struct Context {
    std::string where;

    [[noreturn]] void fail(const std::string& what) const { throw TmxError(where + ": " + what); }
};

std::string folderOf(std::string_view name) {
    return std::filesystem::path(std::string(name)).parent_path().generic_string();
}

// A path named inside a file, as a resource name: joined to that file's folder and normalised,
// so "maps/stage.tmx" naming "../tiles.png" gives "tiles.png". It must stay inside the data
// folder (the map's own folder when the map was named by an absolute path).
std::string joinPath(const Context& ctx, const std::string& root, const std::string& folder,
                     const std::string& relative, const char* what) {
    std::optional<std::string> joined = Resources::confinedName(root, folder, relative);
    if (!joined) {
        ctx.fail(std::string(what) + " path '" + relative + "' " +
                 (std::filesystem::path(relative).is_absolute() ? "is absolute"
                                                                : "climbs out of the data folder") +
                 "; only paths inside the game's data are followed");
    }
    return *joined;
}

std::optional<long long> parseInteger(std::string_view text) {
    while (!text.empty() && std::strchr(" \t\r\n", text.front()) != nullptr) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::strchr(" \t\r\n", text.back()) != nullptr) {
        text.remove_suffix(1);
    }
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return v;
}

int intAttribute(const Context& ctx, const pugi::xml_node& node, const char* name,
                 std::optional<int> fallback = std::nullopt, long long limit = 0x7fffffff) {
    pugi::xml_attribute attr = node.attribute(name);
    if (!attr) {
        if (fallback) {
            return *fallback;
        }
        ctx.fail(std::string("<") + node.name() + "> has no attribute '" + name + "'");
    }
    std::optional<long long> v = parseInteger(attr.value());
    if (!v || *v < 0 || *v > 0x7fffffff) {
        ctx.fail(std::string("attribute '") + name + "' of <" + node.name() + "> is not a count: \"" +
                 attr.value() + "\"");
    }
    if (*v > limit) {
        ctx.fail(std::string("attribute '") + name + "' of <" + node.name() + "> is " + attr.value() +
                 ", above the limit of " + std::to_string(limit));
    }
    return static_cast<int>(*v);
}

std::vector<std::uint8_t> decodeBase64(const Context& ctx, std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') {
            return c - 'A';
        }
        if (c >= 'a' && c <= 'z') {
            return c - 'a' + 26;
        }
        if (c >= '0' && c <= '9') {
            return c - '0' + 52;
        }
        if (c == '+') {
            return 62;
        }
        if (c == '/') {
            return 63;
        }
        return -1;
    };
    std::vector<std::uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t bits = 0;
    int count = 0;
    bool padded = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            continue;
        }
        if (c == '=') {
            padded = true;
            continue;
        }
        int v = value(c);
        if (v < 0 || padded) {
            ctx.fail("bad base64 data");
        }
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<std::uint8_t>((bits >> count) & 0xffu));
        }
    }
    return out;
}

// Inflates exactly `expected` bytes. zlib streams use the default window; gzip streams need
// 16 + MAX_WBITS so that inflate reads the gzip header and trailer.
std::vector<std::uint8_t> inflateData(const Context& ctx, const std::vector<std::uint8_t>& in, bool gzip,
                                      size_t expected) {
    z_stream zs{};
    if (inflateInit2(&zs, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK) {
        ctx.fail("cannot start decompression");
    }
    std::vector<std::uint8_t> out(expected + 1);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = inflate(&zs, Z_FINISH);
    size_t produced = zs.total_out;
    inflateEnd(&zs);
    if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT || rc == Z_MEM_ERROR) {
        ctx.fail(std::string("corrupt ") + (gzip ? "gzip" : "zlib") + " data");
    }
    // The buffer has one byte to spare: filling it means the stream goes on past the layer.
    if (rc != Z_STREAM_END && produced == out.size()) {
        ctx.fail(std::string(gzip ? "gzip" : "zlib") + " data longer than the " +
                 std::to_string(expected / 4) + " tiles declared (" + std::to_string(expected) + " bytes)");
    }
    if (rc != Z_STREAM_END) {
        ctx.fail(std::string("truncated ") + (gzip ? "gzip" : "zlib") + " data");
    }
    out.resize(produced);
    return out;
}

std::vector<std::uint32_t> readData(const Context& ctx, const pugi::xml_node& layerNode, size_t count) {
    const std::string layerName = layerNode.attribute("name").value();
    const std::string what = "layer '" + layerName + "': ";
    pugi::xml_node data = layerNode.child("data");
    if (!data) {
        ctx.fail(what + "no <data>");
    }
    if (data.child("chunk")) {
        ctx.fail(what + "infinite maps (chunked data) are not supported");
    }
    std::string encoding = data.attribute("encoding").value();
    std::string compression = data.attribute("compression").value();
    std::vector<std::uint32_t> tiles;
    tiles.reserve(count);

    if (encoding.empty()) {
        for (pugi::xml_node tile : data.children("tile")) {
            // A missing gid is an empty cell, as Tiled writes it.
            pugi::xml_attribute gid = tile.attribute("gid");
            std::optional<long long> v = gid ? parseInteger(gid.value()) : 0LL;
            if (!v || *v < 0 || *v > 0xffffffffLL) {
                ctx.fail(what + "bad tile gid \"" + gid.value() + "\"");
            }
            if (tiles.size() == count) {
                ctx.fail(what + "more than the " + std::to_string(count) + " tiles declared");
            }
            tiles.push_back(static_cast<std::uint32_t>(*v));
        }
    } else if (encoding == "csv") {
        // Values separated by commas over any number of lines; a comma after the last value is
        // tolerated.
        std::string_view text = data.child_value();
        const char* blank = " \t\r\n";
        if (text.find_first_not_of(blank) != std::string_view::npos) {
            size_t start = 0;
            for (;;) {
                size_t comma = text.find(',', start);
                std::string_view item = text.substr(
                    start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
                bool trailing = comma == std::string_view::npos && item.find_first_not_of(blank) == item.npos;
                if (!trailing) {
                    std::optional<long long> v = parseInteger(item);
                    if (!v || *v < 0 || *v > 0xffffffffLL) {
                        ctx.fail(what + "bad CSV value \"" + std::string(item.substr(0, 40)) + "\"");
                    }
                    if (tiles.size() == count) {
                        ctx.fail(what + "more than the " + std::to_string(count) + " tiles declared");
                    }
                    tiles.push_back(static_cast<std::uint32_t>(*v));
                }
                if (comma == std::string_view::npos) {
                    break;
                }
                start = comma + 1;
            }
        }
    } else if (encoding == "base64") {
        std::vector<std::uint8_t> bytes = decodeBase64(ctx, data.child_value());
        if (compression == "zlib" || compression == "gzip") {
            bytes = inflateData(Context{ctx.where + ": " + what.substr(0, what.size() - 2)}, bytes,
                                compression == "gzip", count * 4);
        } else if (!compression.empty()) {
            ctx.fail(what + "unknown compression '" + compression + "'");
        }
        if (bytes.size() % 4 != 0) {
            ctx.fail(what + "truncated data (" + std::to_string(bytes.size()) + " bytes)");
        }
        // Each GID is four bytes, little-endian.
        for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
            tiles.push_back(std::uint32_t(bytes[i]) | std::uint32_t(bytes[i + 1]) << 8 |
                            std::uint32_t(bytes[i + 2]) << 16 | std::uint32_t(bytes[i + 3]) << 24);
        }
    } else {
        ctx.fail(what + "unknown encoding '" + encoding + "'");
    }
    if (tiles.size() != count) {
        ctx.fail(what + "expected " + std::to_string(count) + " tiles, found " +
                 std::to_string(tiles.size()));
    }
    return tiles;
}

Tmx::Properties readProperties(const pugi::xml_node& node) {
    Tmx::Properties props;
    for (pugi::xml_node p : node.child("properties").children("property")) {
        // Multi-line texts are written as the element's content instead of a value attribute.
        pugi::xml_attribute value = p.attribute("value");
        props[p.attribute("name").value()] = value ? value.value() : p.child_value();
    }
    return props;
}

// The body of a tileset, shared by inline tilesets and ".tsx" files. `folder` is where the
// file that holds it lies, for the picture's path; `root` bounds where that path may lead.
void readTileset(const Context& ctx, const pugi::xml_node& node, const std::string& root,
                 const std::string& folder, Tmx::Tileset& ts) {
    ts.name = node.attribute("name").value();
    ts.tileWidth = intAttribute(ctx, node, "tilewidth", std::nullopt, kMaxSide);
    ts.tileHeight = intAttribute(ctx, node, "tileheight", std::nullopt, kMaxSide);
    ts.spacing = intAttribute(ctx, node, "spacing", 0, kMaxSide);
    ts.margin = intAttribute(ctx, node, "margin", 0, kMaxSide);
    ts.tileCount = intAttribute(ctx, node, "tilecount", 0, kMaxTileCount);
    ts.columns = intAttribute(ctx, node, "columns", 0, kMaxSide);
    if (ts.tileWidth == 0 || ts.tileHeight == 0) {
        ctx.fail("tileset '" + ts.name + "' has a tile size of 0");
    }
    pugi::xml_node image = node.child("image");
    if (!image) {
        // One picture per tile: the tiles carry their own <image>, which we do not draw.
        for (pugi::xml_node tile : node.children("tile")) {
            if (tile.child("image")) {
                ctx.fail("tileset '" + ts.name +
                         "' is an image collection (a picture per tile), which is not supported");
            }
        }
    } else {
        pugi::xml_attribute source = image.attribute("source");
        if (!source) {
            ctx.fail("<image> of tileset '" + ts.name + "' has no attribute 'source'");
        }
        ts.image = joinPath(ctx, root, folder, source.value(), "picture");
        ts.imageWidth = intAttribute(ctx, image, "width", 0, kMaxSide);
        ts.imageHeight = intAttribute(ctx, image, "height", 0, kMaxSide);
        // All of these are at most kMaxSide, so the sums stay far inside an int.
        const int stepX = ts.tileWidth + ts.spacing;
        const int stepY = ts.tileHeight + ts.spacing;
        if (ts.columns == 0 && ts.imageWidth > 0) {
            ts.columns = std::max(0, (ts.imageWidth - 2 * ts.margin + ts.spacing) / stepX);
        }
        if (ts.tileCount == 0 && ts.imageHeight > 0) {
            const int rows = std::max(0, (ts.imageHeight - 2 * ts.margin + ts.spacing) / stepY);
            ts.tileCount = ts.columns * rows;
        }
    }
    for (pugi::xml_node tile : node.children("tile")) {
        auto id = static_cast<std::uint32_t>(intAttribute(ctx, tile, "id"));
        Tmx::Properties props = readProperties(tile);
        if (!props.empty()) {
            ts.tileProperties[id] = std::move(props);
        }
    }
}

Tmx::Tileset readTilesetRef(const Context& ctx, const pugi::xml_node& node, const std::string& root,
                            const std::string& mapFolder) {
    Tmx::Tileset ts;
    pugi::xml_attribute firstGid = node.attribute("firstgid");
    if (!firstGid) {
        ctx.fail("<tileset> has no attribute 'firstgid'");
    }
    std::optional<long long> first = parseInteger(firstGid.value());
    if (!first || *first < 1 || *first >= static_cast<long long>(Tmx::kFlipDiagonal)) {
        ctx.fail(std::string("bad firstgid \"") + firstGid.value() + "\"");
    }
    ts.firstGid = static_cast<std::uint32_t>(*first);

    pugi::xml_attribute source = node.attribute("source");
    if (!source) {
        readTileset(ctx, node, root, mapFolder, ts);
        return ts;
    }
    // An external tileset lies next to the map; a bare search-path name is the fallback.
    std::string tsxName = joinPath(ctx, root, mapFolder, source.value(), "tileset");
    std::optional<std::string> text = Resources::readText(tsxName);
    if (!text && !root.empty()) {
        tsxName = joinPath(ctx, "", "", source.value(), "tileset");
        text = Resources::readText(tsxName);
    }
    if (!text) {
        ctx.fail(std::string("tileset file '") + source.value() + "' not found");
    }
    Context inner{ctx.where + ": tileset " + tsxName};
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text->data(), text->size());
    if (!parsed) {
        inner.fail(std::string("not well-formed XML (") + parsed.description() + ")");
    }
    pugi::xml_node tilesetNode = doc.child("tileset");
    if (!tilesetNode) {
        inner.fail("the root element is not <tileset>");
    }
    readTileset(inner, tilesetNode, root, folderOf(tsxName), ts);
    return ts;
}

// Every GID of a layer names a tile of one of the map's tilesets (or is 0, an empty cell).
void checkGids(const Context& ctx, const Tmx& map, const Tmx::Layer& layer) {
    for (std::size_t i = 0; i < layer.tiles.size(); ++i) {
        const std::uint32_t gid = layer.tiles[i] & ~Tmx::kFlipMask;
        if (gid != 0 && map.tilesetFor(gid) == nullptr) {
            const auto width = static_cast<std::size_t>(layer.width);
            ctx.fail("layer '" + layer.name + "': tile GID " + std::to_string(gid) + " at column " +
                     std::to_string(i % width) + ", row " + std::to_string(i / width) +
                     " is in none of the map's tilesets");
        }
    }
}

} // namespace

std::uint32_t Tmx::Layer::rawAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= width || row >= height) {
        return 0;
    }
    return tiles[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)];
}

std::uint32_t Tmx::Layer::gidAt(int column, int row) const {
    return rawAt(column, row) & ~kFlipMask;
}

Tmx Tmx::load(std::string_view name) {
    std::optional<std::string> text = Resources::readText(name);
    if (!text) {
        throw TmxError(std::string(name) + ": file not found");
    }
    return parse(*text, name);
}

Tmx Tmx::parse(std::string_view xml, std::string_view name) {
    Context ctx{std::string(name)};
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        ctx.fail(std::string("not well-formed XML, the file may be truncated (") + parsed.description() +
                 " at byte " + std::to_string(parsed.offset) + ")");
    }
    pugi::xml_node mapNode = doc.child("map");
    if (!mapNode) {
        ctx.fail("the root element is not <map>");
    }
    std::string orientation = mapNode.attribute("orientation").value();
    if (orientation != "orthogonal") {
        ctx.fail("orientation '" + orientation + "' is not supported (orthogonal only)");
    }
    if (mapNode.attribute("infinite").as_int(0) != 0) {
        ctx.fail("infinite maps are not supported");
    }

    Tmx map;
    map.name_ = std::string(name);
    map.width_ = intAttribute(ctx, mapNode, "width");
    map.height_ = intAttribute(ctx, mapNode, "height");
    map.tileWidth_ = intAttribute(ctx, mapNode, "tilewidth");
    map.tileHeight_ = intAttribute(ctx, mapNode, "tileheight");
    if (map.tileWidth_ > kMaxSide || map.tileHeight_ > kMaxSide) {
        ctx.fail("tiles of " + std::to_string(map.tileWidth_) + " x " + std::to_string(map.tileHeight_) +
                 " pixels are above the limit of " + std::to_string(kMaxSide));
    }
    if (static_cast<std::size_t>(map.width_) * static_cast<std::size_t>(map.height_) > kMaxCells) {
        ctx.fail("map of " + std::to_string(map.width_) + " x " + std::to_string(map.height_) +
                 " tiles is above the limit of " + std::to_string(kMaxCells) + " cells");
    }

    const std::string folder = folderOf(name);
    // A map named by an absolute path (a test's own file) may reach only below its own folder.
    const std::string root = std::filesystem::path(folder).is_absolute() ? folder : std::string();
    // Two walks over the layers: the first only adds up their cells, so a map over the limit is
    // refused before any of its data is decoded; the second reads them. Layers inside groups are
    // read in file order with the group's visibility and opacity.
    std::size_t cells = 0;
    const auto walk = [&](const auto& self, const pugi::xml_node& parent, int depth, bool visible,
                          float opacity, bool read) -> void {
        for (pugi::xml_node child : parent.children()) {
            std::string_view kind = child.name();
            if (kind == "tileset" && depth == 0 && read) {
                map.tilesets_.push_back(readTilesetRef(ctx, child, root, folder));
            } else if (kind == "group") {
                if (depth >= kMaxGroupDepth) {
                    ctx.fail("layer groups nested deeper than " + std::to_string(kMaxGroupDepth) + " levels");
                }
                self(self, child, depth + 1, visible && child.attribute("visible").as_int(1) != 0,
                     opacity * child.attribute("opacity").as_float(1.0f), read);
            } else if (kind == "layer") {
                Layer layer;
                layer.name = child.attribute("name").value();
                layer.width = intAttribute(ctx, child, "width", map.width_);
                layer.height = intAttribute(ctx, child, "height", map.height_);
                const std::size_t layerCells =
                    static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
                if (!read) {
                    if (layerCells > kMaxCells - cells) {
                        ctx.fail("layer '" + layer.name + "' brings the map to more than " +
                                 std::to_string(kMaxCells) + " cells (" + std::to_string(kMaxDataBytes) +
                                 " bytes of layer data), the most a map may hold");
                    }
                    cells += layerCells;
                    continue;
                }
                layer.visible = visible && child.attribute("visible").as_int(1) != 0;
                layer.opacity = opacity * child.attribute("opacity").as_float(1.0f);
                if (!(layer.opacity >= 0.0f)) {
                    layer.opacity = 0.0f;
                }
                layer.tiles = readData(ctx, child, layerCells);
                map.layers_.push_back(std::move(layer));
            }
        }
    };
    walk(walk, mapNode, 0, true, 1.0f, false);
    walk(walk, mapNode, 0, true, 1.0f, true);
    std::stable_sort(map.tilesets_.begin(), map.tilesets_.end(),
                     [](const Tileset& a, const Tileset& b) { return a.firstGid < b.firstGid; });
    for (const Layer& layer : map.layers_) {
        checkGids(ctx, map, layer);
    }
    return map;
}

const Tmx::Layer* Tmx::layer(std::string_view name) const {
    for (const Layer& l : layers_) {
        if (l.name == name) {
            return &l;
        }
    }
    return nullptr;
}

const Tmx::Tileset* Tmx::tilesetFor(std::uint32_t gid) const {
    gid &= ~kFlipMask;
    if (gid == 0) {
        return nullptr;
    }
    // The owner is the last tileset whose first GID is not above this one.
    const Tileset* found = nullptr;
    for (const Tileset& ts : tilesets_) {
        if (ts.firstGid > gid) {
            break;
        }
        found = &ts;
    }
    if (found && found->tileCount > 0 &&
        gid - found->firstGid >= static_cast<std::uint32_t>(found->tileCount)) {
        return nullptr;
    }
    return found;
}

Tmx::Properties Tmx::propertiesForGid(std::uint32_t gid) const {
    const Tileset* ts = tilesetFor(gid);
    if (!ts) {
        return {};
    }
    auto it = ts->tileProperties.find((gid & ~kFlipMask) - ts->firstGid);
    return it == ts->tileProperties.end() ? Properties{} : it->second;
}

} // namespace engine
