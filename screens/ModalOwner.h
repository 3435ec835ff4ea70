#pragma once

#include "engine/base/Ref.h"
#include "screens/ModalLayer.h"

#include <functional>

namespace engine {
class Node;
}

/// The owner's side of a `ModalLayer`, written once: add the dialog, grow its panel, poll the
/// chosen button, shrink the panel and remove the dialog. A screen that opens dialogs holds one as
/// a member and forwards its own `addModal`, `checkModal`, `deleteModal`, `modal_appear` and
/// `modal_disappear` to it.
///
/// The steps run as schedules of the owning screen (keys "modal_appear", "checkModal",
/// "modal_disappear"), so they stop with the screen. The owner outlives this object's use: it is a
/// member of the owning node. Main thread only.
class ModalOwner {
public:
    /// What the owner does with a choice: the dialog's kind and the pressed button's index.
    using ChoiceHandler = std::function<void(int kind, int button)>;
    /// Who polls the chosen button: a scheduled `checkModal` (most screens), or the owner's own
    /// per-frame update (the main menu), in which case `checkModal` is never scheduled.
    enum class Polling { Scheduled, ByOwner };

    /// `owner` is the screen that shows the dialogs (borrowed; it holds this object).
    explicit ModalOwner(engine::Node& owner, Polling polling = Polling::Scheduled);
    ModalOwner(const ModalOwner&) = delete;
    ModalOwner& operator=(const ModalOwner&) = delete;

    /// Called by `checkModal` for each choice, after the button sound and before the dialog starts
    /// to close. Without one a choice just closes the dialog.
    void setChoiceHandler(ChoiceHandler handler) { onChoice_ = std::move(handler); }

    /// Opens `dialog` (`addModal`) unless one is open already; false (and `dialog` dropped) then,
    /// or when `dialog` is null.
    bool open(engine::Ref<ModalLayer> dialog);
    /// The open dialog (growing, live or shrinking), or null. Borrowed from the owner's children.
    ModalLayer* modal() const { return modal_.get(); }
    bool isOpen() const { return modal_ != nullptr; }

    /// Panel scale 0, buttons dead, the dialog added to the owner at z 1000, `modal_appear` every
    /// frame.
    void addModal();
    /// Each frame while a choice is awaited: with a button chosen, plays the button sound, sets the
    /// selection back to -1, hands the choice to the handler and closes the dialog.
    void checkModal(float dt);
    /// Buttons dead, `modal_disappear` every frame.
    void deleteModal();
    /// Grows the panel by 0.1 a frame; at 1 the buttons go live and polling starts (10 frames).
    void modal_appear(float dt);
    /// Shrinks the panel by 0.1 a frame; at 0 the dialog is removed and forgotten (10 frames).
    void modal_disappear(float dt);
    /// Removes the open dialog at once, without the closing animation, and stops every step.
    void dismissNow();

    static constexpr int kModalZ = 1000;
    static constexpr double kScaleStep = 0.1;

private:
    void stopSteps();

    engine::Node& owner_;
    Polling polling_;
    engine::Ref<ModalLayer> modal_;
    ChoiceHandler onChoice_;
};
