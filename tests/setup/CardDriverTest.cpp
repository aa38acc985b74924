// Plug-and-play installation of the card's driver against the
// simulated device tree, and the main menu's "Install driver" button.

#include "platform/TextEncoding.h"
#include "setup/CardDriver.h"
#include "setup/CardDetection.h"
#include "setup/MainMenuDialog.h"
#include "support/PayloadWorld.h"
#include "support/SimCard.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

using platform::MultiString;
using platform::sim::DeviceCall;
using platform::sim::DeviceCallRecord;
using platform::sim::DeviceFailure;
using namespace testing_support;
using ui::headless::kMessageBox;

// Takes the driver installation through its layers against a simulated device tree: the search for
// a present card, the creation of a device node when there is none, InstallDriverFromInf, which
// joins the two, and InstallCardDriver, which first looks for the INF and may show the no-card
// prompt. The last tests press the button in the main menu. Failures and the user's answers are
// queued before the call under test; the result is then checked against the call log, the tree,
// the last error and the message boxes. g_nDriverScanErrors carries the number of failed scans
// from one call to the next and decides whether the prompt appears.
const std::wstring kId(kCardHardwareId);
const std::wstring kPayload = L"C:\\Users\\user\\AppData\\Local\\Temp\\SETUP\\data\\";
// Relies on the trailing backslash of kPayload and on kPayload being defined above, as both
// strings are built at start-up in the order they stand here.
const std::wstring kInf = kPayload + L"driver\\VID1204.inf";
// The built-in text, expected where a test sets no catalog.
constexpr const wchar_t* kNoCardPrompt = L"No card is found, please check if the hardware is plugged properly!";
constexpr unsigned long kAccessDenied = 5;
constexpr unsigned long kDeviceNotConnected = 1167;
constexpr unsigned long kNoDriverSelected = 0xE0000203;

// The INF that the payload carries: the test driver's own.
std::string RealInf()
{
    // Binary mode keeps the CRLF line ends, which one test looks for. A file that does not open
    // reads as an empty string, so that test asserts on the content before it uses it.
    std::ifstream file(DVR_CARD_DRIVER_INF, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<DeviceCall> KindsAfter(const std::vector<DeviceCallRecord>& calls, DeviceCall call)
{
    std::vector<DeviceCall> kinds;
    bool seen = false;
    for (const DeviceCallRecord& record : calls) {
        if (seen) {
            kinds.push_back(record.call);
        }
        // Set after the push, so the first match itself is left out while later calls of the same
        // kind are kept: for A, B, A and a search for A the result is B, A.
        seen = seen || record.call == call;
    }
    return kinds;
}

int Count(const std::vector<DeviceCallRecord>& calls, DeviceCall call)
{
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const auto& r) { return r.call == call; }));
}

// Counts nth from one and returns null when there are fewer matches. The pointer leads into the
// log itself, so it must not be used after the log has been cleared or has grown.
const DeviceCallRecord* Find(const std::vector<DeviceCallRecord>& calls, DeviceCall call, int nth = 1)
{
    for (const DeviceCallRecord& record : calls) {
        // The count goes down on a match alone, because the left side is tested first. With nth 2
        // the first match brings it to 1 and the second to 0, which is the one returned.
        if (record.call == call && --nth == 0) {
            return &record;
        }
    }
    return nullptr;
}

class CardDriver : public SetupWorld {
protected:
    // The devices reference is declared last in the class, but its initializer still runs before
    // this body, which already uses it.
    CardDriver()
    {
        // InstallCardDriver builds the INF's path from this folder, so it has to agree with kInf.
        g_szPayloadDir = kPayload;
        machine.files.AddFile(kInf, RealInf());
        // A machine is never empty: a monitor and a HID device, as Wine has them.
        devices.AddDevice(L"DISPLAY\\DEFAULT_MONITOR\\0000&0000", MultiString({L"MONITOR\\Default_Monitor"}));
        // These two come before the devices a test adds. Failures injected by occurrence number
        // count on there being exactly two, each taking two property reads.
        devices.AddDevice(L"HID\\VID_845E&PID_0001\\0&0000&0&0",
                          MultiString({L"HID\\VID_845E&PID_0001\\0&0000&0&0", L"HID\\VID_845E&PID_0001", L"HID"}));
    }

    // The user answers the next `count` message boxes with OK.
    void AnswerBoxes(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Each step answers one box and has to be queued before the code that shows it,
            // because a box without a queued answer fails the test.
            ui.Then(kMessageBox, [](Screen& s) {
                EXPECT_EQ(s.Caption(), L"setup");
                s.Click(ui::kIdOk);
            });
        }
    }
    // Returns the texts in the order shown, so a comparison covers number, wording and sequence,
    // and checks the type of each box on the way.
    std::vector<std::wstring> BoxTexts() const
    {
        std::vector<std::wstring> texts;
        for (const auto& box : ui.MessageBoxes()) {
            EXPECT_EQ(box.type, ui::kMbOk) << "an OK button and no icon";
            texts.push_back(box.text);
        }
        return texts;
    }
    // Gives the live log, not a copy: a test that clears it between two calls sees the second
    // call's records alone.
    const std::vector<DeviceCallRecord>& Calls() const { return devices.calls; }
    std::vector<const platform::sim::SimDevice*> CardNodes() const { return devices.DevicesWithHardwareId(kId); }

    platform::sim::SimDeviceInstaller& devices = machine.deviceInstaller;
};

