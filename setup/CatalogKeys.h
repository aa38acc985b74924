#pragma once
// Every text setup reads from its two catalogs, in one table: the key, the
// English wording shown when the catalog has none, the buffer it is read into,
// and where the user sees it. The dialogs read their texts through these
// entries (GetCatalogText in setup/Catalog.h), the vendor's reference of the
// catalog keys is printed from this table, and the distribution checker holds
// a vendor's catalogs to it. Plain C++: the tools include it without the rest
// of setup.
//
// Two catalogs:
// - "version" beside setup.exe, read before the payload is unpacked by the
//   language and extraction dialogs, in the section named by the language's
//   display name ("English", "Portuguese", "Simplified Chinese",
//   "Traditional Chinese");
// - "info" in the unpacked payload, read by every later dialog, in the section
//   of the chosen language ("english", "portuguese", "simplified",
//   "traditional"), and in its fixed section "version" for the products'
//   version texts.
//
// One entry per place that reads a text: a key that several dialogs read (the
// "Back" of each page) has one entry per dialog, each with its own capacity.

#include <array>
#include <cstddef>
#include <string_view>

enum class CatalogFile {
    Version, // "version" beside setup.exe
    Info,    // "info" in the payload
};

struct CatalogKey {
    CatalogFile file;
    std::wstring_view section; // empty: each language's own section; else this fixed section ("version" in "info")
    std::wstring_view key;
    std::wstring_view defaultText; // the English wording shown when the catalog has none
    std::size_t capacity;          // characters of the buffer it is read into, the terminator included
    std::wstring_view shownIn;     // where the user sees it, in English, for the reference
};

