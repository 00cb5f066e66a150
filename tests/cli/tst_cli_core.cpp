// SPDX-License-Identifier: GPL-3.0-or-later
#include "../core/reference_shift.h"
#include "guess/Guess.h"
#include "shift.h"
#include "stream/Kernels.h"
#include "stream/StreamShifter.h"
#include "stream/Utf8.h"
#include "stream_shift.h"

#include <QTest>

#include <random>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using vridomat::cli::GuessSteps;
using vridomat::cli::StreamKernels;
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

// Byte sequences that are not UTF-8, of every kind the checks tell apart.
const std::vector<std::string> kFaults = {
    "\x80",
    "\xBF",
    "\xC0\xAF",
    "\xC1\xBF",
    "\xC3(",
    "\xE0\x80\x80",
    "\xE0\x9F\xBF",
    "\xE2\x82",
    "\xED\xA0\x80",
    "\xED\xBF\xBF",
    "\xF0\x8F\xBF\xBF",
    "\xF4\x90\x80\x80",
    "\xF5\x80\x80\x80",
    "\xF8\x88\x80\x80",
    "\xFE",
    "\xFF",
    "\xE6\x97\xA5\xA5",
    "\xF0\x9F\x98",
    "\xC5",
    "\xCB\x86\x86",
};

// A row for each kernel set, the sets this build or processor lacks included, to be skipped.
void AddKernelRows(const char* name) {
    QTest::addColumn<QString>("kernels");
    for (const char* kernels : {"scalar", "sse2", "avx2", "avx512", "neon", "generic"}) {
        QTest::addRow("%s, %s", name, kernels) << QString(kernels);
    }
}

} // namespace

// Skips the test when the named kernel set cannot run here; otherwise names it `set`.
#define FETCH_KERNELS(set)                                                                         \
    QFETCH(QString, kernels);                                                                      \
    const StreamKernels* const set = vridomat::cli::KernelsNamed(kernels.toStdString());           \
    if (set == nullptr) {                                                                          \
        QSKIP(qPrintable("needs a build and a processor with " + kernels));                        \
    }

class TestCliCore : public QObject {
    Q_OBJECT

private slots:
    void characterSplitAtAnyChunkBoundary();
    void invalidUtf8_data();
    void invalidUtf8();
    void fastPathsAgreeWithThePlainReader_data();
    void fastPathsAgreeWithThePlainReader();
    void randomTextsFollowTheRule_data();
    void randomTextsFollowTheRule();
    void fastPathStopsAtEveryFault_data();
    void fastPathStopsAtEveryFault();
    void wideStartInAnyPieces_data();
    void wideStartInAnyPieces();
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
    // Every alignment of the text against the sixteen-byte rounds and the 32-byte blocks.
    for (int pad = 0; pad < 32; ++pad) {
        const std::string padded =
            std::string(static_cast<std::size_t>(pad), 'q') +
            std::string(text.constData(), static_cast<std::size_t>(text.size()));
        const ShiftOutcome plain = ShiftCharacterByCharacter(padded, step);
        for (const StreamKernels* kernels : vridomat::cli::KernelSetsHere()) {
            const ShiftOutcome fast = ShiftInPieces(padded, {}, step, *kernels);
            QCOMPARE(fast.output, plain.output);
            QCOMPARE(fast.error, plain.error);
        }
    }
}

void TestCliCore::randomTextsFollowTheRule_data() {
    QTest::addColumn<int>("longestText");
    QTest::addColumn<int>("longestPiece");
    QTest::addColumn<int>("percentOtherScripts");
    QTest::addColumn<int>("percentLatin1Prose");
    QTest::addColumn<int>("largestStep");
    QTest::addColumn<QString>("kernels");

    for (const char* kernels : {"avx2", "sse2", "scalar"}) {
        QTest::addRow("short texts in short pieces, %s", kernels)
            << 120 << 40 << 0 << 0 << 256 << kernels;
        QTest::addRow("long texts in long pieces, %s", kernels)
            << 2500 << 5000 << 0 << 0 << 256 << kernels;
        QTest::addRow("mostly other scripts, %s", kernels)
            << 2500 << 5000 << 97 << 0 << 256 << kernels;
        // Long runs of what the Latin-1 blocks take, by the steps they take it for (a window's,
        // and up to 32), across the blocks' and the pieces' borders.
        QTest::addRow("latin-1 prose by small steps, %s", kernels)
            << 2500 << 700 << 0 << 95 << 33 << kernels;
    }
}

