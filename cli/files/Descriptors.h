// SPDX-License-Identifier: GPL-3.0-or-later
// Descriptors as a parent hands them over: closed, opened the wrong way round, or non-blocking;
// and which file a descriptor reaches.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace vridomat::cli {

// Which file a descriptor reaches, to tell when an input is the output.
struct FileIdentity {
    dev_t device;
    ino_t inode;
};

FileIdentity IdentityOf(const struct stat& status);

// Puts /dev/null on any of descriptors 0-2 that is closed, opened the wrong way round
// (write-only for standard in, read-only for the outputs): no file the program opens can then
// land on them and be taken for standard output, and writing to a closed standard output fails
// and is reported instead of vanishing.
void MakeStandardDescriptorsValid();

// A descriptor that its parent left non-blocking (node does so) says "try again" instead of
// waiting; this waits for it as a blocking one would.
void WaitUntilReady(int fd, short events);

} // namespace vridomat::cli
