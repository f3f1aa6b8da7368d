#pragma once
// The commands that open a dialog over the main window.
class MainFrame;

// Runs the Preferences dialog; a nick changed while connected is asked of
// the server instead of taken at once.
void EditPreferences(MainFrame& frame);
// The nicks on the selected channel; a chosen one is pasted into the input line.
void ShowUsersList(MainFrame& frame);
// The macros; a chosen one is pasted into the input line.
void SelectMacros(MainFrame& frame);
void ShowAbout(MainFrame& frame);
void ShowTrafficCounter(MainFrame& frame);
