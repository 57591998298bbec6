// The popup convention, written once. A popup is a component on its own object with:
//   popup      a panel carrying a QNUIView (the part that pops in and out),
//   lockGroup  an object covering the screen that swallows taps while the popup animates or
//              waits for an ad,
//   btnClose   (optional) its close button,
// and a static `instance` where others reach it (Popup<T> below). Opening activates the
// popup's object and shows the panel; closing records the reason, activates lockGroup, hides
// the panel and does the follow-up (resume, open the next popup, load a scene) in the panel's
// hide-completed listener, which finally deactivates the popup's object:
//
//     class PausePopup : public Popup<PausePopup> {
//       protected:
//         void OnOpen() override { ... reveal the parts ... }
//     };
//     PausePopup::instance->Open();
//     PausePopup::instance->Close("home", [] { SceneManager::LoadScene("Menu"); });
//
// The scene kit (SceneKit.h) builds the object tree and wires these fields.
//
// Back (the phone's back key, Escape, the browser's back) over popups: BackToTopmostPopup
// finds the popup drawn in front of all others and does what a tap on its close button would
// (BackButton: btnClose unless a popup names another); a popup whose close is hidden, or that
// is locked while it animates or waits for an ad, makes back wait - nothing happens. So any
// popup with a close button gets back without code of its own.
//
// While the panel comes in, lockGroup stands just under it: the buttons it already draws take
// taps (a tap on a button coming in is never lost) and taps beside it are swallowed. While
// it closes, and while Lock(true) holds (an ad), lockGroup covers everything, the panel too.
//
// Calls that cross an animation: Close while the popup opens hides it from where it is; a
// second Close while it closes is ignored (the first follow-up stands); Open while it closes
// cancels the close - its follow-up is dropped and the popup stays open. A panel without a
// usable hide animation still runs its follow-up, on the next frame.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Function.h"
#include "engine/core/Log.h"
#include "engine/render/Inspectable.h"

namespace game {

class QNUIButton;
class QNUIView;

class PopupBase : public engine::Component, public engine::Inspectable {
  public:
    engine::Ref<QNUIView> popup;
    engine::Ref<engine::GameObject> lockGroup;
    engine::Ref<QNUIButton> btnClose;
    engine::Ref<QNUIView> background;  // optional: a dimming sheet shown and hidden with it
    std::string closeReason;           // why it was last closed ("close", "buy", ...)
    // Whether the popup switches itself off when it wakes, closed until Open.
    bool startClosed = true;

    // Activates the popup and shows its panel; until the show completes only the panel takes
    // taps.
    void Open();
    // Hides the panel; `followUp` runs when the hide has completed, just before the popup's
    // object is deactivated.
    void Close(std::string reason, engine::Function<void()> followUp = {});
    // Swallows taps (while waiting for an ad) or lets them through again.
    void Lock(bool locked);

    bool IsOpen() const { return state == State::Opening || state == State::Open; }
    bool IsClosing() const { return state == State::Closing; }

    const char* InspectName() const override { return "Popup"; }
    void Inspect(nlohmann::json& fields) const override;

    // The reason a tap on btnClose closes with.
    static constexpr const char* CLOSE_REASON = "close";

    // The button back taps on this popup (btnClose by default); nullptr: back waits.
    virtual QNUIButton* BackButton() const;
    // What back does to this popup: taps BackButton when it is on screen and takes taps (true
    // then), else nothing (false: back waits for the popup).
    bool Back();

  protected:
    void Awake() override;
    void OnDestroy() override;
    // Called by Open after the panel's show has started: reveal the popup's parts.
    virtual void OnOpen() {}
    // Called by the close button: closes with CLOSE_REASON unless overridden.
    virtual void TouchClose() { Close(CLOSE_REASON); }
    // Called when the hide has completed, before the follow-up.
    virtual void OnClosed(const std::string& reason) { (void)reason; }

    void OnDisable() override;

  private:
    enum class State { Closed, Opening, Open, Closing };
    void ShowCompleted();
    void HideCompleted();
    void FinishClose();
    engine::Routine FinishNextFrame(uint64_t serial);
    // Puts lockGroup just under the panel (over everything else) for the entrance.
    void LockBesideThePanel();
    bool lockedBesidePanel = false;
    State state = State::Closed;
    engine::Function<void()> pendingFollowUp;
    uint64_t closeSerial = 0;
    // The close each running hide of the panel serves, oldest first (they end in that order):
    // a hide left over from a close that Open cancelled must not finish a later close.
    std::deque<uint64_t> hidesRunning;
};

// A popup class's static `instance`, set when the popup is created and empty once it is gone.
template <class T>
class Popup : public PopupBase {
  public:
    static inline engine::Ref<T> instance;

  protected:
    void Awake() override {
        instance = static_cast<T*>(this);
        PopupBase::Awake();
    }
};

// Opens this screen's popup of class P (its `instance`) through `open(popup)`. On a screen
// without one (a build or a test scene that leaves it out) nothing opens: one log line,
// "<who>: the <what> is not in this build", and false. Every screen opens the popups other
// parts of the game provide through here, so a missing one never leaves the caller stuck.
template <class P, class Open>
bool OpenPopup(const char* who, const char* what, Open&& open) {
    P* popup = P::instance.Get();
    if (!popup) {
        engine::Log(engine::Str(who, ": the ", what, " is not in this build"));
        return false;
    }
    open(*popup);
    return true;
}

// The popups up now (their objects active), in drawing order, the active scene's before the
// persistent scene's (its overlay canvas draws over every scene).
std::vector<PopupBase*> PopupsUp();
// Back over the popups (see the file comment): true when a popup is up (closed by back, or
// back waits for it), false when none is, so the screen beneath decides.
bool BackToTopmostPopup();

}  // namespace game
