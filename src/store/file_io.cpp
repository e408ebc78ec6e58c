#include "store/file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace tomewise {

namespace {

std::string SystemError(const std::string& what, int error) { return what + ": " + std::strerror(error); }

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {  // no progress and no reason: treat as a full disk
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Syncs the directory entry of a rename. File systems that cannot sync a
// directory answer EINVAL; there is nothing more to do on them.
int SyncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    FileDescriptor directory(fd);
    if (::fsync(directory.get()) != 0 && errno != EINVAL) {
        return errno;
    }
    return directory.Close();
}

// A save writes to "<target>.saving-XXXXXX", mkstemp putting six letters or
// digits in place of the X: a name no one gives a file of their own, so that
// the leftovers of killed saves can be told from the user's files.
constexpr std::string_view kTemporaryInfix = ".saving-";
constexpr std::size_t kTemporarySuffix = 6;

// True for the name of one of target's temporary files.
bool IsTemporaryName(const std::string& name, const std::string& targetName) {
    const std::string prefix = targetName + std::string(kTemporaryInfix);
    if (name.size() != prefix.size() + kTemporarySuffix || !name.starts_with(prefix)) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

// Removes the temporary files that saves of `target` killed half-way left
// behind. A save holds a lock on its temporary file until the file is
// renamed, so one that can be locked belongs to no running save.
void RemoveAbandonedTemporaries(const std::filesystem::path& target) {
    const std::filesystem::path dir = target.parent_path().empty() ? "." : target.parent_path();
    const std::string targetName = target.filename().string();
    std::error_code error;
    for (std::filesystem::directory_iterator entry(dir, error), end; !error && entry != end;
         entry.increment(error)) {
        if (!IsTemporaryName(entry->path().filename().string(), targetName)) {
            continue;
        }
        int fd = ::open(entry->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) {
            continue;
        }
        FileDescriptor candidate(fd);
        if (::flock(candidate.get(), LOCK_EX | LOCK_NB) == 0) {
            ::unlink(entry->path().c_str());
        }
    }
}

// The file a save must replace: a symbolic link is written through, so that
// the file it points to gets the new bytes and the link stays. A link that
// points nowhere is replaced itself.
std::filesystem::path FileBehindLinks(const std::filesystem::path& target) {
    std::error_code error;
    if (!std::filesystem::is_symlink(target, error)) {
        return target;
    }
    std::filesystem::path resolved = std::filesystem::canonical(target, error);
    return error ? target : resolved;
}

}  // namespace

FileContents ReadWholeFile(const std::filesystem::path& path) {
    FileContents contents;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        contents.status = errno == ENOENT ? FileContents::Status::Missing : FileContents::Status::Unreadable;
        contents.error = std::strerror(errno);
        return contents;
    }
    FileDescriptor file(fd);
    // The bytes are read straight into one block of the file's size (and one
    // byte more, for the read that meets the end); a file that is not a
    // regular one, or grows meanwhile, still reads to its end.
    std::string& bytes = contents.bytes;
    struct stat status {};
    std::size_t room = std::size_t{1} << 16;
    if (::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        room = static_cast<std::size_t>(status.st_size) + 1;
    }
    bytes.resize(room);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            contents.status = FileContents::Status::Unreadable;
            contents.error = std::strerror(errno);
            bytes.clear();
            return contents;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return contents;
}

std::string WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, mode_t mode) {
    const std::string name = target.filename().string();
    const std::filesystem::path file = FileBehindLinks(target);
    RemoveAbandonedTemporaries(file);
    std::string pattern = file.string() + std::string(kTemporaryInfix) + std::string(kTemporarySuffix, 'X');
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');
    int fd = ::mkstemp(tempName.data());
    if (fd < 0) {
        return SystemError(name, errno);
    }
    FileDescriptor temp(fd);
    // The lock tells later saves that this temporary file is in use; a
    // duplicate keeps it past the close until the rename is done.
    ::flock(temp.get(), LOCK_EX | LOCK_NB);
    FileDescriptor lockHolder(::dup(temp.get()));

    auto fail = [&](int error) {
        ::unlink(tempName.data());
        return SystemError(name, error);
    };
    if (::fchmod(temp.get(), mode) != 0) {
        return fail(errno);
    }
    if (!WriteAll(temp.get(), bytes)) {
        return fail(errno);
    }
    if (::fsync(temp.get()) != 0) {
        return fail(errno);
    }
    if (int error = temp.Close(); error != 0) {
        return fail(error);
    }
    if (::rename(tempName.data(), file.c_str()) != 0) {
        return fail(errno);
    }

    // The new file is in place now. A failed sync of its directory means it
    // may not survive a crash, so it is reported all the same.
    if (int error = SyncDirectory(file.parent_path()); error != 0) {
        return SystemError(name + " (синхронизация каталога)", error);
    }
    return {};
}

}  // namespace tomewise
