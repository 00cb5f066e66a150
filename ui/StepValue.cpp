// SPDX-License-Identifier: GPL-3.0-or-later
// The step box's value read from Qt's text by the core's rule.
#include "StepValue.h"

#include "step.h"
#include "window_text.h"

namespace vridomat::ui {

std::int32_t ReadStepValue(QStringView text, std::int32_t fallback) {
    return vridomat::ReadStepBox(vridomat::AsUnits(text.data(), text.size()), fallback);
}

} // namespace vridomat::ui
