// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_process.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>
#include <unistd.h>

// vridomat-cli under the faults and with the files that pipelines meet: closed descriptors,
// links, other users' files, a file that is both input and output, signals, slow pipes.
class TestCliFiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void shellCases_data();
    void shellCases();
    void outputThroughALinkReachesItsTarget();
    void outputKeepsOwnerGroupAndMode();
    void outputKeepsAclAndExtendedAttributes();
    void readOnlyFileIsRefused();
    void fileInAFolderThatMayNotBeWrittenNamesTheFolder();
    void hardLinkedFileIsRefused();
    void longOutputName();
    void signalLeavesOldFileAndNoTemporary_data();
    void signalLeavesOldFileAndNoTemporary();
    void pipeIsShiftedAsItArrives();
    void pipeStreamsPastAFullTemporaryFolder();
    void guessTurnsAPipeBackAsItArrives();
    void restoreWithinLimits();
    void shiftWorksAtEveryMemoryLimit_data();
    void shiftWorksAtEveryMemoryLimit();
    void outputWithoutProcMounted();
    void bindMountedFileHasASwedishReason();
    void outputOnFuseWithoutUnnamedFiles();

private:
    QStringList Entries() const {
        return QDir(dir->Path("."))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

    std::unique_ptr<CliFolder> dir;
};

void TestCliFiles::init() {
    dir = std::make_unique<CliFolder>();
    QVERIFY(dir->IsValid());
}

