// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

#include <cstdint>

// How the step box reads its text: by the step grammar that vridomat-cli's -s shares (see
// ReadStep). Reading never clamps: a typed 50 reads as 50. A text that is no number, the empty
// one included, reads as `fallback`.
std::int32_t ReadStepValue(QStringView text, std::int32_t fallback);

// The value the box moves to when the focus leaves it or an arrow steps it. A range whose ends
// are equal clamps nothing.
std::int32_t ClampStep(std::int64_t value, std::int32_t minValue, std::int32_t maxValue);
