#include "desktop/Recording.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

namespace {

constexpr std::string_view kHeader = "coincascade recording 1";

struct KindName {
    PlayerInput::Kind kind;
    std::string_view name;
};
constexpr KindName kKinds[] = {
    {PlayerInput::Kind::Press, "press"},
    {PlayerInput::Kind::Move, "move"},
    {PlayerInput::Kind::Release, "release"},
    {PlayerInput::Kind::Back, "back"},
    {PlayerInput::Kind::Jump, "jump"},
    {PlayerInput::Kind::Pause, "pause"},
    {PlayerInput::Kind::Background, "background"},
    {PlayerInput::Kind::Tilt, "tilt"},
    {PlayerInput::Kind::Wheel, "wheel"},
};

// An argument on one line: backslash and newline escaped.
std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
        } else if (i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == 'n')) {
            out += text[++i] == 'n' ? '\n' : '\\';
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::string hex(const std::optional<std::vector<std::uint8_t>>& bytes) {
    if (!bytes) {
        return "none";
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes->size() * 2);
    for (std::uint8_t b : *bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

std::optional<std::optional<std::vector<std::uint8_t>>> unhex(std::string_view text) {
    if (text == "none") {
        return std::optional<std::vector<std::uint8_t>>{};
    }
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto [end, ec] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, bytes[i], 16);
        if (ec != std::errc{} || end != text.data() + 2 * i + 2) {
            return std::nullopt;
        }
    }
    return std::optional<std::vector<std::uint8_t>>(std::move(bytes));
}

// Shortest text that reads back to the same float / double.
std::string number(double value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc{} ? std::string(text, end) : "0";
}

template <typename T> bool read(std::istringstream& in, T& value) {
    std::string word;
    if (!(in >> word)) {
        return false;
    }
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc{} && end == word.data() + word.size();
}

} // namespace

bool Recording::save(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << kHeader << '\n';
    for (const std::string& arg : args) {
        out << "arg " << escaped(arg) << '\n';
    }
    out << "seed " << seed << '\n' << "time " << time << '\n';
    out << "store " << hex(store) << '\n' << "store-wal " << hex(storeWal) << '\n';
    out << "steps " << steps << '\n';
    for (const auto& [step, input] : inputs) {
        std::string_view name;
        for (const KindName& k : kKinds) {
            if (k.kind == input.kind) {
                name = k.name;
            }
        }
        out << "input " << step << ' ' << name;
        switch (input.kind) {
        case PlayerInput::Kind::Press:
        case PlayerInput::Kind::Move:
        case PlayerInput::Kind::Release:
            out << ' ' << number(input.at.x) << ' ' << number(input.at.y);
            break;
        case PlayerInput::Kind::Tilt:
            out << ' ' << number(input.tilt);
            break;
        case PlayerInput::Kind::Wheel:
            out << ' ' << number(input.at.x) << ' ' << number(input.at.y) << ' ' << number(input.notches);
            break;
        default:
            out << ' ' << (input.down ? 1 : 0);
            break;
        }
        out << '\n';
    }
    out << "end\n";
    out.close();
    if (!out) {
        error = "cannot write the recording " + path;
        return false;
    }
    return true;
}

std::optional<Recording> Recording::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the recording " + path;
        return std::nullopt;
    }
    Recording r;
    std::string line;
    int lineNumber = 0;
    bool ended = false;
    auto bad = [&](std::string_view what) {
        error = path + " line " + std::to_string(lineNumber) + ": " + std::string(what);
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        if (lineNumber == 1) {
            if (line != kHeader) {
                return bad("not a coincascade recording");
            }
            continue;
        }
        if (ended) {
            return bad("text after \"end\"");
        }
        const std::size_t space = line.find(' ');
        const std::string_view key = std::string_view(line).substr(0, space);
        const std::string_view rest =
            space == std::string::npos ? std::string_view() : std::string_view(line).substr(space + 1);
        std::istringstream words{std::string(rest)};
        if (key == "arg") {
            std::optional<std::string> arg = unescaped(rest);
            if (!arg) {
                return bad("a bad escape in an argument");
            }
            r.args.push_back(*arg);
        } else if (key == "seed") {
            if (!read(words, r.seed)) {
                return bad("a bad seed");
            }
        } else if (key == "time") {
            if (!read(words, r.time)) {
                return bad("a bad time");
            }
        } else if (key == "store" || key == "store-wal") {
            auto bytes = unhex(rest);
            if (!bytes) {
                return bad("bad store bytes");
            }
            (key == "store" ? r.store : r.storeWal) = std::move(*bytes);
        } else if (key == "steps") {
            if (!read(words, r.steps) || r.steps < 0) {
                return bad("a bad step count");
            }
        } else if (key == "input") {
            int step = 0;
            std::string name;
            if (!read(words, step) || step < 0 || !(words >> name)) {
                return bad("a bad input");
            }
            PlayerInput input;
            bool known = false;
            for (const KindName& k : kKinds) {
                if (k.name == name) {
                    input.kind = k.kind;
                    known = true;
                }
            }
            bool ok = known;
            if (ok && (input.kind == PlayerInput::Kind::Press || input.kind == PlayerInput::Kind::Move ||
                       input.kind == PlayerInput::Kind::Release)) {
                ok = read(words, input.at.x) && read(words, input.at.y);
            } else if (ok && input.kind == PlayerInput::Kind::Tilt) {
                ok = read(words, input.tilt);
            } else if (ok && input.kind == PlayerInput::Kind::Wheel) {
                ok = read(words, input.at.x) && read(words, input.at.y) && read(words, input.notches);
            } else if (ok) {
                int down = 0;
                ok = read(words, down) && (down == 0 || down == 1);
                input.down = down == 1;
            }
            if (!ok) {
                return bad("a bad input");
            }
            r.inputs.emplace_back(step, input);
        } else if (key == "end") {
            ended = true;
        } else {
            return bad("an unknown line");
        }
    }
    if (lineNumber == 0) {
        return bad("not a coincascade recording");
    }
    if (!ended) {
        return bad("the recording ends early (no \"end\")");
    }
    return r;
}
