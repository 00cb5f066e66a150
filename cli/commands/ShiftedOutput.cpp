// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a shifted text: counted, and safe on a terminal.
#include "commands/ShiftedOutput.h"

#include "text/ShownText.h"

#include <iostream>

namespace vridomat::cli {

ShiftedOutput::ShiftedOutput(OutputFile& out, bool raw, bool countControls)
    : out_(out), raw_(raw), terminal_(out.IsTerminal()), counting_(countControls) {}

void ShiftedOutput::Write(std::string_view text) {
    for (const char c : counting_ ? text : std::string_view()) {
        if (const auto byte = static_cast<unsigned char>(c); byte < controls_.size()) {
            ++controls_[byte];
        }
    }
    if (!terminal_) {
        out_.Write(text);
        return;
    }
    Show(text);
}

// A terminal gets the text as the window shows it: a tab, a line break (LF, or CR LF) as they
// are, every other control as its picture, and a C1 control, which a terminal may obey as an
// escape, as U+FFFD. A file or a pipe gets the text as it is.
void ShiftedOutput::Show(std::string_view text) {
    std::string whole = std::move(pending_);
    whole.append(text);
    pending_.clear();
    shown_.clear();
    bool replaced = false;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const auto byte = static_cast<unsigned char>(whole[i]);
        const bool last = i + 1 == whole.size();
        // What follows a CR or a UTF-8 lead of C1 may come with the next text.
        if (last && (byte == '\r' || (!raw_ && byte == 0xC2))) {
            pending_.push_back(whole[i]);
            break;
        }
        const auto next = last ? 0 : static_cast<unsigned char>(whole[i + 1]);
        const bool lineBreak = byte == '\t' || byte == '\n' || (byte == '\r' && next == '\n');
        if ((byte < 0x20 || byte == 0x7F) && !lineBreak) {
            AppendShown(shown_, byte);
            replaced = true;
        } else if (raw_ && byte >= 0x80 && byte < 0xA0) {
            AppendShown(shown_, byte);
            replaced = true;
        } else if (!raw_ && byte == 0xC2 && next >= 0x80 && next < 0xA0) {
            AppendShown(shown_, next);
            replaced = true;
            ++i;
        } else {
            shown_.push_back(whole[i]);
        }
    }
    if (replaced) {
        SayPictures();
    }
    out_.Write(shown_);
}

void ShiftedOutput::SayPictures() {
    if (!said_) {
        std::cerr << "vridomat-cli: utdata är en terminal, så styrtecken visas som symboler "
                     "(som ␛ för ESC); till en fil eller ett rör skrivs de som de är\n";
        said_ = true;
    }
}

void ShiftedOutput::Finish() {
    // Nothing came after it: a CR alone, or a lead byte that the text's next character follows
    // (which its reader has already checked).
    if (pending_ == "\r") {
        pending_.clear();
        AppendShown(pending_, U'\r');
        SayPictures();
    }
    out_.Write(pending_);
    pending_.clear();
}

} // namespace vridomat::cli
