// Slider input, text layout in its rectangle, and the UI tween shortcuts.
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

struct UiControls : UiTest {
    Canvas* canvas = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
};

TEST_F(UiControls, SliderFollowsPressAndDragAndMovesItsFill) {
    // 800 x 80 units: 400 x 40 pixels from x = 70 to 470.
    Image* back = MakeImage("Slider", &canvas->transform(), {800, 80});
    auto* slider = back->gameObject().AddComponent<Slider>();
    RectTransform* fill = MakeRect("Fill", &back->transform(), {0, 0});
    slider->fillRect = fill;
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    Pointer(PointerPhase::Down, {170, 480});  // a quarter along
    Step();
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-4f);
    Pointer(PointerPhase::Move, {370, 480});
    Step();
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-4f);
    Pointer(PointerPhase::Move, {600, 480});  // beyond the end
    Step();
    Pointer(PointerPhase::Up, {600, 480});
    Step();
    EXPECT_EQ(slider->Value(), 1);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_NEAR(fill->ScreenBounds().width, 400, 0.01f);
    slider->SetValue(0.5f);
    EXPECT_NEAR(fill->ScreenBounds().width, 200, 0.01f);
    // Not interactable: the pointer changes nothing.
    slider->interactable = false;
    Tap({170, 480});
    EXPECT_EQ(slider->Value(), 0.5f);
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(UiControls, TextWrapsInsideItsRectangleAndKeepsItsLayout) {
    Resources::SetRoot(TILE_ASSETS_DIR);
    GameObject* g = CreateUiObject("Caption", &canvas->transform(), {400, 600});
    auto* text = g->AddComponent<Text>("Three equal pictures vanish — ¡olé! 水果", 60);
    text->align = TextAlign::Left;
    const FrameRecording& shot = Draw();
    ASSERT_NE(shot.Find("Caption"), nullptr) << shot.Describe();
    const DrawRecord first = *shot.Find("Caption");  // the next frame replaces the recording
    const DrawRecord* drawn = &first;
    ScreenRect box = g->GetComponent<RectTransform>()->ScreenBounds();  // 200 x 300 pixels
    EXPECT_GE(drawn->rect.x, box.x - 1);
    EXPECT_LE(drawn->rect.x + drawn->rect.width, box.x + box.width + 1);
    EXPECT_GT(drawn->rect.height, 60);  // several lines
    Vec2 size = text->PreferredSize();
    EXPECT_LE(size.x, 400.5f);
    EXPECT_GT(size.y, 90);
    // Changing only the colour keeps the layout; a new text makes a new one.
    text->color = {1, 0, 0, 1};
    EXPECT_EQ(Draw().Find("Caption")->rect, drawn->rect);
    text->text = "Hi";
    EXPECT_LT(Draw().Find("Caption")->rect.width, drawn->rect.width);
}

TEST_F(UiControls, TweensMoveUiValuesAndStopWithTheirComponent) {
    Image* image = MakeImage("Image", &canvas->transform(), {100, 100});
    image->type = ImageType::Filled;
    image->SetFillAmount(0);
    auto* group = image->gameObject().AddComponent<CanvasGroup>();
    UiTweens::FillAmount(*image, 1, 0.5f).SetEase(Ease::Linear);
    UiTweens::Fade(*group, 0, 0.5f).SetEase(Ease::Linear);
    UiTweens::AnchorPos(image->rectTransform(), {200, -100}, 0.5f).SetEase(Ease::Linear);
    Step(15);
    EXPECT_NEAR(image->FillAmount(), 0.5f, 0.02f);
    EXPECT_NEAR(group->Alpha(), 0.5f, 0.02f);
    Step(20);
    EXPECT_EQ(image->FillAmount(), 1);
    EXPECT_EQ(group->Alpha(), 0);
    EXPECT_EQ(image->rectTransform().AnchoredPosition(), (Vec2{200, -100}));
    // A tween of a destroyed component ends quietly.
    UiTweens::Fade(*image, 0, 1);
    Destroy(image);
    Step(70);
    SUCCEED();
}

}  // namespace
}  // namespace uitest
