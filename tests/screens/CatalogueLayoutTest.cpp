// The other-games cards: every label on its face, clear of the others and on screen.
#include "app/SceneCatalogue.h"
#include "puzzle/SelectItemLayer.h"
#include "tests/screens/ScreenFixture.h"

#include "engine/core/Director.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSlice.h"
#include "engine/scene/Sprite.h"
#include "screens/ScreenNodes.h"
#include "services/Helper.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// Opens every scene of the catalogue in both languages on the shortest and the tallest band, runs
// it until its dialogs have grown, and checks that each shown label's measured text stays on the
// visible screen, on the face of the button it sits on (clear of the rim), inside the frame of the
// panel it belongs to, clear of every other label and of every picture drawn under it that is not
// its own. A long-time player sees the longest figures and the longest new-app name a remote value
// brings. A screen that joins the catalogue is checked with no new test.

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

// The profile a screen is looked at with: a first launch, and a long-time player with big figures
// to whom remote configuration has announced a new app with a long name (its notice not yet seen).
struct Profile {
    const char* name;
    int level;
    int exp;
    int coins;
    int best;
    bool newApp;
};
const Profile kProfiles[] = {{"new", 0, 0, 0, 0, false}, {"veteran", 999, 0, 999'999'999, 12'345'678, true}};

const char* longAppName(const std::string& language) {
    return language == "ja" ? "コインカスケード・アドベンチャーワールド　スーパーデラックス版"
                            : "Coin Cascade Adventure World: The Super Deluxe Edition";
}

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

