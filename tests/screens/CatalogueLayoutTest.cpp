#include "screens/SceneCatalogue.h"
#include "tests/screens/ScreenFixture.h"

#include "engine/core/Director.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "services/Helper.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

// Opens every scene of the catalogue in both languages on the shortest and the tallest band, runs
// it until its dialogs have grown, and checks that each shown label's measured text stays on the
// panel or button it sits on and on the visible screen. A screen that joins the catalogue is
// checked with no new test.

namespace {

constexpr float kSlack = 1.0f;
constexpr int kFrames = 15;

// Deliberate exceptions: a scene and a label's text, with the reason it may stand out.
struct Exception {
    const char* scene;
    const char* text;
    const char* reason;
};
const Exception kExceptions[] = {
    {"sample", "", "the engine's own demonstration, not a game screen"},
    {"puzzle", "See Results", "the result button waits below the screen until the round is over"},
    {"puzzle", "結果を見る", "the result button waits below the screen until the round is over"},
    {"pause", "See Results", "the result button waits below the screen until the round is over"},
    {"pause", "結果を見る", "the result button waits below the screen until the round is over"},
};

bool excepted(const std::string& scene, const std::string& text) {
    for (const Exception& e : kExceptions) {
        if (scene == e.scene && (*e.text == '\0' || text == e.text)) {
            return true;
        }
    }
    return false;
}

// The profile a screen is looked at with: a first launch, and a long-time player with big figures.
struct Profile {
    const char* name;
    int level;
    int exp;
    int coins;
    int best;
};
const Profile kProfiles[] = {{"new", 0, 0, 0, 0}, {"veteran", 999, 0, 999'999'999, 12'345'678}};

engine::Rect worldRect(const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    const engine::Vec2 a = node.convertToWorldSpace({0.0f, 0.0f});
    const engine::Vec2 b = node.convertToWorldSpace({size.width, size.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.minX() >= outer.minX() - kSlack && inner.maxX() <= outer.maxX() + kSlack &&
           inner.minY() >= outer.minY() - kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

bool shown(const engine::Node& node) {
    for (const engine::Node* n = &node; n != nullptr; n = n->parent()) {
        if (!n->isVisible() || n->getOpacity() == 0 || n->getScaleX() == 0.0f || n->getScaleY() == 0.0f) {
            return false;
        }
    }
    return true;
}

// The text as the font lays it out without the label's fixed box: what a box would cut off.
engine::Size measuredText(const engine::Label& label) {
    engine::TextStyle style;
    style.fontName = label.getSystemFontName();
    style.fontSize = label.getSystemFontSize();
    style.outline = label.getOutlineWidth();
    style.underline = label.isUnderlined();
    style.hAlign = label.getHorizontalAlignment();
    style.vAlign = label.getVerticalAlignment();
    const engine::Size box = label.getDimensions();
    style.wrapWidth = box.width > 0.0f ? box.width : label.getMaxLineWidth();
    return engine::TextLayout::make(label.getString(), style).size();
}

// The panel a label sits on: its nearest ancestor that is a picture, a button or a filled
// rectangle smaller than the screen, when the label's centre lies on it (a caption beside its
// picture does not sit on it).
const engine::Node* panelOf(const engine::Label& label, engine::Vec2 centre, engine::Size visible) {
    const engine::Node* panel = nullptr;
    for (const engine::Node* n = label.parent(); n != nullptr && panel == nullptr; n = n->parent()) {
        if (dynamic_cast<const engine::Sprite*>(n) != nullptr ||
            dynamic_cast<const engine::ImageButton*>(n) != nullptr) {
            panel = n;
        } else if (const auto* fill = dynamic_cast<const engine::ColorLayer*>(n)) {
            const engine::Size size = fill->getContentSize();
            if (size.width < visible.width || size.height < visible.height) {
                panel = n;
            }
        }
    }
    return panel != nullptr && worldRect(*panel).containsPoint(centre) ? panel : nullptr;
}

// Every node in drawing order (children below z 0, the node, the others).
void drawingOrder(const engine::Node& node, std::vector<const engine::Node*>& out) {
    const auto& kids = node.children();
    auto it = kids.begin();
    for (; it != kids.end() && (*it)->getLocalZOrder() < 0; ++it) {
        drawingOrder(**it, out);
    }
    out.push_back(&node);
    for (; it != kids.end(); ++it) {
        drawingOrder(**it, out);
    }
}

using LayoutCase = std::tuple<std::string, std::string, float>;

std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (const SceneEntry& entry : sceneCatalogue()) {
        if (entry.make) {
            names.push_back(entry.name);
        }
    }
    return names;
}

class CatalogueLayout : public ScreenFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(CatalogueLayout, EveryLabelStaysOnItsPanelAndOnScreen) {
    const auto& [name, language, height] = GetParam();
    for (const Profile& profile : kProfiles) {
        SCOPED_TRACE(profile.name);
        engine::Director::instance().reset();
        setScreen({640.0f, height}, {640.0f, height});
        setLanguage(language.c_str());
        Helper::saveMainLevel(profile.level);
        Helper::saveMainExp(profile.exp);
        Helper::saveCurrentCoin(profile.coins);
        for (int mode = 0; mode < 3; ++mode) {
            Helper::saveHighScore(profile.best, mode);
            Helper::saveHighScoreHash(Helper::calcHash(profile.best, mode), mode);
        }
        SceneArgs args;
        args.score = 123'456;
        args.coins = 640;
        args.maxCombo = 12;
        engine::Ref<engine::Scene> scene = makeCatalogueScene(name, args);
        ASSERT_TRUE(scene) << name;
        runScene(scene);
        runFrames(kFrames);
        engine::Scene* running = engine::Director::instance().runningScene();
        ASSERT_NE(running, nullptr);

        const engine::Size visible = engine::Director::instance().visibleSize();
        const engine::Rect screen{0.0f, 0.0f, visible.width, visible.height};
        std::vector<const engine::Node*> drawn;
        drawingOrder(*running, drawn);
        std::ostringstream faults;
        int checked = 0;
        for (std::size_t at = 0; at < drawn.size(); ++at) {
            const auto* label = dynamic_cast<const engine::Label*>(drawn[at]);
            if (label == nullptr) {
                continue;
            }
            const std::string& text = label->getString();
            if (text.empty() || !shown(*label) || excepted(name, text)) {
                continue;
            }
            ++checked;
            const engine::Rect rect = worldRect(*label);
            const engine::Size box = label->getDimensions();
            const engine::Size natural = measuredText(*label);
            if ((box.width > 0.0f && natural.width > box.width + kSlack) ||
                (box.height > 0.0f && natural.height > box.height + kSlack)) {
                faults << "  \"" << text << "\" needs " << natural.width << " x " << natural.height
                       << " in its box of " << box.width << " x " << box.height << "\n";
            }
            if (!inside(rect, screen)) {
                faults << "  \"" << text << "\" runs off the screen: " << rect.minX() << ".." << rect.maxX()
                       << " x " << rect.minY() << ".." << rect.maxY() << "\n";
            }
            const engine::Vec2 centre{rect.midX(), rect.midY()};
            if (const engine::Node* panel = panelOf(*label, centre, visible);
                panel != nullptr && !inside(rect, worldRect(*panel))) {
                const engine::Rect p = worldRect(*panel);
                faults << "  \"" << text << "\" runs past its panel: " << rect.minX() << ".." << rect.maxX()
                       << " x " << rect.minY() << ".." << rect.maxY() << " on " << p.minX() << ".."
                       << p.maxX() << " x " << p.minY() << ".." << p.maxY() << "\n";
            }
            // A label whose centre lies on a button drawn before it is that button's caption,
            // whoever its parent.
            for (std::size_t under = 0; under < at; ++under) {
                const auto* button = dynamic_cast<const engine::ImageButton*>(drawn[under]);
                if (button == nullptr || !shown(*button)) {
                    continue;
                }
                const engine::Rect b = worldRect(*button);
                if (b.containsPoint(centre) && !inside(rect, b)) {
                    faults << "  \"" << text << "\" runs past the button under it: " << rect.minX() << ".."
                           << rect.maxX() << " on " << b.minX() << ".." << b.maxX() << "\n";
                }
            }
        }
        if (name != "sample") {
            EXPECT_GT(checked, 0) << "a game screen with no label to look at";
        }
        EXPECT_EQ(faults.str(), "") << name << " in " << language << " at 640 x " << height;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, CatalogueLayout,
                         ::testing::Combine(::testing::ValuesIn(sceneNames()), ::testing::Values("ja", "en"),
                                            ::testing::Values(960.0f, 1252.0f)),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             std::string name = std::get<0>(info.param) + "_" + std::get<1>(info.param) +
                                                "_" +
                                                std::to_string(static_cast<int>(std::get<2>(info.param)));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
