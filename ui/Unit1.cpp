// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and its five commands.
#include "Unit1.h"

#include "ui_Unit1.h"

#include "Accessibility.h"
#include "ErrorBox.h"
#include "window_design.h"
#include "window_text.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// The window is designed for "MS Sans Serif", which Linux does not have. Liberation Sans is
// the closest in width, so every caption keeps fitting where it was placed.
void SubstituteDesignFont() {
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
}

constexpr Qt::WindowStates kRefusedStates = Qt::WindowMaximized | Qt::WindowFullScreen;

// On Wayland a compositor may put a window in the maximised state by itself (a key, a title-bar
// button that Qt draws there), and then demands a window exactly the size of the screen: a window
// with a maximum size cannot give that and is disconnected with a protocol error, text and all.
// There the window gets only a minimum size; it follows the compositor for a moment and then
// returns to its own size.
bool SizeIsTheCompositorsToSet() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

// The icon's resource lives in this static library; nothing else refers to it, so without this
// call the linker leaves it out and the window has no icon. Qt's macro must be used outside any
// namespace.
static void LinkIconResource() {
    Q_INIT_RESOURCE(vridomat);
}

TForm1::TForm1(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>()) {
    SubstituteDesignFont();
    LinkIconResource();
    vridomat::ui::InstallAccessibleControls();
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    designSize_ = size();
    if (SizeIsTheCompositorsToSet()) {
        setMinimumSize(designSize_);
    } else {
        setFixedSize(designSize_);
    }
    move(PlaceOnScreen());
    for (QLabel* label : {ui->lblOkrypt, ui->lblKrypt, ui->lblSteg}) {
        label->adjustSize();
    }
    FitStepBox();
    ui->mmoKrypt->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A screen reader follows a label to its buddy; the step box's edit line is the spin button
    // that takes the focus, while the box around it is an unnamed frame.
    ui->lblSteg->setBuddy(ui->SpinEdit1->focusProxy());
    ui->mmoOkrypt->setFocus();
}

TForm1::~TForm1() = default;

QPoint TForm1::PlaceOnScreen() const {
    // The designed place, moved in only as far as the whole window needs to stay on its screen:
    // scaled up (QT_SCALE_FACTOR=2 on a 1024 × 768 screen) the designed place would leave the
    // buttons off it. The window keeps its size.
    const QPoint designed(vridomat::design::kLeft, vridomat::design::kTop);
    const QScreen* screen = QGuiApplication::screenAt(designed);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return designed;
    }
    // At a fractional scale the screen's size in the window's pixels is rounded, up to half a
    // pixel over the screen's edge, so there the window keeps one pixel further in.
    const qreal scale = screen->devicePixelRatio();
    const int rounding = scale == std::floor(scale) ? 0 : 1;
    const QRect room = screen->availableGeometry().adjusted(0, 0, -rounding, -rounding);
    const QSize whole = frameGeometry().size();
    return {std::max(room.left(), std::min(designed.x(), room.right() + 1 - whole.width())),
            std::max(room.top(), std::min(designed.y(), room.bottom() + 1 - whole.height()))};
}

void TForm1::FitStepBox() {
    // The step box keeps its designed size wherever the style's edit box shows the widest value
    // in it. A style with more padding (Adwaita) would leave no room for the value at all, so
    // there the box grows as little as it must: to the right towards Töm textrutor, then to the
    // left towards its label, and down to the foot of the buttons beside it, keeping clear of
    // them all.
    constexpr int kClearance = 8;
    TSpinEdit* box = ui->SpinEdit1;
    const QSize needed = box->minimumSizeHint();
    QRect place = box->geometry();
    int missing = needed.width() - place.width();
    if (missing > 0) {
        const int toTheRight = std::clamp(
            ui->cmdErase->geometry().left() - kClearance - 1 - place.right(), 0, missing);
        place.setRight(place.right() + toTheRight);
        missing -= toTheRight;
        const int toTheLeft =
            std::clamp(place.left() - kClearance - 1 - ui->lblSteg->geometry().right(), 0, missing);
        place.setLeft(place.left() - toTheLeft);
    }
    if (needed.height() > place.height()) {
        place.setBottom(
            std::min(place.top() + needed.height() - 1, ui->cmdErase->geometry().bottom()));
    }
    box->setGeometry(place);
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The window has one size. A window manager or a compositor's title bar may still offer
    // maximise or fullscreen; taking it would only stretch the window around fixed controls.
    // Refused from the event loop, not at once: on Wayland the state arrives with a size the
    // client has already agreed to, and a window that shrinks back before the compositor has
    // agreed to the normal state is disconnected for breaking the protocol.
    if (event->type() == QEvent::WindowStateChange && (windowState() & kRefusedStates)) {
        QMetaObject::invokeMethod(
            this, [this] { setWindowState(windowState() & ~kRefusedStates); },
            Qt::QueuedConnection);
    }
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Where only a minimum size holds the window, a drag on its border may still stretch it.
    if (size() != designSize_ && !(windowState() & kRefusedStates)) {
        QMetaObject::invokeMethod(
            this, [this] { resize(designSize_); }, Qt::QueuedConnection);
    }
}

void TForm1::cmdEraseClick(QObject* /*Sender*/) {
    vridomat::ui::RunShowingErrors(this, [this] {
        ui->mmoOkrypt->SetText({});
        ui->mmoKrypt->SetText({});
    });
}

void TForm1::cmdAvslutaClick(QObject* /*Sender*/) {
    close();
}

void TForm1::cmdKopieraClick(QObject* /*Sender*/) {
    vridomat::ui::RunShowingErrors(this, [this] { ui->mmoKrypt->CopySelection(); });
}

void TForm1::cmdKonverteraClick(QObject* /*Sender*/) {
    vridomat::ui::RunShowingErrors(this, [this] {
        const QString source = ui->mmoOkrypt->Text();
        QString result(source.size(), Qt::Uninitialized);
        vridomat::ShiftWindowText(vridomat::AsUnits(source.data(), source.size()),
                                  ui->SpinEdit1->Value(),
                                  reinterpret_cast<char16_t*>(result.data()));
        ui->mmoKrypt->SetText(result);
    });
}

void TForm1::cmdKlistrainClick(QObject* /*Sender*/) {
    vridomat::ui::RunShowingErrors(this, [this] { ui->mmoOkrypt->Paste(); });
}
