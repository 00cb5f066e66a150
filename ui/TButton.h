// SPDX-License-Identifier: GPL-3.0-or-later
// The window's push button.
#pragma once

#include <QPushButton>

// A push button that behaves as the window's buttons must: it is never a default button, Enter
// and Space press it while it has the focus, its accelerator letter presses it at once without
// moving the focus, and while any button has the focus a letter alone presses the button that
// carries it. A press is reported by OnClick with the button as sender.
class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent = nullptr);

signals:
    void OnClick(QObject* Sender);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool CarriesAccelerator(int key) const;
};
