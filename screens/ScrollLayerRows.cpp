// The rows of the main menu (mode 0) and the other-games cards (mode 4). Positions are in the
// list's own space: y up from the bottom edge of its content.
#include "screens/ScrollLayer.h"

#include "app/bridge/AppPlatform.h"
#include "engine/core/Device.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "screens/MenuParts.h"
#include "screens/ScreenNodes.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <cstdio>
#include <string>

namespace {

// Row tags the menu acts on.
constexpr int kGameStartTag = 1;
constexpr int kCollectCoinsTag = 2;
constexpr int kOtherTag = 4;
constexpr int kRecomTag = 6;
constexpr int kTrackingTag = 8;
// The widest a card's name may be inside the frame's border, points.
constexpr float kCardNameWidth = 236.0f;

struct PlayRow {
    const char* key;
    int tag;
};

std::string parenthesised(const char* text) {
    return std::string("(") + text + ")";
}

} // namespace

engine::Sprite* ScrollLayer::addRow(const char* picture, engine::Vec2 position, int tag) {
    engine::Ref<engine::Sprite> row = menu_parts::picture(picture, {0.5f, 0.5f}, position);
    row->setTag(tag);
    engine::Sprite* borrowed = row.get();
    addChild(row, 1);
    rows.push_back(borrowed);
    return borrowed;
}

void ScrollLayer::addBadge(engine::Sprite* row, int count) {
    if (count <= 0) {
        return;
    }
    const engine::Size rowSize = row->getContentSize();
    engine::Ref<engine::Sprite> badge =
        menu_parts::picture("notice_icon.png", {0.5f, 0.5f}, {rowSize.width - 10.0f, rowSize.height - 10.0f});
    const engine::Size badgeSize = badge->getContentSize();
    badge->addChild(screenLabel(std::to_string(count), 24.0f, menu_parts::kWhite, {0.5f, 0.5f},
                                {badgeSize.width / 2.0f, badgeSize.height / 2.0f}));
    row->addChild(badge, 0);
}

int ScrollLayer::firstPlayPrompt() {
    if (Helper::isFirstPlay(0)) {
        return 0;
    }
    return Helper::isFirstPlay(1) ? 1 : -1;
}

void ScrollLayer::buildPlayRows() {
    const int prompt = firstPlayPrompt();

    std::vector<PlayRow> play = {
        {"GameStart", kGameStartTag}, {"CollectCoins", kCollectCoinsTag}, {"OTHER", kOtherTag}};
    if (Helper::getNewAppId() != "-") {
        play.push_back({"RECOM", kRecomTag});
    }
    if (engine::Device::platform() != "android" && !AppPlatform::isIdfaAvailable()) {
        play.push_back({"tracking_help", kTrackingTag});
    }
    const int n = static_cast<int>(play.size());
    contentHeight = 110.0f * n + 30.0f * (n - 1) + 80.0f;

    for (int i = 0; i < n; ++i) {
        const float y = contentHeight - 95.0f - 140.0f * i;
        engine::Sprite* row = addRow("button_select.png", {visibleSize.width / 2.0f, y}, play[i].tag);
        const engine::Size size = row->getContentSize();
        switch (play[i].tag) {
        case kGameStartTag:
        case kCollectCoinsTag: {
            const bool puzzle = play[i].tag == kGameStartTag;
            const char* name = puzzle ? LocalizedString("GameStart", "ゲームスタート")
                                      : LocalizedString("CollectCoins", "コインを集める");
            const char* kind = puzzle ? LocalizedString("PuzzleStage", "パズルステージ")
                                      : LocalizedString("ActionStage", "アクションステージ");
            row->addChild(screenLabel(name, 32.0f, menu_parts::kBlack, {0.5f, 0.5f}, {250.0f, 66.0f}), 0);
            row->addChild(screenLabel(parenthesised(kind), 24.0f, menu_parts::kBlack, {0.5f, 0.0f},
                                      {size.width / 2.0f, 10.0f}),
                          0);
            if (prompt == (puzzle ? 0 : 1)) {
                addArrow(0.0f, y);
            }
            break;
        }
        case kOtherTag:
            row->addChild(screenLabel(LocalizedString("OTHER", "その他"), 32.0f, menu_parts::kBlack,
                                      {0.5f, 0.5f}, {250.0f, 55.0f}),
                          0);
            addBadge(row, Helper::howManyCanGetBounus());
            break;
        case kRecomTag: {
            const std::string text =
                std::string(LocalizedString("RECOM", "他のゲームを探す")) + "\n" + Helper::getNewAppName();
            engine::Ref<engine::Label> label =
                screenLabel(text, 32.0f, menu_parts::kBlack, {0.5f, 1.0f}, {250.0f, size.height - 5.0f});
            label->setHorizontalAlignment(engine::TextHAlignment::Center);
            engine::Ref<engine::Label> store = screenLabel(LocalizedString("to_store", "ストアへ移動"), 24.0f,
                                                           menu_parts::kBlack, {0.5f, 0.0f}, {250.0f, 5.0f});
            // A long app name shrinks with the line under it to stay on the row's face.
            stackOnFace(*label, *store,
                        Helper::shouldCheckNewAppAtStore() ? clearOfCornerBadge(buttonFace(size), size)
                                                           : buttonFace(size));
            row->addChild(label, 0);
            row->addChild(store, 0);
            addBadge(row, Helper::shouldCheckNewAppAtStore() ? 1 : 0);
            break;
        }
        case kTrackingTag:
            row->addChild(screenLabel(LocalizedString("tracking_help", "広告最適化して開発支援"), 32.0f,
                                      menu_parts::kBlack, {0.5f, 0.5f}, {250.0f, 55.0f}),
                          0);
            break;
        default:
            break;
        }
    }
}

