// The settings rows: the sound and music switches, the bug report mail and the consent moment.
#include "tests/screens/MenuFixture.h"

#include "engine/core/Device.h"

#include "engine/core/Director.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Label.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <variant>
#include <vector>

namespace {

// The settings list rests with its content's bottom at 1136 - 835 - 114 = 187 on this screen;
// row i sits at 740 - 140 i in the list.
constexpr float kListY = 187.0f;
float rowY(int i) {
    return kListY + 740.0f - 140.0f * static_cast<float>(i);
}
constexpr float kOnX = 301.0f;
constexpr float kOffX = 489.0f;

class ScrollLayerSettingsTest : public MenuFixture {
protected:
    MenuLayer* openSettings() {
        MenuLayer* menu = openMenu(5);
        EXPECT_EQ(menu->scrollLayer->getPositionY(), kListY);
        return menu;
    }
    // The marker sprite of switch row i: the tinted picture at the row's height.
    float markerX(MenuLayer& menu, int row) {
        for (const auto& child : menu.scrollLayer->children()) {
            const engine::Color3 c = child->getColor();
            if (c.r == 247 && c.g == 171 && c.b == 166 && child->getPositionY() + kListY == rowY(row)) {
                return child->getPositionX();
            }
        }
        ADD_FAILURE() << "no marker on row " << row;
        return -1.0f;
    }
    void restartStore() {
        engine::SettingsStore::closeShared();
        engine::SettingsStore::openShared((tempDir() / "settings.db").string());
    }
    std::vector<std::string> mailArgs() const {
        std::vector<std::string> out;
        const auto calls = menuHost.callsTo("composeMail");
        if (calls.size() != 1) {
            ADD_FAILURE() << calls.size() << " mails";
            return out;
        }
        for (const HostArg& arg : calls[0].args) {
            const HostText* text = std::get_if<HostText>(&arg);
            out.push_back(text != nullptr && text->has_value() ? **text : "(null)");
        }
        return out;
    }
};

TEST_F(ScrollLayerSettingsTest, TheSoundSwitchOffSilencesTheNextEffectAndSurvivesARestart) {
    MenuLayer* menu = openSettings();
    EXPECT_EQ(markerX(*menu, 1), kOnX);
    audio().clear();
    tap({kOffX, rowY(1)});
    EXPECT_TRUE(Helper::checkMuteSe());
    EXPECT_TRUE(audio().effectsPlayed().empty()) << "switching effects off makes no sound";
    EXPECT_TRUE(engine::Director::instance().isTransitioning()) << "the screen reopens";
    finishFade();
    menu = runningMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->menuMode, 5);
    EXPECT_EQ(markerX(*menu, 1), kOffX);

    // The next effect: the review button's click.
    tap({320.0f, rowY(2)});
    EXPECT_EQ(menuHost.callsTo("toWebsite").size(), 1u);
    EXPECT_TRUE(audio().effectsPlayed().empty());

    restartStore();
    EXPECT_TRUE(Helper::checkMuteSe());
    menu = openSettings();
    EXPECT_EQ(markerX(*menu, 1), kOffX);
    // And back on: heard at once.
    tap({kOnX, rowY(1)});
    EXPECT_FALSE(Helper::checkMuteSe());
    EXPECT_EQ(audio().effectsPlayed().size(), 1u);
}

TEST_F(ScrollLayerSettingsTest, TheMusicSwitchStopsAndStartsTheMusicAtOnce) {
    MenuLayer* menu = openSettings();
    ASSERT_TRUE(audio().isMusicPlaying());
    EXPECT_EQ(markerX(*menu, 0), kOnX);
    tap({kOffX, rowY(0)});
    EXPECT_TRUE(Helper::checkMuteMe());
    EXPECT_FALSE(audio().isMusicPlaying());
    finishFade();
    menu = runningMenu();
    EXPECT_EQ(markerX(*menu, 0), kOffX);
    EXPECT_FALSE(audio().isMusicPlaying()) << "the new screen keeps quiet";
    tap({kOnX, rowY(0)});
    EXPECT_FALSE(Helper::checkMuteMe());
    EXPECT_TRUE(audio().isMusicPlaying());
    finishFade();
    EXPECT_EQ(markerX(*runningMenu(), 0), kOnX);
}

