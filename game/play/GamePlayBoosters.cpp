// The level screen's booster buttons: their badges, lock marks and tap handlers.
//
// Counts are read from the store at each use. Undo and shuffle take their booster when the
// tap is handled; the hint is taken only when the board reports that it found one
// (SetSuggestSuccess), so a hint tap that finds nothing costs nothing.
//
// The handlers run when a tap's animation has ended, a moment after the finger lifted. In
// that moment the level may have been won or lost (the buttons are then no longer
// interactable, but the tap had already passed), so a handler does nothing unless the level
// is being played: a late tap never opens the purchase popup over the win screen nor turns
// the state from WIN back to SHOP. Such a tap's own short disable also ends after the level
// ended and sets its button interactable again, so the handler greys the controls out anew.
//
// A tap on a booster with none left offers one: for coins (BuyItemPopup), or, every third
// time in a row that the player runs out without buying or being granted one
// (Config::countShowFreeItem against Config::INTERVAL_SHOW_FREEITEM_POPUP), for a rewarded
// video (FreeItemPopup), so a player who does not buy still gets a way on. The video offer
// opens also when no video is ready; it then says "No Video Available!" and play goes on
// when it closes.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/boosters/BoosterOperations.h"
#include "game/data/Config.h"
#include "game/play/ButtonItemLockManager.h"
#include "game/play/BuyItemPopup.h"
#include "game/play/FreeItemPopup.h"
#include "game/play/GamePlayManager.h"
#include "game/screens/meta/ShopPopup2.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/GameHub.h"
#include "game/ui/Popup.h"
#include "game/ui/QNUIButton.h"

