// SPDX-License-Identifier: GPL-3.0-or-later
// The window's step box.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>

class QFocusEvent;
class QLineEdit;
class QToolButton;

// The step box: an edit box with up and down arrow buttons. Its value is read from its text
// whenever asked (see ReadStepValue), so a command started by an accelerator while the box has
// the focus sees the number as typed; the text is clamped into the range only when the focus
// leaves the box or an arrow steps it. The arrow buttons step on release and, held down, after
// 400 ms and then every 100 ms.
class TSpinEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(int Increment READ Increment WRITE setIncrement)
    Q_PROPERTY(int Value READ Value WRITE setValue)

public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    int MinValue() const { return minValue_; }
    int MaxValue() const { return maxValue_; }
    int Increment() const { return increment_; }
    std::int32_t Value() const;
    QString Text() const;
    QSize sizeHint() const override;
    // The smallest size that shows the widest value whole in the style's own edit box, beside
    // the arrows.
    QSize minimumSizeHint() const override;

    void setMinValue(int value) { minValue_ = value; }
    void setMaxValue(int value) { maxValue_ = value; }
    void setIncrement(int value) { increment_ = value; }
    void setValue(int value);

    // The sound for a refused key; QApplication::beep() unless a test listens instead.
    void SetBeep(std::function<void()> beep);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool KeyIsRefused(const QKeyEvent* event) const;
    void HandleFocusQuietly(QFocusEvent* event);
    void StepBy(int direction);

    QLineEdit* editor_;
    // The edit line's text engine, whose signals carry its selection to screen readers.
    QObject* lineControl_ = nullptr;
    QToolButton* up_;
    QToolButton* down_;
    int minValue_ = 0;
    int maxValue_ = 100;
    int increment_ = 1;
    std::function<void()> beep_;
};
