// SPDX-License-Identifier: GPL-3.0-or-later
#include "../core/reference_shift.h"
#include "Guess.h"
#include "StreamShifter.h"
#include "Utf8.h"
#include "shift.h"
#include "stream_shift.h"

#include <QTest>

#include <random>

#include <cstdint>
#include <string>
#include <vector>

using vridomat::cli::GuessSteps;
using vridomat::cli::Utf8Reader;

namespace {

struct Decoded {
    std::vector<char32_t> codePoints;
    bool valid = true;
    std::uint64_t errorOffset = 0;
};

Decoded Decode(const std::vector<std::string_view>& chunks) {
    Decoded decoded;
    Utf8Reader reader;
    for (const std::string_view chunk : chunks) {
        if (!reader.Feed(chunk,
                         [&](char32_t c, std::string_view) { decoded.codePoints.push_back(c); })) {
            decoded.valid = false;
            decoded.errorOffset = reader.ErrorOffset();
            return decoded;
        }
    }
    if (!reader.Finish()) {
        decoded.valid = false;
        decoded.errorOffset = reader.ErrorOffset();
    }
    return decoded;
}

std::string Windows1252(const QString& text) {
    std::string bytes;
    for (const QChar c : text) {
        bytes.push_back(static_cast<char>(c.unicode()));
    }
    return bytes;
}

} // namespace

class TestCliCore : public QObject {
    Q_OBJECT

private slots:
    void characterSplitAtAnyChunkBoundary();
    void invalidUtf8_data();
    void invalidUtf8();
    void fastPathsAgreeWithThePlainReader_data();
    void fastPathsAgreeWithThePlainReader();
    void randomTextsFollowTheRule();
    void guessesTheStepBack_data();
    void guessesTheStepBack();
    void cannotTellWithoutCharactersAbove32();
    void cannotTellFromWhatIsNoProse_data();
    void cannotTellFromWhatIsNoProse();
};

void TestCliCore::characterSplitAtAnyChunkBoundary() {
    const std::string text = "aå€😀Ж\r\n";
    const Decoded whole = Decode({text});
    QVERIFY(whole.valid);
    QCOMPARE(whole.codePoints,
             (std::vector<char32_t>{'a', 0xE5, 0x20AC, 0x1F600, 0x416, '\r', '\n'}));
    for (std::size_t first = 0; first <= text.size(); ++first) {
        for (std::size_t second = first; second <= text.size(); ++second) {
            const std::string_view view = text;
            const Decoded split = Decode(
                {view.substr(0, first), view.substr(first, second - first), view.substr(second)});
            QVERIFY(split.valid);
            QCOMPARE(split.codePoints, whole.codePoints);
        }
    }
}

void TestCliCore::invalidUtf8_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("splitAt");
    QTest::addColumn<int>("offset");

    QTest::newRow("Windows-1252 letter") << QByteArray("ab\xE5"
                                                       "cd")
                                         << 0 << 2;
    QTest::newRow("lone continuation byte") << QByteArray("a\x80") << 0 << 1;
    QTest::newRow("overlong slash") << QByteArray("x\xC0\xAF") << 0 << 1;
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\x80") << 0 << 0;
    QTest::newRow("surrogate") << QByteArray("ab\xED\xA0\x80") << 0 << 2;
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << 0 << 0;
    QTest::newRow("ends inside character") << QByteArray("abc\xC3") << 0 << 3;
    QTest::newRow("bad byte in second chunk") << QByteArray("abcd\xC3(") << 5 << 4;
    QTest::newRow("split then ends") << QByteArray("abc\xE2\x82") << 4 << 3;
}

void TestCliCore::invalidUtf8() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, splitAt);
    QFETCH(int, offset);
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const auto at = static_cast<std::size_t>(splitAt);
    const Decoded decoded = Decode({view.substr(0, at), view.substr(at)});
    QVERIFY(!decoded.valid);
    QCOMPARE(decoded.errorOffset, static_cast<std::uint64_t>(offset));
}

