#include "mobile/connection_manager.h"

#include <mutex>
#include <set>

const GUID IID_DestNetInternet = {0x436EF144, 0xB4FB, 0x4863, {0xA0, 0x41, 0x8F, 0x90, 0x5A, 0x62, 0xC5, 0x72}};

namespace {

// The handles handed out and not yet released; the connection thread asks,
// the window thread releases.
std::mutex heldMutex;
std::set<HANDLE> held;

bool AsksForInternet(const CONNMGR_CONNECTIONINFO& info) {
    return (info.dwParams & CONNMGR_PARAM_GUIDDESTNET) && IsEqualGUID(info.guidDestNet, IID_DestNetInternet);
}

}  // namespace

HRESULT ConnMgrEstablishConnectionSync(const CONNMGR_CONNECTIONINFO* info, HANDLE* connection,
                                       DWORD timeoutMs, DWORD* status) {
    if (!info || !connection || !status || info->cbSize < CONNMGR_CONNECTIONINFO_DEVICE_SIZE) return E_INVALIDARG;
    *connection = nullptr;
    if (!AsksForInternet(*info)) {
        *status = CONNMGR_STATUS_NOPATHTODESTINATION;
        return E_FAIL;
    }
    // A real kernel object stands for the connection, so handles stay unique.
    HANDLE handle = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    if (!handle) {
        *status = CONNMGR_STATUS_UNKNOWN;
        return E_OUTOFMEMORY;
    }
    {
        std::lock_guard<std::mutex> lock(heldMutex);
        held.insert(handle);
    }
    *connection = handle;
    *status = CONNMGR_STATUS_CONNECTED;
    return S_OK;
}

HRESULT ConnMgrReleaseConnection(HANDLE connection, LONG cache) {
    {
        std::lock_guard<std::mutex> lock(heldMutex);
        if (held.erase(connection) == 0) return E_INVALIDARG;
    }
    CloseHandle(connection);
    return S_OK;
}
