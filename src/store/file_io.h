#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>

namespace tomewise {

// Closes a descriptor when it goes out of scope, unless closed before.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    [[nodiscard]] int get() const { return fd_; }
    // Closes now and reports the result: 0 or the errno of close.
    int Close() {
        int result = ::close(fd_) == 0 ? 0 : errno;
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

// The whole contents of one file, or why it could not be had.
struct FileContents {
    enum class Status { Read, Missing, Unreadable };
    Status status = Status::Read;
    std::string bytes;
    std::string error;  // the system's message when Unreadable
};

FileContents ReadWholeFile(const std::filesystem::path& path);

// Replaces `target` with `bytes` so that it is either wholly the old file or
// wholly the new one: the bytes go to a fresh temporary file beside it, are
// synced, and the temporary file is renamed over the target; then the
// directory is synced. Temporary files of the target that killed saves left
// behind are removed first. A target that is a symbolic link is written
// through: the file it points to is replaced and the link stays. Returns an empty string on success,
// otherwise
// "<file name>: <the system's message>". After a failure the temporary file
// is gone and the target is as it was, except when only the final sync of
// the directory failed: then the new file is in place but may not survive a
// crash.
std::string WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, mode_t mode);

}  // namespace tomewise
