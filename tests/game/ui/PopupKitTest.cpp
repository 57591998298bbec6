// The scene kit and the popup form: what BuildPopup makes, opening and closing through taps
// with the lock and the follow-up, and calls that cross the animations.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/automation/Inspector.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "game/ui/SceneKit.h"
#include "tests/game/ui/UiToolkitFixture.h"

namespace uitoolkit {
namespace {

using game::PopupBase;
using game::kit::PopupParts;

class TestPopup : public game::Popup<TestPopup> {
  public:
    int opened = 0;
    std::vector<std::string> closed;

  protected:
    void OnOpen() override { ++opened; }
    void OnClosed(const std::string& reason) override { closed.push_back(reason); }
};

class NextPopup : public game::Popup<NextPopup> {};

struct PopupKitTest : UiToolkitTest {
    TestPopup* popup = nullptr;
    game::QNUIButton* btnBuy = nullptr;
    int buys = 0;

    void Build(game::kit::PopupDesc desc = {.name = "TestPopup", .title = "Shop"}) {
        popup = game::kit::BuildPopup<TestPopup>(
            &canvas->transform(), desc, [this](TestPopup&, const PopupParts& parts) {
                btnBuy = game::kit::Button(&parts.content->transform(),
                                           {.name = "BtnBuy",
                                            .place = {.position = {0, -200}},
                                            .caption = "Buy",
                                            .onClick = [this] { ++buys; }});
            });
    }
    GameObject* Lock() const { return popup->lockGroup.Get(); }
    // The shown object at `path` in `scene` (nullptr when none is listed with "active": true).
    static const nlohmann::json* Find(const nlohmann::json& scene, const std::string& path) {
        for (const auto& o : scene["objects"])
            if (o["path"] == path && o["active"] == true) return &o;
        return nullptr;
    }
};

TEST_F(PopupKitTest, BuildPopupMakesTheFormClosedAndReachable) {
    Build();
    ASSERT_EQ(TestPopup::instance.Get(), popup);
    EXPECT_FALSE(popup->gameObject().ActiveSelf()) << "closed until opened";
    ASSERT_TRUE(popup->popup);
    EXPECT_EQ(popup->popup->gameObject().Name(), "popup");
    EXPECT_TRUE(popup->popup->UseShowBehavior && popup->popup->UseHideBehavior);
    ASSERT_TRUE(popup->btnClose);
    ASSERT_TRUE(Lock());
    EXPECT_FALSE(Lock()->ActiveSelf());

    popup->Open();
    Headless::Advance(1);
    const nlohmann::json scene = engine::Inspector::DescribeScene();
    const auto* root = Find(scene, "Canvas/TestPopup");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ((*root)["fields"]["Popup"]["state"], "open");
    const auto* panel = Find(scene, "Canvas/TestPopup/popup");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ((*panel)["fields"]["QNUIView"]["visibility"], "Visible");
    const auto* buy = Find(scene, "Canvas/TestPopup/popup/Content/BtnBuy");
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ((*buy)["fields"]["QNUIButton"]["interactable"], true);
    EXPECT_NE(Find(scene, "Canvas/TestPopup/popup/BtnClose"), nullptr);
    EXPECT_NE(Find(scene, "Canvas/TestPopup/popup/Header/TxtTitle"), nullptr);

    Destroy(&popup->gameObject());
    Headless::Step();
    EXPECT_FALSE(TestPopup::instance);
}

TEST_F(PopupKitTest, APopupBuiltInsideASceneBuildIsReachableAndClosedOnceItWakes) {
    {
        BuildScope sceneBuild;  // as SceneManager builds a scene
        Build();
        EXPECT_FALSE(TestPopup::instance) << "not awake yet";
    }
    ASSERT_EQ(TestPopup::instance.Get(), popup);
    EXPECT_FALSE(popup->gameObject().ActiveSelf());
    popup->Open();
    Headless::Advance(1);
    EXPECT_TRUE(popup->popup->IsVisible());
    EXPECT_NEAR(popup->popup->transform().LocalScale().x, 1, 1e-5);
}

// While the panel comes in, the lock stands under it: a drawn button takes its tap (none is
// lost to the entrance) and a tap beside the panel reaches nothing below. While it closes,
// the lock covers the panel too.
TEST_F(PopupKitTest, ItsDrawnButtonsTakeTapsAsItOpensAndTheCloseFollowUpRunsBeforeItGoes) {
    int below = 0;
    game::QNUIButton* under =
        game::kit::Button(&canvas->transform(),
                          {.name = "Below",
                           .place = {.anchor = {0, 0}, .position = {90, 90}, .size = {120, 120}},
                           .caption = "Below",
                           .onClick = [&] { ++below; }});
    under->transform().SetAsFirstSibling();
    Build();
    Headless::Step();
    popup->Open();
    EXPECT_TRUE(Lock()->ActiveSelf());
    EXPECT_LT(Lock()->transform().GetSiblingIndex(), popup->popup->transform().GetSiblingIndex())
        << "under the panel while it opens";
    Headless::Step(3);
    ASSERT_TRUE(popup->popup->IsShowing());
    Tap(&btnBuy->gameObject());  // mid-show: the drawn button takes it
    Tap(&under->gameObject());   // beside the panel: swallowed
    Headless::Advance(1);
    EXPECT_EQ(buys, 1);
    EXPECT_EQ(below, 0);
    EXPECT_FALSE(Lock()->ActiveSelf()) << "unlocked once shown";
    EXPECT_EQ(popup->opened, 1);

    Tap(&btnBuy->gameObject());
    Headless::Advance(0.5);
    EXPECT_EQ(buys, 2);

    bool activeInFollowUp = false;
    int followUps = 0;
    Tap(&popup->btnClose->gameObject());
    Headless::Advance(0.3);  // the button's punch, then the close starts
    EXPECT_TRUE(popup->IsClosing());
    EXPECT_EQ(popup->closeReason, PopupBase::CLOSE_REASON);
    EXPECT_TRUE(Lock()->ActiveSelf());
    popup->Close("again", [&] { ++followUps; });  // ignored: already closing
    Headless::Advance(1);
    EXPECT_FALSE(popup->gameObject().ActiveSelf());
    EXPECT_EQ(popup->closed, std::vector<std::string>{"close"});
    EXPECT_EQ(followUps, 0);

    popup->Open();
    Headless::Advance(1);
    popup->Close("buy", [&] {
        ++followUps;
        activeInFollowUp = popup->gameObject().ActiveSelf();
    });
    Headless::Advance(0.1);
    EXPECT_EQ(followUps, 0);
    Headless::Advance(1);
    EXPECT_EQ(followUps, 1);
    EXPECT_TRUE(activeInFollowUp) << "the follow-up runs before the popup goes";
    EXPECT_FALSE(popup->gameObject().ActiveSelf());
    EXPECT_FALSE(Lock()->ActiveSelf());
}

TEST_F(PopupKitTest, OpeningWhileItClosesCancelsTheCloseAndALaterCloseWaitsForItsOwnHide) {
    Build();
    Headless::Step();
    popup->Open();
    Headless::Advance(1);
    int first = 0, second = 0;
    popup->Close("first", [&] { ++first; });
    Headless::Advance(0.1);
    popup->Open();
    Headless::Advance(0.05);
    popup->Close("second", [&] { ++second; });
    // The first hide ends about now; the second one has most of its time to go.
    Headless::Advance(0.15);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(popup->IsClosing());
    Headless::Advance(1);
    EXPECT_EQ(first, 0) << "a cancelled close never follows up";
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(popup->gameObject().ActiveSelf());

    popup->Open();
    Headless::Advance(0.1);
    popup->Close("x", [&] { ++first; });
    popup->Open();
    Headless::Advance(1.5);
    EXPECT_TRUE(popup->gameObject().ActiveSelf()) << "the last call was Open";
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_TRUE(popup->popup->IsVisible());
    EXPECT_FALSE(Lock()->ActiveSelf());
    EXPECT_EQ(first, 0);
}

TEST_F(PopupKitTest, AFollowUpMayOpenTheNextPopupOrThisOneAgain) {
    Build();
    auto* next = game::kit::BuildPopup<NextPopup>(&canvas->transform(), {.name = "Next"});
    Headless::Step();
    popup->Open();
    Headless::Advance(1);
    popup->Close("next", [next] { next->Open(); });
    Headless::Advance(1);
    EXPECT_FALSE(popup->gameObject().ActiveSelf());
    EXPECT_TRUE(next->IsOpen());
    popup->Open();
    Headless::Advance(1);
    popup->Close("again", [this] { popup->Open(); });
    Headless::Advance(1.5);
    EXPECT_TRUE(popup->gameObject().ActiveSelf());
    EXPECT_TRUE(popup->IsOpen());
}

TEST_F(PopupKitTest, APanelWithoutHideAnimationStillFollowsUp) {
    Build({.name = "Plain", .view = {.show = "", .hide = ""}});
    Headless::Step();
    popup->Open();
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_FALSE(Lock()->ActiveSelf()) << "nothing to wait for";
    int followUps = 0;
    popup->Close("done", [&] { ++followUps; });
    EXPECT_EQ(followUps, 0) << "never within the call";
    Headless::Step(2);
    EXPECT_EQ(followUps, 1);
    EXPECT_FALSE(popup->gameObject().ActiveSelf());
}

TEST_F(PopupKitTest, SwitchedOffFromOutsideWhileClosingDropsTheFollowUp) {
    Build();
    Headless::Step();
    popup->Open();
    Headless::Advance(1);
    int followUps = 0;
    popup->Close("gone", [&] { ++followUps; });
    Headless::Advance(0.1);
    canvas->SetActive(false);
    Headless::Advance(1);
    canvas->SetActive(true);
    Headless::Advance(1);
    EXPECT_EQ(followUps, 0);
    popup->Open();  // and it opens normally afterwards
    Headless::Advance(1);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_TRUE(popup->popup->IsVisible());
}

TEST_F(PopupKitTest, WidgetDescriptorsFillInTheirDefaults) {
    game::QNUIButton* button = game::kit::Button(&canvas->transform(), {.caption = "Go"});
    auto* image = button->gameObject().GetComponent<ui::Image>();
    EXPECT_EQ(image->type, ui::ImageType::Sliced);
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->Border().left, 44);
    EXPECT_EQ(button->gameObject().GetComponent<ui::RectTransform>()->sizeDelta, (Vec2{360, 140}));
    ASSERT_NE(button->transform().Find("Caption"), nullptr);
    EXPECT_TRUE(button->OnPointerClick_QNUIButtonBehavior.uiAnimationData);
    auto* grey = game::kit::Button(&canvas->transform(), {.interactable = false});
    EXPECT_FALSE(grey->Interactable());

    ui::Text* text = game::kit::Label(&canvas->transform(), {.text = "Hello"});
    EXPECT_FALSE(text->raycastTarget);
    EXPECT_EQ(text->fontSize, 48);
}

TEST(SceneKitSlices, MatchTheArtManifest) {
    std::ifstream file(std::string(TILE_ASSETS_DIR) + "/art-manifest.json");
    ASSERT_TRUE(file);
    const nlohmann::json manifest = nlohmann::json::parse(file);
    int checked = 0;
    for (const auto& image : manifest["images"]) {
        if (!image.contains("slice")) continue;
        std::string path = image["path"];
        path = path.substr(0, path.size() - 4);  // without ".png"
        engine::SpriteBorder b = game::kit::SliceOf(path);
        if (!b.Any()) continue;  // a picture the kit does not slice
        SCOPED_TRACE(path);
        EXPECT_EQ(b.left, image["slice"]["left"]);
        EXPECT_EQ(b.right, image["slice"]["right"]);
        EXPECT_EQ(b.top, image["slice"]["top"]);
        EXPECT_EQ(b.bottom, image["slice"]["bottom"]);
        ++checked;
    }
    EXPECT_GE(checked, 10);
}

}  // namespace
}  // namespace uitoolkit
