#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// A text crossing to or from the host: nothing stands for the host's null string.
using HostText = std::optional<std::string>;

/// One argument of a host call, in descriptor order: "I" int, "F" float, "Z" bool, a string a text.
using HostArg = std::variant<std::int32_t, float, bool, HostText>;

/// What a host call gave back.
struct HostResult {
    /// False when the host has no static method of that name and descriptor.
    bool found = false;
    /// The result for "Z", "F" and string descriptors; empty for "V".
    std::variant<std::monostate, bool, float, HostText> value;
};

/// The host activity as the game sees it: static methods asked for by name and descriptor
/// ("(Ljava/lang/String;FZII)V"). `AppPlatform` and `AdControl` are thin calls through the current
/// host. Implementations: `JniHost` (the phone), `DesktopHost` (the desktop player), `RecordingHost`
/// (tests).
class Host {
public:
    virtual ~Host() = default;
    virtual HostResult callStatic(std::string_view name, std::string_view descriptor,
                                  const std::vector<HostArg>& args) = 0;

    /// The host the game calls; null means none, and every operation gives its fallback.
    static Host* current();
    /// Installs `host` (borrowed: it must outlive its use, or be replaced by null first).
    static void setCurrent(Host* host);
};
