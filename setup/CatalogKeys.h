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
    std::size_t capacity;          // characters of the buffer it is read into, the terminator included
    std::wstring_view defaultText; // the English wording shown when the catalog has none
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

// One row per entry, its columns aligned as a table: file, section, key,
// capacity, then the English default and where the user sees it.
// clang-format off

// --- "version" beside setup.exe: the language dialog ----------------------

inline constexpr CatalogKey kLanguageTitle              {CatalogFile::Version, {},              L"Setup",                    64,  L"Setup", L"language dialog: title bar"};
inline constexpr CatalogKey kLanguagePrompt             {CatalogFile::Version, {},              L"Select_language",          64,  L"Please select the language of setup wizard", L"language dialog: frame around the language list"};
inline constexpr CatalogKey kLanguageNext               {CatalogFile::Version, {},              L"Next",                     64,  L"Next >", L"language dialog: Next button"};
// Each language's name in the list is read under its English name.
inline constexpr CatalogKey kLanguageEnglish            {CatalogFile::Version, {},              L"English",                  64,  L"English", L"language dialog: list entry for English"};
inline constexpr CatalogKey kLanguagePortuguese         {CatalogFile::Version, {},              L"Portuguese",               64,  L"Portuguese", L"language dialog: list entry for Portuguese"};
inline constexpr CatalogKey kLanguageSimplifiedChinese  {CatalogFile::Version, {},              L"Simplified Chinese",       64,  L"Simplified Chinese", L"language dialog: list entry for Simplified Chinese"};
inline constexpr CatalogKey kLanguageTraditionalChinese {CatalogFile::Version, {},              L"Traditional Chinese",      64,  L"Traditional Chinese", L"language dialog: list entry for Traditional Chinese"};

// The list entries by language index (the position in the list).
inline constexpr std::array<const CatalogKey*, 4> kLanguageNames = {
    &kLanguageEnglish, &kLanguagePortuguese, &kLanguageSimplifiedChinese, &kLanguageTraditionalChinese};

// --- "version" beside setup.exe: the extraction dialog --------------------

inline constexpr CatalogKey kExtractInfo                {CatalogFile::Version, {},              L"Extract_info",             64,  L"Extracting file,please wait...", L"extraction dialog: text on the progress bar"};
inline constexpr CatalogKey kExtractTitle               {CatalogFile::Version, {},              L"Extract_file",             32,  L"Extract file", L"extraction dialog: title bar"};

// --- "info", section "version": the products' versions --------------------

inline constexpr CatalogKey kRecorderVersion            {CatalogFile::Info,    kVersionSection, L"dvr version",              16,  L"V1.0", L"main menu: after the label of the DVR button"};
inline constexpr CatalogKey kClientVersion              {CatalogFile::Info,    kVersionSection, L"client version",           16,  L"V1.0", L"main menu: after the label of the Client button"};
inline constexpr CatalogKey kControlVersion             {CatalogFile::Info,    kVersionSection, L"IEControl version",        16,  L"V1.0", L"main menu: after the label of the IE Control button"};

// --- "info", language sections: the main menu -----------------------------

inline constexpr CatalogKey kMenuTitle                  {CatalogFile::Info,    {},              L"Setup",                    64,  L"Setup", L"main menu: title bar"};
inline constexpr CatalogKey kMenuInstallRecorder        {CatalogFile::Info,    {},              L"Install_dvr",              64,  L"Install DVR", L"main menu: DVR button, before the version"};
inline constexpr CatalogKey kMenuInstallClient          {CatalogFile::Info,    {},              L"Install_client",           64,  L"Install Client", L"main menu: Client button, before the version"};
inline constexpr CatalogKey kMenuInstallControl         {CatalogFile::Info,    {},              L"Install_IE_Control",       64,  L"Install IE Control", L"main menu: IE Control button, before the version"};
inline constexpr CatalogKey kMenuExit                   {CatalogFile::Info,    {},              L"Exit",                     64,  L"Exit", L"main menu: Exit button"};
inline constexpr CatalogKey kMenuInstallDriver          {CatalogFile::Info,    {},              L"DRIVER_APP",               64,  L"Install driver", L"main menu: driver button"};
inline constexpr CatalogKey kMenuNoCard                 {CatalogFile::Info,    {},              L"INSTALL_DRIVER_PROMPT",    128, L"No hardware!Please plug in DVR card, then install the device driver!", L"main menu: message when the DVR install finds no capture card"};
inline constexpr CatalogKey kMenuDriverInstalled        {CatalogFile::Info,    {},              L"DRIVER_INSTALL_SUCCESS",   48,  L"Install driver success!", L"main menu: message after the driver is installed"};

