#pragma once
// One way to bind a window to the object behind it, and one shape of message
// dispatch. The object's address is kept in its window (GWLP_USERDATA, or
// DWLP_USER for a dialog) from the first message that can carry it to the
// window's last, and every message of a bound window goes through the object
// class's message map, a table of {message, &Class::OnSomething} rows, to a
// named handler. Messages the map does not take get the window's default
// handling: DefWindowProc, a subclassed control's previous procedure, or the
// dialog manager's.
//
// A bound class derives from BaseWindow<Class> or BaseDialog<Class> and
// declares, publicly,
//     static const Route MESSAGE_MAP[];
// defined in its source file above the code that creates, subclasses, registers
// or runs its windows (that code instantiates the procedures reading the map).
//
// How a window and its object meet:
//   - the object owns its window: Create makes it with the object as creation
//     parameter; the binding ends at WM_NCDESTROY (Ownership::ObjectOwnsWindow);
//   - the window owns its object: every window of the class, whoever creates it,
//     makes its object at WM_NCCREATE with Class(const CREATESTRUCTW&) and
//     deletes it after WM_NCDESTROY (Ownership::WindowOwnsObject);
//   - a control of another class, made elsewhere: Subclass replaces its
//     procedure (and takes its GWLP_USERDATA); WM_DESTROY puts the previous
//     procedure back and goes on to it;
//   - a modal dialog: bound at WM_INITDIALOG (BaseDialog).
// An object that dies before its window unbinds it (a subclassed control gets
// its previous procedure back), so no message can reach a dead object.
// Window-thread only, like the windows themselves.
#include <windows.h>

#include "base/window_registration.h"

template <typename Object>
struct MessageMapEntry {
    UINT message;
    LRESULT (Object::*handler)(WPARAM wParam, LPARAM lParam);
};

namespace window_binding {

// Calls the handler that the object's map gives the message; false when the
// map has none.
template <typename Object>
bool RouteThroughMap(Object& object, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    for (const MessageMapEntry<Object>& route : Object::MESSAGE_MAP) {
        if (route.message == message) {
            result = (object.*route.handler)(wParam, lParam);
            return true;
        }
    }
    return false;
}

}  // namespace window_binding

enum class Ownership { ObjectOwnsWindow, WindowOwnsObject };

template <typename Derived, Ownership OWNERSHIP = Ownership::ObjectOwnsWindow>
class BaseWindow {
public:
    using Route = MessageMapEntry<Derived>;

    BaseWindow(const BaseWindow&) = delete;
    BaseWindow& operator=(const BaseWindow&) = delete;

    // A class whose windows reach their objects: this module, the arrow
    // cursor. The caller adds what else it needs and registers it with
    // RegisterClassOnce.
    static WNDCLASSW WindowClass(const wchar_t* name) {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = &WindowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = name;
        return windowClass;
    }

    // Makes a window of a class registered through WindowClass, bound to this
    // object from its first message. Null when creation failed or the map's
    // WM_CREATE handler refused it (-1); the object is then unbound again.
    HWND Create(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, const RECT& area,
                HWND parent, HMENU menuOrId = nullptr) {
        static_assert(OWNERSHIP == Ownership::ObjectOwnsWindow, "a window that owns its object makes it itself");
        return CreateWindowExW(exStyle, className, title, style, area.left, area.top, area.right - area.left,
                               area.bottom - area.top, parent, menuOrId, GetModuleHandleW(nullptr),
                               static_cast<Derived*>(this));
    }

    // Binds this object to a control made elsewhere by replacing the control's
    // procedure. False for no control, one whose procedure cannot be replaced,
    // or when this object is bound already.
    bool Subclass(HWND control) {
        static_assert(OWNERSHIP == Ownership::ObjectOwnsWindow, "a subclassed control does not own its object");
        if (!control || window) return false;
        Bind(control);
        previous_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProcedure)));
        if (!previous_) Unbind();
        return previous_ != nullptr;
    }

    // The object bound to a window, or null.
    static Derived* FromWindow(HWND target) {
        return target ? reinterpret_cast<Derived*>(GetWindowLongPtrW(target, GWLP_USERDATA)) : nullptr;
    }

    HWND window = nullptr;  // the bound window; null before the binding and after it

protected:
    BaseWindow() = default;
    ~BaseWindow() { Unbind(); }

    // What the window does with a message when its map does not take it; for
    // handlers that take a message only in some cases.
    LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) const {
        return previous_ ? CallWindowProcW(previous_, window, message, wParam, lParam)
                         : DefWindowProcW(window, message, wParam, lParam);
    }

