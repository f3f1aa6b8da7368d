#pragma once
// Owners for the security provider's handles and the buffers it allocates.
#define SECURITY_WIN32
#include <windows.h>
#include <security.h>

// A credentials or context handle, freed by `Free` once the provider has
// filled it in.
template <auto Free>
class SecurityHandle {
public:
    SecurityHandle() = default;
    ~SecurityHandle() { reset(); }
    SecurityHandle(const SecurityHandle&) = delete;
    SecurityHandle& operator=(const SecurityHandle&) = delete;

    // The handle for the provider to fill; whatever it held is freed first.
    // markValid() once the call that fills it has succeeded.
    SecHandle* receive() {
        reset();
        return &handle;
    }
    void markValid() { valid = true; }
    SecHandle* get() { return valid ? &handle : nullptr; }
    void reset() {
        if (valid) Free(&handle);
        valid = false;
    }

private:
    SecHandle handle{};
    bool valid = false;
};

using CredentialsHandle = SecurityHandle<&FreeCredentialsHandle>;
using SecurityContext = SecurityHandle<&DeleteSecurityContext>;

// One output token that the provider allocated (ISC_REQ_ALLOCATE_MEMORY).
struct ProviderToken {
    SecBuffer buffer{0, SECBUFFER_TOKEN, nullptr};
    SecBufferDesc description{SECBUFFER_VERSION, 1, &buffer};

    ProviderToken() = default;
    ~ProviderToken() {
        if (buffer.pvBuffer) FreeContextBuffer(buffer.pvBuffer);
    }
    ProviderToken(const ProviderToken&) = delete;
    ProviderToken& operator=(const ProviderToken&) = delete;

    const char* bytes() const { return static_cast<const char*>(buffer.pvBuffer); }
    int size() const { return buffer.pvBuffer ? static_cast<int>(buffer.cbBuffer) : 0; }
};
