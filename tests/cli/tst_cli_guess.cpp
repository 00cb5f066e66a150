// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_process.h"

#include <QRegularExpression>

#include <cstdint>

// vridomat-cli --gissa on texts in capitals or in mixed case, on numbers and hex dumps and on a
// short word: the step it names, whether it says "Osäkert", and the text it turns back.
class TestCliGuess : public QObject {
    Q_OBJECT

private slots:
    void init();
    void guess_data();
    void guess();
    void restoresCapitals_data();
    void restoresCapitals();
    void restoresOrRefuses_data();
    void restoresOrRefuses();
    void caseTwinsComeBackWithAWord_data();
    void caseTwinsComeBackWithAWord();
    void oneVerdictWhateverTheFinalLineBreak_data();
    void oneVerdictWhateverTheFinalLineBreak();
    void passwordsAreRefused_data();
    void passwordsAreRefused();

private:
    std::unique_ptr<CliFolder> dir;
};

namespace {

// What --gissa must make of a row's text.
enum class Expect {
    Step,             // the step back, and sure of it
    NeverSurelyWrong, // the step back, or "Osäkert", or status 3 (nothing like prose)
    NotSure,          // "Osäkert" or status 3: the text gives no step to be sure of
    NotRefused        // the step back or "Osäkert", never status 3: it is a real word
};

// The shift as users know it: every Windows-1252 byte above 32 moves `step` places through the
// 256 codes; controls, line breaks, tabs and spaces stay.
QByteArray Shifted(const QByteArray& windows1252, int step) {
    QByteArray shifted = windows1252;
    for (char& c : shifted) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 32) {
            c = static_cast<char>((byte + step) & 0xFF);
        }
    }
    return shifted;
}

// The step that turns a text shifted by `step` back, as --gissa names it: from -128 to 127.
int StepBack(int step) {
    const int back = ((-step) % 256 + 256) % 256;
    return back > 127 ? back - 256 : back;
}

// The fixture's letters all lie in Latin-1, where Windows-1252 has the same codes.
QByteArray Windows1252(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    if (QString::fromLatin1(bytes) != text) {
        qFatal("fixture text outside Latin-1");
    }
    return bytes;
}

const QString kSwedishCapitals = QString::fromUtf8(
    "MÖTE KL 14.30 I KONFERENSRUMMET PÅ ANDRA VÅNINGEN. TA MED ERA ANTECKNINGAR OCH GLÖM INTE "
    "NYCKELKORTET.");
const QString kEnglishCapitals = QString::fromUtf8(
    "PLEASE KEEP THIS DOOR CLOSED AT ALL TIMES. DELIVERIES GO TO THE LOADING BAY BEHIND THE "
    "BUILDING.");
const QString kGermanCapitals = QString::fromUtf8(
    "BITTE NICHT RAUCHEN. DER AUFZUG BLEIBT WEGEN WARTUNGSARBEITEN BIS FREITAG GESCHLOSSEN. "
    "GRÜSSE AUS MÜNCHEN.");
const QString kFinnishCapitals = QString::fromUtf8(
    "TERVETULOA KOKOUKSEEN. KAHVI ON VALMIINA KEITTIÖSSÄ KELLO KYMMENELTÄ, JA LOUNAS SYÖDÄÄN "
    "YHDESSÄ.");

// Eight columns of random numbers, 200 lines (about 9 KB), then a Swedish story: a data file
// with its notes after it. The numbers are drawn by a fixed linear congruential generator.
QByteArray NumbersThenProse() {
    QByteArray text;
    std::uint32_t state = 2;
    for (int line = 0; line < 200; ++line) {
        for (int column = 0; column < 8; ++column) {
            state = state * 1103515245u + 12345u;
            text += QByteArray::number((state >> 8) % 100000) + (column < 7 ? " " : "\n");
        }
    }
    const QByteArray story = Windows1252(QString::fromUtf8(
        "Det var en gång en kung som hade tre döttrar. Den yngsta bodde i ett högt torn vid "
        "havet.\n"));
    for (int i = 0; i < 50; ++i) {
        text += story;
    }
    return text;
}

// seq 1 400 in rows of five, then one line of notes: the notes alone tell the step.
QByteArray CountingThenNote() {
    QByteArray text;
    for (int n = 1; n <= 400; ++n) {
        text += QByteArray::number(n) + (n % 5 == 0 ? "\n" : " ");
    }
    return text + Windows1252(QString::fromUtf8("Anteckning: siffrorna ovan kommer från mätningen "
                                                "i förra veckan, och de ser rimliga ut.\n"));
}

} // namespace

