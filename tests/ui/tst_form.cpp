// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorBox.h"
#include "RoomForText.h"
#include "SwedishQt.h"
#include "TButton.h"
#include "TMemo.h"
#include "TSpinEdit.h"
#include "Unit1.h"
#include "step.h"
#include "window_design.h"

#include <QAccessible>
#include <QClipboard>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QRawFont>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

// The main window as the user meets it: found by object names, driven by clicks and keys.
class TestForm : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after every test function, once for each data row
    // where there are rows, so no test inherits another's window or beep count.
    void init();
    void cleanup();

    void windowSettings();
    void controlSettings();
    void captionsFit();
    void tabOrder();
    // A slot whose name ends in _data runs first and fills the table that the slot of the same
    // name then reads, one row per run. A column name must match in both places, because QFETCH
    // looks it up as text at run time.
    void acceleratorsPressTheirButtons_data();
    void acceleratorsPressTheirButtons();
    void stepValueDrawnUnderStyle_data();
    void stepValueDrawnUnderStyle();
    void startState();

    void konverteraByClick();
    void konvertera_data();
    void konvertera();
    void konverteraTwiceKeepsSelection();
    void wrapsAtWordBoundaries_data();
    void wrapsAtWordBoundaries();
    void acceleratorSeesTypedStep();
    void clickSeesClampedStep();
    void keysPressButtons_data();
    void keysPressButtons();

    void tomEmptiesBoth();
    void kopieraCopiesSelectionExactly();
    void kopieraWithoutSelectionKeepsClipboard();
    void selectionHiddenButKeptWhileUnfocused();
    void outputIsReadOnlyButSelectable();
    void shiftF10OpensContextMenu_data();
    void shiftF10OpensContextMenu();
    void klistraInReplacesSelection();
    void klistraInIgnoresPictures();
    void undoTakesBackOnlyThePaste_data();
    void undoTakesBackOnlyThePaste();
    void avslutaClosesWindow();
    void errorIsShownInBox_data();
    void errorIsShownInBox();
    void outOfMemoryLeavesBoxesAsTheyWere_data();
    void outOfMemoryLeavesBoxesAsTheyWere();
    void roomNeededGrowsWithTextAndLines();
    void refusesToFillTheScreen_data();
    void refusesToFillTheScreen();
    void qtTextsAreSwedish();
    void controlPicturesHaveGlyphs();
    void controlPicturesToldApart();

private:
    // Looks through all descendants of the form, not only its direct children. A missing control
    // ends the whole program through qFatal, so callers can use the result without a null check. T
    // may be a base class, as with Find<QWidget>.
    template <typename T> T* Find(const char* name) const {
        T* widget = form->findChild<T*>(name);
        if (!widget) {
            qFatal("no control named %s", name);
        }
        return widget;
    }
    TMemo* Input() const { return Find<TMemo>("mmoOkrypt"); }
    TMemo* Output() const { return Find<TMemo>("mmoKrypt"); }
    TSpinEdit* Step() const { return Find<TSpinEdit>("SpinEdit1"); }
    // The edit line inside the step box. It is a widget of its own, and it is what holds the focus
    // and receives keys when the user types a step.
    QLineEdit* StepEditor() const { return Step()->findChild<QLineEdit*>("editor"); }
    // A real click also moves the focus to the button, so the step box is left, and its value
    // clamped, before the button's action runs.
    void Click(const char* button) { QTest::mouseClick(Find<TButton>(button), Qt::LeftButton); }
    // The tab focus reason matters: QLineEdit then selects its whole contents, so the keys replace
    // the value. Typing 50 over the starting 1 gives 50, not 150 or 501.
    void TypeStep(const QString& text) {
        StepEditor()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(StepEditor(), text);
    }

    // Owned by the test object: made in init and deleted in cleanup. Tests may close the window
    // but must not delete it.
    TForm1* form = nullptr;
    // How many times the form has asked for a beep since init. The callback set there counts
    // instead of making a sound, so keysPressButtons can check refused keys.
    int beeps = 0;
};

void TestForm::init() {
    // Comes before the form is built, because a widget without a parent takes the default locale
    // when it is created.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    // The clipboard outlives the form, so a text left by an earlier test would otherwise show up
    // in this one.
    QApplication::clipboard()->clear();
    form = new TForm1;
    beeps = 0;
    form->SetBeep([this] { ++beeps; });
    form->show();
    form->activateWindow();
    // Keyboard focus exists only in the active window. Without this wait, checks on
    // QApplication::focusWidget could run before any control has the focus.
    QVERIFY(QTest::qWaitForWindowActive(form));
}

void TestForm::cleanup() {
    // Runs after a failed test too, since a failing QVERIFY or QCOMPARE merely returns from the
    // test function. The pointer is stale from here until the next init.
    delete form;
}

void TestForm::windowSettings() {
    QCOMPARE(form->objectName(), QString("Form1"));
    namespace design = vridomat::design;
    QCOMPARE(form->windowTitle(), QString::fromStdU16String(std::u16string(design::kTitle)));
    QCOMPARE(form->size(), QSize(design::kClientWidth, design::kClientHeight));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QCOMPARE(form->pos(), QPoint(design::kLeft, design::kTop));
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(form->windowIcon().availableSizes().contains(QSize(32, 32)));
    // value(0) gives an empty string for an empty list, so a form without a set family fails the
    // comparison instead of reading out of range.
    QCOMPARE(form->font().families().value(0),
             QString::fromLatin1(design::kFontFamily.data(), design::kFontFamily.size()));
    QCOMPARE(form->font().pointSize(), design::kFontPoints);
    QVERIFY(form->font().bold());
    // font() only repeats what was asked for, while QFontInfo tells which font the system matched
    // to it. This check therefore depends on the fonts installed where the test runs.
    QCOMPARE(QFontInfo(form->font()).family(), QString("Liberation Sans"));
}

