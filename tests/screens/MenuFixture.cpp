// The menu's fixture: a host that knows the installed apps, and menus opened by their factory.
#include "tests/screens/MenuFixture.h"

#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "services/Helper.h"

#include <variant>

HostResult InstalledHost::callStatic(std::string_view name, std::string_view descriptor,
                                     const std::vector<HostArg>& args) {
    HostResult result = RecordingHost::callStatic(name, descriptor, args);
    if (name == "isAlreadyInstalled" && !args.empty()) {
        const HostText* id = std::get_if<HostText>(&args.front());
        result = {true, id != nullptr && id->has_value() && installed.count(**id) > 0};
    }
    return result;
}

void MenuFixture::SetUp() {
    ScreenFixture::SetUp();
    Host::setCurrent(&menuHost);
}

void MenuFixture::TearDown() {
    ScreenFixture::TearDown();
}

MenuLayer* MenuFixture::openMenu(int mode, float scrollOffset, float returnScrollOffset, int parentMode,
                                 int carried) {
    engine::Ref<engine::Scene> scene =
        MenuLayer::sceneWithInt(mode, scrollOffset, returnScrollOffset, parentMode, carried);
    if (!scene) {
        ADD_FAILURE() << "no menu of mode " << mode;
        return nullptr;
    }
    runScene(scene);
    runFrames(1);
    return runningMenu();
}

MenuLayer* MenuFixture::runningMenu() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (scene == nullptr || scene->children().empty()) {
        return nullptr;
    }
    return dynamic_cast<MenuLayer*>(scene->children().front().get());
}

void MenuFixture::finishFade() {
    for (int i = 0; i < 120 && engine::Director::instance().isTransitioning(); ++i) {
        runFrames(1);
    }
}

void MenuFixture::finishFirstPlays() {
    Helper::finishFirstPlay(0);
    Helper::finishFirstPlay(1);
}

engine::Vec2 MenuFixture::rowCentre(const MenuLayer& menu, int index) {
    return worldCentre(*menu.scrollLayer->widgets().rows.at(static_cast<std::size_t>(index)));
}

std::vector<std::string> MenuFixture::textArgs(std::string_view name) const {
    std::vector<std::string> texts;
    for (const RecordingHost::Call& call : menuHost.callsTo(name)) {
        const HostText* text = call.args.empty() ? nullptr : std::get_if<HostText>(&call.args.front());
        texts.push_back(text != nullptr && text->has_value() ? **text : std::string("(null)"));
    }
    return texts;
}
