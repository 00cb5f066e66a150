// SPDX-License-Identifier: GPL-3.0-or-later
// Descriptors 0-2 made valid, non-blocking ones waited on, and a file's identity.
#include "files/Descriptors.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace vridomat::cli {

namespace {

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

FileIdentity IdentityOf(const struct stat& status) {
    return {status.st_dev, status.st_ino};
}

void MakeStandardDescriptorsValid() {
    OpenNullOn(0, O_WRONLY);
    OpenNullOn(1, O_RDONLY);
    OpenNullOn(2, O_RDONLY);
}

void WaitUntilReady(int fd, short events) {
    pollfd watched{fd, events, 0};
    while (::poll(&watched, 1, -1) < 0 && errno == EINTR) {
    }
}

} // namespace vridomat::cli
