// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// vridomat-cli as a person runs it at a terminal: its standard input and output a terminal of
// its own, what is typed at it sent to the terminal in turns, its standard error apart.
struct TerminalRun {
    QByteArray shown; // what the terminal received: the output, and the echo of what was typed
    QByteArray err;
    int status = -1;
    bool ended = false; // false when it still ran at the deadline, and was killed

    // Runs the program in `folder` with `arguments`, types each of `typed` once the one before
    // is read, and waits for the end until `milliseconds` have passed.
    static TerminalRun Run(const QString& folder, const QStringList& arguments,
                           const QByteArrayList& typed, int milliseconds = 5000) {
        TerminalRun run;
        int master = -1;
        int slave = -1;
        int errPipe[2];
        if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0 || ::pipe(errPipe) != 0) {
            return run;
        }
        std::vector<std::string> words{VRIDOMAT_CLI};
        for (const QString& argument : arguments) {
            words.push_back(argument.toStdString());
        }
        const std::string where = folder.toStdString();
        const pid_t child = ::fork();
        if (child == 0) {
            ::setsid();
            ::ioctl(slave, TIOCSCTTY, 0);
            ::dup2(slave, 0);
            ::dup2(slave, 1);
            ::dup2(errPipe[1], 2);
            ::close(master);
            ::close(errPipe[0]);
            if (::chdir(where.c_str()) != 0) {
                ::_exit(127);
            }
            std::vector<char*> argv;
            for (std::string& word : words) {
                argv.push_back(word.data());
            }
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(slave);
        ::close(errPipe[1]);
        ::fcntl(master, F_SETFL, O_NONBLOCK);
        ::fcntl(errPipe[0], F_SETFL, O_NONBLOCK);
        const QDeadlineTimer deadline(milliseconds);
        qsizetype next = 0;
        int waitStatus = 0;
        while (!deadline.hasExpired()) {
            // Each piece is typed once the terminal is quiet for a moment: the program reads
            // it as a person's typing, not all in one read.
            pollfd fds[2] = {{master, POLLIN, 0}, {errPipe[0], POLLIN, 0}};
            const int ready = ::poll(fds, 2, 100);
            char buffer[4096];
            for (pollfd& fd : fds) {
                if ((fd.revents & (POLLIN | POLLHUP)) != 0) {
                    const ssize_t count = ::read(fd.fd, buffer, sizeof buffer);
                    if (count > 0) {
                        (fd.fd == master ? run.shown : run.err).append(buffer, count);
                    }
                }
            }
            if (ready == 0 && next < typed.size()) {
                const QByteArray& piece = typed[next++];
                if (::write(master, piece.constData(), static_cast<size_t>(piece.size())) < 0) {
                    break;
                }
            }
            if (::waitpid(child, &waitStatus, WNOHANG) == child) {
                run.ended = true;
                // What it wrote before it ended is still to be read.
                for (const int fd : {master, errPipe[0]}) {
                    for (ssize_t count; (count = ::read(fd, buffer, sizeof buffer)) > 0;) {
                        (fd == master ? run.shown : run.err).append(buffer, count);
                    }
                }
                break;
            }
        }
        if (!run.ended) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &waitStatus, 0);
        }
        run.status = run.ended && WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
        ::close(master);
        ::close(errPipe[0]);
        return run;
    }
};
