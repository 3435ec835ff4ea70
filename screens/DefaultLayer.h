#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "screens/ModalOwner.h"
#include "screens/Screen.h"

namespace engine {
class ImageButton;
}

/// The startup screen, the first of every launch: over the startup picture it walks its steps
/// once, one step a frame (privacy consent in the consent region, the host's start-up call, the
/// first run's coins, the version check with the what's-new dialog, the review prompt), then loads
/// the shared sprite sheets, preloads the sound effects and fades to the title screen (or, where
/// the platform asks for tracking permission, sometimes to the tracking screen).
///
/// The work is split by topic: DefaultLayer.cpp holds the creation, the steps, the dialogs' choices
/// and the hand-over; DefaultLayerConsent.cpp builds the privacy consent dialog.
///
/// Main thread only.
class DefaultLayer : public engine::Layer, public Screen {
public:
    /// Where the startup stands (`step`).
    enum Step {
        kStepStart = 0,      ///< consent not yet decided in this launch
        kStepConsent = 1,    ///< the consent dialog (or the consent-required one) is shown
        kStepHostStart = 10, ///< consent settled; the host's start-up call is due
        kStepVersion = 20,   ///< the start-up call made; the version check is due
        kStepWhatsNew = 30,  ///< the what's-new dialog is shown
        kStepReview = 40,    ///< the review prompt is shown
        kStepHandOver = 50,  ///< every prompt done; the hand-over is due
        kStepDone = 99,      ///< the hand-over made; nothing more happens
    };

    /// The owner's numbers of this screen's dialogs.
    enum Kind { kKindConsent = 1, kKindConsentRequired = 2, kKindWhatsNew = 4, kKindReview = 5 };

    /// A new scene holding one startup screen (null when the startup picture is missing).
    [[nodiscard]] static engine::Ref<engine::Scene> scene();
    /// A new startup screen, or null when its picture is missing.
    [[nodiscard]] static engine::Ref<DefaultLayer> create();
    /// Starts decoding the startup picture on a worker thread, so that a launch can have it
    /// decoded while the display and the saved state start; creating the screen then takes it.
    static void prefetchPicture();

    /// The step machine, run every frame from the second frame on (the first only shows the
    /// picture) until the hand-over.
    void goGame(float dt);
    /// The consent dialog's privacy-policy link: opens the policy page; the dialog stays.
    void policyCallback(engine::ImageButton* sender);
    /// The consent dialog's disagree link: the consent-required dialog replaces it at once.
    void policyDisagreeCallback(engine::ImageButton* sender);

    /// The dialog pattern (see `ModalOwner`).
    void addModal() { modal_.addModal(); }
    void deleteModal() { modal_.deleteModal(); }
    void modal_appear(float dt) { modal_.modal_appear(dt); }
    void modal_disappear(float dt) { modal_.modal_disappear(dt); }
    void checkModal(float dt) { modal_.checkModal(dt); }

    /// Laid out again in place: the picture in the middle of the new area, covering its bars, and
    /// the open dialog over it; the steps go on where they were.
    engine::Ref<engine::Scene> relayOut() override;

    /// The dialog on screen (growing, open or shrinking), or null. Borrowed.
    ModalLayer* dialog() const { return modal_.modal(); }

    int step = kStepStart;

    DefaultLayer();

private:
    bool init();
    /// The consent dialog: the consent box with its text and two links over a dialog of kind 1.
    engine::Ref<ModalLayer> makeConsentDialog();
    /// Opens a dialog of one of the kinds with its texts.
    void showDialog(int kind);
    void onChoice(int kind, int button);
    void versionCheck();
    void handOver();
    void placePicture();

    ModalOwner modal_{*this};
    engine::Sprite* picture_ = nullptr;
};
