#pragma once
// What an installation leaves beside its listed files: the shortcuts on the
// desktop and in the Start menu, and the recorder's sub-folders. Setup makes
// them from this table; the uninstaller, which stands on its own after setup
// is gone, removes the recorder's again from the same table.

#include <array>
#include <string_view>

// What a shortcut starts: a file in the install folder.
enum class ShortcutTarget {
    Program,     // the product's program
    HelpFile,    // the help file of the chosen language (the recorder's)
    Uninstaller, // uninstall.exe
};

struct ShortcutEntry {
    std::wstring_view name; // the .lnk file with its leading backslash
    ShortcutTarget target;
};

// One on the desktop to the program (no name: none), and a folder below the
// Start menu's programs (no name: none) holding the others, in the order they
// are made (an empty name ends the list).
struct ShortcutLayout {
    std::wstring_view desktop;
    std::wstring_view startMenuFolder;
    std::array<ShortcutEntry, 3> startMenu;
};

inline constexpr ShortcutLayout kRecorderShortcuts = {
    .desktop = L"\\dvr.lnk",
    .startMenuFolder = L"DVR\\DVR",
    .startMenu = {{{L"\\help.lnk", ShortcutTarget::HelpFile},
                   {L"\\dvr.lnk", ShortcutTarget::Program},
                   {L"\\uninstall.lnk", ShortcutTarget::Uninstaller}}},
};

inline constexpr ShortcutLayout kClientShortcuts = {
    .desktop = L"\\lumaris.lnk",
    .startMenuFolder = L"DVR\\Lumaris",
    .startMenu = {{{L"\\lumaris.lnk", ShortcutTarget::Program}, {L"\\uninstall.lnk", ShortcutTarget::Uninstaller}, {}}},
};

struct RecorderFolder {
    std::wstring_view name;
    // The recorder keeps its recordings, pictures and backups there, running
    // as the signed-in user: Users may write in it (setup never loads or runs
    // anything from it), and the uninstaller leaves it with what it holds. Every other folder the uninstaller removes
    // once the list has emptied it.
    bool recorderData;
};

// The folders the recorder's install makes below the destination folder,
// whatever its list names, in the order they are made after it.
inline constexpr std::array<RecorderFolder, 7> kRecorderFolders = {{
    {L"bmp", false},
    {L"picture", true},
    {L"alarm picture", true},
    {L"driver", false},
    {L"help", false},
    {L"language", false},
    {L"backup", true},
}};