namespace catalog_keys {

// The fixed section of "info" that holds the products' version texts.
inline constexpr std::wstring_view kVersionSection = L"version";

// Key "language" of "info"'s [version] is no text of the vendor's: setup writes
// the chosen language's index there itself after unpacking, and reads it back
// as a number to pick the language section. It is therefore not in
// kCatalogKeys, and a vendor's catalog need not carry it.
inline constexpr std::wstring_view kPayloadLanguageKey = L"language";

// --- "version" beside setup.exe: the language dialog ----------------------

inline constexpr CatalogKey kLanguageTitle{CatalogFile::Version,         {}, L"Setup", L"Setup", 64,
                                           L"language dialog: title bar"};
inline constexpr CatalogKey kLanguagePrompt{CatalogFile::Version,
                                            {},
                                            L"Select_language",
                                            L"Please select the language of setup wizard",
                                            64,
                                            L"language dialog: frame around the language list"};
inline constexpr CatalogKey kLanguageNext{CatalogFile::Version,           {}, L"Next", L"Next >", 64,
                                          L"language dialog: Next button"};
// Each language's name in the list is read under its English name.
inline constexpr CatalogKey kLanguageEnglish{CatalogFile::Version, {}, L"English",
                                             L"English",           64, L"language dialog: list entry for English"};
inline constexpr CatalogKey kLanguagePortuguese{
    CatalogFile::Version, {}, L"Portuguese", L"Portuguese", 64, L"language dialog: list entry for Portuguese"};
inline constexpr CatalogKey kLanguageSimplifiedChinese{
    CatalogFile::Version,  {}, L"Simplified Chinese",
    L"Simplified Chinese", 64, L"language dialog: list entry for Simplified Chinese"};
inline constexpr CatalogKey kLanguageTraditionalChinese{
    CatalogFile::Version,   {}, L"Traditional Chinese",
    L"Traditional Chinese", 64, L"language dialog: list entry for Traditional Chinese"};

// The list entries by language index (the position in the list).
inline constexpr std::array<const CatalogKey*, 4> kLanguageNames = {
    &kLanguageEnglish, &kLanguagePortuguese, &kLanguageSimplifiedChinese, &kLanguageTraditionalChinese};

// --- "version" beside setup.exe: the extraction dialog --------------------

inline constexpr CatalogKey kExtractInfo{CatalogFile::Version,
                                         {},
                                         L"Extract_info",
                                         L"Extracting file,please wait...",
                                         64,
                                         L"extraction dialog: text on the progress bar"};
inline constexpr CatalogKey kExtractTitle{CatalogFile::Version, {}, L"Extract_file",
                                          L"Extract file",      32, L"extraction dialog: title bar"};

// --- "info", section "version": the products' versions --------------------

inline constexpr CatalogKey kRecorderVersion{
    CatalogFile::Info, kVersionSection, L"dvr version", L"V1.0", 16, L"main menu: after the label of the DVR button"};
inline constexpr CatalogKey kClientVersion{CatalogFile::Info,
                                           kVersionSection,
                                           L"client version",
                                           L"V1.0",
                                           16,
                                           L"main menu: after the label of the Client button"};
inline constexpr CatalogKey kControlVersion{CatalogFile::Info,
                                            kVersionSection,
                                            L"IEControl version",
                                            L"V1.0",
                                            16,
                                            L"main menu: after the label of the IE Control button"};

// --- "info", language sections: the main menu -----------------------------

inline constexpr CatalogKey kMenuTitle{CatalogFile::Info, {}, L"Setup", L"Setup", 64, L"main menu: title bar"};
inline constexpr CatalogKey kMenuInstallRecorder{CatalogFile::Info, {}, L"Install_dvr",
                                                 L"Install DVR",    64, L"main menu: DVR button, before the version"};
inline constexpr CatalogKey kMenuInstallClient{CatalogFile::Info, {}, L"Install_client",
                                               L"Install Client", 64, L"main menu: Client button, before the version"};
inline constexpr CatalogKey kMenuInstallControl{
    CatalogFile::Info,     {}, L"Install_IE_Control",
    L"Install IE Control", 64, L"main menu: IE Control button, before the version"};
inline constexpr CatalogKey kMenuExit{CatalogFile::Info, {}, L"Exit", L"Exit", 64, L"main menu: Exit button"};
inline constexpr CatalogKey kMenuInstallDriver{CatalogFile::Info, {}, L"DRIVER_APP",
                                               L"Install driver", 64, L"main menu: driver button"};
inline constexpr CatalogKey kMenuNoCard{CatalogFile::Info,
                                        {},
                                        L"INSTALL_DRIVER_PROMPT",
                                        L"No hardware!Please plug in DVR card, then install the device driver!",
                                        128,
                                        L"main menu: message when the DVR install finds no capture card"};
inline constexpr CatalogKey kMenuDriverInstalled{
    CatalogFile::Info,          {}, L"DRIVER_INSTALL_SUCCESS",
    L"Install driver success!", 48, L"main menu: message after the driver is installed"};

// --- "info", language sections: the driver installation -------------------

inline constexpr CatalogKey kDriverNoCard{CatalogFile::Info,
                                          {},
                                          L"No_card_prompt",
                                          L"No card is found, please check if the hardware is plugged properly!",
                                          128,
                                          L"driver installation: message when no capture card is found"};
inline constexpr CatalogKey kDriverIn64BitWindows{
    CatalogFile::Info,
    {},
    L"Driver_64bit_prompt",
    L"This 32-bit setup program cannot install the card's driver on 64-bit Windows. Please install the driver with "
    L"the 64-bit setup program.",
    256,
    L"driver installation: message when the 32-bit setup program runs on 64-bit Windows, which refuses its driver "
    L"installation"};

// --- "info", language sections: the destination page ----------------------

inline constexpr CatalogKey kDirRecorderTitle{CatalogFile::Info,        {},  L"DVR_install_directory",
                                              L"DVR install directory", 256, L"destination page of the DVR: title bar"};
inline constexpr CatalogKey kDirClientTitle{
    CatalogFile::Info,           {},  L"Client_install_directory",
    L"Client install directory", 256, L"destination page of the Client: title bar"};
inline constexpr CatalogKey kDirControlTitle{CatalogFile::Info,
                                             {},
                                             L"IE_ininstall_directory",
                                             L"IE Control install directory",
                                             256,
                                             L"destination page of the IE Control: title bar"};
inline constexpr CatalogKey kDirVideoFormat{CatalogFile::Info,
                                            {},
                                            L"Select_video_format",
                                            L"Please select video format",
                                            256,
                                            L"destination page of the DVR: frame around the video formats"};
inline constexpr CatalogKey kDirPal{
    CatalogFile::Info, {}, L"PAL", L"PAL", 256, L"destination page of the DVR: PAL choice"};
inline constexpr CatalogKey kDirNtsc{CatalogFile::Info, {},  L"NTSL",
                                     L"NTSC",           256, L"destination page of the DVR: NTSC choice"};
inline constexpr CatalogKey kDirDestination{CatalogFile::Info,     {},  L"Destination_folder",
                                            L"Destination folder", 256, L"destination page: frame around the folder"};
inline constexpr CatalogKey kDirBrowse{CatalogFile::Info, {},  L"Browse",
                                       L"Browse",         256, L"destination page: Browse button"};
inline constexpr CatalogKey kDirBack{CatalogFile::Info, {}, L"Back", L"< Back", 256, L"destination page: Back button"};
inline constexpr CatalogKey kDirNext{CatalogFile::Info, {}, L"Next", L"Next >", 256, L"destination page: Next button"};
inline constexpr CatalogKey kDirCancel{CatalogFile::Info, {},  L"Cancel",
                                       L"Cancel",         256, L"destination page: Cancel button"};
inline constexpr CatalogKey kDirFolderTooLong{CatalogFile::Info,
                                              {},
                                              L"Folder_too_long",
                                              L"The path of this folder is too long. Please choose another folder.",
                                              256,
                                              L"destination page: message when the browsed folder is too deep"};
inline constexpr CatalogKey kDirBrowseTitle{CatalogFile::Info, {}, L"Choose_folder",
                                            L"Choose folder",  64, L"folder browser of the destination page: prompt"};

// --- "info", language sections: the record drive page ---------------------

inline constexpr CatalogKey kRecordDriveColumn{
    CatalogFile::Info, {}, L"Driver_for_record", L"Driver", 32, L"record drive page: heading of the drive column"};
inline constexpr CatalogKey kRecordTotalColumn{
    CatalogFile::Info, {}, L"Total_space",
    L"Total space(G)", 32, L"record drive page: heading of the total space column"};
inline constexpr CatalogKey kRecordFreeColumn{
    CatalogFile::Info, {}, L"Free_space", L"Free space(G)", 32, L"record drive page: heading of the free space column"};
inline constexpr CatalogKey kRecordTitle{CatalogFile::Info, {},  L"Record_driver",
                                         L"Record driver",  128, L"record drive page: title bar"};
inline constexpr CatalogKey kRecordPrompt{CatalogFile::Info,
                                          {},
                                          L"Select_record_driver",
                                          L"Please select the record driver",
                                          128,
                                          L"record drive page: frame around the drive list"};
inline constexpr CatalogKey kRecordNote{CatalogFile::Info,
                                        {},
                                        L"Record_note_prompt",
                                        L"Note: Must select one driver!",
                                        128,
                                        L"record drive page: note below the drive list"};
inline constexpr CatalogKey kRecordBack{CatalogFile::Info, {},  L"Back",
                                        L"< Back",         128, L"record drive page: Back button"};
inline constexpr CatalogKey kRecordNext{CatalogFile::Info, {},  L"Next",
                                        L"Next >",         128, L"record drive page: Next button"};
inline constexpr CatalogKey kRecordCancel{CatalogFile::Info, {},  L"Cancel",
                                          L"Cancel",         128, L"record drive page: Cancel button"};
inline constexpr CatalogKey kRecordNoDrive{CatalogFile::Info,
                                           {},
                                           L"Driver_error",
                                           L"Error!Must choose one driver!",
                                           128,
                                           L"record drive page: message when no drive is ticked"};

// --- "info", language sections: the copy page -----------------------------

inline constexpr CatalogKey kCopyDone{
    CatalogFile::Info,        {}, L"Processing_completed",
    L"Processing completed ", 64, L"copy page: text on the progress bar, before the percentage"};
inline constexpr CatalogKey kCopyTitle{CatalogFile::Info, {}, L"COPY_FILE", L"copy file", 64, L"copy page: title bar"};

// --- "info", language sections: the finish page ---------------------------

inline constexpr CatalogKey kFinishTitle{CatalogFile::Info, {},  L"Setup_finish",
                                         L"Finish",         128, L"finish page: title bar"};
inline constexpr CatalogKey kFinishRecorderDone{CatalogFile::Info,      {},  L"Install_DVR_success",
                                                L"Install DVR success", 128, L"finish page of the DVR: headline"};
inline constexpr CatalogKey kFinishRunRecorder{CatalogFile::Info, {},  L"Run_DVR",
                                               L"Run DVR",        128, L"finish page of the DVR: run box"};
inline constexpr CatalogKey kFinishClientDone{CatalogFile::Info,         {},  L"Install_client_success",
                                              L"Install Client success", 128, L"finish page of the Client: headline"};
inline constexpr CatalogKey kFinishRunClient{CatalogFile::Info, {},  L"Run_client",
                                             L"Run Client",     128, L"finish page of the Client: run box"};
inline constexpr CatalogKey kFinishControlDone{CatalogFile::Info,
                                               {},
                                               L"Install_IE_success",
                                               L"Install IE Control success",
                                               128,
                                               L"finish page of the IE Control: headline"};
inline constexpr CatalogKey kFinishRegisterControl{
    CatalogFile::Info,      {},  L"Register_IE",
    L"Register IE control", 128, L"finish page of the DVR and of the IE Control: register box"};
inline constexpr CatalogKey kFinishBack{CatalogFile::Info, {}, L"Back", L"< Back", 128, L"finish page: Back button"};
inline constexpr CatalogKey kFinishNext{CatalogFile::Info, {}, L"Next", L"Next >", 128, L"finish page: Next button"};
inline constexpr CatalogKey kFinishFinish{CatalogFile::Info, {},  L"Finish",
                                          L"Finish",         128, L"finish page: Finish button"};

// --- "info", language sections: files in use or not installed ------------

// Each message lists the files after its first text, "%d" in kFilesMore is the
// number of files left unnamed, and "%s" in kFilesUsedBy the programs that
// hold a file; the texts are never used as a format.
inline constexpr CatalogKey kFilesInUse{
    CatalogFile::Info,
    {},
    L"Files_in_use",
    L"These files are in use by a running program and cannot be replaced:",
    256,
    L"message before copying when installed files are in use: first line, above the files"};
inline constexpr CatalogKey kFilesInUseRetry{
    CatalogFile::Info,
    {},
    L"Files_in_use_retry",
    L"Close the program, then press Retry. Press Cancel to stop the installation; nothing has been copied.",
    256,
    L"message before copying when installed files are in use: last line, above Retry and Cancel"};
inline constexpr CatalogKey kFilesUsedBy{
    CatalogFile::Info, {},  L"Files_used_by",
    L"(used by %s)",   128, L"message of files in use: after a file, the programs that hold it"};
inline constexpr CatalogKey kFilesNotInstalled{CatalogFile::Info,
                                               {},
                                               L"Files_not_installed",
                                               L"These files could not be installed:",
                                               256,
                                               L"message after copying when files failed: first line, above the files"};
inline constexpr CatalogKey kFilesNotInstalledEnd{
    CatalogFile::Info,
    {},
    L"Files_not_installed_end",
    L"The installation is not complete. Nothing has been started or registered.",
    256,
    L"message after copying when files failed: last line, above OK"};
inline constexpr CatalogKey kFilesMore{
    CatalogFile::Info, {}, L"Files_more",
    L"and %d more",    64, L"messages of files in use or not installed: below the tenth file"};

} // namespace catalog_keys

