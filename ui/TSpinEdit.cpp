// SPDX-License-Identifier: GPL-3.0-or-later
// The step box bound to the form model: its edit line's focus, its arrows and its size.
#include "TSpinEdit.h"

#include "ContextMenuKey.h"
#include "form.h"
#include "step.h"
#include "window_design.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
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

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow, const QString& name) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAccessibleName(name);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TSpinEdit::TSpinEdit(QWidget* parent)
    : QWidget(parent), editor_(new QLineEdit(this)),
      up_(MakeArrow(this, Qt::UpArrow, QStringLiteral("Öka"))),
      down_(MakeArrow(this, Qt::DownArrow, QStringLiteral("Minska"))) {
    editor_->setObjectName("editor");
    editor_->setText(QString::number(vridomat::kStepBox.startValue));
    up_->setObjectName("up");
    down_->setObjectName("down");
    setFocusProxy(editor_);
    setFocusPolicy(Qt::StrongFocus);
    editor_->installEventFilter(this);
    up_->installEventFilter(this);
    down_->installEventFilter(this);
    for (QObject* child : editor_->children()) {
        if (child->inherits("QWidgetLineControl")) {
            lineControl_ = child;
        }
    }

    // The mouse's presses come through the event filter; a click without them is a screen
    // reader's press. Connected to the edit line, which screen readers know as the spin button,
    // the arrows are reported as its controllers rather than the unnamed frame's.
    connect(up_, &QToolButton::clicked, editor_, [this] { model_->ArrowInvoked(+1); });
    connect(down_, &QToolButton::clicked, editor_, [this] { model_->ArrowInvoked(-1); });
    // A screen reader says the new step when it changes, however it was changed.
    connect(editor_, &QLineEdit::textChanged, this, [this] {
        QAccessibleValueChangeEvent event(editor_, Value());
        QAccessible::updateAccessibility(&event);
    });
}

void TSpinEdit::Bind(vridomat::FormModel* model) {
    model_ = model;
}

int TSpinEdit::MinValue() const {
    return vridomat::kStepBox.minValue;
}

int TSpinEdit::MaxValue() const {
    return vridomat::kStepBox.maxValue;
}

std::int32_t TSpinEdit::Value() const {
    return model_->StepValue();
}

void TSpinEdit::setValue(int value) {
    model_->SetStepValue(value);
}

QString TSpinEdit::Text() const {
    return editor_->text();
}

void TSpinEdit::Show(const QString& text) {
    editor_->setText(text);
}

void TSpinEdit::SelectAll() {
    editor_->selectAll();
}

void TSpinEdit::FocusByMouse() {
    editor_->setFocus(Qt::MouseFocusReason);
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
    for (const int value : {MinValue(), MaxValue()}) {
        widest = std::max(widest, metrics.horizontalAdvance(QString::number(value)));
    }
    const int caret = style->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, editor_);
    return {around.left() + kLineEditSideRoom + widest + caret + kLineEditSideRoom +
                around.right() + kArrowWidth,
            around.top() + metrics.height() + around.bottom()};
}

bool TSpinEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == up_ || watched == down_) {
        return HandleArrow(static_cast<QToolButton*>(watched), event);
    }
    // The edit line's context menu at its caret, as in the text boxes.
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        const QPoint caret = editor_->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        return vridomat::ui::OpenContextMenuOnShiftF10(static_cast<QKeyEvent*>(event), editor_,
                                                       caret);
    }
    if (watched != editor_ ||
        (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)) {
        return false;
    }
    auto* focus = static_cast<QFocusEvent*>(event);
    const Qt::FocusReason reason = focus->reason();
    if (event->type() == QEvent::FocusOut) {
        // Only a move of the focus to another control counts as leaving the box; a switch to
        // another window or a context menu does not.
        model_->StepBoxLeft(reason != Qt::ActiveWindowFocusReason &&
                            reason != Qt::PopupFocusReason);
    }
    HandleFocusQuietly(focus);
    return true;
}

bool TSpinEdit::HandleArrow(QToolButton* arrow, QEvent* event) {
    const int direction = arrow == up_ ? +1 : -1;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            model_->ArrowPressed(direction);
        }
        return false; // the arrow shows itself pressed
    case QEvent::MouseMove:
        if (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton) {
            model_->ArrowPointerOn(
                arrow->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()));
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
            return false;
        }
        // Taken here, so that the arrow reports no click of its own for what the model stepped.
        arrow->setDown(false);
        model_->ArrowReleased(
            arrow->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()));
        return true;
    case QEvent::Hide:
        model_->ArrowCancelled();
        return false;
    default:
        return false;
    }
}

void TSpinEdit::HandleFocusQuietly(QFocusEvent* event) {
    // Entering the box with the keyboard selects its text and leaving it drops the selection.
    // The edit line would report both to screen readers, which then say "selected" and the step
    // before the box's name, and "unselected" after leaving it; the focus and the value say all
    // there is. So the edit line's own signals wait while it takes or gives up the focus, and it
    // is redrawn once after.
    const QSignalBlocker quiet(lineControl_);
    static_cast<QObject*>(editor_)->event(event);
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = event->reason();
        model_->StepBoxEntered(reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                               reason == Qt::ShortcutFocusReason);
    }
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
