// Reading files from outside: only regular files, never blocking, never beyond a size.
#include "engine/FileRead.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Builds one directory entry per table row, reads it through eng::ReadRegularFile with a limit of
// 100, and compares status and text, all inside a temporary directory of its own.
TEST(FileReadTest, ReadsOnlyRegularFilesWithoutBlocking) {
    std::string templ = (fs::temp_directory_path() / "ostrane-read-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the name needs a writable buffer and is copied into
    // dir only afterwards.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    const fs::path dir = templ;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        eng::FileReadStatus status;
        std::string text;
    };
    // The length 3 keeps the zero byte inside the text, and 101 characters is one past the limit.
    // Opening a fifo without a writer would normally block, and /dev/zero never ends.
    const Case cases[] = {
        {"regular", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string("a\0b", 3); },
         eng::FileReadStatus::Read, std::string("a\0b", 3)},
        {"empty", [](const fs::path& f) { std::ofstream{f}; }, eng::FileReadStatus::Read, ""},
        {"missing", [](const fs::path&) {}, eng::FileReadStatus::Missing, ""},
        {"directory", [](const fs::path& f) { fs::create_directory(f); }, eng::FileReadStatus::NotRegular, ""},
        {"fifo", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }, eng::FileReadStatus::NotRegular, ""},
        {"device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, eng::FileReadStatus::NotRegular, ""},
        {"too large", [](const fs::path& f) { std::ofstream(f) << std::string(101, 'x'); }, eng::FileReadStatus::TooLarge, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / ("f" + std::to_string(n++));
        c.make(file);
        const eng::FileReadResult read = eng::ReadRegularFile(file, 100);
        // EXPECT rather than ASSERT, so a failed row still lets the later rows and the cleanup
        // run.
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.text, c.text);
    }
    fs::remove_all(dir);
}

}  // namespace
