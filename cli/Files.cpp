#include "Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vridomat::cli {

std::string Reason(int error) {
    switch (error) {
    case ENOENT:
        return "filen finns inte";
    case EACCES:
    case EPERM:
        return "åtkomst nekad";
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
    default:
        return std::strerror(error);
    }
}

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& name, int error) {
    throw FileError("kan inte " + what + " " + name + ": " + Reason(error));
}

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

InputFile::InputFile(const std::string& path) {
    if (path == "-") {
        fd_ = 0;
        name_ = "standard in";
    } else {
        name_ = Quoted(path);
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            Fail("läsa", name_, errno);
        }
        ownsFd_ = true;
    }
    struct stat status {};
    if (::fstat(fd_, &status) != 0) {
        Fail("läsa", name_, errno);
    }
    if (S_ISDIR(status.st_mode)) {
        Fail("läsa", name_, EISDIR);
    }
    seekable_ = S_ISREG(status.st_mode);
    if (seekable_) {
        ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
}

InputFile::~InputFile() {
    if (ownsFd_) {
        ::close(fd_);
    }
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t count = ::read(fd_, buffer, size);
        if (count >= 0) {
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR) {
            Fail("läsa", name_, errno);
        }
    }
}

bool InputFile::Rewind() {
    return seekable_ && ::lseek(fd_, 0, SEEK_SET) == 0;
}

OutputFile::OutputFile(const std::optional<std::string>& path) {
    if (!path) {
        return;
    }
    path_ = *path;
    struct stat existing {};
    const bool exists = ::stat(path_.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        Fail("skriva", Quoted(path_), EISDIR);
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        // A device or a named pipe is written as it is: it cannot be replaced by renaming.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) {
            Fail("skriva", Quoted(path_), errno);
        }
        return;
    }
    const std::string name = path_.substr(path_.rfind('/') + 1);
    temporaryPath_ = FolderOf(path_) + "/." + name + ".XXXXXX";
    fd_ = ::mkostemp(temporaryPath_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        temporaryPath_.clear();
        Fail("skriva", Quoted(path_), errno);
    }
    // The file keeps the permissions it had; a new one gets those any new file would get.
    mode_t mode = existing.st_mode & 07777;
    if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd_, mode);
}

OutputFile::~OutputFile() {
    if (fd_ > 2) {
        ::close(fd_);
    }
    if (IsAtomic()) {
        ::unlink(temporaryPath_.c_str());
    }
}

void OutputFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd_, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EPIPE && path_.empty()) {
                throw ClosedPipe{};
            }
            Fail("skriva", path_.empty() ? "standard ut" : Quoted(path_), errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
}

void OutputFile::Commit() {
    if (!IsAtomic()) {
        return;
    }
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) {
        Fail("skriva", Quoted(path_), errno);
    }
    if (::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
        Fail("skriva", Quoted(path_), error);
    }
    temporaryPath_.clear();
}

} // namespace vridomat::cli
