// The application object: its holder, the first scene, and the launch, background and foreground hooks.
#include "app/AppDelegate.h"

#include "screens/StoreNotice.h"

#include "app/GameNavigation.h"
#include "app/bridge/AdControl.h"
#include "app/bridge/AppPlatform.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/View.h"
#include "screens/Screen.h"
#include "services/Helper.h"
#include "services/LocalizedString.h"

#include <array>
#include <string_view>
#include <vector>

namespace {

std::unique_ptr<AppDelegate>& holder() {
    static std::unique_ptr<AppDelegate> app;
    return app;
}

std::function<engine::Ref<engine::Scene>()>& firstSceneFactory() {
    static std::function<engine::Ref<engine::Scene>()> factory;
    return factory;
}

constexpr float kDesignWidth = 640.0f;

struct Reminder {
    int id;
    const char* key;
    const char* comment;
    float delaySeconds;
};

// Re-play reminders scheduled on every move to the background, in id order.
constexpr std::array<Reminder, 3> kReminders{{
    {1, "PlayAgain3Day", "再プレイ催促3日", 259200.0f},
    {2, "PlayAgain2Week", "再プレイ催促２週間", 1209600.0f},
    {3, "PlayAgain1Month", "再プレイ催促１ヶ月", 2592000.0f},
}};

// The screens that play the menu music: leaving them stops it, coming back restarts it.
constexpr std::array<std::string_view, 4> kMenuScreens{"TitleLayer", "MenuLayer", "SelectItemLayer",
                                                       "SelectStageLayer"};

bool isMenuScreen(std::string_view name) {
    for (std::string_view menu : kMenuScreens) {
        if (name == menu) {
            return true;
        }
    }
    return false;
}

// Every screen is a scene holding one layer named after the screen's class; that layer is the
// scene's first child (our scenes have no camera node in front of it).
engine::Node* currentScreen() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (scene == nullptr || scene->children().empty()) {
        return nullptr;
    }
    return scene->children().front().get();
}

std::string currentScreenName() {
    engine::Node* screen = currentScreen();
    return screen != nullptr ? screen->getName() : std::string();
}

engine::Ref<engine::Scene> defaultFirstScene() {
    return navigation().startup();
}

} // namespace

AppDelegate* AppDelegate::instance() {
    return holder().get();
}

void AppDelegate::nativeInit() {
    engine::Log::write(engine::Log::Level::Debug, "native library started");
    holder().reset();
    holder().reset(new AppDelegate());
    installGameNavigation();
}

void AppDelegate::destroyInstance() {
    holder().reset();
}

AppDelegate::ContextAttributes AppDelegate::contextAttributes() const {
    return {8, 8, 8, 8, 24, 8, 0};
}

float AppDelegate::designHeightFor(float frameWidth, float frameHeight) {
    // The quotient is taken in single precision and compared with double constants on purpose:
    // float(1.9) and float(1.8) lie just below 1.9 and 1.8, so exact 19:10 and 9:5 frames fall to
    // the next band down, while float(1.7) and float(1.6) lie just above.
    const float ratio = frameHeight / frameWidth;
    const double r = static_cast<double>(ratio);
    if (r >= 1.9) {
        return 1252.0f;
    }
    if (r >= 1.8) {
        return 1194.0f;
    }
    if (r >= 1.7) {
        return 1136.0f;
    }
    if (r >= 1.6) {
        return 1066.0f;
    }
    return 960.0f;
}

void AppDelegate::setFirstScene(std::function<engine::Ref<engine::Scene>()> factory) {
    firstSceneFactory() = std::move(factory);
}

bool AppDelegate::applicationDidFinishLaunching() {
    // The view always exists in our engine; the host loop has given it the frame size (and made
    // the window, titled with the build's view title).
    engine::View& view = engine::View::shared();
    view.setDisplayStats(false);
    view.setAnimationInterval(1.0f / 60.0f);
    const engine::Size frame = view.frameSize();
    view.setDesignResolution(kDesignWidth, designHeightFor(frame.width, frame.height));

    const auto& factory = firstSceneFactory();
    engine::Director::instance().runWithScene(factory ? factory() : defaultFirstScene());
    // The player is told when the saved state cannot be written, over whatever screen is up.
    StoreNotice::watch();

    AppPlatform::unscheduleAllLocalNotification();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::instance().stopAnimation();

    if (isMenuScreen(currentScreenName())) {
        Helper::stopBGM();
    } else {
        Helper::pauseBGM();
    }

    AppPlatform::unscheduleAllLocalNotification();
    for (const Reminder& reminder : kReminders) {
        AppPlatform::scheduleLocalNotification(LocalizedString(reminder.key, reminder.comment),
                                               reminder.delaySeconds, false, 1, reminder.id);
    }
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::instance().startAnimation();
    AppPlatform::unscheduleAllLocalNotification();

    if (isMenuScreen(currentScreenName())) {
        // With a pop-up ad over the screen only the music comes back; otherwise the screen's own
        // return handling runs (its resume panel restarts the music when it is closed).
        if (AdControl::existPopupAd()) {
            Helper::playMenuBGM();
        } else if (Screen* screen = runningScreen()) {
            screen->enterForeground();
        }
    } else {
        Helper::resumeBGM();
    }

    AdControl::getRemoteConfig();
}

void AppDelegate::applicationDidChangeShape() {
    engine::Director& director = engine::Director::instance();
    engine::Scene* scene = director.runningScene();
    Screen* screen = runningScreen();
    auto* layer = dynamic_cast<engine::Node*>(screen);
    if (scene == nullptr || layer == nullptr) {
        return;
    }
    // What is laid over the screen in its scene (the saved state's notice) stays over it, its
    // dialog laid out again.
    std::vector<engine::Ref<engine::Node>> over;
    for (const engine::Ref<engine::Node>& child : scene->children()) {
        if (child.get() != layer) {
            over.push_back(child);
        }
    }
    for (const engine::Ref<engine::Node>& node : over) {
        relayPanel(*node);
    }
    // Shown at once in the old one's place: the player sees the same screen, only laid out anew.
    if (engine::Ref<engine::Scene> again = screen->relayOut()) {
        for (const engine::Ref<engine::Node>& node : over) {
            const int z = node->getLocalZOrder();
            const int tag = node->getTag();
            scene->removeChild(node.get(), false);
            again->addChild(node, z, tag);
        }
        director.replaceScene(std::move(again));
        return;
    }
    // Laid out again in place: the scene and its screen cover the new area, as made at this shape.
    const engine::Size visible = engine::View::shared().visibleSize();
    scene->setContentSize(visible);
    layer->setContentSize(visible);
}

AppDelegate::~AppDelegate() {
    engine::AudioEngine::end();
}
