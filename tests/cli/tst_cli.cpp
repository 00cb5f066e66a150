// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_process.h"
#include "shift.h"
#include "terminal_run.h"

#include <QDir>

// vridomat-cli run as a user runs it: arguments, standard input, files, exit status.
namespace {

// A long text, read in many chunks, with characters that step -1 carries down far into it: at
// 30001:4, 40002:6 and 8, and 40003:1 to 10.
QByteArray LongTextWithLosses() {
    // More than a megabyte in UTF-8, so a line or column count that started again at a chunk would
    // give wrong places. Lines end in CR LF in the first part and in LF in the second.
    QByteArray text;
    for (int i = 0; i < 30000; ++i) {
        text += "Det var en gång en katt.\r\n";
    }
    text += "åäö!x\n"; // line 30001
    for (int i = 0; i < 10000; ++i) {
        // One line ends in a carriage return alone. It must count as a line, or the places after
        // it would be reported one line too low, 40001 and 40002 in place of 40002 and 40003.
        text += i == 5000 ? "abc\r" : "Hon såg fåglarna över åsen.\n";
    }
    // The characters before the first '!' take two and four bytes in UTF-8, so its column is 6
    // only if characters are counted: four of them, a space, then the '!'.
    text += "Жук😀 ! !\n";   // line 40002
    text += "!!!!!!!!!!\n"; // line 40003
    return text;
}

} // namespace

// Runs the real program as a process of its own and judges it from outside, by its output, its
// messages and its exit status. A slot ending in _data fills a table, and QtTest then calls the
// slot of the same name once for each row. Most runs go through CliFolder, with pipes for input
// and output; those that need a terminal go through TerminalRun, in the same folder. Init renews
// that folder, so files written in one row are gone in the next.
class TestCli : public QObject {
    Q_OBJECT

private slots:
    void init();
    void shifts_data();
    void shifts();
    void errors_data();
    void errors();
    void englishSpellings_data();
    void englishSpellings();
    void optionsThatDoNothingAreSaid_data();
    void optionsThatDoNothingAreSaid();
    void roundTripOfSwedishText();
    void rawModeOnAllBytes();
    void outputOntoItsOwnInput();
    void failedRunLeavesOutputUntouched();
    void invalidFileWritesUpToTheFault();
    void allSteps();
    void reportsPassNoControlsToTheTerminal();
    void guess_data();
    void guess();
    void uncertainGuessIsNeverApplied();
    void check_data();
    void check();
    void checkOfAFileAsOfAPipe();
    void closedPipeEndsQuietly();
    void everyUnreadableInputIsNamed();
    void eachFileIsGuessedByItself();
    void guessShowsTheTextUnderEachStep();
    void oneCtrlDEnds_data();
    void oneCtrlDEnds();
    void terminalShowsControlsAsPictures_data();
    void terminalShowsControlsAsPictures();

private:
    using Result = CliFolder::Result;
    Result Run(const QStringList& arguments, const QByteArray& input = {}) const {
        return dir->Run(arguments, input);
    }
    QString Path(const QString& name) const { return dir->Path(name); }
    void Write(const QString& name, const QByteArray& bytes) const { dir->Write(name, bytes); }
    QByteArray ReadFile(const QString& name) const { return dir->Read(name); }

    // Held by pointer so that init can put a new folder in the place of the old one; destroying a
    // CliFolder removes its temporary folder from the disk.
    std::unique_ptr<CliFolder> dir;
};

// QtTest calls this before each test function and before each row of its data, so file names such
// as "text.txt" can be used again without meeting an earlier run's content.
void TestCli::init() {
    dir = std::make_unique<CliFolder>();
    QVERIFY(dir->IsValid());
}