void TestCliCore::fastPathsAgreeWithThePlainReader_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("step");

    const QByteArray swedish("Det var en gång en liten flicka som bodde i ett rött hus vid sjön. "
                             "Hon såg fåglarna över åsen.\r\n");
    // Bytes near the ends of ASCII and of Latin-1, which the step carries out of them.
    const QByteArray edges("{|}~ ~~~~~~~~~~~~~~~~~~ !!!!!!!!!!!!!!!!!!!! ÿÿ þ ö \xC2\xA0 ¡ x");
    const QByteArray controls("C1 controls \xC2\x80\xC2\x81\xC2\x9F and a long ASCII run after");
    const QByteArray beyondLatin1("Łódź, Žižkov, Œuvre, € and Ж between ASCII runs of some length");
    // Scripts that Windows-1252 has no letters for, beside the code page's own characters of two
    // and three bytes (Œ, ƒ, ˆ, the dashes, the euro) that share their lead bytes with them.
    const QByteArray otherScripts("Съешь же ещё этих мягких булок, Ελληνικά, עברית, العربية, "
                                  "日本語のテキスト, 한국어, 😀🎉 ĀāĈĉ ǅǆ ˈˌ – — € ™ Œœ ƒ ˆ˜ ");
    for (int step : {3, -3, 10, -10, 100, -128}) {
        QTest::addRow("other scripts by %d", step) << otherScripts.repeated(3) << step;
        QTest::addRow("swedish by %d", step) << swedish.repeated(3) << step;
        QTest::addRow("ascii and latin-1 edges by %d", step) << edges << step;
        QTest::addRow("c1 controls by %d", step) << controls << step;
        QTest::addRow("letters past u+00ff by %d", step) << beyondLatin1 << step;
    }
    QTest::newRow("invalid byte after a long run")
        << swedish + "a long ASCII run then \xC3(" + swedish << 3;
    QTest::newRow("latin-1 lead at the end") << swedish.repeated(2) + "\xC3" << 3;
    QTest::newRow("lone continuation inside") << swedish + "abcdefghij\x80" + swedish << 3;
    QTest::newRow("overlong pair inside") << swedish + "abcdefghij\xC1\xBF" + swedish << 3;
    QTest::newRow("three-byte lead alone inside") << swedish + "abcdefghij\xE2xyz" + swedish << 3;
    QTest::newRow("byte ff inside") << swedish + "abcdefghij\xFFxyz" + swedish << 3;
    QTest::newRow("surrogate in cyrillic") << "Жук \xED\xA0\x80 Жук" + swedish << 3;
    QTest::newRow("overlong three bytes in cyrillic") << "Жук \xE0\x80\xAF Жук" + swedish << 3;
    QTest::newRow("past u+10ffff in emoji") << "😀 \xF4\x90\x80\x80 😀" + swedish << 3;
    QTest::newRow("cyrillic cut at the end") << QByteArray("Жук Жук Ж\xD0") << 3;
}

void TestCliCore::fastPathsAgreeWithThePlainReader() {
    QFETCH(QByteArray, text);
    QFETCH(int, step);
    // Every alignment of the text against the sixteen-byte rounds.
    for (int pad = 0; pad < 16; ++pad) {
        const std::string padded =
            std::string(static_cast<std::size_t>(pad), 'q') +
            std::string(text.constData(), static_cast<std::size_t>(text.size()));
        const ShiftOutcome fast = ShiftInPieces(padded, {}, step);
        const ShiftOutcome plain = ShiftCharacterByCharacter(padded, step);
        QCOMPARE(fast.output, plain.output);
        QCOMPARE(fast.error, plain.error);
        QCOMPARE(CheckInPieces(padded, {}), plain.error);
    }
}