void TestCliGuess::init() {
    dir = std::make_unique<CliFolder>();
    QVERIFY(dir->IsValid());
}

void TestCliGuess::guess_data() {
    QTest::addColumn<QByteArray>("text"); // Windows-1252, read with --rå
    QTest::addColumn<int>("shiftedBy");
    QTest::addColumn<Expect>("expect");

    const QList<std::pair<const char*, QString>> capitals = {{"swedish", kSwedishCapitals},
                                                             {"english", kEnglishCapitals},
                                                             {"german", kGermanCapitals},
                                                             {"finnish", kFinnishCapitals}};
    for (const auto& [language, text] : capitals) {
        for (int step : {0, 3, -5}) {
            QTest::addRow("%s in capitals shifted by %d", language, step)
                << Windows1252(text) << step << Expect::Step;
        }
    }
    const QByteArray mixed = Windows1252(
        QString::fromUtf8("HeJ pÅ DiG, hUr MåR dU i DaG? jAg MåR bRa, TaCk SoM fRåGaR."));
    for (int step : {0, 7}) {
        QTest::addRow("mixed case shifted by %d", step) << mixed << step << Expect::Step;
    }

    QByteArray counting; // seq 1 400 | tr '\n' ' '
    for (int n = 1; n <= 400; ++n) {
        counting += QByteArray::number(n) + ' ';
    }
    const QByteArray table = "1.0 2.5 3.7 4.2\n"
                             "5.9 6.1 7.3 8.8\n"
                             "9.4 10.6 11.2 12.9\n";
    const QByteArray hexDump = "000000 a5 4d ca 18 25 30 bb 1d 6d 13 2c de d6 23 7b 2e\n"
                               "000010 d9 1e 3f 72 1f cb 19 71 17 44 94 d6 49 3c 9d 5c\n";
    for (int step : {0, 3, -5}) {
        QTest::addRow("counting to 400 shifted by %d", step)
            << counting << step << Expect::NeverSurelyWrong;
        QTest::addRow("number table shifted by %d", step)
            << table << step << Expect::NeverSurelyWrong;
        QTest::addRow("hex dump shifted by %d", step)
            << hexDump << step << Expect::NeverSurelyWrong;
    }
    QTest::newRow("short word in capitals") << QByteArray("HEJ") << 0 << Expect::NeverSurelyWrong;
    // Hej reads as Lin one step further on: the model must not be sure of a word this short.
    QTest::newRow("short word") << QByteArray("Hej") << 0 << Expect::NeverSurelyWrong;
    // "Hej Da" reads as "Lin He" four steps on, just as much words.
    for (int step : {0, 1, -1, 2, -3, 9, 10}) {
        QTest::addRow("two short words shifted by %d", step)
            << QByteArray("Hej Da") << step << Expect::NeverSurelyWrong;
    }

    // Capitals read as small letters 32 steps on, where '?' becomes '_' and '!' an 'A' stuck
    // to the word before it.
    QTest::newRow("question in capitals")
        << Windows1252(QString::fromUtf8("VAR ÄR DU?")) << 0 << Expect::NeverSurelyWrong;
    for (int step = -10; step <= 10; ++step) {
        QTest::addRow("short question in capitals shifted by %d", step)
            << Windows1252(QString::fromUtf8("ÄR DU HÄR NU?")) << step << Expect::NeverSurelyWrong;
    }
    QTest::newRow("question and exclamation in capitals shifted by 3")
        << Windows1252(QString::fromUtf8("KOMMER DU IKVÄLL? RING MIG!\n")) << 3
        << Expect::NeverSurelyWrong;

    // A word or two is too little to be sure of a step, and too little to call it no prose.
    for (const char* word : {"HEJ DÅ", "HEJ DÅ!", "Hej då", "HEJ", "JA", "DÅ"}) {
        QTest::addRow("real words %s", word)
            << Windows1252(QString::fromUtf8(word)) << 0 << Expect::NotRefused;
    }
    for (int step : {0, 3}) {
        QTest::addRow("punctuation only shifted by %d", step)
            << QByteArray("!!!???...") << step << Expect::NotSure;
    }
    QTest::newRow("numbers then prose shifted by 3") << NumbersThenProse() << 3 << Expect::Step;
    for (int step : {0, 4}) {
        QTest::addRow("counting then a line of notes shifted by %d", step)
            << CountingThenNote() << step << Expect::Step;
    }
    // A table as a spreadsheet saves it, its cells between semicolons.
    QByteArray semicolons;
    for (int n = 1; n <= 30; ++n) {
        semicolons += QByteArray::number(n) + ';' + QByteArray::number(n + 6) + ';' +
                      QByteArray::number(n + 12) + '\n';
    }
    semicolons += "Note: all figures are in thousands of dollars.\n";
    for (int step : {0, 7}) {
        QTest::addRow("semicolon table then a note shifted by %d", step)
            << semicolons << step << Expect::Step;
    }
}

