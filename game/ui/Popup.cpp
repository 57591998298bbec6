#include "game/ui/Popup.h"

#include <nlohmann/json.hpp>

#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/ui/QNUIButton.h"
#include "game/ui/QNUIView.h"

namespace game {

namespace {
bool PlaysShow(const QNUIView& v) {
    return v.UseShowBehavior && v.ShowBehavior.Animation.IsEnabled();
}
bool PlaysHide(const QNUIView& v) {
    return v.UseHideBehavior && v.HideBehavior.Animation.IsEnabled();
}
}  // namespace

void PopupBase::Awake() {
    if (popup) {
        popup->ShowBehavior.onCallback_Completed.AddListener([this] { ShowCompleted(); }, this);
        popup->HideBehavior.onCallback_Completed.AddListener([this] { HideCompleted(); }, this);
    } else {
        engine::LogWarning("Popup \"" + gameObject().Path() + "\" has no popup panel");
    }
    if (btnClose)
        btnClose->OnPointerClickCallBack_Completed.AddListener([this] { TouchClose(); }, this);
    // Switched off here rather than by its builder: a scene's build wakes its objects only at
    // its end, and an object switched off before waking would never publish its instance.
    if (startClosed && state == State::Closed) gameObject().SetActive(false);
}

void PopupBase::OnDestroy() {
    // The lists belong to the panel and the button; drop what this popup added to them.
    if (popup) {
        popup->ShowBehavior.onCallback_Completed.RemoveListenersOf(this);
        popup->HideBehavior.onCallback_Completed.RemoveListenersOf(this);
    }
    if (btnClose) btnClose->OnPointerClickCallBack_Completed.RemoveListenersOf(this);
}

void PopupBase::Open() {
    if (state == State::Closing) {
        engine::Log("Popup \"" + gameObject().Path() + "\" opened while closing (\"" + closeReason +
                    "\"): the close is cancelled");
        pendingFollowUp = nullptr;
    }
    ++closeSerial;  // no running hide finishes this opening
    gameObject().SetActive(true);
    state = State::Opening;
    LockBesideThePanel();
    if (background) background->ShowView();
    if (!popup) {
        ShowCompleted();
        return;
    }
    popup->ShowView();
    OnOpen();
    if (!PlaysShow(*popup)) ShowCompleted();
}

void PopupBase::ShowCompleted() {
    if (state != State::Opening) return;
    state = State::Open;
    // A lock taken meanwhile (a button tapped during the entrance that waits for an ad) stays.
    if (lockedBesidePanel) Lock(false);
}

void PopupBase::Close(std::string reason, engine::Function<void()> followUp) {
    if (state == State::Closing || state == State::Closed) {
        engine::Log("Popup \"" + gameObject().Path() + "\": close (\"" + reason + "\") ignored, " +
                    (state == State::Closing ? "already closing" : "not open"));
        return;
    }
    closeReason = std::move(reason);
    pendingFollowUp = std::move(followUp);
    state = State::Closing;
    const uint64_t serial = ++closeSerial;
    Lock(true);
    if (background) background->HideView();
    if (!popup || !PlaysHide(*popup)) {
        if (popup) popup->HideView();
        StartRoutine(FinishNextFrame(serial));
        return;
    }
    const bool wasHiding = popup->IsHiding();
    popup->HideView();
    if (wasHiding && !hidesRunning.empty())
        hidesRunning.back() = serial;  // the hide under way serves this close now
    else
        hidesRunning.push_back(serial);
}

void PopupBase::HideCompleted() {
    if (hidesRunning.empty()) return;
    const uint64_t serial = hidesRunning.front();
    hidesRunning.pop_front();
    if (state == State::Closing && serial == closeSerial) FinishClose();
}

engine::Routine PopupBase::FinishNextFrame(uint64_t serial) {
    co_await engine::NextFrame{};
    if (state == State::Closing && serial == closeSerial) FinishClose();
}

void PopupBase::FinishClose() {
    state = State::Closed;
    Lock(false);
    OnClosed(closeReason);
    auto followUp = std::move(pendingFollowUp);
    pendingFollowUp = nullptr;
    if (followUp) followUp();
    // A follow-up may open this popup again (or destroy it); only a closed one goes away.
    if (state == State::Closed && !IsDestroying()) gameObject().SetActive(false);
}

void PopupBase::Lock(bool locked) {
    lockedBesidePanel = false;
    if (!lockGroup) return;
    lockGroup->transform().SetAsLastSibling();
    lockGroup->SetActive(locked);
}

void PopupBase::LockBesideThePanel() {
    engine::Transform* panel = popup ? &popup->transform() : nullptr;
    if (!lockGroup || !panel || panel->Parent() != lockGroup->transform().Parent()) {
        Lock(true);
        return;
    }
    // Just under the panel: what the panel draws takes taps as it comes in (a button drawn is
    // a button that works), and every tap beside it is swallowed.
    engine::Transform& lock = lockGroup->transform();
    lock.SetAsLastSibling();
    lock.SetSiblingIndex(panel->GetSiblingIndex());
    lockGroup->SetActive(true);
    lockedBesidePanel = true;
}

void PopupBase::OnDisable() {
    // Switched off from outside (the scene goes away) mid-animation: the animations' listeners
    // will not come, so nothing is pending any more.
    if (state == State::Opening || state == State::Closing) {
        if (pendingFollowUp)
            engine::LogWarning("Popup \"" + gameObject().Path() +
                               "\" switched off while closing: its follow-up is dropped");
        pendingFollowUp = nullptr;
        hidesRunning.clear();
        state = State::Closed;
    }
}

void PopupBase::Inspect(nlohmann::json& fields) const {
    static const char* NAMES[] = {"closed", "opening", "open", "closing"};
    fields["state"] = NAMES[int(state)];
    fields["closeReason"] = closeReason;
    fields["locked"] = lockGroup && lockGroup->ActiveSelf();
}

QNUIButton* PopupBase::BackButton() const {
    return btnClose.Get();
}

bool PopupBase::Back() {
    QNUIButton* button = BackButton();
    const bool locked = lockGroup && lockGroup->ActiveInHierarchy();
    if (state == State::Closing || locked || !button || !button->gameObject().ActiveInHierarchy() ||
        !button->Interactable()) {
        engine::Log("Popup \"" + gameObject().Path() + "\": back waits (" +
                    (state == State::Closing ? "closing"
                     : locked                ? "locked"
                     : !button               ? "no close button"
                                             : "its close is not offered now") +
                    ")");
        return false;
    }
    engine::Log("Popup \"" + gameObject().Path() + "\": back taps " + button->gameObject().Name());
    button->OnPointerClick();
    return true;
}

std::vector<PopupBase*> PopupsUp() {
    std::vector<PopupBase*> up;
    for (engine::Scene* scene :
         {&engine::SceneManager::GetActiveScene(), &engine::SceneManager::PersistentScene()})
        for (engine::GameObject* root : scene->GetRootGameObjects())
            for (PopupBase* popup : root->GetComponentsInChildren<PopupBase>(true))
                if (popup->gameObject().ActiveInHierarchy()) up.push_back(popup);
    return up;
}

bool BackToTopmostPopup() {
    std::vector<PopupBase*> up = PopupsUp();
    if (up.empty()) return false;
    up.back()->Back();
    return true;
}

}  // namespace game
