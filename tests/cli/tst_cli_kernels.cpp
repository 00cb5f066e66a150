// SPDX-License-Identifier: GPL-3.0-or-later
#include "../core/reference_shift.h"
#include "stream/Kernels.h"
#include "stream/Utf8Blocks.h"

#include <QTest>

#include <cstdlib>
#include <string>
#include <vector>

// Each fast path of each vector set called on its own, on a text it is meant for: it must take
// nearly all of it, and what it writes must be the rule's. The stream tests compare only the
// output, which stays right when a path takes nothing and leaves all to the scalar reading; here
// such a path fails.

using vridomat::cli::StreamKernels;

namespace {

const QByteArray kSwedish("Det var en gång en liten flicka som bodde i ett rött hus vid sjön. "
                          "Hon såg fåglarna över åsen.\r\n");
const QByteArray kCyrillic("Съешь же ещё этих мягких булок, да выпей же чаю. ");
const QByteArray kChinese("日本語のテキストです。漢字と かな ");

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
    void kernelsTakeTheTextsTheyAreFor_data();
    void kernelsTakeTheTextsTheyAreFor();
    void chosenSetFollowsTheEnvironment();
};

void TestCliKernels::kernelsTakeTheTextsTheyAreFor_data() {
    QTest::addColumn<QString>("kernels");
    QTest::addColumn<QString>("job");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("slack"); // how many bytes at the end it may leave
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("stopsAt"); // where the text stops being what the path takes, or -1

    const QByteArray mixed = kSwedish + kCyrillic + kChinese + "😀🎉 – € ™\n";
    // The blocks of sixteen and thirty-two bytes are SSE2's, and the AVX2 set keeps them.
    for (const char* kernels : {"sse2", "avx2"}) {
        // A round stops short of the last sixteen bytes, and of a character cut there.
        QTest::addRow("%s, ascii and two-byte characters checked", kernels)
            << kernels << "checkTwoByteBlocks" << kSwedish.repeated(4) << 17 << 3 << -1;
        QTest::addRow("%s, ascii and latin-1 shifted", kernels)
            << kernels << "shiftLatin1Blocks" << kSwedish.repeated(4) << 33 << 3 << -1;
        // One block of thirty-two bytes; a character may run past it.
        QTest::addRow("%s, a block of cyrillic checked", kernels)
            << kernels << "checkUtf8Block" << kCyrillic << 3 << 3 << -1;
        QTest::addRow("%s, a block of chinese checked", kernels)
            << kernels << "checkUtf8Block" << kChinese << 3 << 3 << -1;
        QTest::addRow("%s, a block of cyrillic shifted", kernels)
            << kernels << "shiftForeignBlock" << kCyrillic << 3 << 3 << -1;
        QTest::addRow("%s, a block of chinese shifted", kernels)
            << kernels << "shiftForeignBlock" << kChinese << 3 << 3 << -1;
    }
    QTest::newRow("avx2, a whole text checked")
        << "avx2"
        << "validUtf8Length" << mixed.repeated(5) << 0 << 3 << -1;
    QTest::newRow("avx2, other scripts shifted")
        << "avx2"
        << "shiftValidForeign" << (kCyrillic + kChinese).repeated(5) << 35 << 3 << -1;

    // Letters whose continuation byte the step carries past BF or below 80, so that their lead
    // byte changes between C2 and C3 (¼ to ¿ up into Â to Ä, À to Â down into ½ to ¿).
    const QByteArray carried = QByteArray("Det ¼½¾¿ och ÀÁÂ. ").repeated(6);
    // Characters the Latin-1 path leaves, each after whole blocks of what it takes and in the
    // middle of a block: it takes up to the character and no further.
    const QByteArray before = kSwedish.repeated(2) + "abcdefghijklmno";
    const auto stopsAt = static_cast<int>(before.size());
    struct Stop {
        const char* name;
        const char* character;
        int step;
    };
    for (const Stop& stop :
         {Stop{"the euro, three bytes in the code page", "€", 3},
          Stop{"a letter past latin-1", "Ł", 3}, Stop{"a c1 control", "\xC2\x85", 3},
          Stop{"ÿ, which the step carries out of latin-1", "ÿ", 3},
          Stop{"a no-break space, which the step carries below a0", "\xC2\xA0", -3},
          Stop{"ascii that the step carries past it", "~", 3}, Stop{"an emoji", "😀", 3},
          Stop{"a lead byte without its continuation", "\xC3(", 3},
          Stop{"an overlong pair", "\xC1\xBF", 3}}) {
        for (const char* kernels : {"sse2", "avx2"}) {
            QTest::addRow("%s, latin-1 shifted up to %s", kernels, stop.name)
                << kernels << "shiftLatin1Blocks" << before + stop.character + kSwedish << 0
                << stop.step << stopsAt;
        }
    }
    for (const int step : {3, -3, 10, -10}) {
        for (const char* kernels : {"sse2", "avx2"}) {
            QTest::addRow("%s, letters carried to the other lead by %d", kernels, step)
                << kernels << "shiftLatin1Blocks" << carried << 33 << step << -1;
        }
    }
}

