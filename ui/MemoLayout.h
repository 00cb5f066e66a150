// SPDX-License-Identifier: GPL-3.0-or-later
// The text boxes' layout: word wrap, quick also for a line that is one enormous word, and a long
// line drawn without being laid out again.
#pragma once

#include <QPlainTextDocumentLayout>
#include <QTextOption>

class QTextBlock;

namespace vridomat::ui {

// Lays out a text box's lines as Qt's plain-text layout does, wrapping at word boundaries and
// breaking a word only where it is longer than a line. Qt's word wrap looks for the end of the
// word on every line it fills, so a word of n characters costs n² / (characters per line): a line
// of 1 MB without a space takes a minute and a half, and every key typed into it as long again. A
// line that holds so long a word is broken anywhere instead, which costs what a line of ordinary
// words does and shows that word the same (it is broken at the box's edge either way); every other
// line keeps its word wrap. A long line also keeps its layout between drawings, so that a
// blinking caret costs nothing.
class MemoLayout : public QPlainTextDocumentLayout {
    Q_OBJECT

public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

    QRectF blockBoundingRect(const QTextBlock& block) const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    class WrapForBlock;

    // Set while the document's wrap mode is changed for laying out one line: the text has not
    // changed, so nothing needs to be laid out again.
    bool changingWrap_ = false;
    // How many lines are being laid out, one inside the other, and the box's own text option,
    // taken when the first of them began.
    int linesInLayout_ = 0;
    QTextOption boxOption_;
};

} // namespace vridomat::ui
