// SPDX-License-Identifier: GPL-3.0-or-later
// The step box's value read from Qt's text by the core's rule.
#pragma once

#include "step.h"

#include <QStringView>

#include <cstdint>

namespace vridomat::ui {

// How the step box reads its text: by the step grammar that vridomat-cli's -s shares (see
// ReadStep). Reading never clamps: a typed 50 reads as 50. A text that is no number, the empty
// one included, reads as `fallback`.
std::int32_t ReadStepValue(QStringView text, std::int32_t fallback);

} // namespace vridomat::ui
