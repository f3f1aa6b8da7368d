#pragma once
// The sound played for a new message: the WAV file chosen in the settings or
// the program's built-in sound, asynchronously, and not at all while another
// sound of the program is still playing.
#include <windows.h>

#include <string>

#include "settings/settings.h"

struct NewMessageSound {
    std::wstring file;  // empty: the built-in sound
    DWORD flags = 0;    // for PlaySound
};

// False when no sound is to be played (NewMsgSound off).
bool ChooseNewMessageSound(const Settings& settings, NewMessageSound& sound);

void PlayNewMessageSound(const Settings& settings);

// Tests watch the sounds through this; null puts PlaySoundW back.
using SoundPlayer = BOOL (*)(LPCWSTR sound, HMODULE module, DWORD flags);
void SetSoundPlayerForTesting(SoundPlayer player);
