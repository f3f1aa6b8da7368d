/*
 * Tests the BaseWindow and BaseDialog templates, which route messages to member functions through
 * a static MESSAGE_MAP of message and handler pairs. Each test class declares such a map, and the
 * tests bind objects to windows in three ways: by the object's Create, by class name so the window
 * makes its own object, and by subclassing an existing control. They check binding, answers to
 * mapped messages, what unmapped messages get, and unbinding when either the object or the window
 * ends first. A modal dialog driven through dialog_driver checks how mapped results reach the
 * sender.
 */
#include <doctest/doctest.h>

#include <string>

#include "base/base_window.h"
#include "dialog_ids.h"
#include "dialogs/dialog_driver.h"

namespace {

// PROBE appears in every test class's map, while UNMAPPED appears in none and so exercises the
// unmapped path.
constexpr UINT PROBE = WM_APP + 1;
constexpr UINT UNMAPPED = WM_APP + 2;
constexpr LRESULT PROBE_ANSWER = 42;

// Reads at most 63 characters plus the terminator; the zeroed buffer gives an empty string if
// nothing is read.
std::wstring TextOf(HWND window) {
    wchar_t text[64] = {};
    GetWindowTextW(window, text, 64);
    return text;
}

// An object that makes its own window; WM_CREATE refuses it when asked to.
class OwnedWindow : public BaseWindow<OwnedWindow> {
public:
    static const Route MESSAGE_MAP[];
    bool refuse = false;

private:
    // Returning -1 from WM_CREATE makes CreateWindowEx fail and return null.
    LRESULT OnCreate(WPARAM, LPARAM) { return refuse ? -1 : 0; }
    LRESULT OnProbe(WPARAM, LPARAM) { return PROBE_ANSWER; }
};

const OwnedWindow::Route OwnedWindow::MESSAGE_MAP[] = {
    {WM_CREATE, &OwnedWindow::OnCreate},
    {PROBE, &OwnedWindow::OnProbe},
};

// A window that makes its object; the creation parameter, when given, asks
// WM_CREATE to refuse the window.
class SelfOwnedWindow : public BaseWindow<SelfOwnedWindow, Ownership::WindowOwnsObject> {
public:
    // Built from the CREATESTRUCT during creation, where any non-null creation parameter asks for
    // a refusal. alive counts the live objects so the tests can see that the window deleted its
    // object.
    explicit SelfOwnedWindow(const CREATESTRUCTW& creation) : refuse_(creation.lpCreateParams != nullptr) { ++alive; }
    ~SelfOwnedWindow() { --alive; }

    static const Route MESSAGE_MAP[];
    static inline int alive = 0;

private:
    LRESULT OnCreate(WPARAM, LPARAM) { return refuse_ ? -1 : 0; }
    LRESULT OnProbe(WPARAM, LPARAM) { return PROBE_ANSWER; }

