/*
 * Simulates in memory the Windows calls that install devices, so that a program's steps can run
 * against a made-up device tree. Each call files a record before it looks for a planned failure,
 * then checks its arguments, acts, and ends in Succeed or Failed, which set lastError and the
 * record's outcome. Sets, found by handle, hold a snapshot of device numbers and elements that
 * CreateDeviceInfo made outside the tree. A new device becomes visible in this order: create the
 * set, create the element, give it hardware IDs, register it, which copies it into the tree, then
 * update the driver by hardware ID.
 */
#include "platform/sim/SimDeviceInstaller.h"

#include "platform/TextEncoding.h"
#include "platform/sim/SimFileSystem.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cwctype>

// Call records are written with designated initializers that name only what a
// call has; the other fields keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace platform::sim {

namespace {

// Folds case for comparisons and for the keys of infClasses, so whoever fills that map must use
// lower-case paths.
std::wstring Lower(std::wstring_view text)
{
    std::wstring lower(text);
    for (wchar_t& c : lower) {
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
    return lower;
}

std::wstring Upper(std::wstring_view text)
{
    std::wstring upper(text);
    for (wchar_t& c : upper) {
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    }
    return upper;
}

std::wstring Trim(std::wstring_view text)
{
    // The quote counts as blank, so a quoted INF value loses its quotes too. The carriage return
    // is here because ReadInfClass splits at the line feed alone.
    const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'"'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return std::wstring(text);
}

int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9') {
        return c - L'0';
    }
    if (c >= L'a' && c <= L'f') {
        return c - L'a' + 10;
    }
    if (c >= L'A' && c <= L'F') {
        return c - L'A' + 10;
    }
    // No digit has the value -1, so callers can test for a negative result.
    return -1;
}

// "{4d36e96c-e325-11ce-bfc1-08002be10318}"
std::optional<Guid> ParseGuid(std::wstring_view text)
{
    // Two braces, four dashes and 32 hex digits make 38 characters. With the length fixed here,
    // the loop below yields exactly 32 nibbles, which the fixed offsets further down rely on.
    if (text.size() != 38 || text.front() != L'{' || text.back() != L'}') {
        return std::nullopt;
    }
    std::vector<int> nibbles;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        // These are the places of the dashes, counted with the opening brace at 0: 1 + 8 = 9, then
        // 9 + 5 = 14, and so on.
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (text[i] != L'-') {
                return std::nullopt;
            }
            continue;
        }
        const int digit = HexDigit(text[i]);
        if (digit < 0) {
            return std::nullopt;
        }
        nibbles.push_back(digit);
    }
    // Puts nibbles together in reading order, the first one highest. For the GUID above, value(0,
    // 8) gives 0x4d36e96c and value(8, 4) gives 0xe325.
    const auto value = [&](std::size_t from, std::size_t count) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < count; ++i) {
            v = (v << 4) | static_cast<std::uint32_t>(nibbles[from + i]);
        }
        return v;
    };
    Guid guid;
    guid.data1 = value(0, 8);
    guid.data2 = static_cast<std::uint16_t>(value(8, 4));
    guid.data3 = static_cast<std::uint16_t>(value(12, 4));
    // The last two groups of the text run on as eight single bytes from nibble 16. In the example
    // data4[0] is 0xbf, data4[1] is 0xc1 and data4[2] is 0x08.
    for (std::size_t i = 0; i < 8; ++i) {
        guid.data4[i] = static_cast<std::uint8_t>(value(16 + 2 * i, 2));
    }
    return guid;
}

} // namespace

// --- device tree ---------------------------------------------------------------------

SimDevice& SimDeviceInstaller::AddDevice(std::wstring instanceId, std::optional<std::string> hardwareIds,
                                         Guid classGuid, std::wstring className, bool present)
{
    SimDevice device;
    device.instanceId = std::move(instanceId);
    device.hardwareIds = std::move(hardwareIds);
    device.classGuid = classGuid;
    device.className = std::move(className);
    device.present = present;
    // AddDevice and CreateDeviceInfo draw from the same counter, so a number names one device
    // whether it lies in the tree or still in a set. Lookups by devInst depend on that.
    device.devInst = m_nextDevInst++;
    m_devices.push_back(std::move(device));
    return m_devices.back();
}

