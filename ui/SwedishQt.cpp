// SPDX-License-Identifier: GPL-3.0-or-later
// Loads Qt's own Swedish texts, whatever the desktop's language.
#include "SwedishQt.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vridomat::ui {

namespace {

// Debian's Qt 6 has no Swedish catalogue for the text boxes' context menus or the standard
// buttons, so the texts the window shows are translated here, in Qt's own contexts.
class WindowTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override {
        static const QHash<QByteArray, QString> editing = {
            {"&Undo", QStringLiteral("&Ångra")},
            {"&Redo", QStringLiteral("&Gör om")},
            {"Cu&t", QStringLiteral("Klipp &ut")},
            {"&Copy", QStringLiteral("&Kopiera")},
            {"Copy &Link Location", QStringLiteral("Kopiera &länkadress")},
            {"&Paste", QStringLiteral("Klistra &in")},
            {"Delete", QStringLiteral("Ta bort")},
            {"Select All", QStringLiteral("Markera allt")},
        };
        static const QHash<QByteArray, QString> buttons = {
            {"OK", QStringLiteral("OK")},
            {"Cancel", QStringLiteral("Avbryt")},
            {"Close", QStringLiteral("Stäng")},
        };
        const QByteArray where(context);
        if (where == "QWidgetTextControl" || where == "QLineEdit") {
            return editing.value(QByteArray(sourceText));
        }
        if (where == "QPlatformTheme") {
            return buttons.value(QByteArray(sourceText));
        }
        return {};
    }
};

} // namespace

bool LoadSwedishQtTexts(QCoreApplication& application, const QString& catalogueFolder) {
    // Qt's own catalogue, for what else of Qt's may show, where it is installed.
    auto* catalogue = new QTranslator(&application);
    if (catalogue->load(QLocale(QLocale::Swedish, QLocale::Sweden), "qt", "_",
                        catalogueFolder.isEmpty()
                            ? QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                            : catalogueFolder)) {
        QCoreApplication::installTranslator(catalogue);
    } else {
        delete catalogue;
    }
    // Installed last, so asked first.
    return QCoreApplication::installTranslator(new WindowTexts(&application));
}

} // namespace vridomat::ui
