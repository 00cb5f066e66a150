// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts in the window are Swedish even where Qt's Swedish catalogue is not installed.
#include "SwedishQt.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestSwedishQt : public QObject {
    Q_OBJECT

private slots:
    void contextMenusWithoutQtsCatalogue_data();
    void contextMenusWithoutQtsCatalogue();
};

namespace {

// The menu's entries as a user reads them: without the mnemonic's '&' and the shortcut.
QStringList Entries(const QMenu& menu) {
    QStringList entries;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            entries << action->text().remove('&').section('\t', 0, 0);
        }
    }
    return entries;
}

} // namespace

void TestSwedishQt::contextMenusWithoutQtsCatalogue_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("expected");
    const QStringList editing = {"Ångra",      "Gör om",  "Klipp ut",    "Kopiera",
                                 "Klistra in", "Ta bort", "Markera allt"};
    QTest::newRow("text box") << "text" << editing;
    QTest::newRow("read-only text box") << "read-only" << QStringList{"Kopiera", "Markera allt"};
    QTest::newRow("the step box's line") << "line" << editing;
}

void TestSwedishQt::contextMenusWithoutQtsCatalogue() {
    QFETCH(QString, box);
    QFETCH(QStringList, expected);
    QLineEdit line;
    QPlainTextEdit text;
    text.setReadOnly(box == "read-only");
    // Declared after the boxes, so that it goes first: the menu is also the box's child.
    const std::unique_ptr<QMenu> menu(box == "line" ? line.createStandardContextMenu()
                                                    : text.createStandardContextMenu());
    QCOMPARE(Entries(*menu), expected);
}

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // An empty folder stands where Qt's catalogue would be, as on a system without it.
    const QTemporaryDir noCatalogue;
    if (!noCatalogue.isValid() ||
        !vridomat::ui::LoadSwedishQtTexts(application, noCatalogue.path())) {
        return 1;
    }
    TestSwedishQt test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_swedish_qt.moc"