void TestForm::controlSettings() {
    // What each kind of control is made as, beyond its place and caption in the design.
    for (auto* label : form->findChildren<QLabel*>()) {
        // The label names its box for screen readers; with no accelerator in its caption it never
        // moves the focus.
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        QVERIFY2(label->buddy(), qPrintable(label->objectName()));
        QVERIFY(!label->text().contains(u'&'));
    }
    // The buddy is the inner edit line and not the TSpinEdit around it, because the edit line is
    // what takes the focus.
    QCOMPARE(Find<QLabel>("lblSteg")->buddy(), StepEditor());
    QCOMPARE(Find<QLabel>("lblOkrypt")->buddy(), Input());
    for (auto* button : form->findChildren<TButton*>()) {
        // With both properties off, Qt makes no button answer Enter on behalf of another control.
        // The Enter rows of keysPressButtons count on that for the step box and the output box.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    for (TMemo* memo : {Input(), Output()}) {
        QCOMPARE(memo->isReadOnly(), memo == Output());
        // Tab must leave a memo instead of typing a tab character, or the walk in tabOrder would
        // stop at the first text box.
        QVERIFY(memo->tabChangesFocus());
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // Child widgets inherit the form's bold font unless they set their own, so the memos have
        // to turn bold off themselves.
        QCOMPARE(memo->font().bold(), false);
    }
    QCOMPARE(Input()->accessibleName(), QString("Text som skall ändras"));
    QCOMPARE(Step()->accessibleName(), QString("Antal steg"));
    QCOMPARE(Find<TButton>("cmdKonvertera")->font().bold(), true);
    // These limits apply when the step box loses the focus. Until then its text may hold a value
    // outside them, as acceleratorSeesTypedStep shows with 50.
    QCOMPARE(Step()->MinValue(), -10);
    QCOMPARE(Step()->MaxValue(), 10);
}

void TestForm::captionsFit() {
    for (auto* label : form->findChildren<QLabel*>()) {
        QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                 qPrintable(label->objectName()));
        QVERIFY2(form->rect().contains(label->geometry()), qPrintable(label->objectName()));
    }
    for (auto* button : form->findChildren<TButton*>()) {
        // The ampersand only marks the accelerator letter and is not drawn, so it must not count
        // towards the width. The copy leaves the button's own caption untouched.
        const QString caption = QString(button->text()).remove(u'&');
        // At least 8 pixels of the button's width must stay clear of the caption: on a button 100
        // pixels wide the caption may take 92.
        QVERIFY2(button->fontMetrics().horizontalAdvance(caption) + 8 <= button->width(),
                 qPrintable(button->objectName()));
    }
}

void TestForm::tabOrder() {
    // The design's order, once round and back to the start; the step box takes the focus in its
    // edit line.
    QList<QWidget*> expected;
    // Collects the controls by tab number, from 0 up to the first number no control has. A gap in
    // the numbering ends the list early, and the size check below then fails: with number 5
    // missing, only 5 of the 8 would be found.
    for (int turn = 0;; ++turn) {
        const auto* control =
            std::find_if(vridomat::design::kControls.begin(), vridomat::design::kControls.end(),
                         [turn](const auto& c) { return c.tabOrder == turn; });
        if (control == vridomat::design::kControls.end()) {
            break;
        }
        // The name is passed as pointer and length, so it need not end in a zero byte.
        auto* widget = form->findChild<QWidget*>(
            QString::fromLatin1(control->name.data(), control->name.size()));
        expected.append(widget == Step() ? StepEditor() : widget);
    }
    QCOMPARE(expected.size(), 8);
    // The input box closes the circle, making nine entries. The loop below presses Tab eight
    // times, and the last press must come back to where it started.
    expected.append(Input());
    Input()->setFocus();
    QList<QWidget*> visited = {QApplication::focusWidget()};
    for (int i = 1; i < expected.size(); ++i) {
        // Each key goes to whichever widget has the focus at that moment, so one wrong step shifts
        // all the entries after it and the comparison shows where the order broke.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget());
    }
    QCOMPARE(visited, expected);
}

void TestForm::acceleratorsPressTheirButtons_data() {
    QTest::addColumn<char>("letter");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("open");
    // The test starts each row with A typed in the input box, utdata selected in the output box
    // and X on the clipboard. A row states what each holds afterwards, so it also shows what its
    // button must leave alone.
    QTest::newRow("T: Töm textrutor") << 't' << ""
                                      << ""
                                      << "X" << true;
    // A becomes B because a new form has step 1.
    QTest::newRow("K: Konvertera") << 'k' << "A"
                                   << "B"
                                   << "X" << true;
    QTest::newRow("A: Avsluta") << 'a' << "A"
                                << "utdata"
                                << "X" << false;
    QTest::newRow("O: Kopiera") << 'o' << "A"
                                << "utdata"
                                << "utdata" << true;
    // The pasted X lands after the A, where typing left the cursor.
    QTest::newRow("I: Klistra in") << 'i' << "AX"
                                   << "utdata"
                                   << "X" << true;
}

