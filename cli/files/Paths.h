// SPDX-License-Identifier: GPL-3.0-or-later
// Paths as the output meets them: folders, symbolic links, and the links of /proc and /dev/fd
// that stand for descriptors.
#pragma once

#include <string>

namespace vridomat::cli {

std::string FolderOf(const std::string& path);

// The descriptor N of a path /proc/self/fd/N (where /dev/stdout and /dev/fd/N lead), or -1.
int OwnDescriptorIn(const std::string& path);

// Follows symbolic links as opening would, so that a replacement takes the place of the file
// the link leads to and the link stays. A link into /proc is where following stops: what lies
// behind is a descriptor, not a name to replace.
std::string FollowLinks(const std::string& path);

} // namespace vridomat::cli