// Random texts of every kind of character the fast paths tell apart, in random pieces, held to
// the rule written out on its own (tests/core/reference_shift.h), through Qt's UTF-8.
void TestCliCore::randomTextsFollowTheRule() {
    const std::u32string pool =
        U" \t\r\n!,.09AZaz{~\x7F\x01"           // blanks, controls and ASCII near its ends
        U"\u00A0\u00C5\u00E4\u00F6\u00FF\u0081" // Latin-1, and a C1 control the code page lacks
        U"\u0152\u0153\u0192\u02C6\u02DC"       // the code page's own past Latin-1: C5, C6, CB
        U"\u2013\u2026\u20AC\u2122"             // and under E2 80, E2 82, E2 84
        U"\u0100\u017F\u01C5\u02C8\u0416\u05D0\u0627" // two bytes outside it, C4 to DF
        U"\u0800\u0905\u2190\u2728\u3042\u65E5\uD55C\uD7A3\uE000\uFFFD"  // three bytes: E0 to EF
        U"\U00010000\U0001F600\U0001F3FD\U000E0001\U00100000\U0010FFFF"; // four: F0 to F4
    std::mt19937 random(20261215);
    for (int round = 0; round < 3000; ++round) {
        std::u32string characters(random() % 120, U' ');
        for (char32_t& c : characters) {
            c = pool[random() % pool.size()];
        }
        const QString text = QString::fromUcs4(characters.data(), characters.size());
        const QByteArray utf8 = text.toUtf8();
        const std::string bytes(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        std::vector<std::size_t> cuts;
        for (std::size_t cut = random() % 40; cut < bytes.size(); cut += 1 + random() % 40) {
            cuts.push_back(cut);
        }
        const auto step = static_cast<std::int32_t>(random() % 512) - 256;
        const std::u16string expected = reference::Shift(text.toStdU16String(), step);
        const QByteArray expectedUtf8 = QString::fromStdU16String(expected).toUtf8();
        const ShiftOutcome outcome = ShiftInPieces(bytes, cuts, step);
        QVERIFY2(outcome.error.empty(), outcome.error.c_str());
        if (outcome.output !=
            std::string(expectedUtf8.constData(), static_cast<std::size_t>(expectedUtf8.size()))) {
            QFAIL(qPrintable(QString("step %1, text \"%2\"").arg(step).arg(text)));
        }
    }
}

void TestCliCore::guessesTheStepBack_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("step");

    const QString swedish = QString::fromUtf8(
        "Det var en gång en liten flicka som bodde i ett rött hus vid sjön. Varje morgon gick "
        "hon ner till bryggan och tittade på fåglarna som simmade förbi. Hennes mormor brukade "
        "säga att man kan höra hur isen sjunger om vintern, när det är riktigt kallt och stilla. "
        "Flickan trodde inte på det förrän hon själv stod där en klar januarikväll och lyssnade.");
    const QString english = QString::fromUtf8(
        "The old lighthouse keeper climbed the stairs every evening just before sunset. He "
        "polished the great lens, checked the oil and wrote a short note in his logbook about "
        "the weather, the ships he had seen and the birds that rested on the railing. Nobody "
        "had asked him to keep such careful records, but he believed that someone would read "
        "them one day.");
    const QString paths = QString::fromUtf8(
        "Kör `make install` och kopiera /usr/local/share/vridomat_data/mall_1.txt till "
        "~/.config/vridomat/ (se README_sv.md)");
    // The step back lies from -128 to 127, whatever step the text was shifted by.
    for (int step : {-128, -1, 37, 127, 161}) {
        QTest::addRow("swedish shifted by %d", step) << swedish << step;
        QTest::addRow("english shifted by %d", step) << english << step;
    }
    for (int step : {3, -77, 200}) {
        QTest::addRow("paths and underscores shifted by %d", step) << paths << step;
    }
}

void TestCliCore::guessesTheStepBack() {
    QFETCH(QString, text);
    QFETCH(int, step);
    const std::string shifted = vridomat::ShiftText(Windows1252(text), step);
    const auto guesses = GuessSteps(shifted);
    QCOMPARE(guesses.ranked.size(), std::size_t{256});
    const int back = static_cast<std::int8_t>(static_cast<std::uint8_t>(-step));
    QCOMPARE(guesses.ranked.front().step, back);
    QVERIFY(guesses.CanTell());
    QVERIFY(!guesses.NearTie());
}

void TestCliCore::cannotTellFromWhatIsNoProse_data() {
    QTest::addColumn<QByteArray>("sample");
    std::mt19937 random(1252);
    QByteArray noise(3000, '\0');
    for (char& byte : noise) {
        byte = static_cast<char>(random() & 0xFF);
    }
    QTest::newRow("NUL bytes") << QByteArray(3000, '\0');
    QTest::newRow("random bytes") << noise;
    QTest::newRow("base64") << noise.toBase64();
    QTest::newRow("one letter over and over") << QByteArray(500, 'q');
    QTest::newRow("two letters in turn") << QByteArray("ab").repeated(200);
}

void TestCliCore::cannotTellFromWhatIsNoProse() {
    QFETCH(QByteArray, sample);
    const auto guesses = GuessSteps(sample.toStdString());
    QVERIFY2(!guesses.CanTell(),
             QByteArray::number(guesses.Score(guesses.ranked.front())).constData());
}

void TestCliCore::cannotTellWithoutCharactersAbove32() {
    const auto guesses = GuessSteps(" \t\r\n ");
    QVERIFY(!guesses.CanTell());
    QVERIFY(!guesses.NearTie());
    QVERIFY(GuessSteps("").ranked.size() == 256 && !GuessSteps("").CanTell());
}

QTEST_GUILESS_MAIN(TestCliCore)
#include "tst_cli_core.moc"
