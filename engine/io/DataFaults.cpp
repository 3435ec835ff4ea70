// The record of faults in the game's data: each logged once, naming its file, and kept for asking.
#include "engine/io/DataFaults.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<DataFaults::Fault>& faults() {
    static std::vector<DataFaults::Fault> list;
    return list;
}

// A broken file can be asked for every frame; a few hundred distinct faults say all there is.
constexpr std::size_t kMaxKept = 256;

} // namespace

void DataFaults::report(std::string_view file, std::string line) {
    std::vector<Fault>& list = faults();
    if (std::any_of(list.begin(), list.end(), [&line](const Fault& f) { return f.line == line; })) {
        return;
    }
    Log::write(Log::Level::Error, line);
    if (list.size() < kMaxKept) {
        list.push_back({std::string(file), std::move(line)});
    }
}

const std::vector<DataFaults::Fault>& DataFaults::all() {
    return faults();
}

bool DataFaults::names(std::string_view file) {
    const std::vector<Fault>& list = faults();
    return std::any_of(list.begin(), list.end(), [file](const Fault& f) { return f.file == file; });
}

void DataFaults::clear() {
    faults().clear();
}

} // namespace engine
