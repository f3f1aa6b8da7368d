/*
 * Builds the lines shown when a TLS attempt fails. Most failures give a single line naming the
 * server and the reason. A refused certificate gives a line with the certificate's reason,
 * followed by its readable fingerprint and a pinning hint when a fingerprint was recorded. Success
 * and Stopped give no lines.
 */
#include "irc/tls_failure_text.h"

#include <cwchar>

#include "base/string_table.h"
#include "resources/resource_ids.h"
#include "settings/certificate_pin.h"

namespace {

std::wstring ErrorCode(long status) {
    wchar_t text[16];
    // Negative statuses are reinterpreted as unsigned: 255 gives 0x000000FF and -1 gives
    // 0xFFFFFFFF, ten characters that fit the 16-slot buffer.
    swprintf(text, 16, L"0x%08lX", static_cast<unsigned long>(status));
    return text;
}

std::wstring CertificateReason(const CertificateVerdict& verdict) {
    switch (verdict.problem) {
    case CertificateProblem::UntrustedRoot: return LoadText(IDS_CERT_UNTRUSTED_ROOT);
    case CertificateProblem::PartialChain: return LoadText(IDS_CERT_PARTIAL_CHAIN);
    case CertificateProblem::Expired: return LoadText(IDS_CERT_EXPIRED);
    case CertificateProblem::NameMismatch: return LoadText(IDS_CERT_NAME_MISMATCH);
    case CertificateProblem::Revoked: return LoadText(IDS_CERT_REVOKED);
    case CertificateProblem::BadSignature: return LoadText(IDS_CERT_BAD_SIGNATURE);
    case CertificateProblem::WrongUsage: return LoadText(IDS_CERT_WRONG_USAGE);
    case CertificateProblem::Unchecked: return LoadText(IDS_CERT_UNCHECKED);
    case CertificateProblem::None:
    case CertificateProblem::Other: break;
    }
    // None and Other share the generic text that carries the verdict's own status code.
    return FormatText(IDS_CERT_OTHER, ErrorCode(verdict.status));
}

std::wstring HandshakeReason(const TlsHandshakeResult& result) {
    switch (result.failure) {
    case TlsFailure::NoProvider: return FormatText(IDS_TLS_NO_PROVIDER, ErrorCode(result.status));
    case TlsFailure::NotTls: return LoadText(IDS_TLS_NOT_TLS);
    case TlsFailure::ConnectionClosed: return LoadText(IDS_TLS_CLOSED);
    // Shown in whole seconds of the default timeout: 30000 ms gives 30.
    case TlsFailure::TimedOut: return FormatText(IDS_TLS_TIMED_OUT, TlsChannel::HANDSHAKE_TIMEOUT_MS / 1000);
    // HandshakeFailed and any other failure reaching here show the provider status in hex.
    default: return FormatText(IDS_TLS_HANDSHAKE_FAILED, ErrorCode(result.status));
    }
}

}  // namespace

std::vector<std::wstring> TlsFailureLines(const TlsHandshakeResult& result, const std::wstring& serverName) {
    // Stopped is treated like success and yields an empty list.
    if (result.ok() || result.failure == TlsFailure::Stopped) return {};
    if (result.failure != TlsFailure::CertificateRefused)
        return {FormatText(IDS_TLS_FAILED, serverName, HandshakeReason(result))};
    std::vector<std::wstring> lines{
        FormatText(IDS_CERTIFICATE_REFUSED, serverName, CertificateReason(result.certificate))};
    // Without a fingerprint there is nothing to show or pin, so both the fingerprint line and the
    // hint are left out.
    if (result.certificate.fingerprint.empty()) return lines;
    lines.push_back(FormatText(IDS_CERT_FINGERPRINT, ReadableFingerprint(result.certificate.fingerprint)));
    lines.push_back(LoadText(IDS_CERT_PIN_HINT));
    return lines;
}
