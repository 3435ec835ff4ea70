#pragma once

#include "engine/base/Color.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::test {

/// A temporary folder as the only resource search path for one test, with empty texture and
/// sprite-frame caches; the earlier search paths come back and the folder is removed when it goes.
class TempResources {
public:
    TempResources();
    ~TempResources();
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    /// Writes a `width` x `height` PNG named `name` whose pixel (x, y) from the top-left is
    /// `paint(x, y)`.
    void writePng(std::string_view name, int width, int height,
                  const std::function<Color4(int, int)>& paint) const;
    /// Writes a text file named `name`.
    void writeText(std::string_view name, std::string_view text) const;

private:
    std::filesystem::path dir_;
    std::vector<std::string> savedPaths_;
};

} // namespace engine::test
