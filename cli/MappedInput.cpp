// SPDX-License-Identifier: GPL-3.0-or-later
#include "MappedInput.h"

#include "Files.h"
#include "shift.h"

#include <csetjmp>
#include <csignal>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace vridomat::cli {

namespace {

constexpr std::size_t kWindow = std::size_t{4} << 20; // mapped at a time, so memory stays small

// The jump target and the flag are at file scope because a signal handler gets no other context.
// There is one pair for the whole process, so only one thread at a time may read a map.
sigjmp_buf shrunk;
volatile sig_atomic_t readingMap = 0;

// A page past a file's new end raises SIGBUS; while the map is read, that is a file that shrank.
void OnBusError(int signal) {
    if (readingMap) {
        // Cleared before the jump, so that a later bus error outside the guarded read takes the
        // default action.
        readingMap = 0;
        siglongjmp(shrunk, 1);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Owns one mapped window and unmaps it when the scope ends. Copying is disabled because two owners
// would unmap the same address twice.
class Mapping {
public:
    Mapping(int fd, off_t offset, std::size_t size) : size_(size) {
        address_ = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, offset);
        if (address_ != MAP_FAILED) {
            ::madvise(address_, size, MADV_SEQUENTIAL | MADV_WILLNEED);
        }
    }
    ~Mapping() {
        if (address_ != MAP_FAILED) {
            ::munmap(address_, size_);
        }
    }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;

    bool IsValid() const { return address_ != MAP_FAILED; }
    const char* Data() const { return static_cast<const char*>(address_); }

private:
    void* address_;
    std::size_t size_;
};

// Shifts `size` mapped bytes into `out`; false when the file shrank under them.
bool ShiftFromMap(const char* in, char* out, std::size_t size, std::int32_t step) {
    // Returns 0 when called directly and 1 when the handler jumps back here. The second argument
    // saves the signal mask, so the jump also unblocks SIGBUS, which is held while its handler
    // runs. After a jump `out` may be partly filled and must not be used.
    if (sigsetjmp(shrunk, 1) != 0) {
        return false;
    }
    readingMap = 1;
    ShiftBytes(in, out, size, step);
    readingMap = 0;
    return true;
}

} // namespace

std::uint64_t ShiftMapped(int fd, off_t start, off_t end, std::int32_t step,
                          const std::string& name,
                          const std::function<void(std::string_view)>& write, bool& mapped) {
    static const bool handlerInstalled = [] {
        struct sigaction action {};
        action.sa_handler = OnBusError;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGBUS, &action, nullptr) == 0;
    }();
    mapped = handlerInstalled;
    const auto page = static_cast<off_t>(::sysconf(_SC_PAGESIZE));
    const auto buffer = std::make_unique_for_overwrite<char[]>(kChunkSize);
    off_t at = start;
    while (mapped && at < end) {
        // mmap needs an offset that is a multiple of the page size. With 4096-byte pages and a
        // start of 5000, the window begins at 4096 and reading begins 904 bytes into it.
        const off_t windowStart = at - at % page;
        const auto windowSize =
            static_cast<std::size_t>(std::min<off_t>(end - windowStart, kWindow));
        const Mapping window(fd, windowStart, windowSize);
        if (!window.IsValid()) {
            // Falling back to reading is possible only while nothing has been written; later it
            // would repeat output, so the failure is thrown instead.
            mapped = at != start; // a first window that fails: read the file instead
            if (mapped) {
                throw FileError("kan inte läsa " + name + ": " + Reason(errno));
            }
            break;
        }
        const off_t windowEnd = windowStart + static_cast<off_t>(windowSize);
        while (at < windowEnd) {
            const auto size = static_cast<std::size_t>(
                std::min<off_t>(windowEnd - at, static_cast<off_t>(kChunkSize)));
            // A buffer reaches `write` only after its whole shift succeeded.
            if (!ShiftFromMap(window.Data() + (at - windowStart), buffer.get(), size, step)) {
                throw FileError("kan inte läsa " + name + ": filen krympte under läsningen");
            }
            write({buffer.get(), size});
            at += static_cast<off_t>(size);
        }
    }
    return static_cast<std::uint64_t>(at);
}

} // namespace vridomat::cli
