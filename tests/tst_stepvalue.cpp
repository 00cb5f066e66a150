// SPDX-License-Identifier: GPL-3.0-or-later
#include "StepValue.h"

#include <QTest>

#include <climits>

// Checks the two halves of a step's way from text to number: ReadStepValue turns text into a
// 32-bit value or the given fallback, and ClampStep then brings a value into a range. They are
// tested apart because reading does not clamp. Each test runs once per row of the table filled by
// its _data slot.
class TestStepValue : public QObject {
    Q_OBJECT

private slots:
    void readsTheText_data();
    void readsTheText();
    void clamps_data();
    void clamps();
};

void TestStepValue::readsTheText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("plain") << "7" << 7;
    QTest::newRow("negative") << "-3" << -3;
    QTest::newRow("plus sign") << "+4" << 4;
    QTest::newRow("leading spaces") << "   5" << 5;
    // 50 and -99 come back unchanged, so a caller that wants the range must clamp for itself.
    QTest::newRow("out of range not clamped") << "50" << 50;
    QTest::newRow("far below range") << "-99" << -99;
    QTest::newRow("32-bit maximum") << "2147483647" << INT_MAX;
    QTest::newRow("32-bit minimum") << "-2147483648" << INT_MIN;
    QTest::newRow("hex dollar") << "$A" << 10;
    QTest::newRow("hex x") << "x1f" << 31;
    QTest::newRow("hex 0X") << "0X10" << 16;
    // The hex digits are taken as the 32 bits of a signed number, and with all of them set that is
    // -1.
    QTest::newRow("hex all ones is -1") << "$FFFFFFFF" << -1;
    // From here on each text is refused and -10 is the fallback passed in by readsTheText. No
    // accepted row above has -10 as its value, so the two outcomes cannot be confused.
    QTest::newRow("empty") << "" << -10;
    QTest::newRow("lone minus") << "-" << -10;
    QTest::newRow("lone plus") << "+" << -10;
    QTest::newRow("decimal comma") << "1,5" << -10;
    QTest::newRow("decimal point") << "1.5" << -10;
    QTest::newRow("trailing space") << "5 " << -10;
    QTest::newRow("letter") << "a" << -10;
    QTest::newRow("beyond 32 bits") << "2147483648" << -10;
    QTest::newRow("beyond 32 bits negative") << "-2147483649" << -10;
    QTest::newRow("hex beyond 32 bits") << "$100000000" << -10;
    QTest::newRow("hex without digits") << "0x" << -10;
    QTest::newRow("sign before hex") << "-$A" << -10;
    QTest::newRow("two signs") << "--1" << -10;
    QTest::newRow("plus then minus") << "+-5" << -10;
    // Unicode counts this and the next character as digits, but the grammar takes ASCII digits
    // alone.
    QTest::newRow("full-width digit") << "\uFF15" << -10;
    QTest::newRow("arabic-indic digit") << "\u0665" << -10;
}

void TestStepValue::readsTheText() {
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(ReadStepValue(text, -10), value);
}

void TestStepValue::clamps_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<int>("clamped");

    QTest::newRow("inside") << qint64{3} << -10 << 10 << 3;
    QTest::newRow("above") << qint64{50} << -10 << 10 << 10;
    QTest::newRow("below") << qint64{-99} << -10 << 10 << -10;
    // The widening comes before the addition, since INT_MAX + 1 would overflow an int.
    QTest::newRow("past 32 bits") << qint64{INT_MAX} + 1 << -10 << 10 << 10;
    // Equal ends mean that there is no range, so 50 passes through instead of becoming 0.
    QTest::newRow("equal ends clamp nothing") << qint64{50} << 0 << 0 << 50;
}

void TestStepValue::clamps() {
    QFETCH(qint64, value);
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(int, clamped);
    QCOMPARE(ClampStep(value, minValue, maxValue), clamped);
}

QTEST_GUILESS_MAIN(TestStepValue)
#include "tst_stepvalue.moc"