void TestCliFiles::shellCases_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("status");

    QTest::newRow("closed standard output")
        << "\"$CLI\" -s 1 >&-" << QByteArray("abc") << QByteArray()
        << "kan inte skriva standard ut: filen är stängd" << 2;
    QTest::newRow("closed standard output, nothing to write")
        << "\"$CLI\" >&-" << QByteArray() << QByteArray() << "" << 0;
    QTest::newRow("closed standard input") << "\"$CLI\" <&-" << QByteArray() << QByteArray()
                                           << "kan inte läsa standard in: filen är stängd" << 2;
    QTest::newRow("help onto a full disk")
        << "\"$CLI\" --help > /dev/full" << QByteArray() << QByteArray() << "disken är full" << 2;
    QTest::newRow("version onto a full disk") << "\"$CLI\" --version > /dev/full" << QByteArray()
                                              << QByteArray() << "disken är full" << 2;
    QTest::newRow("report onto a full disk") << "\"$CLI\" --kontroll > /dev/full" << QByteArray("a")
                                             << QByteArray() << "disken är full" << 2;
    QTest::newRow("reads on from where standard in stands")
        << "printf 'ett\\ntvå\\ntre\\n' > f; (head -n 1 > /dev/null; \"$CLI\") < f" << QByteArray()
        << QByteArray("uw\xC3\xA6\nusf\n") << "" << 0;
    QTest::newRow("input is output when appending")
        << "printf 'abc\\n' > f; timeout 20 \"$CLI\" f >> f; s=$?; cat f; exit $s" << QByteArray()
        << QByteArray("abc\n") << "'f': indatafilen är utdatafilen" << 2;
    QTest::newRow("input is output, the others still shifted")
        << "printf 'abc\\n' > f; printf 'x\\n' > g; timeout 20 \"$CLI\" g f g >> f; s=$?; cat f; "
           "exit $s"
        << QByteArray() << QByteArray("abc\ny\ny\n") << "indatafilen är utdatafilen" << 2;
    QTest::newRow("input is output opened for reading and writing")
        << "printf 'abc\\n' > f; timeout 20 \"$CLI\" f 1<> f; s=$?; cat f; exit $s" << QByteArray()
        << QByteArray("abc\n") << "indatafilen är utdatafilen" << 2;
    QTest::newRow("read error in a file")
        << "\"$CLI\" /proc/self/mem" << QByteArray() << QByteArray()
        << "kan inte läsa '/proc/self/mem': in- eller utmatningsfel" << 2;
    // A file is read ahead on a thread of its own; where none can be started, it is read
    // without. As root the limit is not kept, so an ordinary user runs it. The leak check of a
    // sanitizer build needs a thread of its own at the end, so it is left out here.
    QTest::newRow("no thread to read ahead with")
        << CliFolder::AsOrdinaryUser() +
               "sh -c 'printf \"abc\\n\" > f; "
               "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
               "prlimit --nproc=1 \"$CLI\" f'"
        << QByteArray() << QByteArray("bcd\n") << "" << 0;
    QTest::newRow("guess with nothing to go on keeps the file it would turn back")
        << "printf '   \\n' > f; \"$CLI\" --gissa --återställ -o f f; s=$?; cat f; exit $s"
        << QByteArray() << QByteArray("   \n") << "texten räcker inte för en gissning" << 3;
    QTest::newRow("guess with nothing to go on keeps the report file")
        << "printf 'gammal\\n' > rapport.txt; printf ' \\n' > blank.txt; "
           "\"$CLI\" --gissa -o rapport.txt blank.txt; s=$?; cat rapport.txt; exit $s"
        << QByteArray() << QByteArray("gammal\n") << "texten räcker inte för en gissning" << 3;
    QTest::newRow("a file name's escape sequence is shown, not sent to the terminal")
        << "\"$CLI\" $'saknas\\e[31m\\xff.txt'" << QByteArray() << QByteArray()
        << "kan inte läsa 'saknas\u241B[31m\uFFFD.txt'" << 2;
    // The pattern is written out in bytes: '.' would match the three bytes of ␛ in a UTF-8
    // locale only.
    QTest::newRow("a file name's escape sequence in the check's report")
        << "printf '!' > $'a\\eb'; \"$CLI\" --kontroll -s -1 $'a\\eb' | grep -c $'\\e'; "
           "\"$CLI\" --kontroll -s -1 $'a\\eb' | grep -o 'a\u241Bb:1:1'"
        << QByteArray() << QByteArray("0\na\u241Bb:1:1\n") << "" << 0;
    QTest::newRow("an option's escape sequence is shown, not sent to the terminal")
        << "\"$CLI\" $'-\\e]0;HACKED\\a.txt'" << QByteArray() << QByteArray()
        << "okänd flagga '-\u241B]0;HACKED\u2407.txt'" << 2;
    QTest::newRow("a carriage return in a step is shown, not obeyed")
        << "\"$CLI\" -s $'3\\r'" << QByteArray() << QByteArray() << "ogiltigt antal steg '3\u240D'"
        << 2;
    QTest::newRow("invalid UTF-8 in an option is shown as a replacement character")
        << "\"$CLI\" --$'\\xff' 2> err; s=$?; LC_ALL=C grep -c $'\\xff' err; cat err >&2; exit $s"
        << QByteArray() << QByteArray("0\n") << "okänd flagga '--\uFFFD'" << 2;
    QTest::newRow("a socket is named as one")
        << "python3 -c 'import socket; socket.socket(socket.AF_UNIX).bind(\"sock\")'; "
           "\"$CLI\" sock"
        << QByteArray() << QByteArray() << "kan inte läsa 'sock': det är en socket, inte en fil"
        << 2;
    QTest::newRow("-o - is standard output")
        << "\"$CLI\" -o -; s=$?; ls; exit $s" << QByteArray("abc\n") << QByteArray("bcd\n") << ""
        << 0;
    QTest::newRow("ASCII spellings of the Swedish long options")
        << "printf 'Det var en gång en katt som hette Måns. ' | \"$CLI\" -s 3 > f; "
           "\"$CLI\" --gissa --aterstall f; \"$CLI\" --gissa --restore f; \"$CLI\" --ra -s 0 f | "
           "wc -c"
        << QByteArray()
        << QByteArray("Det var en gång en katt som hette Måns. Det var en gång en katt som hette "
                      "Måns. 42\n")
        << "" << 0;
    QTest::newRow("guess past pages of blanks")
        << "{ head -c 20000 /dev/zero | tr '\\0' ' '; printf 'Det var en gång en katt som hette "
           "Måns, och han bodde i ett litet hus vid sjön. '; } | \"$CLI\" -s 3 > f; "
           "\"$CLI\" --gissa f | sed -n '2s/^ *\\(-*[0-9]*\\) .*/\\1/p'"
        << QByteArray() << QByteArray("-3\n") << "" << 0;
    QTest::newRow("an unknown set of fast paths is named")
        << "printf abc | VRIDOMAT_KERNELS=bogus \"$CLI\"" << QByteArray() << QByteArray("bcd")
        << "VRIDOMAT_KERNELS='bogus' är ingen uppsättning som kan köras här (de som kan: scalar"
        << 0;
    QTest::newRow("UTF-16LE without a byte-order mark is named as such")
        << "printf 'P\\0\\345\\0 \\0d\\0i\\0g\\0' > u.txt; \"$CLI\" u.txt" << QByteArray()
        << QByteArray()
        << "'u.txt' är UTF-16LE, inte UTF-8: gör om den först, till exempel med 'iconv -f "
           "UTF-16LE -t UTF-8'"
        << 2;
    // Its bytes would pass as UTF-8, with a zero after every letter.
    QTest::newRow("UTF-16LE of ASCII letters is no UTF-8 text")
        << "printf 'H\\0e\\0j\\0 \\0d\\0u\\0' | \"$CLI\"" << QByteArray() << QByteArray()
        << "standard in är UTF-16LE, inte UTF-8" << 2;
    QTest::newRow("UTF-16BE of ASCII letters is no UTF-8 text")
        << "printf '\\0H\\0e\\0j\\0!' > u.txt; \"$CLI\" --kontroll u.txt" << QByteArray()
        << QByteArray() << "'u.txt' är UTF-16BE, inte UTF-8" << 2;
    QTest::newRow("a UTF-16 text is named as such")
        << "printf '\\377\\376A\\000' > u.txt; \"$CLI\" u.txt" << QByteArray() << QByteArray()
        << "'u.txt' är UTF-16, inte UTF-8: gör om den först, till exempel med 'iconv -f UTF-16 "
           "-t UTF-8'"
        << 2;
    // The command named turns it into a text that is shifted as any other.
    QTest::newRow("a UTF-32 text is named with a command that works")
        << "printf 'Hej då\\n' | iconv -f UTF-8 -t UTF-32 > u.txt; \"$CLI\" u.txt; "
           "iconv -f UTF-32 -t UTF-8 u.txt | \"$CLI\""
        << QByteArray() << QByteArray("Ifk eæ\n")
        << "'u.txt' är UTF-32, inte UTF-8: gör om den först, till exempel med 'iconv -f UTF-32 "
           "-t UTF-8'"
        << 0;
    QTest::newRow("UTF-32LE without a byte-order mark is named as such")
        << "printf 'Hej då\\n' | iconv -f UTF-8 -t UTF-32LE > u.txt; \"$CLI\" u.txt; "
           "iconv -f UTF-32LE -t UTF-8 u.txt | \"$CLI\""
        << QByteArray() << QByteArray("Ifk eæ\n")
        << "'u.txt' är UTF-32LE, inte UTF-8: gör om den först, till exempel med 'iconv -f "
           "UTF-32LE -t UTF-8'"
        << 0;
    QTest::newRow("UTF-32BE of ASCII letters is no UTF-8 text")
        << "printf 'Hej du' | iconv -t UTF-32BE | \"$CLI\"" << QByteArray() << QByteArray()
        << "standard in är UTF-32BE, inte UTF-8" << 2;
    QTest::newRow("a Windows-1252 text starting with þ is no UTF-16")
        << "printf '\\376etta er \\355slenska\\n' > is.txt; \"$CLI\" is.txt" << QByteArray()
        << QByteArray() << "ogiltig UTF-8 i 'is.txt' vid byte 0" << 2;
    // Its zeros are characters the shift carried down, which no step brings back.
    QTest::newRow("its own output with zeros is read as UTF-8")
        << "printf 'ö-ö-ö-ö hej\\nlol\\n' | \"$CLI\" -s 10 > x.txt; \"$CLI\" -s -10 x.txt | od -An "
           "-c | tr -s ' '; printf 'lol' | \"$CLI\" -s -108 | \"$CLI\" -s 108 | od -An -tx1"
        << QByteArray() << QByteArray(" \\0 - \\0 - \\0 - \\0 h e j \\n l o l \\n\n 00 03 00\n")
        << "" << 0;
    // Step 10 carries ö up past 255 to a zero, which no step brings back.
    QTest::newRow("a restore that cannot bring every character back says so")
        << "printf 'Hälsningar från Överkalix, där älgarna går över vägen på hösten. Vi ses "
           "snart igen!\\n' | \"$CLI\" -s 10 > s.txt; \"$CLI\" --gissa --återställ s.txt > r.txt; "
           "s=$?; tr '\\000' '@' < r.txt; exit $s"
        << QByteArray()
        << QByteArray("Hälsningar från Överkalix, där älgarna går @ver vägen på h@sten. Vi ses "
                      "snart igen!\n")
        << "texten har 2 styrtecken som kan vara tecken som flyttades ned till 32 eller lägre; "
           "de kommer inte tillbaka"
        << 1;
    QTest::newRow("every step skips a byte-order mark")
        << "printf '\\357\\273\\277abc\\n' | \"$CLI\" --alla | sed -n 11p" << QByteArray()
        << QByteArray("  0  abc\n") << "" << 0;
    QTest::newRow("the check counts columns after a byte-order mark")
        << "printf '\\357\\273\\277!' > b.txt; \"$CLI\" --kontroll -s -1 b.txt | grep -o "
           "'b.txt:1:[0-9]*'"
        << QByteArray() << QByteArray("b.txt:1:1\n") << "" << 0;
    // A regular file is read once, checked as it is shifted: a file of /proc, which holds
    // something new at every read, still comes out whole, to a file and to a pipe.
    QTest::newRow("a file that changes between reads comes out whole")
        << "for to in file pipe; do if [ $to = file ]; then \"$CLI\" -s 0 /proc/self/smaps > a; "
           "s=$?; else \"$CLI\" -s 0 /proc/self/smaps | cat > a; s=${PIPESTATUS[0]}; fi; "
           "if [ -z \"$(tail -c 1 a)\" ] && tail -n 1 a | grep -q '^VmFlags:'; then "
           "echo \"$to $s whole\"; else echo \"$to $s cut: $(tail -c 20 a)\"; fi; done"
        << QByteArray() << QByteArray("file 0 whole\npipe 0 whole\n") << "" << 0;
    // A file is read once, as a pipe is: what comes before a fault part-way is written, to a
    // file or to a pipe, then the files after it; -o keeps the old file instead.
    const QString invalidPartWay = "{ yes abc | head -c 3000000; printf '\\377'; } > bad; "
                                   "printf 'x\\n' > ok; ";
    const QString ends = "s=$?; head -c 6 out; tail -c 6 out; wc -c < out; exit $s";
    QTest::newRow("a file invalid part-way is written up to the fault, to a file")
        << invalidPartWay + "\"$CLI\" ok bad ok > out; " + ends << QByteArray()
        << QByteArray("y\nbcd\nbcd\ny\n3000004\n") << "ogiltig UTF-8 i 'bad' vid byte 3000000" << 2;
    QTest::newRow("a file invalid part-way is written up to the fault, to a pipe")
        << invalidPartWay + "\"$CLI\" ok bad ok | cat > out; (exit ${PIPESTATUS[0]}); " + ends
        << QByteArray() << QByteArray("y\nbcd\nbcd\ny\n3000004\n")
        << "ogiltig UTF-8 i 'bad' vid byte 3000000" << 2;
    QTest::newRow("a file invalid part-way leaves the file of -o as it was")
        << invalidPartWay + "echo gammal > out; \"$CLI\" -o out ok bad ok; s=$?; cat out; exit $s"
        << QByteArray() << QByteArray("gammal\n") << "ogiltig UTF-8 i 'bad' vid byte 3000000" << 2;
    // A process that may run on one processor only reads and shifts a file on one thread; the
    // text is the same, and a file invalid part-way is written up to the fault as well.
    QTest::newRow("a file shifted on one processor alone")
        << "cpu=$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//'); "
           "yes 'Det var en gång.' | head -c 3060000 > f; { cat f; printf '\\377'; } > bad; "
           "taskset -c $cpu \"$CLI\" -s 1 f | cmp - <(yes 'Efu wbs fo hæoh/' | head -c 3060000) "
           "&& echo lika; taskset -c $cpu \"$CLI\" -s 1 bad > out; echo $? $(wc -c < out)"
        << QByteArray() << QByteArray("lika\n2 3060000\n")
        << "ogiltig UTF-8 i 'bad' vid byte 3060000" << 0;
    // The reports read only as far as they show; what lies beyond, however the bytes come in
    // chunks, cannot change their answer.
    const QString invalidLater =
        "{ yes 'Det var en katt som hette Mans.' | head -c 100000; printf '\\377'; "
        "yes abc | head -c 50000; } > f; ";
    for (const QString report : {"--alla", "--gissa"}) {
        QTest::newRow(qPrintable(report + " gives one answer by file and by pipe"))
            << invalidLater + "\"$CLI\" " + report + " < f > a; s=$?; cat f | \"$CLI\" " + report +
                   " > b; echo $s $?; cmp a b && echo lika"
            << QByteArray() << QByteArray("0 0\nlika\n") << "" << 0;
    }
    // One input that cannot be read is said, the others are reported, and the status tells.
    const QString withMissing =
        "printf '!a\\n' > ex.txt; printf 'Det var en gång en katt som hette Måns, och han bodde "
        "i ett litet hus vid sjön.\\n' | \"$CLI\" -s 3 > v.txt; ";
    QTest::newRow("the check goes on past a file that cannot be read")
        << withMissing + "\"$CLI\" --kontroll -s -1 ex.txt saknas.txt" << QByteArray()
        << QByteArray("Med steg -1 förs 1 tecken ned till 32 eller lägre; steget tillbaka "
                      "återställer dem inte:\n  ex.txt:1:1: '!' blir byte 32\n")
        << "kan inte läsa 'saknas.txt': filen finns inte" << 2;
    QTest::newRow("every step goes on past a file that cannot be read")
        << withMissing + "\"$CLI\" --alla saknas.txt ex.txt | sed -n 11p; exit ${PIPESTATUS[0]}"
        << QByteArray() << QByteArray("  0  !a\n") << "kan inte läsa 'saknas.txt'" << 2;
    QTest::newRow("the guess goes on past a file that cannot be read")
        << withMissing +
               "\"$CLI\" --gissa saknas.txt v.txt | sed -n '3s/^ *\\(-*[0-9]*\\) .*/\\1/p'; "
               "exit ${PIPESTATUS[0]}"
        << QByteArray() << QByteArray("-3\n") << "kan inte läsa 'saknas.txt'" << 2;
    QTest::newRow("the restore goes on past a file that cannot be read")
        << withMissing + "\"$CLI\" --gissa --återställ v.txt saknas.txt v.txt" << QByteArray()
        << QByteArray("Det var en gång en katt som hette Måns, och han bodde i ett litet hus vid "
                      "sjön.\nDet var en gång en katt som hette Måns, och han bodde i ett litet "
                      "hus vid sjön.\n")
        << "kan inte läsa 'saknas.txt'" << 2;
    QTest::newRow("the restore of standard input that is a file, into a file")
        << withMissing + "\"$CLI\" --gissa --återställ -o ut < v.txt; s=$?; cat ut; exit $s"
        << QByteArray()
        << QByteArray("Det var en gång en katt som hette Måns, och han bodde i ett litet hus vid "
                      "sjön.\n")
        << "" << 0;
    QTest::newRow("an earlier error outlasts a closed pipe")
        << "yes abc | head -c 3000000 > big.txt; \"$CLI\" saknas.txt big.txt | head -c 1 "
           "> /dev/null; exit ${PIPESTATUS[0]}"
        << QByteArray() << QByteArray() << "kan inte läsa 'saknas.txt'" << 2;
    // A parent such as node hands its children non-blocking pipes.
    QTest::newRow("non-blocking pipes in and out")
        << "python3 -c 'import os, subprocess, sys, threading\n"
           "r, w = os.pipe()\nr2, w2 = os.pipe()\n"
           "for fd in (r, w2): os.set_blocking(fd, False)\n"
           "p = subprocess.Popen([os.environ[\"CLI\"]], stdin=r, stdout=w2)\n"
           "os.close(r); os.close(w2)\n"
           "def feed():\n    os.write(w, b\"a\" * 300000); os.close(w)\n"
           "threading.Thread(target=feed).start()\n"
           "out = b\"\"\n"
           "while chunk := os.read(r2, 65536): out += chunk\n"
           "sys.exit(0 if p.wait() == 0 and out == b\"b\" * 300000 else 1)'"
        << QByteArray() << QByteArray() << "" << 0;
    QTest::newRow("output emptied by the shell is no input")
        << "printf 'abc\\n' > f; \"$CLI\" f > f; cat f" << QByteArray() << QByteArray() << "" << 0;
    QTest::newRow("output through a link to standard output")
        << "ln -s /proc/self/fd/1 ut; \"$CLI\" -o ut > fil; s=$?; [ -L ut ] && cat fil; exit $s"
        << QByteArray("abc") << QByteArray("bcd") << "" << 0;
    QTest::newRow("output through /dev/fd/1 appended to a file")
        << "echo först > fil; \"$CLI\" -o /dev/fd/1 >> fil; s=$?; cat fil; exit $s"
        << QByteArray("abc") << QByteArray("först\nbcd") << "" << 0;
    QTest::newRow("output through /dev/fd/1 into a pipe")
        << "\"$CLI\" -o /dev/fd/1 | cat" << QByteArray("abc") << QByteArray("bcd") << "" << 0;
    QTest::newRow("a path through /proc to a regular file replaces it")
        << "printf 'en längre gammal text\\n' > f; \"$CLI\" -o /proc/self/cwd/f; s=$?; cat f; "
           "exit $s"
        << QByteArray("abc\n") << QByteArray("bcd\n") << "" << 0;
    QTest::newRow("output through a link to an appended standard output")
        << "ln -s /proc/self/fd/1 ut; echo först > fil; \"$CLI\" -o ut >> fil; cat fil"
        << QByteArray("abc") << QByteArray("först\nbcd") << "" << 0;
}