private:
    static Derived* ObjectAtCreation(const CREATESTRUCTW& creation) {
        if constexpr (OWNERSHIP == Ownership::WindowOwnsObject) return new Derived(creation);
        else return static_cast<Derived*>(creation.lpCreateParams);
    }

    static LRESULT CALLBACK WindowProcedure(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            if (Derived* created = ObjectAtCreation(*reinterpret_cast<const CREATESTRUCTW*>(lParam)))
                created->Bind(target);
        }
        Derived* object = FromWindow(target);
        if (!object) return DefWindowProcW(target, message, wParam, lParam);
        LRESULT result = 0;
        if (!window_binding::RouteThroughMap(*object, message, wParam, lParam, result))
            result = DefWindowProcW(target, message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            object->Unbind();
            if constexpr (OWNERSHIP == Ownership::WindowOwnsObject) delete object;
        }
        return result;
    }

    static LRESULT CALLBACK SubclassProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
        Derived* object = FromWindow(control);
        if (!object) return DefWindowProcW(control, message, wParam, lParam);
        LRESULT result = 0;
        bool handled = window_binding::RouteThroughMap(*object, message, wParam, lParam, result);
        if (message == WM_DESTROY) {
            // The control's own procedure still has its cleanup to do.
            WNDPROC previous = object->previous_;
            object->Unbind();
            return CallWindowProcW(previous, control, message, wParam, lParam);
        }
        return handled ? result : object->DefaultHandling(message, wParam, lParam);
    }

    void Bind(HWND target) {
        window = target;
        SetWindowLongPtrW(target, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<Derived*>(this)));
    }

    // Leaves alone a window that is no longer bound to this object.
    void Unbind() {
        if (window && FromWindow(window) == static_cast<Derived*>(this)) {
            if (previous_) SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        }
        window = nullptr;
        previous_ = nullptr;
    }

    WNDPROC previous_ = nullptr;  // a subclassed control's own procedure
};

template <typename Derived>
class BaseDialog {
public:
    using Route = MessageMapEntry<Derived>;

    BaseDialog(const BaseDialog&) = delete;
    BaseDialog& operator=(const BaseDialog&) = delete;

    HWND window = nullptr;  // set only while the dialog is shown

protected:
    BaseDialog() = default;
    ~BaseDialog() = default;

    // Shows the dialog of the template resource modally over owner; returns
    // what EndDialog was given, or -1 when it cannot be shown.
    INT_PTR RunModal(HWND owner, int templateId) {
        INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), owner,
                                         &DialogProcedure, reinterpret_cast<LPARAM>(static_cast<Derived*>(this)));
        window = nullptr;
        return result;
    }
    // The same with a template built in memory (see base/dialog_template.h).
    INT_PTR RunModal(HWND owner, const DLGTEMPLATE* layout) {
        INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), layout, owner, &DialogProcedure,
                                                 reinterpret_cast<LPARAM>(static_cast<Derived*>(this)));
        window = nullptr;
        return result;
    }

    // Routes through the derived class's map. A class between this template
    // and the dialog's may take some messages first: it declares its own
    // RouteMessage, calls this one for the rest and befriends this template.
    bool RouteMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        return window_binding::RouteThroughMap(static_cast<Derived&>(*this), message, wParam, lParam, result);
    }

private:
    // The dialog manager takes these results as the procedure's return value;
    // every other one through DWLP_MSGRESULT.
    static bool ReturnsResultDirectly(UINT message) {
        switch (message) {
        case WM_INITDIALOG:
        case WM_CHARTOITEM:
        case WM_VKEYTOITEM:
        case WM_COMPAREITEM:
        case WM_QUERYDRAGICON:
            return true;
        default:
            return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
        }
    }

    static INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG) {
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            reinterpret_cast<Derived*>(lParam)->window = dialog;
        }
        auto* object = reinterpret_cast<Derived*>(GetWindowLongPtrW(dialog, DWLP_USER));
        if (!object) return FALSE;
        LRESULT result = 0;
        bool handled = object->RouteMessage(message, wParam, lParam, result);
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrW(dialog, DWLP_USER, 0);
            object->window = nullptr;
        }
        // The dialog manager's own cleanup runs whatever the map did.
        if (!handled || message == WM_DESTROY || message == WM_NCDESTROY) return FALSE;
        if (ReturnsResultDirectly(message)) return result;
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, result);
        return TRUE;
    }
};
