// The distribution builder's checks, one broken payload per row: each must
// give its message at its place (file and line, as a compiler would), stop
// the build when it is an error, and let it pack when it is a warning.

#include "tools/DistBuildWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

namespace {

using namespace testing_support;
using testing::HasSubstr;
using testing::Not;

// Replaces `from` with `to` on the first line of `path` that holds it.
void Edit(const fs::path& path, const std::string& from, const std::string& to)
{
    // The file is read whole and as bytes, so `from` may span a line end ("uninstall.exe\r\n") or
    // hold zero bytes, as the edits of the logo do. Nothing is converted: both arguments must
    // already be in the encoding of the file.
    std::string text = ReadBytes(path);
    const std::size_t at = text.find(from);
    // A text that is not found fails the test here; without this stop, replace() at npos would
    // throw std::out_of_range. The ASSERT returns from this helper only, so the rest of the row
    // and its build still run, and their failures then follow from this one.
    ASSERT_NE(at, std::string::npos) << from << " in " << path;
    // Only the first match is replaced. A row that has to change the same text in two places calls
    // Edit twice, since the second call then finds the next match.
    WriteBytes(path, text.replace(at, from.size(), to));
}

// The same for a UTF-16 catalog.
void EditCatalog(const fs::path& path, const std::string& from, const std::string& to)
{
    // The search runs on the text from CatalogText, because `from` is an 8-bit string and would
    // not match the two-byte characters of the file. Utf16Catalog turns the result back before it
    // is written, so the row tests the changed text and not a changed encoding.
    std::string text = CatalogText(ReadBytes(path));
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << path;
    WriteBytes(path, Utf16Catalog(text.replace(at, from.size(), to)));
}

// Drops the section `name` (header to the next header) from a UTF-16 catalog.
void DropSection(const fs::path& path, const std::string& name)
{
    std::string text = CatalogText(ReadBytes(path));
    const std::size_t start = text.find("[" + name + "]");
    ASSERT_NE(start, std::string::npos);
    // The search for the next header includes the line feed before it, so a '[' inside a line does
    // not end the section.
    const std::size_t end = text.find("\n[", start);
    // The count takes in that line feed, so the next header moves up to where this one began: in
    // "[a]\r\nk=v\r\n[b]" start is 0 and end is 9, 10 characters go and "[b]" is left. The last
    // section has no next header and is erased to the end of the text; npos + 1 would wrap to 0
    // and, with start 0, erase nothing.
    text.erase(start, end == std::string::npos ? std::string::npos : end + 1 - start);
    WriteBytes(path, Utf16Catalog(text));
}

// One row of the table below: a single way to spoil a good payload and what the build must then
// say and return. The test applies breakIt to a new world, builds it and compares the outcome with
// status and expected.
struct BrokenPayload {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // ASCII letters and digits only: GoogleTest refuses duplicate or malformed names at start-up.
    const char* name;
    // Runs once, after the world is set up and before it is built. It may change files of the
    // payload as well as the options, such as listCodePage or setup.
    std::function<void(DistWorld&)> breakIt;
    int status;           // what the command ends with
    const char* expected; // a finding, its path relative to the world's folder
};

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of
// BrokenPayload. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const BrokenPayload& row, std::ostream* out) { *out << row.name; }

// The two outcomes a row can ask for. The test also ties them to the archive: data/data.rar must
// exist after kPacks and must not after kFails.
constexpr int kFails = distbuild::kExitPayloadProblems;
constexpr int kPacks = distbuild::kExitOk;

// Rows do not depend on their order, since each gets its own world. The line numbers in the
// expected texts count lines of the demo payload after the row's edit, so adding or removing a
// line in the demo's lists, INF or catalogs shifts them. An expected text may stop in the middle
// of a message, because it is searched for as a substring.
const BrokenPayload kBrokenPayloads[] = {
    // ---- the file lists
    {"ListedFileMissing", [](DistWorld& w) { WriteBytes(w.payload / "dvr/file", "dvr.exe\r\nmissing.exe\r\n"); },
     kFails, "payload/dvr/file:2: error: 'missing.exe' is not in the payload (no payload/dvr/missing.exe)"},
    {"ListedFileInMissingFolder",
     [](DistWorld& w) { Edit(w.payload / "lumaris/file", "readme.txt", "docs\\readme.txt"); }, kFails,
     "payload/lumaris/file:3: error: 'docs\\readme.txt' is not in the payload"},
    {"ListNamesAFolder", [](DistWorld& w) { Edit(w.payload / "dvr/file", "dvr.exe", "bmp"); }, kFails,
     "payload/dvr/file:1: error: 'bmp' names a folder: the setup program copies files only"},
    {"ListMissing", [](DistWorld& w) { fs::remove(w.payload / "lumaris/file"); }, kFails,
     "payload/lumaris/file: error: missing: the file list of this product"},
    {"ListLineClimbsOut", [](DistWorld& w) { Edit(w.payload / "dvr/file", "english.chm", "..\\english.chm"); }, kFails,
     "payload/dvr/file:3: error: '..' names no file: Windows reads it as a step up or trims it away: the "
     "setup program skips this line"},
    {"ListLineAbsolute", [](DistWorld& w) { Edit(w.payload / "dvr/file", "english.chm", "\\windows\\x.dll"); }, kFails,
     "payload/dvr/file:3: error: '\\windows\\x.dll' is absolute"},
    {"ListLineWithDrive", [](DistWorld& w) { Edit(w.payload / "dvr/file", "english.chm", "c:english.chm"); }, kFails,
     "payload/dvr/file:3: error: 'c:english.chm' holds a character Windows does not allow"},
    {"ListLineDeviceName", [](DistWorld& w) { Edit(w.payload / "dvr/file", "english.chm", "aux.chm"); }, kFails,
     "payload/dvr/file:3: error: 'aux.chm' is a device name on Windows"},
    {"ListLineBlank", [](DistWorld& w) { Edit(w.payload / "lumaris/file", "readme.txt\r\n", "\r\nreadme.txt\r\n"); },
     kPacks, "payload/lumaris/file:3: warning: blank line"},
    {"ListLineTwice", [](DistWorld& w) { Edit(w.payload / "lumaris/file", "readme.txt", "readme.txt\r\nREADME.TXT"); },
     kPacks, "payload/lumaris/file:4: warning: 'README.TXT' is listed twice (first on line 3)"},
    {"ListLineNotAscii",
     [](DistWorld& w) {
         // The name on disk is UTF-8, where the accented letter is the two bytes C3 A9, while the
         // list below spells it with the single byte E9 of code page 1252. The file must exist
         // under the converted name, or the row would end in a missing-file error instead of
         // packing with a note.
         WriteBytes(w.payload / "lumaris/l\xc3\xa9ia.txt", "x");
         Edit(w.payload / "lumaris/file", "readme.txt", "l\xe9ia.txt");
     },
     kPacks, "payload/lumaris/file:3: note: 8-bit text that is not ASCII, read in code page 1252"},
    {"ListInUtf8WithoutAMark",
     [](DistWorld& w) {
         // List and file name hold the same UTF-8 bytes here, so a plain comparison of bytes would
         // match. The row shows that the list is refused all the same, because nothing in it marks
         // it as UTF-8.
         WriteBytes(w.payload / "lumaris/l\xc3\xa9ia.txt", "x");
         Edit(w.payload / "lumaris/file", "readme.txt", "l\xc3\xa9ia.txt");
     },
     kFails, "payload/lumaris/file: error: UTF-8 text without a byte-order mark"},
    {"ListInCodePage936",
     [](DistWorld& w) {
         // The file name and the list line are the same two characters: three bytes each in UTF-8
         // on disk, two bytes each in code page 936 in the list. They match only if the list is
         // read in the code page set here.
         w.options.listCodePage = 936;
         WriteBytes(w.payload / "lumaris/\xe5\xb8\xae\xe5\x8a\xa9.txt", "x");
         Edit(w.payload / "lumaris/file", "readme.txt", "\xb0\xef\xd6\xfa.txt");
     },
     kPacks, "payload/lumaris/file:3: note: 8-bit text that is not ASCII, read in code page 936"},
    {"ListBytesThatAreNoTextInItsCodePage",
     [](DistWorld& w) { Edit(w.payload / "lumaris/file", "readme.txt", "read\x81me.txt"); }, kFails,
     "payload/lumaris/file:3: error: 'read\xef\xbf\xbdme.txt' holds bytes that are no text in the list's encoding"},
    {"ListInUtf16OfAnOddLength",
     [](DistWorld& w) {
         // Two bytes of byte-order mark and three of text make 5, so the last character is cut in
         // half. The length is given because the text holds a zero byte, at which a plain C string
         // would end. The literal is in two parts because the 'a' would otherwise be read as a
         // further digit of \xfe.
         WriteBytes(w.payload / "lumaris/file", std::string("\xff\xfe"
                                                            "a\0b",
                                                            5));
     },
     kFails, "payload/lumaris/file: error: UTF-16 text of an odd number of bytes"},
    {"ListedFileInASubFolderSetupCreates",
     [](DistWorld& w) {
         WriteBytes(w.payload / "dvr/plugins/codec.dll", "x");
         Edit(w.payload / "dvr/file", "english.chm", "english.chm\r\nplugins\\codec.dll");
     },
     kPacks,
     "payload/dvr/file:4: note: 'plugins\\codec.dll' installs into the sub-folder 'plugins\\', which setup creates"},
    {"ListedFileTwoFoldersDeep",
     [](DistWorld& w) {
         // Same as the row above with two folder levels: the note must name the whole sub-folder
         // 'help\imagens\' and not just its first part.
         WriteBytes(w.payload / "dvr/help/imagens/a.png", "x");
         Edit(w.payload / "dvr/file", "english.chm", "english.chm\r\nhelp\\imagens\\a.png");
     },
     kPacks, "payload/dvr/file:4: note: 'help\\imagens\\a.png' installs into the sub-folder 'help\\imagens\\'"},
    {"ListLacksTheUninstaller", [](DistWorld& w) { Edit(w.payload / "lumaris/file", "uninstall.exe\r\n", ""); }, kPacks,
     "payload/lumaris/file: warning: does not name 'uninstall.exe': the Start-menu shortcut"},
    {"ListLacksAHelpFile", [](DistWorld& w) { Edit(w.payload / "dvr/file", "tra_chinese.chm\r\n", ""); }, kPacks,
     "payload/dvr/file: warning: does not name 'tra_chinese.chm': the help shortcut of one language opens it"},
    {"ListLineLongForInstallFolders",
     [](DistWorld& w) {
         // As long as the work folder allows: 55 + "data\dvr\" + 195 characters.
         const std::string name = std::string(191, 'n') + ".txt";
         // The name has 191 + 4 = 195 characters. In the work folder that gives 55 + 9 + 195 =
         // 259, one below the 260 at which a path is refused, so the row packs. The 63 in the
         // message comes from the same limit: 63 + 1 for the backslash + 195 = 259.
         WriteBytes(w.payload / "dvr" / name, "x");
         Edit(w.payload / "dvr/file", "english.chm", name);
     },
     kPacks, "txt' is long: it fits only install folders of at most 63 characters"},
    // ---- the language folders
    {"LanguageFileMissing", [](DistWorld& w) { fs::remove(w.payload / "orvanta/Portuguese/index.htm"); }, kFails,
     "payload/orvanta/Portuguese/index.htm: error: missing: copied beside the recorder (an install in Portuguese "
     "would copy nothing)"},
    {"LanguageFolderMissing", [](DistWorld& w) { fs::remove_all(w.payload / "lumaris/Traditional Chinese"); }, kFails,
     "payload/lumaris/Traditional Chinese/Lumaris.exe: error: missing: the client program of this language"},
    {"LanguageFileIsAFolder",
     [](DistWorld& w) {
         // The file must go first: create_directory fails on a path where a file already stands.
         fs::remove(w.payload / "orvanta/English/orvanta.ocx");
         fs::create_directory(w.payload / "orvanta/English/orvanta.ocx");
     },
     kFails, "payload/orvanta/English/orvanta.ocx: error: a folder, not a file: the browser control"},
    // ---- the card driver
    {"InfMissing", [](DistWorld& w) { fs::remove(w.payload / "driver/VID1204.inf"); }, kFails,
     "payload/driver/VID1204.inf: error: missing: the card driver's INF (Install driver shows \"Can not find "
     "Driver files \")"},
    {"InfNotAnInf",
     [](DistWorld& w) {
         // Six bytes: 7F, the three letters and two zeros, which the explicit length keeps. The
         // literal is split because 'E' is a hexadecimal digit and would be taken into \x7f.
         WriteBytes(w.payload / "driver/VID1204.inf", std::string("\x7f"
                                                                  "ELF\0\0",
                                                                  6));
     },
     kFails, "payload/driver/VID1204.inf: error: not an INF file"},
    {"InfWithoutVersion", [](DistWorld& w) { Edit(w.payload / "driver/VID1204.inf", "[Version]", "[Versions]"); },
     kFails, "payload/driver/VID1204.inf: error: not an INF file: no [Version] section"},
    {"InfWithoutTheHardwareId",
     [](DistWorld& w) {
         // In the models of both processors.
         Edit(w.payload / "driver/VID1204.inf", "DEV_1204&SUBSYS", "DEV_1205&SUBSYS");
         // The first call has changed the entry of one processor, so the same search now finds the
         // other. If one entry kept the id, the INF would still have a device for the card and the
         // expected error would not come.
         Edit(w.payload / "driver/VID1204.inf", "DEV_1204&SUBSYS", "DEV_1205&SUBSYS");
     },
     kFails,
     "payload/driver/VID1204.inf:24: error: no device of its models sections has the card's hardware id "
     "PCI\\VEN_1B07&DEV_1204&SUBSYS_00000000&REV_30"},
    {"InfWithTheIdInAModelsSectionNobodyNames",
     [](DistWorld& w) {
         // The line now names [Other.NTx86] and [Other.NTamd64]. The id still stands in the two
         // Models sections, but no manufacturer line leads there, so finding its text somewhere in
         // the file must not be enough.
         Edit(w.payload / "driver/VID1204.inf", "%Mfg%=Models,NTx86,NTamd64", "%Mfg%=Other,NTx86,NTamd64");
     },
     kFails, "payload/driver/VID1204.inf:24: error: no device of its models sections has the card's hardware id"},
    {"InfFor32BitWindowsOnly",
     [](DistWorld& w) {
         // Both edits belong together: the manufacturer line loses its decorations and so names
         // plain [Models], and the section with the id is renamed to exactly that. Without the
         // rename the line would name a section that does not exist.
         Edit(w.payload / "driver/VID1204.inf", "%Mfg%=Models,NTx86,NTamd64", "%Mfg%=Models");
         Edit(w.payload / "driver/VID1204.inf", "[Models.NTamd64]", "[Models]");
     },
     kPacks, "payload/driver/VID1204.inf:24: warning: the card's hardware id is only in undecorated models sections"},
    {"InfWithoutTheModelsFor64BitWindows",
     [](DistWorld& w) { Edit(w.payload / "driver/VID1204.inf", "%Mfg%=Models,NTx86,NTamd64", "%Mfg%=Models,NTx86"); },
     kPacks, "payload/driver/VID1204.inf:24: warning: the card's hardware id is only in undecorated models sections"},
    // ---- the same INF checked for 32-bit Windows
    {"InfFor64BitWindowsOnlyIn32BitDistribution",
     [](DistWorld& w) {
         w.For32BitWindows();
         // With NTx86 gone from the line, [Models.NTx86] still holds the id but is no longer
         // named. The only decoration left is for x64, which 32-bit Windows does not read.
         Edit(w.payload / "driver/VID1204.inf", "%Mfg%=Models,NTx86,NTamd64", "%Mfg%=Models,NTamd64");
     },
     kPacks,
     "payload/driver/VID1204.inf:24: warning: the card's hardware id is in no models section that 32-bit Windows "
     "reads: add the decoration NTx86"},
    // A decoration for x86 is named, so 32-bit Windows reads it and not the
    // undecorated section that holds the id.
    {"InfWithTheIdOnlyBesideTheSectionFor32BitWindows",
     [](DistWorld& w) {
         w.For32BitWindows();
         // The id moves in three steps. This one puts it into an undecorated [Models]. The next
         // renames [Models.NTx86] to [Other.NTx86], which the manufacturer line does not name. The
         // last sets an empty [Models.NTx86] in front of it, so the section that 32-bit Windows
         // picks exists but lists no device.
         Edit(w.payload / "driver/VID1204.inf", "[Models.NTamd64]", "[Models]");
         Edit(w.payload / "driver/VID1204.inf", "[Models.NTx86]", "[Other.NTx86]");
         Edit(w.payload / "driver/VID1204.inf", "[Other.NTx86]", "[Models.NTx86]\r\n\r\n[Other.NTx86]");
     },
     kPacks, "payload/driver/VID1204.inf:24: warning: the card's hardware id is in no models section that 32-bit"},
    {"InfCatalogOf32BitWindowsMissing",
     [](DistWorld& w) {
         w.For32BitWindows();
         // Names a catalog for x86 only and writes no such file. The decorated key must therefore
         // be looked up as well as the plain CatalogFile.
         Edit(w.payload / "driver/VID1204.inf", "DriverVer=", "CatalogFile.NTx86=vid1204-x86.cat\r\nDriverVer=");
     },
     kFails, "error: the catalog 'vid1204-x86.cat' is not in the payload's driver folder"},
    {"InfWithoutClassGuid", [](DistWorld& w) { Edit(w.payload / "driver/VID1204.inf", "ClassGuid=", "ClassGUIDx="); },
     kFails, "payload/driver/VID1204.inf:8: error: [Version] has no ClassGuid="},
    {"InfDriverFileMissing", [](DistWorld& w) { fs::remove(w.payload / "driver/VID1204.sys"); }, kFails,
     "payload/driver/VID1204.inf:22: error: the driver file 'VID1204.sys' is not in the payload's driver folder"},
    {"InfCatalogMissing",
     [](DistWorld& w) { Edit(w.payload / "driver/VID1204.inf", "Provider=", "CatalogFile=vid1204.cat\r\nProvider="); },
     kFails, "payload/driver/VID1204.inf:12: error: the catalog 'vid1204.cat' is not in the payload's driver folder"},
    {"InfCatalogPresentInOtherCase",
     [](DistWorld& w) {
         Edit(w.payload / "driver/VID1204.inf", "Provider=", "CatalogFile=vid1204.cat\r\nProvider=");
         // The INF spells the name in small letters and the file has capitals. Windows takes them
         // for the same file, so this must pack, while the row before, with the same edit and no
         // file, must fail.
         WriteBytes(w.payload / "driver/VID1204.CAT", "catalog");
     },
     kPacks, "" /* nothing about the catalog */},
    // ---- the catalogs
    {"InfoWithoutALanguage", [](DistWorld& w) { DropSection(w.payload / "info", "portuguese"); }, kPacks,
     "payload/info: warning: no section [portuguese]: the texts in Portuguese show the English defaults"},
    {"InfoWithoutAKey", [](DistWorld& w) { EditCatalog(w.payload / "info", "Exit=Sair\r\n", ""); }, kPacks,
     "payload/info:54: warning: [portuguese] has no key 'Exit': the English default \"Exit\" shows"},
    {"InfoWithoutVersions", [](DistWorld& w) { DropSection(w.payload / "info", "version"); }, kPacks,
     "payload/info: warning: no section [version]: its texts show the English defaults"},
    {"InfoTextTooLong",
     [](DistWorld& w) { EditCatalog(w.payload / "info", "dvr version=V2.3.1", "dvr version=V2.3.1-build-20261231"); },
     kPacks,
     "payload/info:2: warning: 'dvr version' in [version] is 21 characters long: main menu: after the label "
     "of the DVR button shows only the first 15"},
    {"InfoTextEmpty", [](DistWorld& w) { EditCatalog(w.payload / "info", "Exit=Sair", "Exit="); }, kPacks,
     "payload/info:59: warning: 'Exit' in [portuguese] is empty"},
    {"InfoKeyTwice", [](DistWorld& w) { EditCatalog(w.payload / "info", "Exit=Sair", "Exit=Sair\r\nexit=Fim"); },
     kPacks, "payload/info:60: warning: 'exit' again in this section (first on line 59): only the first is read"},
    {"InfoKeyMisspelt", [](DistWorld& w) { EditCatalog(w.payload / "info", "Exit=Sair", "Exti=Sair"); }, kPacks,
     "payload/info:59: warning: 'Exti' in [portuguese] is no text the programs read (a misspelt key?)"},
    {"InfoStrayLine", [](DistWorld& w) { EditCatalog(w.payload / "info", "Exit=Sair", "Exit=Sair\r\nSair"); }, kPacks,
     "payload/info:60: warning: neither [section] nor key=value"},
    {"InfoMissing", [](DistWorld& w) { fs::remove(w.payload / "info"); }, kPacks,
     "payload/info: warning: missing: the payload's catalog"},
    {"VersionWithUtf8Mark",
     [](DistWorld& w) { WriteBytes(w.options.versionCatalog, "\xEF\xBB\xBF[English]\r\nSetup=Setup\r\n"); }, kFails,
     "version:1: error: starts with a UTF-8 byte-order mark"},
    {"VersionWithoutAKey", [](DistWorld& w) { EditCatalog(w.options.versionCatalog, "Next=Next >\r\n", ""); }, kPacks,
     "version:1: warning: [English] has no key 'Next': the English default \"Next >\" shows (language "
     "dialog: Next button)"},
    {"VersionIn8BitText",
     [](DistWorld& w) { WriteBytes(w.options.versionCatalog, "[Portuguese]\r\nSetup=Instala\xe7\xe3o\r\n"); }, kPacks,
     "version: warning: 8-bit text that is not ASCII"},
    {"InfoInUtf8WithoutAMark",
     [](DistWorld& w) {
         // The whole catalog is replaced, because EditCatalog would write UTF-16 again. The
         // literal is split after \xad since the 'd' and 'a' that follow are hexadecimal digits
         // and would be read as part of the escape.
         WriteBytes(w.payload / "info", "[portuguese]\r\nExit=Sa\xc3\xad"
                                        "da\r\n[version]\r\ndvr version=V2\r\n");
     },
     kFails, "payload/info: error: UTF-8 text without a byte-order mark"},
    {"VersionMissing", [](DistWorld& w) { fs::remove(w.options.versionCatalog); }, kFails,
     "version: error: cannot be read (the catalog \"version\")"},
    // ---- the logo
    {"LogoNotABitmap", [](DistWorld& w) { WriteBytes(w.options.logo, "GIF89a............................"); }, kFails,
     "logo.bmp: error: not a BMP file"},
    {"LogoPngInsideABitmap",
     [](DistWorld& w) { Edit(w.options.logo, std::string("\x18\0\0\0\0\0", 6), std::string("\x18\0\5\0\0\0", 6)); },
     kFails, "logo.bmp: error: compression 5 with 24 bits per pixel"},
    {"LogoCut", [](DistWorld& w) { WriteBytes(w.options.logo, ReadBytes(w.options.logo).substr(0, 1000)); }, kFails,
     "logo.bmp: error: the file ends before its pixels do (1000 bytes, 36054 needed)"},
    {"LogoOfNoSize",
     [](DistWorld& w) { Edit(w.options.logo, std::string("\xc8\0\0\0", 4), std::string("\0\0\0\0", 4)); }, kFails,
     "logo.bmp: error: size 0 x 60 is no logo"},
    // ---- names
    {"DeviceName", [](DistWorld& w) { WriteBytes(w.payload / "dvr/CON", "x"); }, kFails,
     "payload/dvr/CON: error: 'CON' is a device name on Windows"},
    {"DeviceNameWithExtension", [](DistWorld& w) { WriteBytes(w.payload / "dvr/help/lpt1.htm", "x"); }, kFails,
     "payload/dvr/help/lpt1.htm: error: 'lpt1.htm' is a device name on Windows"},
    {"ForbiddenCharacter", [](DistWorld& w) { WriteBytes(w.payload / "dvr/why?.txt", "x"); }, kFails,
     "payload/dvr/why?.txt: error: 'why?.txt' holds a character Windows does not allow in names"},
    {"Backslash", [](DistWorld& w) { WriteBytes(w.payload / "dvr/a\\b.txt", "x"); }, kFails,
     "payload/dvr/a\\b.txt: error: the name holds a backslash"},
    {"OnlyDots", [](DistWorld& w) { WriteBytes(w.payload / "dvr/...", "x"); }, kFails,
     "payload/dvr/...: error: '...' names no file"},
    {"TrailingDot", [](DistWorld& w) { WriteBytes(w.payload / "dvr/notes.", "x"); }, kPacks,
     "payload/dvr/notes.: warning: ends in a dot or blank, which Windows drops from names: it is unpacked as 'notes'"},
    {"TooLong",
     [](DistWorld& w) { WriteBytes(w.payload / "dvr" / std::string(100, 'a') / std::string(100, 'b') / "c.txt", "x"); },
     kFails, "error: too long: unpacked it is 265 characters, Windows makes no path of 260 or more"},
    {"FolderTooLong", [](DistWorld& w) { WriteBytes(w.payload / "dvr" / std::string(185, 'f') / "x", "x"); }, kFails,
     "error: too long for a folder: unpacked it is 249 characters, Windows makes no folder path of 248 or more"},
    {"NamesDifferingInCase", [](DistWorld& w) { WriteBytes(w.payload / "dvr/DVR.exe", "x"); }, kFails,
     "the names differ only in letter case or trailing dots and blanks): one would replace the other"},
    {"SymbolicLink", [](DistWorld& w) { fs::create_symlink("/etc/passwd", w.payload / "dvr/passwd"); }, kFails,
     "payload/dvr/passwd: error: a symbolic link"},
    {"ControlCharacterShownAsAnEscape", [](DistWorld& w) { WriteBytes(w.payload / "dvr/a\tb\x01.txt", "x"); }, kFails,
     "payload/dvr/a\\tb\\x01.txt: error: 'a\\tb\\x01.txt' holds a character Windows does not allow"},
    // ---- sizes
    {"FileOf2GiBInRar4",
     [](DistWorld& w) {
         // Sparse: the check reads its size, not its bytes.
         fs::resize_file(w.payload / "dvr/dvr.exe", std::uintmax_t{1} << 31);
         // The size set above is 2^31 = 2147483648 bytes, the smallest that the limit of 2 GiB
         // refuses, so the row tests the boundary itself.
         w.options.checkOnly = true;
     },
     kFails,
     "payload/dvr/dvr.exe: error: 2147483648 bytes: RAR 4 holds no file of 2 GiB or more; build RAR 5 (--rar5)"},
    // ---- the program
    {"SetupNotAProgram", [](DistWorld& w) { WriteBytes(w.options.setup, "#!/bin/sh\n"); }, kFails,
     "setup.exe: error: not a Windows program (no MZ/PE header): the setup program"},
    // The record of the distribution goes into setup.exe's own slot, before signing.
    {"SetupOfAnotherBuild",
     [](DistWorld& w) { WriteBytes(w.options.setup, MinimalProgram::Make(true, std::string(64, 'x'))); }, kFails,
     "setup.exe: error: cannot take the record of the distribution: it carries no distribution record (raw data "
     "resource 150): a setup.exe of another build"},
    {"SetupWhoseResourceIsNoRecord",
     [](DistWorld& w) {
         // The data is as long as a record but its bytes are none, so the right size alone must
         // not make the builder accept the slot.
         WriteBytes(w.options.setup, MinimalProgram::Make(false, std::string(kDistributionRecordSize, 'x')));
     },
     kFails,
     "setup.exe: error: cannot take the record of the distribution: its raw data resource 150 is no "
     "distribution record"},
    {"SetupSignedAlready",
     [](DistWorld& w) {
         std::string program = MinimalProgram::Make(true);
         // The data directories of a PE32+ program start 112 bytes into the optional header and
         // take 8 bytes each, so entry 4 is at 112 + 32: first its file offset, then its size. In
         // a PE32 program they start at 96, so these offsets hold only for Make(true).
         PutLittleEndian(program, MinimalProgram::kOptional + 112 + 4 * 8, 4, 0x400); // the certificate table
         PutLittleEndian(program, MinimalProgram::kOptional + 112 + 4 * 8 + 4, 4, 0x100);
         WriteBytes(w.options.setup, program);
     },
     kFails, "setup.exe: error: cannot take the record of the distribution: it is signed already"},
    {"SetupCutAfterItsSignature", [](DistWorld& w) { WriteBytes(w.options.setup, MinimalPeHeaders().substr(0, 0x48)); },
     kFails, "setup.exe: error: not a Windows program (no MZ/PE header): the setup program"},
    {"SetupFor32BitWindowsIn64BitDistribution",
     [](DistWorld& w) { WriteBytes(w.options.setup, MinimalPeHeaders(kMachineI386)); }, kFails,
     "setup.exe: error: a program for x86 (PE32), not for x64 (PE32+) as --arch x64 asks: the setup program"},
    {"SetupFor64BitWindowsIn32BitDistribution",
     [](DistWorld& w) {
         w.For32BitWindows();
         // Written after the switch to 32-bit, so that this x64 program is the one the build
         // finds.
         WriteBytes(w.options.setup, MinimalPeHeaders(kMachineAmd64));
     },
     kFails, "setup.exe: error: a program for x64 (PE32+), not for x86 (PE32) as --arch x86 asks: the setup program"},
    {"SetupForAnotherProcessor", [](DistWorld& w) { WriteBytes(w.options.setup, MinimalPeHeaders(0xAA64)); }, kFails,
     "setup.exe: error: a program for machine 0xAA64, not for x64 (PE32+)"},
    {"UninstallerFor64BitWindowsIn32BitDistribution",
     [](DistWorld& w) {
         w.For32BitWindows();
         // Only this uninstaller gets the wrong processor, so the error must name its path and not
         // that of setup.exe.
         WriteBytes(w.payload / "lumaris/uninstall.exe", MinimalPeHeaders(kMachineAmd64));
     },
     kFails,
     "payload/lumaris/uninstall.exe: error: a program for x64 (PE32+), not for x86 (PE32) as --arch x86 asks: the "
     "uninstaller of the distribution"},
};

// Holds no state on purpose: the world is a local of the test body, so no row sees what another
// has broken.
class BrokenPayloadTest : public testing::TestWithParam<BrokenPayload> {};

// Runs for each row of kBrokenPayloads. The three checks are EXPECTs, so a failing row shows a
// wrong status, a wrong message and a wrong archive in one run.
TEST_P(BrokenPayloadTest, SaysWhatAndWhereAndPacksOnlyWithoutErrors)
{
    DistWorld world;
    GetParam().breakIt(world);
    const int status = world.Build();
    // The messages carry the full path of the world's folder. Cutting it out leaves, for example,
    // "payload/dvr/file:2: error: ...", which the table can spell out. world.errors is filled by
    // the build, so this must come after it.
    const std::string findings = std::regex_replace(world.errors, std::regex(world.root.string() + "/"), "");
    EXPECT_EQ(status, GetParam().status) << findings;
    // Other findings may stand beside the expected one: the demo's INF alone already earns a
    // warning about its CatalogFile.
    EXPECT_THAT(findings, HasSubstr(GetParam().expected));
    // Compared with the status the build really gave, not the one the row asks for, so the link
    // between exit code and archive is checked even when the status is wrong.
    EXPECT_EQ(fs::exists(world.options.out / "data/data.rar"), status == distbuild::kExitOk) << findings;
}

// The function names each test after its row, so that a single one can be picked with
// --gtest_filter, for example *InfMissing.
INSTANTIATE_TEST_SUITE_P(DistBuild, BrokenPayloadTest, testing::ValuesIn(kBrokenPayloads),
                         [](const testing::TestParamInfo<BrokenPayload>& info) { return info.param.name; });

// The build passes, with the one warning the demo's test driver earns: its INF
// names no catalog.
void ExpectOnlyTheDriverCatalogWarning(DistWorld& world)
{
    ASSERT_EQ(world.Build(), distbuild::kExitOk) << world.errors;
    // The build reports its findings as text only. Running the checks directly gives them as a
    // list, which can be counted exactly.
    const distbuild::Report report = distbuild::CheckInputs(world.options);
    // Must be an ASSERT: front() below is undefined on an empty list.
    ASSERT_EQ(report.Findings().size(), 1u) << world.errors;
    EXPECT_THAT(distbuild::Format(report.Findings().front()), HasSubstr("names no CatalogFile"));
}

// The demo payload is what a vendor starts from: it passes, with the one
// warning its test driver earns.
TEST(DistBuildDemo, PassesWithOnlyTheDriverCatalogWarning)
{
    DistWorld world;
    ExpectOnlyTheDriverCatalogWarning(world);
}

// The same payload makes the distribution for 32-bit Windows from a PE32
// setup.exe: the test driver's INF serves both processors.
TEST(DistBuildDemo, PassesFor32BitWindowsToo)
{
    DistWorld world;
    world.For32BitWindows();
    // A program for the wrong processor is an error, as the rows with uninstall.exe and setup.exe
    // above show, so the one put here is for x86 like the distribution.
    WriteBytes(world.payload / "dvr/uninstall.exe", MinimalPeHeaders(kMachineI386));
    ExpectOnlyTheDriverCatalogWarning(world);
}

// Windows finds a file whatever the letter case of the list's line, so the
// list may spell names in another case than the payload.
TEST(DistBuildDemo, ListedNamesMatchWithoutRegardToCase)
{
    DistWorld world;
    // Only the list changes; the files keep their names. The first edit alters a folder name too,
    // so each part of the path must match whatever its case.
    Edit(world.payload / "dvr/file", "bmp\\background.bmp", "BMP\\Background.BMP");
    Edit(world.payload / "dvr/file", "dvr.exe", "DVR.EXE");
    ASSERT_EQ(world.Build(), distbuild::kExitOk) << world.errors;
    // No finding of any kind may name the list. The exit code alone would let a warning or note
    // about the spelling go unnoticed.
    EXPECT_THAT(world.errors, Not(HasSubstr("dvr/file")));
}

// The demo is left as it is: its one warning about the catalog is enough to turn a passing build
// into a failing one. Not even the output folder may be made then, which is stricter than the
// missing archive that the rows above check.
TEST(DistBuildDemo, WarningsAreErrorsWhenAsked)
{
    DistWorld world;
    world.options.warningsAreErrors = true;
    EXPECT_EQ(world.Build(), distbuild::kExitPayloadProblems);
    EXPECT_THAT(world.errors, HasSubstr("nothing written"));
    EXPECT_FALSE(fs::exists(world.options.out));
}

// Every problem is reported, not only the first.
TEST(DistBuildDemo, ReportsEveryProblemAtOnce)
{
    DistWorld world;
    // Three faults in separate places: a missing driver file, a missing language file and a
    // forbidden name. None of them may hide the others.
    fs::remove(world.payload / "driver/VID1204.inf");
    fs::remove(world.payload / "orvanta/English/index.htm");
    WriteBytes(world.payload / "dvr/nul", "");
    EXPECT_EQ(world.Build(), distbuild::kExitPayloadProblems);
    EXPECT_THAT(world.errors, HasSubstr("driver/VID1204.inf: error: missing"));
    EXPECT_THAT(world.errors, HasSubstr("orvanta/English/index.htm: error: missing"));
    EXPECT_THAT(world.errors, HasSubstr("dvr/nul: error: 'nul' is a device name"));
    // The count is exact, so no fault may cause a second error. There are no warnings because the
    // demo's only one is about the INF, which this test has removed.
    EXPECT_THAT(world.errors, HasSubstr("distbuild: 3 errors, 0 warnings"));
}

} // namespace
