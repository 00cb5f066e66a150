// SPDX-License-Identifier: GPL-3.0-or-later
// Removes a named temporary output file when a signal ends the program, then ends it by that
// signal.
#include "files/Cleanup.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vridomat::cli {

namespace {

// Every signal whose default ends the program, limits included (a file grown past `ulimit -f`,
// a CPU limit, an alarm), so that none leaves a temporary file behind.
constexpr int kSignals[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGXFSZ, SIGXCPU,
                            SIGALRM, SIGVTALRM, SIGPROF, SIGUSR1, SIGUSR2};

// Read by the handler, so written only with the signals blocked.
char temporaryPath[PATH_MAX + 1];
volatile sig_atomic_t hasTemporaryPath = 0;

void RemoveAndReraise(int signal) {
    if (hasTemporaryPath) {
        ::unlink(temporaryPath);
    }
    // The handler was reset to the default on entry, and every signal of the list is held back
    // while it runs, so a second one (timeout(1) sends its signal to the program and then to its
    // group) cannot end the program before the unlink. Raised here, the signal waits until the
    // handler returns and then ends the program by its default.
    ::raise(signal);
}

class BlockedSignals {
public:
    BlockedSignals() {
        sigset_t set;
        sigemptyset(&set);
        for (const int signal : kSignals) {
            sigaddset(&set, signal);
        }
        ::sigprocmask(SIG_BLOCK, &set, &old_);
    }
    ~BlockedSignals() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }
    BlockedSignals(const BlockedSignals&) = delete;
    BlockedSignals& operator=(const BlockedSignals&) = delete;

private:
    sigset_t old_;
};

} // namespace

void InstallSignalCleanup() {
    for (const int signal : kSignals) {
        struct sigaction current {};
        ::sigaction(signal, nullptr, &current);
        if (current.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = RemoveAndReraise;
        sigemptyset(&action.sa_mask);
        for (const int held : kSignals) {
            sigaddset(&action.sa_mask, held);
        }
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

void SetTemporaryFile(const std::string& path) {
    const BlockedSignals blocked;
    const std::size_t length = std::min(path.size(), sizeof temporaryPath - 1);
    std::memcpy(temporaryPath, path.data(), length);
    temporaryPath[length] = '\0';
    hasTemporaryPath = 1;
}

int CreateTemporaryFile(std::string& pathTemplate) {
    int fd = -1;
    int error = 0;
    {
        const BlockedSignals blocked;
        fd = ::mkostemp(pathTemplate.data(), O_CLOEXEC);
        error = errno;
        if (fd >= 0) {
            SetTemporaryFile(pathTemplate);
        }
    }
    // A signal that came meanwhile ends the program here, and the file goes with it.
    errno = error;
    return fd;
}

void ClearTemporaryFile() {
    const BlockedSignals blocked;
    hasTemporaryPath = 0;
}

} // namespace vridomat::cli
