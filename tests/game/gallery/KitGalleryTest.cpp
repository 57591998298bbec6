// The scene "KitGallery" on the headless backend: every widget of the kit is in the scene
// description with its fields, and taps by path reach the notice, the popup and the buttons.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/platform/headless/Headless.h"
#include "game/builders/gallery/KitGallery.h"
#include "tests/support/GameRun.h"
#include "tests/support/TapPath.h"

namespace {

using testsupport::FindInScene;
using testsupport::IsActiveInScene;
using testsupport::TapPath;

struct KitGalleryTest : testsupport::GameRunTest {
    void SetUp() override {
        GameRunTest::SetUp();
        game::RegisterKitGalleryScene();
        engine::SceneManager::LoadScene(game::KIT_GALLERY_SCENE_NAME);
        engine::Headless::Step(2);
    }
    static nlohmann::json Fields(const std::string& path, const char* component) {
        auto entry = FindInScene(path);
        EXPECT_TRUE(entry && (*entry)["active"].get<bool>()) << path << " is shown";
        if (!entry || !(*entry)["fields"].contains(component)) return {};
        return (*entry)["fields"][component];
    }
    static int Notices() {
        return Fields("Canvas/NotificationPopup", "NotificationPopup")["notices"];
    }
};

TEST_F(KitGalleryTest, EveryWidgetIsDescribed) {
    for (const char* path :
         {"Canvas/Buttons/BtnPunch", "Canvas/Buttons/BtnState", "Canvas/Buttons/BtnPopup",
          "Canvas/Buttons/BtnNotify", "Canvas/Pictures/Badge"})
        EXPECT_EQ(Fields(path, "QNUIButton")["interactable"], true) << path;
    EXPECT_EQ(Fields("Canvas/Buttons/BtnDisabled", "QNUIButton")["interactable"], false);
    EXPECT_EQ(Fields("Canvas/Carousel", "CircleScrollRect")["target"], 0);
    EXPECT_EQ(Fields("Canvas/Carousel", "CircleScrollRect")["items"].size(), 5u);
    EXPECT_EQ(Fields("Canvas/TxtPicked", "Text")["text"], "Picked: Apple");
    EXPECT_EQ(Fields("Canvas/Timers/CountDown", "CountDownTimeGroup")["counting"], true);
    EXPECT_EQ(Fields("Canvas/Timers/FakeCountDown", "CountDownTimeGroupFake")["text"], "47:40:00");
    EXPECT_EQ(Notices(), 0);
    EXPECT_FALSE(IsActiveInScene("Canvas/GalleryPopup")) << "the popup starts closed";
}

TEST_F(KitGalleryTest, TapsReachTheNoticeThePopupAndTheButtons) {
    ASSERT_TRUE(TapPath("Canvas/Buttons/BtnNotify"));
    engine::Headless::Advance(0.3);
    EXPECT_EQ(Notices(), 1);
    engine::Headless::Advance(0.6);
    EXPECT_EQ(Notices(), 0);

    ASSERT_TRUE(TapPath("Canvas/Buttons/BtnPopup"));
    engine::Headless::Advance(0.8);
    EXPECT_EQ(Fields("Canvas/GalleryPopup", "Popup")["state"], "open");
    ASSERT_TRUE(TapPath("Canvas/GalleryPopup/popup/Content/BtnOk"));
    engine::Headless::Advance(0.6);
    EXPECT_FALSE(IsActiveInScene("Canvas/GalleryPopup"));
    EXPECT_EQ(Notices(), 1) << "the close's follow-up";
    // The closed popup is still listed, switched off: a tap on its button fails and says so.
    ASSERT_TRUE(FindInScene("Canvas/GalleryPopup/popup/Content/BtnOk"));
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(TapPath("Canvas/GalleryPopup/popup/Content/BtnOk")),
                            "is hidden (\"active\": false)");

    ASSERT_TRUE(TapPath("Canvas/Buttons/BtnDisabled"));
    EXPECT_EQ(Fields("Canvas/Buttons/BtnDisabled", "QNUIButton")["clicks"], 0);
    ASSERT_TRUE(TapPath("Canvas/Buttons/BtnState"));
    engine::Headless::Advance(0.5);
    EXPECT_EQ(Fields("Canvas/Buttons/BtnState", "QNUIButton")["clicks"], 1);
}

}  // namespace
