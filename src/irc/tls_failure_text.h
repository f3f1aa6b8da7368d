#pragma once
// What the System tab says when a TLS connection could not be made: why, in
// the user's words, and for a refused certificate its fingerprint and how to
// accept it.
#include <string>
#include <vector>

#include "irc/tls_channel.h"

// One line per entry; none for a handshake the user stopped.
std::vector<std::wstring> TlsFailureLines(const TlsHandshakeResult& result, const std::wstring& serverName);
