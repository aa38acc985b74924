#include "setup/InstallState.h"

int g_nLanguage = 0;
platform::FixedWString<32> g_szLanguageName;
int g_nProductKind = kProductRecorder;
std::atomic<int> g_bPayloadReady{0};
platform::FixedWString<platform::kPathCapacity> g_szPayloadDir;
platform::FixedWString<platform::kPathCapacity> g_szInstallDir;
platform::FixedWString<48> g_szRecordDrives;
int g_nVideoFormat = 1;
int g_nFileIndex = 0;
std::wstring g_strExeDir;
std::wstring g_strCatalogSection;
std::wstring g_strCatalogFile;
int g_nCopyTicks = 0;
int g_nExtractTicks = 0;
int g_nDriverScanErrors = 0;
SetupCatalogState g_setupCatalog;

void ResetInstallState()
{
    g_nLanguage = 0;
    g_szLanguageName.Clear();
    g_nProductKind = kProductRecorder;
    g_bPayloadReady.store(0);
    g_szPayloadDir.Clear();
    g_szInstallDir.Clear();
    g_szRecordDrives.Clear();
    g_nVideoFormat = 1;
    g_nFileIndex = 0;
    g_strExeDir.clear();
    g_strCatalogSection.clear();
    g_strCatalogFile.clear();
    g_nCopyTicks = 0;
    g_nExtractTicks = 0;
    g_nDriverScanErrors = 0;
    g_setupCatalog = {};
}