// The report's first step, and whether it says "Osäkert", against the step the text was
// shifted by.
void TestCliGuess::guess() {
    QFETCH(QByteArray, text);
    QFETCH(int, shiftedBy);
    QFETCH(Expect, expect);
    const CliFolder::Result result = dir->Run({"--rå", "--gissa"}, Shifted(text, shiftedBy));
    const QByteArrayList lines = result.out.split('\n');
    const bool unsure = result.status == 3 || result.out.contains("Osäkert");
    if (result.status == 3) {
        QVERIFY2(result.err.contains("texten räcker inte för en gissning"), result.err);
        QVERIFY(result.out.isEmpty());
    } else {
        QCOMPARE(result.status, 0);
        QVERIFY2(lines.size() > 2, result.out);
        QCOMPARE(lines[0], QByteArray("Steg   Poäng  Texten med steget (högre poäng är bättre)"));
    }
    const int first = result.status == 0 ? lines[1].trimmed().split(' ').first().toInt() : 0;
    switch (expect) {
    case Expect::Step:
        QVERIFY2(result.status == 0 && !unsure, result.out + result.err);
        QCOMPARE(first, StepBack(shiftedBy));
        break;
    case Expect::NeverSurelyWrong:
        QVERIFY2(unsure || first == StepBack(shiftedBy), result.out);
        break;
    case Expect::NotSure:
        QVERIFY2(unsure, result.out);
        break;
    case Expect::NotRefused:
        QVERIFY2(result.status == 0, result.err);
        QVERIFY2(unsure || first == StepBack(shiftedBy), result.out);
        break;
    }
}

void TestCliGuess::restoresCapitals_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("shiftedBy");

    // As a user types it: UTF-8, the text as it is.
    QTest::newRow("meeting notice in capitals, as UTF-8")
        << QStringList{"--gissa", "--återställ"} << kSwedishCapitals.toUtf8() << 0;
    for (int step : {3, -5}) {
        QTest::addRow("meeting notice in capitals shifted by %d", step)
            << QStringList{"--rå", "--gissa", "--återställ"} << Windows1252(kSwedishCapitals)
            << step;
        QTest::addRow("notice in English capitals shifted by %d", step)
            << QStringList{"--rå", "--gissa", "--återställ"} << Windows1252(kEnglishCapitals)
            << step;
    }
}

// --gissa --återställ gives the text back as it was written, capitals and all.
void TestCliGuess::restoresCapitals() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, text);
    QFETCH(int, shiftedBy);
    const CliFolder::Result result = dir->Run(arguments, Shifted(text, shiftedBy));
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, text);
    QCOMPARE(result.err, QByteArray());
}

