#pragma once
// The simulated machine's device installer, for the card driver installation.
//
// SimDeviceInstaller is a device tree behind the SetupAPI/newdev calls: devices
// with a class, a hardware-id property of any bytes (a multi-string, none at
// all, anything a test writes), present or not; device information sets that
// snapshot the tree; created elements that become nodes when registered; driver
// updates that find their devices by hardware id and record what was
// installed. INF classes come from a table the test fills or, when the INF is
// not in the table, from the INF file on the simulated disk. Every call is
// recorded, and the test can make any single call fail with an error of its
// choice. Like SetupAPI, every successful call sets the last-error code to 0,
// so code that must keep an error across its clean-up is caught when it does not.

#include "platform/Devices.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sim {

class SimFileSystem;

struct SimDevice {
    std::wstring instanceId;
    Guid classGuid;
    std::wstring className;
    bool present = true;
    // The hardware-id property as stored; nothing when the device has none.
    std::optional<std::string> hardwareIds;
    // Filled by a driver update that matched the device.
    std::wstring infPath;
    std::wstring service;
    int driverUpdates = 0;
    // Node number (DEVINST); set by the tree.
    std::uint32_t devInst = 0;
};

enum class DeviceCall {
    FindFile,
    GetClassDevs,
    EnumDeviceInfo,
    GetDeviceRegistryProperty,
    DestroyDeviceInfoList,
    GetInfClass,
    CreateDeviceInfoList,
    CreateDeviceInfo,
    SetDeviceRegistryProperty,
    CallClassInstaller,
    UpdateDriverForPlugAndPlayDevices,
};

// One call as the code under test made it, with what it got.
struct DeviceCallRecord {
    DeviceCall call{};
    DeviceInfoSet set = 0;
    // Enumeration index; class installer function; flags of GetClassDevs,
    // CreateDeviceInfo and the driver update; property of the property calls.
    unsigned long value = 0;
    unsigned long size = 0; // buffer size in bytes (property calls), capacity (GetInfClass)
    std::wstring text;      // path, device name, hardware id
    std::wstring infPath;   // driver update
    std::string bytes;      // data written by SetDeviceRegistryProperty
    std::uint32_t devInst = 0;
    bool descriptionGiven = false;
    bool requiredSizeGiven = false;
    bool rebootFlagGiven = false;
    bool result = false;
    unsigned long error = 0; // the last-error code the call left
};

// Makes calls fail: the `occurrence`-th call of that kind (1-based; 0 = every
// one) whose `value` matches (when given) fails with `error`.
struct DeviceFailure {
    DeviceFailure(DeviceCall failingCall, unsigned long failError, int failOccurrence = 0,
                  std::optional<unsigned long> failValue = std::nullopt)
        : call(failingCall), error(failError), occurrence(failOccurrence), value(failValue)
    {
    }
    DeviceCall call{};
    unsigned long error = 0;
    int occurrence = 0;
    std::optional<unsigned long> value;
};

class SimDeviceInstaller : public IDeviceInstaller {
public:
    explicit SimDeviceInstaller(SimFileSystem& files) : m_files(files) {}

    bool FindFile(const std::wstring& path) override;
    DeviceInfoSet GetClassDevs(unsigned flags) override;
    bool EnumDeviceInfo(DeviceInfoSet set, unsigned long index, DeviceInfoData& data) override;
    bool GetDeviceRegistryProperty(DeviceInfoSet set, const DeviceInfoData& data, unsigned property,
                                   std::uint8_t* buffer, unsigned long bufferSize,
                                   unsigned long* requiredSize) override;
    bool DestroyDeviceInfoList(DeviceInfoSet set) override;
    bool GetInfClass(const std::wstring& infPath, Guid& classGuid, wchar_t* className,
                     unsigned long classNameCapacity) override;
    DeviceInfoSet CreateDeviceInfoList(const Guid& classGuid) override;
    bool CreateDeviceInfo(DeviceInfoSet set, const std::wstring& deviceName, const Guid& classGuid,
                          const wchar_t* description, unsigned flags, DeviceInfoData& data) override;
    bool SetDeviceRegistryProperty(DeviceInfoSet set, DeviceInfoData& data, unsigned property,
                                   const std::uint8_t* buffer, unsigned long size) override;
    bool CallClassInstaller(unsigned installFunction, DeviceInfoSet set, DeviceInfoData& data) override;
    bool UpdateDriverForPlugAndPlayDevices(const std::wstring& hardwareId, const std::wstring& infPath, unsigned flags,
                                           bool* rebootRequired) override;
    unsigned long LastError() override { return lastError; }
    void SetLastError(unsigned long error) override { lastError = error; }