void TestCliKernels::kernelsTakeTheTextsTheyAreFor() {
    QFETCH(QString, kernels);
    QFETCH(QString, job);
    QFETCH(QByteArray, text);
    QFETCH(int, slack);
    QFETCH(int, step);
    QFETCH(int, stopsAt);
    const StreamKernels* const set = vridomat::cli::KernelsNamed(kernels.toStdString());
    if (set == nullptr) {
        QSKIP(qPrintable("needs a build and a processor with " + kernels));
    }
    const std::string bytes = text.toStdString();
    QVERIFY(bytes.size() >= vridomat::cli::kUtf8Block);
    std::string out(bytes.size() + 64, '\0');
    std::size_t taken = 0;
    std::size_t meant = bytes.size(); // the bytes the path is given
    bool shifts = true;
    if (job == "checkTwoByteBlocks") {
        taken = set->checkTwoByteBlocks(bytes.data(), bytes.size());
        shifts = false;
    } else if (job == "shiftLatin1Blocks") {
        taken = set->shiftLatin1Blocks(bytes.data(), bytes.size(), out.data(), step);
    } else if (job == "checkUtf8Block") {
        taken = set->checkUtf8Block(bytes.data());
        meant = vridomat::cli::kUtf8Block;
        shifts = false;
    } else if (job == "shiftForeignBlock") {
        taken = set->shiftForeignBlock(bytes.data(), out.data(), step);
        meant = vridomat::cli::kUtf8Block;
    } else if (job == "validUtf8Length") {
        taken = set->validUtf8Length(bytes.data(), bytes.size());
        shifts = false;
    } else if (job == "shiftValidForeign") {
        taken = set->shiftValidForeign(bytes.data(), bytes.size(), out.data(), step);
    } else {
        QFAIL(qPrintable("no such path: " + job));
    }
    if (stopsAt >= 0) {
        meant = static_cast<std::size_t>(stopsAt);
    }
    QVERIFY2(taken <= meant && taken + static_cast<std::size_t>(slack) >= meant,
             qPrintable(QString("took %1 of %2 bytes").arg(taken).arg(meant)));
    QVERIFY(EndsWhole(bytes, taken));
    if (shifts) {
        // Every path here keeps each character as long as it was.
        QCOMPARE(out.substr(0, taken), Expected(bytes.substr(0, taken), step));
    }
}

// The set a run uses is the fastest here unless VRIDOMAT_KERNELS names another that runs here,
// as the test command does to run the scalar set on its own.
void TestCliKernels::chosenSetFollowsTheEnvironment() {
    const StreamKernels* fastest = &vridomat::cli::ScalarKernels();
    for (const StreamKernels* set : {vridomat::cli::Sse2Kernels(), vridomat::cli::Avx2Kernels()}) {
        fastest = set != nullptr ? set : fastest;
    }
    const char* const named = std::getenv("VRIDOMAT_KERNELS");
    const StreamKernels* const wanted =
        named != nullptr && vridomat::cli::KernelsNamed(named) != nullptr
            ? vridomat::cli::KernelsNamed(named)
            : fastest;
    QCOMPARE(vridomat::cli::ChosenKernels().name, wanted->name);
}

QTEST_GUILESS_MAIN(TestCliKernels)
#include "tst_cli_kernels.moc"
