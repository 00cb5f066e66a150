// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files.h"

#include "Cleanup.h"
#include "Utf8.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <initializer_list>
#include <poll.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace vridomat::cli {

std::string Reason(int error) {
    switch (error) {
    case ENOENT:
        return "filen finns inte";
    case EACCES:
        return "åtkomst nekad";
    case EPERM:
        return "åtgärden är inte tillåten";
    case EISDIR:
        return "det är en mapp";
    case ENOTDIR:
        return "en del av sökvägen är ingen mapp";
    case ENOSPC:
        return "disken är full";
    case EDQUOT:
        return "diskkvoten är slut";
    case EROFS:
        return "filsystemet är skrivskyddat";
    case EIO:
        return "in- eller utmatningsfel";
    case ENAMETOOLONG:
        return "namnet är för långt";
    case ELOOP:
        return "för många symboliska länkar i rad";
    case EXDEV:
        return "filen ligger på ett annat filsystem";
    case EBADF:
        return "filen är stängd eller inte öppnad för det";
    case EFBIG:
        return "filen blir för stor";
    case ETXTBSY:
        return "filen är ett program som körs";
    case EMFILE:
    case ENFILE:
        return "för många öppna filer";
    case ENOMEM:
        return "minnet räcker inte";
    case ENXIO:
    case ENODEV:
        return "enheten finns inte";
    case EAGAIN:
        return "resursen är tillfälligt upptagen";
    case EINVAL:
        return "ogiltig åtgärd för den här filen";
    case EOPNOTSUPP:
        return "filsystemet stöder inte åtgärden";
    case EPIPE:
        return "läsaren har stängt röret";
    case EBUSY:
        return "filen är upptagen (monterad på en annan plats eller använd av systemet)";
    default:
        return "systemfel " + std::to_string(error);
    }
}

namespace {

std::string Quoted(const std::string& path) {
    std::string quoted = "'";
    quoted += Printable(path);
    quoted += '\'';
    return quoted;
}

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

// A descriptor that its parent left non-blocking (node does so) says "try again" instead of
// waiting; this waits for it as a blocking one would.
void WaitUntilReady(int fd, short events) {
    pollfd watched{fd, events, 0};
    while (::poll(&watched, 1, -1) < 0 && errno == EINTR) {
    }
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The reason for a failure on `path`, naming its folder when that is what is missing or wrong.
std::string PathReason(const std::string& path, int error) {
    if (error == ENOENT || error == ENOTDIR) {
        const std::string folder = FolderOf(path);
        struct stat status {};
        if (::stat(folder.c_str(), &status) != 0) {
            if (errno == ENOENT) {
                return "mappen " + Quoted(folder) + " finns inte";
            }
        } else if (!S_ISDIR(status.st_mode)) {
            return Quoted(folder) + " är ingen mapp";
        }
    }
    return Reason(error);
}

[[noreturn]] void FailOn(const std::string& what, const std::string& path, int error) {
    throw FileError("kan inte " + what + " " + Quoted(path) + ": " + PathReason(path, error));
}

// The descriptor N of a path /proc/self/fd/N (where /dev/stdout and /dev/fd/N lead), or -1.
int OwnDescriptorIn(const std::string& path) {
    const std::string pid = std::to_string(::getpid());
    for (const std::string& prefix : std::initializer_list<std::string>{
             "/proc/self/fd/", "/proc/thread-self/fd/", "/proc/" + pid + "/fd/"}) {
        if (path.starts_with(prefix)) {
            const std::string_view digits = std::string_view(path).substr(prefix.size());
            int fd = -1;
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), fd);
            if (error == std::errc{} && end == digits.data() + digits.size()) {
                return fd;
            }
        }
    }
    return -1;
}

// The path with its folder resolved when that folder lies in /proc, where links are no names:
// /dev/fd/1 becomes /proc/PID/fd/1, a descriptor, and /proc/self/cwd/f the file f in the
// working folder. Any other path is left as written, for the messages that name it.
std::string ThroughProc(const std::string& path) {
    char* folder = ::realpath(FolderOf(path).c_str(), nullptr);
    if (folder == nullptr) {
        return path;
    }
    const std::string resolved = folder;
    std::free(folder);
    const bool intoProc = resolved.starts_with("/proc/") && !path.starts_with(resolved + "/");
    const bool outOfProc = path.starts_with("/proc/") && !resolved.starts_with("/proc/");
    if (!intoProc && !outOfProc) {
        return path;
    }
    std::string through = resolved == "/" ? std::string() : resolved;
    through.append(path, path.rfind('/'));
    return through;
}