// --- a present device -----------------------------------------------------------------

struct PresentCase {
    const char* name;
    std::vector<std::wstring> otherDevicesFirst; // hardware ids of devices before the card; L"-" has none
    // The raw bytes of the property, UTF-16 in little-endian order, not a list of strings. That
    // lets a case describe data that is not properly terminated.
    std::string cardIds;
};

// CardDriver already brings the GoogleTest base class, so the parameter comes in through the
// interface class instead of TestWithParam, which would add that base a second time.
class PresentDevice : public CardDriver, public ::testing::WithParamInterface<PresentCase> {};

TEST_P(PresentDevice, IsUpdatedWithTheForceFlagAndNoNodeIsCreated)
{
    for (const std::wstring& id : GetParam().otherDevicesFirst) {
        // A dash stands for a device that has no hardware id property at all, which is different
        // from one with an unmatched id.
        devices.AddDevice(L"ROOT\\OTHER\\" + id, id == L"-" ? std::nullopt : std::optional(MultiString({id})));
    }
    devices.AddDevice(L"PCI\\VEN_1B07&DEV_1204&SUBSYS_00000000&REV_30\\4&1D3A&0&10", GetParam().cardIds,
                      platform::kMediaClassGuid, L"Media");

    EXPECT_EQ(InstallDriverFromInf(kInf), kDriverInstalled);

    const DeviceCallRecord* update = Find(Calls(), DeviceCall::UpdateDriverForPlugAndPlayDevices);
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->text, kId);
    EXPECT_EQ(update->infPath, kInf);
    // The force flag makes the given INF win even if the device already has a driver that ranks
    // better.
    EXPECT_EQ(update->value, platform::kInstallFlagForce);
    EXPECT_TRUE(update->rebootFlagGiven);
    // No node and no look at the INF's class: both belong to CreateCardDevice, which a present
    // card must bypass.
    EXPECT_EQ(Count(Calls(), DeviceCall::CreateDeviceInfo), 0);
    EXPECT_EQ(Count(Calls(), DeviceCall::GetInfClass), 0);
    ASSERT_EQ(CardNodes().size(), 1u);
    EXPECT_EQ(CardNodes()[0]->driverUpdates, 1);
    EXPECT_EQ(CardNodes()[0]->service, L"VID1204");
    EXPECT_EQ(devices.OpenSets(), 0u);
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

// Puts the card's id behind count copies of another one, so a reader that stops early misses it.
// With 200 ids of 44 characters, each 90 bytes with its NUL, and the final 92 bytes, the property
// has 18092 bytes.
std::string Repeat(const std::wstring& id, int count)
{
    std::vector<std::wstring> ids(static_cast<std::size_t>(count), id);
    ids.push_back(kId);
    return MultiString(ids);
}

