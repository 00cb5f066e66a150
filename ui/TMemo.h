// SPDX-License-Identifier: GPL-3.0-or-later
// The window's text box.
#pragma once

#include "form_controls.h"

#include <QPlainTextEdit>
#include <QString>

#include <string_view>

namespace vridomat {
class FormModel;
}

// A multi-line text box of the window, bound to its form model: what the box holds beside what
// it shows, and what copying its selection gives, are the model's (FormModel::TextOf, SetTextOf,
// CopiedText); this shows texts and gives the model the box's own text and selection. Qt's own
// plain-text view of a box turns no-break spaces into spaces, so the box's text is read raw.
class TMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TMemo(QWidget* parent = nullptr);
    void Bind(vridomat::FormModel* model, vridomat::Id id);

    // The box's text as the model holds it, and setting it through the model.
    QString Text() const;
    void SetText(const QString& text);

    // What the model asks of the box: its own text with lines joined by "\r\n", a shown text put
    // in (std::bad_alloc when there is no room to show it), whether the user has changed it since,
    // and its selection.
    QString OwnText() const;
    void Show(std::u16string_view shown);
    bool EditedSinceShown() const;
    vridomat::Selection SelectionShown() const;

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    vridomat::FormModel* model_ = nullptr;
    vridomat::Id id_ = vridomat::Id::None;
};
