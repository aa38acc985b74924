// The card driver installation on any payload folder and any device tree: a
// payload path of any length (the INF path is formed in 260 characters), devices
// whose hardware-id property holds any bytes, present or not, and any single
// call of the device installation failing with any error. Held for every input:
// - the INF path handed on is exactly the payload's "driver\VID1204.inf"; one
//   that would not fit is never cut, and nothing is looked up then;
// - with no call failing, the search finds the card exactly when a present
//   device lists its id, whole and in its case, before the list's first empty
//   string (a last string without its NUL ends with the data);
// - a created node carries the id as a multi-string of 92 bytes;
// - every set of devices made is handed back for destruction, and no more
//   than three messages show.

#include "FuzzWorld.h"
#include "platform/TextEncoding.h"
#include "setup/CardDriver.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::sim::DeviceCall;

// The card's id in the units of a multi-string, for the oracle and for seeds
// the input grows from.
std::vector<std::uint16_t> Units(const std::string& bytes)
{
    std::vector<std::uint16_t> units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units.push_back(static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i]) |
                                                   static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return units;
}

// The strings of the list up to its first empty one.
bool ListsCardId(const std::string& property)
{
    const std::wstring id(kCardHardwareId);
    std::wstring current;
    for (const std::uint16_t unit : Units(property)) {
        if (unit != 0) {
            current.push_back(static_cast<wchar_t>(unit));
            continue;
        }
        if (current.empty() || current == id) {
            return !current.empty();
        }
        current.clear();
    }
    return current == id;
}

std::string Property(FuzzedDataProvider& input)
{
    // Often built from the id itself, so that near misses come up.
    std::string bytes;
    if (input.ConsumeBool()) {
        for (const wchar_t c : kCardHardwareId) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
    }
    const std::string more = input.ConsumeRandomLengthString(200);
    bytes.insert(input.ConsumeIntegralInRange<std::size_t>(0, bytes.size()), more);
    return bytes;
}

constexpr DeviceCall kCalls[] = {
    DeviceCall::FindFile,
    DeviceCall::GetClassDevs,
    DeviceCall::EnumDeviceInfo,
    DeviceCall::GetDeviceRegistryProperty,
    DeviceCall::DestroyDeviceInfoList,
    DeviceCall::GetInfClass,
    DeviceCall::CreateDeviceInfoList,
    DeviceCall::CreateDeviceInfo,
    DeviceCall::SetDeviceRegistryProperty,
    DeviceCall::CallClassInstaller,
    DeviceCall::UpdateDriverForPlugAndPlayDevices,
};

constexpr unsigned long kErrors[] = {
    platform::kErrorFileNotFound,       platform::kErrorNotEnoughMemory,  platform::kErrorInvalidData,
    platform::kErrorInsufficientBuffer, platform::kErrorNoMoreItems,      platform::kErrorInvalidUserBuffer,
    platform::kErrorNoSuchDevinst,      platform::kErrorInvalidParameter, 0xE0000302,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    fuzz::World world;
    platform::sim::SimDeviceInstaller& devices = world.machine.deviceInstaller;

    // "C:\" and a folder name of any length, with its trailing backslash.
    const std::size_t folderLength = input.ConsumeIntegralInRange<std::size_t>(1, 260);
    const std::wstring payload = L"C:\\" + std::wstring(folderLength, L'p') + L"\\";
    g_szPayloadDir = payload;
    const std::wstring inf = payload + L"driver\\VID1204.inf";
    const bool fits = g_szPayloadDir.Str() == payload && inf.size() <= 259;
    if (fits && input.ConsumeBool()) {
        world.machine.files.AddFile(inf, "[Version]\r\nClass=Media\r\n");
    }
    std::wstring key = inf;
    std::transform(key.begin(), key.end(), key.begin(), fuzz::AsciiLower);
    devices.infClasses[key] = {platform::kMediaClassGuid, L"Media", L"vid1204"};
    devices.updateSucceedsWithoutDevice = input.ConsumeBool();

    bool cardPresent = false;
    const std::size_t deviceCount = input.ConsumeIntegralInRange<std::size_t>(0, 6);
    for (std::size_t i = 0; i < deviceCount; ++i) {
        const bool present = input.ConsumeBool();
        std::optional<std::string> property;
        if (input.ConsumeBool()) {
            property = Property(input);
            cardPresent = cardPresent || (present && ListsCardId(*property));
        }
        devices.AddDevice(L"PCI\\DEVICE\\" + std::to_wstring(i), property, {}, L"System", present);
    }
    const bool failing = input.ConsumeBool();
    if (failing) {
        devices.Fail({kCalls[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kCalls) - 1)],
                      kErrors[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kErrors) - 1)],
                      input.ConsumeIntegralInRange<int>(0, 3)});
    }

    if (!failing) {
        const CardSearchResult search = FindCardDevice();
        fuzz::Require((search.outcome == CardSearch::Found) == cardPresent,
                      "the card is found exactly when a present device lists its id");
        devices.calls.clear();
    }
    InstallCardDriver();

    std::set<platform::DeviceInfoSet> made;
    std::set<platform::DeviceInfoSet> destroyed;
    for (const auto& call : devices.calls) {
        fuzz::Require(fits, "a path that does not fit is never looked up");
        const bool makes = call.call == DeviceCall::GetClassDevs || call.call == DeviceCall::CreateDeviceInfoList;
        if (makes && call.result) {
            made.insert(call.set);
        }
        if (call.call == DeviceCall::DestroyDeviceInfoList) {
            destroyed.insert(call.set);
        }
        if (call.call == DeviceCall::FindFile) {
            fuzz::Require(call.text == inf, "the INF path is the payload's, whole");
        }
        if (call.call == DeviceCall::UpdateDriverForPlugAndPlayDevices) {
            fuzz::Require(call.infPath == inf && call.text == kCardHardwareId, "the update names the INF and the id");
        }
        if (call.call == DeviceCall::SetDeviceRegistryProperty) {
            fuzz::Require(call.size == kCardHardwareIdPropertySize &&
                              call.bytes == platform::MultiString({std::wstring(kCardHardwareId)}),
                          "a created node lists the id as a multi-string");
        }
    }
    // A destruction that itself fails is the system's, not ours.
    fuzz::Require(made == destroyed, "every set of devices is destroyed");
    fuzz::Require(world.ui.MessageBoxes().size() <= 3, "no more than three messages");
    return 0;
}