// The cases move the card's id around: first or later in its own list, on a device behind others,
// behind a device without ids, at the end of a long property, and at the end of data that lacks
// the final NUL.
INSTANTIATE_TEST_SUITE_P(
    HardwareIdLists, PresentDevice,
    ::testing::Values(
        PresentCase{
            "first_string", {}, MultiString({kId, L"PCI\\VEN_1B07&DEV_1204&SUBSYS_00000000", L"PCI\\VEN_1B07"})},
        PresentCase{
            "later_string", {}, MultiString({L"PCI\\VEN_1B07&DEV_1204&SUBSYS_12345678&REV_30", L"PCI\\X", kId})},
        PresentCase{"after_devices_without_the_id", {L"ROOT\\A", L"ROOT\\B"}, MultiString({kId})},
        PresentCase{"after_a_device_without_hardware_id", {L"-"}, MultiString({kId})},
        PresentCase{"large_property", {}, Repeat(L"PCI\\VEN_FFFF&DEV_FFFF&SUBSYS_FFFFFFFF&REV_FF", 200)},
        // The data may end without the string's NUL: the end of the data ends it.
        PresentCase{"last_string_ended_by_the_data",
                    {},
                    platform::EncodeUtf16Le(L"PCI\\X") + std::string(2, '\0') + platform::EncodeUtf16Le(kId)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CardDriver, ThePayloadsInfIsAMediaClassInfWithItsService)
{
    ASSERT_FALSE(RealInf().empty()) << DVR_CARD_DRIVER_INF;
    platform::Guid guid;
    wchar_t name[platform::kMaxClassNameLength] = {};
    // Asks the simulated installer directly, to show that the real INF yields the class that the
    // node creation tests depend on for the name ROOT\MEDIA\0000.
    ASSERT_TRUE(devices.GetInfClass(kInf, guid, name, platform::kMaxClassNameLength));
    EXPECT_EQ(std::wstring(name), L"Media");
    EXPECT_EQ(guid, platform::kMediaClassGuid);
    // The line end right after the id also proves that nothing follows it, so the INF's id is not
    // merely a longer one that starts the same.
    EXPECT_NE(RealInf().find("PCI\\VEN_1B07&DEV_1204&SUBSYS_00000000&REV_30\r\n"), std::string::npos)
        << "the card's hardware id, in CRLF lines";
    EXPECT_NE(RealInf().find("AddService=VID1204,"), std::string::npos);
    EXPECT_NE(RealInf().find("CopyFiles="), std::string::npos);
}

TEST_F(CardDriver, AHardwareIdPropertyOfAnySizeIsReadWhole)
{
    // The card's id behind a thousand others: far more than any buffer of a
    // guessed size holds.
    devices.AddDevice(L"PCI\\CARD", Repeat(L"PCI\\VEN_FFFF&DEV_FFFF", 1000));

    // A thousand ids of 21 characters take 44 bytes each with their NUL; with the 92 bytes of the
    // card's id and the list's end that makes 44092 bytes.
    EXPECT_EQ(FindCardDevice().outcome, CardSearch::Found);
    EXPECT_EQ(devices.OpenSets(), 0u);
}

TEST_F(CardDriver, TheSearchAsksForAllPresentDevicesOfAllClasses)
{
    FindCardDevice();
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls()[0].call, DeviceCall::GetClassDevs);
    // 6 combines two SetupDiGetClassDevs flags: 2 for present devices and 4 for all classes.
    // Without the second, a class would have to be named, and a card that has no driver yet may
    // not belong to one.
    EXPECT_EQ(Calls()[0].value, 6u);
}

TEST_F(CardDriver, ADeviceThatIsNotPresentIsNotSearched)
{
    // The last argument marks the device as not present. Its id does match, so nothing but the
    // present flag of the search keeps it out.
    devices.AddDevice(L"PCI\\CARD\\GONE", MultiString({kId}), platform::kMediaClassGuid, L"Media", false);
    EXPECT_EQ(FindCardDevice().outcome, CardSearch::NotFound);
}

TEST_F(CardDriver, ADeviceWithoutHardwareIdIsSkippedAndTheSearchGoesOn)
{
    // The instance number picks this device's reads out of the log, where the other devices' reads
    // are recorded too.
    const std::uint32_t bare = devices.AddDevice(L"ROOT\\BARE\\0000", std::nullopt).devInst;
    devices.AddDevice(L"PCI\\CARD", MultiString({kId}));

    EXPECT_EQ(FindCardDevice().outcome, CardSearch::Found);
    int bareReads = 0;
    for (const DeviceCallRecord& record : Calls()) {
        if (record.call == DeviceCall::GetDeviceRegistryProperty && record.devInst == bare) {
            ++bareReads;
            // The error for a property that does not exist. It comes with the first read, which
            // asks for the size, so there is no second read and the count below is one.
            EXPECT_EQ(record.error, platform::kErrorInvalidData);
        }
    }
    EXPECT_EQ(bareReads, 1);
}

// --- no present device: a node is created --------------------------------------------

struct AbsentCase {
    const char* name;
    std::string cardIds; // of a device that is not a match
};

class NoMatchingDevice : public CardDriver, public ::testing::WithParamInterface<AbsentCase> {};

TEST_P(NoMatchingDevice, GetsANodeCreatedRegisteredAndGivenTheDriver)
{
    if (!GetParam().cardIds.empty()) {
        devices.AddDevice(L"PCI\\LOOKALIKE", GetParam().cardIds);
    }
    const CardSearchResult search = FindCardDevice();
    EXPECT_EQ(search.outcome, CardSearch::NotFound);
    // This error is the normal end of an enumeration. It is what separates a search without a
    // match from a failed scan.
    EXPECT_EQ(search.error, platform::kErrorNoMoreItems);
    // Drops the records of the search above. InstallDriverFromInf searches again by itself, so it
    // loses nothing.
    devices.calls.clear();

    EXPECT_EQ(InstallDriverFromInf(kInf), kDriverInstalled);
    EXPECT_NE(Find(Calls(), DeviceCall::CreateDeviceInfo), nullptr);
    const platform::sim::SimDevice* node = devices.FindDevice(L"ROOT\\MEDIA\\0000");
    ASSERT_NE(node, nullptr);
    // The new node carries the exact id, whatever a lookalike's list contained.
    EXPECT_EQ(*node->hardwareIds, MultiString({kId}));
    EXPECT_EQ(node->service, L"VID1204");
    EXPECT_EQ(node->infPath, kInf);
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

// A match needs the whole string in the same letter case: a longer id, a shorter one and one with
// a single lower-case letter all miss. In the last case the four zero bytes are the NUL of PCI\X
// followed by an empty string, so the id after them is not reached.
INSTANTIATE_TEST_SUITE_P(
    Lookalikes, NoMatchingDevice,
    ::testing::Values(
        AbsentCase{"no_device_at_all", ""},
        AbsentCase{"differs_in_letter_case", MultiString({L"pci\\ven_1b07&dev_1204&subsys_00000000&rev_30"})},
        AbsentCase{"one_letter_in_lower_case", MultiString({L"PCI\\VEN_1b07&DEV_1204&SUBSYS_00000000&REV_30"})},
        AbsentCase{"longer", MultiString({kId + L"\\0000"})},
        AbsentCase{"shorter", MultiString({L"PCI\\VEN_1B07&DEV_1204&SUBSYS_00000000"})},
        // The walk stops at the first empty string.
        AbsentCase{"after_an_empty_string",
                   platform::EncodeUtf16Le(L"PCI\\X") + std::string(4, '\0') + MultiString({kId})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CardDriver, ALookalikeInLetterCaseGetsItsOwnNodeBesideIt)
{
    devices.AddDevice(L"PCI\\LOOKALIKE", MultiString({L"PCI\\ven_1b07&DEV_1204&SUBSYS_00000000&REV_30"}));
    EXPECT_EQ(InstallDriverFromInf(kInf), kDriverInstalled);
    EXPECT_NE(devices.FindDevice(L"ROOT\\MEDIA\\0000"), nullptr);
    // The one call is the registration. A second one would be the removal that follows a failed
    // update.
    EXPECT_EQ(Count(Calls(), DeviceCall::CallClassInstaller), 1);
}

TEST_F(CardDriver, TheNodeIsRegisteredWithTheHardwareIdTheInfsClassAndItsDriver)
{
    bool reboot = false;
    // Called directly, without the search before it, so the log holds just the steps of the
    // creation.
    ASSERT_TRUE(CreateCardDevice(kInf, reboot));

    // Named by the INF's class name with an instance id SetupAPI generated,
    // and in the device tree only because it was registered.
    const platform::sim::SimDevice* node = devices.FindDevice(L"ROOT\\MEDIA\\0000");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(CardNodes(), std::vector<const platform::sim::SimDevice*>{node}) << "the one node with the id";
    EXPECT_EQ(node->classGuid, platform::kMediaClassGuid);
    ASSERT_TRUE(node->hardwareIds.has_value());
    EXPECT_EQ(*node->hardwareIds, MultiString({kId}));
    // 44 characters and two NULs are 46 UTF-16 units, or 92 bytes. The size has to include the
    // list's own NUL, or the property would not be a proper list of strings.
    EXPECT_EQ(node->hardwareIds->size(), 92u) << "the id, its NUL and the list's NUL";
    EXPECT_EQ(node->service, L"VID1204");
    EXPECT_EQ(node->infPath, kInf);
    EXPECT_EQ(node->driverUpdates, 1);
    // What the tree cannot show: no description of our own (the INF's
    // driver names the device), and the driver forced on, whatever driver
    // the node had before.
    const DeviceCallRecord* create = Find(Calls(), DeviceCall::CreateDeviceInfo);
    ASSERT_NE(create, nullptr);
    EXPECT_FALSE(create->descriptionGiven);
    const DeviceCallRecord* update = Find(Calls(), DeviceCall::UpdateDriverForPlugAndPlayDevices);
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->text, kId);
    EXPECT_EQ(update->value, platform::kInstallFlagForce);
    EXPECT_EQ(devices.OpenSets(), 0u);
    // The flag was false on entry and the simulated update asked for no restart, so it has to stay
    // false.
    EXPECT_FALSE(reboot);
}

// --- a failure at each step of CreateCardDevice -----------------------------------------

struct StepFailure {
    const char* name;
    DeviceFailure failure;
    std::wstring message;
    std::vector<DeviceCall> callsAfter; // what follows the failing call
};

// Two tests share these cases: one calls CreateCardDevice itself, the other goes through
// InstallDriverFromInf to see which result the failure becomes.
class CreateCardDeviceStep : public CardDriver, public ::testing::WithParamInterface<StepFailure> {};

TEST_P(CreateCardDeviceStep, FailsWithItsMessageAndNoFurtherStep)
{
    devices.Fail(GetParam().failure);
    AnswerBoxes(1);
    bool reboot = false;

    EXPECT_FALSE(CreateCardDevice(kInf, reboot));
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{GetParam().message});
    // The step's own call is the last of its kind; after it only the clean-up.
    std::vector<DeviceCall> after;
    bool seen = false;
    for (const DeviceCallRecord& record : Calls()) {
        if (seen) {
            after.push_back(record.call);
        }
        // Looks for the first failed record rather than for a kind of call. That works because no
        // search runs here, whose size queries fail as a matter of course.
        seen = seen || !record.result;
    }
    EXPECT_EQ(after, GetParam().callsAfter);
    // The set is destroyed after the failure, and that call must not replace the code the caller
    // will ask for.
    EXPECT_EQ(devices.LastError(), GetParam().failure.error) << "the error code survives the clean-up";
    EXPECT_EQ(devices.OpenSets(), 0u);
    EXPECT_TRUE(CardNodes().empty());
    EXPECT_EQ(Count(Calls(), DeviceCall::UpdateDriverForPlugAndPlayDevices), 0);
}

// The first two steps fail before there is a set, so nothing follows them. From the third on the
// set exists and has to be destroyed. The last case names the register function as well, since the
// removal goes through the same call.
INSTANTIATE_TEST_SUITE_P(
    Steps, CreateCardDeviceStep,
    ::testing::Values(StepFailure{"inf_class", {DeviceCall::GetInfClass, 0xE0000302}, L"GetINFClass", {}},
                      StepFailure{
                          "device_info_list", {DeviceCall::CreateDeviceInfoList, kAccessDenied}, L"GetINFClass", {}},
                      StepFailure{"device_info",
                                  {DeviceCall::CreateDeviceInfo, kAccessDenied},
                                  L"CreateDeviceInfo",
                                  {DeviceCall::DestroyDeviceInfoList}},
                      StepFailure{"registry_property",
                                  {DeviceCall::SetDeviceRegistryProperty, kAccessDenied},
                                  L"SetDeviceRegistryProperty",
                                  {DeviceCall::DestroyDeviceInfoList}},
                      StepFailure{"register_device",
                                  {DeviceCall::CallClassInstaller, kNoDriverSelected, 0, platform::kDifRegisterDevice},
                                  L"CallClassInstaller(REGISTERDEVICE)",
                                  {DeviceCall::DestroyDeviceInfoList}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(CreateCardDeviceStep, EndsTheInstallationWithResultTwo)
{
    devices.Fail(GetParam().failure);
    AnswerBoxes(1);
    EXPECT_EQ(InstallDriverFromInf(kInf), kDriverFailed);
    // The search before the creation went through normally. The counter stands for failed scans,
    // not for failed installations.
    EXPECT_EQ(g_nDriverScanErrors, 0);
}

TEST_F(CardDriver, AFailedUpdateRemovesTheCreatedNodeAgainSilently)
{
    constexpr unsigned long kUpdateError = 0xE000022B;
    devices.Fail({DeviceCall::UpdateDriverForPlugAndPlayDevices, kUpdateError});

    EXPECT_EQ(InstallDriverFromInf(kInf), kDriverFailed);

    // The order is fixed: the node is removed while the set that holds it still exists, and the
    // set is destroyed after that.
    EXPECT_EQ(KindsAfter(Calls(), DeviceCall::UpdateDriverForPlugAndPlayDevices),
              (std::vector<DeviceCall>{DeviceCall::CallClassInstaller, DeviceCall::DestroyDeviceInfoList}));
    // The second call of this kind, because the first one registered the node.
    const DeviceCallRecord* remove = Find(Calls(), DeviceCall::CallClassInstaller, 2);
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->value, platform::kDifRemove);
    // The instance number shows that the removal hits the node just created and not another
    // device.
    EXPECT_EQ(remove->devInst, Find(Calls(), DeviceCall::CreateDeviceInfo)->devInst);
    EXPECT_TRUE(CardNodes().empty()) << "the node went again";
    EXPECT_EQ(devices.LastError(), kUpdateError) << "the update's error survives removal and clean-up";
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(CardDriver, WhenTheRemovalFailsTooItSaysSoAndTheUpdatesErrorStays)
{
    constexpr unsigned long kUpdateError = 0xE000022B;
    devices.Fail({DeviceCall::UpdateDriverForPlugAndPlayDevices, kUpdateError});
    // Limited to the removal. A failure for all class installer calls would already stop the
    // registration, and the update would never be reached.
    devices.Fail({DeviceCall::CallClassInstaller, kAccessDenied, 0, platform::kDifRemove});
    AnswerBoxes(1);
    bool reboot = false;

    EXPECT_FALSE(CreateCardDevice(kInf, reboot));
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"CallClassInstaller(REMOVE)"});
    // Two errors happened here, and the earlier one is kept: the caller learns why the driver did
    // not go on, not why the clean-up failed.
    EXPECT_EQ(devices.LastError(), kUpdateError);
    EXPECT_EQ(devices.OpenSets(), 0u);
}

TEST_F(CardDriver, AFailedUpdateOfAPresentDeviceIsResultTwoWithoutMessage)
{
    devices.AddDevice(L"PCI\\CARD", MultiString({kId}));
    devices.Fail({DeviceCall::UpdateDriverForPlugAndPlayDevices, kAccessDenied});

    EXPECT_EQ(InstallDriverFromInf(kInf), kDriverFailed);
    // The node existed before the installation, so a failed update must not remove it.
    EXPECT_EQ(Count(Calls(), DeviceCall::CallClassInstaller), 0);
    EXPECT_EQ(Count(Calls(), DeviceCall::CreateDeviceInfo), 0);
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

// --- a 32-bit setup program on 64-bit Windows -------------------------------------------

// SetupAPI and newdev refuse to install devices from a 32-bit program under
// WOW64. Whether the card is there or a node must be made, the user is told
// why and what to run instead, and nothing is left behind.
struct Wow64Case {
    const char* name;
    bool cardPresent;
};

class InWow64 : public CardDriver, public ::testing::WithParamInterface<Wow64Case> {};

TEST_P(InWow64, SaysTheDriverNeedsThe64BitSetupAndLeavesNoNode)
{
    if (GetParam().cardPresent) {
        devices.AddDevice(L"PCI\\CARD", MultiString({kId}));
    }
    // Taken after the card is added, so the same comparison serves both cases: a present card is
    // kept, and a node made on the way does not stay.
    const std::size_t nodesBefore = devices.Devices().size();
    devices.inWow64 = true;
    AnswerBoxes(1);

    EXPECT_FALSE(InstallCardDriver());
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"This 32-bit setup program cannot install the card's driver on "
                                                    L"64-bit Windows. Please install the driver with the 64-bit "
                                                    L"setup program."});
    EXPECT_EQ(devices.Devices().size(), nodesBefore) << "no node made or removed";
    EXPECT_EQ(devices.LastError(), platform::kErrorInWow64);
    EXPECT_EQ(devices.OpenSets(), 0u);
    // Shows that the queued answer was used, so the box really appeared.
    EXPECT_TRUE(ui.AllStepsTaken());
}

INSTANTIATE_TEST_SUITE_P(CardDriver, InWow64,
                         ::testing::Values(Wow64Case{"card_present", true}, Wow64Case{"node_to_make", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CardDriver, TheWow64TextComesFromTheCatalog)
{
    const std::wstring info = kPayload + L"info";
    WriteUtf16Catalog(info, L"[portuguese]\nDriver_64bit_prompt=Use o programa de 64 bits.\n");
    // The text is looked up in this file under this section, so both globals have to be set, and
    // the section has to match the heading written above.
    g_strCatalogFile = info;
    g_strCatalogSection = L"portuguese";
    devices.inWow64 = true;
    AnswerBoxes(1);
    EXPECT_FALSE(InstallCardDriver());
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"Use o programa de 64 bits."});
}

TEST_F(CardDriver, ARestartRequestIsIgnored)
{
    // The update succeeds but reports that a restart is needed. The installation still returns
    // true and does not ask the user.
    devices.requestReboot = true;
    EXPECT_TRUE(InstallCardDriver());
    EXPECT_TRUE(ui.MessageBoxes().empty());
    EXPECT_EQ(Calls().back().call, DeviceCall::DestroyDeviceInfoList);

    // The first run left a node in the tree, so the second takes the path of a present device.
    // Clearing the log makes the count of one refer to that run.
    devices.calls.clear();
    EXPECT_TRUE(InstallCardDriver()) << "now on the present device";
    EXPECT_EQ(Count(Calls(), DeviceCall::UpdateDriverForPlugAndPlayDevices), 1);
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

// --- the INF ---------------------------------------------------------------------------------

TEST_F(CardDriver, AMissingInfIsReportedAndNothingElseHappens)
{
    // Takes away the INF that the fixture added.
    machine.files.Delete(kInf);
    AnswerBoxes(1);

    EXPECT_FALSE(InstallCardDriver());
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"Can not find Driver files "});
    // The file is looked for before anything else, so a payload without the INF causes no scan and
    // leaves the counter alone.
    EXPECT_EQ(devices.CallKinds(), std::vector<DeviceCall>{DeviceCall::FindFile});
    EXPECT_EQ(Calls()[0].text, kInf) << "payload folder, then driver\\VID1204.inf";
    EXPECT_EQ(g_nDriverScanErrors, 0);
}

TEST_F(CardDriver, AnInfPathThatWouldNotFitIsNeverCut)
{
    // The folder has 244 characters and driver\VID1204.inf adds 18. The resulting 262 exceed the
    // Windows path limit of 260, and the path is refused before the file is even looked for.
    g_szPayloadDir = L"C:\\" + std::wstring(240, L'p') + L"\\";
    AnswerBoxes(1);
    EXPECT_FALSE(InstallCardDriver());
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"Can not find Driver files "});
    EXPECT_TRUE(Calls().empty());
}

