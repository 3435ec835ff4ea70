// The XML property list reader (depth-capped) and the plist value's makers and accessors.
#include "engine/io/Plist.h"

#include "engine/io/DecimalReal.h"
#include "engine/io/Resources.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <optional>

namespace engine {

namespace {

std::string trimmed(std::string_view s) {
    const char* space = " \t\r\n";
    size_t first = s.find_first_not_of(space);
    if (first == std::string_view::npos) {
        return {};
    }
    size_t last = s.find_last_not_of(space);
    return std::string(s.substr(first, last - first + 1));
}

[[noreturn]] void fail(std::string_view source, const std::string& what) {
    throw PlistError(std::string(source) + ": " + what);
}

// The reader recurses once per level of nesting; real files nest three or four levels deep, so a
// cap far above that keeps a hostile file from overflowing the stack (reading, and destroying
// the value afterwards).
constexpr int kMaxDepth = 64;

Plist readValue(const pugi::xml_node& node, std::string_view source, int depth);

Plist readDict(const pugi::xml_node& node, std::string_view source, int depth) {
    Plist dict = Plist::makeDict();
    // A dict alternates <key> elements with the values they name.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (std::strcmp(child.name(), "key") != 0) {
            fail(source, std::string("<") + child.name() + "> in a dict where a <key> was expected");
        }
        std::string key = child.child_value();
        pugi::xml_node value = child.next_sibling();
        while (value && value.type() != pugi::node_element) {
            value = value.next_sibling();
        }
        if (!value) {
            fail(source, "key \"" + key + "\" has no value");
        }
        dict.set(std::move(key), readValue(value, source, depth + 1));
        child = value;
    }
    return dict;
}

Plist readValue(const pugi::xml_node& node, std::string_view source, int depth) {
    std::string_view name = node.name();
    if ((name == "dict" || name == "array") && depth >= kMaxDepth) {
        fail(source, "values nested deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    if (name == "dict") {
        return readDict(node, source, depth);
    }
    if (name == "array") {
        Plist array = Plist::makeArray();
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_element) {
                array.append(readValue(child, source, depth + 1));
            }
        }
        return array;
    }
    if (name == "string" || name == "date" || name == "data") {
        return Plist::makeString(node.child_value());
    }
    if (name == "integer") {
        std::string text = trimmed(node.child_value());
        std::int64_t v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
            fail(source, "bad integer \"" + text + "\"");
        }
        return Plist::makeInteger(v);
    }
    if (name == "real") {
        std::string text = trimmed(node.child_value());
        double v = 0.0;
        auto [end, ec] = readDecimalReal(text.data(), text.data() + text.size(), v);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
            fail(source, "bad real \"" + text + "\"");
        }
        return Plist::makeReal(v);
    }
    if (name == "true") {
        return Plist::makeBool(true);
    }
    if (name == "false") {
        return Plist::makeBool(false);
    }
    fail(source, "unknown element <" + std::string(name) + ">");
}

} // namespace

Plist Plist::parse(std::string_view xml, std::string_view sourceName) {
    if (xml.size() > kMaxBytes) {
        fail(sourceName, "it is " + std::to_string(xml.size()) + " bytes long; a property list may be " +
                             std::to_string(kMaxBytes >> 20) + " MiB");
    }
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        fail(sourceName, std::string("not well-formed XML (") + result.description() + " at byte " +
                             std::to_string(result.offset) + ")");
    }
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "plist") != 0) {
        fail(sourceName, "the root element is not <plist>");
    }
    for (pugi::xml_node child : root.children()) {
        if (child.type() == pugi::node_element) {
            return readValue(child, sourceName, 0);
        }
    }
    fail(sourceName, "<plist> holds no value");
}

Plist Plist::load(std::string_view name) {
    std::optional<std::string> text = Resources::readText(name);
    if (!text) {
        fail(name, "file not found");
    }
    return parse(*text, name);
}

