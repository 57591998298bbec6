// The desktop's sender keeps what it could not send: rows wait in the outbox while the collector
// cannot be reached, through the end of a run and into the next; nothing is kept without
// consent, and a withdrawal empties the outbox.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/platform/desktop/CurlCollectorSink.h"
#include "engine/sdk/Collector.h"
#include "engine/sdk/HouseAnalytics.h"
#include "engine/sdk/Sdk.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/Storage.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using sdk::ConsentState;
using sdk::ConsentType;

// A collector address nothing answers on (connections are refused at once).
constexpr const char* NOWHERE = "http://127.0.0.1:1/collect";

struct CurlCollectorSinkTest : ::testing::Test {
    fs::path dir;
    std::string outbox;
    void SetUp() override {
        Storage::Use(std::make_unique<MemoryStore>());
        sdk::SdkSettings settings;
        settings.consentRequired = true;  // analytics consent starts denied
        sdk::Sdk::InstallHouse(settings);
        dir = fs::temp_directory_path() / ("collector-sink-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        outbox = (dir / "outbox.jsonl").string();
    }
    void TearDown() override {
        sdk::Sdk::Reset();
        Storage::Use(nullptr);
        fs::remove_all(dir);
    }
    static void Consent(ConsentState state) {
        sdk::Sdk::HouseFirst()->SetConsent({{ConsentType::AnalyticsStorage, state}});
    }
    static std::string Line(const char* name) {
        return std::string(R"({"time":1.5,"service":"second","name":")") + name +
               R"(","params":[]})";
    }
    size_t Waiting() { return sdk::CollectorOutbox(outbox).Pending(); }
};

TEST_F(CurlCollectorSinkTest, RowsWaitWhileTheCollectorCannotBeReachedAndIntoTheNextRun) {
    Consent(ConsentState::Granted);
    {
        CurlCollectorSink sink(outbox, NOWHERE, {"1", "desktop"});
        sink.Write(Line("Lv_1_S"));
        sink.Write(Line("Lv_1_F"));
        sink.Flush();
    }  // the run ends: its last pass fails too
    EXPECT_EQ(Waiting(), 2U);
    CurlCollectorSink next(outbox, NOWHERE, {"1", "desktop"});
    next.Write(Line("Lv_1_S"));
    EXPECT_EQ(Waiting(), 3U);
    EXPECT_EQ(next.Delivered(), 0U);
}

TEST_F(CurlCollectorSinkTest, NothingIsKeptWithoutConsentAndAWithdrawalEmptiesTheOutbox) {
    auto sink = std::make_shared<CurlCollectorSink>(outbox, NOWHERE,
                                                    sdk::CollectorIdentity{"1", "desktop"});
    sdk::AnalyticsLog::AddSink(sink);
    sink->Write(Line("before_consent"));
    EXPECT_FALSE(fs::exists(outbox));
    Consent(ConsentState::Granted);
    sink->Write(Line("consented"));
    EXPECT_EQ(Waiting(), 1U);
    Consent(ConsentState::Denied);
    EXPECT_FALSE(fs::exists(outbox));
    EXPECT_FALSE(Storage::Current().HasKey(sdk::Collector::INSTALL_ID_KEY));
    sink->Write(Line("after_withdrawal"));
    EXPECT_FALSE(fs::exists(outbox));
}

TEST_F(CurlCollectorSinkTest, AnAddressThatIsNotHttpKeepsRowsButSendsNothing) {
    Consent(ConsentState::Granted);
    CurlCollectorSink sink(outbox, "file:///etc/passwd", {"1", "desktop"});
    sink.Write(Line("kept"));
    EXPECT_EQ(Waiting(), 1U);
}

}  // namespace
}  // namespace engine
