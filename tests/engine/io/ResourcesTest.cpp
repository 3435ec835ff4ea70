// Whole-file reads through the data reader, a file that tells no size included.
#include "engine/io/Resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(ResourcesTest, AWholeFileIsReadByteForByte) {
    const fs::path dir = fs::temp_directory_path() / ("resources-read-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Every byte value, over more than one read's worth, and an empty file.
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 70000; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(i * 7 + i / 256));
    }
    std::ofstream(dir / "all.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(dir / "empty.bin", std::ios::binary);

    EXPECT_EQ(Resources::readPath((dir / "all.bin").string()), bytes);
    EXPECT_EQ(Resources::readPath((dir / "empty.bin").string()), std::vector<std::uint8_t>{});
    EXPECT_EQ(Resources::readPath((dir / "absent.bin").string()), std::nullopt);
    fs::remove_all(dir);
}

TEST(ResourcesTest, AFileThatTellsNoSizeIsReadToItsEnd) {
    // The kernel's files give a size of 0 and still have something to read.
    ASSERT_EQ(fs::file_size("/proc/self/status"), 0u);
    const std::optional<std::vector<std::uint8_t>> status = Resources::readPath("/proc/self/status");
    ASSERT_TRUE(status.has_value());
    const std::string text(status->begin(), status->end());
    EXPECT_EQ(text.rfind("Name:", 0), 0u) << text;
    EXPECT_EQ(text.back(), '\n');
}

} // namespace
} // namespace engine
