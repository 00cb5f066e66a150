// SPDX-License-Identifier: GPL-3.0-or-later
// The system's errors in Swedish, and the messages that name a file.
#include "files/FileErrors.h"

#include "files/Paths.h"
#include "text/ShownText.h"

#include <cerrno>
#include <sys/stat.h>

namespace vridomat::cli {

// Puts failed system calls into Swedish. A caller hands FailOn the errno value it saved;
// PathReason then looks at the path again to find a more telling cause, and falls back on Reason,
// which goes by the number alone. The error travels as an argument because the stat calls made on
// the way may overwrite errno. A number without words of its own is still reported, as "systemfel"
// and the number.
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

std::string PathReason(const std::string& path, int error) {
    struct stat status {};
    // Opening a socket says "no such device"; what the user needs to hear is what it is.
    if (error == ENXIO && ::stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) {
        return "det är en socket, inte en fil";
    }
    // Both errors can stem from the folder rather than the file, so the folder is looked up by
    // itself. If it exists and is a folder, the general reason below holds.
    if (error == ENOENT || error == ENOTDIR) {
        const std::string folder = FolderOf(path);
        if (::stat(folder.c_str(), &status) != 0) {
            // This errno is from the stat just above, not the caller's error. Any other failure,
            // such as EACCES, tells nothing certain about the folder, so the original error is
            // reported.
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
    // `what` is a Swedish infinitive: "läsa" gives "kan inte läsa", then the quoted path and the
    // reason.
    throw FileError("kan inte " + what + " " + Quoted(path) + ": " + PathReason(path, error));
}

} // namespace vridomat::cli
