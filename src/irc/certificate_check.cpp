#include "irc/certificate_check.h"

#include <bcrypt.h>

#include "settings/certificate_pin.h"

namespace {

constexpr DWORD SHA256_BYTES = 32;

struct ChainContext {
    PCCERT_CHAIN_CONTEXT chain = nullptr;
    ~ChainContext() {
        if (chain) CertFreeCertificateChain(chain);
    }
};

// What a chain policy error means to the user.
CertificateProblem ProblemOfPolicyError(DWORD error) {
    switch (static_cast<HRESULT>(error)) {
    case CERT_E_UNTRUSTEDROOT: return CertificateProblem::UntrustedRoot;
    case CERT_E_CHAINING: return CertificateProblem::PartialChain;
    case CERT_E_EXPIRED: return CertificateProblem::Expired;
    case CERT_E_CN_NO_MATCH: return CertificateProblem::NameMismatch;
    case CRYPT_E_REVOKED: return CertificateProblem::Revoked;
    case TRUST_E_CERT_SIGNATURE: return CertificateProblem::BadSignature;
    case CERT_E_WRONG_USAGE: return CertificateProblem::WrongUsage;
    default: return CertificateProblem::Other;
    }
}

// The first fault of the chain's summary, in the order a user can act on.
CertificateProblem ProblemOfTrustStatus(DWORD status) {
    if (status & CERT_TRUST_IS_NOT_TIME_VALID) return CertificateProblem::Expired;
    if (status & CERT_TRUST_IS_REVOKED) return CertificateProblem::Revoked;
    if (status & CERT_TRUST_IS_NOT_SIGNATURE_VALID) return CertificateProblem::BadSignature;
    if (status & CERT_TRUST_IS_NOT_VALID_FOR_USAGE) return CertificateProblem::WrongUsage;
    if (status & CERT_TRUST_IS_UNTRUSTED_ROOT) return CertificateProblem::UntrustedRoot;
    if (status & CERT_TRUST_IS_PARTIAL_CHAIN) return CertificateProblem::PartialChain;
    return CertificateProblem::Other;
}

// Builds the chain from the certificate and the intermediates the server sent
// with it. Only what is on the device counts: no issuer or revocation list is
// fetched from the network, so the check takes no time the handshake's
// deadline does not cover.
bool BuildChain(PCCERT_CONTEXT certificate, ChainContext& built) {
    LPSTR serverAuth = const_cast<LPSTR>(szOID_PKIX_KP_SERVER_AUTH);
    CERT_CHAIN_PARA parameters{};
    parameters.cbSize = sizeof parameters;
    parameters.RequestedUsage.dwType = USAGE_MATCH_TYPE_OR;
    parameters.RequestedUsage.Usage.cUsageIdentifier = 1;
    parameters.RequestedUsage.Usage.rgpszUsageIdentifier = &serverAuth;
    return CertGetCertificateChain(nullptr, certificate, nullptr, certificate->hCertStore, &parameters,
                                   CERT_CHAIN_CACHE_ONLY_URL_RETRIEVAL, nullptr, &built.chain) &&
           built.chain;
}

// The SSL policy for a server of that name: root, validity, usage and name.
DWORD PolicyError(PCCERT_CHAIN_CONTEXT chain, const std::wstring& serverName) {
    SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
    ssl.cbSize = sizeof ssl;
    ssl.dwAuthType = AUTHTYPE_SERVER;
    ssl.pwszServerName = const_cast<wchar_t*>(serverName.c_str());
    CERT_CHAIN_POLICY_PARA parameters{};
    parameters.cbSize = sizeof parameters;
    parameters.pvExtraPolicyPara = &ssl;
    CERT_CHAIN_POLICY_STATUS status{};
    status.cbSize = sizeof status;
    if (!CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &parameters, &status))
        return static_cast<DWORD>(GetLastError() ? GetLastError() : E_FAIL);
    return status.dwError;
}

}  // namespace

std::wstring CertificateFingerprint(PCCERT_CONTEXT certificate) {
    if (!certificate) return std::wstring();
    BYTE hash[SHA256_BYTES];
    DWORD size = sizeof hash;
    if (!CryptHashCertificate2(BCRYPT_SHA256_ALGORITHM, 0, nullptr, certificate->pbCertEncoded,
                               certificate->cbCertEncoded, hash, &size) ||
        size != SHA256_BYTES)
        return std::wstring();
    static const wchar_t DIGITS[] = L"0123456789ABCDEF";
    std::wstring text;
    for (BYTE b : hash) {
        text += DIGITS[b >> 4];
        text += DIGITS[b & 15];
    }
    return text;
}

CertificateVerdict CheckServerCertificate(PCCERT_CONTEXT certificate, const std::wstring& serverName,
                                          const std::wstring& pin) {
    CertificateVerdict verdict;
    if (!certificate) return verdict;
    verdict.fingerprint = CertificateFingerprint(certificate);
    std::wstring pinned = NormalizedPin(pin);
    if (!pinned.empty() && pinned == verdict.fingerprint) {
        verdict.accepted = verdict.pinned = true;
        verdict.problem = CertificateProblem::None;
        return verdict;
    }
    ChainContext built;
    if (!BuildChain(certificate, built)) {
        verdict.status = static_cast<long>(GetLastError());
        return verdict;
    }
    DWORD policyError = PolicyError(built.chain, serverName);
    DWORD trustStatus = built.chain->TrustStatus.dwErrorStatus;
    if (policyError != 0) {
        verdict.problem = ProblemOfPolicyError(policyError);
        verdict.status = static_cast<long>(policyError);
    } else if (trustStatus != 0) {
        // The policy lets some faulty chains pass (an unknown issuer of a
        // leaf sent alone, for one): any fault of the chain refuses it.
        verdict.problem = ProblemOfTrustStatus(trustStatus);
        verdict.status = static_cast<long>(trustStatus);
    } else {
        verdict.problem = CertificateProblem::None;
        verdict.accepted = true;
    }
    return verdict;
}
