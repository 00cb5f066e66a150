// SPDX-License-Identifier: GPL-3.0-or-later
// A multi-line text box bound to the form model: texts shown in and read out exactly, its
// selection and the clipboard.
#include "TMemo.h"

#include "ContextMenuKey.h"
#include "ErrorBox.h"
#include "MemoLayout.h"
#include "RoomForText.h"
#include "form.h"
#include "window_text.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

namespace {

constexpr QChar kParagraphSeparator = QChar::ParagraphSeparator;
constexpr QChar kLineSeparator = QChar::LineSeparator;

QString WithLineBreaks(QString raw, const QString& lineBreak) {
    raw.replace(kParagraphSeparator, lineBreak);
    raw.replace(kLineSeparator, lineBreak);
    return raw;
}

QString FromUnits(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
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

void TMemo::Bind(vridomat::FormModel* model, vridomat::Id id) {
    model_ = model;
    id_ = id;
}

QString TMemo::Text() const {
    return FromUnits(model_->TextOf(id_));
}

void TMemo::SetText(const QString& text) {
    model_->SetTextOf(id_, text.toStdU16String());
}

QString TMemo::OwnText() const {
    return WithLineBreaks(document()->toRawText(), QStringLiteral("\r\n"));
}

void TMemo::Show(std::u16string_view shown) {
    const QString text = FromUnits(shown);
    vridomat::ui::EnsureRoomToShow(text);
    setPlainText(text);
}

bool TMemo::EditedSinceShown() const {
    return document()->isModified();
}

vridomat::Selection TMemo::SelectionShown() const {
    const QTextCursor cursor = textCursor();
    return {static_cast<std::size_t>(cursor.selectionStart()),
            static_cast<std::size_t>(cursor.selectionEnd())};
}

QMimeData* TMemo::createMimeDataFromSelection() const {
    // The document shows each line break as one character and a control as its picture; the
    // model reads the selection's places against the text the box holds.
    auto* data = new QMimeData;
    if (const auto copied = model_->CopiedText(id_)) {
        data->setText(FromUnits(*copied));
    }
    return data;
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
        // A lone carriage return, which Qt would make a line break, goes in as its picture.
        const std::u16string pasted = vridomat::PastedForm(source->text().toStdU16String());
        const QString text = QString::fromStdU16String(pasted);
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
    // The context menu at the caret; the box's viewport takes the menu's event.
    if (vridomat::ui::OpenContextMenuOnShiftF10(event, viewport(), cursorRect().center())) {
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