// Every text the programs read from a catalog, each read once, in the order a
// user meets them: a std::array of pointers to the entries above.
inline constexpr std::array<const CatalogKey*, 63> kCatalogKeys = {
    // "version" beside setup.exe
    &catalog_keys::kLanguageTitle,
    &catalog_keys::kLanguagePrompt,
    &catalog_keys::kLanguageNext,
    &catalog_keys::kLanguageEnglish,
    &catalog_keys::kLanguagePortuguese,
    &catalog_keys::kLanguageSimplifiedChinese,
    &catalog_keys::kLanguageTraditionalChinese,
    &catalog_keys::kExtractInfo,
    &catalog_keys::kExtractTitle,
    // "info", section "version"
    &catalog_keys::kRecorderVersion,
    &catalog_keys::kClientVersion,
    &catalog_keys::kControlVersion,
    // "info", language sections
    &catalog_keys::kMenuTitle,
    &catalog_keys::kMenuInstallRecorder,
    &catalog_keys::kMenuInstallClient,
    &catalog_keys::kMenuInstallControl,
    &catalog_keys::kMenuExit,
    &catalog_keys::kMenuInstallDriver,
    &catalog_keys::kMenuNoCard,
    &catalog_keys::kMenuDriverInstalled,
    &catalog_keys::kDriverNoCard,
    &catalog_keys::kDriverIn64BitWindows,
    &catalog_keys::kDirRecorderTitle,
    &catalog_keys::kDirClientTitle,
    &catalog_keys::kDirControlTitle,
    &catalog_keys::kDirVideoFormat,
    &catalog_keys::kDirPal,
    &catalog_keys::kDirNtsc,
    &catalog_keys::kDirDestination,
    &catalog_keys::kDirBrowse,
    &catalog_keys::kDirBack,
    &catalog_keys::kDirNext,
    &catalog_keys::kDirCancel,
    &catalog_keys::kDirFolderTooLong,
    &catalog_keys::kDirBrowseTitle,
    &catalog_keys::kRecordDriveColumn,
    &catalog_keys::kRecordTotalColumn,
    &catalog_keys::kRecordFreeColumn,
    &catalog_keys::kRecordTitle,
    &catalog_keys::kRecordPrompt,
    &catalog_keys::kRecordNote,
    &catalog_keys::kRecordBack,
    &catalog_keys::kRecordNext,
    &catalog_keys::kRecordCancel,
    &catalog_keys::kRecordNoDrive,
    &catalog_keys::kCopyDone,
    &catalog_keys::kCopyTitle,
    &catalog_keys::kFilesInUse,
    &catalog_keys::kFilesUsedBy,
    &catalog_keys::kFilesMore,
    &catalog_keys::kFilesInUseRetry,
    &catalog_keys::kFilesNotInstalled,
    &catalog_keys::kFilesNotInstalledEnd,
    &catalog_keys::kFinishTitle,
    &catalog_keys::kFinishRecorderDone,
    &catalog_keys::kFinishRunRecorder,
    &catalog_keys::kFinishClientDone,
    &catalog_keys::kFinishRunClient,
    &catalog_keys::kFinishControlDone,
    &catalog_keys::kFinishRegisterControl,
    &catalog_keys::kFinishBack,
    &catalog_keys::kFinishNext,
    &catalog_keys::kFinishFinish,
};
