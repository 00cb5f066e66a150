// SPDX-License-Identifier: GPL-3.0-or-later
// Makes vridomat-cli's man page and bash completion from their templates and the option table,
// when the tool is built, so that neither can name an option the tool does not read, nor miss
// one it does.
// Usage: vridomat-cli-docs man|completion TEMPLATE OUTPUT
#include "OptionTable.h"

#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

using namespace vridomat::cli;

// A name as troff shows it: each '-' a minus sign, not a hyphen that may break a line.
std::string Troff(std::string_view name) {
    std::string shown;
    for (const char c : name) {
        shown += c == '-' ? "\\-" : std::string(1, c);
    }
    return shown;
}

// The heading of an option's paragraph: its names, each with the value it takes.
std::string ManHeading(const OptionInfo& option) {
    std::string heading = ".TP\n";
    const char* separator = "";
    ForEachName(option, [&](std::string_view name) {
        heading += separator;
        heading.append("\\fB").append(Troff(name)).append("\\fR");
        if (!option.value.empty()) {
            heading.append(name.size() == 2 ? " " : "=").append("\\fI").append(option.value);
            heading.append("\\fR");
        }
        separator = ", ";
    });
    return heading + "\n";
}

bool Fail(const std::string& message) {
    std::cerr << "vridomat-cli-docs: " << message << '\n';
    return false;
}

const OptionInfo* OptionNamed(std::string_view wanted) {
    for (const OptionInfo& option : OptionTable()) {
        bool found = false;
        ForEachName(option, [&](std::string_view name) { found = found || name == wanted; });
        if (found) {
            return &option;
        }
    }
    return nullptr;
}

// The one option whose long name `typed` begins, as the tool takes a beginning, or null.
const OptionInfo* OptionBeginning(std::string_view typed) {
    const OptionInfo* found = nullptr;
    for (const OptionInfo& option : OptionTable()) {
        for (const std::string_view name : option.longNames) {
            if (!name.empty() && name.starts_with(typed) && found != &option) {
                if (found != nullptr) {
                    return nullptr;
                }
                found = &option;
            }
        }
    }
    return found;
}

// Each line "@--name@" becomes the heading of that option; every option must have one, and
// every long option the text names must be one the tool reads.
bool MakeManPage(std::istream& in, std::ostream& out) {
    std::set<const OptionInfo*> described;
    const std::regex named(
        R"(\\-\\-([[:alpha:]]|[\xC3][\x80-\xBF])([[:alnum:]-]|[\xC3][\x80-\xBF])*)");
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.size() > 2 && line.front() == '@' && line.back() == '@') {
            const OptionInfo* option = OptionNamed(line.substr(1, line.size() - 2));
            if (option == nullptr || !described.insert(option).second) {
                return Fail("line " + std::to_string(number) + ": " + line +
                            " is no option, or one described twice");
            }
            out << ManHeading(*option);
            continue;
        }
        for (auto it = std::sregex_iterator(line.begin(), line.end(), named);
             it != std::sregex_iterator(); ++it) {
            std::string name = it->str();
            name = std::regex_replace(name, std::regex(R"(\\-)"), "-");
            // "--steg=" in a heading of the text's own, a word's end after the name.
            while (!name.empty() && name.back() == '-') {
                name.pop_back();
            }
            if (OptionNamed(name) == nullptr && OptionBeginning(name) == nullptr) {
                return Fail("line " + std::to_string(number) + " names " + name +
                            ", which vridomat-cli does not read");
            }
        }
        out << line << '\n';
    }
    for (const OptionInfo& option : OptionTable()) {
        if (!described.contains(&option)) {
            return Fail(std::string(option.longNames[0]) + " is not described (@" +
                        std::string(option.longNames[0]) + "@)");
        }
    }
    return true;
}

// The names of the options, those whose value is no file, and those whose value is one, each
// as bash's case patterns or word list want them.
bool MakeCompletion(std::istream& in, std::ostream& out) {
    std::string all;
    std::string noFile;
    std::string file;
    for (const OptionInfo& option : OptionTable()) {
        ForEachName(option, [&](std::string_view name) {
            all.append(all.empty() ? "" : " ").append(name);
            if (!option.value.empty()) {
                std::string& list = option.value == "FIL" ? file : noFile;
                list.append(list.empty() ? "" : " | ").append(name);
            }
        });
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"@OPTIONS@", all},
                                      {"@VALUE_OPTIONS@", noFile},
                                      {"@FILE_OPTIONS@", file}}) {
        const std::size_t at = script.find(mark);
        if (at == std::string::npos || value.empty()) {
            return Fail("the completion's template has no " + mark);
        }
        script.replace(at, mark.size(), value);
    }
    out << script;
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::cerr << "usage: vridomat-cli-docs man|completion TEMPLATE OUTPUT\n";
        return 2;
    }
    const std::string kind = argv[1];
    std::ifstream in(argv[2]);
    std::ostringstream made;
    const bool done = in && (kind == "man"          ? MakeManPage(in, made)
                             : kind == "completion" ? MakeCompletion(in, made)
                                                    : Fail("no such kind: " + kind));
    if (!done) {
        return 1;
    }
    std::ofstream out(argv[3]);
    out << made.str();
    return out.flush() ? 0 : 1;
}
