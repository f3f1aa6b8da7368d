#pragma once
// The Connection Manager: brings up and releases the device's data connection.
// The desktop is always on line, so a request for the "Internet" destination
// network reports "connected" at once.
#include <windows.h>

// {436EF144-B4FB-4863-A041-8F905A62C572}: the "Internet" destination network.
extern const GUID IID_DestNetInternet;

#define CONNMGR_PARAM_GUIDDESTNET 0x1
#define CONNMGR_PRIORITY_USERINTERACTIVE 0x08000
#define CONNMGR_STATUS_UNKNOWN 0x00
#define CONNMGR_STATUS_CONNECTED 0x10
#define CONNMGR_STATUS_NOPATHTODESTINATION 0x22

struct CONNMGR_CONNECTIONINFO {
    DWORD cbSize;       // at least CONNMGR_CONNECTIONINFO_DEVICE_SIZE (64)
    DWORD dwParams;     // CONNMGR_PARAM_GUIDDESTNET: guidDestNet is given
    DWORD dwFlags;
    DWORD dwPriority;   // CONNMGR_PRIORITY_USERINTERACTIVE
    BOOL bExclusive;
    BOOL bDisabled;
    GUID guidDestNet;
    HWND hWnd;
    UINT uMsg;
    LPARAM lParam;
    ULONG ulMaxCost;
    ULONG ulMinRcvBw;
    ULONG ulMaxConnLatency;
};
// The record's size on the device; the desktop record is larger and accepted too.
constexpr DWORD CONNMGR_CONNECTIONINFO_DEVICE_SIZE = 64;

// Synchronous request. S_OK with status CONNMGR_STATUS_CONNECTED and a handle
// (to be released with ConnMgrReleaseConnection) for the "Internet" network;
// E_FAIL with status CONNMGR_STATUS_NOPATHTODESTINATION for any other
// destination; E_INVALIDARG for a null pointer or a record that is too small.
HRESULT ConnMgrEstablishConnectionSync(const CONNMGR_CONNECTIONINFO* info, HANDLE* connection,
                                       DWORD timeoutMs, DWORD* status);

// Releases a handle from ConnMgrEstablishConnectionSync. cache 1 lets the
// platform keep the underlying link for others. E_INVALIDARG for a handle it
// did not hand out (or one already released).
HRESULT ConnMgrReleaseConnection(HANDLE connection, LONG cache);
