// SPDX-License-Identifier: GPL-3.0-or-later
// The window's step box.
#pragma once

#include <QWidget>

#include <cstdint>

class QFocusEvent;
class QLineEdit;
class QToolButton;

namespace vridomat {
class FormModel;
}

// The step box: an edit line with up and down arrow buttons, bound to the form model, which
// decides how its text changes (StepBoxModel): this gives it the edit line's focus moves and the
// arrows' presses, and shows the texts it sets. Its range and value are the model's.
class TSpinEdit : public QWidget {
    Q_OBJECT

public:
    explicit TSpinEdit(QWidget* parent = nullptr);
    void Bind(vridomat::FormModel* model);

    int MinValue() const;
    int MaxValue() const;
    // The step a conversion reads now, unclamped, and setting it into the range.
    std::int32_t Value() const;
    void setValue(int value);
    QString Text() const;
    // Shows a text the model has set.
    void Show(const QString& text);
    void SelectAll();
    // The focus into the edit line, as a press on an arrow puts it there.
    void FocusByMouse();

    QSize sizeHint() const override;
    // The smallest size that shows the widest value whole in the style's own edit box, beside
    // the arrows.
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void HandleFocusQuietly(QFocusEvent* event);
    bool HandleArrow(QToolButton* arrow, QEvent* event);

    QLineEdit* editor_;
    // The edit line's text engine, whose signals carry its selection to screen readers.
    QObject* lineControl_ = nullptr;
    QToolButton* up_;
    QToolButton* down_;
    vridomat::FormModel* model_ = nullptr;
};
