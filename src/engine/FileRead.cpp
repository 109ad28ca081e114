/*
 * Reads a whole file through one descriptor: open, check type and size, then read until the end or
 * the limit. Each outcome becomes a FileReadStatus rather than an exception for the caller to
 * catch, and text is left empty unless the status is Read.
 */
#include "engine/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

FileReadResult ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
    FileReadResult result;
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.status = errno == ENOENT ? FileReadStatus::Missing : FileReadStatus::Unreadable;
        result.error = std::strerror(errno);
        return result;
    }
    struct stat info {};
    // Checked on the open descriptor, not the path, so the file examined is the one read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.status = FileReadStatus::NotRegular;
        return result;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ::close(fd);
        result.status = FileReadStatus::TooLarge;
        return result;
    }
    char buffer[64 * 1024];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came; nothing is lost by trying again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.status = FileReadStatus::Unreadable;
            result.error = std::strerror(errno);
            result.text.clear();
            break;
        }
        if (n == 0) {
            result.status = FileReadStatus::Read;
            break;
        }
        result.text.append(buffer, static_cast<std::size_t>(n));
        // Tested after appending, so text can pass maxBytes by at most one buffer before it is
        // dropped. Exactly maxBytes is allowed.
        if (result.text.size() > maxBytes) {   // grew while being read
            result.status = FileReadStatus::TooLarge;
            result.text.clear();
            break;
        }
    }
    ::close(fd);
    return result;
}

std::string Describe(const FileReadResult& result) {
    switch (result.status) {
        case FileReadStatus::Read: return "was read";
        case FileReadStatus::Missing: return "is missing";
        case FileReadStatus::NotRegular: return "is not a regular file";
        case FileReadStatus::TooLarge: return "is too large";
        case FileReadStatus::Unreadable: return "cannot be read (" + result.error + ")";
    }
    return "cannot be read";
}

}  // namespace eng
