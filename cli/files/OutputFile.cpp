// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the output: through a descriptor, directly, or into a new file that takes the old
// one's place, owner, mode, ACL and attributes only when the run succeeds.
#include "files/OutputFile.h"

#include "files/Cleanup.h"
#include "files/FileErrors.h"
#include "files/Files.h"
#include "files/Paths.h"
#include "text/ShownText.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace vridomat::cli {

namespace {

// Copies the extended attributes of the file at `path` to the open file `fd`: its POSIX ACL
// (system.posix_acl_access, which also sets the mode's group bits to the ACL's mask) and user
// attributes, as cp -a and sed -i do. Without them the new file could be open to more users
// than the old one, so a copy that fails refuses the write. Attributes that the system sets
// itself (security.*, trusted.*) are left to it.
bool CopyExtendedAttributes(const std::string& path, int fd) {
    const ssize_t listSize = ::listxattr(path.c_str(), nullptr, 0);
    if (listSize <= 0) {
        return listSize == 0 || errno == ENOTSUP;
    }
    std::string names(static_cast<std::size_t>(listSize), '\0');
    const ssize_t listed = ::listxattr(path.c_str(), names.data(), names.size());
    if (listed < 0) {
        return false;
    }
    names.resize(static_cast<std::size_t>(listed));
    for (std::size_t at = 0; at < names.size();) {
        const std::string name = names.c_str() + at;
        at += name.size() + 1;
        const ssize_t size = ::getxattr(path.c_str(), name.c_str(), nullptr, 0);
        std::string value(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
        const ssize_t got =
            size < 0 ? -1 : ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        const bool copied = got >= 0 && ::fsetxattr(fd, name.c_str(), value.data(),
                                                    static_cast<std::size_t>(got), 0) == 0;
        if (!copied && !name.starts_with("security.") && !name.starts_with("trusted.")) {
            return false;
        }
    }
    return true;
}

// A pipe of 64 KiB, Linux's own size, holds sixteen pages, and a shifted chunk is seldom a
// whole number of pages (a character the chunk's end cuts waits for the next): such a write does
// not fit, and waits for the reader at almost every chunk, a hundred times as many switches
// between the processes for emoji. A pipe of four chunks takes them; where it cannot grow, it
// stays as it is, and one made larger still is left so.
void WidenPipe(int fd) {
    struct stat status {};
    constexpr int kWide = static_cast<int>(4 * kChunkSize);
    if (::fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode) &&
        ::fcntl(fd, F_GETPIPE_SZ) < kWide) {
        ::fcntl(fd, F_SETPIPE_SZ, kWide);
    }
}

} // namespace

OutputFile::OutputFile(const std::optional<std::string>& path) {
    if (!path) {
        WidenPipe(fd_);
        return;
    }
    shownName_ = Quoted(*path);
    const std::string target = FollowLinks(*path);
    if (const int own = OwnDescriptorIn(target); own >= 0) {
        fd_ = ::fcntl(own, F_DUPFD_CLOEXEC, 3);
        if (fd_ < 0 || (::fcntl(fd_, F_GETFL) & O_ACCMODE) == O_RDONLY) {
            Fail(EBADF);
        }
        ownsFd_ = true;
        WidenPipe(fd_);
        return;
    }
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (target.starts_with("/proc/") ||
        (exists && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode))) {
        OpenDirectly(target);
    } else {
        OpenReplacement(target, exists ? &existing : nullptr);
    }
}

OutputFile::~OutputFile() {
    if (ownsFd_ && fd_ >= 0) {
        ::close(fd_);
    }
    if (!temporaryPath_.empty()) {
        ::unlink(temporaryPath_.c_str());
        ClearTemporaryFile();
    }
}

void OutputFile::Fail(int error) const {
    throw FileError("kan inte skriva " + shownName_ + ": " +
                    (target_.empty() ? Reason(error) : PathReason(target_, error)));
}

void OutputFile::OpenDirectly(const std::string& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
        throw FileError("kan inte skriva " + shownName_ + ": " + PathReason(path, errno));
    }
    ownsFd_ = true;
    WidenPipe(fd_);
}

