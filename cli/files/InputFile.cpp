// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and reading an input, waiting on a non-blocking one, and going back for a second pass.
#include "files/InputFile.h"

#include "files/FileErrors.h"
#include "text/ShownText.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace vridomat::cli {

// Opens one input and hands out its bytes, with failures thrown as FileError. The constructor
// settles by fstat on the open descriptor whether the input is a regular file and which one; Read
// and WouldReadItsOwnOutput go by that afterwards.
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
    // Opening a folder read-only succeeds, so without this the error would come only at the first
    // read.
    if (S_ISDIR(status.st_mode)) {
        Fail(EISDIR);
    }
    identity_ = IdentityOf(status);
    regular_ = S_ISREG(status.st_mode);
    if (regular_) {
        ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
}

InputFile::~InputFile() {
    if (ownsFd_) {
        ::close(fd_);
    }
}

// `size` must be above zero: a read of nothing returns 0, which would mark a pipe as ended.
std::size_t InputFile::Read(char* buffer, std::size_t size) {
    if (ended_) {
        return 0;
    }
    for (;;) {
        const ssize_t count = ::read(fd_, buffer, size);
        if (count >= 0) {
            ended_ = count == 0 && !regular_;
            return static_cast<std::size_t>(count);
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            WaitUntilReady(fd_, POLLIN);
        } else if (errno != EINTR) {
            Fail(errno);
        }
    }
}

bool InputFile::WouldReadItsOwnOutput(const FileIdentity& output) const {
    if (!regular_ || identity_.device != output.device || identity_.inode != output.inode) {
        return false;
    }
    // Size and position are asked for anew, since both change after opening. At position 40 of 100
    // bytes the answer is true; at 100 of 100, or in an empty file, false.
    struct stat status {};
    const off_t position = ::lseek(fd_, 0, SEEK_CUR);
    return ::fstat(fd_, &status) == 0 && position >= 0 && position < status.st_size;
}

} // namespace vridomat::cli
