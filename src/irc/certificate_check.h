#pragma once
// Our own check of a TLS server's certificate: the provider completes the
// handshake without judging it. A certificate is accepted when its chain
// leads to a trusted root with no fault at all and it is valid for the server
// name, or when its SHA-256 fingerprint is the user's pin for that server.
#include <windows.h>
#include <wincrypt.h>

#include <string>

enum class CertificateProblem {
    None,
    UntrustedRoot,  // the chain ends in a root this device does not trust
    PartialChain,   // no issuer could be found for a certificate of the chain
    Expired,        // a certificate of the chain is outside its validity period
    NameMismatch,   // issued for another host name
    Revoked,
    BadSignature,
    WrongUsage,     // not issued for server authentication
    Unchecked,      // the check itself could not run (no certificate, no memory)
    Other,
};

struct CertificateVerdict {
    bool accepted = false;
    bool pinned = false;  // accepted by the pin, whatever the chain says
    CertificateProblem problem = CertificateProblem::Unchecked;
    long status = 0;           // the system's error code behind `problem`
    std::wstring fingerprint;  // SHA-256 of the certificate: 64 upper-case hex digits
};

// `pin` as the settings hold it (any form NormalizedPin takes; empty for none).
CertificateVerdict CheckServerCertificate(PCCERT_CONTEXT certificate, const std::wstring& serverName,
                                          const std::wstring& pin);

// The SHA-256 fingerprint of the certificate's DER bytes as 64 upper-case hex
// digits; empty when it cannot be computed.
std::wstring CertificateFingerprint(PCCERT_CONTEXT certificate);