void TestForm::acceleratorsPressTheirButtons() {
    // Alt with the letter marked in a button's caption presses that button, from the input box.
    QFETCH(char, letter);
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QString, clipboard);
    QFETCH(bool, open);
    QApplication::clipboard()->setText("X");
    Output()->SetText("utdata");
    // Kopiera copies only a selection, so the output must be selected for the O row to change the
    // clipboard.
    Output()->selectAll();
    Input()->setFocus();
    QTest::keyClicks(Input(), "A");
    QTest::keyClick(Input(), letter, Qt::AltModifier);
    QCOMPARE(Input()->Text(), input);
    QCOMPARE(Output()->Text(), output);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    // Closing hides the form without destroying it, which is why the boxes can still be read in
    // the row for Avsluta.
    QCOMPARE(form->isVisible(), open);
}

// The columns of an image where it differs from another of the same size, as [first, last].
std::pair<int, int> DifferingColumns(const QImage& image, const QImage& other) {
    // These starting values make equal images give [width, -1]. The width callers compute, last -
    // first + 1, is then negative: for 200 columns it is -1 - 200 + 1 = -200.
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != other.pixel(x, y)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

// How wide a text's ink is, drawn alone in a font.
int InkWidth(const QString& text, const QFont& font) {
    QImage alone(200, 50, QImage::Format_RGB32);
    alone.fill(Qt::white);
    // Taken before anything is painted. QImage shares its pixels until one copy is written to, so
    // painting on alone leaves this one white.
    QImage blank = alone;
    QPainter painter(&alone);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Starting 10 pixels in leaves room for ink that reaches left of the drawing position, which
    // would be cut off at column 0.
    painter.drawText(10, 35, text);
    painter.end();
    const auto [first, last] = DifferingColumns(alone, blank);
    return last - first + 1;
}

void TestForm::stepValueDrawnUnderStyle_data() {
    QTest::addColumn<QString>("style");
    for (const char* style : {"Fusion", "Windows", "Adwaita", "Adwaita-Dark",
                              "Adwaita-HighContrast", "Adwaita-HighContrastInverse"}) {
        QTest::newRow(style) << style;
    }
}

void TestForm::stepValueDrawnUnderStyle() {
    QFETCH(QString, style);
    // Style names are matched without regard to case, as QStyleFactory itself does when it creates
    // one. A style that is not there skips its row instead of failing it.
    if (!QStyleFactory::keys().contains(style, Qt::CaseInsensitive)) {
        QSKIP(qPrintable("the style " + style + " is not installed (Debian: adwaita-qt6)"));
    }
    const QString before = QApplication::style()->name();
    // Puts the old style back on every way out, including the return inside a failed check. It is
    // declared before the form below, so it runs after that form is destroyed.
    const auto restore = qScopeGuard([before] { QApplication::setStyle(before); });
    // Set before the form is built, so that its constructor already sees the style under test.
    QApplication::setStyle(style);
    TForm1 styled;
    styled.show();
    QVERIFY(QTest::qWaitForWindowExposed(&styled));
    auto* box = styled.findChild<TSpinEdit*>("SpinEdit1");
    auto* editor = box->findChild<QLineEdit*>("editor");

    // The widest value is drawn whole: where it differs from the empty box is as wide as its ink.
    const QString widest = "-10";
    editor->setText(widest);
    // Grabs the whole step box and not just its edit line, so that anything a style lays over the
    // digits hides them here too. The frame and buttons are the same in both pictures and drop out
    // of the comparison.
    const QImage shown = box->grab().toImage();
    editor->clear();
    const QImage empty = box->grab().toImage();
    const auto [first, last] = DifferingColumns(shown, empty);
    // Columns 4 to 18, for example, make 18 - 4 + 1 = 15, which passes for ink up to 15 pixels
    // wide. Measuring in the editor's own font keeps the two widths comparable.
    QVERIFY2(last - first + 1 >= InkWidth(widest, editor->font()),
             qPrintable(QString("drawn over columns %1 to %2").arg(first).arg(last)));

    // The box overlaps no other control and stays in the window.
    for (const QWidget* other : styled.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Only direct children of the form are compared, so the box's own edit line, which
        // naturally lies within it, is not taken for an overlap.
        QVERIFY2(other == box || !other->geometry().intersects(box->geometry()),
                 qPrintable(other->objectName()));
    }
    QVERIFY(styled.rect().contains(box->geometry()));
}

void TestForm::startState() {
    QCOMPARE(Input()->Text(), QString());
    QCOMPARE(Output()->Text(), QString());
    QCOMPARE(Step()->Text(), QString("1"));
    QCOMPARE(QApplication::focusWidget(), Input());
}

void TestForm::konverteraByClick() {
    QTest::keyClicks(Input(), "Abc xyz");
    Click("cmdKonvertera");
    // Every character above 32 moves up one code and the space stays: z is 122 and becomes 123,
    // which is the opening brace.
    QCOMPARE(Output()->Text(), QString("Bcd yz{"));
    QCOMPARE(Input()->Text(), QString("Abc xyz"));
    QCOMPARE(QApplication::focusWidget(), Find<QWidget>("cmdKonvertera"));
}

void TestForm::konvertera_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("output");
    // output is what Text() returns, with the real control characters. shown is what the document
    // holds for display, where they are replaced by their pictures and each line end is one line
    // feed.
    QTest::addColumn<QString>("shown");

    QTest::newRow("empty input empties output") << ""
                                                << "1"
                                                << ""
                                                << "";
    // An empty step box counts as the lower limit: K is 75, and 75 - 10 = 65 is A.
    QTest::newRow("emptied step box is -10") << "Klm"
                                             << ""
                                             << "Abc"
                                             << "Abc";
    // Carriage return and line feed lie below 33 and stay put, so the line structure survives. The
    // letter å is 229 and becomes 232, è.
    QTest::newRow("lines stay lines") << "Rad ett\r\nRad två"
                                      << "3"
                                      << "Udg hww\r\nUdg wyè"
                                      << "Udg hww\nUdg wyè";
    QTest::newRow("swedish letters") << "åäö ÅÄÖ"
                                     << "-1"
                                     << "äãõ ÄÃÕ"
                                     << "äãõ ÄÃÕ";
    // The no-break space is 160, above the fixed range, so unlike the ordinary space it moves: 160
    // + 1 = 161 is the inverted exclamation mark.
    QTest::newRow("no-break space is shifted") << "a\u00A0b"
                                               << "1"
                                               << "b¡c"
                                               << "b¡c";
    // Ж has no place in the single-byte set that is shifted, so it passes through unchanged while
    // its neighbours move.
    QTest::newRow("cyrillic kept in place") << "aЖb"
                                            << "1"
                                            << "bЖc"
                                            << "bЖc";
    // Codes wrap at 256: ö is 246, and 246 + 10 gives 0. The zero must stay in the text and must
    // not end it, so the K after it is still expected.
    QTest::newRow("zero byte shown, nothing cut")
        << "öA"
        << "10" << QString(QChar(0)) + "K" << QString("\u2400K");
    // Several marks fall into the control range here: the exclamation mark is 33 and gives 26, the
    // quotation mark 34 gives 27. Each must come back from Text() as itself and appear as its own
    // picture.
    QTest::newRow("shifted down to U+001A, the control a kept character once stood for")
        << "Hej! \"Åsa\" #1 $5"
        << "-7" << QString("A^c\x1A \x1B¾lZ\x1B \x1C* \x1D.")
        << QString("A^c\u241A \u241B¾lZ\u241B \u241C* \u241D.");
    // Ã is 195, and 195 - 185 = 10 is a line feed. With no carriage return before it, Text() must
    // return it alone and not as a pair.
    QTest::newRow("lone line feed keeps its line") << "Ã"
                                                   << "-185"
                                                   << "\n"
                                                   << "\n";
}

