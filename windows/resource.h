// SPDX-License-Identifier: GPL-3.0-or-later
// The identities of the Windows program's resources, and of the controls the design does not
// name. The design's controls have the ids of its table (window_design.h).
#pragma once

// Shared by the resource script and the program.
#define IDI_VRIDOMAT 1

// The step box's arrow buttons, numbered after the design's controls.
#define ID_SPIN_UP 112
#define ID_SPIN_DOWN 113