// Ignores case and also finds devices that are not present. Elements not yet registered are not
// seen, since only the tree is searched.
const SimDevice* SimDeviceInstaller::FindDevice(const std::wstring& instanceId) const
{
    for (const SimDevice& device : m_devices) {
        if (Lower(device.instanceId) == Lower(instanceId)) {
            return &device;
        }
    }
    return nullptr;
}

std::vector<const SimDevice*> SimDeviceInstaller::DevicesWithHardwareId(std::wstring_view id) const
{
    std::vector<const SimDevice*> found;
    for (const SimDevice& device : m_devices) {
        // A device without the property is skipped; that differs from one whose property is there
        // but empty.
        if (!device.hardwareIds) {
            continue;
        }
        for (const std::wstring& text : platform::SplitMultiString(*device.hardwareIds)) {
            if (Lower(text) == Lower(id)) {
                found.push_back(&device);
                // Stops at the first match, so a device that lists the same ID twice is returned
                // once.
                break;
            }
        }
    }
    return found;
}

std::vector<DeviceCall> SimDeviceInstaller::CallKinds() const
{
    std::vector<DeviceCall> kinds;
    for (const DeviceCallRecord& record : calls) {
        kinds.push_back(record.call);
    }
    return kinds;
}

DeviceCallRecord& SimDeviceInstaller::Begin(DeviceCallRecord record)
{
    calls.push_back(std::move(record));
    return calls.back();
}

// Decides whether a planned failure hits this call. It counts the call as a side effect, so it
// must run exactly once per call, and after the record's call and value are filled in.
std::optional<unsigned long> SimDeviceInstaller::InjectedFailure(const DeviceCallRecord& record)
{
    const int count = ++m_callCounts[record.call];
    // Counted apart from the plain count, so a plan can say "the second call with this value". If
    // calls come with values 1, 2, 1, a failure with value 1 and occurrence 2 hits the third call.
    const int valueCount = ++m_valueCallCounts[{record.call, record.value}];
    for (const DeviceFailure& failure : m_failures) {
        if (failure.call != record.call) {
            continue;
        }
        if (failure.value && *failure.value != record.value) {
            continue;
        }
        const int seen = failure.value ? valueCount : count;
        // Occurrence counts from 1, and 0 means every matching call. The first plan that matches
        // wins, so the order of m_failures matters.
        if (failure.occurrence == 0 || failure.occurrence == seen) {
            return failure.error;
        }
    }
    return std::nullopt;
}

// Clears lastError as well, so an error from an earlier call does not outlast a success.
bool SimDeviceInstaller::Succeed(DeviceCallRecord& record)
{
    lastError = kErrorSuccess;
    record.result = true;
    record.error = lastError;
    return true;
}

// Returns false so that a call can report and leave in one statement. Calls that return a handle
// or a pointer ignore the result and return their own invalid value.
bool SimDeviceInstaller::Failed(DeviceCallRecord& record, unsigned long error)
{
    lastError = error;
    record.result = false;
    record.error = error;
    return false;
}

SimDeviceInstaller::Set* SimDeviceInstaller::FindSet(DeviceInfoSet set)
{
    const auto it = m_sets.find(set);
    return it == m_sets.end() ? nullptr : &it->second;
}

// The shared start of calls that work on a set. A planned failure is looked for before the handle
// is checked, so it wins even when the handle is bad. On nullptr the record is already complete
// and the caller just returns; a caller must not ask InjectedFailure again, or the call would
// count twice.
SimDeviceInstaller::Set* SimDeviceInstaller::SetOfCall(DeviceCallRecord& record, DeviceInfoSet set)
{
    if (const auto error = InjectedFailure(record)) {
        Failed(record, *error);
        return nullptr;
    }
    Set* found = FindSet(set);
    if (found == nullptr) {
        Failed(record, kErrorInvalidHandle);
    }
    return found;
}

SimDevice* SimDeviceInstaller::FindByDevInst(std::uint32_t devInst)
{
    for (SimDevice& device : m_devices) {
        if (device.devInst == devInst) {
            return &device;
        }
    }
    return nullptr;
}

// Searches only the elements created in this set, registered or not; devices of the snapshot are
// found through FindByDevInst.
SimDeviceInstaller::Element* SimDeviceInstaller::FindElement(Set& set, std::uint32_t devInst)
{
    for (Element& element : set.elements) {
        if (element.device.devInst == devInst) {
            return &element;
        }
    }
    return nullptr;
}

