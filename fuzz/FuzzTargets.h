#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

/// The readers of untrusted input, each as one function over raw bytes: the libFuzzer programs
/// (built with clang by tools/fuzz.sh; see "Fuzzing" in the README) call them, and so does the
/// corpus replay that runs with the normal tests (and under the sanitizers in CI). A target
/// returns normally for any input; a crash, a sanitizer report or a hang is the finding.
namespace fuzz {

using Target = void (*)(const std::uint8_t* data, std::size_t size);

struct NamedTarget {
    const char* name; ///< also the name of its corpus folder, fuzz/corpus/<name>
    Target run;
};

/// Every target: "text", "plist", "sheet", "particles", "tmx", "tsx", "remote", "cmdline",
/// "picture", "sound", "recording".
const std::vector<NamedTarget>& targets();
/// The target called `name`, or null.
Target find(std::string_view name);

/// Once per process, before the first input: a headless engine with a scratch data folder (the
/// pictures a sheet or map may name, made in memory), a settings store in memory, a silent
/// audio engine.
void setUp();

} // namespace fuzz