// Each row is a run that must succeed: the arguments, the bytes on standard input and the exact
// bytes expected on standard output.
void TestCli::shifts_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");

    // Without -s the step is 1. The space is byte 32 and stays, while 'z', 122, becomes 123, which
    // is '{': the shift does not wrap within the alphabet.
    QTest::newRow("step 1 by default")
        << QStringList{} << QByteArray("Abc xyz") << QByteArray("Bcd yz{");
    QTest::newRow("glued negative step")
        << QStringList{"-s-1"} << QByteArray("B") << QByteArray("A");
    // The value begins with a dash, so the parser has to take the word after -s as its value and
    // not as another option.
    QTest::newRow("negative step apart")
        << QStringList{"-s", "-1"} << QByteArray("B") << QByteArray("A");
    QTest::newRow("long option") << QStringList{"--steg=3"} << QByteArray("a") << QByteArray("d");
    QTest::newRow("the beginning of a long option")
        << QStringList{"--st=3"} << QByteArray("a") << QByteArray("d");
    QTest::newRow("the beginning of a long option apart")
        << QStringList{"--ste", "-1"} << QByteArray("b") << QByteArray("a");
    QTest::newRow("short option with an equals sign")
        << QStringList{"-s=3"} << QByteArray("a") << QByteArray("d");
    QTest::newRow("short option with an equals sign and a sign")
        << QStringList{"-s=-1"} << QByteArray("b") << QByteArray("a");
    // 266 modulo 256 is 10, so 'a', 97, becomes 107, 'k'.
    QTest::newRow("266 acts as 10")
        << QStringList{"-s", "266"} << QByteArray("a") << QByteArray("k");
    // The smallest 32-bit integer is a multiple of 256, so it acts as step 0 and the text comes
    // back unchanged. It must be accepted as a value although its positive counterpart does not
    // fit.
    QTest::newRow("32-bit minimum")
        << QStringList{"-s", "-2147483648"} << QByteArray("a") << QByteArray("a");
    QTest::newRow("dash is standard input")
        << QStringList{"-s", "2", "-"} << QByteArray("a") << QByteArray("c");
    // The letters move by their Windows-1252 bytes and not by their UTF-8 ones: E5, E4 and F6
    // become E6, E5 and F7, which are 'æ', 'å' and '÷'.
    QTest::newRow("swedish letters as in the window")
        << QStringList{} << QByteArray("åäö\n") << QByteArray("æå÷\n");
    // The euro sign is byte 0x80 in Windows-1252, and one step down is 0x7F, a single byte in
    // UTF-8 where the euro sign took three.
    QTest::newRow("euro sign moves through 0x80")
        << QStringList{"-s", "-1"} << QByteArray("€") << QByteArray("\x7F");
    QTest::newRow("foreign characters kept")
        << QStringList{} << QByteArray("Ж😀a") << QByteArray("Ж😀b");
    // Raw mode shifts the bytes as they come, with no check of UTF-8. 0xFF plus 1 wraps to 0, and
    // the expected value needs its length of 2, since a QByteArray made from a plain string would
    // stop at that NUL.
    QTest::newRow("raw bytes") << QStringList{"--rå"} << QByteArray("\xE5\xFF")
                               << QByteArray("\xE6\0", 2);
    QTest::newRow("raw spelled in english")
        << QStringList{"--raw", "-s", "10"} << QByteArray("\xF6") << QByteArray(1, '\0');
    // Through a pipe the controls that the shift makes must arrive unaltered: '(' is 40 and
    // becomes 30, '%' is 37 and becomes 27, the escape character. The same text on a terminal is
    // expected to show pictures instead.
    QTest::newRow("controls to a pipe as they are")
        << QStringList{"-s", "-10"} << QByteArray("kr (25% rabatt)\n")
        << QByteArray("ah \x1e(+\x1b hWXWjj\x1f\n");
    QTest::newRow("empty input") << QStringList{} << QByteArray() << QByteArray();
    QTest::newRow("version") << QStringList{"--version"} << QByteArray()
                             << QByteArray("vridomat-cli " VRIDOMAT_VERSION "\n");
}

void TestCli::shifts() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    const Result result = Run(arguments, input);
    // Standard error is compared first: QCOMPARE leaves the function at the first difference, so a
    // run that went wrong is reported with its own message.
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.out, output);
    QCOMPARE(result.status, 0);
}

// The last column is what standard output holds in spite of the error. It is empty where nothing
// was converted, and holds the shifted text before the fault where the input broke off.
void TestCli::errors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("output");

    QTest::newRow("unknown option")
        << QStringList{"--nej"} << QByteArray() << "okänd flagga '--nej'" << QByteArray();
    // A shortened option is accepted when it fits one option, as the "--st=3" row among the
    // successful runs shows. Here the beginning fits two, so the run must refuse and name them
    // rather than choose.
    QTest::newRow("a beginning that fits two options")
        << QStringList{"--r"} << QByteArray() << "flaggan '--r' kan vara flera: --rå, --restore"
        << QByteArray();
    QTest::newRow("missing step") << QStringList{"-s"} << QByteArray()
                                  << "flaggan -s behöver ett värde" << QByteArray();
    QTest::newRow("step is no integer")
        << QStringList{"-s", "tre"} << QByteArray() << "ogiltigt antal steg 'tre'" << QByteArray();
    QTest::newRow("step with decimals")
        << QStringList{"-s", "1.5"} << QByteArray() << "ogiltigt antal steg '1.5'" << QByteArray();
    // One more than 2147483647, the largest value of a signed 32-bit integer. It must be refused,
    // not wrapped into a negative step.
    QTest::newRow("step past 32 bits")
        << QStringList{"-s", "2147483648"} << QByteArray() << "ogiltigt antal steg" << QByteArray();
    QTest::newRow("step with two signs")
        << QStringList{"-s", "+-5"} << QByteArray() << "ogiltigt antal steg '+-5'" << QByteArray();
    // U+FF15 is a digit five in Unicode but not in ASCII. A parser that asks Unicode what a digit
    // is would take it for 5.
    QTest::newRow("step in full-width digits")
        << QStringList{"-s", "\uFF15"} << QByteArray() << "ogiltigt antal steg" << QByteArray();
    QTest::newRow("missing output name")
        << QStringList{"-o"} << QByteArray() << "flaggan -o behöver ett värde" << QByteArray();
    QTest::newRow("two reports") << QStringList{"--alla", "--gissa"} << QByteArray()
                                 << "kan inte kombineras" << QByteArray();
    QTest::newRow("missing file") << QStringList{"saknas.txt"} << QByteArray()
                                  << "kan inte läsa 'saknas.txt': filen finns inte" << QByteArray();
    QTest::newRow("missing folder of input")
        << QStringList{"saknas/in.txt"} << QByteArray()
        << "kan inte läsa 'saknas/in.txt': mappen 'saknas' finns inte" << QByteArray();
    // 300 characters is over the limit of 255 bytes that the usual Linux file systems set for one
    // name. The message is matched from the colon on, which leaves the long name out.
    QTest::newRow("file name too long") << QStringList{QString(300, 'n')} << QByteArray()
                                        << ": namnet är för långt" << QByteArray();
    QTest::newRow("folder as file")
        << QStringList{"."} << QByteArray() << "kan inte läsa '.': det är en mapp" << QByteArray();
    QTest::newRow("check of a missing file") << QStringList{"--kontroll", "saknas.txt"}
                                             << QByteArray() << "filen finns inte" << QByteArray();
    // 0xE5 opens a three-byte character, but 'c' cannot continue one, so the fault is at byte 2,
    // where the character starts. The literal is split because 'c' and 'd' are hex digits and
    // would be read as part of the escape.
    QTest::newRow("invalid UTF-8 in a pipe, written up to it")
        << QStringList{}
        << QByteArray("ab\xE5"
                      "cd")
        << "ogiltig UTF-8 i standard in vid byte 2" << QByteArray("bc");
    // 0xC3 needs one more byte, so nothing is wrong until the input ends. The fault is then placed
    // at the start of the cut character, byte 3, after the three whole ones have been shifted and
    // written.
    QTest::newRow("input ends inside a character")
        << QStringList{} << QByteArray("abc\xC3") << "ogiltig UTF-8 i standard in vid byte 3"
        << QByteArray("bcd");
    QTest::newRow("output folder missing")
        << QStringList{"-o", "saknas/ut.txt"} << QByteArray("a")
        << "kan inte skriva 'saknas/ut.txt': mappen 'saknas' finns inte" << QByteArray();
    QTest::newRow("output is a folder") << QStringList{"-o", "."} << QByteArray("a")
                                        << "kan inte skriva '.': det är en mapp" << QByteArray();
    // Linux answers a write to /dev/full with "no space left on device", which tests a full disk
    // without filling one.
    QTest::newRow("disk full") << QStringList{"-o", "/dev/full"} << QByteArray("a")
                               << "kan inte skriva '/dev/full': disken är full" << QByteArray();
}

