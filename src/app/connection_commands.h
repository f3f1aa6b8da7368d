#pragma once
// The commands that start, stop and leave.
class MainFrame;

// Asks the connection thread for an attempt.
void ConnectToServer(MainFrame& frame);
// Ends the connection (or the attempt) without a reconnect.
void DisconnectFromServer(MainFrame& frame);
// Leaves the selected channel (the tab closes with the server's PART) or
// closes the selected query tab; "System" stays.
void CloseCurrentTab(MainFrame& frame);
// Says goodbye to the server, stops the connection thread and closes the window.
void QuitProgram(MainFrame& frame);
