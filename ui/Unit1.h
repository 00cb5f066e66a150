// SPDX-License-Identifier: GPL-3.0-or-later
// The main window, TForm1, built from its Qt Designer form Unit1.ui.
#pragma once

#include "ui_Unit1.h"

#include <QWidget>

// The one main window: the text to change above, the changed text below, the step box and the
// five commands. It keeps no state of its own; the texts, selections and step live in its
// controls.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    Ui::TForm1 ui;

public slots:
    void cmdEraseClick(QObject* Sender);
    void cmdAvslutaClick(QObject* Sender);
    void cmdKopieraClick(QObject* Sender);
    void cmdKonverteraClick(QObject* Sender);
    void cmdKlistrainClick(QObject* Sender);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The size the window is designed for, and the only one it keeps.
    QSize designSize_;
};