// Every kind of trouble ends with status 2 and a Swedish message; 1 is kept for --kontroll.
void TestCli::errors() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, message);
    QFETCH(QByteArray, output);
    const Result result = Run(arguments, input);
    QCOMPARE(result.status, 2);
    // The message is searched for and not compared whole, because the rows give just the part that
    // tells one trouble from another.
    QVERIFY2(QString::fromUtf8(result.err).contains(message), result.err.constData());
    QCOMPARE(result.out, output);
}

void TestCli::englishSpellings_data() {
    QTest::addColumn<QStringList>("swedish");
    QTest::addColumn<QStringList>("english");
    QTest::addColumn<QByteArray>("input");

    const QByteArray text = "Jrk irf b{k ivy sv x~n g fym\n"; // "Det var en gång…" shifted by 6
    QTest::newRow("--step=") << QStringList{"--steg=3"} << QStringList{"--step=3"} << text;
    QTest::newRow("--step apart") << QStringList{"--steg", "-3"} << QStringList{"--step", "-3"}
                                  << text;
    // Writing to /dev/stdout brings the output back through the pipe, so the option is really used
    // and its result can still be compared as in the other rows.
    QTest::newRow("--output") << QStringList{"--utdata", "/dev/stdout"}
                              << QStringList{"--output", "/dev/stdout"} << text;
    QTest::newRow("--output=") << QStringList{"--utdata=/dev/stdout"}
                               << QStringList{"--output=/dev/stdout"} << text;
    QTest::newRow("--all") << QStringList{"--alla"} << QStringList{"--all"} << text;
    QTest::newRow("--guess") << QStringList{"--gissa"} << QStringList{"--guess"} << text;
    QTest::newRow("--guess --restore")
        << QStringList{"--gissa", "--återställ"} << QStringList{"--guess", "--restore"} << text;
    QTest::newRow("--guess --brief")
        << QStringList{"--gissa", "--kort"} << QStringList{"--guess", "--brief"} << text;
    QTest::newRow("--check") << QStringList{"--kontroll", "-s", "-10"}
                             << QStringList{"--check", "-s", "-10"} << text;
    QTest::newRow("--help") << QStringList{"--hjälp"} << QStringList{"--help"} << QByteArray();
}

// Each option spelled in English does what its Swedish spelling does.
void TestCli::englishSpellings() {
    QFETCH(QStringList, swedish);
    QFETCH(QStringList, english);
    QFETCH(QByteArray, input);
    const Result expected = Run(swedish, input);
    // Without this a spelling pair that is refused both times could pass, as two equal failures.
    // Status 1 is let through because --kontroll uses it for a finding, not for an error.
    QVERIFY2(expected.status != 2, expected.err);
    const Result result = Run(english, input);
    QCOMPARE(result.err, expected.err);
    QCOMPARE(result.out, expected.out);
    QCOMPARE(result.status, expected.status);
}

