#pragma once
// A dialog template built in memory, for dialogs whose layout is made in code:
// the dialog's style, size (in dialog units), caption and font ("Tahoma" 8
// point), then its controls one by one.
#include <windows.h>

#include <vector>

class DialogTemplate {
public:
    DialogTemplate(DWORD style, short cx, short cy, const wchar_t* caption) {
        Add<DWORD>(style | DS_SETFONT);
        Add<DWORD>(0);       // extended style
        Add<WORD>(0);        // control count, patched by Control()
        Add<short>(0);
        Add<short>(0);
        Add<short>(cx);
        Add<short>(cy);
        Add<WORD>(0);        // no menu
        Add<WORD>(0);        // default class
        AddText(caption);
        Add<WORD>(8);
        AddText(L"Tahoma");
    }

    // A control of a window class given by name ("Edit", "ListBox", ...),
    // visible; positions and sizes in dialog units.
    DialogTemplate& Control(const wchar_t* className, WORD id, DWORD style, short x, short y, short cx, short cy,
                            const wchar_t* text = L"") {
        Align(4);
        Add<DWORD>(style | WS_CHILD | WS_VISIBLE);
        Add<DWORD>(0);
        Add<short>(x);
        Add<short>(y);
        Add<short>(cx);
        Add<short>(cy);
        Add<WORD>(id);
        AddText(className);
        AddText(text);
        Add<WORD>(0);  // no creation data
        ++reinterpret_cast<WORD*>(bytes_.data())[4];
        return *this;
    }

    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

private:
    template <typename T>
    void Add(T value) {
        const char* raw = reinterpret_cast<const char*>(&value);
        bytes_.insert(bytes_.end(), raw, raw + sizeof(T));
    }
    void AddText(const wchar_t* text) {
        do Add<wchar_t>(*text);
        while (*text++);
    }
    void Align(size_t to) {
        while (bytes_.size() % to) bytes_.push_back(0);
    }
    std::vector<char> bytes_;
};
