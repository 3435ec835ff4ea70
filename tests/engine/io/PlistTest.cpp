// The property list reader: every kind, big dicts, number lists, malformed text and deep nesting.
#include "engine/io/Plist.h"

#include <gtest/gtest.h>

using engine::Plist;
using engine::PlistError;

namespace {

std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

// A big dict finds its keys through an index: every key is found, a repeated one replaces the
// value where it stood, on either side of the size where the index is made.
TEST(PlistTest, BigDictsFindEveryKeyAndReplaceRepeats) {
    for (const int keys : {3, 15, 16, 17, 40}) {
        SCOPED_TRACE(keys);
        std::string body = "<dict>";
        for (int i = 0; i < keys; ++i) {
            body += "<key>k" + std::to_string(i) + "</key><integer>" + std::to_string(i) + "</integer>";
        }
        body += "<key>k1</key><integer>-1</integer><key>k" + std::to_string(keys - 1) + "</key><integer>-2</integer>";
        Plist root = Plist::parse(wrap(body + "<key>last</key><true/></dict>"), "big.plist");
        ASSERT_EQ(root.entries().size(), static_cast<std::size_t>(keys) + 1);
        for (int i = 2; i < keys - 1; ++i) {
            // Appended rather than "k" + ...: GCC 12 misreads that here as overlapping copies (-Wrestrict).
            EXPECT_EQ(root.getInt(std::string("k").append(std::to_string(i))), i);
        }
        EXPECT_EQ(root.getInt("k1"), -1);
        EXPECT_EQ(root.entries()[1].first, "k1");
        EXPECT_EQ(root.getInt("k" + std::to_string(keys - 1)), -2);
        EXPECT_TRUE(root.getBool("last"));
        EXPECT_EQ(root.entries().back().first, "last");
        EXPECT_EQ(root.find("k" + std::to_string(keys)), nullptr);
        // A copy finds its keys as well.
        const Plist copy = root;
        EXPECT_EQ(copy.getInt("k0"), 0);
    }
}

TEST(PlistTest, ReadsEveryKindWithTypedLookups) {
    Plist root = Plist::parse(wrap(R"(<dict>
        <key>name</key><string>atlas.png</string>
        <key>count</key><integer>-12</integer>
        <key>speed</key><real> 2.5 </real>
        <key>whole</key><integer>3</integer>
        <key>on</key><true/>
        <key>off</key><false/>
        <key>list</key><array><integer>1</integer><string>two</string><dict/></array>
        <key>frames</key><dict><key>b.png</key><dict><key>frame</key><string>{{2,4},{30,40}}</string></dict>
                              <key>a.png</key><dict/></dict>
      </dict>)"),
                              "test.plist");
    ASSERT_TRUE(root.isDict());
    EXPECT_EQ(root.getString("name"), "atlas.png");
    EXPECT_EQ(root.getInt("count"), -12);
    EXPECT_DOUBLE_EQ(root.getReal("speed"), 2.5);
    EXPECT_DOUBLE_EQ(root.getReal("whole"), 3.0);
    EXPECT_EQ(root.getInt("speed"), 2);
    EXPECT_TRUE(root.getBool("on"));
    EXPECT_FALSE(root.getBool("off", true));

    // Missing keys and wrong kinds give the default.
    EXPECT_EQ(root.getString("missing", "dflt"), "dflt");
    EXPECT_EQ(root.getInt("name", 7), 7);
    EXPECT_TRUE(root.getBool("count", true));
    EXPECT_EQ(root.find("missing"), nullptr);

    const Plist* list = root.find("list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->items().size(), 3u);
    EXPECT_EQ(list->items()[0].asInt(), 1);
    EXPECT_EQ(list->items()[1].asString(), "two");
    EXPECT_TRUE(list->items()[2].isDict());

    // Dict entries keep the file's order.
    const Plist* frames = root.find("frames");
    ASSERT_NE(frames, nullptr);
    ASSERT_EQ(frames->entries().size(), 2u);
    EXPECT_EQ(frames->entries()[0].first, "b.png");
    EXPECT_EQ(frames->entries()[1].first, "a.png");
    EXPECT_EQ(Plist::numbersIn(frames->entries()[0].second.getString("frame")),
              (std::vector<double>{2, 4, 30, 40}));
}

TEST(PlistTest, NumbersInSizeAndNegativeOffsets) {
    EXPECT_EQ(Plist::numbersIn("{30, 40}"), (std::vector<double>{30, 40}));
    EXPECT_EQ(Plist::numbersIn("{-1.5,0}"), (std::vector<double>{-1.5, 0}));
    EXPECT_TRUE(Plist::numbersIn("{}").empty());
}

TEST(PlistTest, MalformedTextNamesTheSourceAndTheFault) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"<plist><dict><key>a</key>", "not well-formed"},
        {"<root/>", "not <plist>"},
        {wrap(""), "holds no value"},
        {wrap("<dict><key>a</key></dict>"), "key \"a\" has no value"},
        {wrap("<dict><string>x</string></dict>"), "<key> was expected"},
        {wrap("<integer>12x</integer>"), "bad integer"},
        {wrap("<real></real>"), "bad real"},
        {wrap("<thing/>"), "unknown element"},
    };
    for (const Case& c : cases) {
        try {
            Plist::parse(c.text, "broken.plist");
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const PlistError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("broken.plist"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
        }
    }
}

// Nesting is capped so a hostile file cannot overflow the stack; real files nest a few levels.
TEST(PlistTest, DeepNestingIsRefusedAndShallowNestingRead) {
    const auto nested = [](int levels, const char* open, const char* close) {
        std::string text;
        for (int i = 0; i < levels; ++i) {
            text += open;
        }
        text += "<integer>7</integer>";
        for (int i = 0; i < levels; ++i) {
            text += close;
        }
        return wrap(text);
    };
    const std::string deepArrays = nested(4000, "<array>", "</array>");
    const std::string deepDicts = nested(4000, "<dict><key>k</key>", "</dict>");
    for (const std::string* text : {&deepArrays, &deepDicts}) {
        try {
            Plist::parse(*text, "deep.plist");
            ADD_FAILURE() << "no error";
        } catch (const PlistError& e) {
            EXPECT_NE(std::string(e.what()).find("deep.plist: values nested deeper than 64 levels"),
                      std::string::npos)
                << e.what();
        }
    }
    const Plist* value = nullptr;
    Plist shallow = Plist::parse(nested(64, "<dict><key>k</key>", "</dict>"), "ok.plist");
    value = &shallow;
    for (int i = 0; i < 64; ++i) {
        ASSERT_TRUE(value->isDict());
        value = value->find("k");
        ASSERT_NE(value, nullptr);
    }
    EXPECT_EQ(value->asInt(), 7);
    EXPECT_THROW(Plist::parse(nested(65, "<array>", "</array>"), "deep.plist"), PlistError);
}

TEST(PlistTest, MissingFileIsAnError) {
    EXPECT_THROW(Plist::load("no/such/file.plist"), PlistError);
}

} // namespace
