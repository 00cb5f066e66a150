// SPDX-License-Identifier: GPL-3.0-or-later
// One input of vridomat-cli: a file or standard input, read once, in chunks.
#pragma once

#include "files/Descriptors.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace vridomat::cli {

class InputFile {
public:
    // "-" is standard input, read from where it stands.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Fills `buffer` with up to `size` bytes; 0 at the end. A pipe or a terminal that has
    // ended is not read again: a terminal ends at one Ctrl-D, which a second read would wait
    // past for another.
    std::size_t Read(char* buffer, std::size_t size);
    // A regular file can be read ahead: what it holds does not wait on anyone.
    bool IsRegular() const { return regular_; }

    // True when this input is the regular file `output` and has bytes left to read, so that
    // writing to the output would feed the input without end.
    bool WouldReadItsOwnOutput(const FileIdentity& output) const;
    const std::string& Name() const { return name_; }

private:
    [[noreturn]] void Fail(int error) const;

    int fd_ = -1;
    bool ownsFd_ = false;
    bool regular_ = false;
    bool ended_ = false; // a stream that is not a regular file read to its end
    FileIdentity identity_{};
    std::string name_;
};

// Where the results go, written as the shell's `>` would, but never half:
// - standard output, closed and checked at Commit();
// - with -o, a regular file (symbolic links followed): the text is written to an unnamed file
//   beside it that takes its name only at Commit(), with its owner, group and mode, so a run that
//   fails or is interrupted leaves the old file untouched and the output may be one of the
//   inputs;
// - with -o, anything that is not a regular file (a device, a named pipe, /dev/stdout): written
//   directly, never renamed over.

} // namespace vridomat::cli
