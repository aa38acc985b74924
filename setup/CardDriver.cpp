#include "setup/CardDriver.h"

#include "platform/Devices.h"
#include "platform/FixedString.h"
#include "platform/PathRules.h"
#include "platform/Machine.h"
#include "platform/TextEncoding.h"
#include "setup/Catalog.h"
#include "setup/InstallState.h"
#include "ui/Dialog.h"

#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

CCardDriverProc* NewCardDriverProc() { return new (std::nothrow) CCardDriverProc(); }

// Every message of the procedure: the program's name as caption, an OK button
// and no icon.
void Show(std::wstring_view text) { ui::AppMessageBox(text, ui::kMbOk); }

// The hardware id as the property stores it: UTF-16 LE, its NUL and one more.
std::vector<std::uint8_t> HardwareIdProperty()
{
    std::vector<std::uint8_t> bytes(kCardHardwareIdPropertySize, 0);
    for (std::size_t i = 0; i < kCardHardwareId.size(); ++i) {
        const auto unit = static_cast<std::uint16_t>(kCardHardwareId[i]);
        bytes[2 * i] = static_cast<std::uint8_t>(unit & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(unit >> 8);
    }
    return bytes;
}

// Whether a hardware-id list names the card: each of its strings, up to the
// first empty one or the end of the data, is compared with the card's id whole
// and case-sensitively.
bool ListHoldsCardId(const std::vector<std::uint8_t>& data)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    for (const std::wstring& id : platform::SplitMultiString(bytes)) {
        if (id == kCardHardwareId) {
            return true;
        }
    }
    return false;
}

int ReportMissingInf()
{
    Show(L"Can not find Driver files ");
    return kDriverFailed;
}

// A 32-bit setup program on 64-bit Windows: SetupAPI and newdev refuse to
// install devices there (ERROR_IN_WOW64), and only the 64-bit setup program
// can install the driver. Said in so many words, not as the name of the call
// that failed. The error code stays the thread's last error.
void ReportIn64BitWindows()
{
    const unsigned long error = platform::DeviceInstaller().LastError();
    Show(GetCatalogText(catalog_keys::kDriverIn64BitWindows));
    platform::DeviceInstaller().SetLastError(error);
}

} // namespace

CCardDriverProc* (*g_pfnNewCardDriverProc)() = NewCardDriverProc;

bool InstallCardDriver()
{
    // "%sdriver\VID1204.inf" into 260 characters. A path that does not fit is
    // refused rather than cut into the name of another file.
    platform::FixedWString<platform::kPathCapacity> infPath;
    const bool fits = infPath.AssignWhole(g_szPayloadDir.Str() + L"driver\\VID1204.inf");
    const int result = fits ? InstallDriverFromInf(infPath.Str()) : ReportMissingInf();
    if ((result & kDriverInstalled) != 0) {
        return true;
    }
    if (g_nDriverScanErrors == 1) {
        Show(GetCatalogText(catalog_keys::kDriverNoCard));
    }
    return false;
}

int InstallDriverFromInf(const std::wstring& infPath)
{
    // Handed to the driver update, which may set it; nothing reads it after:
    // no restart is requested or offered.
    bool rebootRequired = false;

    platform::IDeviceInstaller& devices = platform::DeviceInstaller();
    if (!devices.FindFile(infPath)) {
        return ReportMissingInf();
    }
    switch (FindCardDevice().outcome) {
    case CardSearch::Found:
        // On the present device, also when its driver is newer or the same.
        if (devices.UpdateDriverForPlugAndPlayDevices(std::wstring(kCardHardwareId), infPath,
                                                      platform::kInstallFlagForce, &rebootRequired)) {
            return kDriverInstalled;
        }
        if (devices.LastError() == platform::kErrorInWow64) {
            ReportIn64BitWindows();
        }
        return kDriverFailed; // otherwise the update tells nothing more
    case CardSearch::NotFound:
        return CreateCardDevice(infPath, rebootRequired) ? kDriverInstalled : kDriverFailed;
    case CardSearch::ScanFailed:
        break;
    }
    ++g_nDriverScanErrors;
    return kDriverScanFailed;
}

