// SPDX-License-Identifier: GPL-3.0-or-later
// The window's answers to --help and --version.
#include "CommandLine.h"

#include <cstdio>
#include <cstring>

namespace vridomat::ui {

namespace {

constexpr const char* kHelp = R"(Användning: vridomat [FLAGGA]
Öppnar Vridomats fönster: klistra in en text, välj ett antal steg från -10 till
10 och tryck Konvertera. Varje tecken vars kod i Windows-1252 är över 32 flyttas
så många platser genom kodområdet, medan styrtecken, radbrytningar, tabbar och
mellanslag står kvar. Det motsatta steget vänder tillbaka texten.

  -h, --help     visa den här hjälpen
      --version  visa versionen

Qt:s egna flaggor, som -platform, tas också emot. Filer och rör flyttas med
vridomat-cli. Se även man vridomat.
)";

bool Asks(int argc, char* argv[], const char* option, const char* shortOption = nullptr) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0 ||
            (shortOption != nullptr && std::strcmp(argv[i], shortOption) == 0)) {
            return true;
        }
    }
    return false;
}

// Writes the answer and reports a standard output that could not take all of it (a full disk,
// a closed descriptor) with status 2 rather than success.
int Answer(const char* text) {
    const bool written = std::fputs(text, stdout) >= 0;
    const bool closed = std::fclose(stdout) == 0;
    if (written && closed) {
        return 0;
    }
    std::fputs("vridomat: kan inte skriva standard ut\n", stderr);
    return 2;
}

} // namespace

std::optional<int> AnswerCommandLine(int argc, char* argv[]) {
    if (Asks(argc, argv, "--help", "-h")) {
        return Answer(kHelp);
    }
    if (Asks(argc, argv, "--version")) {
        return Answer("vridomat " VRIDOMAT_VERSION "\n");
    }
    return std::nullopt;
}

} // namespace vridomat::ui
