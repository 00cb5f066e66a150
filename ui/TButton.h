// SPDX-License-Identifier: GPL-3.0-or-later
// The window's push button.
#pragma once

#include <QPushButton>

// A push button as the window's buttons are: never a default button, and pressed at once by its
// accelerator, so that the command reads the step box as it is typed. A press, by the mouse, by
// Space, or by any key the form model routes to it, is reported by OnClick with the button as
// sender.
class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent = nullptr);

signals:
    void OnClick(QObject* Sender);

protected:
    bool event(QEvent* event) override;
};
