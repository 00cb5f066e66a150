// SPDX-License-Identifier: GPL-3.0-or-later
// The step box's text under its keys, arrows and focus.
#include "step_box.h"

#include "step.h"

#include <string>

namespace vridomat {

namespace {

constexpr Id kBox = Id::SpinEdit1;

std::u16string Decimal(std::int32_t value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

} // namespace

std::int32_t StepBoxModel::Value() {
    return ReadStepBox(controls_.Text(kBox), kStepBox.minValue);
}

void StepBoxModel::StepBy(int direction) {
    const std::int64_t next = std::int64_t{Value()} + std::int64_t{direction} * kStepBox.increment;
    controls_.SetText(kBox, Decimal(ClampStep(next, kStepBox.minValue, kStepBox.maxValue)));
}

void StepBoxModel::Entered(bool byKeyboard) {
    if (byKeyboard) {
        controls_.SelectAll(kBox);
    }
}

void StepBoxModel::Left(bool toAnotherControl) {
    if (!toAnotherControl) {
        return;
    }
    // A text that holds no number reads as the smallest step, which is in the range: it stays,
    // and goes on reading so.
    const std::int32_t value = Value();
    const std::int32_t clamped = ClampStep(value, kStepBox.minValue, kStepBox.maxValue);
    if (value != clamped) {
        controls_.SetText(kBox, Decimal(clamped));
    }
}

void StepBoxModel::ArrowPressed(int direction, MouseButton button) {
    if (button != MouseButton::Primary) {
        return;
    }
    heldDirection_ = direction;
    pointerOnArrow_ = true;
    controls_.Focus(kBox);
    controls_.StartRepeatTimer(kStepBox.repeatDelayMs);
}

void StepBoxModel::ArrowPointerOn(bool on) {
    pointerOnArrow_ = on;
}

void StepBoxModel::ArrowReleased(bool overTheArrow) {
    if (heldDirection_ == 0) {
        return;
    }
    const int direction = heldDirection_;
    ArrowCancelled();
    if (overTheArrow) {
        StepBy(direction);
    }
}

void StepBoxModel::ArrowCancelled() {
    if (heldDirection_ != 0) {
        controls_.StopRepeatTimer();
    }
    heldDirection_ = 0;
    pointerOnArrow_ = false;
}

void StepBoxModel::ArrowInvoked(int direction) {
    StepBy(direction);
}

void StepBoxModel::RepeatTimerFired() {
    if (heldDirection_ == 0) {
        return; // a shot that was under way as the arrow was let go
    }
    if (pointerOnArrow_) {
        StepBy(heldDirection_);
    }
    controls_.StartRepeatTimer(kStepBox.repeatIntervalMs);
}

} // namespace vridomat
