/*
 * Stores passwords in the registry through the Windows data-protection API, on top of RegistryKey.
 * WritePassword encrypts the password's UTF-16 bytes and stores them as REG_BINARY. ReadPassword
 * decrypts a binary value and reads any other type as text. ProtectedBlob owns each buffer the API
 * allocates, so that buffer is wiped and freed on every return path. A missing value is created
 * from the default through WritePassword, so the first read already leaves the protected form
 * behind.
 */
#include "settings/protected_password.h"

#include <wincrypt.h>

namespace {

// Frees a blob the data-protection functions allocated, wiping it first.
struct ProtectedBlob {
    DATA_BLOB blob{0, nullptr};
    ~ProtectedBlob() {
        if (!blob.pbData) return;
        SecureZeroMemory(blob.pbData, blob.cbData);
        LocalFree(blob.pbData);
    }
};

// The vector is taken by non-const reference because DATA_BLOB holds a non-const byte pointer. If
// decryption fails, the result is an empty string.
std::wstring Unprotect(std::vector<BYTE>& bytes) {
    DATA_BLOB input{static_cast<DWORD>(bytes.size()), bytes.data()};
    ProtectedBlob output;
    if (!CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output.blob))
        return std::wstring();
    // The decrypted bytes are read as wchar_t units. For example, a 10-byte result gives a
    // 5-character string.
    return std::wstring(reinterpret_cast<const wchar_t*>(output.blob.pbData), output.blob.cbData / sizeof(wchar_t));
}

}  // namespace

std::wstring ReadPassword(RegistryKey& key, const wchar_t* name, const std::wstring& defaultPassword) {
    RegistryKey::RawValue value;
    if (!key.readRaw(name, value)) {
        // Creating the value here means the next read finds it. A non-empty default takes the
        // REG_BINARY branch, and an empty default is read as text.
        WritePassword(key, name, defaultPassword);
        return defaultPassword;
    }
    // Any type other than REG_BINARY is read as text up to its first zero. This covers the empty
    // REG_SZ that WritePassword writes for an empty password.
    return value.type == REG_BINARY ? Unprotect(value.bytes) : value.text();
}

bool WritePassword(RegistryKey& key, const wchar_t* name, const std::wstring& password) {
    // An empty password has no bytes to protect, so it is stored as an empty REG_SZ holding only
    // the terminator.
    if (password.empty()) return key.writeText(name, password);
    // The copy gives DATA_BLOB a writable buffer that can be wiped afterwards without touching the
    // caller's string.
    std::wstring plain = password;
    DATA_BLOB input{static_cast<DWORD>(plain.size() * sizeof(wchar_t)), reinterpret_cast<BYTE*>(&plain[0])};
    ProtectedBlob output;
    bool protectedOk =
        CryptProtectData(&input, L"Zelto", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output.blob);
    // The copy is wiped whether or not protection succeeded, and before the registry write.
    SecureZeroMemory(&plain[0], plain.size() * sizeof(wchar_t));
    // Nothing is stored when protection fails: never the password in the clear.
    return protectedOk && key.writeBinary(name, output.blob.pbData, output.blob.cbData);
}
