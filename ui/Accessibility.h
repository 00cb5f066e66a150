// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers see of the window's own controls.
#pragma once

namespace vridomat::ui {

// Gives the text boxes and the step box the accessible descriptions that screen readers need
// (see MemoAccessible and SpinEditAccessible). Calling it again does nothing.
void InstallAccessibleControls();

} // namespace vridomat::ui
