// SPDX-License-Identifier: GPL-3.0-or-later
// Where a shifted text goes: the output, with the controls the text holds counted, and shown
// as their pictures when the output is a terminal, where they would act.
#pragma once

#include "files/Files.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vridomat::cli {

class ShiftedOutput {
public:
    // `raw`: the text is Windows-1252 bytes rather than UTF-8. `countControls`: Controls()
    // counts them, which costs a look at every byte.
    ShiftedOutput(OutputFile& out, bool raw, bool countControls = false);

    void Write(std::string_view text);
    // Writes what a terminal was left waiting for: a carriage return at the text's end, or the
    // first byte of a character.
    void Finish();

    // How often each control (bytes 0-31) was written: --återställ tells by them how many
    // characters an earlier shift carried down, which no step brings back.
    const std::array<std::uint64_t, 32>& Controls() const { return controls_; }
    void ForgetControls() { controls_ = {}; }

    bool IsAtomic() const { return out_.IsAtomic(); }
    std::optional<FileIdentity> DirectFile() const { return out_.DirectFile(); }

private:
    void Show(std::string_view text);
    void SayPictures();

    OutputFile& out_;
    bool raw_;
    bool terminal_;
    bool counting_;
    bool said_ = false;   // that controls are shown as pictures
    std::string pending_; // the end of the last text, whose meaning the next one tells
    std::string shown_;
    std::array<std::uint64_t, 32> controls_{};
};

} // namespace vridomat::cli
