// The screen shown when a game screen cannot be built from its data: what happened and the faults.
#include "desktop/DataErrorScreen.h"

#include "engine/core/Device.h"
#include "engine/core/Director.h"
#include "engine/io/DataFaults.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "services/Helper.h"

#include <algorithm>
#include <string>

namespace {

// Written here rather than taken from the text files: they may be what is missing.
const char* headline() {
    return engine::Device::language() == "ja"
               ? "ゲームのデータが見つからないか\n壊れています。\nゲームを入れ直してください。"
               : "Some of the game's data is missing or damaged.\nPlease reinstall the game.";
}

constexpr std::size_t kMaxLines = 8;

} // namespace

std::string DataErrorScreen::faultyFiles() {
    std::string files;
    for (const engine::DataFaults::Fault& fault : engine::DataFaults::all()) {
        if (files.find(fault.file) == std::string::npos) {
            files += (files.empty() ? "" : ", ") + fault.file;
        }
    }
    return files.empty() ? std::string("unknown") : files;
}

engine::Ref<engine::Scene> DataErrorScreen::scene() {
    std::string details;
    const auto& faults = engine::DataFaults::all();
    for (std::size_t i = 0; i < std::min(faults.size(), kMaxLines); ++i) {
        details += faults[i].line + "\n";
    }
    if (faults.size() > kMaxLines) {
        // Appended piece by piece: "(" + text prepends into a string, which GCC 12's -O3 restrict
        // check misreads inside std::string (the Release build failed on it).
        details += '(';
        details += std::to_string(faults.size() - kMaxLines);
        details += " more)\n";
    }
    return notice(headline(), details);
}

engine::Ref<engine::Scene> DataErrorScreen::notice(const std::string& headline, const std::string& details) {
    const engine::Size size = engine::Director::instance().visibleSize();
    const engine::Vec2 origin = engine::Director::instance().visibleOrigin();
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    engine::Ref<engine::ColorLayer> back =
        engine::ColorLayer::create({40, 40, 48, 255}, size.width, size.height);
    back->setPosition(origin);
    scene->addChild(back);

    const float width = size.width - 60.0f;
    engine::Ref<engine::Label> title = engine::Label::create(headline, Helper::getFontToUse(), 30.0f,
                                                             {width, 0.0f}, engine::TextHAlignment::Center);
    title->setAnchorPoint({0.5f, 1.0f});
    title->setPosition(size.width / 2.0f, size.height - 120.0f);
    back->addChild(title);

    engine::Ref<engine::Label> lines = engine::Label::create(details, Helper::getFontToUse(), 20.0f,
                                                             {width, 0.0f}, engine::TextHAlignment::Left);
    lines->setColor({255, 220, 120});
    lines->setAnchorPoint({0.5f, 1.0f});
    lines->setPosition(size.width / 2.0f, size.height - 300.0f);
    back->addChild(lines);
    return scene;
}
