// The headless engine with the game's data, a recording host and a text table, for screen tests.
#include "tests/screens/ScreenFixture.h"

#include "app/GameNavigation.h"
#include "app/bridge/Host.h"
#include "engine/core/Device.h"
#include "engine/render/FontCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "screens/ModalOwner.h"
#include "services/LocalizedString.h"
#include "tests/support/GameData.h"

#include <algorithm>
#include <cstdlib>

namespace {

void collectLabels(const engine::Node& node, std::vector<const engine::Label*>& out) {
    if (const auto* label = dynamic_cast<const engine::Label*>(&node)) {
        out.push_back(label);
    }
    for (const engine::Ref<engine::Node>& child : node.children()) {
        collectLabels(*child, out);
    }
}

} // namespace

bool ScreenFixture::loadGameData() {
    if (!engine::test::addGameData()) {
        return false;
    }
    for (const char* sheet :
         {"tiles.plist", "tileset_with_padding.plist", "chara_running.plist", "chara_running_red.plist"}) {
        if (!engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) {
            return false;
        }
    }
    return true;
}

void ScreenFixture::SetUp() {
    EngineFixture::SetUp();
    installGameNavigation();
    ASSERT_TRUE(loadGameData());
    Host::setCurrent(&host_);
    savedLanguage_ = engine::Device::language();
    setLanguage("en");
}

void ScreenFixture::TearDown() {
    EngineFixture::TearDown();
    Host::setCurrent(nullptr);
    setLanguage(savedLanguage_.c_str());
}

void ScreenFixture::setLanguage(const char* code) {
    engine::Device::setLanguage(code);
    LocalizedStringReset();
}

int ScreenFixture::hostCalls(std::string_view name) const {
    return static_cast<int>(host_.callsTo(name).size());
}

void ScreenFixture::closeDialog(ModalOwner& owner) {
    ASSERT_TRUE(owner.isOpen());
    runFrames(10);
    tap(worldCentre(*owner.modal()->button(0)));
    runFrames(11);
    ASSERT_FALSE(owner.isOpen());
}

std::vector<const engine::Label*> ScreenFixture::labelsUnder(const engine::Node& root) {
    std::vector<const engine::Label*> labels;
    collectLabels(root, labels);
    return labels;
}

const engine::Label* ScreenFixture::findLabel(const engine::Node& root, std::string_view text) {
    for (const engine::Label* label : labelsUnder(root)) {
        if (label->getString() == text) {
            return label;
        }
    }
    return nullptr;
}

engine::Vec2 ScreenFixture::worldCentre(const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    return node.convertToWorldSpace({size.width / 2.0f, size.height / 2.0f});
}

std::vector<int> ScreenFixture::openPlainFontSizes() {
    std::vector<int> sizes;
    for (const engine::FontStyle& style : engine::FontCache::shared().openStyles(engine::FontCache::kSystemFontName)) {
        EXPECT_EQ(style.outline, 0) << "size " << style.pixelSize;
        EXPECT_FALSE(style.underline) << "size " << style.pixelSize;
        sizes.push_back(style.pixelSize);
    }
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}