void TestCliGuess::restoresOrRefuses_data() {
    QTest::addColumn<QByteArray>("text"); // Windows-1252, read with --rå
    QTest::addColumn<int>("shiftedBy");

    QTest::newRow("question in capitals") << Windows1252(QString::fromUtf8("VAR ÄR DU?")) << 0;
    QTest::newRow("question and exclamation in capitals shifted by 3")
        << Windows1252(QString::fromUtf8("KOMMER DU IKVÄLL? RING MIG!\n")) << 3;
    for (int step : {0, 1, -1, 2, -3, 9, 10}) {
        QTest::addRow("two short words shifted by %d", step) << QByteArray("Hej Da") << step;
    }
    // A word said again is no more evidence than the word once.
    for (int step : {0, 3, -6}) {
        QTest::addRow("one short word three times shifted by %d", step)
            << QByteArray("nej nej nej") << step;
        QTest::addRow("one short word twice shifted by %d", step) << QByteArray("hej hej") << step;
    }
    // Letters alone in one case read as the same letters in the other case 32 steps away; when
    // neither is a window step, nothing tells which.
    const QList<std::pair<const char*, QString>> oneCase = {
        {"capitals", "KALLELSE TILL ÅRSMÖTE"},
        {"capitals on two lines", "RING MIG NÄR DU KAN\nMEETING POSTPONED UNTIL FURTHER NOTICE"},
        {"small letters", "ring mig när du kan om du vill"}};
    for (const auto& [name, text] : oneCase) {
        for (int step : {13, 100, -50, 77}) {
            QTest::addRow("%s alone shifted by %d", name, step) << Windows1252(text) << step;
        }
    }
    const QByteArray notice = Windows1252(QString::fromUtf8(
        "VIKTIGT MEDDELANDE TILL ALLA BOENDE\nVATTNET STÄNGS AV I MORGON MELLAN 9 OCH 12.\n"
        "FYLL GÄRNA PÅ KANNOR I FÖRVÄG, OCH SPOLA INTE.\nFRÅGOR? RING FASTIGHETSSKÖTAREN.\n"));
    for (int step : {11, 40, 100}) {
        QTest::addRow("notice in capitals shifted by %d", step) << notice << step;
    }
    // Capitals shifted past the window read almost as well in small letters by the window's
    // step 32 places off, where the signs become capitals stuck to the words ("kom hitA").
    QTest::newRow("capitals with a sign shifted by 40") << QByteArray("KOM HIT!\n") << 40;
    QTest::newRow("capitals with a sign shifted by 100")
        << Windows1252(QString::fromUtf8("ÄT DIN GRÖT!")) << 100;
    QTest::newRow("a capital and small letters shifted by -33")
        << QByteArray("Lunch at two") << -33;
    QTest::newRow("a sentence in capitals shifted by 40")
        << Windows1252(QString::fromUtf8(
               "KOM IHÅG ATT STÄNGA FÖNSTRET OCH LÅSA DÖRREN NÄR DU GÅR HEM I KVÄLL."))
        << 40;
    // Three places off it reads "Lin lin%", nearly as likely for so short a text.
    for (int step : {-5, -3, -1}) {
        QTest::addRow("a greeting twice shifted by %d", step) << QByteArray("Hej hej!") << step;
    }
}

// --gissa --återställ either gives the text back as it was written or, when it is not sure of
// the step, refuses with status 3 and writes nothing: never a text turned by a wrong step. Of
// letters alone in one case, which the step 32 places on reads as the same letters in the
// other case, the letters come back and their case may not; a character that the shift carried
// down to a control stays that control. Either is said, with status 1.
void TestCliGuess::restoresOrRefuses() {
    QFETCH(QByteArray, text);
    QFETCH(int, shiftedBy);
    const CliFolder::Result result =
        dir->Run({"--rå", "--gissa", "--återställ"}, Shifted(text, shiftedBy));
    if (result.status == 3) {
        QVERIFY2(result.err.contains("gissningen är osäker") ||
                     result.err.contains("texten räcker inte för en gissning"),
                 result.err);
        QCOMPARE(result.out, QByteArray());
    } else if (result.status == 1) {
        QCOMPARE(result.out.size(), text.size());
        const QString out = QString::fromLatin1(result.out);
        const QString original = QString::fromLatin1(text);
        for (qsizetype i = 0; i < out.size(); ++i) {
            const bool sameLetter = out[i].toLower() == original[i].toLower();
            // Carried down to a control it is said; to a space, no one can tell.
            const bool carriedDown =
                out[i].unicode() <= 32 && Shifted(text, shiftedBy)[i] == result.out[i];
            QVERIFY2(sameLetter || carriedDown, qPrintable(out));
            const char* said = sameLetter ? "skiftläget kan vara fel" : "styrtecken";
            QVERIFY2(out[i] == original[i] || out[i] == ' ' || result.err.contains(said),
                     result.err);
        }
    } else {
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, text);
    }
}

void TestCliGuess::caseTwinsComeBackWithAWord_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("shiftedBy");

    QTest::newRow("small letters shifted by 3") << "hej hur mår du" << 3;
    QTest::newRow("small letters shifted by -7") << "ring mig när du kan" << -7;
    QTest::newRow("capitals shifted by 40") << "KOM HIT NU" << 40;
    QTest::newRow("capitals shifted by 4") << "KALLELSE TILL STÄMMAN" << 4;
}

// Letters alone in one case read as the same letters in the other case 32 places on, and
// nothing tells the two apart: the letters come back, with a word that their case may be
// wrong and status 1, never status 0.
void TestCliGuess::caseTwinsComeBackWithAWord() {
    QFETCH(QString, text);
    QFETCH(int, shiftedBy);
    const QByteArray original = Windows1252(text);
    const CliFolder::Result result =
        dir->Run({"--rå", "--gissa", "--återställ"}, Shifted(original, shiftedBy));
    QCOMPARE(result.status, 1);
    QCOMPARE(QString::fromLatin1(result.out).toLower(), text.toLower());
    QVERIFY2(result.err.contains("skiftläget kan vara fel"), result.err);
    const CliFolder::Result report = dir->Run({"--rå", "--gissa"}, Shifted(original, shiftedBy));
    QVERIFY2(report.out.contains("ger samma bokstäver i olika skiftläge."), report.out);
}