void TestForm::konvertera() {
    QFETCH(QString, input);
    QFETCH(QString, step);
    QFETCH(QString, output);
    QFETCH(QString, shown);

    // An old result is put there first, so the row with empty input proves that the output is
    // really emptied.
    Output()->SetText("gammalt resultat");
    Input()->SetText(input);
    Find<QLineEdit>("editor")->setText(step);
    // Calls the handler directly, so the focus does not move and the step is not clamped. That is
    // what lets the row with step -185 reach the conversion.
    form->cmdKonverteraClick(nullptr);
    QCOMPARE(Output()->Text(), output);
    // toRawText is used because toPlainText would turn no-break spaces into ordinary ones. It
    // marks paragraph ends with U+2029, which is changed to a line feed for comparison.
    QCOMPARE(Output()->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n'), shown);
}

void TestForm::konverteraTwiceKeepsSelection() {
    Input()->SetText("Ett längre stycke text");
    Click("cmdKonvertera");
    QTextCursor selection = Output()->textCursor();
    selection.setPosition(4);
    selection.setPosition(10, QTextCursor::KeepAnchor);
    // textCursor() hands out a copy, so a changed selection takes effect only when it is set back.
    Output()->setTextCursor(selection);
    Click("cmdKonvertera");
    // The second conversion gives the same text, and the user's selection from 4 to 10 must
    // survive it.
    QCOMPARE(Output()->textCursor().selectionStart(), 4);
    QCOMPARE(Output()->textCursor().selectionEnd(), 10);
}

void TestForm::wrapsAtWordBoundaries_data() {
    QTest::addColumn<QString>("text");
    // Long enough to fill many rows, with a space after every word, the last one included.
    const QString words = QString("Smörgåsbord är gott och en rad till ").repeated(20);
    const QString longWord = "Ord" + QString(200, u'y');
    // One word far wider than either box, so it has to be broken. The two rows that use it check
    // that the paragraph after or before it still wraps between words.
    const QString enormous(5000, u'x');
    QTest::newRow("words") << words;
    QTest::newRow("a word longer than a line among words") << words + longWord + " " + words;
    QTest::newRow("words on the line after an enormous word") << enormous + "\r\n" + words;
    QTest::newRow("words on the line before an enormous word") << words + "\r\n" + enormous;
}

void TestForm::wrapsAtWordBoundaries() {
    QFETCH(QString, text);
    for (TMemo* box : {Input(), Output()}) {
        box->SetText(text);
        const QFontMetricsF metrics(box->font());
        for (QTextBlock block = box->document()->firstBlock(); block.isValid();
             block = block.next()) {
            box->document()->documentLayout()->blockBoundingRect(block); // laid out, as drawn
            const QString line = block.text();
            const QTextLayout* rows = block.layout();
            for (int i = 0; i < rows->lineCount(); ++i) {
                const QTextLine row = rows->lineAt(i);
                // No row may hold more text than its width, since the boxes have no scroll bars to
                // reach the rest.
                QVERIFY(row.naturalTextWidth() <= row.width());
                const int end = row.textStart() + row.textLength();
                // The last row of a paragraph, and a row ending in a space, need no further check.
                // The last row is tested first, because an empty paragraph ends at 0 and must not
                // read line[-1].
                if (i + 1 == rows->lineCount() || line[end - 1] == u' ') {
                    continue;
                }
                // A break inside a word: only a word wider than the box is broken, and then
                // at the box's edge.
                const auto from = line.lastIndexOf(u' ', end - 1) + 1;
                // If the broken word is the last one, there is no later space: to is -1 and mid
                // takes the rest of the line. In "ab cdef" broken at end 5, from is 3 and the word
                // is "cdef".
                const auto to = line.indexOf(u' ', end);
                const QString word = line.mid(from, to < 0 ? -1 : to - from);
                QVERIFY2(metrics.horizontalAdvance(word) > row.width(), qPrintable(word));
                // The next character would not have fitted, which shows that the row was filled
                // before the word was broken.
                QVERIFY(row.naturalTextWidth() + metrics.horizontalAdvance(line[end]) >
                        row.width());
            }
        }
    }
}

void TestForm::acceleratorSeesTypedStep() {
    Input()->SetText("A");
    TypeStep("50");
    // The accelerator presses the button without taking the focus from the step box, so the value
    // is used as typed: 65 + 50 = 115, the letter s.
    QTest::keyClick(StepEditor(), Qt::Key_K, Qt::AltModifier);
    QCOMPARE(Output()->Text(), QString("s")); // 'A' + 50
    QCOMPARE(Step()->Text(), QString("50"));
    QCOMPARE(QApplication::focusWidget(), StepEditor());
    // Leaving the box is what clamps the value, from 50 down to 10.
    QTest::keyClick(StepEditor(), Qt::Key_Tab);
    QCOMPARE(Step()->Text(), QString("10"));
}

void TestForm::clickSeesClampedStep() {
    Input()->SetText("A");
    TypeStep("50");
    Click("cmdKonvertera");
    // Here the focus moves to the button first, so the clamped step is used: 65 + 10 = 75, the
    // letter K.
    QCOMPARE(Output()->Text(), QString("K"));
    QCOMPARE(Step()->Text(), QString("10"));
}

void TestForm::keysPressButtons_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("converts");
    // How many beeps the key may cause. Only Enter in the step box is refused aloud; the other
    // rows must stay silent.
    QTest::addColumn<int>("beepCount");

    const int none = Qt::NoModifier;
    const int alt = Qt::AltModifier;
    QTest::newRow("enter on focused button")
        << "cmdKonvertera" << int(Qt::Key_Return) << none << true << 0;
    QTest::newRow("keypad enter on focused button")
        << "cmdKonvertera" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << 0;
    QTest::newRow("space on focused button")
        << "cmdKonvertera" << int(Qt::Key_Space) << none << true << 0;
    // While a button has the focus, a letter alone works as an accelerator for another button. In
    // the input box the same key must type, as a later row checks.
    QTest::newRow("letter alone on other button")
        << "cmdAvsluta" << int(Qt::Key_K) << none << true << 0;
    QTest::newRow("alt letter from input box") << "mmoOkrypt" << int(Qt::Key_K) << alt << true << 0;
    QTest::newRow("letter alone in input box types")
        << "mmoOkrypt" << int(Qt::Key_K) << none << false << 0;
    QTest::newRow("enter in step box refused")
        << "editor" << int(Qt::Key_Return) << none << false << 1;
    QTest::newRow("escape on button")
        << "cmdKonvertera" << int(Qt::Key_Escape) << none << false << 0;
    QTest::newRow("enter in output box") << "mmoKrypt" << int(Qt::Key_Return) << none << false << 0;
}