// Random texts of every kind of character the fast paths tell apart, in random pieces, some with
// a fault put in, held to the rule written out on its own (tests/core/reference_shift.h) through
// Qt's UTF-8, and to the table of well-formed UTF-8 above.
void TestCliCore::randomTextsFollowTheRule() {
    QFETCH(int, longestText);
    QFETCH(int, longestPiece);
    QFETCH(int, percentOtherScripts);
    QFETCH(int, percentLatin1Prose);
    QFETCH(int, largestStep);
    FETCH_KERNELS(set);
    const std::u32string otherScripts =
        U" \t\r\n!,.09AZaz"                           // blanks and ASCII that small steps keep
        U"\u0100\u017F\u01C5\u02C8\u0416\u05D0\u0627" // two bytes outside the code page, C4 to DF
        U"\u0800\u0905\u2190\u2728\u3042\u65E5\uD55C\uD7A3\uE000\uFFFD"  // three bytes: E0 to EF
        U"\U00010000\U0001F600\U0001F3FD\U000E0001\U00100000\U0010FFFF"; // four: F0 to F4
    const std::u32string pool =
        otherScripts +
        U"{~\x7F\x01"                           // controls and ASCII near its ends
        U"\u00A0\u00C5\u00E4\u00F6\u00FF\u0081" // Latin-1, and a C1 control the code page lacks
        U"\u0152\u0153\u0192\u02C6\u02DC"       // the code page's own past Latin-1: C5, C6, CB
        U"\u2013\u2026\u20AC\u2122";            // and under E2 80, E2 82, E2 84
    // ASCII and Latin-1 letters that small steps keep as they are, with those whose continuation
    // byte a step carries past BF or below 80 (U+00BC to U+00C3); the characters the Latin-1
    // blocks stop at come from the pool above.
    const std::u32string latin1Prose =
        U"    Det var en gng liten flicka som bodde i ett hus\n.,!?AZ09"
        U"\u00E5\u00E4\u00F6\u00C5\u00C4\u00D6\u00E9\u00A1\u00FE"
        U"\u00BC\u00BD\u00BE\u00BF\u00C0\u00C1\u00C2\u00C3";
    std::mt19937 random(20261215);
    const auto below = [&](int limit) { return static_cast<std::size_t>(random() % limit); };
    const int rounds = longestText > 1000 ? 400 : 3000;
    for (int round = 0; round < rounds; ++round) {
        std::u32string characters(below(longestText), U' ');
        for (char32_t& c : characters) {
            if (percentLatin1Prose > 0 && static_cast<int>(below(100)) < percentLatin1Prose) {
                c = latin1Prose[below(static_cast<int>(latin1Prose.size()))];
                continue;
            }
            const bool other = static_cast<int>(below(100)) < percentOtherScripts;
            c = other ? otherScripts[below(static_cast<int>(otherScripts.size()))]
                      : pool[below(static_cast<int>(pool.size()))];
        }
        const QString text = QString::fromUcs4(characters.data(), characters.size());
        const QByteArray utf8 = text.toUtf8();
        std::string bytes(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        // A third of the texts get a fault, at a character's start.
        if (below(3) == 0) {
            std::size_t at = below(static_cast<int>(bytes.size()) + 1);
            while (at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80) {
                ++at;
            }
            bytes.insert(at, kFaults[below(static_cast<int>(kFaults.size()))]);
        }
        std::vector<std::size_t> cuts;
        for (std::size_t cut = below(longestPiece); cut < bytes.size();
             cut += 1 + below(longestPiece)) {
            cuts.push_back(cut);
        }
        const auto step =
            static_cast<std::int32_t>(random() % (2 * static_cast<unsigned>(largestStep))) -
            largestStep;
        const std::optional<std::size_t> fault = FirstFault(bytes);
        const QString valid =
            QString::fromUtf8(bytes.data(), static_cast<qsizetype>(fault.value_or(bytes.size())));
        const QByteArray expectedUtf8 =
            QString::fromStdU16String(reference::Shift(valid.toStdU16String(), step)).toUtf8();
        // A text that starts with a byte-order mark is taken for what it marks, and said to be:
        // FF FE 00 00 or 00 00 FE FF for UTF-32, FF FE or FE FF for UTF-16.
        const bool utf32 =
            bytes.size() >= 4 && (bytes.compare(0, 4, std::string("\xFF\xFE\0\0", 4)) == 0 ||
                                  bytes.compare(0, 4, std::string("\0\0\xFE\xFF", 4)) == 0);
        const bool utf16 =
            fault == 0 && bytes.size() >= 2 &&
            (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0);
        const std::string expectedError = utf32   ? "UTF-32"
                                          : utf16 ? "UTF-16"
                                          : fault ? "vid byte " + std::to_string(*fault) + " "
                                                  : std::string();
        const ShiftOutcome outcome = ShiftInPieces(bytes, cuts, step, *set);
        const bool rightError =
            fault ? outcome.error.find(expectedError) != std::string::npos : outcome.error.empty();
        if (!rightError ||
            outcome.output != std::string(expectedUtf8.constData(),
                                          static_cast<std::size_t>(expectedUtf8.size()))) {
            QFAIL(qPrintable(
                QString("step %1, fault at %2, error \"%3\", text \"%4\"")
                    .arg(step)
                    .arg(fault ? qlonglong(*fault) : -1)
                    .arg(outcome.error.c_str(),
                         QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())))));
        }
    }
}