void TestCliFiles::shellCases() {
    QFETCH(QString, line);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    QFETCH(QString, error);
    QFETCH(int, status);
    if (line.contains("runuser") && !dir->OrdinaryUserAvailable()) {
        QSKIP("needs the user nobody, and runuser to become it");
    }
    const CliFolder::Result result = dir->Shell(line, input);
    QCOMPARE(result.out, output);
    QVERIFY2(error.isEmpty() ? result.err.isEmpty() : QString::fromUtf8(result.err).contains(error),
             result.err.constData());
    QCOMPARE(result.status, status);
}

void TestCliFiles::outputThroughALinkReachesItsTarget() {
    QVERIFY(QDir(dir->Path(".")).mkdir("mål"));
    dir->Write("mål/text.txt", "gammal\n");
    QVERIFY(QFile::link("mål/text.txt", dir->Path("länk.txt")));
    QCOMPARE(dir->Run({"-o", "länk.txt"}, "abc\n").status, 0);
    QVERIFY(QFileInfo(dir->Path("länk.txt")).isSymLink());
    QCOMPARE(dir->Read("mål/text.txt"), QByteArray("bcd\n"));
    QCOMPARE(QDir(dir->Path("mål")).entryList(QDir::Files | QDir::Hidden), QStringList{"text.txt"});
}