// Each row gives options that are valid on their own but have no effect together, and the sentence
// that must say so.
void TestCli::optionsThatDoNothingAreSaid_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");

    QTest::newRow("a step with --gissa")
        << QStringList{"--gissa", "-s", "3"} << "-s har ingen verkan med --gissa";
    // The step is glued to its option and comes before --gissa, so the notice can be decided only
    // after the whole command line is read.
    QTest::newRow("a step with --gissa --återställ")
        << QStringList{"-s3", "--gissa", "--återställ"} << "-s har ingen verkan med --gissa";
    QTest::newRow("a step with --alla")
        << QStringList{"--alla", "-s", "3"} << "-s har ingen verkan med --alla";
    QTest::newRow("--kort alone") << QStringList{"--kort"}
                                  << "--kort har ingen verkan utan --gissa";
    QTest::newRow("--kort with --återställ") << QStringList{"--gissa", "--kort", "--återställ"}
                                             << "--kort har ingen verkan med --återställ";
}

// An option that has no effect in the mode asked for is said on standard error, once, and the
// run goes on as without it.
void TestCli::optionsThatDoNothingAreSaid() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    const QByteArray text = "Jrk irf b{k ivy sv x~n g fym\n";
    const Result result = Run(arguments, text);
    // Exactly one: none would leave the user believing that the option worked, and two would mean
    // that it was reported from two places.
    QCOMPARE(QString::fromUtf8(result.err).count(said), 1);
    QVERIFY2(result.status != 2, result.err);
}

void TestCli::roundTripOfSwedishText() {
    // The text must survive the way there and back, so no character may wrap. Its highest byte in
    // Windows-1252 is that of 'ö', 246, which step 7 carries to 253, still below 256.
    const QByteArray text = "Kära Åsa!\n\nTack för brevet. Vi ses på fredag vid ÖSTRA "
                            "stationen, klockan 18.30 – glöm inte paraplyet.\n"
                            "Hälsningar,\tPär\n";
    Write("brev.txt", text);
    QCOMPARE(Run({"-s", "7", "-o", "vriden.txt", "brev.txt"}).status, 0);
    // Two runs that both left the text alone would pass the comparison below, so the shifted file
    // has to differ first.
    QVERIFY(ReadFile("vriden.txt") != text);
    const Result back = Run({"-s", "-7", "vriden.txt"});
    QCOMPARE(back.status, 0);
    QCOMPARE(back.out, text);
}

void TestCli::rawModeOnAllBytes() {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const QByteArray bytes = QByteArray::fromStdString(all);
    const Result result = Run({"--rå", "-s", "5"}, bytes);
    QCOMPARE(result.status, 0);
    // The library's ShiftText gives the expected bytes. All 256 values are covered: 0 to 32 stay,
    // and 251 to 255 wrap to 0 to 4. The conversions between std::string and QByteArray carry the
    // length, so the NUL bytes are kept.
    QCOMPARE(result.out, QByteArray::fromStdString(vridomat::ShiftText(all, 5)));
}

