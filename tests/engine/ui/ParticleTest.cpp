// Particle bursts: play, motion, lifetime, loops, stop, deactivation, own randomness.
#include "engine/core/Random.h"
#include "engine/ui/ParticleBurst.h"
#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

struct UiBursts : UiTest {
    ParticleBurst* burst = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        GameObject* g = CreateUiObject("Burst", &canvas->transform(), {10, 10});
        burst = g->AddComponent<ParticleBurst>();
        burst->count = 12;
        burst->lifetime = 1;
        burst->seed = 7;
    }
    int DrawnQuads() {
        Renderer::RenderNow();
        int quads = 0;
        for (const DrawItem* item : Renderer::LastFrame().items)
            if (item->object == &burst->gameObject()) quads += int(item->quadCount);
        return quads;
    }
};

TEST_F(UiBursts, ABurstFlysFallsFadesAndDies) {
    burst->Play();
    EXPECT_EQ(burst->AliveCount(), 12);
    EXPECT_TRUE(burst->IsPlaying());
    std::vector<ParticleBurst::Particle> start = burst->Particles();
    Step(30);  // half a second
    ASSERT_EQ(burst->AliveCount(), 12);
    for (size_t i = 0; i < start.size(); ++i) {
        const auto& p = burst->Particles()[i];
        EXPECT_NEAR(p.velocity.y, start[i].velocity.y + burst->gravity * 0.5f, 0.01f);
        EXPECT_NE(p.position, start[i].position);
    }
    EXPECT_EQ(DrawnQuads(), 12);
    Step(31);
    EXPECT_EQ(burst->AliveCount(), 0);
    EXPECT_FALSE(burst->IsPlaying());
    EXPECT_EQ(DrawnQuads(), 0);
}

TEST_F(UiBursts, LoopsUntilStoppedAndCanDeactivateWhenDone) {
    burst->loop = true;
    burst->interval = 0.25f;
    burst->Play();
    Step(16);  // just past a quarter second: a second batch
    EXPECT_EQ(burst->AliveCount(), 24);
    Step(120);
    EXPECT_TRUE(burst->IsPlaying());
    burst->Stop();
    EXPECT_TRUE(burst->IsPlaying());  // the living ones finish their flight
    burst->deactivateWhenDone = true;
    Step(61);
    EXPECT_FALSE(burst->IsPlaying());
    EXPECT_FALSE(burst->gameObject().ActiveSelf());
    // Switched on again with playOnEnable it bursts at once.
    burst->playOnEnable = true;
    burst->loop = false;
    burst->gameObject().SetActive(true);
    EXPECT_EQ(burst->AliveCount(), 12);
    burst->Stop(true);
    EXPECT_EQ(burst->AliveCount(), 0);
}

TEST_F(UiBursts, ASeedRepeatsTheBurstAndTheGamesRandomIsUntouched) {
    Random::Seed(42);
    uint64_t expected = Random::Next();
    Random::Seed(42);
    burst->Play();
    std::vector<ParticleBurst::Particle> first = burst->Particles();
    EXPECT_EQ(Random::Next(), expected);

    GameObject* g = CreateUiObject("Twin", burst->transform().Parent(), {10, 10});
    auto* twin = g->AddComponent<ParticleBurst>();
    twin->count = 12;
    twin->seed = 7;
    twin->Play();
    ASSERT_EQ(twin->AliveCount(), 12);
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(twin->Particles()[i].velocity, first[i].velocity);
}

}  // namespace
}  // namespace uitest