// Gets the class name, class GUID and service of an INF. An entry in infClasses goes before the
// disk, so a test can describe an INF without a file. Otherwise the text is scanned line by line
// without regard to sections, and the first usable value of each key counts. A missing service is
// accepted, a missing name or GUID is not.
std::optional<SimDeviceInstaller::InfClass> SimDeviceInstaller::ReadInfClass(const std::wstring& infPath)
{
    const auto known = infClasses.find(Lower(infPath));
    if (known != infClasses.end()) {
        return known->second;
    }
    std::string bytes;
    if (!m_files.ReadFile(infPath, bytes)) {
        return std::nullopt;
    }
    // An INF is UTF-16 with a byte-order mark or 8-bit text; the keys we read are ASCII.
    std::wstring text;
    if (StartsWithUtf16LeBom(bytes)) {
        text = DecodeUtf16Le(bytes.substr(kUtf16LeBom.size()));
    } else {
        // Widens byte by byte without decoding, which is enough for ASCII keys and values.
        text.assign(bytes.begin(), bytes.end());
    }
    InfClass result;
    bool haveName = false;
    bool haveGuid = false;
    std::size_t start = 0;
    // A last line without a line feed is still read: end becomes the text's size, start one more
    // than that, and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) {
            end = text.size();
        }
        const std::wstring line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t equals = line.find(L'=');
        if (equals == std::wstring::npos || line.starts_with(L";")) {
            continue;
        }
        const std::wstring key = Lower(Trim(line.substr(0, equals)));
        const std::wstring value = Trim(line.substr(equals + 1));
        if (key == L"class" && !haveName) {
            result.name = value;
            haveName = true;
        } else if (key == L"classguid" && !haveGuid) {
            // A GUID that does not parse leaves haveGuid false, so a later line may still supply
            // it.
            if (const auto guid = ParseGuid(value)) {
                result.guid = *guid;
                haveGuid = true;
            }
        } else if (key == L"addservice" && result.service.empty()) {
            // The service name is the part before the first comma; without a comma, find gives
            // npos and substr takes the whole value.
            result.service = Trim(value.substr(0, value.find(L',')));
        }
    }
    if (!haveName || !haveGuid) {
        return std::nullopt;
    }
    return result;
}

// --- the calls -----------------------------------------------------------------------------

bool SimDeviceInstaller::FindFile(const std::wstring& path)
{
    DeviceCallRecord& record = Begin({.call = DeviceCall::FindFile, .text = path});
    if (const auto error = InjectedFailure(record)) {
        return Failed(record, *error);
    }
    if (!m_files.Exists(path)) {
        return Failed(record, kErrorFileNotFound);
    }
    return Succeed(record);
}

DeviceInfoSet SimDeviceInstaller::GetClassDevs(unsigned flags)
{
    DeviceCallRecord& record = Begin({.call = DeviceCall::GetClassDevs, .value = flags});
    if (const auto error = InjectedFailure(record)) {
        Failed(record, *error);
        return kInvalidDeviceInfoSet;
    }
    // Checked after the planned failure, so a test can still inject another error for the same
    // flags.
    if ((flags & kDigcfAllClasses) == 0) {
        // Without a class GUID only all classes make sense.
        Failed(record, kErrorInvalidParameter);
        return kInvalidDeviceInfoSet;
    }
    Set set;
    for (const SimDevice& device : m_devices) {
        if (device.present || (flags & kDigcfPresent) == 0) {
            // Keeps numbers instead of pointers, so the list stays fixed while devices are added
            // to or removed from the tree.
            set.snapshot.push_back(device.devInst);
        }
    }
    const DeviceInfoSet handle = m_nextSet++;
    m_sets.emplace(handle, std::move(set));
    record.set = handle;
    Succeed(record);
    return handle;
}

bool SimDeviceInstaller::EnumDeviceInfo(DeviceInfoSet set, unsigned long index, DeviceInfoData& data)
{
    DeviceCallRecord& record = Begin({.call = DeviceCall::EnumDeviceInfo, .set = set, .value = index});
    Set* found = SetOfCall(record, set);
    if (found == nullptr) {
        return false;
    }
    if (data.size != kDeviceInfoDataSize) {
        return Failed(record, kErrorInvalidUserBuffer);
    }
    // Callers count up from 0 until this error: with three devices, indexes 0 to 2 succeed and 3
    // reports the end. Elements from CreateDeviceInfo are not enumerated.
    if (index >= found->snapshot.size()) {
        return Failed(record, kErrorNoMoreItems);
    }
    const SimDevice* device = FindByDevInst(found->snapshot[index]);
    // A device removed since the snapshot still keeps its place and number, but its class GUID
    // comes back as zeros.
    data.classGuid = device != nullptr ? device->classGuid : Guid{};
    data.devInst = found->snapshot[index];
    record.devInst = data.devInst;
    return Succeed(record);
}

