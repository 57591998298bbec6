#include "tests/engine/render/RenderFixture.h"

#include <nlohmann/json.hpp>

#include "engine/automation/Inspector.h"
#include "engine/automation/Script.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace rendertest;

namespace {

class Score : public Component, public Inspectable {
  public:
    int points = 7;
    const char* InspectName() const override { return "Score"; }
    void Inspect(nlohmann::json& fields) const override { fields["points"] = points; }
};

const nlohmann::json* FindObject(const nlohmann::json& doc, std::string_view path) {
    for (const auto& o : doc["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

}  // namespace

TEST_F(RenderTest, SceneDescriptionListsEveryObjectWithActiveRectsLayersAndFields) {
    auto* tile = AddSprite("Tile", "Floor2", 12, {1, 0, 0});
    tile->gameObject().AddComponent<Score>()->points = 42;
    // A hidden object and what lies under it: listed, covering and publishing nothing, and
    // adding nothing to what the tile covers, though their sprite stands far off.
    auto* hidden = GameObject::Create("Hidden", &tile->transform());
    hidden->AddComponent<Score>();
    hidden->SetActive(false);
    AddSprite("Far", "Floor2", 1, {-3, 3, 0}, nullptr, &hidden->transform());
    GameObject::Create("Group", &tile->transform());
    auto* holder = GameObject::Create("Holder");
    AddSprite("Picture", "Default", 0, {-1, 0, 0}, nullptr, &holder->transform());
    // A disabled component on a shown object publishes nothing.
    auto* quiet = GameObject::Create("Quiet");
    quiet->AddComponent<Score>()->SetEnabled(false);
    Step();
    nlohmann::json doc = Inspector::DescribeScene();
    EXPECT_EQ(doc["frame"], 1);
    EXPECT_EQ(doc["screen"], (nlohmann::json{540, 960}));
    EXPECT_EQ(doc["render"]["sprites"], 2);  // the tile and the holder's picture
    EXPECT_EQ(doc["render"]["drawCalls"], 1);
    const nlohmann::json* t = FindObject(doc, "Tile");
    ASSERT_TRUE(t) << doc.dump(1);
    EXPECT_EQ((*t)["active"], true);
    EXPECT_EQ((*t)["layer"], "Floor2");
    EXPECT_EQ((*t)["order"], 12);
    EXPECT_EQ((*t)["rect"], (nlohmann::json{270 + 96 - 48, 480 - 48, 96, 96}));
    EXPECT_EQ((*t)["fields"]["Score"]["points"], 42);
    EXPECT_EQ((*t)["fields"]["SpriteRenderer"]["sprite"], "test/square");
    ASSERT_TRUE(FindObject(doc, "Tile/Group"));
    EXPECT_EQ((*FindObject(doc, "Tile/Group"))["active"], true);
    EXPECT_FALSE(FindObject(doc, "Tile/Group")->contains("rect"));
    for (const char* path : {"Tile/Hidden", "Tile/Hidden/Far"}) {
        const nlohmann::json* h = FindObject(doc, path);
        ASSERT_TRUE(h) << path;
        EXPECT_EQ((*h)["active"], false) << path;
        EXPECT_FALSE(h->contains("rect")) << path;
        EXPECT_FALSE(h->contains("fields")) << path;
        EXPECT_EQ((*h)["id"], path == std::string_view("Tile/Hidden")
                                  ? hidden->InstanceId()
                                  : hidden->transform().GetChild(0)->gameObject().InstanceId());
    }
    EXPECT_EQ((*FindObject(doc, "Tile/Hidden/Far"))["layer"], "Floor2");
    EXPECT_FALSE(FindObject(doc, "Quiet")->contains("fields"));
    // A holder that draws nothing covers what its children draw.
    EXPECT_EQ((*FindObject(doc, "Holder"))["rect"],
              (nlohmann::json{270 - 96 - 48, 480 - 48, 96, 96}));
    // Shown again, the hidden object covers and publishes like any other.
    hidden->SetActive(true);
    Step();
    doc = Inspector::DescribeScene();
    EXPECT_EQ((*FindObject(doc, "Tile/Hidden/Far"))["active"], true);
    EXPECT_TRUE(FindObject(doc, "Tile/Hidden/Far")->contains("rect"));
    EXPECT_EQ((*FindObject(doc, "Tile/Hidden"))["fields"]["Score"]["points"], 7);
    // An object being destroyed is left out.
    Destroy(quiet);
    EXPECT_FALSE(FindObject(Inspector::DescribeScene(), "Quiet"));
    // One line of JSON that parses back.
    std::string text = Inspector::DescribeSceneText();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(text)["objects"].size(),
              Inspector::DescribeScene()["objects"].size());
}

TEST_F(RenderTest, SectionsAddTopLevelStateFilledAtEachDescription) {
    int coins = 5;
    Inspector::AddSection("wallet",
                          [&coins](nlohmann::json& section) { section["coins"] = coins; });
    EXPECT_EQ(Inspector::DescribeScene()["wallet"], (nlohmann::json{{"coins", 5}}));
    coins = 9;
    EXPECT_EQ(Inspector::DescribeScene()["wallet"]["coins"], 9);
    // A second fill for the key replaces the first; an empty one removes the key.
    Inspector::AddSection("wallet", [](nlohmann::json& section) { section["coins"] = -1; });
    EXPECT_EQ(Inspector::DescribeScene()["wallet"]["coins"], -1);
    Inspector::AddSection("wallet", nullptr);
    EXPECT_FALSE(Inspector::DescribeScene().contains("wallet"));
    // The inspector's own keys cannot be taken.
    for (const char* own : {"scene", "frame", "time", "screen", "render", "objects"}) {
        Inspector::AddSection(own, [](nlohmann::json& section) { section["taken"] = true; });
        EXPECT_FALSE(Inspector::DescribeScene()[own].contains("taken")) << own;
    }
}

struct ParseCase {
    const char* line;
    bool ok;
    ScriptOp op;
    const char* errorPart;  // for bad lines
};

class ScriptParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ScriptParseTest, ReadsCommandsAndExplainsBadLines) {
    const ParseCase& c = GetParam();
    std::string error;
    auto command = ParseScriptLine(c.line, &error);
    EXPECT_EQ(command.has_value(), c.ok) << c.line;
    if (command) {
        EXPECT_EQ(command->op, c.op);
    } else {
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptParseTest,
    ::testing::Values(ParseCase{"wait 0.5", true, ScriptOp::Wait, ""},
                      ParseCase{"  tap 270 480  ", true, ScriptOp::Tap, ""},
                      ParseCase{"down 1 2", true, ScriptOp::Down, ""},
                      ParseCase{"move 1.5 2.5", true, ScriptOp::Move, ""},
                      ParseCase{"up 1 2", true, ScriptOp::Up, ""},
                      ParseCase{"screenshot out/my shot.png", true, ScriptOp::Screenshot, ""},
                      ParseCase{"inspect", true, ScriptOp::Inspect, ""},
                      ParseCase{"inspect out/scene.json", true, ScriptOp::Inspect, ""},
                      ParseCase{"inspect GamePlayManager", false, ScriptOp::Inspect, ".json"},
                      ParseCase{"quit", true, ScriptOp::Quit, ""},
                      ParseCase{"back", true, ScriptOp::Back, ""},
                      ParseCase{"back 2", false, ScriptOp::Back, "nothing after it"},
                      ParseCase{"wait", false, ScriptOp::Wait, "seconds"},
                      ParseCase{"wait -1", false, ScriptOp::Wait, "seconds"},
                      ParseCase{"tap 12", false, ScriptOp::Tap, "X and Y"},
                      ParseCase{"tap 1 two", false, ScriptOp::Tap, "X and Y"},
                      ParseCase{"screenshot", false, ScriptOp::Screenshot, "path"},
                      ParseCase{"jump 1 2", false, ScriptOp::Quit, "unknown command 'jump'"}));

TEST(ScriptParseTest, BlankAndCommentLinesAreSkippedSilently) {
    std::string error = "x";
    EXPECT_FALSE(ParseScriptLine("   ", &error));
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(ParseScriptLine("# tap 1 2", &error));
    EXPECT_TRUE(error.empty());
    auto shot = ParseScriptLine("screenshot  a b.png ");
    EXPECT_EQ(shot->path, "a b.png");
}

namespace {
struct FakeHost : ScriptHost {
    std::vector<std::string> journal;
    void Pointer(ScriptPointer phase, Vec2 p) override {
        const char* names[] = {"down", "move", "up"};
        journal.push_back(Str(names[int(phase)], " ", p.x, " ", p.y));
    }
    bool Screenshot(const std::string& path) override {
        journal.push_back("screenshot " + path);
        return true;
    }
    void Print(std::string_view line) override {
        journal.push_back("print " + std::string(line.substr(0, 9)));
    }
};
}  // namespace

TEST_F(RenderTest, ScriptRunsCommandsOnTheFramesTheyNeed) {
    auto runner = ScriptRunner::FromText(
        "tap 10 20\n"
        "# a comment\n"
        "wait 0.5\n"
        "screenshot a.png\n"
        "bogus\n"
        "move 3 4\n"
        "inspect\n");
    FakeHost host;
    LogCapture log;
    std::vector<std::pair<int, std::string>> when;  // frame, what happened after it
    for (int frame = 1; frame <= 40 && !runner->Finished(); ++frame) {
        Step();
        size_t before = host.journal.size();
        runner->AfterFrame(1.0 / 60, host);
        for (size_t i = before; i < host.journal.size(); ++i)
            when.push_back({frame, host.journal[i]});
    }
    // The press, one frame later the release, one frame later the wait starts; 30 frames of
    // 1/60 s later the screenshot, then the move; one frame later the description.
    EXPECT_EQ(when, (std::vector<std::pair<int, std::string>>{{1, "down 10 20"},
                                                              {2, "up 10 20"},
                                                              {33, "screenshot a.png"},
                                                              {33, "move 3 4"},
                                                              {34, "print {\"frame\":"}}));
    EXPECT_TRUE(runner->Finished());
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_TRUE(log.Contains("Script line 5: unknown command 'bogus'"));
}

TEST(ScriptRunnerTest, MissingFileIsRefusedWithALogLine) {
    LogCapture log;
    EXPECT_EQ(ScriptRunner::Open("/no/such/script.txt"), nullptr);
    EXPECT_TRUE(log.Contains("/no/such/script.txt"));
}

// A platform leaves undrawn the frames a script waits through: no command may ever run after
// a frame the runner said it would wait through, and the frames of a wait are skippable.
TEST_F(RenderTest, AScriptSaysWhichFramesItWillNotLookAt) {
    auto runner = ScriptRunner::FromText("tap 10 20\nwait 0.5\nscreenshot a.png\nwait 0.1\nquit\n");
    FakeHost host;
    int skippable = 0;
    for (int frame = 1; frame <= 60 && !runner->Finished(); ++frame) {
        const bool waits = runner->WaitsThrough(1.0 / 60);
        skippable += waits;
        Step();
        size_t before = host.journal.size();
        runner->AfterFrame(1.0 / 60, host);
        if (waits) EXPECT_EQ(host.journal.size(), before) << "a command ran after frame " << frame;
    }
    EXPECT_TRUE(runner->Finished());
    EXPECT_EQ(host.journal.back(), "screenshot a.png");
    // 0.5 s and 0.1 s at 60 frames a second, less the frame each wait's end is looked at.
    EXPECT_EQ(skippable, 29 + 5);
}
