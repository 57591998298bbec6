// The rules every backend keeps (see KeyValueStore.h), run against each backend. For the
// SQLite store every check is made twice: on the open store and after closing and reopening
// the file, so a rule that only the memory cache keeps is caught.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Function.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/SqliteStore.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

// Gives a store and, for the backends that save, closes and reopens it.
class Backend {
  public:
    virtual ~Backend() = default;
    virtual KeyValueStore& Store() = 0;
    // Reopens the store from what it saved; the memory store has nothing to reopen.
    virtual void Reopen() {}
};

class MemoryBackend : public Backend {
  public:
    KeyValueStore& Store() override { return store; }

  private:
    MemoryStore store;
};

class SqliteBackend : public Backend {
  public:
    explicit SqliteBackend(bool reopenBetween) : reopenBetween(reopenBetween) { Open(); }
    KeyValueStore& Store() override { return *store; }
    void Reopen() override {
        if (reopenBetween) Open();
    }

  private:
    void Open() {
        store.reset();  // close before opening again, as a restarted program would
        store = SqliteStore::Open({.folder = folder.path});
        ASSERT_TRUE(store->IsPersistent());
    }
    testsupport::TempFolder folder;
    bool reopenBetween;
    std::unique_ptr<SqliteStore> store;
};

struct BackendKind {
    const char* name;
    engine::Function<std::unique_ptr<Backend>()> make;
};

void PrintTo(const BackendKind& kind, std::ostream* out) {
    *out << kind.name;
}

class StoreContract : public ::testing::TestWithParam<BackendKind> {
  protected:
    void SetUp() override { backend = GetParam().make(); }
    KeyValueStore& Store() { return backend->Store(); }
    void Reopen() { backend->Reopen(); }
    LogCapture log;
    std::unique_ptr<Backend> backend;
};

TEST_P(StoreContract, AbsentKeysReadAsTheCallersDefault) {
    EXPECT_EQ(Store().GetInt("coin", 100), 100);
    EXPECT_EQ(Store().GetInt("coin", -3), -3);
    EXPECT_EQ(Store().GetString("levelStar", "[]"), "[]");
    EXPECT_EQ(Store().GetString("levelStar", ""), "");
    EXPECT_FALSE(Store().HasKey("coin"));
    EXPECT_TRUE(Store().Save());
}

TEST_P(StoreContract, WrittenValuesReadBackAndOverwrite) {
    Store().SetInt("coin", 250);
    Store().SetString("spin_lastTime", "220924800");
    Store().SetInt("coin", 240);
    Reopen();
    EXPECT_EQ(Store().GetInt("coin", 100), 240);
    EXPECT_EQ(Store().GetString("spin_lastTime", "0"), "220924800");
    EXPECT_TRUE(Store().HasKey("coin"));
    EXPECT_TRUE(Store().HasKey("spin_lastTime"));
    EXPECT_FALSE(Store().HasKey("COIN")) << "keys are case-sensitive";
}

// A batch's writes read back inside it, and are all there after the outermost one ends.
TEST_P(StoreContract, ABatchIsReadInsideAndKeptWholeAfterItEnds) {
    Store().SetInt("coin", 400);
    Store().SetInt("UNDO", 3);
    Store().BeginBatch();
    Store().SetInt("coin", 150);
    Store().BeginBatch();
    Store().SetInt("UNDO", 5);
    Store().SetString("spin_lastTime", "77");
    Store().DeleteKey("gone");
    Store().EndBatch();
    EXPECT_TRUE(Store().InBatch()) << "only the outermost end commits";
    EXPECT_EQ(Store().GetInt("UNDO", 0), 5);
    Store().EndBatch();
    EXPECT_FALSE(Store().InBatch());
    Store().EndBatch();  // one end too many is ignored
    EXPECT_TRUE(Store().Save());
    Reopen();
    EXPECT_EQ(Store().GetInt("coin", 0), 150);
    EXPECT_EQ(Store().GetInt("UNDO", 0), 5);
    EXPECT_EQ(Store().GetString("spin_lastTime", ""), "77");
}