void TestCliFiles::outputKeepsOwnerGroupAndMode() {
    if (::geteuid() != 0) {
        QSKIP("needs root to give the file to another user");
    }
    dir->Write("annans.txt", "gammal\n");
    const CliFolder::Result setUp = dir->Shell("chown nobody:nogroup annans.txt && "
                                               "chmod 0640 annans.txt");
    QCOMPARE(setUp.status, 0);
    QCOMPARE(dir->Run({"-o", "annans.txt"}, "abc\n").status, 0);
    QCOMPARE(dir->Read("annans.txt"), QByteArray("bcd\n"));
    QCOMPARE(dir->Shell("stat -c '%U:%G %a' annans.txt").out, QByteArray("nobody:nogroup 640\n"));
}

void TestCliFiles::outputKeepsAclAndExtendedAttributes() {
    dir->Write("delad.txt", "gammal\n");
    if (dir->Shell("chmod 0644 delad.txt && setfacl -m u:nobody:rw delad.txt").status != 0) {
        QSKIP("needs setfacl (Debian's acl) and a file system with POSIX ACLs");
    }
    const bool userAttributes =
        dir->Shell("setfattr -n user.vridomat -v kvar delad.txt").status == 0;
    QCOMPARE(dir->Run({"-o", "delad.txt"}, "abc\n").status, 0);
    QCOMPARE(dir->Read("delad.txt"), QByteArray("bcd\n"));
    // The group keeps r--: the mask's rw- must not become the group's bits.
    QCOMPARE(dir->Shell("getfacl -c delad.txt").out,
             QByteArray("user::rw-\nuser:nobody:rw-\ngroup::r--\nmask::rw-\nother::r--\n\n"));
    if (userAttributes) {
        QCOMPARE(dir->Shell("getfattr --only-values -n user.vridomat delad.txt").out,
                 QByteArray("kvar"));
    }
}

