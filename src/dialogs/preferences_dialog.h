#pragma once
// The Preferences dialog and the settings record it edits.
#include "settings/settings.h"

class PreferencesDialog {
public:
    Settings settings;
};