bool SimDeviceInstaller::GetDeviceRegistryProperty(DeviceInfoSet set, const DeviceInfoData& data, unsigned property,
                                                   std::uint8_t* buffer, unsigned long bufferSize,
                                                   unsigned long* requiredSize)
{
    DeviceCallRecord& record = Begin({.call = DeviceCall::GetDeviceRegistryProperty,
                                      .set = set,
                                      .value = property,
                                      .size = bufferSize,
                                      .devInst = data.devInst,
                                      .requiredSizeGiven = requiredSize != nullptr});
    Set* found = SetOfCall(record, set);
    if (found == nullptr) {
        return false;
    }
    // A null buffer is allowed only with size 0, which is how a caller asks for the size it needs.
    if (data.size != kDeviceInfoDataSize || (buffer == nullptr && bufferSize != 0)) {
        return Failed(record, kErrorInvalidUserBuffer);
    }
    const SimDevice* device = nullptr;
    // A device must belong to this set, by snapshot or as an element. One that was in the snapshot
    // but has since left the tree ends as kErrorNoSuchDevinst below.
    if (std::find(found->snapshot.begin(), found->snapshot.end(), data.devInst) != found->snapshot.end()) {
        device = FindByDevInst(data.devInst);
    } else if (Element* element = FindElement(*found, data.devInst)) {
        device = &element->device;
    }
    if (device == nullptr) {
        return Failed(record, kErrorNoSuchDevinst);
    }
    if (property != kSpdrpHardwareId || !device->hardwareIds) {
        return Failed(record, kErrorInvalidData);
    }
    const std::string& bytes = *device->hardwareIds;
    // The size is told before the buffer is checked, because callers ask twice. For 20 bytes of
    // IDs, a call with size 0 fails with kErrorInsufficientBuffer but reports 20, and a second
    // call with 20 bytes gets the data.
    if (requiredSize != nullptr) {
        *requiredSize = static_cast<unsigned long>(bytes.size());
    }
    if (bufferSize < bytes.size()) {
        return Failed(record, kErrorInsufficientBuffer);
    }
    if (!bytes.empty()) {
        std::memcpy(buffer, bytes.data(), bytes.size());
    }
    return Succeed(record);
}

bool SimDeviceInstaller::DestroyDeviceInfoList(DeviceInfoSet set)
{
    DeviceCallRecord& record = Begin({.call = DeviceCall::DestroyDeviceInfoList, .set = set});
    if (const auto error = InjectedFailure(record)) {
        return Failed(record, *error);
    }
    // Elements that were never registered go with their set.
    if (m_sets.erase(set) == 0) {
        return Failed(record, kErrorInvalidHandle);
    }
    return Succeed(record);
}

bool SimDeviceInstaller::GetInfClass(const std::wstring& infPath, Guid& classGuid, wchar_t* className,
                                     unsigned long classNameCapacity)
{
    DeviceCallRecord& record = Begin({.call = DeviceCall::GetInfClass, .size = classNameCapacity, .text = infPath});
    if (const auto error = InjectedFailure(record)) {
        return Failed(record, *error);
    }
    const std::optional<InfClass> infClass = ReadInfClass(infPath);
    if (!infClass) {
        // ReadInfClass gives the same empty answer for a missing file and an unusable one; this
        // tells them apart.
        return Failed(record, m_files.Exists(infPath) ? kErrorInvalidData : kErrorFileNotFound);
    }
    // The capacity is in characters and includes the terminator, so "Ports" needs 6. The outputs
    // are untouched on any failure.
    if (infClass->name.size() + 1 > classNameCapacity) {
        return Failed(record, kErrorInsufficientBuffer);
    }
    classGuid = infClass->guid;
    std::copy(infClass->name.begin(), infClass->name.end(), className);
    className[infClass->name.size()] = L'\0';
    return Succeed(record);
}

