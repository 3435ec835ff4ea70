// The sprite frame cache: sheets read within memory, frames and their rectangles, missing frames.
#include "engine/render/SpriteFrameCache.h"
#include "engine/io/DataFaults.h"
#include "engine/render/PicturePrefetch.h"
#include "engine/render/TextureCache.h"
#include "fuzz/OversizedInputs.h"
#include "tests/engine/render/TestPictures.h"
#include "tests/support/ChildPeak.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// A 64 x 32 atlas: left half red, right half blue, with two frames on it.
std::string sheet(const std::string& frames, const std::string& atlas = "sheet.png") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>)" +
           frames + R"(</dict>
<key>metadata</key><dict>
<key>format</key><integer>1</integer>
<key>textureFileName</key><string>)" +
           atlas + R"(</string>
<key>size</key><string>{64,32}</string>
</dict></dict></plist>)";
}

std::string frame(const std::string& name, const std::string& rect, const std::string& size) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>{0,0}</string><key>sourceSize</key><string>" + size +
           "</string></dict>";
}

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.writePng("art/sheet.png", 64, 32, [](int x, int) {
            return x < 32 ? Color4{255, 0, 0, 255} : Color4{0, 0, 255, 255};
        });
    }
    test::TempResources files;
    SpriteFrameCache& cache = SpriteFrameCache::shared();
};

// A sheet of 100,000 frames is read in time and memory in proportion to it; one written the way a
// packer writes, longer than a property list may be, is refused with one line naming it.
TEST_F(SpriteFrameCacheTest, AHundredThousandFramesAreReadOrRefusedWithinTheirMemory) {
    const struct {
        const char* file;
        bool full;
        bool read;
    } cases[] = {{"art/many.plist", false, true}, {"art/many_full.plist", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        files.writeText(c.file, oversized::sheet(100000, "sheet.png", c.full));
        const testsupport::ChildRun run = testsupport::inChild([&] {
            const bool added = cache.addSpriteFramesWithFile(c.file);
            std::fprintf(stderr, "%s %zu", added ? "added" : "refused", cache.size());
        });
        ASSERT_TRUE(run.exitedCleanly) << run.stderrText;
        if (c.read) {
            EXPECT_EQ(run.stderrText, "added 100000");
        } else {
            EXPECT_EQ(run.stderrText.rfind(std::string("sprite sheet: ") + c.file + ": it is ", 0), 0u) << run.stderrText;
            EXPECT_NE(run.stderrText.find("a property list may be 8 MiB\nrefused 0"), std::string::npos)
                << run.stderrText;
        }
        EXPECT_LT(run.peakKiB, testsupport::kPeakLimitKiB);
    }
}

// The atlas is started on a worker from the sheet's own metadata, next to the sheet; adding the
// sheet takes it. A sheet that cannot be read starts nothing and is still reported when added.
TEST_F(SpriteFrameCacheTest, AtlasesDecodedAheadAreTheOnesTheSheetsUse) {
    files.writeText("art/tiles.plist", sheet(frame("a.png", "{{0,0},{32,32}}", "{32,32}")));
    files.writeText("art/broken.plist", "not a sheet");
    cache.prefetchAtlases({"art/tiles.plist", "art/broken.plist", "art/absent.plist"});
    EXPECT_TRUE(PicturePrefetch::shared().isStarted("art/sheet.png"));

    ASSERT_TRUE(cache.addSpriteFramesWithFile("art/tiles.plist"));
    EXPECT_FALSE(PicturePrefetch::shared().isStarted("art/sheet.png")) << "the sheet took it";
    SpriteFrame* a = cache.getSpriteFrameByName("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->texture.get(), TextureCache::shared().find("art/sheet.png"));
    EXPECT_EQ(a->texture->pixelAt(40, 5), Color4(0, 0, 255, 255));
    EXPECT_FALSE(cache.addSpriteFramesWithFile("art/broken.plist"));
    EXPECT_TRUE(DataFaults::names("art/broken.plist"));
    DataFaults::clear();
}

TEST_F(SpriteFrameCacheTest, FramesFromASheetKeepTheirRectanglesAndSizes) {
    files.writeText("art/tiles.plist", sheet(frame("a.png", "{{0,0},{32,32}}", "{32,32}") +
                                             frame("b.png", "{{32,4},{20,28}}", "{20,28}")));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("art/tiles.plist"));

    SpriteFrame* a = cache.getSpriteFrameByName("a.png");
    SpriteFrame* b = cache.getSpriteFrameByName("b.png");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->rect, Rect(0, 0, 32, 32));
    EXPECT_EQ(b->rect, Rect(32, 4, 20, 28));
    EXPECT_EQ(b->originalSize, Size(20, 28));
    // Both frames share the atlas found next to the sheet, and it holds the picture's pixels.
    ASSERT_NE(a->texture, nullptr);
    EXPECT_EQ(a->texture, b->texture);
    EXPECT_EQ(a->texture.get(), TextureCache::shared().find("art/sheet.png"));
    EXPECT_EQ(a->texture->pixelAt(5, 5), Color4(255, 0, 0, 255));
    EXPECT_EQ(b->texture->pixelAt(40, 5), Color4(0, 0, 255, 255));
}

