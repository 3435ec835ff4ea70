// A dialog's owner: adding it, growing its panel, polling the choice and taking it away.
#include "screens/ModalOwner.h"

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "services/Helper.h"

namespace {

constexpr const char* kAppear = "modal_appear";
constexpr const char* kCheck = "checkModal";
constexpr const char* kDisappear = "modal_disappear";

} // namespace

ModalOwner::ModalOwner(engine::Node& owner, Polling polling) : owner_(owner), polling_(polling) {}

bool ModalOwner::open(engine::Ref<ModalLayer> dialog) {
    if (!dialog || modal_) {
        return false;
    }
    modal_ = std::move(dialog);
    addModal();
    return true;
}

void ModalOwner::addModal() {
    if (!modal_) {
        return;
    }
    modal_->getPanel()->setScale(0.0f);
    modal_->setButtonsLive(false);
    if (modal_->parent() == nullptr) {
        owner_.addChild(modal_, kModalZ);
    }
    owner_.schedule([this](float dt) { modal_appear(dt); }, 0.0f, kAppear);
}

void ModalOwner::modal_appear(float) {
    if (!modal_) {
        return;
    }
    engine::Sprite* panel = modal_->getPanel();
    // The step is added in double precision and stored as float, so the panel reaches 1 on the
    // tenth frame.
    float s = static_cast<float>(static_cast<double>(panel->getScale()) + kScaleStep);
    if (s >= 1.0f) {
        owner_.unschedule(kAppear);
        modal_->setButtonsLive(true);
        if (polling_ == Polling::Scheduled) {
            owner_.schedule([this](float dt) { checkModal(dt); }, 0.0f, kCheck);
        }
        s = 1.0f;
    }
    panel->setScale(s);
}

void ModalOwner::checkModal(float) {
    if (!modal_ || modal_->getSelected() < 0) {
        return;
    }
    // Held for the call: the handler may replace the scene, which releases the owner's children.
    engine::Ref<ModalLayer> dialog = modal_;
    const int button = dialog->getSelected();
    Helper::playButton();
    dialog->setSelected(-1);
    if (onChoice_) {
        onChoice_(dialog->getKind(), button);
    }
    // The handler may have closed this dialog already (or removed it at once).
    if (modal_ == dialog && dialog->isButtonsLive()) {
        deleteModal();
    }
}

void ModalOwner::deleteModal() {
    if (!modal_) {
        return;
    }
    modal_->setButtonsLive(false);
    owner_.schedule([this](float dt) { modal_disappear(dt); }, 0.0f, kDisappear);
}

void ModalOwner::modal_disappear(float) {
    if (!modal_) {
        return;
    }
    engine::Sprite* panel = modal_->getPanel();
    const float s = static_cast<float>(static_cast<double>(panel->getScale()) - kScaleStep);
    if (s > 0.0f) {
        panel->setScale(s);
        return;
    }
    panel->setScale(0.0f);
    dismissNow();
}

void ModalOwner::dismissNow() {
    stopSteps();
    if (!modal_) {
        return;
    }
    engine::Ref<ModalLayer> dialog = std::move(modal_);
    modal_ = nullptr;
    dialog->removeFromParentAndCleanup(true);
}

void ModalOwner::stopSteps() {
    owner_.unschedule(kAppear);
    owner_.unschedule(kCheck);
    owner_.unschedule(kDisappear);
}
