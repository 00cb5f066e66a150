// SPDX-License-Identifier: GPL-3.0-or-later
#include "StepValue.h"

#include "step.h"

std::int32_t ReadStepValue(QStringView text, std::int32_t fallback) {
    // Any character outside ASCII makes the text no number, and UTF-8 keeps ASCII as it is.
    return vridomat::ReadStep(text.toUtf8().toStdString()).value_or(fallback);
}

std::int32_t ClampStep(std::int64_t value, std::int32_t minValue, std::int32_t maxValue) {
    if (minValue != maxValue) {
        if (value < minValue) {
            return minValue;
        }
        if (value > maxValue) {
            return maxValue;
        }
    }
    return static_cast<std::int32_t>(value);
}
