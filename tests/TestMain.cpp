// Shared main of every test program: before any test runs, the user's data folder is pointed
// at a fresh temporary folder (SDL's per-user folder follows XDG_DATA_HOME), so no test ever
// reads or writes the player's real preferences, even one that forgets its own data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    std::string folder = (std::filesystem::temp_directory_path() / "ostrane-test-XXXXXX").string();
    const bool made = mkdtemp(folder.data()) != nullptr;
    if (made) {
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        setenv("HOME", folder.c_str(), 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (made) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    return result;
}