TEST_F(ScrollLayerSettingsTest, TheBugReportIsAMailDraftWithTheDevicesFacts) {
    // The subject names the system the game runs on, whichever platform's branches it follows.
    const struct {
        bool hostKnows;
        const char* version;
        const char* os;
        const char* device;
        const char* system;
    } cases[] = {{true, "1.4.2", "14", "Pixel 8", "Android"}, {false, "", "", "", "Linux"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        engine::Device::setSystemName(c.system);
        menuHost.clearCalls();
        if (c.hostKnows) {
            menuHost.answer("getAppVersion", c.version);
            menuHost.answer("getOsVersionStr", c.os);
            menuHost.answer("getDeviceName", c.device);
        } else {
            menuHost.lack("getAppVersion");
            menuHost.lack("getOsVersionStr");
            menuHost.lack("getDeviceName");
        }
        openSettings();
        tap({320.0f, rowY(4)});
        const std::vector<std::string> mail = mailArgs();
        ASSERT_EQ(mail.size(), 3u);
        EXPECT_EQ(mail[0], Helper::getMailAddress());
        EXPECT_EQ(mail[1], std::string("Coin Cascade - ") + c.system + " - Report a Bug");
        EXPECT_EQ(mail[2], std::string("Please describe the problem here.\n\n----------\nApp ver: ") +
                               c.version + "\nOS ver: " + c.os + "\nDevice: " + c.device);
    }
    engine::Device::setSystemName("");
}

TEST_F(ScrollLayerSettingsTest, ThePrivacyRowShowsTheConsentMomentInLocalTime) {
    const char* savedTz = std::getenv("TZ");
    const std::string restoreTz = savedTz != nullptr ? savedTz : "";
    const struct {
        const char* tz;
        std::int64_t consent;
        const char* shown; // null: no date line
    } cases[] = {{"UTC", 0, nullptr},
                 {"UTC", 1'700'000'000, "Agreed on:2023-11-14 22:13:20"},
                 {"JST-9", 1'700'000'000, "Agreed on:2023-11-15 07:13:20"},
                 {"UTC", 1, "Agreed on:1970-01-01 00:00:01"},
                 // Past a 32-bit time_t's end, 2038-01-19 03:14:07 UTC.
                 {"JST-9", 2'147'483'648, "Agreed on:2038-01-19 12:14:08"},
                 {"UTC", 4'102'444'800, "Agreed on:2100-01-01 00:00:00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.consent);
        setenv("TZ", c.tz, 1);
        tzset();
        Helper::saveConsentTime(c.consent);
        MenuLayer* menu = openSettings();
        const engine::Label* policy = findLabel(*menu->scrollLayer, LocalizedString("privacy_policy", ""));
        ASSERT_NE(policy, nullptr);
        const float buttonH = policy->parent()->getContentSize().height;
        EXPECT_FLOAT_EQ(policy->getPositionY(), buttonH * (c.shown != nullptr ? 0.7f : 0.5f));
        if (c.shown != nullptr) {
            const engine::Label* date = findLabel(*menu->scrollLayer, c.shown);
            ASSERT_NE(date, nullptr);
            EXPECT_FLOAT_EQ(date->getPositionY(), buttonH * 0.3f);
        } else {
            EXPECT_EQ(policy->parent()->getChildrenCount(), 1u);
        }
        tap({320.0f, rowY(3)});
    }
    restoreTz.empty() ? unsetenv("TZ") : setenv("TZ", restoreTz.c_str(), 1);
    tzset();
    const std::vector<std::string> pages = textArgs("toWebsite");
    ASSERT_EQ(pages.size(), std::size(cases));
    EXPECT_EQ(pages[0], Helper::getPrivacyPolicyURL());
}

} // namespace
