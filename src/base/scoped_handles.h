#pragma once
// Owners for Win32 handles: each releases its handle when it goes out of scope,
// so nothing leaks on an early return.
#include <windows.h>

template <typename Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() noexcept = default;
    explicit UniqueHandle(Handle handle) noexcept : handle_(handle) {}
    ~UniqueHandle() { reset(); }

    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    Handle get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return Traits::IsValid(handle_); }

    Handle release() noexcept {
        Handle handle = handle_;
        handle_ = Traits::Empty();
        return handle;
    }

    void reset(Handle handle = Traits::Empty()) noexcept {
        if (Traits::IsValid(handle_) && handle_ != handle) Traits::Close(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = Traits::Empty();
};

// Kernel objects: threads, events, mutexes, files. Both null and
// INVALID_HANDLE_VALUE count as "no handle".
struct KernelHandleTraits {
    using Handle = HANDLE;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle && handle != INVALID_HANDLE_VALUE; }
    static void Close(Handle handle) { CloseHandle(handle); }
};
using ScopedHandle = UniqueHandle<KernelHandleTraits>;

// Handles that are null when empty and freed by one call.
template <typename HandleType, auto CloseFunction>
struct PointerHandleTraits {
    using Handle = HandleType;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { CloseFunction(handle); }
};

using ScopedWindow = UniqueHandle<PointerHandleTraits<HWND, &DestroyWindow>>;
using ScopedFont = UniqueHandle<PointerHandleTraits<HFONT, &DeleteObject>>;
using ScopedBrush = UniqueHandle<PointerHandleTraits<HBRUSH, &DeleteObject>>;
using ScopedPen = UniqueHandle<PointerHandleTraits<HPEN, &DeleteObject>>;
using ScopedBitmap = UniqueHandle<PointerHandleTraits<HBITMAP, &DeleteObject>>;
using ScopedKey = UniqueHandle<PointerHandleTraits<HKEY, &RegCloseKey>>;
using ScopedIcon = UniqueHandle<PointerHandleTraits<HICON, &DestroyIcon>>;

// Selects a GDI object into a device context and puts the previous one back.
class ScopedSelection {
public:
    ScopedSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~ScopedSelection() {
        if (previous_ && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
    }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// The device context of a window's client area, released again with the window.
class ScopedWindowDC {
public:
    explicit ScopedWindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~ScopedWindowDC() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    ScopedWindowDC(const ScopedWindowDC&) = delete;
    ScopedWindowDC& operator=(const ScopedWindowDC&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};