// --- scan failures and the no-card prompt ----------------------------------------------

TEST_F(CardDriver, AnEnumerationErrorIsAScanFailureThatKeepsItsErrorCode)
{
    // The first device is enumerated normally and the second step fails, so the error appears in
    // the middle of the scan and not at its start.
    devices.Fail({DeviceCall::EnumDeviceInfo, kAccessDenied, 2});
    const CardSearchResult search = FindCardDevice();
    EXPECT_EQ(search.outcome, CardSearch::ScanFailed);
    EXPECT_EQ(search.error, kAccessDenied);
    EXPECT_EQ(devices.LastError(), kAccessDenied) << "survives the destroyed set";
    EXPECT_EQ(Calls().back().call, DeviceCall::DestroyDeviceInfoList);
    EXPECT_EQ(devices.OpenSets(), 0u);
}

TEST_F(CardDriver, APropertyErrorOtherThanTheTwoKnownEndsTheSearch)
{
    devices.AddDevice(L"PCI\\CARD", MultiString({kId}));
    // Also a match. If the search passed over the failing device and went on, it would find this
    // one and report Found.
    devices.AddDevice(L"PCI\\AFTER", MultiString({kId}));
    // Two reads each for the two devices of every machine, then the card's first.
    devices.Fail({DeviceCall::GetDeviceRegistryProperty, kDeviceNotConnected, 5});
    const CardSearchResult search = FindCardDevice();
    EXPECT_EQ(search.outcome, CardSearch::ScanFailed);
    EXPECT_EQ(search.error, kDeviceNotConnected);
    EXPECT_EQ(Count(Calls(), DeviceCall::EnumDeviceInfo), 3) << "no device after the failing one";
    EXPECT_EQ(Count(Calls(), DeviceCall::GetDeviceRegistryProperty), 5);
    EXPECT_EQ(devices.LastError(), kDeviceNotConnected);
}

