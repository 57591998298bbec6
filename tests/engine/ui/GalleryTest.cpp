// The widget gallery builds, draws every widget and answers a tap through the input path.
#include "engine/automation/Inspector.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Gallery.h"
#include "engine/ui/RecycledGrid.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

using UiGallery = UiTest;

TEST_F(UiGallery, ShowsEveryWidgetAndTheButtonChangesTheSwatch) {
    engine::LogCapture log;
    GameObject* root = BuildWidgetGallery();
    Step(3);
    const FrameRecording& shot = Draw();
    for (const char* part :
         {"Panel/Title/Label", "Panel/Fruit", "Panel/Sliced", "Panel/Swatch",
          "Panel/FillHorizontal/Fill", "Panel/FillRadial", "Panel/Slider", "Panel/ColorButton",
          "Panel/DisabledButton", "Panel/List", "Panel/Burst"})
        EXPECT_TRUE(shot.IsDrawn(part)) << part << "\n" << shot.Describe();
    EXPECT_TRUE(log.Lines().empty()) << testing::PrintToString(log.Lines());
    // A handful of draw calls, not one per widget.
    EXPECT_LE(shot.Stats().drawCalls, 6);

    auto* grid = root->transform().Find("Panel/List")->gameObject().GetComponent<RecycledGrid>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Count(), 1000);
    EXPECT_LT(grid->ActiveCellCount(), 100);

    Transform* swatch = root->transform().Find("Panel/Swatch");
    Color before = swatch->gameObject().GetComponent<Image>()->color;
    auto* button = root->transform().Find("Panel/ColorButton")->gameObject().GetComponent<Button>();
    Vec2 at = button->gameObject().GetComponent<RectTransform>()->ScreenBounds().Center();
    Tap(at);
    EXPECT_EQ(button->ClickCount(), 1);
    EXPECT_NE(swatch->gameObject().GetComponent<Image>()->color, before);
    EXPECT_EQ(swatch->Find("Label")->gameObject().GetComponent<Text>()->text, "Tapped 1");
    std::string description = Inspector::DescribeSceneText();
    EXPECT_NE(description.find("Tapped 1"), std::string::npos);

    // The list scrolls under a drag.
    Vec2 list = grid->gameObject().GetComponent<RectTransform>()->ScreenBounds().Center();
    Drag(list, list - Vec2{0, 200}, 10);
    Step(30);
    auto* scroll = grid->gameObject().GetComponent<ScrollRect>();
    EXPECT_LT(scroll->NormalizedPosition().y, 1);
    EXPECT_EQ(grid->CellFor(0), nullptr);  // the first row has scrolled out
}

}  // namespace
}  // namespace uitest