// --- "info", language sections: the driver installation -------------------

inline constexpr CatalogKey kDriverNoCard               {CatalogFile::Info,    {},              L"No_card_prompt",           128, L"No card is found, please check if the hardware is plugged properly!", L"driver installation: message when no capture card is found"};
inline constexpr CatalogKey kDriverIn64BitWindows       {CatalogFile::Info,    {},              L"Driver_64bit_prompt",      256, L"This 32-bit setup program cannot install the card's driver on 64-bit Windows. Please install the driver with the 64-bit setup program.", L"driver installation: message when the 32-bit setup program runs on 64-bit Windows, which refuses its driver installation"};

// --- "info", language sections: the destination page ----------------------

inline constexpr CatalogKey kDirRecorderTitle           {CatalogFile::Info,    {},              L"DVR_install_directory",    256, L"DVR install directory", L"destination page of the DVR: title bar"};
inline constexpr CatalogKey kDirClientTitle             {CatalogFile::Info,    {},              L"Client_install_directory", 256, L"Client install directory", L"destination page of the Client: title bar"};
inline constexpr CatalogKey kDirControlTitle            {CatalogFile::Info,    {},              L"IE_ininstall_directory",   256, L"IE Control install directory", L"destination page of the IE Control: title bar"};
inline constexpr CatalogKey kDirVideoFormat             {CatalogFile::Info,    {},              L"Select_video_format",      256, L"Please select video format", L"destination page of the DVR: frame around the video formats"};
inline constexpr CatalogKey kDirPal                     {CatalogFile::Info,    {},              L"PAL",                      256, L"PAL", L"destination page of the DVR: PAL choice"};
inline constexpr CatalogKey kDirNtsc                    {CatalogFile::Info,    {},              L"NTSL",                     256, L"NTSC", L"destination page of the DVR: NTSC choice"};
inline constexpr CatalogKey kDirDestination             {CatalogFile::Info,    {},              L"Destination_folder",       256, L"Destination folder", L"destination page: frame around the folder"};
inline constexpr CatalogKey kDirBrowse                  {CatalogFile::Info,    {},              L"Browse",                   256, L"Browse", L"destination page: Browse button"};
inline constexpr CatalogKey kDirBack                    {CatalogFile::Info,    {},              L"Back",                     256, L"< Back", L"destination page: Back button"};
inline constexpr CatalogKey kDirNext                    {CatalogFile::Info,    {},              L"Next",                     256, L"Next >", L"destination page: Next button"};
inline constexpr CatalogKey kDirCancel                  {CatalogFile::Info,    {},              L"Cancel",                   256, L"Cancel", L"destination page: Cancel button"};
inline constexpr CatalogKey kDirFolderTooLong           {CatalogFile::Info,    {},              L"Folder_too_long",          256, L"The path of this folder is too long. Please choose another folder.", L"destination page: message when the browsed folder is too deep"};
inline constexpr CatalogKey kDirBrowseTitle             {CatalogFile::Info,    {},              L"Choose_folder",            64,  L"Choose folder", L"folder browser of the destination page: prompt"};

// --- "info", language sections: the record drive page ---------------------

inline constexpr CatalogKey kRecordDriveColumn          {CatalogFile::Info,    {},              L"Driver_for_record",        32,  L"Driver", L"record drive page: heading of the drive column"};
inline constexpr CatalogKey kRecordTotalColumn          {CatalogFile::Info,    {},              L"Total_space",              32,  L"Total space(G)", L"record drive page: heading of the total space column"};
inline constexpr CatalogKey kRecordFreeColumn           {CatalogFile::Info,    {},              L"Free_space",               32,  L"Free space(G)", L"record drive page: heading of the free space column"};
inline constexpr CatalogKey kRecordTitle                {CatalogFile::Info,    {},              L"Record_driver",            128, L"Record driver", L"record drive page: title bar"};
inline constexpr CatalogKey kRecordPrompt               {CatalogFile::Info,    {},              L"Select_record_driver",     128, L"Please select the record driver", L"record drive page: frame around the drive list"};
inline constexpr CatalogKey kRecordNote                 {CatalogFile::Info,    {},              L"Record_note_prompt",       128, L"Note: Must select one driver!", L"record drive page: note below the drive list"};
inline constexpr CatalogKey kRecordBack                 {CatalogFile::Info,    {},              L"Back",                     128, L"< Back", L"record drive page: Back button"};
inline constexpr CatalogKey kRecordNext                 {CatalogFile::Info,    {},              L"Next",                     128, L"Next >", L"record drive page: Next button"};
inline constexpr CatalogKey kRecordCancel               {CatalogFile::Info,    {},              L"Cancel",                   128, L"Cancel", L"record drive page: Cancel button"};
inline constexpr CatalogKey kRecordNoDrive              {CatalogFile::Info,    {},              L"Driver_error",             128, L"Error!Must choose one driver!", L"record drive page: message when no drive is ticked"};

