#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include "mobile/html_viewer.h"

// Every test program starts as the real one does: the viewer's window class is
// registered before any main window can create its chat views.
int main(int argc, char** argv) {
    InitHTMLControl(GetModuleHandleW(nullptr));
    doctest::Context context(argc, argv);
    return context.run();
}
