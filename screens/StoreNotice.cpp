// The notice over any screen that the saved state cannot be written, and why.
#include "screens/StoreNotice.h"

#include "engine/core/Director.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "screens/ModalLayer.h"
#include "screens/ModalOwner.h"
#include "services/LocalizedString.h"

#include <cstdint>
#include <string>

namespace {

using Status = engine::SettingsStore::Status;

// Above every screen's own dialogs and panels.
constexpr int kNoticeZ = 3000;
constexpr int kNoticeKind = 0;

const char* messageFor(Status status) {
    switch (status) {
    case Status::Busy:
        return LocalizedString("Save_Failed_Busy", "他のアプリが使用中のため保存できません");
    case Status::ReadOnly:
        return LocalizedString("Save_Failed_ReadOnly", "書き込めない場所のため保存できません");
    case Status::Full:
        return LocalizedString("Save_Failed_Full", "空き容量がないため保存できません");
    case Status::Ok:
    case Status::Unavailable:
        break;
    }
    return LocalizedString("Save_Failed_Unavailable", "保存先を開けないため保存できません");
}

// The layer that holds the notice over the running scene, and grows, polls and shrinks it.
class StoreNoticeLayer : public engine::Layer {
public:
    StoreNoticeLayer() : modals_(*this) {}
    bool open(Status status) {
        return open(LocalizedString("Save_Failed", "保存できません"), messageFor(status));
    }
    // The saved file could not be read: the game starts over, and the file is kept at `keptAt`.
    bool openKeptAside(const std::string& keptAt) {
        const std::string text =
            std::string(LocalizedString("Save_Unreadable_Kept",
                                        "セーブデータを読めなかったので別の名前で残しました")) +
            "\n" + keptAt;
        return open(LocalizedString("Save_Unreadable", "セーブデータを読めません"), text.c_str());
    }

private:
    bool open(const char* title, const char* text) {
        setName("StoreNotice");
        return modals_.open(ModalLayer::create(kNoticeKind, title, text, {"OK"}));
    }

public:
private:
    ModalOwner modals_;
};

// The store last looked at and how many of its faults have been told.
struct Told {
    std::uint64_t store = 0;
    std::uint32_t faults = 0;
    bool keptAside = false;
};

Told& told() {
    static Told t;
    return t;
}

} // namespace

void StoreNotice::watch() {
    engine::Director::instance().scheduler().schedule(
        nullptr, [](float) { check(); }, 1.0f, "store_notice");
}

bool StoreNotice::check() {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    if (told().store != store.serial()) {
        told() = {store.serial(), 0};
    }
    if (store.status() != Status::Ok) {
        store.retry();
    }
    const bool keptAside = !store.movedAsidePath().empty() && !told().keptAside;
    const bool failing = store.status() != Status::Ok && store.faultCount() != told().faults;
    if (!keptAside && !failing) {
        return false;
    }
    engine::Director& director = engine::Director::instance();
    engine::Scene* scene = director.runningScene();
    // During a scene fade the dialog would leave with the old scene; the next step tells it.
    if (scene == nullptr || director.isTransitioning()) {
        return false;
    }
    engine::Ref<StoreNoticeLayer> notice = engine::makeRef<StoreNoticeLayer>();
    if (keptAside ? !notice->openKeptAside(store.movedAsidePath()) : !notice->open(store.status())) {
        return false;
    }
    scene->addChild(notice, kNoticeZ);
    if (keptAside) {
        told().keptAside = true;
    } else {
        told().faults = store.faultCount();
    }
    return true;
}