void TestForm::keysPressButtons() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, converts);
    QFETCH(int, beepCount);

    Input()->SetText("A");
    auto* target = form->findChild<QWidget*>(focus);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The step is 1, so a pressed Konvertera turns A into B. Otherwise the output stays as empty
    // as it was in the new form.
    QCOMPARE(Output()->Text(), converts ? QString("B") : QString());
    QCOMPARE(QApplication::focusWidget(), target);
    QCOMPARE(beeps, beepCount);
}

void TestForm::tomEmptiesBoth() {
    Input()->SetText("Något");
    Click("cmdKonvertera");
    TypeStep("-3");
    Click("cmdErase");
    QCOMPARE(Input()->Text(), QString());
    QCOMPARE(Output()->Text(), QString());
    // Töm clears only the two text boxes; the typed step stays.
    QCOMPARE(Step()->Text(), QString("-3"));
}

void TestForm::kopieraCopiesSelectionExactly() {
    // A NUL goes to the clipboard as its picture, since readers of a clipboard end the text there.
    const QString result = QString("a") + QChar(1) + QChar(0) + "\u00A0b\r\nc\rd";
    Output()->SetText(result);
    // In the document the two low bytes are shown as pictures, the pair \r\n is one paragraph
    // break, and a carriage return standing alone is a picture too. Each takes one position, which
    // the selection below relies on.
    QCOMPARE(Output()->document()->toRawText(), QString("a\u2401\u2400\u00A0b\u2029c\u240Dd"));
    Output()->selectAll();
    Click("cmdKopiera");
    // Byte 1 is copied as the real character and not as its picture, and so is the lone carriage
    // return. The paragraph break arrives as a plain line feed.
    QCOMPARE(QApplication::clipboard()->text(), QString("a") + QChar(1) + "\u2400\u00A0b\nc\rd");

    QTextCursor part = Output()->textCursor();
    part.setPosition(3); // after the symbols for bytes 1 and 0
    // Positions 3 to 7 cover the no-break space, b, the paragraph break and c, and stop just
    // before the carriage return's picture.
    part.setPosition(7, QTextCursor::KeepAnchor);
    Output()->setTextCursor(part);
    Click("cmdKopiera");
    QCOMPARE(QApplication::clipboard()->text(), QString("\u00A0b\nc"));

    // A selection ending between the halves of a character beyond the Basic Multilingual Plane
    // copies the whole character.
    Output()->SetText(QString::fromUtf8("x😀y"));
    part.setPosition(0);
    // The x is unit 0 and the emoji units 1 and 2, so position 2 lies between its halves.
    part.setPosition(2, QTextCursor::KeepAnchor);
    Output()->setTextCursor(part);
    Click("cmdKopiera");
    QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf8("x😀"));
}

