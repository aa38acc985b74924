#pragma once
// Plug-and-play installation of the capture card's driver: from the
// INF file in the payload, updating a present device that carries the card's
// hardware id, or creating and registering a device node with that id and
// installing the driver on it. Everything runs on the user-interface thread
// through the device-installation interface of the platform.

#include <string>
#include <string_view>

// The card's PCI hardware id: the search key, the id handed to the driver
// update and the hardware-id property of a created node.
inline constexpr std::wstring_view kCardHardwareId = L"PCI\\VEN_1B07&DEV_1204&SUBSYS_00000000&REV_30";
// The property as a multi-string: the id, its NUL and one more NUL, in bytes.
inline constexpr unsigned long kCardHardwareIdPropertySize = (kCardHardwareId.size() + 2) * 2; // 92

// Results of InstallDriverFromInf; callers look at bit 0x80 only.
inline constexpr int kDriverInstalled = 0x80;  // 128
inline constexpr int kDriverScanFailed = 0x40; // 64
inline constexpr int kDriverFailed = 2;

// How the search of the present devices ended.
enum class CardSearch { Found, NotFound, ScanFailed };
struct CardSearchResult {
    CardSearch outcome = CardSearch::NotFound;
    // The platform's error code that ended the search: ERROR_NO_MORE_ITEMS when
    // not found, the failing call's code when the scan failed. It is also left
    // as the thread's last-error code.
    unsigned long error = 0;
};

// Formats the INF path from the payload folder and installs from it. True only
// when the driver was installed; after a failed scan it shows the no-card
// prompt while exactly one scan has failed in this process.
bool InstallCardDriver();

// 128 installed, 64 device scan failed (g_nDriverScanErrors counted), 2 failed.
int InstallDriverFromInf(const std::wstring& infPath);

// Searches the present devices of all classes for the card's hardware id.
CardSearchResult FindCardDevice();

// Creates and registers a device node with the card's hardware id and installs
// the INF's driver on it; the node is removed again when the driver update
// fails. `rebootRequired` is handed to the driver update, which may set it.
bool CreateCardDevice(const std::wstring& infPath, bool& rebootRequired);

// The driver installer object that the main menu creates for one installation:
// it has no state of its own.
class CCardDriverProc {
public:
    virtual ~CCardDriverProc() = default;
    bool InstallCardDriver() { return ::InstallCardDriver(); }
};

// Allocates the installer object; null when memory is short. Tests replace it
// to see the menu's answer to a failed allocation.
extern CCardDriverProc* (*g_pfnNewCardDriverProc)();