CardSearchResult FindCardDevice()
{
    platform::IDeviceInstaller& devices = platform::DeviceInstaller();

    const platform::DeviceInfoSet set = devices.GetClassDevs(platform::kDigcfAllClasses | platform::kDigcfPresent);
    if (set == platform::kInvalidDeviceInfoSet) {
        const unsigned long error = devices.LastError();
        Show(L"GetClassDevs(All Present Devices)");
        devices.SetLastError(error);
        return {CardSearch::ScanFailed, error};
    }

    CardSearchResult result;
    bool searching = true;
    for (unsigned long index = 0; searching; ++index) {
        platform::DeviceInfoData data;
        data.size = platform::kDeviceInfoDataSize;
        if (!devices.EnumDeviceInfo(set, index, data)) {
            const unsigned long error = devices.LastError();
            result = {error == platform::kErrorNoMoreItems ? CardSearch::NotFound : CardSearch::ScanFailed, error};
            break;
        }

        // First with no buffer, then with one of the size the read asks for.
        std::vector<std::uint8_t> buffer;
        unsigned long required = 0;
        bool skip = false;
        while (!devices.GetDeviceRegistryProperty(set, data, platform::kSpdrpHardwareId,
                                                  buffer.empty() ? nullptr : buffer.data(),
                                                  static_cast<unsigned long>(buffer.size()), &required)) {
            const unsigned long error = devices.LastError();
            if (error == platform::kErrorInvalidData) {
                skip = true; // no hardware id: on with the next device
                break;
            }
            // A property that changed between two reads asks for more room; one
            // that does not fit the room it asked for would be read forever.
            if (error != platform::kErrorInsufficientBuffer || required <= buffer.size()) {
                result = {CardSearch::ScanFailed, error};
                searching = false;
                break;
            }
            buffer.assign(required, 0); // the previous buffer goes, a zero-filled one comes
        }
        if (skip || !searching) {
            continue;
        }
        const bool match = ListHoldsCardId(buffer);
        buffer.clear();
        buffer.shrink_to_fit();
        if (match) {
            result = {CardSearch::Found, platform::kErrorSuccess};
            searching = false;
        }
    }

    // The error code survives the clean-up.
    const unsigned long error = result.outcome == CardSearch::Found ? devices.LastError() : result.error;
    devices.DestroyDeviceInfoList(set);
    devices.SetLastError(error);
    return result;
}

bool CreateCardDevice(const std::wstring& infPath, bool& rebootRequired)
{
    platform::IDeviceInstaller& devices = platform::DeviceInstaller();

    platform::Guid classGuid;
    wchar_t className[platform::kMaxClassNameLength] = {};
    if (!devices.GetInfClass(infPath, classGuid, className, platform::kMaxClassNameLength)) {
        const unsigned long error = devices.LastError();
        Show(L"GetINFClass");
        devices.SetLastError(error);
        return false;
    }
    const platform::DeviceInfoSet set = devices.CreateDeviceInfoList(classGuid);
    if (set == platform::kInvalidDeviceInfoSet) {
        const unsigned long error = devices.LastError();
        Show(L"GetINFClass"); // the same text as above
        devices.SetLastError(error);
        return false;
    }

    bool ok = false;
    unsigned long error = platform::kErrorSuccess;
    const auto failed = [&](std::wstring_view message) {
        error = devices.LastError();
        if (error == platform::kErrorInWow64) {
            ReportIn64BitWindows();
        } else {
            Show(message);
        }
    };

    platform::DeviceInfoData element;
    element.size = platform::kDeviceInfoDataSize;
    const std::vector<std::uint8_t> property = HardwareIdProperty();
    if (!devices.CreateDeviceInfo(set, className, classGuid, nullptr, platform::kDicdGenerateId, element)) {
        failed(L"CreateDeviceInfo");
    } else if (!devices.SetDeviceRegistryProperty(set, element, platform::kSpdrpHardwareId, property.data(),
                                                  kCardHardwareIdPropertySize)) {
        failed(L"SetDeviceRegistryProperty");
    } else if (!devices.CallClassInstaller(platform::kDifRegisterDevice, set, element)) {
        failed(L"CallClassInstaller(REGISTERDEVICE)");
    } else if (!devices.UpdateDriverForPlugAndPlayDevices(std::wstring(kCardHardwareId), infPath,
                                                          platform::kInstallFlagForce, &rebootRequired)) {
        // No message of its own: the node goes again, and the update's error
        // code is what the caller is left with.
        error = devices.LastError();
        if (!devices.CallClassInstaller(platform::kDifRemove, set, element)) {
            Show(L"CallClassInstaller(REMOVE)");
        }
    } else {
        ok = true;
        error = devices.LastError();
    }

    devices.DestroyDeviceInfoList(set);
    devices.SetLastError(error);
    return ok;
}
