// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers see of the step box: a named spin button with its value and arrows.
#include "SpinEditAccessible.h"

#include "TSpinEdit.h"
#include "step.h"

#include <QLabel>
#include <QLineEdit>

namespace vridomat::ui {

// Presents one step box to assistive programs as two objects: the edit line, which acts as the
// spin button, and the surrounding frame, which is kept quiet. The first object wraps the inner
// QLineEdit and reaches the box through its parent, taking text, caret and selection from the edit
// line but name, value and limits from the box. Nothing is cached, so each query reads the live
// widgets. The frame object takes the base class's answers and strips name, focus and label from
// them, so these are found on the edit line alone.
SpinEditAccessible::SpinEditAccessible(QLineEdit* editor)
    : QAccessibleWidget(editor, QAccessible::SpinBox) {}

QLineEdit* SpinEditAccessible::editor() const {
    return static_cast<QLineEdit*>(widget());
}

TSpinEdit* SpinEditAccessible::spinEdit() const {
    // The cast is unchecked: the edit line must stay a direct child of its TSpinEdit, or every
    // call through this pointer is undefined.
    return static_cast<TSpinEdit*>(editor()->parentWidget());
}

QString SpinEditAccessible::text(QAccessible::Text t) const {
    switch (t) {
    case QAccessible::Name:
        return spinEdit()->accessibleName();
    case QAccessible::Value:
        return editor()->text();
    default:
        return QAccessibleWidget::text(t);
    }
}

QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
SpinEditAccessible::relations(QAccessible::Relation match) const {
    auto found = QAccessibleWidget::relations(match);
    // The match is a set of flags, so the search through the sibling labels is skipped unless
    // labels are among the relations asked for.
    if (!(match & QAccessible::Label)) {
        return found;
    }
    // A label names the step box or, for screen readers, its edit line (see TForm1).
    for (QLabel* label : spinEdit()->parentWidget()->findChildren<QLabel*>()) {
        if (label->buddy() == spinEdit() || label->buddy() == editor()) {
            found.append({QAccessible::queryAccessibleInterface(label), QAccessible::Label});
        }
    }
    return found;
}

// Each interface is a separate base class at its own address. The cast to that base must come
// before the conversion to void*, or the caller would use the wrong part of the object.
void* SpinEditAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::ValueInterface) {
        return static_cast<QAccessibleValueInterface*>(this);
    }
    if (t == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(t);
}

QVariant SpinEditAccessible::currentValue() const {
    return spinEdit()->Value();
}

void SpinEditAccessible::setCurrentValue(const QVariant& value) {
    spinEdit()->setValue(value.toInt());
}

QVariant SpinEditAccessible::maximumValue() const {
    return spinEdit()->MaxValue();
}

QVariant SpinEditAccessible::minimumValue() const {
    return spinEdit()->MinValue();
}

QVariant SpinEditAccessible::minimumStepSize() const {
    return vridomat::kStepBox.increment;
}

void SpinEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    // A line edit has at most one selection, so only index 0 can exist. Without one the offsets
    // are 0 and 0, not the -1 that QLineEdit gives.
    const bool exists = selectionIndex == 0 && editor()->hasSelectedText();
    *startOffset = exists ? editor()->selectionStart() : 0;
    *endOffset = exists ? editor()->selectionEnd() : 0;
}

int SpinEditAccessible::selectionCount() const {
    return editor()->hasSelectedText() ? 1 : 0;
}

void SpinEditAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void SpinEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        editor()->deselect();
    }
}

void SpinEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        // QLineEdit wants a start and a length: offsets 1 to 3 become start 1, length 2.
        editor()->setSelection(startOffset, endOffset - startOffset);
    }
}

int SpinEditAccessible::cursorPosition() const {
    return editor()->cursorPosition();
}

void SpinEditAccessible::setCursorPosition(int position) {
    editor()->setCursorPosition(position);
}

QString SpinEditAccessible::text(int startOffset, int endOffset) const {
    return editor()->text().mid(startOffset, endOffset - startOffset);
}

int SpinEditAccessible::characterCount() const {
    return static_cast<int>(editor()->text().size());
}

QRect SpinEditAccessible::characterRect(int offset) const {
    const QString text = editor()->text();
    // The offset just past the last character has no character to measure, and indexing the text
    // there would be out of range.
    if (offset < 0 || offset >= text.size()) {
        return {};
    }
    // The box is wide enough for every step, so its text never scrolls: characters lie from the
    // left edge of the text area on.
    const QRect area = editor()->contentsRect().marginsRemoved(editor()->textMargins());
    const QFontMetrics metrics = editor()->fontMetrics();
    // For offset 2 in "125" the left edge lies the width of "12" into the area, and the rectangle
    // is as wide as "5".
    const int left = area.left() + metrics.horizontalAdvance(text.left(offset));
    const QRect rect(left, area.top(), metrics.horizontalAdvance(text[offset]), area.height());
    return QRect(editor()->mapToGlobal(rect.topLeft()), rect.size());
}

int SpinEditAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = editor()->mapFromGlobal(point);
    // A point inside the box but beyond the text gives the nearest caret position, which can equal
    // the character count.
    return editor()->rect().contains(local) ? editor()->cursorPositionAt(local) : -1;
}

void SpinEditAccessible::scrollToSubstring(int /*startIndex*/, int /*endIndex*/) {
    // The whole step is always in view.
}

QString SpinEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = offset < 0 ? -1 : 0;
    *endOffset = offset < 0 ? -1 : characterCount();
    return {};
}

SpinEditFrameAccessible::SpinEditFrameAccessible(TSpinEdit* spinEdit)
    : QAccessibleWidget(spinEdit, QAccessible::Client) {}

QString SpinEditFrameAccessible::text(QAccessible::Text t) const {
    return t == QAccessible::Name ? QString() : QAccessibleWidget::text(t);
}

QAccessible::State SpinEditFrameAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.focusable = false;
    state.focused = false;
    return state;
}

QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
SpinEditFrameAccessible::relations(QAccessible::Relation match) const {
    // Only the label flag is cleared; other relations asked for still reach the base class.
    return QAccessibleWidget::relations(match & ~QAccessible::Relation(QAccessible::Label));
}

} // namespace vridomat::ui
