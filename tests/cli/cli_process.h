// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// vridomat-cli run as a user runs it, in a folder of its own: arguments or a shell line,
// standard input, files, exit status.
class CliFolder {
public:
    struct Result {
        QByteArray out;
        QByteArray err;
        int status; // -1 when ended by a signal
    };

    bool IsValid() const { return dir_.isValid(); }
    QString Path(const QString& name) const { return dir_.filePath(name); }

    Result Run(const QStringList& arguments, const QByteArray& input = {}) const {
        return Finish(VRIDOMAT_CLI, arguments, input);
    }

    // A bash line in which $CLI is vridomat-cli: for pipelines, redirections and signals.
    Result Shell(const QString& line, const QByteArray& input = {}) const {
        return Finish("bash", {"-c", line}, input);
    }

    // The start of a shell line that runs the rest as an ordinary user when the test runs as
    // root, for whom every file is writable and no process limit holds. That user runs a copy
    // of the program in this folder, since the build may sit where only root can reach (a home
    // of mode 0700), and without the sanitizers' settings, which name files of the build.
    static QString AsOrdinaryUser() {
        if (::geteuid() != 0) {
            return {};
        }
        return "chmod 0777 . && cp \"$CLI\" cli && chmod 0755 cli && export CLI=\"$PWD/cli\" && "
               "runuser -u nobody -- env -u LSAN_OPTIONS ";
    }

    // Why a test cannot have a mount namespace of its own here, or null when it can: that
    // takes root, and a system that gives namespaces (a chroot or a container may not).
    const char* MountNamespaceMissing() const {
        if (::geteuid() != 0) {
            return "needs root for a mount namespace of its own";
        }
        if (Shell("unshare -m true").status != 0) {
            return "needs a mount namespace of its own (unshare -m), which this container or "
                   "chroot does not give";
        }
        return nullptr;
    }

    // Whether AsOrdinaryUser can work here: a user "nobody" that runuser can become.
    bool OrdinaryUserAvailable() const {
        return ::geteuid() != 0 || Shell("runuser -u nobody -- true").status == 0;
    }

    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(Path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray Read(const QString& name) const {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    Result Finish(const QString& program, const QStringList& arguments,
                  const QByteArray& input) const {
        QProcess process;
        process.setWorkingDirectory(dir_.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("CLI", VRIDOMAT_CLI);
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            qFatal("vridomat-cli did not finish");
        }
        return {process.readAllStandardOutput(), process.readAllStandardError(),
                process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1};
    }

    QTemporaryDir dir_;
};
