#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#ifdef _WIN32
#include "mobile/html_viewer.h"
#endif

// Every Windows test program starts as the real one does: the viewer's window
// class is registered before any main window can create its chat views. The
// native build holds only the windows-free protocol core.
int main(int argc, char** argv) {
#ifdef _WIN32
    InitHTMLControl(GetModuleHandleW(nullptr));
#endif
    doctest::Context context(argc, argv);
    return context.run();
}
