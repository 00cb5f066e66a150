// SPDX-License-Identifier: GPL-3.0-or-later
#include "../core/reference_shift.h"
#include "stream/Kernels.h"

#include <QTest>

#include <cstdlib>
#include <string>

// The fast path of each instruction set called on its own, on a text it is meant for: it must take
// nearly all of it, stop exactly before what it leaves to the reader, and write what the rule
// writes. The stream tests compare only the output, which stays right when the path takes
// nothing and leaves all to the reader; here such a path fails.

using vridomat::cli::StreamKernels;

namespace {

// Every set a build may hold; those this one or this processor lacks are skipped.
constexpr const char* kSets[] = {"sse2", "avx2", "avx512", "neon", "generic"};

// The widest block, and what a path may leave at a text's end: a block, the byte after it, and
// the character the end cuts.
constexpr int kSlack = 64 + 1 + 3;

const QByteArray kSwedish("Det var en gång en liten flicka som bodde i ett rött hus vid sjön. "
                          "Hon såg fåglarna över åsen.\r\n");
const QByteArray kPolish("Zażółć gęślą jaźń. Pchnąć w tę łódź jeża lub ośm skrzyń fig. ");
const QByteArray kCyrillic("Съешь же ещё этих мягких булок, да выпей же чаю. ");
const QByteArray kChinese("日本語のテキストです。漢字と かな ");
const QByteArray kEmoji("😀🎉🚀 👍🏽 ✨ 🎈🎂 ");
// Letters whose continuation byte the step carries past BF or below 80, so that their lead byte
// changes between C2 and C3 (¼ to ¿ up into Â to Ä, À to Â down into ½ to ¿).
const QByteArray kCarried("Det ¼½¾¿ och ÀÁÂ. ");

// The text shifted by the rule written out on its own, as UTF-8.
std::string Expected(const std::string& text, int step) {
    const QString before = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return QString::fromStdU16String(reference::Shift(before.toStdU16String(), step))
        .toUtf8()
        .toStdString();
}

bool EndsWhole(const std::string& text, std::size_t at) {
    return at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

} // namespace

class TestCliKernels : public QObject {
    Q_OBJECT

private slots:
    void pathTakesTheTextsItIsFor_data();
    void pathTakesTheTextsItIsFor();
    void chosenSetFollowsTheEnvironment();
};

void TestCliKernels::pathTakesTheTextsItIsFor_data() {
    QTest::addColumn<QString>("kernels");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("stopsAt"); // where the text stops being what the path takes, or -1

    struct Text {
        const char* name;
        QByteArray text;
    };
    const Text texts[] = {{"swedish", kSwedish},
                          {"polish", kPolish},
                          {"cyrillic", kCyrillic},
                          {"chinese", kChinese},
                          {"emoji", kEmoji},
                          {"all of them", kSwedish + kPolish + kCyrillic + kChinese + kEmoji}};
    // Characters the path leaves to the reader, each after whole blocks of what it takes and in
    // the middle of a block: it takes up to the character and no further.
    struct Stop {
        const char* name;
        const char* character;
        int step;
    };
    const Stop stops[] = {
        {"the euro, three bytes in the code page", "€", 3},
        {"a dash of the code page", "—", 3},
        {"š, a letter of the code page past latin-1", "š", 3},
        {"ƒ, a two-byte letter of the code page", "ƒ", 3},
        {"a c1 control", "\xC2\x85", 3},
        {"ÿ, which the step carries out of latin-1", "ÿ", 3},
        {"a no-break space, which the step carries below a0", "\xC2\xA0", -3},
        {"ascii that the step carries past it", "~", 3},
        {"a lead byte without its continuation", "\xC3(", 3},
        {"a continuation byte alone", "\x80", 3},
        {"an overlong pair", "\xC1\xBF", 3},
        {"an overlong three bytes", "\xE0\x80\xAF", 3},
        {"a surrogate", "\xED\xA0\x80", 3},
        {"past u+10ffff", "\xF4\x90\x80\x80", 3},
        {"a lead past f4", "\xF5\x80\x80\x80", 3},
        {"three bytes cut short", "\xE6\x97(", 3},
    };
    for (const char* kernels : kSets) {
        for (const Text& text : texts) {
            // (Ten places on carry v to z past ASCII, which the path leaves to the reader.)
            for (const int step : {3, -3, 5, -10}) {
                QTest::addRow("%s, %s shifted by %d", kernels, text.name, step)
                    << kernels << text.text.repeated(8) << step << -1;
            }
        }
        for (const int step : {3, -3, 10, -10}) {
            QTest::addRow("%s, letters carried to the other lead by %d", kernels, step)
                << kernels << kCarried.repeated(12) << step << -1;
        }
        for (const Text& text : {texts[0], texts[2], texts[3]}) {
            const QByteArray before = text.text.repeated(3) + "abcdefghijklmno";
            const auto stopsAt = static_cast<int>(before.size());
            for (const Stop& stop : stops) {
                const QByteArray stopped = before + stop.character + text.text.repeated(3);
                QTest::addRow("%s, %s shifted up to %s", kernels, text.name, stop.name)
                    << kernels << stopped << stop.step << stopsAt;
            }
        }
    }
}

void TestCliKernels::pathTakesTheTextsItIsFor() {
    QFETCH(QString, kernels);
    QFETCH(QByteArray, text);
    QFETCH(int, step);
    QFETCH(int, stopsAt);
    const StreamKernels* const set = vridomat::cli::KernelsNamed(kernels.toStdString());
    if (set == nullptr) {
        QSKIP(qPrintable("needs a build and a processor with " + kernels));
    }
    // After three bytes of whole characters, which the path reads as those before its first.
    const std::string buffer = "ab " + text.toStdString();
    const std::string bytes = buffer.substr(3);
    std::string out(bytes.size() + 64, '\0');
    const std::size_t taken = set->shiftUtf8(buffer.data() + 3, bytes.size(), out.data(), step);
    if (stopsAt >= 0) {
        QCOMPARE(taken, static_cast<std::size_t>(stopsAt));
    } else {
        QVERIFY2(taken + kSlack >= bytes.size(),
                 qPrintable(QString("took %1 of %2 bytes").arg(taken).arg(bytes.size())));
        QVERIFY(EndsWhole(bytes, taken));
    }
    // The path keeps each character as long as it was.
    QCOMPARE(out.substr(0, taken), Expected(bytes.substr(0, taken), step));
}

// The set a run uses is the fastest here unless VRIDOMAT_KERNELS names another that runs here,
// as the test command does to run the scalar set on its own.
void TestCliKernels::chosenSetFollowsTheEnvironment() {
    const char* const named = std::getenv("VRIDOMAT_KERNELS");
    const StreamKernels* const wanted =
        named != nullptr && vridomat::cli::KernelsNamed(named) != nullptr
            ? vridomat::cli::KernelsNamed(named)
            : vridomat::cli::KernelSetsHere().back();
    QCOMPARE(vridomat::cli::ChosenKernels().name, wanted->name);
}

QTEST_GUILESS_MAIN(TestCliKernels)
#include "tst_cli_kernels.moc"