void TestForm::kopieraWithoutSelectionKeepsClipboard() {
    QApplication::clipboard()->setText("förut");
    Output()->SetText("resultat");
    Click("cmdKopiera");
    QCOMPARE(QApplication::clipboard()->text(), QString("förut"));
}

void TestForm::selectionHiddenButKeptWhileUnfocused() {
    Output()->SetText(QString(40, u'M'));
    Output()->setFocus();
    Output()->selectAll();
    // The colour for the active window, which a focused box paints behind selected text. One pixel
    // of exactly this colour counts as a visible selection.
    const QColor highlight = Output()->palette().color(QPalette::Active, QPalette::Highlight);
    const auto showsHighlight = [&] {
        const QImage image = Output()->viewport()->grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == highlight) {
                    return true;
                }
            }
        }
        return false;
    };
    QVERIFY(showsHighlight());
    Input()->setFocus();
    QVERIFY(!showsHighlight());
    // Only the drawing changes. The selection itself must remain, because clicking Kopiera takes
    // the focus from the output box before the text is copied.
    QVERIFY(Output()->textCursor().hasSelection());
}

void TestForm::shiftF10OpensContextMenu_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("text to change") << "mmoOkrypt";
    QTest::newRow("changed text") << "mmoKrypt";
    QTest::newRow("step box") << "editor";
}

void TestForm::shiftF10OpensContextMenu() {
    QFETCH(QString, box);
    // Looked up as a plain QWidget, since the rows name both memos and the step box's edit line.
    auto* control = Find<QWidget>(box.toLatin1().constData());
    control->setFocus();
    QTest::keyClick(control, Qt::Key_F10, Qt::ShiftModifier);
    // The menu may open only after the key event has returned, so this keeps checking while events
    // are handled.
    QTRY_VERIFY2(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr,
                 "no context menu opened");
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(!menu->actions().isEmpty());
    // An open popup takes the mouse and keyboard for itself, so it must be gone before the next
    // test sends keys.
    menu->close();
}

