// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into vridomat-cli by a test: the first time the program goes back to the start of a
// file named "växer.txt" (between its check of the UTF-8 and the shift), another writer appends
// to that file, as a log that grows during a run does.
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace {

void AppendOnce(int fd, off_t offset, int whence) {
    static bool appended = false;
    if (appended || offset != 0 || whence != SEEK_SET) {
        return;
    }
    char path[4096];
    const ssize_t length =
        ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    const std::string name = length > 0 ? std::string(path, static_cast<std::size_t>(length)) : "";
    if (!name.ends_with("/växer.txt")) {
        return;
    }
    appended = true;
    const int writer = ::open(name.c_str(), O_WRONLY | O_APPEND);
    // Invalid UTF-8: reading it would be an error after output the check never saw.
    [[maybe_unused]] const ssize_t written = ::write(writer, "tillagt \xFF\n", 10);
    ::close(writer);
}

using Seek = off_t (*)(int, off_t, int);

off_t RealSeek(const char* name, int fd, off_t offset, int whence) {
    static const auto real = reinterpret_cast<Seek>(::dlsym(RTLD_NEXT, name));
    return real(fd, offset, whence);
}

} // namespace

extern "C" off_t lseek(int fd, off_t offset, int whence) {
    AppendOnce(fd, offset, whence);
    return RealSeek("lseek", fd, offset, whence);
}

extern "C" off_t lseek64(int fd, off_t offset, int whence) {
    AppendOnce(fd, offset, whence);
    return RealSeek("lseek64", fd, offset, whence);
}
