// SPDX-License-Identifier: GPL-3.0-or-later
// Word wrap in the text boxes, with a line that holds an enormous word broken anywhere, and the
// layout of a long line kept.
#include "MemoLayout.h"

#include <QTextBlock>
#include <QTextDocument>

namespace vridomat::ui {

namespace {

// Words up to this length cost word wrap little (a 1 MB line of such words lays out about as
// fast as one of short words), and no word a person writes comes near it: the box shows only a
// few hundred characters at a time.
constexpr qsizetype kLongestWrappedWord = 1000;

// Qt lays a line out anew each time it draws any of it, the caret's blink included, and then
// drops what it found: for a line of megabytes that is most of a processor while the program
// sits idle, and a delay on every key. A line longer than this keeps what its drawing found,
// which holds the memory that each drawing took for a moment anyway. Shorter lines are laid out
// again quicker than a blink could show.
constexpr int kLongestRedrawnLine = 10000;

void KeepLayoutOfLongLine(const QTextBlock& block) {
    if (block.isValid() && block.length() > kLongestRedrawnLine) {
        block.layout()->setCacheEnabled(true);
    }
}

// A space that glues its neighbours into one word gives word wrap no place to break.
bool EndsWord(QChar c) {
    return c.isSpace() && c != QChar::Nbsp && c != QChar(0x2007) && c != QChar(0x202F);
}

// Whether a line holds a word too long for word wrap to be quick.
bool HoldsOverlongWord(const QString& line) {
    qsizetype word = 0;
    for (const QChar c : line) {
        word = EndsWord(c) ? 0 : word + 1;
        if (word > kLongestWrappedWord) {
            return true;
        }
    }
    return false;
}

} // namespace

// Qt's plain-text layout lays a line out in the wrap mode of the document's default text option,
// so while one line is laid out that option says how it wraps. Laying out one line may lay out
// others (Qt measures the lines in view once the document's size changes), each in its own mode,
// so the box's own option is the one held when no line was being laid out. The document reports
// a change of option as a change of its whole text, which this layout ignores.
class MemoLayout::WrapForBlock {
public:
    WrapForBlock(MemoLayout& layout, const QTextBlock& block)
        : layout_(layout), outer_(layout.document()->defaultTextOption()) {
        if (layout_.linesInLayout_++ == 0) {
            layout_.boxOption_ = outer_;
        }
        QTextOption wanted = layout_.boxOption_;
        if (wanted.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere && block.isValid() &&
            HoldsOverlongWord(block.text())) {
            wanted.setWrapMode(QTextOption::WrapAnywhere);
        }
        if (wanted.wrapMode() != outer_.wrapMode()) {
            SetOption(wanted);
            changed_ = true;
        }
    }
    ~WrapForBlock() {
        if (changed_) {
            SetOption(outer_);
        }
        --layout_.linesInLayout_;
    }
    WrapForBlock(const WrapForBlock&) = delete;
    WrapForBlock& operator=(const WrapForBlock&) = delete;

private:
    void SetOption(const QTextOption& option) {
        layout_.changingWrap_ = true;
        layout_.document()->setDefaultTextOption(option);
        layout_.changingWrap_ = false;
    }

    MemoLayout& layout_;
    const QTextOption outer_;
    bool changed_ = false;
};

QRectF MemoLayout::blockBoundingRect(const QTextBlock& block) const {
    // Qt lays a line out here when it has no layout yet.
    if (block.isValid() && block.layout()->lineCount() == 0) {
        KeepLayoutOfLongLine(block);
        const WrapForBlock wrap(const_cast<MemoLayout&>(*this), block);
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    }
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void MemoLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    if (changingWrap_) {
        return;
    }
    // Qt lays out at once a line that an edit changed within; a change over several lines only
    // drops their layouts, which blockBoundingRect makes again.
    const QTextBlock edited = document()->findBlock(from);
    KeepLayoutOfLongLine(edited);
    const WrapForBlock wrap(*this, edited);
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
}

} // namespace vridomat::ui
