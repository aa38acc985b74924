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

// The browser control, which its own install and the recorder's copy.
inline constexpr std::wstring_view kControlFile = L"orvanta.ocx";
// Each product that has shortcuts ships it; the Start menu points at it.
inline constexpr std::wstring_view kUninstaller = L"uninstall.exe";

// Indexed by the product kind (kProductRecorder ...).
inline constexpr std::array<Product, 3> kProducts = {{
    {
        IDC_INSTALL_DVR,
        {L"Install_dvr", L"Install DVR"},
        L"dvr version",
        L"dvr",
        {L"DVR_install_directory", L"DVR install directory"},
        L"c:\\dvr",
        L"dvr",
        L"dvr.exe",
        true,
        300,
        {{L"Install_DVR_success", L"Install DVR success"},
         {L"Run_DVR", L"Run DVR"},
         {L"Register_IE", L"Register IE control"}},
        L"\\dvr.lnk",
        L"DVR\\DVR",
        {{{L"\\help.lnk", ShortcutTarget::HelpFile},
          {L"\\dvr.lnk", ShortcutTarget::Program},
          {L"\\uninstall.lnk", ShortcutTarget::Uninstaller}}},
    },
    {
        IDC_INSTALL_CLIENT,
        {L"Install_client", L"Install Client"},
        L"client version",
        L"lumaris",
        {L"Client_install_directory", L"Client install directory"},
        L"c:\\lumaris",
        L"lumaris",
        L"Lumaris.exe",
        false,
        0,
        {{L"Install_client_success", L"Install Client success"}, {L"Run_client", L"Run Client"}, {}},
        L"\\lumaris.lnk",
        L"DVR\\Lumaris",
        {{{L"\\lumaris.lnk", ShortcutTarget::Program}, {L"\\uninstall.lnk", ShortcutTarget::Uninstaller}, {}}},
    },
    {
        IDC_INSTALL_IE_CONTROL,
        {L"Install_IE_Control", L"Install IE Control"},
        L"IEControl version",
        L"orvanta",
        {L"IE_ininstall_directory", L"IE Control install directory"},
        L"c:\\orvanta",
        L"orvanta",
        L"",
        true,
        50,
        {{L"Install_IE_success", L"Install IE Control success"}, {}, {L"Register_IE", L"Register IE control"}},
        L"",
        L"",
        {},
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