// --- "info", language sections: the copy page -----------------------------

inline constexpr CatalogKey kCopyDone                   {CatalogFile::Info,    {},              L"Processing_completed",     64,  L"Processing completed ", L"copy page: text on the progress bar, before the percentage"};
inline constexpr CatalogKey kCopyTitle                  {CatalogFile::Info,    {},              L"COPY_FILE",                64,  L"copy file", L"copy page: title bar"};

// --- "info", language sections: the finish page ---------------------------

inline constexpr CatalogKey kFinishTitle                {CatalogFile::Info,    {},              L"Setup_finish",             128, L"Finish", L"finish page: title bar"};
inline constexpr CatalogKey kFinishRecorderDone         {CatalogFile::Info,    {},              L"Install_DVR_success",      128, L"Install DVR success", L"finish page of the DVR: headline"};
inline constexpr CatalogKey kFinishRunRecorder          {CatalogFile::Info,    {},              L"Run_DVR",                  128, L"Run DVR", L"finish page of the DVR: run box"};
inline constexpr CatalogKey kFinishClientDone           {CatalogFile::Info,    {},              L"Install_client_success",   128, L"Install Client success", L"finish page of the Client: headline"};
inline constexpr CatalogKey kFinishRunClient            {CatalogFile::Info,    {},              L"Run_client",               128, L"Run Client", L"finish page of the Client: run box"};
inline constexpr CatalogKey kFinishControlDone          {CatalogFile::Info,    {},              L"Install_IE_success",       128, L"Install IE Control success", L"finish page of the IE Control: headline"};
inline constexpr CatalogKey kFinishRegisterControl      {CatalogFile::Info,    {},              L"Register_IE",              128, L"Register IE control", L"finish page of the DVR and of the IE Control: register box"};
inline constexpr CatalogKey kFinishBack                 {CatalogFile::Info,    {},              L"Back",                     128, L"< Back", L"finish page: Back button"};
inline constexpr CatalogKey kFinishNext                 {CatalogFile::Info,    {},              L"Next",                     128, L"Next >", L"finish page: Next button"};
inline constexpr CatalogKey kFinishFinish               {CatalogFile::Info,    {},              L"Finish",                   128, L"Finish", L"finish page: Finish button"};

// --- "info", language sections: files in use or not installed ------------

// Each message lists the files after its first text, "%d" in kFilesMore is the
// number of files left unnamed, and "%s" in kFilesUsedBy the programs that
// hold a file; the texts are never used as a format.
inline constexpr CatalogKey kFilesInUse                 {CatalogFile::Info,    {},              L"Files_in_use",             256, L"These files are in use by a running program and cannot be replaced:", L"message before copying when installed files are in use: first line, above the files"};
inline constexpr CatalogKey kFilesInUseRetry            {CatalogFile::Info,    {},              L"Files_in_use_retry",       256, L"Close the program, then press Retry. Press Cancel to stop the installation; nothing has been copied.", L"message before copying when installed files are in use: last line, above Retry and Cancel"};
inline constexpr CatalogKey kFilesUsedBy                {CatalogFile::Info,    {},              L"Files_used_by",            128, L"(used by %s)", L"message of files in use: after a file, the programs that hold it"};
inline constexpr CatalogKey kFilesNotInstalled          {CatalogFile::Info,    {},              L"Files_not_installed",      256, L"These files could not be installed:", L"message after copying when files failed: first line, above the files"};
inline constexpr CatalogKey kFilesNotInstalledEnd       {CatalogFile::Info,    {},              L"Files_not_installed_end",  256, L"The installation is not complete. Nothing has been started or registered.", L"message after copying when files failed: last line, above OK"};
inline constexpr CatalogKey kFilesMore                  {CatalogFile::Info,    {},              L"Files_more",               64,  L"and %d more", L"messages of files in use or not installed: below the tenth file"};
// clang-format on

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
