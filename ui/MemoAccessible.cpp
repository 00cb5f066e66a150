// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers see of a text box: its label, its text, read-only where it is.
#include "MemoAccessible.h"

#include "TMemo.h"
#include "control_pictures.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace vridomat::ui {

namespace {

// AT-SPI carries texts as D-Bus strings, which end at a NUL: a screen reader read a line only up
// to it and counted the characters wrong from there. A NUL is given as the picture the box
// shows for it in a changed text, one character for one, so every offset stays the box's own.
QString Readable(QString text) {
    text.replace(QChar(u'\0'), QChar(ControlPicture(0)));
    return text;
}

} // namespace

// Answers accessibility questions from the live text box and keeps no copy of the text, so replies
// follow edits and changes of the read-only setting. Offsets for reading, selecting and editing
// pass through CursorFor, which bounds them and makes a document cursor. Whether editing is
// offered at all is decided in interface_cast, anew at each request.
MemoAccessible::MemoAccessible(TMemo* memo) : QAccessibleWidget(memo, QAccessible::EditableText) {}

TMemo* MemoAccessible::memo() const {
    return static_cast<TMemo*>(widget());
}

// Both offsets are held to 0 through characterCount(), so in "abc" the pair (-1, 9) selects 0 to
// 3. The anchor must be placed first, since the second call moves only the position; a start
// beyond the end selects backwards.
QTextCursor MemoAccessible::CursorFor(int startOffset, int endOffset) const {
    QTextCursor cursor(memo()->document());
    const int last = characterCount();
    cursor.setPosition(std::clamp(startOffset, 0, last));
    cursor.setPosition(std::clamp(endOffset, 0, last), QTextCursor::KeepAnchor);
    return cursor;
}

QString MemoAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return Readable(memo()->toPlainText());
    }
    return QAccessibleWidget::text(t);
}

void MemoAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
    } else if (!memo()->isReadOnly()) {
        // This also clears the undo history; a read-only box ignores the request.
        memo()->setPlainText(text);
    }
}

QAccessible::State MemoAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.multiLine = true;
    state.selectableText = true;
    state.readOnly = memo()->isReadOnly();
    state.editable = !state.readOnly;
    return state;
}

// Callers get a void pointer, so each cast must pick the exact base, whose address may differ from
// the object's. deleteText, insertText and replaceText leave the read-only test to this method.
void* MemoAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (t == QAccessible::EditableTextInterface) {
        return memo()->isReadOnly() ? nullptr
                                    : static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(t);
}

void MemoAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    const QTextCursor cursor = memo()->textCursor();
    const bool exists = selectionIndex == 0 && cursor.hasSelection();
    *startOffset = exists ? cursor.selectionStart() : 0;
    *endOffset = exists ? cursor.selectionEnd() : 0;
}

int MemoAccessible::selectionCount() const {
    return memo()->textCursor().hasSelection() ? 1 : 0;
}

void MemoAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void MemoAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        QTextCursor cursor = memo()->textCursor();
        cursor.clearSelection();
        // textCursor() gave a copy, so the box changes only when the cursor is set back; the caret
        // keeps its place.
        memo()->setTextCursor(cursor);
    }
}

void MemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        memo()->setTextCursor(CursorFor(startOffset, endOffset));
    }
}

int MemoAccessible::cursorPosition() const {
    return memo()->textCursor().position();
}

void MemoAccessible::setCursorPosition(int position) {
    memo()->setTextCursor(CursorFor(position, position));
}

QString MemoAccessible::text(int startOffset, int endOffset) const {
    return Readable(CursorFor(startOffset, endOffset)
                        .selectedText()
                        .replace(QChar(QChar::ParagraphSeparator), u'\n'));
}

// The document counts a closing paragraph separator that is not text: "abc" counts 4 and gives 3,
// an empty box counts 1 and gives 0.
int MemoAccessible::characterCount() const {
    return memo()->document()->characterCount() - 1;
}

QRect MemoAccessible::characterRect(int offset) const {
    const QTextCursor cursor = CursorFor(offset, offset);
    // This is the thin caret rectangle in viewport coordinates, so the width comes from the
    // character and the corner is mapped to the screen.
    QRect rect = memo()->cursorRect(cursor);
    const QChar c = memo()->document()->characterAt(cursor.position());
    rect.setWidth(memo()->fontMetrics().horizontalAdvance(c));
    return QRect(memo()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

int MemoAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint inViewport = memo()->viewport()->mapFromGlobal(point);
    if (!memo()->viewport()->rect().contains(inViewport)) {
        return -1;
    }
    return memo()->cursorForPosition(inViewport).position();
}

void MemoAccessible::scrollToSubstring(int startIndex, int /*endIndex*/) {
    // Showing the start is enough: the box has no scroll bars and its caret stays where the
    // user left it.
    const QTextBlock block = memo()->document()->findBlock(startIndex);
    // This scroll bar counts lines, not pixels.
    memo()->verticalScrollBar()->setValue(block.firstLineNumber());
}

QString MemoAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // One font and colour throughout: the whole text is a single run without attributes.
    *startOffset = offset < 0 ? -1 : 0;
    *endOffset = offset < 0 ? -1 : characterCount();
    return {};
}

void MemoAccessible::deleteText(int startOffset, int endOffset) {
    CursorFor(startOffset, endOffset).removeSelectedText();
}

void MemoAccessible::insertText(int offset, const QString& text) {
    CursorFor(offset, offset).insertText(text);
}

void MemoAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    // Inserting over a selection removes it first, in one undo step; equal offsets only insert.
    CursorFor(startOffset, endOffset).insertText(text);
}

} // namespace vridomat::ui