TEST_P(StoreContract, IntegerRangeIsKeptExactly) {
    const int values[] = {0, 1, -1, 15, INT_MAX, INT_MIN, 20261223};
    for (int value : values) {
        Store().SetInt("n", value);
        Reopen();
        EXPECT_EQ(Store().GetInt("n", 42), value);
    }
}

// The last write decides a key's kind; the other kind's getter answers the default.
TEST_P(StoreContract, AKeyHoldsOneKindAndTheOtherGetterGivesTheDefault) {
    Store().SetInt("sound", 1);
    Store().SetString("name", "12");
    Reopen();
    EXPECT_EQ(Store().GetString("sound", "none"), "none");
    EXPECT_EQ(Store().GetInt("name", -1), -1) << "a text that looks like a number stays a text";
    EXPECT_EQ(Store().GetString("name", ""), "12");
    EXPECT_TRUE(Store().HasKey("sound"));

    Store().SetString("sound", "on");
    Store().SetInt("name", 7);
    Reopen();
    EXPECT_EQ(Store().GetInt("sound", 5), 5);
    EXPECT_EQ(Store().GetString("sound", ""), "on");
    EXPECT_EQ(Store().GetInt("name", 0), 7);
    EXPECT_EQ(Store().GetString("name", "x"), "x");
}

TEST_P(StoreContract, DeletedKeysAreGoneOfEitherKind) {
    Store().SetInt("tut_1", 1);
    Store().SetString("levelStar", "[\"1_3\"]");
    Store().SetInt("keep", 9);
    Reopen();
    Store().DeleteKey("tut_1");
    Store().DeleteKey("levelStar");
    Store().DeleteKey("never-written");
    Reopen();
    EXPECT_FALSE(Store().HasKey("tut_1"));
    EXPECT_FALSE(Store().HasKey("levelStar"));
    EXPECT_EQ(Store().GetInt("tut_1", 0), 0);
    EXPECT_EQ(Store().GetInt("keep", 0), 9);
    Store().SetInt("tut_1", 1);
    Reopen();
    EXPECT_EQ(Store().GetInt("tut_1", 0), 1) << "a deleted key can be written again";
}

// Keys and values that would break a store which built its queries from the text.
TEST_P(StoreContract, AnyTextIsKeptAsKeyAndAsValue) {
    const std::string texts[] = {
        "",
        "it's",
        "\"quoted\"",
        "'); DROP TABLE entries; --",
        "key = ?1 OR 1=1",
        "50% off_%",
        "back\\slash",
        "tab\tand\nnew line",
        "Ärger über Straße",
        "日本語のレベル",
        "🍎🍐🍒 fruits",
        std::string(5000, 'x') + "é",
    };
    int i = 0;
    for (const std::string& text : texts) {
        Store().SetString(text, "value of " + text);
        Store().SetString(Str("key ", i), text);
        ++i;
    }
    Reopen();
    i = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_TRUE(Store().HasKey(text));
        EXPECT_EQ(Store().GetString(text, "<absent>"), "value of " + text);
        EXPECT_EQ(Store().GetString(Str("key ", i), "<absent>"), text);
        ++i;
    }
    EXPECT_FALSE(Store().HasKey("it")) << "no key matches by prefix or pattern";
    EXPECT_FALSE(Store().HasKey("50_ off_%"));
}

TEST_P(StoreContract, TypicalUseLogsNothing) {
    Store().SetInt("coin", 1);
    Store().SetString("levelStar", "[]");
    Store().DeleteKey("coin");
    EXPECT_TRUE(Store().Save());
    Reopen();
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Backends, StoreContract,
    ::testing::Values(BackendKind{"Memory", [] { return std::make_unique<MemoryBackend>(); }},
                      BackendKind{"Sqlite", [] { return std::make_unique<SqliteBackend>(false); }},
                      BackendKind{"SqliteReopened",
                                  [] { return std::make_unique<SqliteBackend>(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
