// SPDX-License-Identifier: GPL-3.0-or-later
#include "shift.h"

#include <QTest>

#include <climits>
#include <string>

using vridomat::ShiftBytes;
using vridomat::ShiftText;

namespace {

// The length comes from the view, so a text with a 0 byte in it reaches the comparison whole.
// Texts from allBytes() start with that byte, and a conversion that measured a C string would make
// them empty.
QByteArray bytes(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Position b holds byte b, so the tests can use an index into this text as the value of the byte
// before the shift.
std::string allBytes() {
    std::string text;
    for (int b = 0; b < 256; ++b) {
        text.push_back(static_cast<char>(b));
    }
    return text;
}

// The bytes that a shift by `step` carries down to 32 or below, as the rule of reversal names
// them: 33 to 32 - step for a negative step, 256 - step to 255 for a positive one.
bool carriedBelowSpace(int byte, int step) {
    // With step -10 this covers 33 to 42: 42 becomes 32 and 33 becomes 23. The formula holds down
    // to -33; one step further, 33 would wrap round to 255.
    if (step < 0) {
        return byte >= 33 && byte <= 32 - step;
    }
    // With step 10 this covers 246 to 255, which wrap to 0 to 9. Step 0 carries nothing.
    return step > 0 && byte >= 256 - step;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the table
// for the slot it is named after. The table rows pin single cases of the rule, while the loops
// over allBytes() check whole ranges of bytes and steps.
class TestShift : public QObject {
    Q_OBJECT

private slots:
    void shiftsByTheRule_data();
    void shiftsByTheRule();
    void emptyTextStaysEmpty();
    void whitespaceAndLineBreaksStay();
    void stepZeroChangesNothing();
    void stepsActModulo256_data();
    void stepsActModulo256();
    void everyByteForEveryStep();
    void reversalRestoresAllButTheCarriedBytes();
    void shiftsInPlace();
};

void TestShift::shiftsByTheRule_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("step");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("A plus one") << QByteArray("A") << 1 << QByteArray("B");
    QTest::newRow("A minus one") << QByteArray("A") << -1 << QByteArray("@");
    QTest::newRow("words keep their spaces") << QByteArray("Abc xyz") << 3 << QByteArray("Def {|}");
    QTest::newRow("no alphabet: z to brace") << QByteArray("z") << 1 << QByteArray("{");
    QTest::newRow("no alphabet: Z to bracket") << QByteArray("Z") << 1 << QByteArray("[");
    QTest::newRow("input byte tested, not result") << QByteArray("!!") << -1 << QByteArray("  ");
    // 33 - 10 is 23, which is 0x17. The byte moves because it was above 32 before the shift.
    QTest::newRow("exclamation to control") << QByteArray("!") << -10 << QByteArray("\x17");
    QTest::newRow("a-ring moves up") << QByteArray("\xE5\xE4") << 10 << QByteArray("\xEF\xEE");
    // 0xF6 is 246, and 246 + 10 is 256, a whole turn. The expected value needs its explicit length
    // 1, since a lone 0 byte read as a C string is empty.
    QTest::newRow("o-umlaut wraps to 0") << QByteArray("\xF6") << 10 << QByteArray("\0", 1);
    QTest::newRow("255 plus one wraps to 0") << QByteArray("\xFF") << 1 << QByteArray("\0", 1);
    QTest::newRow("255 plus ten is a tab") << QByteArray("\xFF") << 10 << QByteArray("\t");
    // 255 + 10 is 265, which wraps to 9, a tab. The tab already in the input stays, as 9 is not
    // above 32.
    QTest::newRow("shifted tab not shifted again")
        << QByteArray("\xFF\t") << 10 << QByteArray("\t\t");
    QTest::newRow("byte 33 is the first to move") << QByteArray(" !") << 1 << QByteArray(" \"");
    QTest::newRow("controls pass") << QByteArray("\x01\x1F", 2) << 5 << QByteArray("\x01\x1F", 2);
}

void TestShift::shiftsByTheRule() {
    QFETCH(QByteArray, input);
    QFETCH(int, step);
    QFETCH(QByteArray, expected);
    QCOMPARE(bytes(ShiftText(std::string_view(input.constData(), input.size()), step)), expected);
}

void TestShift::emptyTextStaysEmpty() {
    for (int step = -10; step <= 10; ++step) {
        QVERIFY(ShiftText({}, step).empty());
    }
    QVERIFY(ShiftText({}, INT32_MIN).empty());
}

void TestShift::whitespaceAndLineBreaksStay() {
    const std::string layout = " \t\r\n  \r\n\t \r\n";
    const std::string lines = "Rad ett\r\nRad tv\xE5\r\n\r\nSista";
    for (int step = -10; step <= 10; ++step) {
        QCOMPARE(bytes(ShiftText(layout, step)), bytes(layout));
        const std::string shifted = ShiftText(lines, step);
        // A failed QCOMPARE leaves the test function, so the indexing below is reached only with
        // equal lengths.
        QCOMPARE(shifted.size(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == '\r' || lines[i] == '\n') {
                QCOMPARE(shifted[i], lines[i]);
            }
        }
    }
}

void TestShift::stepZeroChangesNothing() {
    const std::string text = allBytes();
    QCOMPARE(bytes(ShiftText(text, 0)), bytes(text));
}

void TestShift::stepsActModulo256_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("equivalent");

    QTest::newRow("266 acts as 10") << 266 << 10;
    QTest::newRow("-246 acts as 10") << -246 << 10;
    QTest::newRow("-1 acts as 255") << -1 << 255;
    QTest::newRow("256 acts as 0") << 256 << 0;
    // -2147483648 is a multiple of 256, so it moves nothing, and 2147483647 is one less than such
    // a multiple, hence 255.
    QTest::newRow("INT32_MIN acts as 0") << INT32_MIN << 0;
    QTest::newRow("INT32_MAX acts as 255") << INT32_MAX << 255;
}

void TestShift::stepsActModulo256() {
    QFETCH(int, step);
    QFETCH(int, equivalent);
    const std::string text = allBytes();
    // This compares two results of ShiftText with each other. The rule itself is pinned by
    // everyByteForEveryStep, whose range holds 10, 0 and -1, the last of them tied to 255 by a row
    // here.
    QCOMPARE(bytes(ShiftText(text, step)), bytes(ShiftText(text, equivalent)));
}

void TestShift::everyByteForEveryStep() {
    const std::string text = allBytes();
    for (int step = -10; step <= 10; ++step) {
        const std::string shifted = ShiftText(text, step);
        QCOMPARE(shifted.size(), text.size());
        for (int b = 0; b < 256; ++b) {
            // Adding 256 is a full turn and leaves the remainder as it was: 33 with step -10 gives
            // 279 % 256, which is 23.
            const int expected = b <= 32 ? b : (b + step + 256) % 256;
            // Where char is signed, byte 0xE5 would read as -27, so the cast must come before the
            // comparison.
            QCOMPARE(static_cast<unsigned char>(shifted[b]), expected);
        }
    }
}

void TestShift::reversalRestoresAllButTheCarriedBytes() {
    const std::string text = allBytes();
    for (int step = -10; step <= 10; ++step) {
        const std::string shifted = ShiftText(text, step);
        const std::string back = ShiftText(shifted, -step);
        for (int b = 0; b < 256; ++b) {
            // A carried byte is at 32 or below after the first shift, so the second leaves it
            // there: with step 10, 250 becomes 4 and stays 4.
            const auto expected = carriedBelowSpace(b, step) ? shifted[b] : text[b];
            if (back[b] != expected) {
                QFAIL(qPrintable(QString("byte %1, step %2").arg(b).arg(step)));
            }
        }
    }
}

void TestShift::shiftsInPlace() {
    std::string text = allBytes() + "Sm\xF6rg\xE5sbord\r\n";
    // Taken before the next line overwrites the text, since source and destination are the same
    // buffer there.
    const std::string expected = ShiftText(text, 7);
    ShiftBytes(text.data(), text.data(), text.size(), 7);
    QCOMPARE(bytes(text), bytes(expected));
}

QTEST_GUILESS_MAIN(TestShift)
#include "tst_shift.moc"
