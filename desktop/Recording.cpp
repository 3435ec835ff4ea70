// Recorded runs: the file's format written as a run goes and read back for a replay.
#include "desktop/Recording.h"

#include "desktop/CommandLine.h"
#include "engine/core/Clock.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    {PlayerInput::Kind::Resize, "resize"},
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

// The steps line is written at its full width from the start and rewritten in place as the run
// goes on: ten digits hold any int.
constexpr int kStepsDigits = 10;

std::string stepsLine(int steps) {
    char text[32];
    std::snprintf(text, sizeof text, "steps %0*d\n", kStepsDigits, steps);
    return text;
}

std::string inputLine(int step, const PlayerInput& input) {
    std::string_view name;
    for (const KindName& k : kKinds) {
        if (k.kind == input.kind) {
            name = k.name;
        }
    }
    std::string line = "input " + std::to_string(step) + ' ' + std::string(name);
    switch (input.kind) {
    case PlayerInput::Kind::Press:
    case PlayerInput::Kind::Move:
    case PlayerInput::Kind::Release:
        line += ' ' + number(input.at.x) + ' ' + number(input.at.y);
        break;
    case PlayerInput::Kind::Tilt:
        line += ' ' + number(input.tilt);
        break;
    case PlayerInput::Kind::Wheel:
        line += ' ' + number(input.at.x) + ' ' + number(input.at.y) + ' ' + number(input.notches);
        break;
    case PlayerInput::Kind::Resize:
        line += ' ' + std::to_string(input.width) + ' ' + std::to_string(input.height);
        break;
    default:
        line += input.down ? " 1" : " 0";
        break;
    }
    return line + '\n';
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
    RecordingWriter writer;
    if (!writer.open(path, *this, error)) {
        return false;
    }
    for (const auto& [step, input] : inputs) {
        writer.add(step, input);
    }
    writer.setSteps(steps);
    return writer.finish(error);
}

std::optional<Recording> Recording::load(const std::string& path, std::string& error) {
    // Measured before it is read: a file the size of the disk (or a device that never ends) is
    // not a recording.
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    if (!sizeError && size > kMaxBytes) {
        error = path + " is " + std::to_string(size) + " bytes, more than a recording may be (" +
                std::to_string(kMaxBytes >> 20) + " MiB)";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (sizeError || !in) {
        error = "cannot read the recording " + path;
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parse(text, path, error);
}

std::optional<Recording> Recording::parse(std::string_view text, const std::string& name,
                                          std::string& error) {
    Recording r;
    r.complete = false;
    int lineNumber = 0;
    auto bad = [&](std::string_view what) {
        error = name + " line " + std::to_string(lineNumber) + ": " + std::string(what);
        return std::nullopt;
    };
    // A last line without its newline was being written when the player stopped: it is left out.
    const std::size_t whole = text.rfind('\n');
    const std::string_view lines =
        whole == std::string_view::npos ? std::string_view() : text.substr(0, whole + 1);
    std::vector<int> argLines;
    for (std::size_t at = 0; at < lines.size();) {
        const std::size_t next = lines.find('\n', at);
        const std::string_view line = lines.substr(at, next - at);
        at = next + 1;
        ++lineNumber;
        if (lineNumber == 1) {
            if (line != kHeader) {
                return bad("not a coincascade recording");
            }
            continue;
        }
        if (r.complete) {
            return bad("text after \"end\"");
        }
        const std::size_t space = line.find(' ');
        const std::string_view key = line.substr(0, space);
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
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
            if (r.time < 0 || r.time > engine::Clock::kLatest) {
                return bad("a clock out of range (expected " + CommandLine::timeRange() + ")");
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
            if (r.steps > kMaxSteps) {
                return bad("more steps than a recording may hold (" + std::to_string(kMaxSteps) +
                           ", a day of play)");
            }
        } else if (key == "input") {
            int step = 0;
            std::string kind;
            if (!read(words, step) || step < 0 || !(words >> kind)) {
                return bad("a bad input");
            }
            PlayerInput input;
            bool known = false;
            for (const KindName& k : kKinds) {
                if (k.name == kind) {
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
            } else if (ok && input.kind == PlayerInput::Kind::Resize) {
                ok = read(words, input.width) && read(words, input.height) && input.width >= 1 &&
                     input.height >= 1 && input.width <= PlayerInput::kMaxFramePixels &&
                     input.height <= PlayerInput::kMaxFramePixels;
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
            r.complete = true;
        } else {
            return bad("an unknown line");
        }
    }
    if (lineNumber == 0) {
        return bad("not a coincascade recording");
    }
    // The options are someone else's: only what shapes the game is taken from them.
    CommandLine::Result options = CommandLine::parse(r.args, CommandLine::Source::Recording);
    if (const std::string* refused = std::get_if<std::string>(&options)) {
        error = name + ": " + *refused;
        return std::nullopt;
    }
    return r;
}

RecordingWriter::~RecordingWriter() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool RecordingWriter::open(const std::string& path, const Recording& head, std::string& error) {
    path_ = path;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string text = std::string(kHeader) + '\n';
    for (const std::string& arg : head.args) {
        text += "arg " + escaped(arg) + '\n';
    }
    text += "seed " + std::to_string(head.seed) + '\n' + "time " + std::to_string(head.time) + '\n';
    text += "store " + hex(head.store) + '\n' + "store-wal " + hex(head.storeWal) + '\n';
    stepsAt_ = static_cast<long long>(text.size());
    text += stepsLine(0);
    if (!writeAt(text, 0)) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    end_ = static_cast<long long>(text.size());
    return true;
}

void RecordingWriter::add(int step, const PlayerInput& input) {
    if (fd_ < 0 || step > Recording::kMaxSteps) {
        return;
    }
    const std::string line = inputLine(step, input);
    if (writeAt(line, end_)) {
        end_ += static_cast<long long>(line.size());
        ++inputs_;
    }
}

void RecordingWriter::setSteps(int steps) {
    steps = std::min(steps, Recording::kMaxSteps);
    if (fd_ < 0 || steps == steps_) {
        return;
    }
    steps_ = steps;
    writeAt(stepsLine(steps), stepsAt_);
}

bool RecordingWriter::finish(std::string& error) {
    if (fd_ < 0) {
        error = "cannot write the recording " + path_;
        return false;
    }
    writeAt("end\n", end_);
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (failed_ || !closed) {
        error = "cannot write the whole recording " + path_;
        return false;
    }
    return true;
}

// Each piece goes to the file in one call as it happens: a player killed after it keeps it.
bool RecordingWriter::writeAt(std::string_view text, long long offset) {
    while (!text.empty()) {
        const ssize_t wrote = ::pwrite(fd_, text.data(), text.size(), static_cast<off_t>(offset));
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            failed_ = true;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(wrote));
        offset += wrote;
    }
    return true;
}