DeviceInfoSet SimDeviceInstaller::CreateDeviceInfoList(const Guid& classGuid)
{
    DeviceCallRecord& record = Begin({.call = DeviceCall::CreateDeviceInfoList});
    if (const auto error = InjectedFailure(record)) {
        Failed(record, *error);
        return kInvalidDeviceInfoSet;
    }
    Set set;
    // Binds the set to one class, which CreateDeviceInfo then enforces. Sets from GetClassDevs
    // have none and take any class.
    set.classGuid = classGuid;
    const DeviceInfoSet handle = m_nextSet++;
    m_sets.emplace(handle, std::move(set));
    record.set = handle;
    Succeed(record);
    return handle;
}

bool SimDeviceInstaller::CreateDeviceInfo(DeviceInfoSet set, const std::wstring& deviceName, const Guid& classGuid,
                                          const wchar_t* description, unsigned flags, DeviceInfoData& data)
{
    DeviceCallRecord& record = Begin({.call = DeviceCall::CreateDeviceInfo,
                                      .set = set,
                                      .value = flags,
                                      .text = deviceName,
                                      .descriptionGiven = description != nullptr});
    Set* found = SetOfCall(record, set);
    if (found == nullptr) {
        return false;
    }
    if (data.size != kDeviceInfoDataSize) {
        return Failed(record, kErrorInvalidUserBuffer);
    }
    if (found->classGuid && !(*found->classGuid == classGuid)) {
        return Failed(record, 0xE0000203); // ERROR_CLASS_MISMATCH
    }
    std::wstring instanceId;
    if ((flags & kDicdGenerateId) != 0) {
        // ROOT\<NAME>\0000, ROOT\<NAME>\0001, ... as SetupAPI generates them.
        const std::wstring enumerator = L"ROOT\\" + Upper(deviceName);
        // A reference into the map, so the count lasts between calls, separately for each
        // upper-case name.
        int& number = m_nextInstanceNumber[enumerator];
        for (;; ++number) {
            wchar_t suffix[8];
            std::swprintf(suffix, 8, L"\\%04d", number);
            instanceId = enumerator + suffix;
            // Skips numbers already in the tree: if a test added ROOT\PORTS\0000, the first
            // generated ID is ROOT\PORTS\0001.
            if (FindDevice(instanceId) == nullptr) {
                break;
            }
        }
        // Moves past the number just given. The element is not in the tree yet, so FindDevice
        // would not stop a second call from taking it again.
        ++number;
    } else {
        instanceId = deviceName;
        if (FindDevice(instanceId) != nullptr) {
            return Failed(record, 0xE0000207); // ERROR_DEVINST_ALREADY_EXISTS
        }
    }
    Element element;
    element.device.instanceId = instanceId;
    element.device.classGuid = classGuid;
    element.device.devInst = m_nextDevInst++;
    // The device lives only in the set for now; enumeration and driver updates do not see it until
    // kDifRegisterDevice.
    found->elements.push_back(std::move(element));
    data.classGuid = classGuid;
    data.devInst = found->elements.back().device.devInst;
    record.devInst = data.devInst;
    return Succeed(record);
}

bool SimDeviceInstaller::SetDeviceRegistryProperty(DeviceInfoSet set, DeviceInfoData& data, unsigned property,
                                                   const std::uint8_t* buffer, unsigned long size)
{
    DeviceCallRecord record{.call = DeviceCall::SetDeviceRegistryProperty,
                            .set = set,
                            .value = property,
                            .size = size,
                            .devInst = data.devInst};
    // The bytes are copied by their given size, so embedded zeros survive. The record is filled
    // before it is filed, which lets it show the data even when the call fails.
    if (buffer != nullptr) {
        record.bytes.assign(reinterpret_cast<const char*>(buffer), size);
    }
    DeviceCallRecord& recorded = Begin(std::move(record));
    Set* found = SetOfCall(recorded, set);
    if (found == nullptr) {
        return false;
    }
    Element* element = FindElement(*found, data.devInst);
    // The set's own element goes before the tree. Registering copies the element, so hardware IDs
    // must be set before that step to reach the tree.
    SimDevice* device = element != nullptr ? &element->device : FindByDevInst(data.devInst);
    if (device == nullptr || data.size != kDeviceInfoDataSize) {
        return Failed(recorded, kErrorInvalidParameter);
    }
    if (property != kSpdrpHardwareId) {
        return Failed(recorded, kErrorInvalidData);
    }
    device->hardwareIds = recorded.bytes;
    return Succeed(recorded);
}

