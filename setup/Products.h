#pragma once
// What differs between the three products setup installs: where each lies in
// the payload, where it goes by default, what its menu button and pages say,
// what the finish page starts and the shortcuts it leaves. The menu, the pages
// and the install sequences read this table; the rest of the install is the
// same for every product.

#include "setup/InstallState.h"
#include "setup/resource.h"

#include <array>
#include <string_view>

// A text of the payload catalog: its key and the English text used when the
// catalog has none.
struct CatalogText {
    std::wstring_view key;
    std::wstring_view defaultText;
};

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

// The finish page's texts; an empty key leaves the template's text.
struct FinishTexts {
    CatalogText title;
    CatalogText run;
    CatalogText reg;
};

struct Product {
    int menuButton;
    CatalogText menuLabel;
    std::wstring_view versionKey; // in the catalog's [version] section
    // The product's folder in the payload: its file list "file" and its files,
    // and below it one folder per language.
    std::wstring_view payloadFolder;
    // The destination page: its caption, the folder it offers, and the name
    // appended to a folder the user browses to.
    CatalogText caption;
    std::wstring_view defaultFolder;
    std::wstring_view folderName;
    // Started by the finish page when its run box is ticked; empty: no run box.
    std::wstring_view program;
    // The finish page registers the browser control, then waits this long (ms)
    // to give the registration process a head start.
    bool registersControl;
    unsigned registrationPause;
    FinishTexts finish;
    // Shortcuts: one on the desktop to the program (no name: none), and a
    // folder below the Start menu's programs holding the others, in the order
    // they are made (an empty name ends the list).
    std::wstring_view desktopShortcut;
    std::wstring_view startMenuFolder;
    std::array<ShortcutEntry, 3> startMenuShortcuts;
};

// The browser control's file, copied by its own install and by the recorder's.
inline constexpr std::wstring_view kControlFile = L"orvanta.ocx";
// Each product that has shortcuts ships it; the Start menu points at it.
inline constexpr std::wstring_view kUninstaller = L"uninstall.exe";

// Indexed by the product kind (kProductRecorder ...).
inline constexpr std::array<Product, 3> kProducts = {{
    {
        .menuButton = IDC_INSTALL_DVR,
        .menuLabel = {L"Install_dvr", L"Install DVR"},
        .versionKey = L"dvr version",
        .payloadFolder = L"dvr",
        .caption = {L"DVR_install_directory", L"DVR install directory"},
        .defaultFolder = L"c:\\dvr",
        .folderName = L"dvr",
        .program = L"dvr.exe",
        .registersControl = true,
        .registrationPause = 300,
        .finish = {.title = {L"Install_DVR_success", L"Install DVR success"},
                   .run = {L"Run_DVR", L"Run DVR"},
                   .reg = {L"Register_IE", L"Register IE control"}},
        .desktopShortcut = L"\\dvr.lnk",
        .startMenuFolder = L"DVR\\DVR",
        .startMenuShortcuts = {{{L"\\help.lnk", ShortcutTarget::HelpFile},
                                {L"\\dvr.lnk", ShortcutTarget::Program},
                                {L"\\uninstall.lnk", ShortcutTarget::Uninstaller}}},
    },
    {
        .menuButton = IDC_INSTALL_CLIENT,
        .menuLabel = {L"Install_client", L"Install Client"},
        .versionKey = L"client version",
        .payloadFolder = L"lumaris",
        .caption = {L"Client_install_directory", L"Client install directory"},
        .defaultFolder = L"c:\\lumaris",
        .folderName = L"lumaris",
        .program = L"Lumaris.exe",
        .registersControl = false,
        .registrationPause = 0,
        .finish = {.title = {L"Install_client_success", L"Install Client success"},
                   .run = {L"Run_client", L"Run Client"},
                   .reg = {}},
        .desktopShortcut = L"\\lumaris.lnk",
        .startMenuFolder = L"DVR\\Lumaris",
        .startMenuShortcuts =
            {{{L"\\lumaris.lnk", ShortcutTarget::Program}, {L"\\uninstall.lnk", ShortcutTarget::Uninstaller}, {}}},
    },
    {
        .menuButton = IDC_INSTALL_IE_CONTROL,
        .menuLabel = {L"Install_IE_Control", L"Install IE Control"},
        .versionKey = L"IEControl version",
        .payloadFolder = L"orvanta",
        .caption = {L"IE_ininstall_directory", L"IE Control install directory"},
        .defaultFolder = L"c:\\orvanta",
        .folderName = L"orvanta",
        .program = L"",
        .registersControl = true,
        .registrationPause = 50,
        .finish = {.title = {L"Install_IE_success", L"Install IE Control success"},
                   .run = {},
                   .reg = {L"Register_IE", L"Register IE control"}},
        .desktopShortcut = L"",
        .startMenuFolder = L"",
        .startMenuShortcuts = {},
    },
}};

// The product of `kind`; any kind other than the recorder and the browser
// control gets the client's.
constexpr const Product& ProductOf(int kind)
{
    switch (kind) {
    case kProductRecorder:
        return kProducts[kProductRecorder];
    case kProductBrowserControl:
        return kProducts[kProductBrowserControl];
    default:
        return kProducts[kProductClient];
    }
}

// The product the current run installs (g_nProductKind).
inline const Product& CurrentProduct() { return ProductOf(g_nProductKind); }
