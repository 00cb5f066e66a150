// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Gives the text boxes and the step box the accessible descriptions that screen readers need
// (see MemoAccessible and SpinEditAccessible). Calling it again does nothing.
void InstallAccessibleControls();