void TestCliFiles::readOnlyFileIsRefused() {
    dir->Write("skyddad.txt", "gammal\n");
    QVERIFY(QFile::setPermissions(dir->Path("skyddad.txt"),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // As root every file is writable, so the user that tries is an ordinary one.
    if (!dir->OrdinaryUserAvailable()) {
        QSKIP("needs the user nobody, and runuser to become it");
    }
    const CliFolder::Result result =
        dir->Shell(CliFolder::AsOrdinaryUser() + "\"$CLI\" -o skyddad.txt", QByteArray("abc\n"));
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.contains("kan inte skriva 'skyddad.txt': åtkomst nekad"),
             result.err.constData());
    QCOMPARE(dir->Read("skyddad.txt"), QByteArray("gammal\n"));
}

void TestCliFiles::fileInAFolderThatMayNotBeWrittenNamesTheFolder() {
    if (!dir->OrdinaryUserAvailable()) {
        QSKIP("needs the user nobody, and runuser to become it");
    }
    const CliFolder::Result result = dir->Shell(
        "mkdir låst && printf 'gammal\\n' > låst/f && chmod 0666 låst/f && chmod 0555 låst && " +
            CliFolder::AsOrdinaryUser() + "\"$CLI\" -o låst/f",
        QByteArray("abc\n"));
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.contains("kan inte skriva 'låst/f': mappen 'låst' får inte skrivas"),
             result.err.constData());
    QCOMPARE(dir->Read("låst/f"), QByteArray("gammal\n"));
    dir->Shell("chmod 0755 låst"); // so that the test's folder can be removed
}

