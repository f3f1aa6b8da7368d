#include "mobile/gestures.h"

DWORD SHRecognizeGesture(SHRGINFO*) {
    return 0;
}

void EnableTapAndHold(HWND) {}
