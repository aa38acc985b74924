#pragma once
// Capture card detection: a card counts as present when its device
// object "\\.\VID1204n" opens. Each probe goes through a CDeviceControl, which
// owns one opened device object, the five events handed to its driver and the
// driver's two answers.

#include "platform/Devices.h"

#include <array>
#include <cstdint>
#include <string>

// Device control codes of the card driver: device type 0x22, buffered, any access.
inline constexpr unsigned long kIoctlSetEvents = 0x222008;      // function 0x802: four events, 16 bytes in
inline constexpr unsigned long kIoctlSetEvent = 0x22200C;       // function 0x803: one event, 4 bytes in
inline constexpr unsigned long kIoctlQueryInfoBlock = 0x222010; // function 0x804: 16 bytes out
inline constexpr unsigned long kIoctlQueryInfoWord = 0x222014;  // function 0x805: 4 bytes out

// The card numbers probed: 0 to 7.
inline constexpr int kCardProbeCount = 8;

class CDeviceControl {
public:
    CDeviceControl();
    virtual ~CDeviceControl();
    CDeviceControl(const CDeviceControl&) = delete;
    CDeviceControl& operator=(const CDeviceControl&) = delete;

    // Opens the device object (closing one held before), hands its driver the
    // events and queries it. True when it opened, whatever the driver answered.
    bool Open(const std::wstring& name);
    void SetupEvents();
    void QueryInfo();

    platform::KernelHandle m_hDevice;
    platform::KernelHandle m_hEvent;
    std::array<platform::KernelHandle, 4> m_hEvents;
    std::uint32_t m_dwInfoWord;
    std::array<std::uint32_t, 4> m_infoBlock;

private:
    void CloseEvents();
    void CloseDevice();
};

// True when at least one of the device objects of cards 0 to 7 opens. All eight
// are probed; nothing is shown.
bool DetectCaptureCard();