void TestCliFiles::hardLinkedFileIsRefused() {
    dir->Write("a.txt", "gammal\n");
    QCOMPARE(::link(dir->Path("a.txt").toLocal8Bit(), dir->Path("b.txt").toLocal8Bit()), 0);
    const CliFolder::Result result = dir->Run({"-o", "a.txt"}, "abc\n");
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.contains("flera hårda länkar"), result.err.constData());
    QCOMPARE(dir->Read("b.txt"), QByteArray("gammal\n"));
}

void TestCliFiles::longOutputName() {
    const QString name = QString(250, 'l');
    dir->Write(name, "gammal\n");
    const CliFolder::Result result = dir->Run({"-o", name}, "abc\n");
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.status, 0);
    QCOMPARE(dir->Read(name), QByteArray("bcd\n"));
}

void TestCliFiles::signalLeavesOldFileAndNoTemporary_data() {
    QTest::addColumn<QString>("signal");
    QTest::addColumn<int>("status");
    QTest::newRow("SIGTERM") << "TERM" << 128 + SIGTERM;
    QTest::newRow("SIGINT") << "INT" << 128 + SIGINT;
    QTest::newRow("SIGHUP") << "HUP" << 128 + SIGHUP;
}

void TestCliFiles::signalLeavesOldFileAndNoTemporary() {
    QFETCH(QString, signal);
    QFETCH(int, status);
    dir->Write("ut.txt", "gammal\n");
    // The input is a named pipe that the test holds open, so the run is caught in the middle
    // for certain: opening the pipe for writing returns only once the program reads it, and it
    // opens its output first. Job control keeps SIGINT from being ignored in the background.
    const CliFolder::Result result =
        dir->Shell(QString("set -m; mkfifo in; \"$CLI\" -o ut.txt in & exec 3> in; head -c 300000 "
                           "/dev/zero | tr '\\\\0' a >&3; kill -%1 $!; wait $!; echo $?")
                       .arg(signal));
    QCOMPARE(result.out, QByteArray::number(status) + "\n");
    QCOMPARE(dir->Read("ut.txt"), QByteArray("gammal\n"));
    QCOMPARE(Entries(), (QStringList{"in", "ut.txt"}));
}

void TestCliFiles::pipeIsShiftedAsItArrives() {
    QProcess process;
    process.start(VRIDOMAT_CLI, QStringList{});
    QVERIFY(process.waitForStarted());
    process.write("abc\n");
    QByteArray out;
    QTRY_VERIFY_WITH_TIMEOUT((out += process.readAllStandardOutput()) == "bcd\n", 20000);
    process.write("def\n");
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(out + process.readAllStandardOutput(), QByteArray("bcd\nefg\n"));
    QCOMPARE(process.exitCode(), 0);
}