void TestCli::outputOntoItsOwnInput() {
    Write("text.txt", "Hemligt\n");
    // The file is made readable and writable for its owner alone, so that a result put in place
    // with the default permissions of a new file would be noticed below.
    QFile::setPermissions(Path("text.txt"), QFile::ReadOwner | QFile::WriteOwner);
    // The same name is input and output. Were the file emptied before it was read, the result
    // would be an empty file.
    const Result result = Run({"-s", "1", "-o", "text.txt", "text.txt"});
    QCOMPARE(result.status, 0);
    QCOMPARE(ReadFile("text.txt"), QByteArray("Ifnmjhu\n"));
    // For a file that belongs to the user running the test, Qt reports the owner's rights a second
    // time as the User flags, so the two flags set above are read back as four.
    QCOMPARE(QFile::permissions(Path("text.txt")),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

void TestCli::failedRunLeavesOutputUntouched() {
    Write("ut.txt", "tidigare innehåll");
    Write("ok.txt", "bra");
    Write("trasig.txt", "ab\xFF");
    // The sound file comes first, so there is converted text at hand when the second one fails.
    // None of it may reach the output file.
    const Result result = Run({"-o", "ut.txt", "ok.txt", "trasig.txt"});
    QCOMPARE(result.status, 2);
    QVERIFY(result.err.contains("'trasig.txt' vid byte 2"));
    QCOMPARE(ReadFile("ut.txt"), QByteArray("tidigare innehåll"));
    // The three files written above and nothing more. Hidden names are counted too, so a temporary
    // file left behind under a name with a leading dot would show.
    QCOMPARE(QDir(Path(".")).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// Read once, as iconv does: the text before the fault is written, the inputs after it too.
void TestCli::invalidFileWritesUpToTheFault() {
    Write("ok.txt", "abc\n");
    Write("trasig.txt", "def\xC3");
    // The sound file is given again after the broken one to see that the run goes on. The cut byte
    // is left out and no line break is added for it, so "efg" and the next "bcd" meet on one line.
    const Result result = Run({"ok.txt", "trasig.txt", "ok.txt"});
    QCOMPARE(result.status, 2);
    QCOMPARE(result.out, QByteArray("bcd\nefgbcd\n"));
    QVERIFY(result.err.contains("ogiltig UTF-8 i 'trasig.txt' vid byte 3"));
}

void TestCli::allSteps() {
    const Result result = Run({"--alla"}, "Ab!\r\nЖ\n");
    QCOMPARE(result.status, 0);
    const QList<QByteArray> lines = result.out.split('\n');
    QCOMPARE(lines.size(), 22); // 21 steps and the empty rest after the last line break
    // Line n holds step n - 10. Under -10, 'A' goes from 65 to 55, '7', and 'b' from 98 to 88,
    // 'X', while '!' goes from 33 to 23, a control, shown as its picture. The CR LF inside the
    // text is shown as one space, and the Cyrillic letter stays.
    QCOMPARE(lines[0], QByteArray("-10  7X\u2417 Ж"));
    QCOMPARE(lines[10], QByteArray("  0  Ab! Ж"));
    QCOMPARE(lines[11], QByteArray("  1  Bc\" Ж"));
}

void TestCli::reportsPassNoControlsToTheTerminal() {
    // ESC stays ESC under every step; U+009B is a C1 control that some terminals obey in UTF-8.
    const Result all = Run({"--alla"}, "\x1b[2J\xC2\x9B"
                                       "31m");
    QCOMPARE(all.status, 0);
    QVERIFY(!all.out.contains('\x1b'));
    QVERIFY(!all.out.contains("\xC2\x9B"));
    // The escape has a control picture of its own, while the C1 control is shown as U+FFFD. The
    // literal is broken before "31m" because the digits would otherwise extend the escape before
    // them.
    QVERIFY(all.out.contains("  0  \u241B[2J\uFFFD"
                             "31m\n"));

    const Result check = Run({"--kontroll", "-s", "-20"}, "\xC2\x90");
    QCOMPARE(check.status, 0); // U+0090 is byte 0x90 and is carried to 124, not down
    // U+0081 is byte 129, and 129 plus 127 is 256, which wraps to 0. It is therefore lost, and the
    // report that names it must not print the control itself.
    const Result lost = Run({"--kontroll", "-s", "127"}, "\xC2\x81");
    QCOMPARE(lost.status, 1);
    QVERIFY2(lost.out.contains("'\uFFFD' blir byte 0"), lost.out.constData());
}

// A row's input is made from `text` by a shift of `shiftedBy`, or is `text` itself at 0. Status 0
// means that a report or a restored text was written, 3 that no guess could be made, and 2 that
// the options were wrong.
void TestCli::guess_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("shiftedBy"); // the input is the text shifted by this step
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    const QByteArray swedish = "Det var en gång en liten flicka som bodde i ett rött hus vid "
                               "sjön. Varje morgon gick hon ner till bryggan.";
    QTest::newRow("first guess turns it back")
        << QStringList{"--gissa"} << swedish << 4 << 0
        << QByteArray("Steg   Poäng  Texten med steget (högre poäng är bättre)\n  -4 ")
        << QByteArray();
    // The step back from -100 is 100. A step of -156 would act the same modulo 256, but the report
    // names the one between -128 and 127.
    QTest::newRow("step back in -128 to 127")
        << QStringList{"--gissa"} << swedish << -100 << 0
        << QByteArray("Steg   Poäng  Texten med steget (högre poäng är bättre)\n 100 ")
        << QByteArray();
    QTest::newRow("the text in one command")
        << QStringList{"--gissa", "--återställ"} << swedish << 9 << 0 << swedish << QByteArray();
    // The report alone still ends with status 0 when it is unsure, and says so on a line of its
    // own; the restore is stricter and ends with 3.
    QTest::newRow("one letter is a near tie") << QStringList{"--gissa"} << QByteArray("j") << 0 << 0
                                              << QByteArray("Osäkert: steg ") << QByteArray();
    const QByteArray cannotTell = "texten räcker inte för en gissning";
    QTest::newRow("empty") << QStringList{"--gissa"} << QByteArray() << 0 << 3 << QByteArray()
                           << cannotTell;
    // Spaces, tabs and line breaks lie at 32 or below and do not move, so the text looks the same
    // under each step and gives nothing to choose by.
    QTest::newRow("only blanks") << QStringList{"--gissa"} << QByteArray(" \t\r\n ") << 0 << 3
                                 << QByteArray() << cannotTell;
    // The Cyrillic letters have no Windows-1252 byte and the spaces do not move, so here too each
    // step gives the same text.
    QTest::newRow("only characters Windows-1252 lacks")
        << QStringList{"--gissa", "--återställ"} << QByteArray("Жук и ёж") << 0 << 3 << QByteArray()
        << cannotTell;
    QTest::newRow("restore without a guess")
        << QStringList{"--återställ"} << QByteArray("abc") << 0 << 2 << QByteArray()
        << QByteArray("--återställ hör ihop med --gissa");
}

// The report's beginning, or the whole text turned back, and the message for trouble.
void TestCli::guess() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, text);
    QFETCH(int, shiftedBy);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    // The program makes the shifted input itself, so the guess is tried on what its own shift
    // writes.
    const QByteArray input =
        shiftedBy == 0 ? text : Run({"-s", QString::number(shiftedBy)}, text).out;
    const Result result = Run(arguments, input);
    QCOMPARE(result.status, status);
    // A restored text must match from end to end. An expected output that is empty is compared
    // exactly as well, since anything starts with an empty string and the looser test would pass
    // whatever was written.
    if (arguments.contains("--återställ") || out.isEmpty()) {
        QCOMPARE(result.out, out);
    } else {
        // The expected beginning may also stand at the start of a later line, as the note about an
        // unsure guess need not open the report.
        QVERIFY2(result.out.startsWith(out) || result.out.contains("\n" + out), result.out);
    }
    QVERIFY2(result.err.contains(err), result.err.constData());
}

void TestCli::uncertainGuessIsNeverApplied() {
    // Whenever the report calls its best step unsure, the restore writes nothing (a file named
    // by -o keeps its text), says why, and ends with status 3: a wrong step would turn the
    // whole text into nonsense.
    int unsure = 0;
    for (const QByteArray text : {"j", "Hej", "ab", "Ok"}) {
        // Which short texts are unsure depends on the scores, so the program is asked first, and a
        // text that it is sure of is passed over.
        if (!Run({"--gissa"}, text).out.contains("Osäkert")) {
            continue;
        }
        ++unsure;
        const Result restored = Run({"--gissa", "--återställ"}, text);
        QCOMPARE(restored.out, QByteArray());
        QVERIFY2(restored.err.contains("gissningen är osäker"), restored.err.constData());
        QCOMPARE(restored.status, 3);
        Write("text.txt", text);
        // Input and output are the same file here, so a restore that opened its output before
        // judging the guess would already have destroyed the text.
        QCOMPARE(Run({"--gissa", "--återställ", "-o", "text.txt", "text.txt"}).status, 3);
        QCOMPARE(ReadFile("text.txt"), text);
    }
    // Were the guess sure of all four texts, the loop would have checked nothing and still passed.
    QVERIFY2(unsure > 0, "no short text left the guess unsure");
}

// The expected lines make up the whole report: a summary with the count, then the place of each
// character carried down to 32 or below, as line and column from 1, with the byte it becomes.
void TestCli::check_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArrayList>("expectedLines");

    QTest::newRow("nothing lost") << QStringList{"--kontroll", "-s", "3"} << QByteArray("abc") << 0
                                  << QByteArrayList{
                                         "Med steg 3 förs inga tecken ned till 32 eller lägre."};
    QTest::newRow("bytes carried down")
        << QStringList{"--kontroll", "-s", "10"} << QByteArray("aö\r\nxÿ") << 1
        << QByteArrayList{"Med steg 10 förs 2 tecken ned till 32 eller lägre; steget tillbaka "
                          "återställer dem inte:",
                          "  standard in:1:2: 'ö' blir byte 0",
                          "  standard in:2:2: 'ÿ' blir byte 9"};
    // A line ends at LF, CR LF or a lone CR, as every report reads line breaks.
    QTest::newRow("line ends of a carriage return alone")
        << QStringList{"--kontroll", "-s", "-1"} << QByteArray("abc\r!x\r") << 1
        << QByteArrayList{"Med steg -1 förs 1 tecken ned till 32 eller lägre; "
                          "steget tillbaka återställer dem inte:",
                          "  standard in:2:1: '!' blir byte 32"};
    QTest::newRow("line ends of CR LF count once")
        << QStringList{"--kontroll", "-s", "-1"} << QByteArray("abc\r\n\r\n!x") << 1
        << QByteArrayList{"Med steg -1 förs 1 tecken ned till 32 eller lägre; "
                          "steget tillbaka återställer dem inte:",
                          "  standard in:3:1: '!' blir byte 32"};
    // The limit lies at 32 and includes it: '!' becomes 31 and '"' becomes 32, both lost, while
    // '#' becomes 33 and is not reported.
    QTest::newRow("negative step")
        << QStringList{"--kontroll", "-s", "-2"} << QByteArray("a!\"#") << 1
        << QByteArrayList{"Med steg -2 förs 2 tecken ned till 32 eller lägre; "
                          "steget tillbaka återställer dem inte:",
                          "  standard in:1:2: '!' blir byte 31",
                          "  standard in:1:3: '\"' blir byte 32"};
    // The long text: the places of its characters carried down are counted across every chunk
    // before them, and more than ten are counted but not listed.
    const QByteArray longText = LongTextWithLosses();
    QByteArrayList places{"  standard in:30001:4: '!' blir byte 32",
                          "  standard in:40002:6: '!' blir byte 32",
                          "  standard in:40002:8: '!' blir byte 32"};
    // Three places are listed before this line of ten, so seven more fill the list of ten. The
    // summary still counts 1 + 2 + 10 = 13, and the closing "…" stands for the three left out.
    for (int column = 1; column <= 7; ++column) {
        places += "  standard in:40003:" + QByteArray::number(column) + ": '!' blir byte 32";
    }
    QTest::newRow("places far into a long text")
        << QStringList{"--kontroll", "-s", "-1"} << longText << 1
        << QByteArrayList{"Med steg -1 förs 13 tecken ned till 32 eller lägre; "
                          "steget tillbaka återställer dem inte:"} +
               places + QByteArrayList{"  …"};
}