TEST_F(CardDriver, APropertyThatStillDoesNotFitTheSizeItAskedForEndsTheSearch)
{
    devices.AddDevice(L"PCI\\CARD", MultiString({kId}));
    // The first device's read with the buffer it asked for fails as too small
    // again, and again, without asking for more.
    for (int occurrence = 2; occurrence <= 40; ++occurrence) {
        devices.Fail({DeviceCall::GetDeviceRegistryProperty, platform::kErrorInsufficientBuffer, occurrence});
    }
    const CardSearchResult search = FindCardDevice();
    EXPECT_EQ(search.outcome, CardSearch::ScanFailed);
    EXPECT_EQ(search.error, platform::kErrorInsufficientBuffer);
    EXPECT_EQ(Count(Calls(), DeviceCall::GetDeviceRegistryProperty), 2) << "no read with the same size again";
    EXPECT_EQ(Count(Calls(), DeviceCall::EnumDeviceInfo), 1);
    EXPECT_EQ(devices.OpenSets(), 0u);
}

TEST_F(CardDriver, TheFirstScanFailureShowsTheNoCardPromptAndLaterOnesDoNot)
{
    // Given without an occurrence number, the failure stays in force, so the three scans in this
    // test all fail.
    devices.Fail({DeviceCall::EnumDeviceInfo, kAccessDenied});
    AnswerBoxes(1);
    // The failed scan first raises the counter to 1, and the prompt is shown because it then
    // stands at exactly 1.
    EXPECT_FALSE(InstallCardDriver());
    EXPECT_EQ(g_nDriverScanErrors, 1);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{kNoCardPrompt});

    // No answer is queued any more: a box now would fail the test.
    EXPECT_EQ(InstallDriverFromInf(kInf), kDriverScanFailed);
    EXPECT_EQ(g_nDriverScanErrors, 2);
    EXPECT_FALSE(InstallCardDriver());
    EXPECT_EQ(g_nDriverScanErrors, 3);
    EXPECT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(Count(Calls(), DeviceCall::CreateDeviceInfo), 0);
    EXPECT_EQ(Count(Calls(), DeviceCall::UpdateDriverForPlugAndPlayDevices), 0);
}

