// SPDX-License-Identifier: GPL-3.0-or-later
// The accessible descriptions of the step box and its frame.
#pragma once

#include <QAccessibleWidget>

class QLineEdit;
class TSpinEdit;

namespace vridomat::ui {

// What screen readers see of the step box. The keyboard focus sits in the box's edit line, and
// assistive programs describe the object that has the focus, so the edit line is the spin button:
// named after the box, labelled by its label, with the step as its value and its text.
class SpinEditAccessible : public QAccessibleWidget,
                           public QAccessibleValueInterface,
                           public QAccessibleTextInterface {
public:
    explicit SpinEditAccessible(QLineEdit* editor);

    QString text(QAccessible::Text t) const override;
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    QLineEdit* editor() const;
    TSpinEdit* spinEdit() const;
};

// The step box itself only holds the spin button and its arrows: it has no name, label or focus
// of its own, so that a screen reader does not present "Antal steg" twice.
class SpinEditFrameAccessible : public QAccessibleWidget {
public:
    explicit SpinEditFrameAccessible(TSpinEdit* spinEdit);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override;
};

} // namespace vridomat::ui
