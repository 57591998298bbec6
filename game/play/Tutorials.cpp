// The booster introductions of levels 2, 3 and 4 and the wheel offered at level 5.
//
// An introduction on screen is one of Config's isShowTut2 ... isShowTut4 together with its
// level's check (CheckTutorial_2 ... _4, which also says its flag is unset); while it holds,
// the board's tiles ignore taps and the finger and the score stands still. Its overlay is a
// sibling after the booster buttons that dims the screen, with the booster's button brought in
// front of it (the last sibling); the overlay takes no taps, so the other controls (pause, the
// wheel, the other boosters) work as ever. A tap on the button that does not end the
// introduction (none left, say, which opens the purchase popup) leaves it on screen with its
// pointer.
//
// The pointer over the button is the level screen's hand (ShowHandGuide), on its layer above
// the footer; a tap that does not end the introduction leaves it there (HideTut_HandGuide).
//
// A button brought to the front goes back to the place it had among its siblings, recorded
// when it was moved, rather than to a fixed index, so a footer with other children keeps
// its order.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/data/Config.h"
#include "game/play/GamePlayManager.h"
#include "game/ui/QNUIButton.h"

namespace game {

namespace {

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

const char* GamePlayManager::ShowingTutorial() const {
    if (Config::isShowTut2 && Config::CheckTutorial_2()) return Config::TUT_2;
    if (Config::isShowTut3 && Config::CheckTutorial_3()) return Config::TUT_3;
    if (Config::isShowTut4 && Config::CheckTutorial_4()) return Config::TUT_4;
    return nullptr;
}

void GamePlayManager::BringTutorialButtonToFront(QNUIButton* button) {
    if (!button) return;
    engine::Transform& t = button->transform();
    if (tutButtonIndex < 0) tutButtonIndex = t.GetSiblingIndex();
    t.SetAsLastSibling();
}

void GamePlayManager::PutTutorialButtonBack(QNUIButton* button) {
    if (!button || tutButtonIndex < 0) return;
    button->transform().SetSiblingIndex(tutButtonIndex);
    tutButtonIndex = -1;
}

// ---- Undo (level 2) ----

void GamePlayManager::ShowTut2() {
    // Called for every tile put into the bar while the introduction is due; the first call
    // shows it, later ones only point again.
    if (!Config::CheckTutorial_2()) return;
    Config::isShowTut2 = true;
    BringTutorialButtonToFront(BoosterButton(ITEMHELP_TYPE::UNDO));
    SetActive(tut2Obj.Get(), true);
    ShowTut2_HandGuild();
}

void GamePlayManager::HideTut2() {
    Config::isShowTut2 = false;
    HideTut_HandGuide();
    SetActive(tut2Obj.Get(), false);
    PutTutorialButtonBack(BoosterButton(ITEMHELP_TYPE::UNDO));
    Config::SetTut_2_Finished();
    engine::Log("GamePlayManager: the undo introduction is done");
}

void GamePlayManager::ShowTut2_HandGuild() {
    ShowHandGuide(BoosterButton(ITEMHELP_TYPE::UNDO));
}

// ---- Hint (level 3) ----

void GamePlayManager::ShowTut3() {
    if (!Config::CheckTutorial_3()) return;
    Config::isShowTut3 = true;
    BringTutorialButtonToFront(BoosterButton(ITEMHELP_TYPE::SUGGEST));
    SetActive(tut3Obj.Get(), true);
    ShowTut3_HandGuild();
}

void GamePlayManager::HideTut3() {
    Config::isShowTut3 = false;
    HideTut_HandGuide();
    SetActive(tut3Obj.Get(), false);
    PutTutorialButtonBack(BoosterButton(ITEMHELP_TYPE::SUGGEST));
    Config::SetTut_3_Finished();
    engine::Log("GamePlayManager: the hint introduction is done");
}

void GamePlayManager::ShowTut3_HandGuild() {
    ShowHandGuide(BoosterButton(ITEMHELP_TYPE::SUGGEST));
}

// ---- Shuffle (level 4) ----

void GamePlayManager::ShowTut4() {
    if (!Config::CheckTutorial_4()) return;
    Config::isShowTut4 = true;
    BringTutorialButtonToFront(BoosterButton(ITEMHELP_TYPE::SHUFFLE));
    SetActive(tut4Obj.Get(), true);
    ShowTut4_HandGuild();
}

void GamePlayManager::HideTut4() {
    Config::isShowTut4 = false;
    HideTut_HandGuide();
    SetActive(tut4Obj.Get(), false);
    PutTutorialButtonBack(BoosterButton(ITEMHELP_TYPE::SHUFFLE));
    Config::SetTut_4_Finished();
    engine::Log("GamePlayManager: the shuffle introduction is done");
}

void GamePlayManager::ShowTut4_HandGuild() {
    ShowHandGuide(BoosterButton(ITEMHELP_TYPE::SHUFFLE));
}

// ---- The wheel at level 5 ----

void GamePlayManager::ShowTutSpin_Level5() {
    if (level != 5 || Config::GetTut_Finished(TUT::TUT_TOUCHSPIN_LEVEL5) ||
        !Config::CheckSpinAvaiable())
        return;
    OpenSpinPopup();
    // The flag is stored once the wheel is open (the state is then SHOP): a build or a screen
    // without the wheel offers it again at a later start of level 5.
    if (Config::gameState == GAME_STATE::SHOP) {
        Config::SetTut_Finished(TUT::TUT_TOUCHSPIN_LEVEL5);
        engine::Log("GamePlayManager: the wheel is offered at level 5, once");
    }
}

// ---- Leaving and inspection ----

void GamePlayManager::EndTutorialsOnLeave() {
    // The flags say what is on screen; with the screen gone nothing is, and a next level
    // screen must not find its tiles held before its own introduction shows.
    Config::isShowTut2 = false;
    Config::isShowTut3 = false;
    Config::isShowTut4 = false;
}

void GamePlayManager::InspectTutorials(nlohmann::json& fields) const {
    const char* showing = ShowingTutorial();
    QNUIButton* target = handGuild ? handTarget.Get() : nullptr;
    fields["tutorial"] = {
        {"showing", showing ? nlohmann::json(showing) : nlohmann::json()},
        {"flags",
         {{Config::TUT_1, Config::GetTut_1_Finished()},
          {Config::TUT_2, Config::GetTut_2_Finished()},
          {Config::TUT_3, Config::GetTut_3_Finished()},
          {Config::TUT_4, Config::GetTut_4_Finished()},
          {ToString(TUT::TUT_TOUCHSPIN_LEVEL5),
           Config::GetTut_Finished(TUT::TUT_TOUCHSPIN_LEVEL5)}}},
        {"hand", target ? nlohmann::json(target->gameObject().Name()) : nlohmann::json()}};
}

}  // namespace game