void TestForm::outputIsReadOnlyButSelectable() {
    Output()->SetText("fast");
    Output()->setFocus();
    QTest::keyClicks(Output(), "xyz");
    QCOMPARE(Output()->Text(), QString("fast"));
    // Home and then Shift+End select the line from the keyboard, which a read-only box must still
    // allow.
    QTest::keyClick(Output(), Qt::Key_Home);
    QTest::keyClick(Output(), Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(Output()->textCursor().selectedText(), QString("fast"));

    // Screen readers and other assistive programs may edit the text to change, but not this box.
    QAccessibleInterface* output = QAccessible::queryAccessibleInterface(Output());
    QVERIFY(output->state().readOnly);
    // Without this interface an assistive program has no way to edit the text in place. The
    // setText call below tries the other route, setting the value, which must change nothing
    // either.
    QVERIFY(!output->editableTextInterface());
    output->setText(QAccessible::Value, "utifrån");
    QCOMPARE(Output()->Text(), QString("fast"));
    QAccessibleInterface* input = QAccessible::queryAccessibleInterface(Input());
    QVERIFY(input->editableTextInterface());
    // Replacing the empty range from 0 to 0 amounts to inserting at the start.
    input->editableTextInterface()->replaceText(0, 0, "abc");
    QCOMPARE(Input()->Text(), QString("abc"));
}

void TestForm::klistraInReplacesSelection() {
    QApplication::clipboard()->setText("Hej\nvärlden");
    Input()->SetText("ABCD");
    QTextCursor selection = Input()->textCursor();
    selection.setPosition(1);
    selection.setPosition(3, QTextCursor::KeepAnchor);
    Input()->setTextCursor(selection);
    Click("cmdKlistrain");
    // Positions 1 to 3 held BC, which the clipboard's text replaces. Its single line feed comes
    // back from Text() as \r\n.
    QCOMPARE(Input()->Text(), QString("AHej\r\nvärldenD"));
    QCOMPARE(Output()->Text(), QString());
}

void TestForm::undoTakesBackOnlyThePaste_data() {
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Klistra in") << true;
    QTest::newRow("Ctrl+V") << false;
}

// Typing and then pasting are two steps for Ctrl+Z, as in every other text box: the first undo
// takes back the paste and leaves what was typed.
void TestForm::undoTakesBackOnlyThePaste() {
    QFETCH(bool, byButton);
    QApplication::clipboard()->setText("XYZ");
    Input()->setFocus();
    // The three typed letters form one undo step, which is why the second Ctrl+Z below empties the
    // box at once.
    QTest::keyClicks(Input(), "Abc");
    if (byButton) {
        QTest::keyClick(Input(), Qt::Key_I, Qt::AltModifier);
    } else {
        QTest::keyClick(Input(), Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(Input()->Text(), QString("AbcXYZ"));
    QTest::keyClick(Input(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Input()->Text(), QString("Abc"));
    QTest::keyClick(Input(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Input()->Text(), QString());
}

void TestForm::klistraInIgnoresPictures() {
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The clipboard now offers a picture and no text, and Klistra in must then leave the box as it
    // is.
    QApplication::clipboard()->setImage(picture);
    Input()->SetText("kvar");
    Click("cmdKlistrain");
    QCOMPARE(Input()->Text(), QString("kvar"));
}

void TestForm::avslutaClosesWindow() {
    Input()->SetText("osparad text");
    Click("cmdAvsluta");
    QVERIFY(!form->isVisible());
    // Closing the only window ends the program; the end-to-end test sees it exit.
    QVERIFY(form->testAttribute(Qt::WA_QuitOnClose));
}

void TestForm::errorIsShownInBox_data() {
    QTest::addColumn<bool>("outOfMemory");
    QTest::addColumn<QString>("message");
    // The message is an exception's own text, with a letter outside ASCII that must come through
    // intact. In the next row bad_alloc's text is not used, and a fixed Swedish sentence takes its
    // place.
    QTest::newRow("own message") << false << "Urklippet är upptaget";
    QTest::newRow("out of memory in Swedish") << true << "Minnet räcker inte för den här texten.";
}

void TestForm::errorIsShownInBox() {
    QFETCH(bool, outOfMemory);
    QFETCH(QString, message);
    QStringList shown;
    // Collects title and text in shown in place of a box that someone would have to close.
    vridomat::ui::ReplaceErrorBox(
        [&](QWidget*, const QString& title, const QString& text) { shown << title << text; });
    vridomat::ui::RunShowingErrors(form, [&] {
        if (outOfMemory) {
            throw std::bad_alloc();
        }
        throw std::runtime_error("Urklippet är upptaget");
    });
    // The function refers to the local list, so it must be removed before this test returns. It is
    // done ahead of the comparison, because a failing QCOMPARE returns at once.
    vridomat::ui::ReplaceErrorBox({});
    QCOMPARE(shown, (QStringList{"Vridomat", message}));
}

void TestForm::outOfMemoryLeavesBoxesAsTheyWere_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("Konvertera") << "cmdKonvertera";
    QTest::newRow("Klistra in") << "cmdKlistrain";
    QTest::newRow("Ctrl+V in the box") << "ctrl+v";
}

void TestForm::outOfMemoryLeavesBoxesAsTheyWere() {
    QFETCH(QString, command);
    // The output holds the result for the first text while the input holds another. A command that
    // got halfway would therefore leave a visible change in one of the boxes.
    Input()->SetText("Första");
    Click("cmdKonvertera");
    Input()->SetText("Andra");
    QApplication::clipboard()->setText("Urklipp");
    QStringList shown;
    vridomat::ui::ReplaceErrorBox(
        [&](QWidget*, const QString& title, const QString& text) { shown << title << text; });
    std::size_t asked = 0;
    // Answers no to each request for memory, so the command has to give up as if there were none,
    // without the test using any up. The size is noted to prove that the question was asked.
    vridomat::ui::ReplaceAllocationTrial([&](std::size_t bytes) {
        asked = bytes;
        return false;
    });
    if (command == "ctrl+v") {
        Input()->setFocus();
        QTest::keyClick(Input(), Qt::Key_V, Qt::ControlModifier);
    } else {
        Click(command.toLatin1().constData());
    }
    // Both replacements refer to local variables, so they are taken out before the first check
    // that could return.
    vridomat::ui::ReplaceAllocationTrial({});
    vridomat::ui::ReplaceErrorBox({});

    QCOMPARE(shown, (QStringList{"Vridomat", "Minnet räcker inte för den här texten."}));
    QVERIFY(asked > 0);
    QCOMPARE(Input()->Text(), QString("Andra"));
    // The text as Text() reports it and the text in the document are checked separately, so that
    // neither can change without the other.
    QCOMPARE(Input()->toPlainText(), QString("Andra"));
    // The result of Första at step 1, where ö, 246, becomes 247, the division sign.
    QCOMPARE(Output()->Text(), QString("G÷stub"));
    QCOMPARE(Output()->toPlainText(), QString("G÷stub"));
}

void TestForm::roomNeededGrowsWithTextAndLines() {
    const std::size_t oneLine = vridomat::ui::BytesToShow(QString(1000, u'a'));
    // QString stores two bytes for each unit, so 1000 letters need at least 2000 bytes before any
    // layout.
    QVERIFY(oneLine >= 2 * 1000);
    QString manyLines(1000, u'a');
    // Every second letter becomes a line feed, which gives 500 of them while the length stays
    // 1000. Any difference in the estimate then comes from the lines alone.
    for (qsizetype i = 1; i < manyLines.size(); i += 2) {
        manyLines[i] = u'\n';
    }
    // Each line must add more than 400 bytes on average, 200,000 in all, so that a text of many
    // short lines is not judged by its length only.
    QVERIFY(vridomat::ui::BytesToShow(manyLines) > oneLine + 400 * 500);
}

void TestForm::refusesToFillTheScreen_data() {
    QTest::addColumn<Qt::WindowState>("state");
    QTest::newRow("maximised") << Qt::WindowMaximized;
    QTest::newRow("fullscreen") << Qt::WindowFullScreen;
}

void TestForm::refusesToFillTheScreen() {
    QFETCH(Qt::WindowState, state);
    form->setWindowState(state);
    // A change of window state can take effect later through the window system, so the test waits
    // for the form to undo it.
    QTRY_VERIFY(!(form->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)));
    // The size is written out here, while windowSettings takes it from the design. A change of the
    // design's size must be made here too.
    QCOMPARE(form->size(), QSize(425, 235));
    QVERIFY(form->isVisible());
}

void TestForm::qtTextsAreSwedish() {
    const QStringList english = {"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"};
    for (TMemo* box : {Input(), Output()}) {
        // The caller owns the menu that createStandardContextMenu returns.
        std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
        QVERIFY(!menu->actions().isEmpty());
        for (const QAction* action : menu->actions()) {
            // Drops the accelerator mark and the shortcut after the tab, so "&Undo" with Ctrl+Z
            // behind it is compared as "Undo". Separators have empty text and match nothing in the
            // list.
            const QString text = action->text().remove('&').section('\t', 0, 0);
            QVERIFY2(!english.contains(text), qPrintable(box->objectName() + ": " + text));
        }
    }
}

void TestForm::controlPicturesHaveGlyphs() {
    // Laid out in the output box's font with the system's fallbacks, as the box draws them; a
    // glyph index of 0 is the empty box of a missing character.
    QString pictures;
    // The 32 pictures for codes 0 to 31. With the one for delete, U+2421, there are 33.
    for (char16_t c = 0x2400; c <= 0x241F; ++c) {
        pictures.append(QChar(c));
    }
    pictures.append(QChar(0x2421));
    QTextLayout layout(pictures, Output()->font());
    // glyphRuns gives nothing until a line has been laid out between beginLayout and endLayout.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    qsizetype glyphs = 0;
    // A run holds the glyphs of one font, so pictures taken from fallback fonts come in runs of
    // their own, and the message can name the font that failed.
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (const quint32 index : run.glyphIndexes()) {
            QVERIFY2(index != 0, qPrintable(run.rawFont().familyName()));
            ++glyphs;
        }
    }
    // A picture that yielded no glyph at all would slip past the loop, and the count catches it.
    QCOMPARE(glyphs, pictures.size());
}

void TestForm::controlPicturesToldApart() {
    // Each picture drawn as the output box draws it, in its font with the fallbacks, at its size,
    // dark where a pixel is darker than half grey. Each must take some ink, and each pair differ
    // in some pixels: FreeFont's pictures are specks of five pixels, ␡ and ␍ three apart.
    const auto draw = [this](char16_t c) {
        // One canvas size for every picture: each gives 40 * 24 = 960 flags in the same order, so
        // equal indexes mean the same pixel.
        QImage image(40, 24, QImage::Format_Grayscale8);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(Output()->font());
        painter.drawText(QPoint(2, 18), QString(QChar(c)));
        // The painter must be finished before the image's pixels are read.
        painter.end();
        std::vector<bool> dark;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                dark.push_back(qGray(image.pixel(x, y)) < 128);
            }
        }
        return dark;
    };
    // Both minimums start at the largest int, so the first picture and the first pair set them.
    int leastInk = INT_MAX;
    int leastApart = INT_MAX;
    std::vector<std::vector<bool>> drawn;
    // The range runs through U+2421 and, unlike the one in controlPicturesHaveGlyphs, takes in
    // U+2420 as well, which makes 34 pictures.
    for (char16_t c = 0x2400; c <= 0x2421; ++c) {
        const std::vector<bool> dark = draw(c);
        leastInk =
            std::min<int>(leastInk, static_cast<int>(std::count(dark.begin(), dark.end(), true)));
        // Each picture is compared only with those drawn before it, so every pair is met once: 34
        // * 33 / 2 = 561 comparisons.
        for (const std::vector<bool>& other : drawn) {
            int apart = 0;
            for (std::size_t i = 0; i < dark.size(); ++i) {
                apart += dark[i] != other[i] ? 1 : 0;
            }
            leastApart = std::min(leastApart, apart);
        }
        drawn.push_back(dark);
    }
    // The limits, 4 dark pixels here and 2 apart below, lie just under the five and three noted
    // for the faintest font, so that font still passes while a blank or duplicate picture fails.
    QVERIFY2(leastInk >= 4,
             qPrintable(QStringLiteral("a picture of %1 dark pixels").arg(leastInk)));
    QVERIFY2(leastApart >= 2,
             qPrintable(QStringLiteral("two pictures %1 dark pixels apart").arg(leastApart)));
}

int main(int argc, char* argv[]) {
    // Must exist before any widget, font or clipboard is used, and it outlives the test object
    // declared after it.
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName("Vridomat");
    // Loaded once, before the first form is made. qtTextsAreSwedish checks the result in the
    // memos' menus.
    vridomat::ui::LoadSwedishQtTexts(application);
    TestForm test;
    // The result is the number of failed tests, so the program exits with 0 only when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_form.moc"
