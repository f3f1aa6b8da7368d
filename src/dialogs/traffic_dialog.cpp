/*
 * Shows the session and total byte counts from TrafficCounters in four dialog items, each in whole
 * KiB, and closes on OK or Cancel. MESSAGE_MAP routes WM_INITDIALOG and WM_COMMAND to the handlers
 * below.
 */
#include "dialogs/traffic_dialog.h"

#include <cwchar>

#include "dialog_ids.h"
#include "resource_ids.h"
#include "settings/traffic_counters.h"

const TrafficDialog::Route TrafficDialog::MESSAGE_MAP[] = {
    {WM_INITDIALOG, &TrafficDialog::OnInitDialog},
    {WM_COMMAND, &TrafficDialog::OnCommand},
};

INT_PTR TrafficDialog::Run(HWND owner) {
    return RunModal(owner, IDD_TRAFFIC_SP, IDD_TRAFFIC_PPC);
}

std::wstring TrafficDialog::FormatKilobytes(uint32_t bytes) {
    wchar_t text[32];
    // The shift drops the remainder, so 1535 bytes shows as "1 KB". The cast to int keeps %i
    // matched.
    swprintf(text, 32, L"%i KB", static_cast<int>(bytes >> 10));
    return text;
}

LRESULT TrafficDialog::OnCommand(WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) Close();
    return 0;
}

LRESULT TrafficDialog::OnInitDialog(WPARAM, LPARAM) {
    // When PrepareForDevice fails, the items stay unfilled.
    if (!PrepareForDevice(IDR_OK_CANCEL_BAR, IDR_EMPTY_BAR)) return TRUE;
    TrafficCounters& counters = TrafficCounters::instance();
    const struct { int control; uint32_t bytes; } values[] = {
        {IDC_SESSION_SENT, counters.sentSinceStart()},
        {IDC_SESSION_RECEIVED, counters.receivedSinceStart()},
        {IDC_TOTAL_SENT, counters.totalSent()},
        {IDC_TOTAL_RECEIVED, counters.totalReceived()},
    };
    for (const auto& value : values)
        SetDlgItemTextW(window, value.control, FormatKilobytes(value.bytes).c_str());
    // TRUE leaves the system to set the default focus.
    return TRUE;
}
