// SPDX-License-Identifier: GPL-3.0-or-later
// The step box: its text, arrows, keys and clamping.
#include "TSpinEdit.h"

#include "StepValue.h"
#include "window_design.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kArrowWidth = vridomat::design::kArrowWidth;
// QLineEdit keeps this much room on either side of its text, inside the style's frame and
// padding, and draws its text only there.
constexpr int kLineEditSideRoom = 2;
constexpr int kRepeatDelayMs = vridomat::kStepBox.repeatDelayMs;
constexpr int kRepeatIntervalMs = vridomat::kStepBox.repeatIntervalMs;

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow, const QString& name) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAccessibleName(name);
    button->setFocusPolicy(Qt::NoFocus);
    // QToolButton reports a click on release, and while held after the delay and then at each
    // interval, which is how the arrows must step.
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(kRepeatDelayMs);
    button->setAutoRepeatInterval(kRepeatIntervalMs);
    return button;
}

} // namespace

TSpinEdit::TSpinEdit(QWidget* parent)
    : QWidget(parent), editor_(new QLineEdit(this)),
      up_(MakeArrow(this, Qt::UpArrow, QStringLiteral("Öka"))),
      down_(MakeArrow(this, Qt::DownArrow, QStringLiteral("Minska"))), beep_(&QApplication::beep) {
    editor_->setObjectName("editor");
    up_->setObjectName("up");
    down_->setObjectName("down");
    setFocusProxy(editor_);
    setFocusPolicy(Qt::StrongFocus);
    editor_->installEventFilter(this);
    for (QObject* child : editor_->children()) {
        if (child->inherits("QWidgetLineControl")) {
            lineControl_ = child;
        }
    }

    // The arrows act on the edit line, which screen readers know as the spin button; connected
    // there, they are reported as its controllers rather than the unnamed frame's.
    connect(up_, &QToolButton::clicked, editor_, [this] { StepBy(+1); });
    connect(down_, &QToolButton::clicked, editor_, [this] { StepBy(-1); });
    // A screen reader says the new step when it changes, however it was changed.
    connect(editor_, &QLineEdit::textChanged, this, [this] {
        QAccessibleValueChangeEvent event(editor_, Value());
        QAccessible::updateAccessibility(&event);
    });
    for (QToolButton* arrow : {up_, down_}) {
        connect(arrow, &QToolButton::pressed, editor_,
                [this] { editor_->setFocus(Qt::MouseFocusReason); });
    }
}

std::int32_t TSpinEdit::Value() const {
    return vridomat::ui::ReadStepValue(editor_->text(), minValue_);
}

QString TSpinEdit::Text() const {
    return editor_->text();
}

QSize TSpinEdit::sizeHint() const {
    return {41, 22};
}

QSize TSpinEdit::minimumSizeHint() const {
    // The style's padding may be set as the edit line's text margins when it is polished.
    ensurePolished();
    const QStyle* style = editor_->style();
    // The frame the style draws around the text, measured on an edit box of any size, as the
    // edit line describes itself to the style.
    QStyleOptionFrame frame;
    frame.initFrom(editor_);
    frame.rect = QRect(0, 0, 100, 100);
    frame.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, editor_);
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    frame.features = QStyleOptionFrame::None;
    const QRect text = style->subElementRect(QStyle::SE_LineEditContents, &frame, editor_)
                           .marginsRemoved(editor_->textMargins());
    const QMargins around(text.left(), text.top(), frame.rect.right() - text.right(),
                          frame.rect.bottom() - text.bottom());

    const QFontMetrics metrics = editor_->fontMetrics();
    int widest = 0;
    for (const int value : {minValue_, maxValue_}) {
        widest = std::max(widest, metrics.horizontalAdvance(QString::number(value)));
    }
    const int caret = style->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, editor_);
    return {around.left() + kLineEditSideRoom + widest + caret + kLineEditSideRoom +
                around.right() + kArrowWidth,
            around.top() + metrics.height() + around.bottom()};
}

void TSpinEdit::setValue(int value) {
    editor_->setText(QString::number(vridomat::ClampStep(value, minValue_, maxValue_)));
}

void TSpinEdit::SetBeep(std::function<void()> beep) {
    beep_ = std::move(beep);
}

void TSpinEdit::StepBy(int direction) {
    setValue(vridomat::ClampStep(std::int64_t{Value()} + std::int64_t{direction} * increment_,
                                 minValue_, maxValue_));
}

bool TSpinEdit::KeyIsRefused(const QKeyEvent* event) const {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        return true;
    }
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & Qt::ControlModifier)) {
        return false;
    }
    // The user's decimal separator, not the program's: the window is Swedish whatever the
    // user's locale, the keyboard habits are the user's.
    const QString separator = QLocale::system().decimalPoint();
    return !vridomat::StepBoxTakes(text.front().unicode(),
                                   separator.size() == 1 ? separator.front().unicode() : 0);
}

bool TSpinEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor_) {
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            StepBy(key->key() == Qt::Key_Up ? +1 : -1);
            return true;
        }
        if (KeyIsRefused(key)) {
            beep_();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // Only a move of the focus to another control counts as leaving the box; a switch to
        // another window or a context menu does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (event->type() == QEvent::FocusOut && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason) {
            const std::int32_t value = Value();
            if (value != vridomat::ClampStep(value, minValue_, maxValue_)) {
                setValue(value);
            }
        }
        HandleFocusQuietly(static_cast<QFocusEvent*>(event));
        return true;
    }
    return false;
}

void TSpinEdit::HandleFocusQuietly(QFocusEvent* event) {
    // Entering the box with the keyboard selects its text and leaving it drops the selection.
    // The edit line would report both to screen readers, which then say "selected" and the step
    // before the box's name, and "unselected" after leaving it; the focus and the value say all
    // there is. So the edit line's own signals wait while it takes or gives up the focus, and it
    // is redrawn once after.
    const QSignalBlocker quiet(lineControl_);
    static_cast<QObject*>(editor_)->event(event);
    editor_->update();
}

void TSpinEdit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int arrowsLeft = width() - kArrowWidth;
    const int upperHeight = height() / 2;
    editor_->setGeometry(0, 0, arrowsLeft, height());
    up_->setGeometry(arrowsLeft, 0, kArrowWidth, upperHeight);
    down_->setGeometry(arrowsLeft, upperHeight, kArrowWidth, height() - upperHeight);
}
