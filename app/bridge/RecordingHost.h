#pragma once

#include "app/bridge/Host.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

/// A host for tests: records every call and answers what the test scripted.
///
/// A method with no script is present and answers nothing (a "V" method's answer; a question then
/// gets its fallback). `answer` scripts a result for every later call of that name, `lack` makes
/// the name missing, `lackAll` makes every method missing (a host activity of another app, say).
/// Calls are recorded whether or not the method is present. Not installed by itself: pass it to
/// `Host::setCurrent`; destroying it while current uninstalls it.
class RecordingHost : public Host {
public:
    /// One recorded call, in descriptor order.
    struct Call {
        std::string name;
        std::string descriptor;
        std::vector<HostArg> args;
    };

    RecordingHost() = default;
    ~RecordingHost() override;
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    HostResult callStatic(std::string_view name, std::string_view descriptor,
                          const std::vector<HostArg>& args) override;

    /// Every later call of `name` is found and answers `value`.
    void answer(const std::string& name, bool value);
    void answer(const std::string& name, float value);
    void answer(const std::string& name, HostText value);
    /// A text answer; null answers the host's null string. (Without this overload a literal would
    /// pick the bool one.)
    void answer(const std::string& name, const char* value);
    /// Every later call of `name` finds no method.
    void lack(const std::string& name);
    /// With true, every method is missing, scripted or not.
    void lackAll(bool missing = true) { lackAll_ = missing; }

    const std::vector<Call>& calls() const { return calls_; }
    /// The recorded calls of `name`, oldest first.
    std::vector<Call> callsTo(std::string_view name) const;
    /// The names of the recorded calls, oldest first.
    std::vector<std::string> callNames() const;
    /// Forgets the recorded calls (the scripts stay).
    void clearCalls() { calls_.clear(); }

private:
    std::vector<Call> calls_;
    std::map<std::string, HostResult, std::less<>> scripts_;
    bool lackAll_ = false;
};