void TestCliFiles::guessTurnsAPipeBackAsItArrives() {
    // The guess needs only the start of the text; the rest is turned back as it comes, so
    // output begins while the pipe is still open and no text is held whole.
    QByteArray prose;
    while (prose.size() < 40000) {
        prose += "Det var en gång en katt som hette Måns, och han bodde i ett litet hus vid sjön. ";
    }
    const QByteArray shifted = dir->Run({"-s", "3"}, prose).out;
    QProcess process;
    process.start(VRIDOMAT_CLI, {"--gissa", "--återställ"});
    QVERIFY(process.waitForStarted());
    process.write(shifted.left(30000));
    QByteArray out;
    QTRY_VERIFY_WITH_TIMEOUT(!(out += process.readAllStandardOutput()).isEmpty(), 20000);
    process.write(shifted.mid(30000));
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(out + process.readAllStandardOutput(), prose);
    QCOMPARE(process.exitCode(), 0);
}

void TestCliFiles::shiftWorksAtEveryMemoryLimit_data() {
    QTest::addColumn<int>("megabytes");
    QTest::addColumn<QString>("route"); // how the text goes in and out, $LIMIT the limit in KB

    const QString file = "(ulimit -v $LIMIT; exec \"$CLI\" -s 3 in.txt) | wc -c";
    const QString pipe = "cat in.txt | (ulimit -v $LIMIT; exec \"$CLI\" -s 3) | wc -c";
    const QString toFile =
        "(ulimit -v $LIMIT; exec \"$CLI\" -s 3 -o ut.txt in.txt) && wc -c < ut.txt";
    for (const int megabytes : {3, 20}) {
        QTest::addRow("%d MB file to a pipe", megabytes) << megabytes << file;
        QTest::addRow("%d MB pipe to a pipe", megabytes) << megabytes << pipe;
        QTest::addRow("%d MB file to a file", megabytes) << megabytes << toFile;
    }
}

// The tool reads in chunks of a fixed size, so the least address space that shifts a line
// shifts a text of any size, by any route, and so does every limit above it.
void TestCliFiles::shiftWorksAtEveryMemoryLimit() {
#ifdef VRIDOMAT_SANITIZED
    QSKIP("AddressSanitizer reserves terabytes of address space, so no limit can apply");
#else
    QFETCH(int, megabytes);
    QFETCH(QString, route);
    const auto runAt = [&](int limit) {
        return dir->Shell("LIMIT=" + QString::number(limit) + "; " + route);
    };
    dir->Shell("printf 'Det var en gång en katt.\\n' > in.txt");
    int least = 2000;
    while (least < 200000 && runAt(least).out.trimmed() != "26") {
        least += 1000;
    }
    QVERIFY2(least < 200000, "no limit lets a line through");
    const QString size = QString::number(megabytes * 1000000);
    dir->Shell("yes 'Det var en gång en katt som hette Måns och bodde vid sjön.' | head -c " +
               size + " > in.txt");
    for (int limit = least; limit <= least + 30000; limit += 1000) {
        const CliFolder::Result result = runAt(limit);
        QVERIFY2(result.out.trimmed() == size.toUtf8(),
                 qPrintable(QString("at %1 KB (the least for a line is %2 KB): %3 %4")
                                .arg(limit)
                                .arg(least)
                                .arg(QString::fromUtf8(result.out.trimmed()),
                                     QString::fromUtf8(result.err))));
    }
#endif
}

void TestCliFiles::restoreWithinLimits() {
    // More files than may be open at once: each is turned back, by its own step, and closed
    // before the next is opened.
    const CliFolder::Result files = dir->Shell(
        "printf 'Det var en gång en katt. ' | \"$CLI\" -s 3 > en; for i in $(seq 300); do "
        "cp en f$i; done; (ulimit -n 64; exec \"$CLI\" --gissa --återställ f*) | "
        "grep -o 'Det var en gång en katt.' | wc -l; exit ${PIPESTATUS[0]}");
    QCOMPARE(files.err.count("återställs med steg -3\n"), 300);
    QCOMPARE(files.err.count('\n'), 300);
    QCOMPARE(files.out, QByteArray("300\n"));
    QCOMPARE(files.status, 0);

#ifdef VRIDOMAT_SANITIZED
    QSKIP("AddressSanitizer reserves terabytes of address space, so no limit can apply");
#else
    // A pipe whose start is a short Swedish text and whose rest has no character of the code
    // page: the guess reads a bounded start, so 120 MB go through in far less memory.
    const CliFolder::Result pipe = dir->Shell(
        "printf 'Det var en gång en katt som hette Måns, och han bodde i ett litet hus vid sjön. ' "
        "| \"$CLI\" -s 3 > v; { cat v; yes '日本語のテキスト。' | head -c 120000000; } | "
        "(ulimit -v 100000; exec \"$CLI\" --gissa --återställ) | head -n 1; "
        "exit ${PIPESTATUS[1]}");
    QCOMPARE(pipe.err, QByteArray());
    QCOMPARE(pipe.out, QByteArray("Det var en gång en katt som hette Måns, och han bodde i ett "
                                  "litet hus vid sjön. 日本語のテキスト。\n"));
    QCOMPARE(pipe.status, 0);
#endif
}

