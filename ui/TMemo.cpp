// SPDX-License-Identifier: GPL-3.0-or-later
// A multi-line text box: its text in and out exactly, controls shown as pictures, and the
// clipboard.
#include "TMemo.h"

#include "ErrorBox.h"
#include "MemoLayout.h"
#include "RoomForText.h"
#include "selection.h"
#include "window_text.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

constexpr QChar kParagraphSeparator = QChar::ParagraphSeparator;
constexpr QChar kLineSeparator = QChar::LineSeparator;

// What the document shows for a text: "\r\n" pairs as line breaks, other controls as symbols.
// Every other character keeps its position, which copying relies on.
QString ShownForm(const QString& text) {
    return QString::fromStdU16String(
        vridomat::ShownForm(vridomat::AsUnits(text.data(), text.size()), u"\n"));
}

QString WithLineBreaks(QString raw, const QString& lineBreak) {
    raw.replace(kParagraphSeparator, lineBreak);
    raw.replace(kLineSeparator, lineBreak);
    return raw;
}

} // namespace

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    // A document of the box's own, laid out by its own layout, with the box's font and dpi.
    auto* lines = new QTextDocument(this);
    lines->setDocumentLayout(new vridomat::ui::MemoLayout(lines));
    lines->documentLayout()->setPaintDevice(viewport());
    lines->setDefaultFont(font());
    setDocument(lines);
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);

    // The selection is shown only while the box has the focus, but it is kept, so that
    // selecting and then pressing a button still works on it.
    QPalette p = palette();
    p.setBrush(QPalette::Inactive, QPalette::Highlight,
               p.brush(QPalette::Inactive, QPalette::Base));
    p.setBrush(QPalette::Inactive, QPalette::HighlightedText,
               p.brush(QPalette::Inactive, QPalette::Text));
    setPalette(p);
}

bool TMemo::ShowsSetText() const {
    return !document()->isModified();
}

QString TMemo::Text() const {
    if (ShowsSetText()) {
        return setText_;
    }
    return WithLineBreaks(document()->toRawText(), QStringLiteral("\r\n"));
}

void TMemo::SetText(const QString& text) {
    if (text == Text()) {
        return;
    }
    // The new text is kept only once the box shows it: if showing it fails (memory), what is
    // shown and what is copied stay the old text together.
    const QString shown = ShownForm(text);
    vridomat::ui::EnsureRoomToShow(shown);
    setPlainText(shown);
    setText_ = text;
}

QMimeData* TMemo::createMimeDataFromSelection() const {
    // The document shows each line break as one character and a control as its picture, so the
    // selection's places are read against the text the box holds, not the document's.
    const QTextCursor cursor = textCursor();
    const QString text = Text();
    const std::u16string copied =
        vridomat::ClipboardTextOfSelection(vridomat::AsUnits(text.data(), text.size()),
                                           static_cast<std::size_t>(cursor.selectionStart()),
                                           static_cast<std::size_t>(cursor.selectionEnd()), u"\n");
    auto* data = new QMimeData;
    data->setText(QString::fromStdU16String(copied));
    return data;
}

void TMemo::CopySelection() {
    if (textCursor().hasSelection()) {
        QApplication::clipboard()->setMimeData(createMimeDataFromSelection());
    }
}

void TMemo::Paste() {
    paste();
}

bool TMemo::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

void TMemo::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText() || isReadOnly()) {
        return;
    }
    // Qt pastes from its own key and drop handling too, where no exception may pass, so a paste
    // that cannot get its memory is reported here.
    vridomat::ui::RunShowingErrors(window(), [this, source] {
        const QString text = source->text();
        vridomat::ui::EnsureRoomToShow(text);
        // A paste is one step of its own for Ctrl+Z: without the edit block Qt would merge it
        // into the typing just before it, and one undo would take back both.
        QTextCursor cursor = textCursor();
        cursor.beginEditBlock();
        cursor.insertText(text);
        cursor.endEditBlock();
        setTextCursor(cursor);
    });
}

void TMemo::keyPressEvent(QKeyEvent* event) {
    // Alt with a letter that no button carries must not type the letter.
    const Qt::KeyboardModifiers mods = event->modifiers();
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !event->text().isEmpty()) {
        event->ignore();
        return;
    }
    // Shift+F10 opens the context menu at the caret, as the Menu key does: the desktops' own
    // convention, which Qt leaves to each program.
    if (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier) {
        const QPoint caret = cursorRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, caret, viewport()->mapToGlobal(caret));
        contextMenuEvent(&menu);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
