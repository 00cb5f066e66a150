// SPDX-License-Identifier: GPL-3.0-or-later
// The window's one size and its place on the screen.
#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QTimer>

class QScrollArea;
class QWidget;

namespace vridomat::ui {

// Keeps a window at the size it was designed for and at its place: the designed place, moved in
// as far as the window and the window manager's frame around it need to stay on the screen, then
// wherever the user moves it. A maximise or fullscreen that a window manager offers is refused,
// and the window stays where it was, however the window manager moved it meanwhile. A window
// that cannot fit on its screen at all is made smaller and its controls scroll inside it.
class WindowPlacement : public QObject {
    Q_OBJECT

public:
    // Fixes the window's size and places it; the window manager's frame is counted once it is
    // known, as the window is first shown.
    WindowPlacement(QWidget* window, QPoint designedPlace);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    void ScrollWithin(QSize size);
    void Moved();
    void StateChanged();
    void Resized();

    QWidget* window_;
    QPoint designedPlace_;
    // The only size the window keeps.
    QSize size_;
    // Where the controls scroll, once the window has been found too large for its screen.
    QScrollArea* view_ = nullptr;
    // Whether the window has been placed with its frame counted.
    bool placedWithFrame_ = false;
    // Where the window's inside stands while in its normal state, whatever frame is around it,
    // and the wait before a move is taken as such (see Moved).
    QPoint kept_;
    QTimer moveSettling_;
};

} // namespace vridomat::ui
