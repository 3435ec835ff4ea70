// The startup screen's creation, step machine, dialog choices and hand-over. The consent dialog
// itself is built in DefaultLayerConsent.cpp.
#include "screens/DefaultLayer.h"

#include "app/bridge/AdControl.h"
#include "app/bridge/AppPlatform.h"
#include "engine/core/Clock.h"
#include "engine/core/Device.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/render/PicturePrefetch.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "screens/ModalLayer.h"
#include "screens/Navigation.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The sheets every later screen draws from, in the order they are loaded.
constexpr const char* kSheets[] = {"tiles.plist", "tileset_with_padding.plist", "chara_running.plist",
                                   "chara_running_red.plist"};
// The stored version of an installation that never ran.
constexpr const char* kNoVersion = "-";
// The review prompt comes when the counter has reached this (on every fifth ordinary launch).
constexpr int kReviewEvery = 4;
// The tracking screen comes when its counter has reached this.
constexpr int kTrackingEvery = 4;
constexpr int kFirstRunCoins = 5000;
constexpr const char* kPicture = "default_image.png";

// The first part of a version text ("1.4.2" gives 1), read as a number; 0 when it is none.
long majorVersion(const std::string& version) {
    const std::vector<std::string> parts = Helper::split(version, '.');
    return parts.empty() ? 0 : std::strtol(parts.front().c_str(), nullptr, 10);
}

} // namespace

DefaultLayer::DefaultLayer() {
    modal_.setChoiceHandler([this](int kind, int button) { onChoice(kind, button); });
}

