// SPDX-License-Identifier: GPL-3.0-or-later
// Runs Vridomat's quiet uninstall as package managers do, for the installer test under Wine: the
// QuietUninstallString of its entry in Apps & features, run as it stands, waited for. The exit
// status is the uninstaller's, or 125 when there is no such entry or it would not start.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain() {
    constexpr wchar_t kEntry[] =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vridomat";
    wchar_t command[1024] = L"";
    DWORD size = sizeof command;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kEntry, L"QuietUninstallString",
                     RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, command,
                     &size) != ERROR_SUCCESS) {
        std::puts("no QuietUninstallString");
        return 125;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::puts("the QuietUninstallString did not start");
        return 125;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 125;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}
