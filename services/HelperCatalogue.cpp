// The catalogue of the maker's other apps shown in the other-games list, and the count of those
// whose one-off coin reward is still to be claimed.
#include "services/Helper.h"

#include <array>
#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "services/LocalizedString.h"

namespace {

struct SiblingApp {
    const char* shortName;   // icon "link_<short>.png", played key and the name key's suffix
    const char* packageName; // last part of the package identifier
    const char* nameComment; // the Japanese name, for whoever reads the lookup
    const char* storeNumber; // the app's number in the other platform's store
};

// In the order the list shows them.
constexpr std::array<SiblingApp, 18> kSiblingApps{{
    {"bubble", "bubblebay", "バブルベイ", "1600000101"},
    {"jelly", "jellyjump", "ゼリージャンプ", "1600000102"},
    {"garden", "tinygarden", "ちいさなお庭", "1600000103"},
    {"penguin", "penguinslide", "ペンギンスライド", "1600000104"},
    {"cookie", "cookiestack", "クッキータワー", "1600000105"},
    {"rocket", "rockethop", "ロケットホップ", "1600000106"},
    {"fishing", "lazyfishing", "のんびり釣り日和", "1600000107"},
    {"blocks", "blockbreeze", "ブロックブリーズ", "1600000108"},
    {"kitten", "kittencafe", "こねこカフェ", "1600000109"},
    {"marble", "marblemaze", "ビー玉めいろ", "1600000110"},
    {"sushi", "sushispin", "くるくるお寿司", "1600000111"},
    {"star", "starcollector", "お星さまあつめ", "1600000112"},
    {"tower", "towertap", "タワータップ", "1600000113"},
    {"farm", "pocketfarm", "ポケット農園", "1600000114"},
    {"balloon", "balloonpop", "ふうせんポップ", "1600000115"},
    {"dino", "dinodash", "きょうりゅうダッシュ", "1600000116"},
    {"lines", "colorlines", "カラーライン", "1600000117"},
    {"ninja", "ninjarun", "にんじゃラン", "1600000118"},
}};

// On a platform other than Android two more apps stand after the first 16.
constexpr std::size_t kOtherPlatformsAt = 16;
constexpr std::array<SiblingApp, 2> kOtherPlatformApps{{
    {"owl", "nightowl", "よふかしフクロウ", "1600000119"},
    {"snow", "snowballroll", "ゆきだるまころころ", "1600000120"},
}};

// The catalogue of this platform, in the order the list shows it.
std::vector<SiblingApp> platformApps() {
    std::vector<SiblingApp> apps(kSiblingApps.begin(), kSiblingApps.end());
    if (!engine::Device::isAndroid()) {
        apps.insert(apps.begin() + kOtherPlatformsAt, kOtherPlatformApps.begin(), kOtherPlatformApps.end());
    }
    return apps;
}

} // namespace

std::vector<std::vector<std::string>> Helper::getIconInfos() {
    const std::vector<SiblingApp> apps = platformApps();
    std::vector<std::vector<std::string>> entries;
    entries.reserve(apps.size());
    for (const SiblingApp& app : apps) {
        const std::string shortName = app.shortName;
        const std::string nameKey = "other_app_" + shortName;
        entries.push_back({
            "link_" + shortName + ".png",
            LocalizedString(nameKey.c_str(), app.nameComment),
            std::string("com.example.") + app.packageName,
            shortName,
            app.storeNumber,
        });
    }
    return entries;
}

int Helper::howManyCanGetBounus() {
    int unclaimed = 0;
    for (const SiblingApp& app : platformApps()) {
        if (!isPlayed(app.shortName)) {
            ++unclaimed;
        }
    }
    return unclaimed;
}
