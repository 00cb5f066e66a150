// SPDX-License-Identifier: GPL-3.0-or-later
// vridomat-cli's entry: its help, the descriptors it starts with, and every failure reported.
#include "Help.h"
#include "Options.h"
#include "commands/Commands.h"
#include "files/Files.h"
#include "stream/Kernels.h"
#include "text/ShownText.h"

#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace vridomat::cli;

int Run(const Options& options) {
    OutputFile out(options.output);
    Troubles troubles;
    int status = kDone;
    try {
        switch (options.mode) {
        case Mode::Shift:
            status = ShiftInputs(options, out, troubles);
            break;
        case Mode::AllSteps:
            status = ShowAllSteps(options, out, troubles);
            break;
        case Mode::Guess:
            status = options.restore ? RestoreByGuess(options, out, troubles)
                                     : GuessStep(options, out, troubles);
            break;
        case Mode::Check:
            status = CheckStep(options, out, troubles);
            break;
        }
    } catch (const ClosedPipe&) {
        // The reader has all it wanted; a failure reported before still counts.
        return troubles.Any() ? kTrouble : kDone;
    }
    // An input that failed, or a guess with nothing to go on, leaves a file named by -o as it
    // was: all or nothing.
    if (out.IsAtomic() && (troubles.Any() || status == kCannotTell)) {
        std::cerr << "vridomat-cli: " << Quoted(*options.output) << " lämnas som den var\n";
        return status;
    }
    out.Commit();
    return status;
}

// Writes a text to standard output and closes it, so that a failed write is reported.
int Print(std::string_view text) {
    // An empty optional, in the place where Run passes the -o option, selects standard output.
    OutputFile out(std::nullopt);
    out.Write(text);
    // Must follow the last Write. kDone is reached only when neither call threw; a FileError or
    // ClosedPipe is left to Main.
    out.Commit();
    return kDone;
}

// Gives back kTrouble so that a handler can report and return in one statement. The message goes
// to standard error, which keeps it out of a result that is piped or redirected.
int Report(const std::string& message) {
    std::cerr << "vridomat-cli: " << message << '\n';
    return kTrouble;
}

// A set of fast paths named by VRIDOMAT_KERNELS that this run cannot take is said, with those it
// can, rather than passed over in silence.
void NoteUnknownKernels() {
    const char* const named = std::getenv("VRIDOMAT_KERNELS");
    if (named == nullptr || KernelsNamed(named) != nullptr) {
        return;
    }
    std::string sets;
    for (const StreamKernels* set : KernelSetsHere()) {
        sets.append(sets.empty() ? "" : ", ").append(set->name);
    }
    std::cerr << "vridomat-cli: VRIDOMAT_KERNELS=" << Quoted(named)
              << " är ingen uppsättning som kan köras här (de som kan: " << sets
              << "); den snabbaste används\n";
}

int Main(const std::vector<std::string>& arguments) {
    Options options;
    try {
        options = ParseOptions(arguments);
    } catch (const UsageError& error) {
        std::cerr << "vridomat-cli: " << error.what() << "\n"
                  << "Se 'vridomat-cli --help' för hjälp.\n";
        return kTrouble;
    }
    for (const std::string& note : options.notes) {
        std::cerr << "vridomat-cli: " << note << '\n';
    }
    NoteUnknownKernels();
    try {
        if (options.help) {
            return Print(HelpText());
        }
        if (options.version) {
            return Print("vridomat-cli " VRIDOMAT_VERSION "\n");
        }
        return Run(options);
    } catch (const FileError& error) {
        return Report(error.what());
    } catch (const ClosedPipe&) {
        return kDone;
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // Has to come before any file is opened. open() hands out the lowest free descriptor, so if
    // the program were started with standard error closed, an output file could become descriptor
    // 2 and receive the error messages.
    MakeStandardDescriptorsValid();
    // A closed pipe is reported by write() instead, so that the program can end quietly.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        // Skips argv[0], the program's name; with no arguments the range is empty. The vector is
        // built inside the try block, so running out of memory here is reported too.
        return Main(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        // Stands before the std::exception handler because std::bad_alloc derives from it, and the
        // first matching handler wins.
        return Report("minnet räcker inte");
    } catch (const std::exception&) {
        return Report("ett oväntat fel stoppade körningen");
    }
}
