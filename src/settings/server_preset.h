#pragma once
// One entry of the server list.
#include <cstdint>
#include <string>

struct ServerPreset {
    std::wstring Server;   // host name
    std::wstring pwd;      // server password, empty for none
    uint16_t Port = 6667;
    uint32_t CodePage = 0; // 0: the device's active code page
    uint32_t Tls = 0;      // 1: the connection runs over TLS
    std::wstring TlsPin;   // 64 hex digits of the accepted certificate, or empty
    std::wstring SaslUser; // account name for the SASL login, empty for none
    std::wstring SaslPwd;  // its password
};
