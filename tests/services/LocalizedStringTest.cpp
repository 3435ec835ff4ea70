// The localised texts: the line format, size limits, missing keys, the language's file, caching.
#include "services/LocalizedString.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Device.h"
#include "engine/io/DataFaults.h"
#include "fuzz/OversizedInputs.h"
#include "tests/services/ServicesTest.h"
#include "tests/support/ChildPeak.h"

namespace {

class LocalizedStringTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        engine::Device::setLanguage("en");
    }
};

// Each line shows one rule of the format. The file ends without a line feed on purpose.
const char* const kFixture = "/* texts of the game\n"
                             "\"inside_block\" = \"Read anyway\";\n"
                             " */\n"
                             "\"SCORE\" = \"Score\";\n"
                             "\"url\" = \"http://example.com\";\n"
                             "\"stars\" = \"a */ b\";\n"
                             "\"TWO\" = \"line one\\nline two\";\n"
                             "\"SCORE\" = \"Second definition\";\n"
                             "\"tight\"=\"Tight\";   \t\n"
                             " \t\"spaced\" \t=\t \"Spaced\" ;\n"
                             "\"equation\" = \"a = b\";\n"
                             "stray text without an equals sign\n"
                             "\n"
                             "\"quoted\" = \"say \\\"hi\\\"\";\n"
                             "bare=word\n"
                             "\"doubled\" = \"\"\"x\"\";;\n"
                             "\"crlf\" = \"CR\";\r\n"
                             "\"last\" = \"Last line\";";

struct TextCase {
    const char* key;
    const char* text; // nullptr: no entry, the key comes back
};

const TextCase kCases[] = {
    {"inside_block", "Read anyway"}, // no comment state spans lines
    {"SCORE", "Score"},              // first definition wins
    {"url", nullptr},                // "//" anywhere drops the line
    {"stars", nullptr},              // so does "*/"
    {"TWO", "line one\nline two"},
    {"tight", "Tight"},         // no blanks around "=", blanks after ";"
    {"spaced", "Spaced\" "},    // the quote before " ;" is not trailing once ";" is stripped
    {"equation", "a = b"},      // later "=" signs belong to the text
    {"quoted", "say \\\"hi\\"}, // no escape but "\n": the backslashes stay
    {"bar", "word"},            // an unquoted key right against "=" loses its last character
    {"bare", nullptr},
    {"doubled", "x"},    // every leading quote, every trailing ";" then every trailing quote
    {"crlf", "CR\";\r"}, // CR is not a blank, so nothing at the end is trimmed
    {"last", "Last line"},
};

TEST_F(LocalizedStringTest, ReadsEachLineByTheFormat) {
    writeResource("Localized_en", kFixture);
    for (const TextCase& c : kCases) {
        SCOPED_TRACE(c.key);
        const char* got = LocalizedString(c.key, "comment");
        if (c.text == nullptr) {
            EXPECT_EQ(got, c.key);
        } else {
            EXPECT_STREQ(got, c.text);
        }
    }
}

// Texts of a megabyte each are cut to 4 KB with one line naming the file; a file longer than a
// text file may be is refused with one line, read once, and every text shows its key. Either way
// the process stays small.
TEST_F(LocalizedStringTest, HugeTextsAreCutAndAHugeFileRefusedWithinTheirMemory) {
    const struct {
        const char* name;
        std::size_t count;
        std::size_t textBytes;
        const char* line;
        std::size_t kept; // bytes of KEY1's text; 0: the key comes back
    } cases[] = {
        {"texts of a megabyte", 5, 1 << 20,
         "texts: Localized_en: 5 texts (the first \"KEY0\") are longer than 4096 bytes; cut there\n", 4096},
        {"a file of 9 MB", 9, 1 << 20,
         "texts: Localized_en is 9437301 bytes long; a text file may be 8 MiB; texts show their keys\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeResource("Localized_en", oversized::textFile(c.count, c.textBytes));
        const testsupport::ChildRun run = testsupport::inChild([] {
            engine::DataFaults::clear();
            LocalizedStringReset();
            std::size_t bytes = 0;
            for (int lookup = 0; lookup < 1000; ++lookup) {
                const char* text = LocalizedString("KEY1", "");
                bytes = std::string_view(text) == "KEY1" ? 0 : std::string_view(text).size();
            }
            std::fprintf(stderr, "%zu", bytes);
        });
        ASSERT_TRUE(run.exitedCleanly) << run.stderrText;
        EXPECT_EQ(run.stderrText, c.line + std::to_string(c.kept));
        EXPECT_LT(run.peakKiB, testsupport::kPeakLimitKiB);
    }
}

TEST_F(LocalizedStringTest, MissingKeyGivesTheVeryPointerBack) {
    writeResource("Localized_en", kFixture);
    const std::string missing = "not_defined";
    EXPECT_EQ(LocalizedString(missing.c_str(), "x"), missing.c_str());
    const std::string empty;
    EXPECT_EQ(LocalizedString(empty.c_str(), "x"), empty.c_str());
}

TEST_F(LocalizedStringTest, LanguagePicksTheFile) {
    writeResource("Localized_ja", "\"language\" = \"ja\";\n");
    writeResource("Localized_en", "\"language\" = \"en\";\n");
    const struct {
        const char* device;
        const char* file;
    } cases[] = {{"ja", "ja"}, {"en", "en"}, {"zh", "en"}, {"ko", "en"}, {"fr", "en"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        LocalizedStringReset();
        engine::Device::setLanguage(c.device);
        EXPECT_STREQ(LocalizedString("language", ""), c.file);
    }
}

TEST_F(LocalizedStringTest, LoadedTableIsKeptForTheRun) {
    writeResource("Localized_en", "\"SCORE\" = \"Score\";\n");
    EXPECT_STREQ(LocalizedString("SCORE", ""), "Score");
    writeResource("Localized_en", "\"SCORE\" = \"Changed\";\n\"NEW\" = \"New\";\n");
    engine::Device::setLanguage("ja");
    EXPECT_STREQ(LocalizedString("SCORE", ""), "Score");
    EXPECT_STREQ(LocalizedString("NEW", ""), "NEW");
}

TEST_F(LocalizedStringTest, WithoutEntriesEveryLookupReadsTheFileAgain) {
    EXPECT_STREQ(LocalizedString("SCORE", ""), "SCORE"); // no file at all
    writeResource("Localized_en", "");
    EXPECT_STREQ(LocalizedString("SCORE", ""), "SCORE");
    writeResource("Localized_en", "// only a comment = here\nno equals\n");
    EXPECT_STREQ(LocalizedString("SCORE", ""), "SCORE");
    writeResource("Localized_en", "\"SCORE\" = \"Score\";\n");
    EXPECT_STREQ(LocalizedString("SCORE", ""), "Score");
}

} // namespace