void ScrollLayer::buildCards() {
    const std::vector<std::vector<std::string>> entries = Helper::getIconInfos();
    const int n = static_cast<int>(entries.size());
    const float w = visibleSize.width;

    engine::Ref<engine::Label> heading =
        screenLabel(LocalizedString("OtherGamesCoinPresent", "他のゲームでコインプレゼント"), 28.0f,
                    menu_parts::kBlack, {0.5f, 0.5f}, {0.0f, 0.0f});
    const float t = heading->getContentSize().height + 40.0f;
    contentHeight = t + 304.0f * static_cast<float>((n + 1) / 2) + 40.0f;
    heading->setPosition(w / 2.0f, contentHeight - t / 2.0f);
    addChild(heading, 1);

    for (int i = 0; i < n; ++i) {
        const std::vector<std::string>& entry = entries[static_cast<std::size_t>(i)];
        const float x = (i % 2 == 0 ? 0.25f : 0.75f) * (w - 50.0f);
        const float y = contentHeight - t - 167.0f - 304.0f * static_cast<float>(i / 2);
        engine::Sprite* card = addRow("app_frame.png", {x, y}, i);
        const engine::Size size = card->getContentSize();

        card->addChild(menu_parts::picture(entry[0], {0.5f, 0.5f}, {128.0f, 194.0f}), 0);
        engine::Ref<engine::Label> name =
            screenLabel(entry[1], 28.0f, menu_parts::kBlack, {0.5f, 0.5f}, {128.0f, 119.0f});
        // A long name is narrowed to stay inside the card's frame.
        const float nameW = name->getContentSize().width;
        if (nameW > kCardNameWidth) {
            name->setScale(kCardNameWidth / nameW);
        }
        card->addChild(name, 1);
        card->addChild(menu_parts::picture("app_button.png", {0.5f, 0.5f}, {128.0f, 50.0f}), 0);
        const struct {
            const char* text;
            int tag;
        } states[] = {{LocalizedString("Install", "インストール"), kInstallTag},
                      {LocalizedString("GetCoins", "コインゲット"), kGetCoinsTag},
                      {LocalizedString("Play", "プレイ"), kPlayTag}};
        for (const auto& state : states) {
            card->addChild(screenLabel(state.text, 28.0f, menu_parts::kBlack, {0.5f, 0.5f}, {128.0f, 50.0f}),
                           1, state.tag);
        }
        card->addChild(
            menu_parts::picture("new_icon.png", {0.5f, 0.5f}, {size.width - 10.0f, size.height - 10.0f}), 0,
            kNewTag);

        // This game follows the phone's branch everywhere: the package identifier tells whether the
        // app is installed; another platform would ask by the played key.
        const std::string& installKey = engine::Device::platform() == "android" ? entry[2] : entry[3];
        showCardState(card, AppPlatform::isAlreadyInstalled(installKey.c_str()), Helper::isPlayed(entry[3]));
    }
}

void ScrollLayer::showCardState(engine::Node* card, bool installed, bool played) {
    const struct {
        int tag;
        bool shown;
    } states[] = {{kInstallTag, !installed},
                  {kGetCoinsTag, installed && !played},
                  {kPlayTag, installed && played},
                  {kNewTag, !installed}};
    for (const auto& state : states) {
        if (engine::Node* child = card->getChildByTag(state.tag)) {
            child->setVisible(state.shown);
        }
    }
}

void ScrollLayer::showCardState(int index, bool installed, bool played) {
    if (index >= 0 && static_cast<std::size_t>(index) < rows.size()) {
        showCardState(rows[static_cast<std::size_t>(index)], installed, played);
    }
}