    bool refuse_;
};

const SelfOwnedWindow::Route SelfOwnedWindow::MESSAGE_MAP[] = {
    {WM_CREATE, &SelfOwnedWindow::OnCreate},
    {PROBE, &SelfOwnedWindow::OnProbe},
};

// A "STATIC" control whose procedure is replaced; at its WM_DESTROY it notes
// the procedure its parent has then (the parent's own WM_DESTROY came first).
class SubclassedStatic : public BaseWindow<SubclassedStatic> {
public:
    static const Route MESSAGE_MAP[];
    // Written at this control's WM_DESTROY and stays 0 if that message never reaches the map.
    LONG_PTR parentProcedureAtDestroy = 0;

private:
    LRESULT OnProbe(WPARAM, LPARAM) { return PROBE_ANSWER; }
    LRESULT OnDestroy(WPARAM, LPARAM) {
        parentProcedureAtDestroy = GetWindowLongPtrW(GetParent(window), GWLP_WNDPROC);
        return 0;
    }
};

const SubclassedStatic::Route SubclassedStatic::MESSAGE_MAP[] = {
    {PROBE, &SubclassedStatic::OnProbe},
    {WM_DESTROY, &SubclassedStatic::OnDestroy},
};

constexpr wchar_t OWNED_CLASS[] = L"ZeltoTestOwnedWindow";
constexpr wchar_t SELF_OWNED_CLASS[] = L"ZeltoTestSelfOwnedWindow";
const RECT AREA = {0, 0, 100, 50};

// Makes a child when given a parent and a top-level popup otherwise; the popups serve as parents
// for child windows in the tests.
HWND CreateStatic(HWND parent) {
    return CreateWindowExW(0, L"STATIC", L"", parent ? WS_CHILD : WS_POPUP, 0, 0, 50, 20, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

TEST_CASE("an object that owns its window: its map answers, the rest goes to DefWindowProc, a refusal unbinds") {
    // Both this test and the next register the same class name through RegisterClassOnce.
    REQUIRE(RegisterClassOnce(OwnedWindow::WindowClass(OWNED_CLASS)));
    for (bool refuse : {false, true}) {
        CAPTURE(refuse);
        OwnedWindow object;
        object.refuse = refuse;
        // After Create, object.window equals the returned handle in both cases: the window on
        // success, null when WM_CREATE refused.
        HWND window = object.Create(0, OWNED_CLASS, L"title", WS_POPUP, AREA, nullptr);
        CHECK(object.window == window);
        if (refuse) {
            CHECK(window == nullptr);
            continue;
        }
        REQUIRE(window);
        CHECK(OwnedWindow::FromWindow(window) == &object);
        CHECK(SendMessageW(window, PROBE, 0, 0) == PROBE_ANSWER);
        CHECK(TextOf(window) == L"title");
        // Destroying the window clears object.window, so an object that outlives its window holds
        // no old handle.
        DestroyWindow(window);
        CHECK(object.window == nullptr);
    }
}

// Once the object is destroyed while its window lives, FromWindow no longer finds it, and PROBE
// gets the default answer of 0.
TEST_CASE("an object that goes before its window leaves it unbound") {
    REQUIRE(RegisterClassOnce(OwnedWindow::WindowClass(OWNED_CLASS)));
    HWND window = nullptr;
    {
        OwnedWindow object;
        window = object.Create(0, OWNED_CLASS, L"", WS_POPUP, AREA, nullptr);
        REQUIRE(window);
    }
    CHECK(OwnedWindow::FromWindow(window) == nullptr);
    CHECK(SendMessageW(window, PROBE, 0, 0) == 0);
    DestroyWindow(window);
}

TEST_CASE("a window that owns its object makes it when created by class name and deletes it with itself") {
    REQUIRE(RegisterClassOnce(SelfOwnedWindow::WindowClass(SELF_OWNED_CLASS)));
    HWND parent = CreateStatic(nullptr);
    const struct {
        bool refuse;
        bool destroyThroughParent;
    } cases[] = {{false, false}, {false, true}, {true, false}};
    for (const auto& c : cases) {
        CAPTURE(c.refuse);
        CAPTURE(c.destroyThroughParent);
        // Only its address matters: passed as the creation parameter, it is non-null and so asks
        // for a refusal.
        int refuse = 1;
        HWND window = CreateWindowExW(0, SELF_OWNED_CLASS, L"", WS_CHILD, 0, 0, 10, 10, parent, nullptr,
                                      GetModuleHandleW(nullptr), c.refuse ? &refuse : nullptr);
        // A refused window must leave no object behind, so alive is already 0 once creation fails.
        if (c.refuse) {
            CHECK(window == nullptr);
            CHECK(SelfOwnedWindow::alive == 0);
            continue;
        }
        REQUIRE(window);
        CHECK(SelfOwnedWindow::alive == 1);
        CHECK(SendMessageW(window, PROBE, 0, 0) == PROBE_ANSWER);
        // Destroying the parent also destroys its child, which must delete the object; a new
        // parent is made for the remaining cases.
        if (c.destroyThroughParent) {
            DestroyWindow(parent);
            parent = CreateStatic(nullptr);
        } else {
            DestroyWindow(window);
        }
        CHECK(SelfOwnedWindow::alive == 0);
    }
    DestroyWindow(parent);
}

TEST_CASE("a subclassed control: unmapped messages reach its own procedure, which it gets back at its end") {
    HWND control = CreateStatic(nullptr);
    REQUIRE(control);
    const LONG_PTR ownProcedure = GetWindowLongPtrW(control, GWLP_WNDPROC);

    SUBCASE("when the control is destroyed") {
        // child subclasses a control created under control, so it can record which procedure its
        // parent has at the child's own WM_DESTROY.
        SubclassedStatic object, child;
        REQUIRE(object.Subclass(control));
        // A second Subclass of a control that is already bound returns false.
        CHECK_FALSE(object.Subclass(control));
        CHECK(GetWindowLongPtrW(control, GWLP_WNDPROC) != ownProcedure);
        CHECK(SendMessageW(control, PROBE, 0, 0) == PROBE_ANSWER);
        // WM_SETTEXT is not in the map, so the text reads back only if the message reaches the
        // STATIC's own procedure.
        SetWindowTextW(control, L"static text");
        CHECK(TextOf(control) == L"static text");

        REQUIRE(child.Subclass(CreateStatic(control)));
        DestroyWindow(control);
        // The parent's WM_DESTROY comes before its child's, so by the time the child sees it, the
        // parent's own procedure is already back in place.
        CHECK(child.parentProcedureAtDestroy == ownProcedure);
        CHECK(object.window == nullptr);
    }
    // When the object ends first, the control gets its own procedure back, and PROBE then goes to
    // the STATIC, which answers 0.
    SUBCASE("when the object goes first") {
        {
            SubclassedStatic object;
            REQUIRE(object.Subclass(control));
        }
        CHECK(GetWindowLongPtrW(control, GWLP_WNDPROC) == ownProcedure);
        CHECK(SendMessageW(control, PROBE, 0, 0) == 0);
        DestroyWindow(control);
    }
}

namespace {

// A dialog whose map answers in the two ways the dialog manager takes results.
class ProbeDialog : public BaseDialog<ProbeDialog> {
public:
    // Runs modally on a dialog template from the resources and returns the value passed to
    // EndDialog.
    INT_PTR Run(HWND owner) { return RunModal(owner, IDD_ABOUT_SP); }

    static const Route MESSAGE_MAP[];
    HWND boundAtInit = nullptr;

private:
    // boundAtInit shows that window is already set when WM_INITDIALOG arrives.
    LRESULT OnInitDialog(WPARAM, LPARAM) {
        boundAtInit = window;
        return TRUE;
    }
    LRESULT OnProbe(WPARAM, LPARAM) { return PROBE_ANSWER; }
    // WM_CTLCOLORDLG is one of the messages whose brush a dialog procedure returns directly rather
    // than through DWLP_MSGRESULT.
    LRESULT OnColour(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(GetStockObject(GRAY_BRUSH)); }
    LRESULT OnCommand(WPARAM wParam, LPARAM) {
        // Any WM_COMMAND ends the dialog with the command id as its result; the driver sends id 7.
        EndDialog(window, LOWORD(wParam));
        return 0;
    }
};

const ProbeDialog::Route ProbeDialog::MESSAGE_MAP[] = {
    {WM_INITDIALOG, &ProbeDialog::OnInitDialog},
    {PROBE, &ProbeDialog::OnProbe},
    {WM_CTLCOLORDLG, &ProbeDialog::OnColour},
    {WM_COMMAND, &ProbeDialog::OnCommand},
};

}  // namespace

// The three messages are sent from inside the running dialog, which is then closed with command 7.
// This checks binding at init, unbinding at the end, and each way a result comes back.
TEST_CASE("a dialog is bound from WM_INITDIALOG and its map's results reach the sender") {
    const struct {
        UINT message;
        LRESULT answer;
    } cases[] = {
        {PROBE, PROBE_ANSWER},  // through DWLP_MSGRESULT
        {WM_CTLCOLORDLG, reinterpret_cast<LRESULT>(GetStockObject(GRAY_BRUSH))},  // returned as it is
        {UNMAPPED, 0},
    };
    ProbeDialog dialog;
    LRESULT answers[std::size(cases)] = {};
    HWND shown = nullptr;
    dialog_driver::Outcome outcome = dialog_driver::Drive([&] { return dialog.Run(nullptr); },
                                                          [&](HWND window) {
                                                              shown = window;
                                                              for (size_t i = 0; i < std::size(cases); ++i)
                                                                  answers[i] = SendMessageW(window, cases[i].message, 0, 0);
                                                              dialog_driver::Command(window, 7);
                                                          });
    CHECK(outcome.closedByItself);
    CHECK(outcome.result == 7);
    CHECK(dialog.boundAtInit == shown);
    // Once the dialog has ended, its window member is cleared.
    CHECK(dialog.window == nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        CAPTURE(cases[i].message);
        CHECK(answers[i] == cases[i].answer);
    }
}