engine::Rect worldOf(const engine::Node& node, engine::Rect local) {
    const engine::Vec2 a = node.convertToWorldSpace(local.origin);
    const engine::Vec2 b = node.convertToWorldSpace({local.maxX(), local.maxY()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// How far two rectangles cover each other on each axis (negative: apart).
bool overlapping(const engine::Rect& a, const engine::Rect& b) {
    return std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX()) > kSlack &&
           std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY()) > kSlack;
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

// Where the text itself lies on the screen: the measured text, placed in the label's box as its
// alignment puts it (a box larger than its text is not the text).
engine::Rect textRect(const engine::Label& label) {
    const engine::Size content = label.getContentSize();
    const engine::Size natural = measuredText(label);
    const float w = std::min(natural.width, content.width);
    const float h = std::min(natural.height, content.height);
    float x = 0.0f;
    if (label.getHorizontalAlignment() == engine::TextHAlignment::Center) {
        x = (content.width - w) / 2.0f;
    } else if (label.getHorizontalAlignment() == engine::TextHAlignment::Right) {
        x = content.width - w;
    }
    float y = content.height - h;
    if (label.getVerticalAlignment() == engine::TextVAlignment::Center) {
        y = (content.height - h) / 2.0f;
    } else if (label.getVerticalAlignment() == engine::TextVAlignment::Bottom) {
        y = 0.0f;
    }
    return worldOf(label, {x, y, w, h});
}

// Each line of the text as its own rectangle inside `text` (what two labels' texts really cover:
// a short line beside a long one leaves room).
std::vector<engine::Rect> lineRects(const engine::Label& label, const engine::Rect& text) {
    const std::vector<std::string>& lines = label.lines();
    if (lines.size() < 2) {
        return {text};
    }
    engine::TextStyle style;
    style.fontName = label.getSystemFontName();
    style.fontSize = label.getSystemFontSize();
    style.outline = label.getOutlineWidth();
    const float scale = text.size.width / std::max(1.0f, measuredText(label).width);
    const float lineH = text.size.height / static_cast<float>(lines.size());
    std::vector<engine::Rect> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float w =
            std::min(text.size.width, engine::TextLayout::make(lines[i], style).size().width * scale);
        float x = text.minX();
        if (label.getHorizontalAlignment() == engine::TextHAlignment::Center) {
            x = text.midX() - w / 2.0f;
        } else if (label.getHorizontalAlignment() == engine::TextHAlignment::Right) {
            x = text.maxX() - w;
        }
        out.push_back({x, text.maxY() - lineH * static_cast<float>(i + 1), w, lineH});
    }
    return out;
}

bool isPicture(const engine::Node& node) {
    return dynamic_cast<const engine::Sprite*>(&node) != nullptr ||
           dynamic_cast<const engine::ImageButton*>(&node) != nullptr ||
           (dynamic_cast<const engine::NineSlice*>(&node) != nullptr &&
            dynamic_cast<const engine::ImageButton*>(node.parent()) == nullptr);
}

bool fullScreenFill(const engine::Node& node, const engine::Rect& screen) {
    return dynamic_cast<const engine::ColorLayer*>(&node) != nullptr && shown(node) &&
           inside(screen, worldRect(node));
}

// A row of a scrolling list that has moved off the screen or under the screen's frame: a bar
// across the whole width (a header or footer, filled or a picture) drawn after the label covers
// some of it.
bool underTheFrame(const std::vector<const engine::Node*>& drawn, std::size_t at,
                   const engine::Rect& screen) {
    const engine::Rect text = textRect(*dynamic_cast<const engine::Label*>(drawn[at]));
    if (!overlapping(text, screen)) {
        return true;
    }
    for (std::size_t i = at + 1; i < drawn.size(); ++i) {
        const engine::Node* bar = drawn[i];
        const bool fill = dynamic_cast<const engine::ColorLayer*>(bar) != nullptr && bar->getOpacity() == 255;
        if (!(fill || isPicture(*bar)) || !shown(*bar)) {
            continue;
        }
        const engine::Rect r = worldRect(*bar);
        if (r.minX() <= screen.minX() + kSlack && r.maxX() >= screen.maxX() - kSlack &&
            overlapping(text, r)) {
            return true;
        }
    }
    return false;
}

bool isAncestor(const engine::Node& node, const engine::Node& of) {
    for (const engine::Node* n = of.parent(); n != nullptr; n = n->parent()) {
        if (n == &node) {
            return true;
        }
    }
    return false;
}

// The part of a panel a label may cover: a button's face (clear of its rim), any other panel
// whole.
struct Face {
    engine::Rect rect;
    float corner = 0.0f;
};

Face faceOf(const engine::Node& panel) {
    if (dynamic_cast<const engine::ImageButton*>(&panel) != nullptr) {
        const engine::Size size = panel.getContentSize();
        const engine::Rect world = worldRect(panel);
        return {worldOf(panel, buttonFace(size)), buttonFaceCorner(size) * world.size.height / size.height};
    }
    return {worldRect(panel)};
}

// Inside the face and, near a corner, inside its curve.
bool onFace(const engine::Rect& text, const Face& face) {
    if (!inside(text, face.rect)) {
        return false;
    }
    const engine::Rect& f = face.rect;
    const float r = std::min({face.corner, f.size.width / 2.0f, f.size.height / 2.0f});
    for (const engine::Vec2 p :
         {engine::Vec2{text.minX(), text.minY()}, engine::Vec2{text.maxX(), text.minY()},
          engine::Vec2{text.minX(), text.maxY()}, engine::Vec2{text.maxX(), text.maxY()}}) {
        const float cx = std::clamp(p.x, f.minX() + r, f.maxX() - r);
        const float cy = std::clamp(p.y, f.minY() + r, f.maxY() - r);
        if (std::hypot(p.x - cx, p.y - cy) > r + kSlack) {
            return false;
        }
    }
    return true;
}

std::string describe(const engine::Rect& r) {
    std::ostringstream out;
    out << r.minX() << ".." << r.maxX() << " x " << r.minY() << ".." << r.maxY();
    return out.str();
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

// What is wrong with the labels of the running scene, one line each ("" when nothing is); counts
// the labels looked at into `checked`.
std::string layoutFaults(const engine::Scene& running, const std::string& name, int& checked) {

    const engine::Size visible = engine::Director::instance().visibleSize();
    const engine::Rect screen{0.0f, 0.0f, visible.width, visible.height};
    std::vector<const engine::Node*> drawn;
    drawingOrder(running, drawn);
    std::ostringstream faults;
    // The labels drawn so far on the plane the next one is drawn on: a fill over the whole
    // screen (a dialog's dimming) starts a new one.
    std::vector<std::pair<const engine::Label*, std::vector<engine::Rect>>> seen;
    for (std::size_t at = 0; at < drawn.size(); ++at) {
        if (fullScreenFill(*drawn[at], screen)) {
            seen.clear();
        }
        const auto* label = dynamic_cast<const engine::Label*>(drawn[at]);
        if (label == nullptr) {
            continue;
        }
        const std::string& text = label->getString();
        if (text.empty() || !shown(*label) || excepted(name, text) || underTheFrame(drawn, at, screen)) {
            continue;
        }
        ++checked;
        const engine::Rect rect = textRect(*label);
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
        const engine::Node* panel = panelOf(*label, centre, visible);
        if (panel != nullptr && !onFace(rect, faceOf(*panel))) {
            faults << "  \"" << text << "\" runs past its panel's face: " << describe(rect) << " on "
                   << describe(faceOf(*panel).rect) << "\n";
        }
        const std::vector<engine::Rect> lines = lineRects(*label, rect);
        // The topmost picture or fill drawn before the label under its centre is what it is
        // read on; on a button (whoever the label's parent) that is the button's face.
        const engine::Node* under = nullptr;
        std::size_t underAt = 0;
        for (std::size_t i = at; i-- > 0;) {
            const engine::Node& n = *drawn[i];
            if ((isPicture(n) || dynamic_cast<const engine::ColorLayer*>(&n) != nullptr) && shown(n) &&
                worldRect(n).containsPoint(centre)) {
                under = &n;
                underAt = i;
                break;
            }
        }
        if (under != nullptr && under != panel &&
            dynamic_cast<const engine::ImageButton*>(under) != nullptr && !onFace(rect, faceOf(*under))) {
            faults << "  \"" << text << "\" runs past the face of the button under it: " << describe(rect)
                   << " on " << describe(faceOf(*under).rect) << "\n";
        }
        // Any other picture drawn over what the text is read on, under the text or over it up to
        // the next dimming, which the text does not lie wholly on, is another element's: the two
        // run into each other.
        std::size_t planeEnd = at + 1;
        while (planeEnd < drawn.size() && !fullScreenFill(*drawn[planeEnd], screen)) {
            ++planeEnd;
        }
        for (std::size_t i = underAt + 1; i < planeEnd; ++i) {
            if (i == at) {
                continue;
            }
            const engine::Node* picture = drawn[i];
            if (!isPicture(*picture) || picture == under || picture == panel || !shown(*picture) ||
                isAncestor(*picture, *label)) {
                continue;
            }
            const engine::Rect p = worldRect(*picture);
            const bool hit = std::any_of(lines.begin(), lines.end(),
                                         [&](const engine::Rect& line) { return overlapping(line, p); });
            if (hit && !inside(rect, p)) {
                faults << "  \"" << text << "\" runs into a picture at " << p.minX() << ".." << p.maxX()
                       << " x " << p.minY() << ".." << p.maxY() << "\n";
            }
        }
        for (const auto& [other, otherLines] : seen) {
            bool hit = false;
            for (const engine::Rect& a : lines) {
                for (const engine::Rect& b : otherLines) {
                    hit = hit || overlapping(a, b);
                }
            }
            if (hit) {
                faults << "  \"" << text << "\" overlaps \"" << other->getString() << "\"\n";
            }
        }
        seen.emplace_back(label, lines);
    }
    return faults.str();
}

using LayoutCase = std::tuple<std::string, std::string, float>;

// The menu also opens as the other-games list and the settings: "menu-4" and "menu-5".
constexpr const char* kMenuIn = "menu-";

std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (const SceneEntry& entry : sceneCatalogue()) {
        if (entry.make) {
            names.push_back(entry.name);
        }
    }
    for (const char* mode : {"4", "5"}) {
        names.push_back(std::string(kMenuIn) + mode);
    }
    return names;
}

class CatalogueLayout : public ScreenFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(CatalogueLayout, EveryLabelStaysOnItsFaceClearOfOthersAndOnScreen) {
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
        Helper::saveNewAppId(profile.newApp ? "com.example.adventure" : "-");
        Helper::saveNewAppName(profile.newApp ? longAppName(language) : "");
        Helper::setCheckNewAppAtStore(profile.newApp);
        // The long-time player agreed to the privacy policy: the settings show when.
        Helper::saveConsentTime(profile.newApp ? 1'800'000'000 : 0);
        SceneArgs args;
        args.score = 123'456;
        args.coins = 640;
        args.maxCombo = 12;
        std::string entry = name;
        if (name.rfind(kMenuIn, 0) == 0) {
            entry = "menu";
            args.menuMode = std::stoi(name.substr(std::string(kMenuIn).size()));
        }
        engine::Ref<engine::Scene> scene = makeCatalogueScene(entry, args);
        ASSERT_TRUE(scene) << name;
        runScene(scene);
        runFrames(kFrames);
        engine::Scene* running = engine::Director::instance().runningScene();
        ASSERT_NE(running, nullptr);
        int checked = 0;
        const std::string where = name + " in " + language + " at 640 x " + std::to_string(height);
        std::string faults = layoutFaults(*running, name, checked);
        if (name != "sample") {
            EXPECT_GT(checked, 0) << "a game screen with no label to look at";
        }
        EXPECT_TRUE(faults.empty()) << where << ":\n" << faults;
        // The item screen's description line shows each tapped item's text.
        if (auto* items = dynamic_cast<SelectItemLayer*>(running->getChildByName("SelectItemLayer"));
            items != nullptr && profile.newApp) {
            for (int item = 0; item < Helper::getItemInfoNum(); ++item) {
                items->select_item(item);
                runFrames(1);
                faults = layoutFaults(*running, name, checked);
                EXPECT_TRUE(faults.empty()) << where << " with item " << item << " tapped:\n" << faults;
            }
        }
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