void TestCliFiles::pipeStreamsPastAFullTemporaryFolder() {
    if (const char* missing = dir->MountNamespaceMissing()) {
        QSKIP(missing);
    }
    // 1 MiB free for temporary files, in a mount namespace of the test's own, and more than
    // that in the pipe. The test's folder, with a copy of the program, stays reachable as the
    // working folder wherever it is. The sanitizers' settings name a file that the mount hides,
    // so they stay outside.
    const CliFolder::Result result =
        dir->Shell("yes 'Rad med text' | head -c 1052000 > a.txt && cp \"$CLI\" ./cli && "
                   "unshare -m bash -c 'mount -t tmpfs -o size=1m tmpfs /tmp && "
                   "cat a.txt | env -u LSAN_OPTIONS TMPDIR=/tmp ./cli -s 1 > ut.txt' && "
                   "\"$CLI\" -s -1 ut.txt | cmp - a.txt && echo lika");
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.out, QByteArray("lika\n"));
}

void TestCliFiles::outputWithoutProcMounted() {
#ifdef VRIDOMAT_SANITIZED
    QSKIP("the sanitizers' run-time needs /proc");
#endif
    if (const char* missing = dir->MountNamespaceMissing()) {
        QSKIP(missing);
    }
    // As in a chroot or a small container without /proc: the unnamed file that -o would write
    // could not be named, so a named temporary file takes its place.
    const CliFolder::Result result =
        dir->Shell("printf 'abc\\n' > f && unshare -m bash -c 'mount -t tmpfs tmpfs /proc && "
                   "\"$CLI\" -o f f' && cat f && ls -A");
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.out, QByteArray("bcd\nf\n"));

    // A file-size limit ends the run with SIGXFSZ while the named temporary file grows; it must
    // not stay behind.
    const CliFolder::Result limited =
        dir->Shell("unshare -m bash -c 'mount -t tmpfs tmpfs /proc && ulimit -f 4 && "
                   "head -c 100000 /dev/zero | \"$CLI\" -o stor'; ls -A");
    QCOMPARE(limited.out, QByteArray("f\n"));
}

void TestCliFiles::bindMountedFileHasASwedishReason() {
    if (const char* missing = dir->MountNamespaceMissing()) {
        QSKIP(missing);
    }
    // A file mounted over another cannot be replaced; the reason is said in Swedish, and the
    // file stays as it was.
    const CliFolder::Result result =
        dir->Shell("printf 'gammal\\n' > t && printf 'annan\\n' > källa && "
                   "unshare -m bash -c 'mount --bind källa t && echo abc | \"$CLI\" -o t; "
                   "s=$?; cat t; exit $s'",
                   QByteArray());
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.contains("kan inte skriva 't': filen är upptagen"), result.err.constData());
    QCOMPARE(result.out, QByteArray("annan\n"));
}

void TestCliFiles::outputOnFuseWithoutUnnamedFiles() {
    if (const char* missing = dir->MountNamespaceMissing()) {
        QSKIP(missing);
    }
    // bindfs, a FUSE file system, refuses unnamed files (O_TMPFILE), so -o writes a named
    // temporary file beside the target. Mounted in a mount namespace of the test's own, the
    // mount goes with it. Whatever ends the run, that file must not stay behind.
    const QString inFuse =
        "mkdir -p under over && unshare -m bash -c 'bindfs -f under over & "
        "for i in $(seq 200); do mountpoint -q over && break; kill -0 $! || exit 77; "
        "sleep 0.05; done; mountpoint -q over || { kill $!; exit 77; }; "
        "cd over && %1; s=$?; cd .. && umount over; exit $s'";
    if (dir->Shell(inFuse.arg("true")).status != 0) {
        QSKIP("needs FUSE (bindfs and /dev/fuse), which this system does not give");
    }
    const CliFolder::Result replaced =
        dir->Shell(inFuse.arg("printf \"abc\\n\" > f && \"$CLI\" -o f f && cat f && ls -A"));
    QCOMPARE(replaced.err, QByteArray());
    QCOMPARE(replaced.out, QByteArray("bcd\nf\n"));
    QCOMPARE(dir->Read("under/f"), QByteArray("bcd\n"));

    // A file-size limit (SIGXFSZ) ends a run that writes without end; a CPU-time limit's signal
    // (SIGXCPU) and an alarm (SIGALRM) end one that has written and waits for more. The writer
    // that keeps the pipe open goes on in the background, outside the mount, so the run need not
    // wait for it to end.
    const QString waitingWriter = "(echo abc; cd / && sleep 10 2>/dev/null &) | ";
    const QStringList endings = {"(ulimit -f 4; \"$CLI\" -o stor < /dev/zero)",
                                 waitingWriter + "timeout -s XCPU 0.5 \"$CLI\" -o stor",
                                 waitingWriter + "timeout -s ALRM 0.5 \"$CLI\" -o stor"};
    for (const QString& ending : endings) {
        const CliFolder::Result ended = dir->Shell(inFuse.arg(ending + "; ls -A"));
        QVERIFY2(ended.out == "f\n", qPrintable(ending + " left: " + ended.out));
    }
}

QTEST_GUILESS_MAIN(TestCliFiles)
#include "tst_cli_files.moc"