TEST_F(CardDriver, ThePromptComesOnlyWhileTheCounterIsExactlyOne)
{
    // Occurrence 1 limits the failure to one enumeration, so the later scans in this test succeed
    // and leave the counter at 1.
    devices.Fail({DeviceCall::EnumDeviceInfo, kAccessDenied, 1});
    AnswerBoxes(1);
    EXPECT_FALSE(InstallCardDriver());
    EXPECT_EQ(g_nDriverScanErrors, 1);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{kNoCardPrompt});

    // A later result of 2 (a failed update) while the counter is still 1.
    devices.AddDevice(L"PCI\\CARD", MultiString({kId}));
    devices.Fail({DeviceCall::UpdateDriverForPlugAndPlayDevices, kAccessDenied, 1});
    AnswerBoxes(1);
    // The card is found this time and its update fails. The prompt depends on a failed result and
    // on the counter, not on the reason for the failure, so it appears again.
    EXPECT_FALSE(InstallCardDriver());
    EXPECT_EQ(BoxTexts(), (std::vector<std::wstring>{kNoCardPrompt, kNoCardPrompt}));

    // A success shows nothing, whatever the counter.
    EXPECT_TRUE(InstallCardDriver());
    EXPECT_EQ(ui.MessageBoxes().size(), 2u);
    EXPECT_EQ(g_nDriverScanErrors, 1) << "never reset";
}

