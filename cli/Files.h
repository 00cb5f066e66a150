#pragma once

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

class InputFile {
public:
    // "-" is standard input.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Fills `buffer` with up to `size` bytes; 0 at the end.
    std::size_t Read(char* buffer, std::size_t size);
    // Starts over from the first byte; false for an input that cannot (a pipe, a terminal).
    bool Rewind();
    const std::string& Name() const { return name_; }

private:
    int fd_ = -1;
    bool ownsFd_ = false;
    bool seekable_ = false;
    std::string name_;
};

// Standard output, or a file that is written under a temporary name in the same folder and
// takes its real name only at Commit(): a run that fails never leaves a half-written or emptied
// file behind, and the output may be one of the inputs. A device or named pipe is written
// directly.
class OutputFile {
public:
    explicit OutputFile(const std::optional<std::string>& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(std::string_view bytes);
    void Commit();
    // True when nothing reaches the output's name unless Commit() is called.
    bool IsAtomic() const { return !temporaryPath_.empty(); }

private:
    int fd_ = 1;
    std::string path_;
    std::string temporaryPath_;
};

// Says a system error in Swedish.
std::string Reason(int error);

inline constexpr std::size_t kChunkSize = std::size_t{1} << 18;

} // namespace vridomat::cli
