// SPDX-License-Identifier: GPL-3.0-or-later
// The window's size held, its place on the screen with the frame counted, and refused states.
#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vridomat::ui {

namespace {

constexpr Qt::WindowStates kRefusedStates = Qt::WindowMaximized | Qt::WindowFullScreen;

// How long a move waits for a refused state that may follow it before it counts as the window's
// new place. A window manager moves the window first and sets the state after; on a loaded
// machine the two reach the program far apart (IceWM's fullscreen, seen 0.1 s apart and more).
constexpr int kMoveSettleMilliseconds = 500;

// On Wayland a compositor may put a window in the maximised state by itself (a key, a title-bar
// button that Qt draws there), and then demands a window exactly the size of the screen: a window
// with a maximum size cannot give that and is disconnected with a protocol error, text and all.
// There the window gets only a minimum size; it follows the compositor for a moment and then
// returns to its own size.
bool SizeIsTheCompositorsToSet() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

WindowPlacement::WindowPlacement(QWidget* window, QPoint designedPlace)
    : QObject(window), window_(window), designedPlace_(designedPlace), size_(window->size()) {
    if (SizeIsTheCompositorsToSet()) {
        window_->setMinimumSize(size_);
    } else {
        window_->setFixedSize(size_);
    }
    moveSettling_.setSingleShot(true);
    moveSettling_.setInterval(kMoveSettleMilliseconds);
    connect(&moveSettling_, &QTimer::timeout, this, [this] {
        if (!(window_->windowState() & kRefusedStates)) {
            kept_ = window_->geometry().topLeft();
        }
    });
    Place();
    window_->installEventFilter(this);
}

void WindowPlacement::Place() {
    // The designed place, moved in only as far as the window and its frame need to stay on the
    // screen: scaled up (QT_SCALE_FACTOR=2 on a 1024 × 768 screen) the designed place would leave
    // the buttons off it. Before the window is shown its frame is not known, and it is counted
    // as the window itself.
    const QScreen* screen = QGuiApplication::screenAt(designedPlace_);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        window_->move(designedPlace_);
        return;
    }
    // At a fractional scale the screen's size in the window's pixels is rounded, up to half a
    // pixel over the screen's edge, so there the window keeps one pixel further in.
    const qreal scale = screen->devicePixelRatio();
    const int rounding = scale == std::floor(scale) ? 0 : 1;
    const QRect room = screen->availableGeometry().adjusted(0, 0, -rounding, -rounding);
    const QRect inside = window_->geometry();
    const QRect frame = window_->frameGeometry();
    const int left = inside.left() - frame.left();
    const int right = frame.right() - inside.right();
    const int top = inside.top() - frame.top();
    const int bottom = frame.bottom() - inside.bottom();

    // Where the frame is too wide for the screen but the window is not, the frame's side borders
    // go over the screen's edges, both alike; where the window is too wide too, it is made
    // narrower. Where the frame is too high, its title bar stays on the screen, to drag the
    // window by, and its lower border goes under the screen's edge, or the window is made lower.
    QSize fitting = size_;
    int x = 0;
    if (left + size_.width() + right <= room.width()) {
        x = std::clamp(designedPlace_.x(), room.left(), room.right() + 1 - frame.width());
    } else if (size_.width() <= room.width()) {
        x = room.left() + (room.width() - size_.width()) / 2 - left;
    } else {
        fitting.setWidth(room.width() - left - right);
        x = room.left();
    }
    int y = 0;
    if (top + size_.height() + bottom <= room.height()) {
        y = std::clamp(designedPlace_.y(), room.top(), room.bottom() + 1 - frame.height());
    } else if (top + size_.height() <= room.height()) {
        y = room.top();
    } else {
        fitting.setHeight(room.height() - top - bottom);
        y = room.top();
    }
    if (fitting != size_) {
        ScrollWithin(fitting);
    }
    window_->move(x, y);
    // The window's own move is its place at once, whatever state follows.
    kept_ = window_->geometry().topLeft();
}

void WindowPlacement::ScrollWithin(QSize size) {
    // A window too large for its screen even in its corner (a 640 × 480 screen at twice the
    // scale) is made as large as the screen holds, and its controls scroll inside it, so that
    // every one of them can still be reached with the mouse. The Tab key scrolls to the control
    // it gives the focus.
    if (view_ == nullptr) {
        auto* controls = new QWidget;
        controls->setFixedSize(size_);
        // A control moved to another window joins the end of its Tab order, so the controls move
        // in the order of the window's own, and keep it.
        QList<QWidget*> inTabOrder;
        for (QWidget* w = window_->nextInFocusChain(); w != window_; w = w->nextInFocusChain()) {
            if (w->parentWidget() == window_) {
                inTabOrder.append(w);
            }
        }
        for (QWidget* control : inTabOrder) {
            const bool shown = !control->isHidden();
            control->setParent(controls);
            control->setVisible(shown);
        }
        view_ = new QScrollArea(window_);
        view_->setFrameShape(QFrame::NoFrame);
        view_->setWidget(controls);
        view_->show();
    }
    size_ = size;
    if (SizeIsTheCompositorsToSet()) {
        window_->setMinimumSize(size_);
    } else {
        window_->setFixedSize(size_);
    }
    view_->setGeometry(QRect(QPoint(), size_));
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Move:
            Moved();
            break;
        case QEvent::WindowStateChange:
            StateChanged();
            break;
        case QEvent::Resize:
            Resized();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowPlacement::Moved() {
    // The frame is known once the window manager has put it around the shown window; the
    // window is placed again with it counted, once: later the place is the user's.
    if (!placedWithFrame_ && window_->isVisible() &&
        window_->frameGeometry().size() != window_->size()) {
        placedWithFrame_ = true;
        Place();
    }
    // A window manager that makes the window fullscreen moves it first and says why only after:
    // the new place is the window's own only if no refused state follows it soon.
    moveSettling_.start();
}

void WindowPlacement::StateChanged() {
    // The window has one size. A window manager or a compositor's title bar may still offer
    // maximise or fullscreen; taking it would only stretch the window around fixed controls, or,
    // where the size cannot change, leave it in the screen's corner. Refused from the event loop,
    // not at once: on Wayland the state arrives with a size the client has already agreed to, and
    // a window that shrinks back before the compositor has agreed to the normal state is
    // disconnected for breaking the protocol.
    if (window_->windowState() & kRefusedStates) {
        moveSettling_.stop();
        QMetaObject::invokeMethod(
            this,
            [this] {
                window_->setWindowState(window_->windowState() & ~kRefusedStates);
                // A Wayland window has no place of its own, and its size is the compositor's to
                // give back.
                if (!SizeIsTheCompositorsToSet()) {
                    window_->setGeometry(QRect(kept_, size_));
                }
            },
            Qt::QueuedConnection);
    }
}

void WindowPlacement::Resized() {
    // Where only a minimum size holds the window, a drag on its border may still stretch it.
    if (window_->size() != size_ && !(window_->windowState() & kRefusedStates)) {
        QMetaObject::invokeMethod(
            this, [this] { window_->resize(size_); }, Qt::QueuedConnection);
    }
}

} // namespace vridomat::ui
