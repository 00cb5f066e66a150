// SPDX-License-Identifier: GPL-3.0-or-later
// The main window, TForm1, built from the core's design table and bound to its form model.
#pragma once

#include "form.h"

#include <QHash>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <functional>

class TMemo;
class TSpinEdit;

// The one main window: the text to change above, the changed text below, the step box and the
// five commands. Its behaviour is the form model's; this makes the controls of the design, gives
// the model Qt's events and carries out on Qt's widgets what the model asks (FormControls). It
// keeps no state of its own: the texts, selections and step live in its controls.
class TForm1 : public QWidget, private vridomat::FormControls {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Shows a failure as a command's is shown.
    void ReportFailure(const std::exception& error) { model_.ReportFailure(error); }
    // The sound for a refused key; QApplication::beep() unless a test listens instead.
    void SetBeep(std::function<void()> beep);

public slots:
    void cmdEraseClick(QObject* Sender);
    void cmdAvslutaClick(QObject* Sender);
    void cmdKopieraClick(QObject* Sender);
    void cmdKonverteraClick(QObject* Sender);
    void cmdKlistrainClick(QObject* Sender);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeControls();
    void FitStepBox();
    TMemo* Memo(vridomat::Id box) const;

    std::u16string Text(vridomat::Id box) override;
    void SetText(vridomat::Id box, std::u16string_view shown) override;
    bool EditedSinceSet(vridomat::Id box) override;
    vridomat::Selection SelectionOf(vridomat::Id box) override;
    void SelectAll(vridomat::Id box) override;
    void Focus(vridomat::Id control) override;
    void PutOnClipboard(std::u16string_view text) override;
    bool PasteAtCaret(vridomat::Id box) override;
    void Announce(std::u16string_view message) override;
    void Beep() override;
    void Close() override;
    void ShowError(std::u16string_view title, std::u16string_view message) override;
    void StartRepeatTimer(int milliseconds) override;
    void StopRepeatTimer() override;

    vridomat::FormModel model_;
    // The controls the model names, made from the design and named as there; others find them
    // by those names, as the tests do.
    TMemo* mmoOkrypt_ = nullptr;
    TMemo* mmoKrypt_ = nullptr;
    TSpinEdit* SpinEdit1_ = nullptr;
    // The widget that takes each control's keys (the step box's edit line for the step box).
    QHash<QObject*, vridomat::Id> keyTakers_;
    QTimer repeat_;
    std::function<void()> beep_;
};
