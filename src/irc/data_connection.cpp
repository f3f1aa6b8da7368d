// The device's data connection, brought up through the Connection Manager
// before each connection attempt and held until the program quits.
#include "irc/connection_control.h"
#include "irc/irc_connection.h"
#include "mobile/connection_manager.h"

namespace {
constexpr DWORD DATA_CONNECTION_TIMEOUT_MS = 20000;
}

bool ConnectionControl::BringUpDataConnection() {
    if (dataConnection.load() != INVALID_HANDLE_VALUE) return false;
    CONNMGR_CONNECTIONINFO request{};
    request.cbSize = CONNMGR_CONNECTIONINFO_DEVICE_SIZE;
    request.dwParams = CONNMGR_PARAM_GUIDDESTNET;
    request.dwPriority = CONNMGR_PRIORITY_USERINTERACTIVE;
    request.guidDestNet = IID_DestNetInternet;
    request.hWnd = connection.Window();  // the thread-safe copy of the window
    HANDLE established = nullptr;
    DWORD status = CONNMGR_STATUS_UNKNOWN;
    HRESULT result = ConnMgrEstablishConnectionSync(&request, &established, DATA_CONNECTION_TIMEOUT_MS, &status);
    if (SUCCEEDED(result) && established) dataConnection = established;
    return SUCCEEDED(result) && status == CONNMGR_STATUS_CONNECTED;
}

void ConnectionControl::ReleaseDataConnection() {
    HANDLE held = dataConnection.exchange(INVALID_HANDLE_VALUE);
    if (held != INVALID_HANDLE_VALUE) ConnMgrReleaseConnection(held, 1);
}
