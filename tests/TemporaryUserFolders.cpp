// Linked into every test program: before the first test runs, the user's folders (HOME and
// XDG_DATA_HOME, where SDL finds the per-user data folder) point into a fresh temporary
// folder, so no test touches the real preferences, even one that sets no data folder of its
// own. The folder is removed when the program ends.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

class TemporaryUserFolders : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "ostrane-test-home-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        home_ = pattern;
        setenv("HOME", home_.c_str(), 1);
        setenv("XDG_DATA_HOME", (home_ / ".local" / "share").c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        if (!home_.empty()) std::filesystem::remove_all(home_, ec);
    }

private:
    std::filesystem::path home_;
};

[[maybe_unused]] ::testing::Environment* const kTemporaryUserFolders =
    ::testing::AddGlobalTestEnvironment(new TemporaryUserFolders);

}  // namespace