void TestCli::check() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QByteArrayList, expectedLines);
    const Result result = Run(arguments, input);
    QCOMPARE(result.status, status);
    // Trimming takes off the last line break, which would otherwise give an empty last line. The
    // indentation of the places stays, as they come after the first line.
    QCOMPARE(result.out.trimmed().split('\n'), expectedLines);
}

// A file is read ahead on a thread of its own, a pipe on one thread: the same report.
void TestCli::checkOfAFileAsOfAPipe() {
    const QByteArray text = LongTextWithLosses();
    Write("lång.txt", text);
    const Result file = Run({"--kontroll", "-s", "-1", "lång.txt"});
    const Result pipe = Run({"--kontroll", "-s", "-1"}, text);
    QCOMPARE(file.status, 1);
    // The two reports may differ in the name of the input and in nothing else, so the pipe's name
    // is replaced before they are compared.
    QCOMPARE(file.out, QByteArray(pipe.out).replace("standard in:", "lång.txt:"));
}

void TestCli::closedPipeEndsQuietly() {
    const Result result =
        dir->Shell("yes Rad | head -n 200000 > in.txt; \"$CLI\" in.txt | head -n 1; "
                   "echo status ${PIPESTATUS[0]}");
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.out, QByteArray("Sbe\nstatus 0\n"));
}

