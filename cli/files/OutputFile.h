// SPDX-License-Identifier: GPL-3.0-or-later
// The output of vridomat-cli: standard output, a device written directly, or a file replaced
// all or nothing, as the shell's > but atomic.
#pragma once

#include "files/Descriptors.h"

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vridomat::cli {

class OutputFile {
public:
    explicit OutputFile(const std::optional<std::string>& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(std::string_view bytes);
    void Commit();
    // True when what is written shows on a terminal.
    bool IsTerminal() const;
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

} // namespace vridomat::cli
