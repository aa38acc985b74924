#pragma once
// The process-wide install state of the setup program: what the language dialog,
// the main menu, the wizard pages and the unpacking worker share. The fields live
// from process start to process end; nothing persists them.
//
// Only the unpacking worker and the user-interface thread touch them. The worker
// publishes its results with a release store of g_bPayloadReady, and the
// user-interface thread reads them only after an acquire load has seen it at 1.

#include "platform/FixedString.h"
#include "platform/PathRules.h"

#include <atomic>
#include <optional>
#include <string>

// What the current run installs (g_nProductKind).
inline constexpr int kProductRecorder = 0, kProductClient = 1, kProductBrowserControl = 2;

extern int g_nLanguage;
extern platform::FixedWString<32> g_szLanguageName;
extern int g_nProductKind;
extern std::atomic<int> g_bPayloadReady; // release store / acquire load
extern platform::FixedWString<platform::kPathCapacity> g_szPayloadDir;
extern platform::FixedWString<platform::kPathCapacity> g_szInstallDir;
extern platform::FixedWString<48> g_szRecordDrives;
extern int g_nVideoFormat; // 1 PAL, 0 NTSC; PAL until the destination page says otherwise
extern int g_nFileIndex;
extern std::wstring g_strExeDir;
extern std::wstring g_strCatalogSection;
extern std::wstring g_strCatalogFile;
extern int g_nCopyTicks;
extern int g_nExtractTicks;
extern int g_nDriverScanErrors;

// The setup catalog "version" as read once from beside the program
// (SetupCatalog in DistributionFiles.h); the user-interface thread's alone.
struct SetupCatalogState {
    bool read = false;
    std::optional<std::string> bytes; // nothing: missing, unreadable or not the distribution's
};
extern SetupCatalogState g_setupCatalog;

// Back to the process-start values; for tests, which run many journeys in one process.
void ResetInstallState();
