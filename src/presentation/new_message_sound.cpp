#include "presentation/new_message_sound.h"

#include <mmsystem.h>

#include "resource_ids.h"

namespace {

// The name the settings give a sound file that was never chosen.
constexpr wchar_t UNCHOSEN_SOUND_FILE[] = L"message.wav";

SoundPlayer soundPlayer = nullptr;

// How long an answer about the unchosen file stays good: looking for a file
// costs more than presenting a line, and a flood plays the sound for each one.
constexpr ULONGLONG LOOK_AGAIN_AFTER_MS = 1000;

bool FileExists(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool UnchosenFileExists() {
    static bool exists = false;
    static ULONGLONG lookedAt = 0;  // 0: never looked
    ULONGLONG now = GetTickCount64();
    if (lookedAt == 0 || now - lookedAt >= LOOK_AGAIN_AFTER_MS) {
        exists = FileExists(UNCHOSEN_SOUND_FILE);
        lookedAt = now;
    }
    return exists;
}

}  // namespace

bool ChooseNewMessageSound(const Settings& settings, NewMessageSound& sound) {
    if (!settings.NewMsgSound) return false;
    const std::wstring& file = settings.SndFile;
    bool builtIn = file.empty() || (file == UNCHOSEN_SOUND_FILE && !UnchosenFileExists());
    if (builtIn) {
        sound.file.clear();
        sound.flags = SND_RESOURCE | SND_ASYNC | SND_NOSTOP | SND_NODEFAULT;
    } else {
        // Without SND_NODEFAULT a file that cannot be played gives the default sound.
        sound.file = file;
        sound.flags = SND_FILENAME | SND_ASYNC | SND_NOSTOP;
    }
    return true;
}

void PlayNewMessageSound(const Settings& settings) {
    NewMessageSound sound;
    if (!ChooseNewMessageSound(settings, sound)) return;
    SoundPlayer play = soundPlayer ? soundPlayer : &PlaySoundW;
    if (sound.file.empty())
        play(MAKEINTRESOURCEW(IDW_NEW_MESSAGE), GetModuleHandleW(nullptr), sound.flags);
    else
        play(sound.file.c_str(), nullptr, sound.flags);
}

void SetSoundPlayerForTesting(SoundPlayer player) { soundPlayer = player; }
