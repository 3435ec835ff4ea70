// One host call made and its answer turned into the caller's type, or the fallback.
#include "app/bridge/HostCall.h"

#include "engine/core/FrameScratch.h"

namespace {

HostResult ask(const HostMethod& method, const std::vector<HostArg>& args) {
    Host* host = Host::current();
    if (host == nullptr) {
        return {};
    }
    return host->callStatic(method.name, method.descriptor, args);
}

} // namespace

void HostCall::run(const HostMethod& method, const std::vector<HostArg>& args) {
    ask(method, args);
}

bool HostCall::answerBool(const HostMethod& method, const std::vector<HostArg>& args) {
    const HostResult result = ask(method, args);
    const bool* value = std::get_if<bool>(&result.value);
    return result.found && value != nullptr && *value;
}

float HostCall::answerFloat(const HostMethod& method, const std::vector<HostArg>& args) {
    const HostResult result = ask(method, args);
    const float* value = std::get_if<float>(&result.value);
    return result.found && value != nullptr ? *value : 0.0f;
}

const char* HostCall::answerText(const HostMethod& method, const std::vector<HostArg>& args) {
    const HostResult result = ask(method, args);
    const HostText* value = std::get_if<HostText>(&result.value);
    if (!result.found || value == nullptr || !value->has_value()) {
        return nullptr;
    }
    return engine::FrameScratch::keep(**value);
}

HostArg HostCall::text(const char* utf8) {
    return utf8 == nullptr ? HostText{} : HostText{utf8};
}