TEST_F(CardDriver, AMissingInfWhileTheCounterIsOneShowsBothTexts)
{
    // Set by hand in place of an earlier failed scan, to bring the counter to the value at which a
    // failure shows the prompt.
    g_nDriverScanErrors = 1;
    machine.files.Delete(kInf);
    AnswerBoxes(2);
    EXPECT_FALSE(InstallCardDriver());
    // The missing file is reported where it is noticed, and the prompt follows once the result is
    // known.
    EXPECT_EQ(BoxTexts(), (std::vector<std::wstring>{L"Can not find Driver files ", kNoCardPrompt}));
}

TEST_F(CardDriver, WithoutASetOfDevicesTheScanFailsWithItsOwnMessage)
{
    devices.Fail({DeviceCall::GetClassDevs, kAccessDenied});
    // Two boxes: the failed call reports itself, and as this is the first failed scan, the counter
    // reaches 1 and the prompt comes too.
    AnswerBoxes(2);
    EXPECT_FALSE(InstallCardDriver());
    EXPECT_EQ(BoxTexts(), (std::vector<std::wstring>{L"GetClassDevs(All Present Devices)", kNoCardPrompt}));
    EXPECT_EQ(g_nDriverScanErrors, 1);
    EXPECT_EQ(Count(Calls(), DeviceCall::DestroyDeviceInfoList), 0) << "there was no set";
    EXPECT_EQ(devices.LastError(), kAccessDenied);
}

TEST_F(CardDriver, TheNoCardPromptComesFromTheCatalog)
{
    const std::wstring info = kPayload + L"info";
    WriteUtf16Catalog(info, L"[portuguese]\nNo_card_prompt=Nenhuma placa encontrada.\n");
    g_strCatalogFile = info;
    g_strCatalogSection = L"portuguese";
    // A first failed scan is the shortest way to the prompt, whose text must now come from the
    // catalog instead of kNoCardPrompt.
    devices.Fail({DeviceCall::EnumDeviceInfo, kAccessDenied});
    AnswerBoxes(1);
    EXPECT_FALSE(InstallCardDriver());
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"Nenhuma placa encontrada."});
}

// --- the main menu's "Install driver" ---------------------------------------------------

class DriverButton : public PayloadWorld {
protected:
    DriverButton()
    {
        AddPayloadFile("dvr/file", "dvr.exe\r\n");
        // The test driver starts with the driver update and makes card 0 appear.
        machine.deviceInstaller.driverStarted = [this](const platform::sim::SimDevice&) {
            machine.deviceIo.AddDeviceObject(L"\\\\.\\VID12040", SimCard{});
        };
    }
    // Kept out of the constructor so that a test can leave the INF out of the payload.
    void WithInf() { AddPayloadFile("driver/VID1204.inf", RealInf()); }

    void Box(std::wstring text)
    {
        // The text is captured by value because the step runs later, inside DoModal, when the
        // parameter is long gone.
        ui.Then(kMessageBox, [text](Screen& s) {
            EXPECT_EQ(s.Text(ui::kMessageBoxTextId), text);
            s.Click(ui::kIdOk);
        });
    }

    CSetupDlg menu;
};