void TestCli::everyUnreadableInputIsNamed() {
    Write("ut.txt", "gammal text");
    Write("a", "a");
    Write("b", "b");
    // Readable and missing files alternate, so a run that stopped at the first trouble would not
    // name the second missing file.
    const Result result = Run({"-o", "ut.txt", "a", "saknas1", "b", "saknas2"});
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.contains("kan inte läsa 'saknas1': filen finns inte"), result.err);
    QVERIFY2(result.err.contains("kan inte läsa 'saknas2': filen finns inte"), result.err);
    QVERIFY2(result.err.contains("'ut.txt' lämnas som den var"), result.err);
    QCOMPARE(ReadFile("ut.txt"), QByteArray("gammal text"));
}

namespace {

const QByteArray kLetter = "Hej Anna! Tack för senast, det var en riktigt trevlig kväll hos er. "
                           "Vi hörs snart igen, hälsningar från Per och barnen.\n";
const QByteArray kStory = "Det var en gång en liten flicka som bodde i ett rött hus vid sjön. "
                          "Varje morgon gick hon ner till bryggan och tittade på fåglarna.\n";

} // namespace

// The two files are shifted by different steps, so a single guess for both together could restore
// one of them at most.
void TestCli::eachFileIsGuessedByItself() {
    Write("A", Run({"-s", "3"}, kLetter).out);
    Write("B", Run({"-s", "7"}, kStory).out);

    const Result restored = Run({"--gissa", "--återställ", "A", "B"});
    QCOMPARE(restored.status, 0);
    // The restored texts follow each other without a heading, which would otherwise end up in the
    // output; the step used for each file is told on standard error.
    QCOMPARE(restored.out, kLetter + kStory);
    QVERIFY2(restored.err.contains("'A' återställs med steg -3\n"), restored.err);
    QVERIFY2(restored.err.contains("'B' återställs med steg -7\n"), restored.err);

    const Result report = Run({"--gissa", "A", "B"});
    QCOMPARE(report.status, 0);
    const QByteArrayList lines = report.out.split('\n');
    const qsizetype a = lines.indexOf("==> 'A' <==");
    const qsizetype b = lines.indexOf("==> 'B' <==");
    QVERIFY2(a >= 0 && b > a, report.out);
    // The line after a file's heading holds the column titles, so its best step is two lines below
    // the heading.
    QVERIFY2(lines[a + 2].startsWith("  -3 "), report.out);
    QVERIFY2(lines[b + 2].startsWith("  -7 "), report.out);

    const Result brief = Run({"--gissa", "--kort", "A", "B"});
    QCOMPARE(brief.out, QByteArray("'A': -3\n'B': -7\n"));
    QCOMPARE(brief.status, 0);
    // With a single file the name is left out, so a script can use the output directly as a
    // number.
    QCOMPARE(Run({"--gissa", "--kort", "A"}).out, QByteArray("-3\n"));
}

void TestCli::guessShowsTheTextUnderEachStep() {
    // The story shifted by 4, turned back by -4: its first 60 characters and a mark that the
    // line goes on; 32 places on, the same letters in the other case, marked as such.
    const Result report = Run({"--gissa"}, Run({"-s", "4"}, kStory).out);
    QCOMPARE(report.status, 0);
    const QByteArrayList lines = report.out.split('\n');
    // The search below reads up to lines[3], so there must be at least four lines before it
    // starts.
    QVERIFY2(lines.size() > 3, report.out);
    QVERIFY2(lines[1].startsWith("  -4 "), report.out);
    QVERIFY2(lines[1].contains("  " + kStory.left(60 + 2) + "…"), report.out); // å and ö
    qsizetype twin = 2;
    // The other-case step is -4 - 32 = -36, since a capital stands 32 places below its small
    // letter both in ASCII and for å, ä and ö. It must come second or third in the report.
    while (twin < 4 && !lines[twin].startsWith(" -36 ")) {
        ++twin;
    }
    QVERIFY2(twin < 4, report.out);
    // The small letters become capitals, but the first letter was a capital already: 'D', 68, goes
    // 32 places further down to 36, which is '$'.
    QVERIFY2(lines[twin].contains("$ET VAR EN GÅNG EN LITEN FLICKA"), report.out);
    QVERIFY2(lines[twin].endsWith("(som steg -4 i andra skiftläget)"), report.out);
    QVERIFY2(lines[1].endsWith("(som steg -36 i andra skiftläget)"), report.out);
}