namespace game {

namespace {

constexpr ITEMHELP_TYPE BOOSTERS[] = {ITEMHELP_TYPE::UNDO, ITEMHELP_TYPE::SUGGEST,
                                      ITEMHELP_TYPE::SHUFFLE};

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

void LogUsePowerUp(const char* type, int level) {
    if (auto* analytics = GameHub::AnalyticsIfAny()) analytics->LogUsePowerUp(type, level);
}

ButtonItemLockManager* LockOf(QNUIButton* button) {
    return button ? button->gameObject().GetComponent<ButtonItemLockManager>() : nullptr;
}

}  // namespace

int GamePlayManager::UnlockLevel(ITEMHELP_TYPE type) {
    switch (type) {
        case ITEMHELP_TYPE::UNDO:
            return UNLOCK_LEVEL_UNDO;
        case ITEMHELP_TYPE::SUGGEST:
            return UNLOCK_LEVEL_SUGGEST;
        case ITEMHELP_TYPE::SHUFFLE:
            return UNLOCK_LEVEL_SHUFFLE;
    }
    return UNLOCK_LEVEL_SHUFFLE;
}

QNUIButton* GamePlayManager::BoosterButton(ITEMHELP_TYPE type) const {
    switch (type) {
        case ITEMHELP_TYPE::UNDO:
            return btnUndo.Get();
        case ITEMHELP_TYPE::SUGGEST:
            return btnSuggest.Get();
        case ITEMHELP_TYPE::SHUFFLE:
            return btnShuffle.Get();
    }
    return nullptr;
}

void GamePlayManager::AttachBoosterHandlers() {
    auto attach = [this](QNUIButton* button, void (GamePlayManager::*handler)()) {
        if (!button) return;
        button->OnPointerClickCallBack_Completed.RemoveListenersOf(this);
        button->OnPointerClickCallBack_Completed.AddListener(
            [this, handler] { (this->*handler)(); }, this);
    };
    attach(btnUndo.Get(), &GamePlayManager::TouchUndo);
    attach(btnSuggest.Get(), &GamePlayManager::TouchSuggest);
    attach(btnShuffle.Get(), &GamePlayManager::TouchShuffle);
}

void GamePlayManager::LockBoostersByLevel() {
    for (ITEMHELP_TYPE type : BOOSTERS) {
        QNUIButton* button = BoosterButton(type);
        if (!button) continue;
        const bool locked = level < UnlockLevel(type);
        button->SetInteractable(!locked);
        if (auto* lock = LockOf(button)) lock->ShowButtonItem_Lock(locked);
    }
}

void GamePlayManager::UpdateBadge(ITEMHELP_TYPE type) {
    engine::ui::Text* count = nullptr;
    engine::GameObject* plus = nullptr;
    switch (type) {
        case ITEMHELP_TYPE::UNDO:
            count = txtUndoCount.Get(), plus = txtUndoAdd.Get();
            break;
        case ITEMHELP_TYPE::SUGGEST:
            count = txtSuggestCount.Get(), plus = txtSuggestAdd.Get();
            break;
        case ITEMHELP_TYPE::SHUFFLE:
            count = txtShuffleCount.Get(), plus = txtShuffleAdd.Get();
            break;
    }
    const int owned = Config::GetCount_ItemHelp(type);
    if (count) {
        count->SetText(std::to_string(owned));
        count->gameObject().SetActive(true);
    }
    SetActive(plus, false);
    if (owned != 0) {
        if (auto* lock = LockOf(BoosterButton(type)))
            lock->ShowButtonItem_Lock(level < UnlockLevel(type));
        return;
    }
    // None left: the plus badge in place of the number; the lock marks stay as they are.
    SetActive(plus, true);
    if (count) {
        count->gameObject().SetActive(false);
        count->SetText("+");
    }
}

void GamePlayManager::SetUpdate_CountItem() {
    bool allOwned = true;
    for (ITEMHELP_TYPE type : BOOSTERS) {
        UpdateBadge(type);
        if (Config::GetCount_ItemHelp(type) == 0) allOwned = false;
    }
    if (allOwned) Config::countShowFreeItem = 0;
}

bool GamePlayManager::TakesBoosterTaps() {
    if (Config::gameState == GAME_STATE::PLAYING) return true;
    if (Config::gameState == GAME_STATE::WIN || Config::gameState == GAME_STATE::LOSE)
        SetFinishedGame();
    return false;
}

void GamePlayManager::TouchUndo() {
    if (!TakesBoosterTaps()) return;
    GameLevelManager* board = GameLevelManager::instance.Get();
    const int owned = Config::GetCount_ItemHelp(ITEMHELP_TYPE::UNDO);
    if (board && board->CheckUndoAvaiable() && owned > 0) {
        board->SetUndo();
        Config::SetCount_ItemHelp(ITEMHELP_TYPE::UNDO, owned - 1);
        SetUpdate_CountItem();
        SetActive(objUndoBG.Get(), true);
        if (Config::CheckTutorial_2() && Config::isShowTut2) HideTut2();
        LogUsePowerUp(AnalyticsManager::POWERUP_UNDO, level);
    } else if (owned == 0) {
        OfferBooster(ITEMHELP_TYPE::UNDO);
    }
    // With undos left but nothing to undo, nothing happens.
    HideTut_HandGuide();
}

void GamePlayManager::TouchSuggest() {
    if (!TakesBoosterTaps()) return;
    if (Config::GetCount_ItemHelp(ITEMHELP_TYPE::SUGGEST) <= 0) {
        OfferBooster(ITEMHELP_TYPE::SUGGEST);
    } else {
        // The hint is taken by SetSuggestSuccess, once the board has found one.
        if (auto* board = GameLevelManager::instance.Get()) board->SetSuggest();
        if (Config::CheckTutorial_3() && Config::isShowTut3) HideTut3();
        LogUsePowerUp(AnalyticsManager::POWERUP_HINT, level);
    }
    HideTut_HandGuide();
}

void GamePlayManager::TouchShuffle() {
    if (!TakesBoosterTaps()) return;
    const int owned = Config::GetCount_ItemHelp(ITEMHELP_TYPE::SHUFFLE);
    if (owned <= 0) {
        OfferBooster(ITEMHELP_TYPE::SHUFFLE);
    } else {
        if (auto* board = GameLevelManager::instance.Get()) board->SetShuffle();
        Config::SetCount_ItemHelp(ITEMHELP_TYPE::SHUFFLE, owned - 1);
        SetUpdate_CountItem();
        SetActive(objShuffleBG.Get(), true);
        if (Config::CheckTutorial_4() && Config::isShowTut4) HideTut4();
        LogUsePowerUp(AnalyticsManager::POWERUP_SHUFFLE, level);
    }
    HideTut_HandGuide();
}

void GamePlayManager::SetSuggestSuccess() {
    int count = Config::GetCount_ItemHelp(ITEMHELP_TYPE::SUGGEST);
    Config::SetCount_ItemHelp(ITEMHELP_TYPE::SUGGEST, count > 0 ? count - 1 : 0);
    SetUpdate_CountItem();
    SetActive(objSuggestBG.Get(), true);
}

void GamePlayManager::SetFreeItem_Success() {
    Config::countShowFreeItem = 0;
    SetUpdate_CountItem();
}

void GamePlayManager::OpenBuyItemPopup(ITEMHELP_TYPE itemHelpType) {
    BuyItemPopup* popup = BuyItemPopup::instance.Get();
    if (!popup) {
        engine::LogWarning("GamePlayManager: the purchase popup is not on this screen");
        return;
    }
    if (!HoldPlay(GAME_STATE::SHOP, "the purchase popup")) return;
    popup->OpenBuyItemPopup(itemHelpType);
}

void GamePlayManager::OpenFreeItemPopup(ITEMHELP_TYPE itemHelpType) {
    FreeItemPopup* popup = FreeItemPopup::instance.Get();
    if (!popup) {
        engine::LogWarning("GamePlayManager: the free-booster popup is not on this screen");
        return;
    }
    if (!HoldPlay(GAME_STATE::SHOP, "the free-booster popup")) return;
    popup->OpenFreeItemPopup(itemHelpType);
}

void GamePlayManager::OfferBooster(ITEMHELP_TYPE itemHelpType) {
    // Every INTERVAL_SHOW_FREEITEM_POPUP-th time in a row that the player runs out without
    // buying, a video is offered instead; a purchase or a grant starts the count again.
    if (++Config::countShowFreeItem >= Config::INTERVAL_SHOW_FREEITEM_POPUP &&
        FreeItemPopup::instance) {
        Config::countShowFreeItem = 0;
        OpenFreeItemPopup(itemHelpType);
        return;
    }
    OpenBuyItemPopup(itemHelpType);
}

void GamePlayManager::OpenShopPopup() {
    if (ShopPopup2* shop = ShopPopup2::instance.Get())
        shop->OpenPopup();
    else
        engine::LogWarning("GamePlayManager: no coin shop on this screen");
}

void GamePlayManager::SetUnPause() {
    // The pause, the level list opened from it, and the booster popups resume with it.
    ResumePlay({GAME_STATE::PAUSE, GAME_STATE::SHOP}, "a popup");
}

void GamePlayManager::Inspect(nlohmann::json& fields) const {
    fields["level"] = level;
    fields["isRevive"] = isRevive;
    fields["gameState"] = ToString(Config::gameState);
    // The open popups of the level screen, in drawing order; "popup" is the topmost.
    nlohmann::json open = nlohmann::json::array();
    if (engine::GameObject* holder = popupHolder.Get())
        for (PopupBase* popup : holder->GetComponentsInChildren<PopupBase>(true))
            if (popup->gameObject().ActiveInHierarchy()) open.push_back(popup->InspectName());
    fields["popupsOpen"] = open;
    fields["popup"] = open.empty() ? nlohmann::json() : open.back();
    // The button the hand pointer stands over, or null.
    fields["handGuide"] = handGuild && handTarget ? nlohmann::json(handTarget->gameObject().Name())
                                                  : nlohmann::json();
    for (auto [name, button] :
         {std::pair{"pause", btnPause.Get()}, {"watchVideo", btnWatchVideo.Get()}})
        fields[name] = {{"interactable", button ? button->Interactable() : false},
                        {"active", button ? button->gameObject().ActiveInHierarchy() : false}};
    nlohmann::json boosters = nlohmann::json::object();
    for (ITEMHELP_TYPE type : BOOSTERS) {
        QNUIButton* button = BoosterButton(type);
        ButtonItemLockManager* lock = LockOf(button);
        engine::GameObject* plus = type == ITEMHELP_TYPE::UNDO      ? txtUndoAdd.Get()
                                   : type == ITEMHELP_TYPE::SUGGEST ? txtSuggestAdd.Get()
                                                                    : txtShuffleAdd.Get();
        boosters[ToString(type)] = {
            {"count", Config::GetCount_ItemHelp(type)},
            {"badge", plus && plus->ActiveSelf() ? "plus" : "count"},
            {"locked", lock ? lock->IsLocked() : false},
            {"interactable", button ? const_cast<QNUIButton*>(button)->Interactable() : false}};
    }
    fields["boosters"] = boosters;
    InspectTutorials(fields);
}

}  // namespace game
