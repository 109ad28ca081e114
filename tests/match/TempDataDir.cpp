// Every match test runs with its preferences in a temporary data folder of its own process,
// never in the user's.
#include "engine/Paths.h"
#include "engine/Prefs.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

class TempDataDir : public ::testing::Environment {
public:
    void SetUp() override {
        std::string templ = (std::filesystem::temp_directory_path() / "ostrane-match-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        eng::SetDataDirOverride(dir_);
        eng::ReopenPrefsForTests();
    }
    void TearDown() override {
        eng::SetDataDirOverride({});
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path dir_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TempDataDir);

}  // namespace