std::vector<double> Plist::numbersIn(std::string_view text) {
    std::vector<double> out;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    while (p < end) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.') {
            double v = 0.0;
            auto [next, ec] = readDecimalReal(p, end, v);
            if (ec == std::errc()) {
                out.push_back(v);
                p = next;
                continue;
            }
        }
        ++p;
    }
    return out;
}

Plist Plist::makeString(std::string text) {
    Plist v;
    v.type_ = Type::String;
    v.text_ = std::move(text);
    return v;
}

Plist Plist::makeInteger(std::int64_t value) {
    Plist v;
    v.type_ = Type::Integer;
    v.integer_ = value;
    return v;
}

Plist Plist::makeReal(double value) {
    Plist v;
    v.type_ = Type::Real;
    v.real_ = value;
    return v;
}

Plist Plist::makeBool(bool value) {
    Plist v;
    v.type_ = Type::Bool;
    v.flag_ = value;
    return v;
}

Plist Plist::makeDict() {
    Plist v;
    v.type_ = Type::Dict;
    return v;
}

Plist Plist::makeArray() {
    Plist v;
    v.type_ = Type::Array;
    return v;
}

// Past this many entries a dict keeps an index of its keys, so that reading a sheet of many frames
// takes a time in proportion to its size rather than to the square of it.
constexpr std::size_t kIndexedEntries = 16;

std::size_t Plist::entryAt(std::string_view key) const {
    if (!index_.empty()) {
        const auto found = index_.find(key);
        return found == index_.end() ? entries_.size() : found->second;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].first == key) {
            return i;
        }
    }
    return entries_.size();
}

const Plist* Plist::find(std::string_view key) const {
    const std::size_t at = entryAt(key);
    return at == entries_.size() ? nullptr : &entries_[at].second;
}

std::string Plist::getString(std::string_view key, std::string_view defaultValue) const {
    const Plist* v = find(key);
    return v ? v->asString(defaultValue) : std::string(defaultValue);
}

std::int64_t Plist::getInt(std::string_view key, std::int64_t defaultValue) const {
    const Plist* v = find(key);
    return v ? v->asInt(defaultValue) : defaultValue;
}

double Plist::getReal(std::string_view key, double defaultValue) const {
    const Plist* v = find(key);
    return v ? v->asReal(defaultValue) : defaultValue;
}

bool Plist::getBool(std::string_view key, bool defaultValue) const {
    const Plist* v = find(key);
    return v ? v->asBool(defaultValue) : defaultValue;
}

std::string Plist::asString(std::string_view defaultValue) const {
    return type_ == Type::String ? text_ : std::string(defaultValue);
}

std::int64_t Plist::asInt(std::int64_t defaultValue) const {
    if (type_ == Type::Integer) {
        return integer_;
    }
    // A real is truncated towards zero; one outside the 64-bit range is no integer at all.
    if (type_ == Type::Real && real_ > -9.2e18 && real_ < 9.2e18) {
        return static_cast<std::int64_t>(real_);
    }
    return defaultValue;
}

double Plist::asReal(double defaultValue) const {
    if (type_ == Type::Real) {
        return real_;
    }
    if (type_ == Type::Integer) {
        return static_cast<double>(integer_);
    }
    return defaultValue;
}

bool Plist::asBool(bool defaultValue) const {
    return type_ == Type::Bool ? flag_ : defaultValue;
}

void Plist::set(std::string key, Plist value) {
    const std::size_t at = entryAt(key);
    if (at < entries_.size()) {
        entries_[at].second = std::move(value);
        return;
    }
    if (!index_.empty()) {
        index_.emplace(key, entries_.size());
    }
    entries_.emplace_back(std::move(key), std::move(value));
    if (index_.empty() && entries_.size() >= kIndexedEntries) {
        index_.reserve(entries_.size() * 2);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            index_.emplace(entries_[i].first, i);
        }
    }
}

void Plist::append(Plist value) {
    items_.push_back(std::move(value));
}

} // namespace engine
