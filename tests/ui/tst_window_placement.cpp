// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowPlacement.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <memory>

// A window too large for its screen, as the window at twice the scale on a 640 × 480 screen is:
// made as large as the screen holds, with every control still there, in its Tab order, and
// scrolled into view as the Tab key reaches it. A fullscreen refused after the window manager
// has moved the window, however late the state comes after the move.
class TestWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void tooLargeWindowScrolls();
    void refusedStateAfterMove_data();
    void refusedStateAfterMove();
};

void TestWindowPlacement::tooLargeWindowScrolls() {
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize designed = room.size() * 2;
    auto window = std::make_unique<QWidget>();
    window->resize(designed);
    // Made in another order than their Tab order, which is the window's own.
    const QPoint corners[] = {{20, 20},
                              {designed.width() - 120, 20},
                              {designed.width() - 120, designed.height() - 60},
                              {20, designed.height() - 60}};
    QList<QPushButton*> buttons;
    for (const QPoint corner : corners) {
        auto* button = new QPushButton(QStringLiteral("Knapp"), window.get());
        button->setGeometry(QRect(corner, QSize(100, 40)));
        buttons.append(button);
    }
    QWidget::setTabOrder(buttons[0], buttons[3]);
    QWidget::setTabOrder(buttons[3], buttons[2]);
    QWidget::setTabOrder(buttons[2], buttons[1]);
    const QList<QPushButton*> tabOrder = {buttons[0], buttons[3], buttons[2], buttons[1]};

    new vridomat::ui::WindowPlacement(window.get(), QPoint(192, 106));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // Where it stands is the window manager's to show (tests/e2e/window_manager.sh).
    QVERIFY(window->width() <= room.width() && window->height() <= room.height());
    QCOMPARE(window->findChildren<QPushButton*>().size(), 4);
    auto* view = window->findChild<QScrollArea*>();
    QVERIFY(view != nullptr);
    buttons[0]->setFocus(Qt::TabFocusReason);
    for (QPushButton* expected : tabOrder) {
        QCOMPARE(QApplication::focusWidget(), expected);
        // In view: its middle inside the scroll area's viewport.
        const QPoint middle = expected->mapTo(view->viewport(), expected->rect().center());
        QVERIFY2(view->viewport()->rect().contains(middle), "a button out of view");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

void TestWindowPlacement::refusedStateAfterMove_data() {
    QTest::addColumn<int>("delay");
    QTest::addColumn<bool>("movedByUser");
    QTest::newRow("the state in the same moment as the move") << 0 << false;
    QTest::newRow("the state a tenth of a second after the move, on a loaded machine")
        << 100 << false;
    QTest::newRow("the state a quarter of a second after the move") << 250 << false;
    QTest::newRow("a move of the user's, long before the state") << 1000 << true;
}

void TestWindowPlacement::refusedStateAfterMove() {
    QFETCH(int, delay);
    QFETCH(bool, movedByUser);
    auto window = std::make_unique<QWidget>();
    window->resize(425, 235);
    new vridomat::ui::WindowPlacement(window.get(), QPoint(192, 106));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The first move shows the frame, and the window is placed again with it counted; then it
    // is left to settle there.
    window->move(window->pos() + QPoint(1, 1));
    QTest::qWait(700);
    const QPoint place = window->geometry().topLeft();

    // As IceWM makes a window fullscreen: moved into the screen's corner, then the state.
    window->move(0, 0);
    const QPoint moved = window->geometry().topLeft();
    QTest::qWait(delay);
    window->setWindowState(Qt::WindowFullScreen);
    QTRY_VERIFY(!(window->windowState() & Qt::WindowFullScreen));
    QTRY_COMPARE(window->geometry().topLeft(), movedByUser ? moved : place);
    QCOMPARE(window->size(), QSize(425, 235));
}

QTEST_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
