// SPDX-License-Identifier: GPL-3.0-or-later
// The main window, TForm1, built from its Qt Designer form Unit1.ui.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TForm1;
}

// The one main window: the text to change above, the changed text below, the step box and the
// five commands. It keeps no state of its own; the texts, selections and step live in its
// controls.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

public slots:
    void cmdEraseClick(QObject* Sender);
    void cmdAvslutaClick(QObject* Sender);
    void cmdKopieraClick(QObject* Sender);
    void cmdKonverteraClick(QObject* Sender);
    void cmdKlistrainClick(QObject* Sender);

private:
    void FitStepBox();

    // The controls, made from the form Unit1.ui and named as in the design; others find them
    // by those names, as the tests do.
    std::unique_ptr<Ui::TForm1> ui;
};
