#include "app/main_frame.h"

void MainFrame::UpdateMenus() {}

void MainFrame::UpdateLastMessagesMenu() {}

LRESULT MainFrame::OnInitMenuPopup(WPARAM, LPARAM) {
    return 0;
}
