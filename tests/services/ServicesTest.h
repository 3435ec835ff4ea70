#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

/// Base fixture of the services tests: a fresh settings store in a temporary folder, the clock set
/// to a fixed time, and that folder as the only resource search path (so a test can write its own
/// localisation files). Everything is put back and the text table dropped at the end.
class ServicesTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kNow = 1'700'000'000;

    void SetUp() override;
    void TearDown() override;

    /// Writes `content` as the resource file `name` in the temporary folder.
    void writeResource(const std::string& name, const std::string& content) const;
    /// Closes the shared store and opens the same file again (what a relaunch sees).
    void reopenStore() const;

    std::filesystem::path dir_;

private:
};
