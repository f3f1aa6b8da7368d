#pragma once
#include <cstdint>
#include <string>

#include "dialogs/modal_dialog.h"

// "Traffic Counter": the byte counts of this run and of all runs, in KB.
class TrafficDialog : public ModalDialog<TrafficDialog> {
public:
    // Shows the counts of TrafficCounters::instance() as they are now, until
    // OK or Cancel; returns 0.
    INT_PTR Run(HWND owner);

    // "%i KB" of the count in whole KiB (the remainder dropped).
    static std::wstring FormatKilobytes(uint32_t bytes);

    static const Route MESSAGE_MAP[];

private:
    LRESULT OnInitDialog(WPARAM, LPARAM);
    LRESULT OnCommand(WPARAM, LPARAM);
};
