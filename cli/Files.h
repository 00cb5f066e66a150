// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vridomat::cli {

// An input or output that failed; the message names the file and the reason in Swedish.
struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Standard output was closed by its reader (as `| head` does): not an error to report.
struct ClosedPipe {};

// Which file a descriptor reaches, to tell when an input is the output.
struct FileIdentity {
    dev_t device;
    ino_t inode;
};

// Says a system error in Swedish.
std::string Reason(int error);

// Puts /dev/null on any of descriptors 0-2 that is closed, opened the wrong way round
// (write-only for standard in, read-only for the outputs): no file the program opens can then
// land on them and be taken for standard output, and writing to a closed standard output fails
// and is reported instead of vanishing.
void MakeStandardDescriptorsValid();

class InputFile {
public:
    // "-" is standard input, read from where it stands.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Fills `buffer` with up to `size` bytes; 0 at the end.
    std::size_t Read(char* buffer, std::size_t size);
    // A regular file can be read twice: checked first, shifted after.
    bool IsRegular() const { return regular_; }
    // Back to where the input stood when it was opened, for another pass.
    void Rewind();
    // From now on Read() ends where the pass before the rewind ended, so that a shift reads no
    // more than the check before it did, even while the file grows.
    void ReadNoMoreThanLastPass() { remaining_ = lastPass_; }

    // True when this input is the regular file `output` and has bytes left to read, so that
    // writing to the output would feed the input without end.
    bool WouldReadItsOwnOutput(const FileIdentity& output) const;
    const std::string& Name() const { return name_; }

private:
    [[noreturn]] void Fail(int error) const;

    int fd_ = -1;
    bool ownsFd_ = false;
    bool regular_ = false;
    off_t start_ = 0;
    std::uint64_t read_ = 0;     // bytes read since the start or the last rewind
    std::uint64_t lastPass_ = 0; // bytes read before the last rewind
    std::optional<std::uint64_t> remaining_{};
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
class OutputFile {
public:
    explicit OutputFile(const std::optional<std::string>& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(std::string_view bytes);
    void Commit();
    // True when nothing reaches the output's name unless Commit() is called.
    bool IsAtomic() const { return replacing_; }
    // The regular file that Write() reaches at once, if any.
    std::optional<FileIdentity> DirectFile() const;

private:
    void OpenDirectly(const std::string& path);
    // `old` is the file being replaced, or null for a new one.
    void OpenReplacement(const std::string& target, const struct stat* old);
    void NameReplacement();
    [[noreturn]] void Fail(int error) const;

    int fd_ = 1;
    bool ownsFd_ = false;
    bool replacing_ = false;
    bool unnamed_ = false;     // an O_TMPFILE file, named only at Commit()
    bool replacesOld_ = false; // an existing file is replaced: flush it to disk first
    std::string shownName_ = "standard ut";
    std::string target_;
    std::string temporaryPath_;
};

inline constexpr std::size_t kChunkSize = std::size_t{1} << 18;

} // namespace vridomat::cli