TEST_F(DriverButton, InstallsTheDriverAndSaysSo)
{
    WithInf();
    // The steps are queued in the order the user meets them: the button, the box, then the menu
    // again. Nothing runs until DoModal, which would not return without the closing step.
    StartOnMenu(IDC_INSTALL_DRIVER);
    Box(L"Install driver success!");
    ui.Then(IDD_SETUP_DIALOG, [](Screen& s) {
        EXPECT_TRUE(s.Visible()) << "the menu stays visible throughout";
        s.CloseBox();
    });
    menu.DoModal();
    // A step left over would mean that an expected window never came, which the checks inside the
    // steps cannot notice.
    EXPECT_TRUE(ui.AllStepsTaken());

    const auto nodes = machine.deviceInstaller.DevicesWithHardwareId(kId);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->instanceId, L"ROOT\\MEDIA\\0000");
    EXPECT_EQ(nodes[0]->service, L"VID1204");
    EXPECT_EQ(nodes[0]->infPath, PayloadFolder() + L"driver\\VID1204.inf");
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    // The box belongs to the menu, which therefore stays blocked until the user answers.
    EXPECT_EQ(ui.MessageBoxes()[0].ownerTemplate, IDD_SETUP_DIALOG);
    EXPECT_EQ(ui.MessageBoxes()[0].caption, L"setup");
}

TEST_F(DriverButton, TheSuccessTextComesFromTheCatalogInItsBufferOfFortyEight)
{
    g_nLanguage = 1;
    AddInfo(L"[portuguese]\nDRIVER_INSTALL_SUCCESS=" + std::wstring(60, L'x') + L"\n");
    WithInf();
    StartOnMenu(IDC_INSTALL_DRIVER);
    // A buffer of 48 holds 47 characters and the NUL, so the 60 characters of the catalog are cut
    // to 47.
    Box(std::wstring(47, L'x'));
    ui.Then(IDD_SETUP_DIALOG, [](Screen& s) { s.CloseBox(); });
    menu.DoModal();
    EXPECT_TRUE(ui.AllStepsTaken());
}

TEST_F(DriverButton, ASecondPressUpdatesThePresentDevice)
{
    WithInf();
    StartOnMenu(IDC_INSTALL_DRIVER);
    Box(L"Install driver success!");
    // Pressed again in the same run of the menu, when the node of the first press is already in
    // the tree.
    ui.Then(IDD_SETUP_DIALOG, [](Screen& s) { s.Click(IDC_INSTALL_DRIVER); });
    Box(L"Install driver success!");
    ui.Then(IDD_SETUP_DIALOG, [](Screen& s) { s.CloseBox(); });
    menu.DoModal();
    EXPECT_TRUE(ui.AllStepsTaken());

    const auto nodes = machine.deviceInstaller.DevicesWithHardwareId(kId);
    ASSERT_EQ(nodes.size(), 1u) << "no second node";
    // One update from creating the node and one from finding it present, while the node itself was
    // created once.
    EXPECT_EQ(nodes[0]->driverUpdates, 2);
    EXPECT_EQ(Count(machine.deviceInstaller.calls, DeviceCall::CreateDeviceInfo), 1);
    EXPECT_EQ(Count(machine.deviceInstaller.calls, DeviceCall::UpdateDriverForPlugAndPlayDevices), 2);
}

TEST_F(DriverButton, APayloadWithoutTheInfShowsOnlyThatTheFilesAreMissing)
{
    // WithInf is left out on purpose: the payload then holds the program file but no driver.
    StartOnMenu(IDC_INSTALL_DRIVER);
    Box(L"Can not find Driver files ");
    ui.Then(IDD_SETUP_DIALOG, [](Screen& s) {
        EXPECT_TRUE(s.Visible());
        s.CloseBox();
    });
    menu.DoModal();
    EXPECT_TRUE(ui.AllStepsTaken());
    EXPECT_EQ(ui.MessageBoxes().size(), 1u) << "no success text";
    EXPECT_TRUE(machine.deviceInstaller.DevicesWithHardwareId(kId).empty());
}

TEST_F(DriverButton, AFailedAllocationOfTheInstallerIsReported)
{
    WithInf();
    // The pointer is global and outlives the test, so it is put back below. Until then no ASSERT
    // may be used, as it would leave the function early and skip the restore.
    const auto saved = g_pfnNewCardDriverProc;
    // The return type is spelled out because a bare nullptr would give the lambda a type that does
    // not convert to the function pointer.
    g_pfnNewCardDriverProc = []() -> CCardDriverProc* { return nullptr; };
    StartOnMenu(IDC_INSTALL_DRIVER);
    Box(L"New driver proc failed!");
    ui.Then(IDD_SETUP_DIALOG, [](Screen& s) { s.CloseBox(); });
    menu.DoModal();
    g_pfnNewCardDriverProc = saved;
    EXPECT_TRUE(ui.AllStepsTaken());
    EXPECT_TRUE(machine.deviceInstaller.calls.empty()) << "no installation without its object";
}

TEST_F(DriverButton, AScanFailureShowsTheCatalogsNoCardPromptAndNoSuccess)
{
    // No language is set in this test, so the English section is the one that is read.
    AddInfo(L"[english]\nNo_card_prompt=No card!\n");
    WithInf();
    machine.deviceInstaller.Fail({DeviceCall::EnumDeviceInfo, kAccessDenied});
    StartOnMenu(IDC_INSTALL_DRIVER);
    Box(L"No card!");
    ui.Then(IDD_SETUP_DIALOG, [](Screen& s) { s.CloseBox(); });
    menu.DoModal();
    EXPECT_TRUE(ui.AllStepsTaken());
    // The button goes through the same counter as a direct call, so this first failed scan is the
    // one that shows the prompt.
    EXPECT_EQ(g_nDriverScanErrors, 1);
}

} // namespace