void TestCli::oneCtrlDEnds_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("shift") << QStringList{"-s", "-6"};
    QTest::newRow("every step") << QStringList{"--alla"};
    QTest::newRow("guess") << QStringList{"--gissa"};
    QTest::newRow("guess and restore") << QStringList{"--gissa", "--återställ"};
    QTest::newRow("check") << QStringList{"--kontroll"};
}

// A person types a line at the terminal and presses Ctrl-D once, at the start of a line: that
// ends the input, in every mode.
void TestCli::oneCtrlDEnds() {
    QFETCH(QStringList, arguments);
    // The two pieces are typed apart, each once the terminal is quiet, so Ctrl-D comes at the
    // start of a line, where the terminal makes the read return no bytes. A program that read
    // again after that would wait for more typing until the deadline, be killed, and leave `ended`
    // false.
    const TerminalRun run = TerminalRun::Run(dir->Path("."), arguments,
                                             {"Jrk irf b{k ivy sv x~n g fym zuxt&\n", "\x04"});
    QVERIFY2(run.ended, run.shown + run.err);
    // Status 3 is allowed because the guess on so short a line may be unsure. What matters here is
    // that the program ended by itself.
    QVERIFY2(run.status == 0 || run.status == 3, run.shown + run.err);
}

void TestCli::terminalShowsControlsAsPictures_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("shown"); // the terminal turns each LF into CR LF
    QTest::addColumn<int>("said");         // how often that controls are shown so is said

    // The text and step of the pipe row in shifts_data, where the controls had to arrive as they
    // are. On a terminal the same bytes become pictures.
    QTest::newRow("an escape from a shifted per cent")
        << QStringList{"-s", "-10"} << QByteArray("kr (25% rabatt)\n")
        << QByteArray("ah \u241E(+\u241B hWXWjj\u241F\r\n") << 1;
    // The length is given because the text holds a NUL, at which the constructor would otherwise
    // stop.
    QTest::newRow("a carriage return alone, DEL and NUL")
        << QStringList{"-s", "0"} << QByteArray("a\rb\x7F\0c\n", 7)
        << QByteArray("a\u240Db\u2421\u2400c\r\n") << 1;
    // The file's own CR LF reaches the terminal untouched, and the terminal puts one more carriage
    // return before the LF, hence two in a row. Nothing was shown as a picture, so nothing is
    // said.
    QTest::newRow("CR LF and a tab stay") << QStringList{"-s", "0"} << QByteArray("a\tb\r\nc\n")
                                          << QByteArray("a\tb\r\r\nc\r\n") << 0;
    // Whether this carriage return is alone is known only when the input ends, so the program must
    // still write its picture after the last read.
    QTest::newRow("a carriage return at the end")
        << QStringList{"-s", "0"} << QByteArray("a\r") << QByteArray("a\u240D") << 1;
    QTest::newRow("a C1 control that some terminals obey") << QStringList{"-s", "0"}
                                                           << QByteArray("a\xC2\x9B"
                                                                         "31mb\n")
                                                           << QByteArray("a\uFFFD"
                                                                         "31mb\r\n")
                                                           << 1;
    // In raw mode the C1 control is the single byte 0x9B and not the two bytes of its UTF-8 form.
    // It must be caught in that form as well.
    QTest::newRow("raw bytes") << QStringList{"--rå", "-s", "0"}
                               << QByteArray("\x1B[2J\x9B"
                                             "1m\n")
                               << QByteArray("\u241B[2J\uFFFD"
                                             "1m\r\n")
                               << 1;
    // The escape is byte 27 and does not move under any step, so it is still there in the restored
    // text and has to be shown as a picture. The expected value is just the end of the long text.
    QTest::newRow("the restore") << QStringList{"--gissa", "--återställ"}
                                 << Run({"-s", "3"}, kStory + "(10% av\x1B)\n").out
                                 << QByteArray("(10% av\u241B)\r\n") << 1;
}

// On a terminal a shifted text could move the cursor, clear the screen or send any escape
// sequence; there its controls are shown as the window shows them, and that is said once.
void TestCli::terminalShowsControlsAsPictures() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, shown);
    QFETCH(int, said);
    Write("in.txt", text);
    // The text comes from a file and nothing is typed, so the terminal has no echo to mix with the
    // output.
    const TerminalRun run = TerminalRun::Run(dir->Path("."), arguments + QStringList{"in.txt"}, {});
    QVERIFY2(run.ended, run.shown + run.err);
    QCOMPARE(run.status, 0);
    QVERIFY2(run.shown.endsWith(shown), run.shown);
    // This looks at the whole output, while the comparison above covers its end alone.
    QVERIFY(!run.shown.contains('\x1B'));
    QCOMPARE(run.err.count("styrtecken visas som symboler"), said);
}

// The guiless main creates a QCoreApplication, so the tests run on a machine without a display.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