engine::Ref<engine::Scene> DefaultLayer::scene() {
    engine::Ref<DefaultLayer> layer = create();
    if (!layer) {
        return {};
    }
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

engine::Ref<DefaultLayer> DefaultLayer::create() {
    engine::Ref<DefaultLayer> layer = engine::makeRef<DefaultLayer>();
    return layer->init() ? layer : nullptr;
}

void DefaultLayer::prefetchPicture() {
    engine::PicturePrefetch::shared().start({kPicture});
}

bool DefaultLayer::init() {
    setName("DefaultLayer");
    // Loads the text table now, before the first dialog needs it.
    LocalizedString("", "");
    step = kStepStart;

    engine::Ref<engine::Sprite> picture = engine::Sprite::create(kPicture);
    if (!picture) {
        return false;
    }
    picture_ = picture.get();
    placePicture();
    addChild(picture, 1);

    // The first frame only shows the picture: the steps start with the next one, so the screen is
    // on view before the work of the first steps (and of the hand-over) is done.
    scheduleOnce([this](float) { schedule(&DefaultLayer::goGame); }, 0.0f, "startSteps");
    return true;
}

// Scaled up so that the picture also covers the letterbox's side bars.
void DefaultLayer::placePicture() {
    const engine::Size visible = engine::Director::instance().visibleSize();
    const double frameWidth = engine::View::shared().frameSize().width;
    const double bars = 2.0 * static_cast<double>(Helper::getRightLeftBlackWidth());
    picture_->setPosition(visible.width / 2.0f, visible.height / 2.0f);
    picture_->setScale(static_cast<float>(frameWidth / (frameWidth - bars)));
}

engine::Ref<engine::Scene> DefaultLayer::relayOut() {
    placePicture();
    relayPanel(*this);
    return {};
}

void DefaultLayer::goGame(float) {
    if (modal_.isOpen()) {
        return;
    }
    if (step == kStepStart) {
        // What the hand-over needs (every effect, the title's music and pictures, the sheets' atlases)
        // decodes on workers beside the steps, rather than at the hand-over, whose frame would
        // wait for it; not before the first frame is drawn, which the workers would slow down.
        Helper::decodeEffectsAhead();
        Helper::openMenuBGMAhead();
        engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
        frames.prefetchAtlases({kSheets[0], kSheets[1], kSheets[2], kSheets[3]});
        navigation().prefetchTitle();
        const bool inRegion = Helper::isEEA();
        if (inRegion && !Helper::isConsented()) {
            step = kStepConsent;
            modal_.open(makeConsentDialog());
            return;
        }
        if (inRegion) {
            AdControl::setConsent();
        }
        step = kStepHostStart;
    }
    if (step == kStepHostStart) {
        AdControl::doAtFirst();
        step = kStepVersion;
    }
    if (step == kStepVersion) {
        versionCheck();
    }
    if (step == kStepHandOver) {
        handOver();
    }
}

void DefaultLayer::versionCheck() {
    // A host that cannot tell its version counts as one whose version is the empty text, so the
    // first run is still recorded and its coins are not granted again.
    const char* answer = AppPlatform::getAppVersion();
    const std::string current = answer != nullptr ? answer : "";
    const std::string stored = Helper::getCurrentVersion();
    const bool firstRun = stored == kNoVersion;
    {
        // The grant and the version that marks it granted go together: a kill between them would
        // grant the coins again over whatever the purse holds by then.
        Helper::Batch grant;
        if (firstRun) {
            Helper::saveCurrentCoin(kFirstRunCoins);
        }
        if (current != stored) {
            Helper::saveCurrentVersion(current.c_str());
        }
    }
    if (current != stored) {
        if (firstRun) {
            step = kStepHandOver;
            return;
        }
        if (!engine::Device::isAndroid() && majorVersion(stored) <= 1) {
            AppPlatform::convertSavedDataToVer2();
        }
        step = kStepWhatsNew;
        showDialog(kKindWhatsNew);
        return;
    }
    const int review = Helper::getCurrentReview();
    if (review < 0) {
        step = kStepHandOver;
        return;
    }
    Helper::saveCurrentReview(review < kReviewEvery ? review + 1 : 0);
    if (review < kReviewEvery) {
        step = kStepHandOver;
        return;
    }
    step = kStepReview;
    showDialog(kKindReview);
}

void DefaultLayer::showDialog(int kind) {
    engine::Ref<ModalLayer> dialog;
    switch (kind) {
    case kKindConsentRequired:
        dialog = ModalLayer::create(
            kind, LocalizedString("consent_required", "同意が必要です"),
            LocalizedString("consent_required_to_play", "プレイするには同意が必要です"), {"OK"});
        break;
    case kKindWhatsNew:
        dialog = ModalLayer::create(kind, LocalizedString("whats_new", "更新タイトル"),
                                    engine::Device::isAndroid()
                                        ? LocalizedString("update_info_android", "更新情報")
                                        : LocalizedString("update_info_ios", "更新情報"),
                                    {"OK"});
        break;
    case kKindReview:
        dialog = ModalLayer::create(kind, LocalizedString("Thank_you_for_playing", "ダウンロードありがとう"),
                                    LocalizedString("write_review", "レビューお願い"),
                                    {LocalizedString("Give_Stars", "星をあげる"),
                                     LocalizedString("Later", "あとで"),
                                     LocalizedString("no_thank_you", "今後表示しない")});
        break;
    default:
        return;
    }
    modal_.open(dialog);
}

void DefaultLayer::onChoice(int kind, int button) {
    switch (kind) {
    case kKindConsent:
        if (button == 0) {
            Helper::saveConsentTime(engine::Clock::now());
            AdControl::setConsent();
            step = kStepHostStart;
        }
        break;
    case kKindConsentRequired:
        step = kStepStart;
        break;
    case kKindWhatsNew:
        step = kStepHandOver;
        break;
    case kKindReview:
        if (button == 2) {
            Helper::saveCurrentReview(-1);
        }
        step = kStepHandOver;
        if (button == 0) {
            AppPlatform::toStore(Helper::getAppStoreId().c_str());
        }
        break;
    default:
        break;
    }
}

void DefaultLayer::handOver() {
    step = kStepDone;
    unschedule(&DefaultLayer::goGame);

    // The sheets are added and the effects preloaded in their order, each as soon as its decoding
    // (started with the steps) is done.
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    for (const char* sheet : kSheets) {
        frames.addSpriteFramesWithFile(sheet);
    }
    // All the effects are ready (or named as faults) when the fade ends, before the title takes input.
    Helper::preloadEffects();

    bool tracking = false;
    if (!engine::Device::isAndroid() && !AppPlatform::isIdfaAvailable()) {
        const int count = Helper::getCurrentTracking();
        if (count >= 0) {
            Helper::saveCurrentTracking(count < kTrackingEvery ? count + 1 : 0);
            tracking = count >= kTrackingEvery;
        }
    }
    // A title that cannot be built is counted by the director (null), so the player tells what
    // is missing rather than staying on the startup picture.
    engine::Director::instance().replaceScene(
        tracking ? navigation().trackingAtStartup() : navigation().title(), kSceneFadeSeconds);
    Helper::finishEffectsWithin(kSceneFadeSeconds);
}
