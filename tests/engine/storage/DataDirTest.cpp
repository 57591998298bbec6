#include "engine/storage/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Sets (or, with nullopt, unsets) an environment variable for the life of the object.
class EnvOverride {
  public:
    EnvOverride(const char* name, std::optional<std::string> value) : name(name) {
        if (const char* old = std::getenv(name)) saved = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvOverride() {
        if (saved) {
            ::setenv(name, saved->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

  private:
    const char* name;
    std::optional<std::string> saved;
};

struct DataDirCase {
    const char* name;
    std::optional<std::string> xdgDataHome;  // relative to the test folder when not absolute
    bool xdgIsAbsolute;
    const char* expectedUnder;  // below the test folder
};

void PrintTo(const DataDirCase& c, std::ostream* out) {
    *out << c.name;
}

class DataDir : public ::testing::TestWithParam<DataDirCase> {
  protected:
    testsupport::TempFolder folder;
};

TEST_P(DataDir, FollowsTheXdgRulesAndCreatesTheFolder) {
    const DataDirCase& c = GetParam();
    std::optional<std::string> xdg = c.xdgDataHome;
    if (xdg && c.xdgIsAbsolute) xdg = (folder.path / *xdg).string();
    EnvOverride home("HOME", (folder.path / "home").string());
    EnvOverride xdgHome("XDG_DATA_HOME", xdg);
    LogCapture log;
    fs::path dir = DefaultDataDir();
    EXPECT_EQ(dir, folder.path / c.expectedUnder);
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(ResolveDataDir({}), dir);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataDir,
    ::testing::Values(DataDirCase{"XdgDataHome", "xdg", true, "xdg/tile-orchard"},
                      DataDirCase{"NoXdgDataHome", std::nullopt, false,
                                  "home/.local/share/tile-orchard"},
                      DataDirCase{"EmptyXdgDataHome", "", false, "home/.local/share/tile-orchard"},
                      DataDirCase{"RelativeXdgDataHomeIsIgnored", "rel/xdg", false,
                                  "home/.local/share/tile-orchard"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataDirResolve, TheRequestedFolderWinsAndIsCreated) {
    testsupport::TempFolder folder;
    fs::path requested = folder.path / "chosen" / "data";
    EXPECT_EQ(ResolveDataDir(requested), requested);
    EXPECT_TRUE(fs::is_directory(requested));
}

TEST(DataDirResolve, AFileInTheWayGivesNoFolderAndOneLogLine) {
    testsupport::TempFolder folder;
    std::ofstream(folder.path / "taken") << "x";
    LogCapture log;
    EXPECT_EQ(ResolveDataDir(folder.path / "taken"), fs::path());
    EXPECT_EQ(ResolveDataDir(folder.path / "taken" / "below"), fs::path());
    EXPECT_EQ(log.Count("cannot create the data folder"), 2);
}

TEST(DataDirResolve, NoHomeAndNoXdgGiveNoFolder) {
    EnvOverride home("HOME", std::nullopt);
    EnvOverride xdg("XDG_DATA_HOME", std::nullopt);
    LogCapture log;
    EXPECT_EQ(DefaultDataDir(), fs::path());
    EXPECT_EQ(log.Count("neither XDG_DATA_HOME nor HOME"), 1);
}

}  // namespace
