#include "app/bridge/HostCall.h"

#include "engine/core/FrameScratch.h"

namespace {

HostResult ask(std::string_view name, std::string_view descriptor, const std::vector<HostArg>& args) {
    Host* host = Host::current();
    if (host == nullptr) {
        return {};
    }
    return host->callStatic(name, descriptor, args);
}

} // namespace

void HostCall::run(std::string_view name, std::string_view descriptor, const std::vector<HostArg>& args) {
    ask(name, descriptor, args);
}

bool HostCall::answerBool(std::string_view name, std::string_view descriptor,
                          const std::vector<HostArg>& args) {
    const HostResult result = ask(name, descriptor, args);
    const bool* value = std::get_if<bool>(&result.value);
    return result.found && value != nullptr && *value;
}

float HostCall::answerFloat(std::string_view name, std::string_view descriptor,
                            const std::vector<HostArg>& args) {
    const HostResult result = ask(name, descriptor, args);
    const float* value = std::get_if<float>(&result.value);
    return result.found && value != nullptr ? *value : 0.0f;
}

const char* HostCall::answerText(std::string_view name, std::string_view descriptor,
                                 const std::vector<HostArg>& args) {
    const HostResult result = ask(name, descriptor, args);
    const HostText* value = std::get_if<HostText>(&result.value);
    if (!result.found || value == nullptr || !value->has_value()) {
        return nullptr;
    }
    return engine::FrameScratch::keep(**value);
}

HostArg HostCall::text(const char* utf8) {
    return utf8 == nullptr ? HostText{} : HostText{utf8};
}
