// SPDX-License-Identifier: GPL-3.0-or-later
#include "TSpinEdit.h"
#include "Unit1.h"

#include <QAccessible>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QToolButton>

// The step box in the window, with the control after it in the Tab order to move the focus to.
class TestSpinEdit : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keysAndLeaving_data();
    void keysAndLeaving();
    void digitsOfOtherScriptsRefused_data();
    void digitsOfOtherScriptsRefused();
    void enteringByTabSelectsAll();
    void arrowStepsOnRelease();
    void heldArrowRepeats();
    void switchingWindowsDoesNotClamp();
    void screenReaderSeesSpinButton();

private:
    // Looked up by object name on each call, so the tests send keys to the inner line that holds
    // the focus, not to the box around it.
    QLineEdit* Editor() const { return spin->findChild<QLineEdit*>("editor"); }
    // A real focus change with the Tab reason; this is the kind of leaving that makes the box
    // correct an out-of-range text.
    void Leave() { other->setFocus(Qt::TabFocusReason); }

    TForm1* window = nullptr;
    TSpinEdit* spin = nullptr;
    QWidget* other = nullptr;
    int beeps = 0;
};

void TestSpinEdit::init() {
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    window = new TForm1;
    spin = window->findChild<TSpinEdit*>("SpinEdit1");
    // The control after the step box in the Tab order, to leave it for.
    other = window->findChild<QWidget*>("cmdKopiera");
    beeps = 0;
    // The callback captures this test object, which outlives the window, since cleanup() deletes
    // the window after each test.
    window->SetBeep([this] { ++beeps; });
    window->show();
    window->activateWindow();
    // Focus moves only take effect in an active window, so the steps below and the focusWidget()
    // checks depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(window));
    spin->setFocus(Qt::OtherFocusReason);
    // Each test starts from an empty line, so typed keys make up the whole text.
    Editor()->clear();
}

void TestSpinEdit::cleanup() {
    // The step box and the other control are the window's children and go with it; init() looks
    // both up afresh before the next test.
    delete window;
}

// In each row, typed, value and beepCount hold while the focus is still in the line, and
// afterLeaving once it has gone.
void TestSpinEdit::keysAndLeaving_data() {
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("afterLeaving");
    QTest::addColumn<int>("beepCount");

    const auto typing = [](const QString& text) {
        QTestEventList keys;
        keys.addKeyClicks(text);
        return keys;
    };
    // The list is taken by value, so the key is added to a copy; {} gives a list with that key
    // alone.
    const auto then = [](QTestEventList keys, Qt::Key key) {
        keys.addKeyClick(key);
        return keys;
    };

    QTest::newRow("in range") << typing("5") << "5" << 5 << "5" << 0;
    QTest::newRow("plus sign kept") << typing("+5") << "+5" << 5 << "+5" << 0;
    // Typing isn't clamped: the text and Value() both stay at 50 until the focus leaves, and then
    // the text becomes 10.
    QTest::newRow("50 becomes 10") << typing("50") << "50" << 50 << "10" << 0;
    QTest::newRow("-99 becomes -10") << typing("-99") << "-99" << -99 << "-10" << 0;
    // An empty line counts as the minimum, -10, but leaving doesn't write that number into it.
    QTest::newRow("empty reads -10, stays empty") << QTestEventList() << "" << -10 << "" << 0;
    QTest::newRow("up at 10 stays") << then(typing("10"), Qt::Key_Up) << "10" << 10 << "10" << 0;
    QTest::newRow("down at -10 stays")
        << then(typing("-10"), Qt::Key_Down) << "-10" << -10 << "-10" << 0;
    // Steps from the -10 that an empty line counts as: -10 + 1 = -9.
    QTest::newRow("up on empty gives -9") << then({}, Qt::Key_Up) << "-9" << -9 << "-9" << 0;
    // A step clamps at once, without waiting for the focus to leave: 50 + 1 is above 10, so the
    // text is 10 already.
    QTest::newRow("up from 50 clamps") << then(typing("50"), Qt::Key_Up) << "10" << 10 << "10" << 0;
    QTest::newRow("down steps") << then(typing("3"), Qt::Key_Down) << "2" << 2 << "2" << 0;
    QTest::newRow("letter refused") << typing("7a") << "7" << 7 << "7" << 1;
    QTest::newRow("enter refused") << then(typing("3"), Qt::Key_Return) << "3" << 3 << "3" << 1;
    // The user's decimal separator, whatever the program's own locale (Swedish, from init()).
    const QString separator = QLocale::system().decimalPoint();
    const QString other = separator == "," ? "." : ",";
    // The separator is accepted as a key, but "1," is no whole number, so the value reads -10 as
    // for an empty line, and leaving keeps the text.
    QTest::newRow("user's decimal separator taken")
        << typing("1" + separator) << "1" + separator << -10 << "1" + separator << 0;
    QTest::newRow("other decimal separator refused") << typing("1" + other) << "1" << 1 << "1" << 1;
    QTest::newRow("backspace taken")
        << then(typing("12"), Qt::Key_Backspace) << "1" << 1 << "1" << 0;
}

