#include "app/main_frame.h"

LRESULT MainFrame::OnCommand(WPARAM, LPARAM) {
    return 0;
}