// Follows symbolic links as opening would, so that the replacement takes the place of the file
// the link leads to and the link stays. A link into /proc is where following stops: what lies
// behind is a descriptor, not a name to replace.
std::string FollowLinks(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        current = ThroughProc(current);
        struct stat status {};
        if (current.starts_with("/proc/") || ::lstat(current.c_str(), &status) != 0 ||
            !S_ISLNK(status.st_mode)) {
            return current;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
        if (length < 0) {
            return current;
        }
        link.resize(static_cast<std::size_t>(length));
        current = link.starts_with('/') ? link : FolderOf(current) + "/" + link;
    }
    FailOn("skriva", path, ELOOP);
}

FileIdentity IdentityOf(const struct stat& status) {
    return {status.st_dev, status.st_ino};
}

void OpenNullOn(int fd, int flags) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) {
        return;
    }
    const int opened = ::open("/dev/null", flags);
    if (opened >= 0 && opened != fd) {
        // A lower descriptor was closed too and took it; that one is made valid in its turn.
        ::dup2(opened, fd);
        ::close(opened);
    }
}

} // namespace

void MakeStandardDescriptorsValid() {
    OpenNullOn(0, O_WRONLY);
    OpenNullOn(1, O_RDONLY);
    OpenNullOn(2, O_RDONLY);
}

void InputFile::Fail(int error) const {
    throw FileError("kan inte läsa " + name_ + ": " + Reason(error));
}

InputFile::InputFile(const std::string& path) {
    if (path == "-") {
        fd_ = 0;
        name_ = "standard in";
    } else {
        name_ = Quoted(path);
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) {
            FailOn("läsa", path, errno);
        }
        ownsFd_ = true;
    }
    struct stat status {};
    if (::fstat(fd_, &status) != 0) {
        Fail(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        Fail(EISDIR);
    }
    identity_ = IdentityOf(status);
    regular_ = S_ISREG(status.st_mode);
    if (regular_) {
        start_ = ::lseek(fd_, 0, SEEK_CUR);
        regular_ = start_ >= 0;
        ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
}

InputFile::~InputFile() {
    if (ownsFd_) {
        ::close(fd_);
    }
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
    if (remaining_) {
        size = static_cast<std::size_t>(std::min<std::uint64_t>(size, *remaining_));
        if (size == 0) {
            return 0;
        }
    }
    for (;;) {
        const ssize_t count = ::read(fd_, buffer, size);
        if (count >= 0) {
            read_ += static_cast<std::uint64_t>(count);
            if (remaining_) {
                *remaining_ -= static_cast<std::uint64_t>(count);
            }
            return static_cast<std::size_t>(count);
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            WaitUntilReady(fd_, POLLIN);
        } else if (errno != EINTR) {
            Fail(errno);
        }
    }
}

void InputFile::Rewind() {
    if (::lseek(fd_, start_, SEEK_SET) != start_) {
        Fail(errno);
    }
    lastPass_ = read_;
    read_ = 0;
    remaining_.reset();
}

bool InputFile::WouldReadItsOwnOutput(const FileIdentity& output) const {
    if (!regular_ || identity_.device != output.device || identity_.inode != output.inode) {
        return false;
    }
    struct stat status {};
    const off_t position = ::lseek(fd_, 0, SEEK_CUR);
    return ::fstat(fd_, &status) == 0 && position >= 0 && position < status.st_size;
}

OutputFile::OutputFile(const std::optional<std::string>& path) {
    if (!path) {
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
        Fail(errno);
    }
    ownsFd_ = true;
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
        fd_ = ::mkostemp(temporaryPath_.data(), O_CLOEXEC);
        if (fd_ < 0) {
            temporaryPath_.clear();
        } else {
            SetTemporaryFile(temporaryPath_);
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
