// The capture card under Wine (driver installation, card detection, and the
// menu's driver and recorder buttons), on a fresh prefix where no card driver was ever
// installed:
//
//   card-driver               "Install DVR" first meets no card: the hardware
//                             prompt, and the menu stays as it was. "Install
//                             driver" installs the payload's INF: the success
//                             text; the device tree then holds a node with the
//                             card's hardware id and the INF's service, the
//                             test driver runs and \\.\VID12040 opens. "Install
//                             DVR" now gets past the card check (the driver
//                             counts the detection's requests). A second
//                             "Install driver" updates the present device.
//   card-driver-without-inf   a payload without driver\VID1204.inf: "Can not
//                             find Driver files ", and nothing is installed.
//
// When the distribution folder carries a planted newdev.dll beside setup.exe
// (the card-driver run does), the robot first tells Wine to prefer a native
// newdev.dll for setup.exe and shows that a plain LoadLibrary would then load
// the planted copy, which leaves a marker file. setup.exe must load
// newdev.dll from System32 only: no marker, and the driver installs.
//
// The robot reads the device tree through SetupAPI and talks to the test
// driver itself: it shares no code with setup.exe.
#include <windows.h>
#include <setupapi.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "journeys/Journey.h"
#include "journeys/PayloadSteps.h"
#include "journeys/ProbeOptions.h"
#include "journeys/SetupSteps.h"
#include "robot/Catalog.h"
#include "robot/Files.h"
#include "robot/Window.h"

namespace journeys {

using namespace setup;

namespace {

const std::wstring kHardwareId = L"PCI\\VEN_1B07&DEV_1204&SUBSYS_00000000&REV_30";
const std::wstring kService = L"VID1204";
const std::wstring kCardZero = L"\\\\.\\VID12040";
constexpr DWORD kQueryWord = 0x222014;
constexpr DWORD kQueryBlock = 0x222010;
constexpr DWORD kDriverMagic = 0x00012040;

// Installing a driver in a fresh prefix starts Wine's device services first.
constexpr robot::Duration kInstallTimeout = 90s;
constexpr robot::Duration kBoxTimeout = 20s;
// How long "Install DVR" gets to show the page that follows the card check.
constexpr robot::Duration kAfterCardCheck = 20s;

// The menu's message texts of this journey, from the staged catalog "info"
// (English session), cut to the program's buffers.
struct CardTexts {
    std::wstring noHardware;
    std::wstring driverInstalled;
};

CardTexts ReadCardTexts()
{
    const robot::Catalog info = StagedInfo();
    const std::wstring english = InfoSection(0);
    return {info.Text(english, L"INSTALL_DRIVER_PROMPT", 128), info.Text(english, L"DRIVER_INSTALL_SUCCESS", 48)};
}

// --- the device tree, through SetupAPI ----------------------------------------

struct DeviceNode {
    std::wstring instanceId;
    std::wstring className;
    std::wstring service;
};

std::wstring Property(HDEVINFO set, SP_DEVINFO_DATA& data, DWORD property)
{
    DWORD size = 0;
    SetupDiGetDeviceRegistryPropertyW(set, &data, property, nullptr, nullptr, 0, &size);
    if (size == 0)
        return L"";
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 2, L'\0');
    if (!SetupDiGetDeviceRegistryPropertyW(set, &data, property, nullptr, reinterpret_cast<BYTE*>(buffer.data()), size,
                                           nullptr))
        return L"";
    return buffer.data();
}

bool HoldsId(HDEVINFO set, SP_DEVINFO_DATA& data)
{
    DWORD size = 0;
    SetupDiGetDeviceRegistryPropertyW(set, &data, SPDRP_HARDWAREID, nullptr, nullptr, 0, &size);
    if (size == 0)
        return false;
    std::vector<wchar_t> ids(size / sizeof(wchar_t) + 2, L'\0');
    if (!SetupDiGetDeviceRegistryPropertyW(set, &data, SPDRP_HARDWAREID, nullptr, reinterpret_cast<BYTE*>(ids.data()),
                                           size, nullptr))
        return false;
    for (const wchar_t* id = ids.data(); *id; id += wcslen(id) + 1) {
        if (kHardwareId == id)
            return true;
    }
    return false;
}

// Present devices of all classes whose hardware ids hold the card's.
std::vector<DeviceNode> CardNodes()
{
    std::vector<DeviceNode> nodes;
    HDEVINFO set = SetupDiGetClassDevsW(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE)
        Fail("SetupDiGetClassDevsW failed with error " + std::to_string(GetLastError()));
    SP_DEVINFO_DATA data{};
    data.cbSize = sizeof(data);
    for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &data); ++i) {
        if (!HoldsId(set, data))
            continue;
        wchar_t id[200] = L""; // MAX_DEVICE_ID_LEN
        SetupDiGetDeviceInstanceIdW(set, &data, id, 200, nullptr);
        nodes.push_back({id, Property(set, data, SPDRP_CLASS), Property(set, data, SPDRP_SERVICE)});
    }
    SetupDiDestroyDeviceInfoList(set);
    return nodes;
}

