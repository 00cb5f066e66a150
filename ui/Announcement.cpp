// SPDX-License-Identifier: GPL-3.0-or-later
// A command's outcome told to a screen reader as a notification of the window's own.
#include "Announcement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace vridomat::ui {

namespace {

// A widget of no size, never drawn, that screen readers take for a notification: each time it
// is shown, Orca speaks its name. Qt 6.4 has no announcement of its own, and it reports a new
// description of a control as the control itself, which Orca cannot speak.
class Notice : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
};

QAccessibleInterface* AccessibleNotice(const QString& className, QObject* object) {
    if (className == QLatin1String(Notice::staticMetaObject.className())) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    }
    return nullptr;
}

} // namespace

void Announce(std::u16string_view message) {
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr) {
        return;
    }
    QWidget* window = focused->window();
    auto* notice = window->findChild<Notice*>(QString(), Qt::FindDirectChildrenOnly);
    if (notice == nullptr) {
        static const bool installed = [] {
            QAccessible::installFactory(&AccessibleNotice);
            return true;
        }();
        static_cast<void>(installed);
        notice = new Notice(window);
        notice->setGeometry(0, 0, 0, 0);
    }
    notice->setAccessibleName(
        QString::fromUtf16(message.data(), static_cast<qsizetype>(message.size())));
    // Shown again, so that the same message after the same command is heard again.
    notice->hide();
    notice->show();
}

} // namespace vridomat::ui

#include "Announcement.moc"
