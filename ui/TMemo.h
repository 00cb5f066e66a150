// SPDX-License-Identifier: GPL-3.0-or-later
// The window's text box.
#pragma once

#include <QPlainTextEdit>
#include <QString>

// A multi-line text box as the window uses it: the whole text goes in and out with lines joined
// by "\r\n", exactly as held. Qt's own plain-text view of a box turns no-break spaces into
// spaces, so everything that reads or copies the text goes through this class instead.
class TMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TMemo(QWidget* parent = nullptr);

    QString Text() const;
    // Replaces the whole text, unless it is the text already shown, so that converting twice
    // keeps the selection and the scroll position. "\r\n" pairs become line breaks; any other
    // control character is shown as a visible symbol but still reads as itself, and copies as
    // itself but for a NUL (see ToClipboardForm).
    void SetText(const QString& text);

    void CopySelection();
    void Paste();

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool ShowsSetText() const;

    // The text last set, valid while the user has not edited the box since: it holds the
    // characters that the box shows as symbols.
    QString setText_;
};