std::string Describe(const std::vector<DeviceNode>& nodes)
{
    std::string text = std::to_string(nodes.size()) + " node(s)";
    for (const DeviceNode& node : nodes)
        text += "; " + robot::Quote(node.instanceId) + " class " + robot::Quote(node.className) + " service " +
                robot::Quote(node.service);
    return text;
}

DWORD ServiceState(const std::wstring& name)
{
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (!manager)
        return 0;
    DWORD state = 0;
    if (SC_HANDLE service = OpenServiceW(manager, name.c_str(), SERVICE_QUERY_STATUS)) {
        SERVICE_STATUS status{};
        if (QueryServiceStatus(service, &status))
            state = status.dwCurrentState;
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
    return state;
}

// --- the test driver ----------------------------------------------------------------

// What the test driver has counted: the requests of the detection probes.
struct DriverCounts {
    DWORD eventSetups = 0;    // 0x222008 with four handles
    DWORD eventHandovers = 0; // 0x22200C with one handle
    DWORD opens = 0;          // the robot's own query open included
};

bool CardOpens()
{
    HANDLE device = CreateFileW(kCardZero.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(device);
    return true;
}

DriverCounts QueryDriver()
{
    HANDLE device = CreateFileW(kCardZero.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE)
        Fail(robot::Utf8(kCardZero) + " does not open: error " + std::to_string(GetLastError()));
    DWORD zero = 0;
    DWORD word = 0;
    DWORD returned = 0;
    BOOL wordOk = DeviceIoControl(device, kQueryWord, &zero, sizeof(zero), &word, sizeof(word), &returned, nullptr);
    std::array<DWORD, 4> block{};
    DWORD blockReturned = 0;
    BOOL blockOk =
        DeviceIoControl(device, kQueryBlock, &zero, sizeof(zero), block.data(), sizeof(block), &blockReturned, nullptr);
    CloseHandle(device);
    ExpectTrue(wordOk && returned == 4 && word == kDriverMagic, "the test driver answering 0x222014 with 0x00012040",
               "ok " + std::to_string(wordOk) + ", " + std::to_string(returned) + " bytes, " + robot::Hex(word));
    ExpectTrue(blockOk && blockReturned == 16 && block[0] == kDriverMagic, "the test driver answering 0x222010",
               "ok " + std::to_string(blockOk) + ", " + std::to_string(blockReturned) + " bytes");
    // Our own open is counted too.
    return {block[1], block[2], block[3]};
}

// --- the planted newdev.dll -----------------------------------------------------

bool PlantedNewdev(Context& context)
{
    return GetFileAttributesW(context.DistFile(L"newdev.dll").c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring PlantedMarker(Context& context) { return context.DistFile(L"newdev-planted.txt"); }

// Under Wine a program gets Wine's own newdev.dll even when a file of that name
// lies in its folder; with this override a careless LoadLibrary of setup.exe
// would take the planted one, as on Windows.
void PreferNativeNewdevForSetup(Context& context)
{
    log::Step("a planted newdev.dll lies beside setup.exe; prefer native newdev.dll for setup.exe");
    DeleteFileW(PlantedMarker(context).c_str());
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\setup.exe\\DllOverrides", 0,
                                     nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        Fail("cannot create the DllOverrides key: error " + std::to_string(status));
    const wchar_t value[] = L"native,builtin";
    status = RegSetValueExW(key, L"newdev", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof(value));
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        Fail("cannot set the newdev override: error " + std::to_string(status));
    log::Ok("HKCU\\Software\\Wine\\AppDefaults\\setup.exe\\DllOverrides newdev = native,builtin");
}

// The positive control of the check below: under the same override, a
// program named setup.exe that loads newdev.dll by its bare name takes the
// planted copy beside it. The robot copies itself as setup.exe, with the
// planted DLL, into a folder of its own (so that no marker lands beside the
// real setup.exe) and has that copy load the DLL. Without this, "no marker"
// could mean only that the override or the DLL does not work.
void CheckPlantedNewdevWouldLoad(Context& context)
{
    wchar_t temp[MAX_PATH + 1] = L"";
    if (!GetTempPathW(MAX_PATH + 1, temp))
        Fail("GetTempPathW failed with error " + std::to_string(GetLastError()));
    const std::wstring folder = std::wstring(temp) + L"newdev-control\\";
    log::Step("positive control: a plain LoadLibrary in a setup.exe beside the planted DLL, in " +
              robot::Quote(folder));
    robot::CreateFolderPath(folder);
    wchar_t self[MAX_PATH] = L"";
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        Fail("cannot name the robot's own program");
    for (const auto& [from, to] : {std::pair<std::wstring, std::wstring>{self, folder + L"setup.exe"},
                                   {context.DistFile(L"newdev.dll"), folder + L"newdev.dll"}}) {
        if (!CopyFileW(from.c_str(), to.c_str(), FALSE))
            Fail("cannot copy " + robot::Quote(from) + " to " + robot::Quote(to) + ": error " +
                 std::to_string(GetLastError()));
    }
    robot::Process& probe = context.Start(folder + L"setup.exe", std::wstring(kLoadLibraryOption) + L" newdev.dll");
    const DWORD code = probe.WaitForExit(kEndTimeout);
    ExpectEq("exit code of the LoadLibrary probe (0: loaded)", 0, static_cast<long>(code));
    ExpectTrue(robot::PathExists(folder + L"newdev-planted.txt"),
               "the planted newdev.dll taken by a plain LoadLibrary under this override (its marker written)",
               "no marker: the check that setup.exe never loads it would prove nothing");
    log::Ok("a plain LoadLibrary takes the planted copy");
}

void CheckPlantedNewdevUnused(Context& context)
{
    bool loaded = GetFileAttributesW(PlantedMarker(context).c_str()) != INVALID_FILE_ATTRIBUTES;
    ExpectTrue(!loaded, "the planted newdev.dll beside setup.exe never loaded",
               "its marker " + robot::Quote(PlantedMarker(context)) + " exists");
}

// --- steps -------------------------------------------------------------------------------

Window OpenMainMenu(Context& context, robot::Process*& setupOut)
{
    robot::Process& setup = StartSetup(context);
    setupOut = &setup;
    Window language = WaitForLanguageDialog(setup);
    int preselected = PreselectedLanguage(SystemLanguage());
    ExpectEq("preselected language (run this journey in an English session)", 0, preselected);
    PressNext(language);
    WaitForExtractDialog(setup);
    Window menu = WaitForMainMenu(setup, language);
    CheckMainMenu(menu, ExpectedMainMenu(context, 0));
    payload::CheckUnpackedAsStaged(0);
    return menu;
}

// Presses a menu button that answers with a message box; checks its text and
// answers OK. Returns after the box has gone.
void PressAndAnswer(Context& context, const robot::Process& setup, const Window& menu, int button,
                    const std::wstring& expected, robot::Duration timeout, const std::string& shot)
{
    log::Step("press button " + std::to_string(button) + ", expecting " + robot::Quote(expected));
    robot::ClickPosted(menu, button);
    Window box = robot::WaitForMessageBox(setup, timeout);
    context.Shots().Take(box, shot);
    ExpectEq("message box text", expected, robot::MessageBoxText(box));
    ExpectEq("message box caption", L"setup", box.Text());
    robot::AnswerMessageBox(box, IDOK);
    robot::WaitUntil(5s, "the message box to close", [&] { return !box.Exists(); });
}

// The menu is shown and is the only window of setup.exe.
void CheckMenuAlone(const robot::Process& setup, const Window& menu)
{
    ExpectTrue(menu.Visible(), "the main menu still shown", menu.Describe());
    std::vector<Window> windows = robot::VisibleTopLevelWindows(setup.Id());
    std::string shown;
    for (const Window& window : windows)
        shown += window.Describe() + "; ";
    ExpectTrue(windows.size() == 1 && windows[0].Handle() == menu.Handle(), "no other window of setup.exe", shown);
}

void CheckNoCardYet()
{
    log::Step("check that the fresh prefix has no card");
    std::vector<DeviceNode> nodes = CardNodes();
    ExpectTrue(nodes.empty(), "no device node with the card's hardware id", Describe(nodes));
    ExpectTrue(!CardOpens(), robot::Utf8(kCardZero) + " not opening", "it opens");
}

void CheckDriverInstalled(Context& context)
{
    log::Step("check the device tree, the service and the device object");
    std::vector<DeviceNode> nodes = CardNodes();
    ExpectTrue(nodes.size() == 1, "exactly one present node with the card's hardware id", Describe(nodes));
    ExpectEq("the node's service", kService, nodes[0].service);
    ExpectEq("the node's class", L"Media", nodes[0].className);
    log::Info("node " + robot::Quote(nodes[0].instanceId));
    robot::WaitUntil(15s, "the VID1204 service to run", [] { return ServiceState(kService) == SERVICE_RUNNING; });
    log::Ok("service VID1204 is running");
    robot::WaitUntil(15s, robot::Utf8(kCardZero) + " to open", [] { return CardOpens(); });
    log::Ok(robot::Utf8(kCardZero) + " opens");
    (void)context;
}

// "Install DVR" with the card present: no hardware prompt, and the detection
// talked to the driver. What follows is the recorder sequence: its first page
// is the destination page ("< Back" 1008), where "< Back" returns to the menu.
void InstallDvrGetsPastTheCardCheck(Context& context, const robot::Process& setup, const Window& menu,
                                    const CardTexts& texts)
{
    DriverCounts before = QueryDriver();
    log::Step("press Install DVR with the card present");
    robot::ClickPosted(menu, kInstallRecorder);
    constexpr int kDirBack = 1008;
    Window page;
    robot::WaitUntil(kAfterCardCheck, "the recorder's destination page after the card check", [&] {
        if (Window box = robot::FindMessageBox(setup.Id())) {
            std::wstring text = robot::MessageBoxText(box);
            context.Shots().Take(box, "install-dvr-message");
            Fail("Install DVR showed a message box: " + robot::Quote(text) +
                 (text == texts.noHardware ? " (the hardware prompt: the card was not detected)" : ""));
        }
        page = robot::FindDialog(setup.Id(), kDirBack);
        return static_cast<bool>(page);
    });
    DriverCounts after = QueryDriver();
    // Between the two queries: setup's probe and the second query's own open.
    ExpectEq("probes of card 0 that opened it", 1, static_cast<long>(after.opens - before.opens) - 1);
    ExpectEq("four-event handovers (0x222008) of that probe", 1,
             static_cast<long>(after.eventSetups - before.eventSetups));
    ExpectEq("one-event handovers (0x22200C) of that probe", 1,
             static_cast<long>(after.eventHandovers - before.eventHandovers));
    log::Ok("the recorder sequence started: its destination page is shown");
    context.Shots().Take(page, "recorder-destination-page");
    robot::ClickPosted(page, kDirBack);
    robot::WaitUntil(10s, "the main menu to come back", [&] { return !page.Exists() && menu.Visible(); });
    CheckMenuAlone(setup, menu);
}

} // namespace

void CardDriverJourney(Context& context)
{
    bool planted = PlantedNewdev(context);
    if (planted) {
        PreferNativeNewdevForSetup(context);
        CheckPlantedNewdevWouldLoad(context);
    }
    robot::Process* setup = nullptr;
    Window menu = OpenMainMenu(context, setup);
    CardTexts texts = ReadCardTexts();
    MainMenuTexts menuTexts = ExpectedMainMenu(context, 0);
    context.Shots().Take(menu, "main-menu");
    CheckNoCardYet();

    PressAndAnswer(context, *setup, menu, kInstallRecorder, texts.noHardware, kBoxTimeout, "no-hardware-prompt");
    CheckMenuAlone(*setup, menu);
    CheckMainMenu(menu, menuTexts);
    context.Shots().Take(menu, "main-menu-after-prompt");

    PressAndAnswer(context, *setup, menu, kInstallDriver, texts.driverInstalled, kInstallTimeout, "driver-installed");
    CheckMenuAlone(*setup, menu);
    CheckDriverInstalled(context);
    if (planted)
        CheckPlantedNewdevUnused(context);

    InstallDvrGetsPastTheCardCheck(context, *setup, menu, texts);

    std::vector<DeviceNode> first = CardNodes();
    PressAndAnswer(context, *setup, menu, kInstallDriver, texts.driverInstalled, kInstallTimeout,
                   "driver-installed-again");
    std::vector<DeviceNode> second = CardNodes();
    ExpectTrue(second.size() == 1 && second[0].instanceId == first[0].instanceId,
               "the present device updated, no second node", Describe(second));
    ExpectEq("the node's service", kService, second[0].service);
    ExpectTrue(CardOpens(), robot::Utf8(kCardZero) + " still opening", "it does not");
    context.Shots().Take(menu, "main-menu-at-the-end");

    CloseMainMenu(*setup, menu);
    if (planted)
        CheckPlantedNewdevUnused(context);
}

void CardDriverWithoutInfJourney(Context& context)
{
    robot::Process* setup = nullptr;
    Window menu = OpenMainMenu(context, setup);
    context.Shots().Take(menu, "main-menu");

    PressAndAnswer(context, *setup, menu, kInstallDriver, L"Can not find Driver files ", kBoxTimeout,
                   "driver-files-missing");
    // Nothing follows: no success text, no no-card prompt.
    robot::Sleep(1s);
    CheckMenuAlone(*setup, menu);
    std::vector<DeviceNode> nodes = CardNodes();
    ExpectTrue(nodes.empty(), "no device node with the card's hardware id", Describe(nodes));
    ExpectTrue(!CardOpens(), robot::Utf8(kCardZero) + " not opening", "it opens");
    CloseMainMenu(*setup, menu);
}

} // namespace journeys
