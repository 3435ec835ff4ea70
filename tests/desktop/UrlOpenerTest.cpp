// The URL opener: one argument whatever the characters, refused links, a missing opener, mail fields.
#include "desktop/UrlOpener.h"

#include "tests/support/Emulator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("url-opener-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A stand-in for xdg-open that writes each argument it got on a line of its own.
    fs::path writeRecorder() {
        fs::path script = dir_ / "record-args";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                              << (dir_ / "args.txt").string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }
    std::string recorded() const {
        std::ifstream in(dir_ / "args.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir_;
};

TEST_F(UrlOpenerTest, ShellCharactersReachTheOpenerAsOneArgument) {
    // Were the URL ever read by a shell, the command substitutions would create these files.
    const std::string url = "https://example.com/?q=$(touch${IFS}" + (dir_ / "dollar").string() +
                            ")&x=`touch${IFS}" + (dir_ / "tick").string() + "`;touch${IFS}" +
                            (dir_ / "semi").string();
    UrlOpener opener(writeRecorder().string());
    ASSERT_TRUE(opener.open(url));
    opener.waitAll();
    EXPECT_EQ(recorded(), url + "\n");
    EXPECT_FALSE(fs::exists(dir_ / "dollar"));
    EXPECT_FALSE(fs::exists(dir_ / "tick"));
    EXPECT_FALSE(fs::exists(dir_ / "semi"));
}

TEST_F(UrlOpenerTest, RefusedUrlsStartNothing) {
    UrlOpener opener(writeRecorder().string());
    EXPECT_FALSE(opener.open("http://example.com/"));
    EXPECT_FALSE(opener.open("javascript:alert(1)"));
    EXPECT_FALSE(opener.open("mailto:a@b.example?body=x y"));
    opener.waitAll();
    EXPECT_FALSE(fs::exists(dir_ / "args.txt"));
}

TEST_F(UrlOpenerTest, MissingOpenerIsReportedNotFatal) {
    // qemu-user runs posix_spawn's child as a fork of its own, so a failed exec reaches only the
    // child's exit status, never the caller.
    SKIP_UNDER_EMULATOR("posix_spawn does not report a failed exec");
    UrlOpener opener((dir_ / "no-such-opener").string());
    EXPECT_FALSE(opener.open("https://example.com/"));
}

TEST(UrlOpenerEncoding, MailtoFieldsArePercentEncoded) {
    EXPECT_EQ(UrlOpener::mailtoUrl("a@b", "é 😀", "x&y"),
              "mailto:a@b?subject=%C3%A9%20%F0%9F%98%80&body=x%26y");
    EXPECT_EQ(UrlOpener::mailtoUrl(nullptr, nullptr, nullptr), "mailto:?subject=&body=");
    EXPECT_EQ(UrlOpener::mailtoUrl("x@y.example&cc=z@w", "s", "b"),
              "mailto:x@y.example%26cc%3Dz@w?subject=s&body=b");
}

} // namespace
