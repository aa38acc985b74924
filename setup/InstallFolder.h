#pragma once
// The destination folder of an install, held for the whole sequence: made with
// a protected access list (or taken over when someone else owns it or may change
// it) when the sequence starts its work, and held until the finish page is
// done, so that every copy, the configuration, run.cmd and the registration act
// in a folder nobody else can change, rename or swap.

#include "platform/Machine.h"

#include <functional>
#include <memory>
#include <string_view>

// Holds g_szInstallDir while it lives, creating it when missing; the acts of the
// install below go through it. Where the folder can be neither made nor held (a
// link, a file of that name, a missing parent) nothing is held and every act
// that needs it fails.
class InstallFolderHold {
public:
    InstallFolderHold();
    ~InstallFolderHold();
    InstallFolderHold(const InstallFolderHold&) = delete;
    InstallFolderHold& operator=(const InstallFolderHold&) = delete;

private:
    std::unique_ptr<platform::IInstallFolder> m_folder;
    platform::IInstallFolder* m_previous;
};

// Runs `act` on the install folder a sequence holds; outside one (a step on
// its own) on g_szInstallDir held the same way for this one act, made first
// only when `mayCreate`. False when there is none to hold or `act` fails.
bool InInstallFolder(const std::function<bool(platform::IInstallFolder&)>& act, bool mayCreate = false);

// Makes one level `relative` below the install folder: protected like the
// folder itself, or open to Users for the recorder's data (`usersMayWrite`).
// Every sub-folder of an install is made here.
bool CreateInstallSubFolder(std::wstring_view relative, bool usersMayWrite);
