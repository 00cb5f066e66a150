// SPDX-License-Identifier: GPL-3.0-or-later
// Folders, symbolic links and the descriptor links of /proc.
#include "files/Paths.h"

#include "files/FileErrors.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace vridomat::cli {

namespace {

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

} // namespace

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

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

} // namespace vridomat::cli