void TestSpinEdit::keysAndLeaving() {
    QFETCH(QTestEventList, keys);
    QFETCH(QString, typed);
    QFETCH(int, value);
    QFETCH(QString, afterLeaving);
    QFETCH(int, beepCount);

    keys.simulate(Editor());
    QCOMPARE(spin->Text(), typed);
    QCOMPARE(spin->Value(), value);
    QCOMPARE(beeps, beepCount);
    // Must come after the checks above, since leaving may rewrite the text.
    Leave();
    QCOMPARE(spin->Text(), afterLeaving);
}

void TestSpinEdit::digitsOfOtherScriptsRefused_data() {
    QTest::addColumn<QString>("digit");
    QTest::newRow("full-width five") << QStringLiteral("\uFF15");
    QTest::newRow("arabic-indic five") << QStringLiteral("\u0665");
}

void TestSpinEdit::digitsOfOtherScriptsRefused() {
    QFETCH(QString, digit);
    // With a 7 already there, a refused digit shows as unchanged text, and an accepted one as a
    // second character.
    QTest::keyClicks(Editor(), "7");
    // A key whose text is the digit, as a keyboard layout or an input method delivers it.
    QTest::sendKeyEvent(QTest::Click, Editor(), Qt::Key_unknown, digit, Qt::NoModifier);
    QCOMPARE(spin->Text(), QString("7"));
    QCOMPARE(beeps, 1);
}

void TestSpinEdit::enteringByTabSelectsAll() {
    spin->setValue(4);
    Leave();
    QTest::keyClick(other, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), Editor());
    // The 7 replaces the 4 only if all the text was selected on entry; otherwise both digits would
    // remain.
    QTest::keyClicks(Editor(), "7");
    QCOMPARE(spin->Text(), QString("7"));
}

void TestSpinEdit::arrowStepsOnRelease() {
    spin->setValue(1);
    Leave();
    auto* up = spin->findChild<QToolButton*>("up");
    // The press alone moves the focus into the line but leaves the value at 1; the step to 2 comes
    // with the release.
    QTest::mousePress(up, Qt::LeftButton);
    QCOMPARE(spin->Text(), QString("1"));
    QCOMPARE(QApplication::focusWidget(), Editor());
    QTest::mouseRelease(up, Qt::LeftButton);
    QCOMPARE(spin->Text(), QString("2"));
}

void TestSpinEdit::heldArrowRepeats() {
    spin->setValue(5);
    auto* down = spin->findChild<QToolButton*>("down");
    QTest::mousePress(down, Qt::LeftButton);
    // Going from 5 to 3 takes two steps with the button still down, so a single step can't pass
    // for repeating.
    QTRY_VERIFY_WITH_TIMEOUT(spin->Value() <= 3, 5000);
    QTest::mouseRelease(down, Qt::LeftButton);
    const QString released = spin->Text();
    // Long enough to show a repeat that goes on after the release, which would change the noted
    // text.
    QTest::qWait(300);
    QCOMPARE(spin->Text(), released);
}

void TestSpinEdit::switchingWindowsDoesNotClamp() {
    QTest::keyClicks(Editor(), "50");
    // Sent straight to the line with the reason Qt gives when another window becomes active;
    // unlike after Leave(), 50 must remain.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(Editor(), &away);
    QCOMPARE(spin->Text(), QString("50"));
}

void TestSpinEdit::screenReaderSeesSpinButton() {
    spin->setAccessibleName("Antal steg");
    spin->setValue(4);
    // The focus lies in the edit line, so that is what a screen reader presents.
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(Editor());
    QCOMPARE(box->role(), QAccessible::SpinBox);
    QCOMPARE(box->text(QAccessible::Name), QString("Antal steg"));
    QCOMPARE(box->text(QAccessible::Value), QString("4"));
    QCOMPARE(box->textInterface()->text(0, 1), QString("4"));
    QAccessibleValueInterface* value = box->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->minimumValue().toInt(), -10);
    QCOMPARE(value->maximumValue().toInt(), 10);
    QCOMPARE(value->currentValue().toInt(), 4);
    // A value set through the accessibility interface is clamped at once, 50 to 10, with the focus
    // still in the line.
    value->setCurrentValue(50);
    QCOMPARE(spin->Text(), QString("10"));

    // The name was set on the outer box but must be reported by the line alone, so the box itself
    // shows no name and can't be focused.
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(spin);
    QVERIFY(frame->text(QAccessible::Name).isEmpty());
    QVERIFY(!frame->state().focusable);
    for (const auto& [name, objectName] : {std::pair{"Öka", "up"}, std::pair{"Minska", "down"}}) {
        auto* arrow = spin->findChild<QToolButton*>(objectName);
        QCOMPARE(QAccessible::queryAccessibleInterface(arrow)->text(QAccessible::Name),
                 QString(name));
    }
}

QTEST_MAIN(TestSpinEdit)
#include "tst_spinedit.moc"