bool SimDeviceInstaller::CallClassInstaller(unsigned installFunction, DeviceInfoSet set, DeviceInfoData& data)
{
    DeviceCallRecord& record =
        Begin({.call = DeviceCall::CallClassInstaller, .set = set, .value = installFunction, .devInst = data.devInst});
    // Asks for the planned failure directly instead of through SetOfCall, because the WOW64 check
    // has to come before the handle check.
    if (const auto error = InjectedFailure(record)) {
        return Failed(record, *error);
    }
    if (inWow64) {
        return Failed(record, kErrorInWow64);
    }
    Set* found = FindSet(set);
    if (found == nullptr) {
        return Failed(record, kErrorInvalidHandle);
    }
    Element* element = FindElement(*found, data.devInst);
    if (installFunction == kDifRegisterDevice) {
        // Only an element created in this very set can be registered, and only once until it is
        // removed.
        if (element == nullptr || element->registered) {
            return Failed(record, kErrorInvalidParameter);
        }
        element->registered = true;
        SimDevice node = element->device;
        node.present = true;
        // The copy keeps its devInst, so the caller's DeviceInfoData goes on naming the same
        // device.
        m_devices.push_back(node);
        return Succeed(record);
    }
    if (installFunction == kDifRemove) {
        // Removal goes by number through the whole tree, so it works for devices from a snapshot
        // as well as for elements.
        const auto it = std::find_if(m_devices.begin(), m_devices.end(),
                                     [&](const SimDevice& device) { return device.devInst == data.devInst; });
        if (it == m_devices.end()) {
            return Failed(record, kErrorNoSuchDevinst);
        }
        m_devices.erase(it);
        if (element != nullptr) {
            // The element stays in its set and may be registered again.
            element->registered = false;
        }
        return Succeed(record);
    }
    return Failed(record, 0xE000020E); // ERROR_DI_DO_DEFAULT: nothing else is simulated
}

bool SimDeviceInstaller::UpdateDriverForPlugAndPlayDevices(const std::wstring& hardwareId, const std::wstring& infPath,
                                                           unsigned flags, bool* rebootRequired)
{
    DeviceCallRecord& record = Begin({.call = DeviceCall::UpdateDriverForPlugAndPlayDevices,
                                      .value = flags,
                                      .text = hardwareId,
                                      .infPath = infPath,
                                      .rebootFlagGiven = rebootRequired != nullptr});
    // Set ahead of the failure checks, so a test can have a call that fails and still asks for a
    // restart.
    if (requestReboot && rebootRequired != nullptr) {
        *rebootRequired = true;
    }
    if (const auto error = InjectedFailure(record)) {
        return Failed(record, *error);
    }
    if (inWow64) {
        return Failed(record, kErrorInWow64);
    }
    // An INF known only through infClasses counts as existing, in step with ReadInfClass.
    if (!m_files.Exists(infPath) && infClasses.find(Lower(infPath)) == infClasses.end()) {
        return Failed(record, kErrorFileNotFound);
    }
    const std::optional<InfClass> infClass = ReadInfClass(infPath);
    if (!infClass) {
        return Failed(record, kErrorInvalidData);
    }
    std::vector<std::uint32_t> updated;
    for (const SimDevice* device : DevicesWithHardwareId(hardwareId)) {
        // Devices that are not present do not count as matches, so if only such devices carry the
        // ID, the call fails with kErrorNoSuchDevinst unless updateSucceedsWithoutDevice is set.
        if (device->present) {
            updated.push_back(device->devInst);
        }
    }
    if (updated.empty() && !updateSucceedsWithoutDevice) {
        return Failed(record, kErrorNoSuchDevinst);
    }
    for (const std::uint32_t devInst : updated) {
        // Looked up again by number because DevicesWithHardwareId hands out const pointers.
        SimDevice* device = FindByDevInst(devInst);
        device->infPath = infPath;
        device->service = infClass->service;
        device->className = infClass->name;
        ++device->driverUpdates;
        // Runs after the device's fields are filled in, so the callback sees the new driver,
        // service and update count.
        if (driverStarted) {
            driverStarted(*device);
        }
    }
    return Succeed(record);
}

} // namespace platform::sim