TEST_F(SpriteFrameCacheTest, MissingFramesAndRemovedFramesGiveNull) {
    files.writeText("art/tiles.plist", sheet(frame("a.png", "{{0,0},{32,32}}", "{32,32}")));
    files.writeText("art/other.plist", sheet(frame("c.png", "{{0,0},{8,8}}", "{8,8}")));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("art/tiles.plist"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("art/other.plist"));
    EXPECT_EQ(cache.getSpriteFrameByName("nope.png"), nullptr);

    cache.removeSpriteFramesFromFile("art/other.plist");
    EXPECT_EQ(cache.getSpriteFrameByName("c.png"), nullptr);
    EXPECT_NE(cache.getSpriteFrameByName("a.png"), nullptr);

    cache.removeSpriteFrames();
    EXPECT_EQ(cache.getSpriteFrameByName("a.png"), nullptr);
    // A removed sheet loads again.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("art/tiles.plist"));
    EXPECT_NE(cache.getSpriteFrameByName("a.png"), nullptr);
}

struct BadSheet {
    const char* what;
    std::string text;
};

class SpriteFrameCacheBadSheet : public SpriteFrameCacheTest,
                                 public ::testing::WithParamInterface<BadSheet> {};

TEST_P(SpriteFrameCacheBadSheet, IsRefusedWholeAndAddsNothing) {
    files.writeText("art/bad.plist", GetParam().text);
    EXPECT_FALSE(cache.addSpriteFramesWithFile("art/bad.plist"));
    EXPECT_EQ(cache.getSpriteFrameByName("good.png"), nullptr);
    EXPECT_EQ(cache.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SpriteFrameCacheBadSheet,
    ::testing::Values(
        BadSheet{"frame outside the atlas", sheet(frame("good.png", "{{0,0},{8,8}}", "{8,8}") +
                                                  frame("wide.png", "{{40,0},{30,8}}", "{30,8}"))},
        BadSheet{"missing atlas", sheet(frame("good.png", "{{0,0},{8,8}}", "{8,8}"), "absent.png")},
        BadSheet{"rectangle not readable",
                 sheet(frame("good.png", "{{0,0},{8,8}}", "{8,8}") + frame("odd.png", "{8,8}", "{8,8}"))},
        BadSheet{"not a property list", "<plist><dict><key>frames</key>"},
        BadSheet{"frame of NaN numbers", sheet(frame("good.png", "{{0,0},{8,8}}", "{8,8}") +
                                               frame("nan.png", "{{-nan,-nan},{8,8}}", "{8,8}"))},
        BadSheet{"frame of NaN size", sheet(frame("good.png", "{{0,0},{8,8}}", "{8,8}") +
                                            frame("nan.png", "{{0,0},{-nan,8}}", "{8,8}"))}),
    [](const ::testing::TestParamInfo<BadSheet>& info) {
        std::string name = info.param.what;
        for (char& c : name) {
            c = c == ' ' ? '_' : c;
        }
        return name;
    });

// An atlas named by an absolute path or by one that climbs out of the data folder is refused,
// even when the file it leads to exists and would load.
TEST_F(SpriteFrameCacheTest, AnAtlasOutsideTheDataIsRefused) {
    const std::string outside = "../" + files.dir().filename().string() + "/art/sheet.png";
    for (const std::string& atlas : {(files.dir() / "art/sheet.png").string(), "../" + outside}) {
        SCOPED_TRACE(atlas);
        files.writeText("art/bad.plist", sheet(frame("good.png", "{{0,0},{8,8}}", "{8,8}"), atlas));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(cache.addSpriteFramesWithFile("art/bad.plist"));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("art/bad.plist"), std::string::npos) << err;
        EXPECT_NE(err.find("outside the game's data"), std::string::npos) << err;
        EXPECT_EQ(cache.getSpriteFrameByName("good.png"), nullptr);
    }
}

TEST(SpriteFrameCacheMissing, ASheetThatIsNotThereIsRefused) {
    test::TempResources files;
    EXPECT_FALSE(SpriteFrameCache::shared().addSpriteFramesWithFile("absent.plist"));
}

} // namespace
} // namespace engine
