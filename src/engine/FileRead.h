#pragma once
// Reading a whole file that comes from outside the program (preferences, configuration,
// assets) without ever blocking: only a regular file is read, opened without waiting, so a
// FIFO or device put in its place cannot hang the game, and a bigger file than the caller
// allows is not read at all.
#include <cstddef>
#include <filesystem>
#include <string>

namespace eng {

enum class FileReadStatus { Read, Missing, NotRegular, TooLarge, Unreadable };

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Missing;
    std::string text;    // the whole file when Read
    std::string error;   // the system's reason when Unreadable
};

FileReadResult ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// One short phrase for a status other than Read ("is missing", "is not a regular file", ...).
std::string Describe(const FileReadResult& result);

}  // namespace eng