    // --- test set-up ---------------------------------------------------------------
    // Adds a node to the tree; returns it (the reference lasts until the next change).
    SimDevice& AddDevice(std::wstring instanceId, std::optional<std::string> hardwareIds, Guid classGuid = {},
                         std::wstring className = L"System", bool present = true);
    // The class an INF reports, instead of reading the INF file.
    struct InfClass {
        Guid guid;
        std::wstring name;
        std::wstring service; // what a driver update from this INF installs
    };
    std::map<std::wstring, InfClass> infClasses; // key: path in lower case
    void Fail(DeviceFailure failure) { m_failures.push_back(failure); }
    // The driver update asks for a restart.
    bool requestReboot = false;
    // The program is a 32-bit one on 64-bit Windows: the class installer and
    // the driver update refuse with ERROR_IN_WOW64, as SetupAPI and newdev do
    // under WOW64; the device search and the in-memory calls still work.
    bool inWow64 = false;
    // Wine's driver update succeeds when no device carries the id; Windows fails
    // with ERROR_NO_SUCH_DEVINST.
    bool updateSucceedsWithoutDevice = false;
    // Called for every device a driver update installed the driver on: the
    // driver starts (a test can make its device objects appear).
    std::function<void(const SimDevice&)> driverStarted;

    // --- inspection -------------------------------------------------------------------
    const std::vector<SimDevice>& Devices() const { return m_devices; }
    const SimDevice* FindDevice(const std::wstring& instanceId) const;
    // Devices whose hardware-id list holds `id` (compared without regard to case, as PnP does).
    std::vector<const SimDevice*> DevicesWithHardwareId(std::wstring_view id) const;
    std::vector<DeviceCallRecord> calls;
    std::vector<DeviceCall> CallKinds() const;
    // Sets not destroyed yet.
    std::size_t OpenSets() const { return m_sets.size(); }
    unsigned long lastError = 0;

private:
    struct Element {
        SimDevice device;
        bool registered = false;
    };
    struct Set {
        std::optional<Guid> classGuid;       // sets made by CreateDeviceInfoList
        std::vector<std::uint32_t> snapshot; // devInst of the devices seen by GetClassDevs
        std::vector<Element> elements;       // created by CreateDeviceInfo
    };

    // Records the call and decides whether it is made to fail.
    DeviceCallRecord& Begin(DeviceCallRecord record);
    std::optional<unsigned long> InjectedFailure(const DeviceCallRecord& record);
    bool Succeed(DeviceCallRecord& record);
    bool Failed(DeviceCallRecord& record, unsigned long error);
    Set* FindSet(DeviceInfoSet set);
    // The set a call on `set` works on; null, the failure recorded, when the
    // call is made to fail or `set` is no open set.
    Set* SetOfCall(DeviceCallRecord& record, DeviceInfoSet set);
    SimDevice* FindByDevInst(std::uint32_t devInst);
    Element* FindElement(Set& set, std::uint32_t devInst);
    std::optional<InfClass> ReadInfClass(const std::wstring& infPath);

    SimFileSystem& m_files;
    std::vector<SimDevice> m_devices;
    std::map<DeviceInfoSet, Set> m_sets;
    std::vector<DeviceFailure> m_failures;
    std::map<DeviceCall, int> m_callCounts;
    std::map<std::pair<DeviceCall, unsigned long>, int> m_valueCallCounts;
    DeviceInfoSet m_nextSet = 0x1000;
    std::uint32_t m_nextDevInst = 1;
    std::map<std::wstring, int> m_nextInstanceNumber; // per generated enumerator, e.g. ROOT\MEDIA
};

} // namespace platform::sim