void TestCliGuess::oneVerdictWhateverTheFinalLineBreak_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("shiftedBy");

    QTest::newRow("a sentence in capitals shifted by 40")
        << "KOM IHÅG ATT STÄNGA FÖNSTRET OCH LÅSA DÖRREN NÄR DU GÅR HEM I KVÄLL." << 40;
    QTest::newRow("another sentence in capitals shifted by 40")
        << "VARJE GÄST SOM SOVER ÖVER I STUGAN TAR MED SIG EGNA LAKAN TILL SIN SÄNG." << 40;
    QTest::newRow("a sentence shifted by 3") << "Kom ihåg att stänga fönstret i kväll." << 3;
}

// Whether a text ends in a line break does not change what the restore makes of it.
void TestCliGuess::oneVerdictWhateverTheFinalLineBreak() {
    QFETCH(QString, text);
    QFETCH(int, shiftedBy);
    const QByteArray bare = Windows1252(text);
    const CliFolder::Result without =
        dir->Run({"--rå", "--gissa", "--återställ"}, Shifted(bare, shiftedBy));
    const CliFolder::Result with =
        dir->Run({"--rå", "--gissa", "--återställ"}, Shifted(bare + "\n", shiftedBy));
    QCOMPARE(with.status, without.status);
    QVERIFY2(without.status == 0 || without.status == 3, without.err);
    QCOMPARE(without.out, without.status == 0 ? bare : QByteArray());
    QCOMPARE(with.out, with.status == 0 ? bare + "\n" : QByteArray());
}

void TestCliGuess::passwordsAreRefused_data() {
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<int>("shiftedBy");

    // Drawn by a password generator from letters, digits and signs alike; each was once
    // "restored" into another such string with status 0.
    const QList<std::pair<const char*, int>> passwords = {
        {"r3=J1TWDtkwt", -3},
        {"++qcb]n(r3", -4},
        {"qbj\?G3uh", -8},
        {"11cU[zYZAa3u", 4},
        {"@qkO%kg$", 3},
        {"eCtL=\?31", 7},
        {"gq!D=]fcga-T", -1},
        {"2m5:<qGeRzxW", -8},
        {"x5uVECweGTh+dg", -2},
        {"r{z==J&m8I\?\?", -6},
        {"MyiNlCKqZKTZ7\?\?q", -2},
        {"[S~Mrs:-EQ", -7},
        {"<oe{FGTy}5c/", 5},
        {"Zld>rph*$A", 8},
        {"TEX/q>y/Vi_A", 1},
        {"QS59FQUwoM", -8},
        {".TjV^uUv^lQa[9", -1},
        {"C{f,@.0Hft", 5},
        {"qBgNjjNMu1-G", -6},
        {"$-^N2PacN=", -3},
        {"UdkrZV@}", -3},
        {"UgDL~-azmr", -3},
        {"xPCOHGN!", 4},
        {"Lu@Lgo33", 10},
        {"AUrJSiX8d(", 5},
        {"-Zom|P<>", 9},
        {"YtwDkYfwOa", 5},
        {"Cknme/^o", -9},
        {".Mm5la^g", -2},
        {"ynaYR.Q|0R:}", -2},
        {"qiu:1Iqjyu", 10},
        {"d[Eu{wF:=6na", -4},
        {"lkUv_NG<", -4},
        {"bEBu>3*e.JnE/F", -9},
        {"5KM1E{v}", -3},
        {"NjmH1RB2", -7},
        {"/<GZ=U7KGW", 10},
        {")_%ypeg9", -4},
        {"NWjrFJJ2", -6},

    };
    for (const auto& [password, step] : passwords) {
        QTest::addRow("%s shifted by %d", password, step) << QByteArray(password) << step;
    }
}

// A password reads as no prose under any step: the restore refuses it with status 3, as it
// refuses any text that is not prose, and writes nothing.
void TestCliGuess::passwordsAreRefused() {
    QFETCH(QByteArray, password);
    QFETCH(int, shiftedBy);
    const CliFolder::Result result =
        dir->Run({"--rå", "--gissa", "--återställ"}, Shifted(password, shiftedBy));
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(result.status, 3);
}

QTEST_GUILESS_MAIN(TestCliGuess)
#include "tst_cli_guess.moc"
