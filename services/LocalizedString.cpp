// The localised texts: the language's file read once, with size limits, and the look-up by key.
#include "services/LocalizedString.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/base/Utf8.h"
#include "engine/core/Device.h"
#include "engine/io/DataFaults.h"
#include "engine/io/Resources.h"

namespace {

// Ordered by key; the transparent comparator lets a lookup search with the caller's text as it is,
// without building a std::string.
using TextTable = std::map<std::string, std::string, std::less<>>;

TextTable& table() {
    static TextTable texts;
    return texts;
}

// The longest text file read, and the longest text: the game's files are 9 KB, their longest text
// 230 bytes; a label of 4 KB is already far more than a screen shows.
constexpr std::size_t kMaxFileBytes = std::size_t{8} << 20;
constexpr std::size_t kMaxTextBytes = 4096;

// A file refused for its size is not read again at every lookup (the table stays empty).
bool& refusedFile() {
    static bool refused = false;
    return refused;
}

// The texts cut while a file was read: how many, and the first one's key.
struct Cuts {
    std::size_t count = 0;
    std::string firstKey;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

std::string_view trimLeading(std::string_view s, char c) {
    while (!s.empty() && s.front() == c) {
        s.remove_prefix(1);
    }
    return s;
}

std::string_view trimTrailing(std::string_view s, char c) {
    while (!s.empty() && s.back() == c) {
        s.remove_suffix(1);
    }
    return s;
}

// A backslash followed by the letter n is the only escape: it stands for a line feed.
std::string unescapeNewlines(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// One line of the file: `"key" = "text";`. A line that holds a comment marker anywhere is skipped
// whole (no comment state spans lines), and so is a line without "=". The key ends one character
// before the first "=", where the format puts a blank or the key's closing quote; everything after
// that "=" is the text, later "=" signs included.
void parseLine(std::string_view line, TextTable& texts, Cuts& cuts) {
    for (std::string_view marker : {"/*", "//", "*/"}) {
        if (line.find(marker) != std::string_view::npos) {
            return;
        }
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return;
    }
    std::string_view key = line.substr(0, equals == 0 ? 0 : equals - 1);
    std::string_view text = line.substr(equals + 1);

    key = trimTrailing(trimLeading(trimBlanks(key), '"'), '"');
    text = trimTrailing(trimTrailing(trimLeading(trimBlanks(text), '"'), ';'), '"');

    if (text.size() > kMaxTextBytes) {
        if (cuts.count++ == 0) {
            cuts.firstKey = std::string(engine::utf8::prefix(key, 64));
        }
        text = engine::utf8::prefix(text, kMaxTextBytes);
    }
    // emplace keeps an existing entry: the first line that defines a key wins.
    texts.emplace(std::string(key), unescapeNewlines(text));
}

void load(TextTable& texts) {
    const char* file = engine::Device::language() == "ja" ? "Localized_ja" : "Localized_en";
    const auto bytes = engine::Resources::readBytes(file);
    if (!bytes) {
        // The game goes on: every text shows its key.
        engine::DataFaults::report(file, std::string("texts: no ") + file +
                                             " in the game data; texts show their keys");
        return;
    }
    if (bytes->size() > kMaxFileBytes) {
        engine::DataFaults::report(file, std::string("texts: ") + file + " is " + std::to_string(bytes->size()) +
                                             " bytes long; a text file may be " +
                                             std::to_string(kMaxFileBytes >> 20) + " MiB; texts show their keys");
        refusedFile() = true;
        return;
    }
    // Exactly the file's bytes: the content is not assumed to end with a terminator.
    const std::string_view content(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    std::string_view rest = content;
    Cuts cuts;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        parseLine(rest.substr(0, end), texts, cuts);
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    if (cuts.count > 0) {
        engine::DataFaults::report(file, std::string("texts: ") + file + ": " + std::to_string(cuts.count) +
                                             " texts (the first \"" + cuts.firstKey + "\") are longer than " +
                                             std::to_string(kMaxTextBytes) + " bytes; cut there");
    }
}

} // namespace

const char* LocalizedString(const char* key, const char* /*comment*/) {
    if (key == nullptr) {
        return key;
    }
    TextTable& texts = table();
    if (texts.empty() && !refusedFile()) {
        load(texts);
    }
    const auto found = texts.find(std::string_view(key));
    return found == texts.end() ? key : found->second.c_str();
}

void LocalizedStringReset() {
    table().clear();
    refusedFile() = false;
}
