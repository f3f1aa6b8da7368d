#include "mobile/spinner_list.h"

void AttachSpinnerList(HWND, HWND) {}

void AttachSpinnerLists(HWND) {}