// The check of a whole stretch at once, against the table: every fault at every place in two
// blocks and more, in three scripts, before a character cut by the end or none.
void TestCliCore::wideStartInAnyPieces_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error"); // empty: the text is UTF-8

    const QString little = "är UTF-16LE, inte UTF-8";
    QTest::newRow("ASCII in UTF-16LE") << QByteArray("H\0e\0j\0 \0d\0u\0", 12) << little;
    QTest::newRow("Swedish in UTF-16LE") << QByteArray("P\0\xE5\0 \0d\0i\0g\0", 12) << little;
    QTest::newRow("ASCII in UTF-16BE")
        << QByteArray("\0H\0e\0j\0!", 8) << QString("är UTF-16BE, inte UTF-8");
    QTest::newRow("shorter than eight bytes") << QByteArray("H\0e\0j\0", 6) << little;
    const QString sentence = "Det var en gång en katt som hette Måns och bodde vid sjön.";
    const auto utf16le = [](const QString& text) {
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    };
    QTest::newRow("UTF-16LE past the first 64 bytes") << utf16le(sentence) << little;
    // Only a zero in every second byte throughout, with characters of text between, is UTF-16:
    // Vridomat's own output holds zeros where it carried a character down to one.
    QTest::newRow("UTF-16LE for twelve bytes, then not") << utf16le("Hej du") + "!!" << QString();
    QTest::newRow("shifted text starting with zeros") << QByteArray("\0"
                                                                    "7\0"
                                                                    "7\0"
                                                                    "7\0 rot\n",
                                                                    12)
                                                      << QString();
    QTest::newRow("a zero beside a control") << QByteArray("\0\x03\0\n", 4) << QString();
    QTest::newRow("the first byte of a byte-order mark alone")
        << QByteArray("\xFE"
                      "etta")
        << QString("ogiltig UTF-8 i standard in vid byte 0");
    QTest::newRow("a zero in every second byte only at first")
        << QByteArray("H\0e\0jam\0", 8) << QString();
    QTest::newRow("one letter and a zero") << QByteArray("a\0", 2) << QString();
    QTest::newRow("ASCII in UTF-32LE")
        << QByteArray("H\0\0\0e\0\0\0j\0\0\0", 12) << QString("är UTF-32LE, inte UTF-8");
    QTest::newRow("ASCII in UTF-32BE")
        << QByteArray("\0\0\0H\0\0\0e", 8) << QString("är UTF-32BE, inte UTF-8");
    QTest::newRow("UTF-32 with the little-endian mark")
        << QByteArray("\xFF\xFE\0\0H\0\0\0", 8) << QString("är UTF-32, inte UTF-8");
    QTest::newRow("UTF-32 with the big-endian mark")
        << QByteArray("\0\0\xFE\xFF\0\0\0H", 8) << QString("är UTF-32, inte UTF-8");
    QTest::newRow("one letter in UTF-32LE and nothing more")
        << QByteArray("H\0\0\0", 4) << QString();
    QTest::newRow("a fault at first, then no zeros")
        << QByteArray("\0\xFE\0a\x82xyz", 8) << QString("ogiltig UTF-8 i standard in vid byte 1");
}

