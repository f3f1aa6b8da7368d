// Makes the current user of this Wine prefix trust a test certificate
// authority, or forget it again: `trust_root add|remove < ca.der` (the DER
// bytes on standard input). Nothing else is touched, no other prefix.
#include <windows.h>
#include <wincrypt.h>

#include <cstdio>
#include <cstring>
#include <vector>

static std::vector<BYTE> ReadStandardInput() {
    std::vector<BYTE> bytes;
    BYTE chunk[4096];
    DWORD read = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), chunk, sizeof chunk, &read, nullptr) && read > 0)
        bytes.insert(bytes.end(), chunk, chunk + read);
    return bytes;
}

static bool Remove(HCERTSTORE store, const std::vector<BYTE>& der) {
    PCCERT_CONTEXT wanted = CertCreateCertificateContext(X509_ASN_ENCODING, der.data(), static_cast<DWORD>(der.size()));
    if (!wanted) return false;
    PCCERT_CONTEXT found =
        CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, wanted, nullptr);
    CertFreeCertificateContext(wanted);
    return !found || CertDeleteCertificateFromStore(found);  // deleting frees `found`
}

int main(int argc, char** argv) {
    bool add = argc == 2 && strcmp(argv[1], "add") == 0;
    if (!add && !(argc == 2 && strcmp(argv[1], "remove") == 0)) {
        fprintf(stderr, "usage: trust_root add|remove < certificate.der\n");
        return 2;
    }
    std::vector<BYTE> der = ReadStandardInput();
    HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
    if (!store || der.empty()) return 1;
    bool done = add ? CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(),
                                                        static_cast<DWORD>(der.size()), CERT_STORE_ADD_REPLACE_EXISTING,
                                                        nullptr)
                    : Remove(store, der);
    CertCloseStore(store, 0);
    return done ? 0 : 1;
}
