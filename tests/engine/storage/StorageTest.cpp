#include "engine/storage/Storage.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/MemoryStore.h"

using namespace engine;

namespace {

struct StorageAccess : ::testing::Test {
    void SetUp() override { Storage::Use(nullptr); }
    void TearDown() override { Storage::Use(nullptr); }
};

TEST_F(StorageAccess, WithNoStoreInstalledAMemoryStoreServesAndTheLogSaysSoOnce) {
    LogCapture log;
    EXPECT_FALSE(Storage::HasInstalled());
    Storage::Current().SetInt("coin", 120);
    EXPECT_EQ(Storage::Current().GetInt("coin", 100), 120);
    EXPECT_EQ(log.Count("no store installed"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(StorageAccess, TheInstalledStoreIsTheCurrentOneUntilReplaced) {
    LogCapture log;
    auto first = std::make_unique<MemoryStore>();
    first->SetInt("coin", 1);
    KeyValueStore* firstAddress = first.get();
    Storage::Use(std::move(first));
    EXPECT_TRUE(Storage::HasInstalled());
    EXPECT_EQ(&Storage::Current(), firstAddress);
    EXPECT_EQ(Storage::Current().GetInt("coin", 0), 1);

    Storage::Use(std::make_unique<MemoryStore>());
    EXPECT_EQ(Storage::Current().GetInt("coin", 0), 0);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
}

TEST_F(StorageAccess, UninstallingFallsBackToAFreshMemoryStore) {
    LogCapture log;
    Storage::Current().SetInt("coin", 3);  // fallback
    auto installed = std::make_unique<MemoryStore>();
    installed->SetInt("coin", 9);
    Storage::Use(std::move(installed));
    EXPECT_EQ(Storage::Current().GetInt("coin", 0), 9);
    Storage::Use(nullptr);
    EXPECT_FALSE(Storage::HasInstalled());
    EXPECT_EQ(Storage::Current().GetInt("coin", 0), 0) << "neither old store's values remain";
    EXPECT_EQ(log.Count("no store installed"), 2);
}

}  // namespace
