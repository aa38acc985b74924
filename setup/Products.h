#pragma once
// What differs between the three products setup installs: where each lies in
// the payload, where it goes by default, what its menu button and pages say,
// what the finish page starts and the shortcuts it leaves. The menu, the pages
// and the install sequences read this table; the rest of the install is the
// same for every product.

#include "setup/CatalogKeys.h"
#include "setup/InstallState.h"
#include "setup/resource.h"
#include "shell/InstalledLayout.h"

#include <array>
#include <string_view>

// The finish page's texts (entries of the catalog table); none leaves the
// template's text.
struct FinishTexts {
    const CatalogKey* title;
    const CatalogKey* run;
    const CatalogKey* reg;
};

struct Product {
    int menuButton;
    const CatalogKey& menuLabel;
    const CatalogKey& version; // in the catalog's [version] section
    // The product's folder in the payload: its file list "file" and its files,
    // and below it one folder per language.
    std::wstring_view payloadFolder;
    // The destination page: its caption, the folder it offers, and the name
    // appended to a folder the user browses to.
    const CatalogKey& caption;
    std::wstring_view defaultFolder;
    std::wstring_view folderName;
    // Started by the finish page when its run box is ticked; empty: no run box.
    std::wstring_view program;
    // The finish page registers the browser control, then waits this long (ms)
    // to give the registration process a head start.
    bool registersControl;
    unsigned registrationPause;
    FinishTexts finish;
    ShortcutLayout shortcuts;
};

// The browser control's file, copied by its own install and by the recorder's.
inline constexpr std::wstring_view kControlFile = L"orvanta.ocx";
// Each product that has shortcuts ships it; the Start menu points at it.
inline constexpr std::wstring_view kUninstaller = L"uninstall.exe";

// Indexed by the product kind (kProductRecorder ...).
inline constexpr std::array<Product, 3> kProducts = {{
    {
        .menuButton = IDC_INSTALL_DVR,
        .menuLabel = catalog_keys::kMenuInstallRecorder,
        .version = catalog_keys::kRecorderVersion,
        .payloadFolder = L"dvr",
        .caption = catalog_keys::kDirRecorderTitle,
        .defaultFolder = L"c:\\dvr",
        .folderName = L"dvr",
        .program = L"dvr.exe",
        .registersControl = true,
        .registrationPause = 300,
        .finish = {.title = &catalog_keys::kFinishRecorderDone,
                   .run = &catalog_keys::kFinishRunRecorder,
                   .reg = &catalog_keys::kFinishRegisterControl},
        .shortcuts = kRecorderShortcuts,
    },
    {
        .menuButton = IDC_INSTALL_CLIENT,
        .menuLabel = catalog_keys::kMenuInstallClient,
        .version = catalog_keys::kClientVersion,
        .payloadFolder = L"lumaris",
        .caption = catalog_keys::kDirClientTitle,
        .defaultFolder = L"c:\\lumaris",
        .folderName = L"lumaris",
        .program = L"Lumaris.exe",
        .registersControl = false,
        .registrationPause = 0,
        .finish = {.title = &catalog_keys::kFinishClientDone, .run = &catalog_keys::kFinishRunClient, .reg = nullptr},
        .shortcuts = kClientShortcuts,
    },
    {
        .menuButton = IDC_INSTALL_IE_CONTROL,
        .menuLabel = catalog_keys::kMenuInstallControl,
        .version = catalog_keys::kControlVersion,
        .payloadFolder = L"orvanta",
        .caption = catalog_keys::kDirControlTitle,
        .defaultFolder = L"c:\\orvanta",
        .folderName = L"orvanta",
        .program = L"",
        .registersControl = true,
        .registrationPause = 50,
        .finish = {.title = &catalog_keys::kFinishControlDone,
                   .run = nullptr,
                   .reg = &catalog_keys::kFinishRegisterControl},
        .shortcuts = {},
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
