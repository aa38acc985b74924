// The install state's start values, which every run of the menu begins from.

#include "setup/InstallState.h"

#include <gtest/gtest.h>

namespace {

// Gives each global it later checks a value that differs from its start value, calls
// ResetInstallState once and reads them all back. A new global belongs in both halves, since one
// that is not changed first would pass even if the reset skipped it.
TEST(InstallState, ResetRestoresProcessStartValues)
{
    g_nLanguage = 3;
    g_szLanguageName = L"Traditional Chinese";
    g_nProductKind = kProductBrowserControl;
    g_bPayloadReady.store(1, std::memory_order_release);
    g_szPayloadDir = L"C:\\Temp\\SETUP\\data\\";
    g_szInstallDir = L"c:\\dvr";
    g_szRecordDrives = L"CD";
    // The video format starts at 1, so the value to be reset has to be 0 here. A reset that merely
    // zeroed everything would fail on this one.
    g_nVideoFormat = 0;
    g_nFileIndex = 12;
    g_strExeDir = L"C:\\dist\\";
    g_strCatalogSection = L"traditional";
    g_strCatalogFile = L"C:\\Temp\\SETUP\\data\\info";
    g_nCopyTicks = 200;
    g_nExtractTicks = 200;
    g_nDriverScanErrors = 2;

    ResetInstallState();

    EXPECT_EQ(g_nLanguage, 0);
    EXPECT_TRUE(g_szLanguageName.Empty());
    EXPECT_EQ(g_nProductKind, kProductRecorder);
    EXPECT_EQ(g_bPayloadReady.load(std::memory_order_acquire), 0);
    EXPECT_TRUE(g_szPayloadDir.Empty());
    EXPECT_TRUE(g_szInstallDir.Empty());
    EXPECT_TRUE(g_szRecordDrives.Empty());
    EXPECT_EQ(g_nVideoFormat, 1); // PAL
    EXPECT_EQ(g_nFileIndex, 0);
    EXPECT_TRUE(g_strExeDir.empty());
    EXPECT_TRUE(g_strCatalogSection.empty());
    EXPECT_TRUE(g_strCatalogFile.empty());
    EXPECT_EQ(g_nCopyTicks, 0);
    EXPECT_EQ(g_nExtractTicks, 0);
    EXPECT_EQ(g_nDriverScanErrors, 0);
}

} // namespace
