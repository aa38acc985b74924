#include "setup/CardDetection.h"

#include "platform/FixedString.h"
#include "platform/Machine.h"

#include <cstdio>
#include <memory>

namespace {

constexpr std::size_t kNameCapacity = 128;

// The driver's interface carries a handle in 4 bytes (four handles in 16). A
// kernel handle keeps its meaning in its low 32 bits (Windows guarantees that
// for sharing handles with 32-bit code), so the value is passed as such.
std::uint32_t HandleValue(platform::KernelHandle handle) { return static_cast<std::uint32_t>(handle); }

} // namespace

CDeviceControl::CDeviceControl()
    : m_hDevice(platform::kInvalidHandle), m_hEvent(platform::kNullHandle), m_hEvents{}, m_dwInfoWord(0), m_infoBlock{}
{
}

CDeviceControl::~CDeviceControl()
{
    CloseEvents();
    CloseDevice();
}

void CDeviceControl::CloseEvents()
{
    platform::IDeviceIo& io = platform::DeviceIo();
    for (platform::KernelHandle& event : m_hEvents) {
        if (event != platform::kNullHandle) {
            io.CloseHandle(event);
            event = platform::kNullHandle;
        }
    }
    if (m_hEvent != platform::kNullHandle) {
        io.CloseHandle(m_hEvent);
        m_hEvent = platform::kNullHandle;
    }
}

void CDeviceControl::CloseDevice()
{
    if (m_hDevice != platform::kInvalidHandle) {
        platform::DeviceIo().CloseHandle(m_hDevice);
        m_hDevice = platform::kInvalidHandle;
    }
}

bool CDeviceControl::Open(const std::wstring& name)
{
    CloseDevice();
    platform::FixedWString<kNameCapacity> deviceName;
    if (!deviceName.AssignWhole(name)) {
        return false; // a name cut short would open another device
    }
    // Synchronous: no overlapped flag, so every control call waits for the driver.
    m_hDevice = platform::DeviceIo().CreateFileHandle(
        deviceName.Str(), platform::kGenericRead | platform::kGenericWrite,
        platform::kFileShareRead | platform::kFileShareWrite, platform::kOpenExisting, 0);
    if (m_hDevice == platform::kInvalidHandle) {
        return false;
    }
    SetupEvents();
    QueryInfo();
    return true;
}

void CDeviceControl::SetupEvents()
{
    CloseEvents();
    platform::IDeviceIo& io = platform::DeviceIo();

    // Four auto-reset events, not signalled; their handles go to the driver in
    // this order. The results of these calls are not looked at.
    std::array<std::uint32_t, 4> handed{};
    for (std::size_t i = 0; i < m_hEvents.size(); ++i) {
        m_hEvents[i] = io.CreateEventHandle(false, false);
        handed[i] = HandleValue(m_hEvents[i]);
    }
    std::uint32_t unused = 0;
    unsigned long returned = 0;
    io.DeviceIoControl(m_hDevice, kIoctlSetEvents, handed.data(), sizeof(handed), &unused, sizeof(unused), &returned);

    m_hEvent = io.CreateEventHandle(false, false);
    const std::uint32_t single = HandleValue(m_hEvent);
    io.DeviceIoControl(m_hDevice, kIoctlSetEvent, &single, sizeof(single), &unused, sizeof(unused), &returned);
}

void CDeviceControl::QueryInfo()
{
    platform::IDeviceIo& io = platform::DeviceIo();
    const std::uint32_t zero = 0;
    unsigned long returned = 0;

    std::uint32_t word = 0;
    io.DeviceIoControl(m_hDevice, kIoctlQueryInfoWord, &zero, sizeof(zero), &word, sizeof(word), &returned);
    m_dwInfoWord = word;

    std::array<std::uint32_t, 4> block{};
    io.DeviceIoControl(m_hDevice, kIoctlQueryInfoBlock, &zero, sizeof(zero), block.data(), sizeof(block), &returned);
    m_infoBlock = block;
}

bool DetectCaptureCard()
{
    bool present = false;
    for (int card = 0; card < kCardProbeCount; ++card) {
        // One object per probe, on the heap; its destructor closes the device
        // object and the events again.
        auto probe = std::make_unique<CDeviceControl>();
        wchar_t name[kNameCapacity] = {};
        std::swprintf(name, kNameCapacity, L"\\\\.\\VID1204%d", card);
        if (probe->Open(name)) {
            present = true; // and on: every number is probed
        }
    }
    return present;
}
