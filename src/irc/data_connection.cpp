#include "app/main_frame.h"

bool MainFrame::BringUpDataConnection() {
    return true;
}

void MainFrame::ReleaseDataConnection() {}
