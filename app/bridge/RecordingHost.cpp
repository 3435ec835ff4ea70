// The tests' host: every call recorded and the scripted answers given.
#include "app/bridge/RecordingHost.h"

#include <utility>

RecordingHost::~RecordingHost() {
    if (Host::current() == this) {
        Host::setCurrent(nullptr);
    }
}

HostResult RecordingHost::callStatic(std::string_view name, std::string_view descriptor,
                                     const std::vector<HostArg>& args) {
    calls_.push_back({std::string(name), std::string(descriptor), args});
    if (lackAll_) {
        return {};
    }
    const auto script = scripts_.find(name);
    if (script == scripts_.end()) {
        return {true, std::monostate{}};
    }
    return script->second;
}

void RecordingHost::answer(const std::string& name, bool value) {
    scripts_[name] = {true, value};
}

void RecordingHost::answer(const std::string& name, float value) {
    scripts_[name] = {true, value};
}

void RecordingHost::answer(const std::string& name, HostText value) {
    scripts_[name] = {true, std::move(value)};
}

void RecordingHost::answer(const std::string& name, const char* value) {
    answer(name, value == nullptr ? HostText{} : HostText{value});
}

void RecordingHost::lack(const std::string& name) {
    scripts_[name] = {};
}

std::vector<RecordingHost::Call> RecordingHost::callsTo(std::string_view name) const {
    std::vector<Call> found;
    for (const Call& call : calls_) {
        if (call.name == name) {
            found.push_back(call);
        }
    }
    return found;
}

std::vector<std::string> RecordingHost::callNames() const {
    std::vector<std::string> names;
    names.reserve(calls_.size());
    for (const Call& call : calls_) {
        names.push_back(call.name);
    }
    return names;
}
