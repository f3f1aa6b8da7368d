#pragma once
// The tab set in a stand-in main window. Shared by the chat tests.
#include "chat/viewer_probe.h"
#include "support/tab_host_window.h"

using TabsHost = TabHostWindow;
