// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_process.h"

#include <QRegularExpression>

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

private:
    std::unique_ptr<CliFolder> dir;
};

namespace {

// What --gissa must make of a row's text.
enum class Expect {
    Step,            // the step back, and sure of it
    NeverSurelyWrong // the step back, or "Osäkert", or status 3 (nothing like prose)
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
        QCOMPARE(lines[0], QByteArray("Steg  Poäng (högre är bättre)"));
    }
    const int first = result.status == 0 ? lines[1].trimmed().split(' ').first().toInt() : 0;
    if (expect == Expect::Step) {
        QVERIFY2(result.status == 0 && !unsure, result.out + result.err);
        QCOMPARE(first, StepBack(shiftedBy));
    } else {
        QVERIFY2(unsure || first == StepBack(shiftedBy), result.out);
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

QTEST_GUILESS_MAIN(TestCliGuess)
#include "tst_cli_guess.moc"