// Whether a text is taken for UTF-16 or UTF-32 rests on its first bytes, so it is told alike in
// one piece and in pieces cut anywhere; nothing of such a text is written.
void TestCliCore::wideStartInAnyPieces() {
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    const std::string bytes = text.toStdString();
    const ShiftOutcome whole = ShiftInPieces(bytes, {}, 1);
    QVERIFY2(error.isEmpty() ? whole.error.empty()
                             : QString::fromStdString(whole.error).contains(error),
             whole.error.c_str());
    if (error.contains("är UTF-")) {
        QCOMPARE(whole.output, std::string());
    }
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        QVERIFY(ShiftInPieces(bytes, {cut}, 1) == whole);
    }
    std::vector<std::size_t> everyByte;
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
        everyByte.push_back(cut);
    }
    QVERIFY(ShiftInPieces(bytes, everyByte, 1) == whole);
}

void TestCliCore::fastPathStopsAtEveryFault_data() {
    AddKernelRows("fast path");
}

// The fast path of each set, with every fault at every place among characters of one to four
// bytes: it takes whole, well-formed characters only, up to the fault (or up to a character of
// the code page that the fault begins with), and leaves no more than its widest block and a
// character at the end to the reader.
void TestCliCore::fastPathStopsAtEveryFault() {
    FETCH_KERNELS(set);
    if (std::string_view(set->name) == "scalar") {
        QSKIP("the plain set has no fast path: it leaves every byte to the reader");
    }
    constexpr std::size_t kSlack = 64 + 1 + 3;
    for (const std::string& filler :
         {std::string("abc"), std::string("日本"), std::string("Жй😀")}) {
        std::string text;
        while (text.size() < 150) {
            text += filler;
        }
        for (const std::string& ending :
             {std::string(), std::string("\xE6\x97"), std::string("\xF0"), std::string("\xD0")}) {
            for (const std::string& fault : kFaults) {
                for (std::size_t at = 0; at <= text.size(); ++at) {
                    // After three bytes of whole characters, which the path reads as those
                    // before its first.
                    const std::string faulty =
                        "ab " + text.substr(0, at) + fault + text.substr(at) + ending;
                    const std::string_view bytes = std::string_view(faulty).substr(3);
                    std::string out(bytes.size(), '\0');
                    const std::size_t length =
                        set->shiftUtf8(faulty.data() + 3, bytes.size(), out.data(), 0);
                    const std::size_t end = FirstFault(bytes).value_or(bytes.size());
                    const bool right = !FirstFault(bytes.substr(0, length)) && length <= end &&
                                       (length == end || length == std::min(at, end) ||
                                        bytes.size() - length <= kSlack) &&
                                       out.compare(0, length, bytes.substr(0, length)) == 0;
                    if (!right) {
                        QFAIL(qPrintable(QString("%1 at %2 after \"%3\", then %4: %5, not %6")
                                             .arg(QByteArray::fromStdString(fault).toHex(' '))
                                             .arg(at)
                                             .arg(QString::fromStdString(filler))
                                             .arg(QByteArray::fromStdString(ending).toHex(' '))
                                             .arg(length)
                                             .arg(end)));
                    }
                }
            }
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