void OutputFile::OpenReplacement(const std::string& target, const struct stat* old) {
    target_ = target;
    replacesOld_ = old != nullptr;
    if (replacesOld_) {
        if (S_ISDIR(old->st_mode)) {
            Fail(EISDIR);
        }
        // The shell's `>` would refuse a file that may not be written; so does the replacement.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            Fail(errno);
        }
        if (old->st_nlink > 1) {
            throw FileError("kan inte skriva " + shownName_ +
                            ": filen har flera hårda länkar, och en ny fil i dess ställe skulle "
                            "skilja dem åt");
        }
    }
    const std::string folder = FolderOf(target);
    // An unnamed file needs no name that fits beside a long one, and vanishes by itself when
    // the run ends without Commit(), whatever ends it. It is named through /proc/self/fd, which
    // a chroot or a small container may lack; there a named temporary file serves.
    const bool canName = ::access("/proc/self/fd", X_OK) == 0;
    fd_ = canName ? ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666) : -1;
    unnamed_ = fd_ >= 0;
    if (fd_ < 0 && (!canName || errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        InstallSignalCleanup();
        temporaryPath_ = folder + "/.vridomat-XXXXXX";
        fd_ = CreateTemporaryFile(temporaryPath_);
        if (fd_ < 0) {
            temporaryPath_.clear();
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(fd_, 0666 & ~mask);
        }
    }
    if (fd_ < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        // The file itself may be writable; its folder, which takes the new file, is not.
        throw FileError("kan inte skriva " + shownName_ + ": mappen " + Quoted(folder) +
                        " får inte skrivas, och -o skriver den nya texten där bredvid filen "
                        "innan den tar filens plats");
    }
    if (fd_ < 0) {
        Fail(errno);
    }
    ownsFd_ = true;
    replacing_ = true;
    if (replacesOld_) {
        if (::fchown(fd_, old->st_uid, old->st_gid) != 0) {
            struct stat mine {};
            if (::fstat(fd_, &mine) != 0 || mine.st_uid != old->st_uid ||
                mine.st_gid != old->st_gid) {
                throw FileError("kan inte skriva " + shownName_ +
                                ": filens ägare och grupp kan inte behållas");
            }
        }
        if (::fchmod(fd_, old->st_mode & 07777) != 0) {
            Fail(errno);
        }
        if (!CopyExtendedAttributes(target, fd_)) {
            throw FileError("kan inte skriva " + shownName_ +
                            ": filens ACL och utökade attribut kan inte behållas");
        }
    }
}

std::optional<FileIdentity> OutputFile::DirectFile() const {
    struct stat status {};
    if (replacing_ || ::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return IdentityOf(status);
}

bool OutputFile::IsTerminal() const {
    return !replacing_ && ::isatty(fd_) == 1;
}

void OutputFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd_, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                WaitUntilReady(fd_, POLLOUT);
                continue;
            }
            if (errno == EINTR) {
                continue;
            }
            if (errno == EPIPE && !replacing_) {
                throw ClosedPipe{};
            }
            Fail(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
}

void OutputFile::NameReplacement() {
    // A short name of our own, whatever the target's length; the name lives only until the
    // rename just after, and the signal handler removes it if a signal comes in between.
    const std::string folder = FolderOf(target_);
    const std::string source = "/proc/self/fd/" + std::to_string(fd_);
    InstallSignalCleanup();
    for (unsigned attempt = 0;; ++attempt) {
        temporaryPath_ =
            folder + "/.vridomat-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        SetTemporaryFile(temporaryPath_);
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, temporaryPath_.c_str(),
                     AT_SYMLINK_FOLLOW) == 0) {
            return;
        }
        const int error = errno;
        temporaryPath_.clear();
        ClearTemporaryFile();
        if (error != EEXIST || attempt == 100) {
            Fail(error);
        }
    }
}

void OutputFile::Commit() {
    if (!replacing_) {
        // Standard output too: an error that only its close reports (a full disk over NFS)
        // is still a failed run.
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) {
            Fail(errno);
        }
        return;
    }
    // Shifting a file onto itself leaves no other copy of the text: it must be on the disk
    // before the old file goes.
    if (replacesOld_ && ::fsync(fd_) != 0) {
        Fail(errno);
    }
    if (unnamed_) {
        NameReplacement();
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        Fail(errno);
    }
    if (::rename(temporaryPath_.c_str(), target_.c_str()) != 0) {
        Fail(errno);
    }
    temporaryPath_.clear();
    ClearTemporaryFile();
    if (replacesOld_) {
        const int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
}

} // namespace vridomat::cli
