// SPDX-License-Identifier: GPL-3.0-or-later
#include "StepValue.h"

#include "step.h"

std::int32_t ReadStepValue(QStringView text, std::int32_t fallback) {
    // Any character outside ASCII makes the text no number, and UTF-8 keeps ASCII as it is.
    return vridomat::ReadStep(text.toUtf8().toStdString()).value_or(fallback);
}
