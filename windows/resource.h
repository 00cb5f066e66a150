// SPDX-License-Identifier: GPL-3.0-or-later
// The identities of the Windows program's resources and controls.
#pragma once

// Shared by the resource script and the program.
#define IDI_VRIDOMAT 1

#define ID_MMO_OKRYPT 101
#define ID_MMO_KRYPT 102
#define ID_CMD_ERASE 103
#define ID_CMD_KONVERTERA 104
#define ID_CMD_AVSLUTA 105
#define ID_SPIN_EDIT 106
#define ID_CMD_KOPIERA 107
#define ID_CMD_KLISTRAIN 108
#define ID_LBL_OKRYPT 109
#define ID_LBL_KRYPT 110
#define ID_LBL_STEG 111
#define ID_SPIN_UP 112
#define ID_SPIN_DOWN 113
