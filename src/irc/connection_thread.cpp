#include "irc/connection_thread.h"

#include "app/main_frame.h"

DWORD WINAPI ConnectionThread(LPVOID parameter) {
    auto& frame = *static_cast<MainFrame*>(parameter);
    while (!frame.stopRequested) {
        WaitForSingleObject(frame.wakeEvent.get(), INFINITE);
        ResetEvent(frame.wakeEvent.get());
    }
    return 0;
}
