#pragma once
// The simulated machine's device objects and the kernel calls that reach them.
//
// SimDeviceIo holds device objects such as "\\.\VID1204n": they open, hand
// each control code to the driver the test gave them, and record what they
// were sent. Every handle (device or event) is tracked until it is closed.

#include "platform/Devices.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform::sim {

// ERROR_INVALID_FUNCTION: what a control code fails with when the driver has
// no answer for it.
inline constexpr unsigned long kErrorInvalidFunction = 1;

// One control code as DeviceIoControl hands it to a device object's driver.
struct ControlRequest {
    unsigned long code = 0;
    const void* input = nullptr;
    unsigned long inputSize = 0;
    void* output = nullptr;
    unsigned long outputSize = 0;
};

// The driver's answer: the error the call fails with (kErrorSuccess when it
// succeeds) and the bytes it wrote to the output.
struct ControlReply {
    unsigned long error = kErrorSuccess;
    unsigned long written = 0;
};

// The driver behind one device object, which the test supplies: the simulated
// machine knows no driver's control codes.
using ControlHandler = std::function<ControlReply(const ControlRequest&)>;

enum class IoCall { CreateFile, CreateEvent, DeviceIoControl, CloseHandle };

struct IoCallRecord {
    IoCall call{};
    std::wstring name; // CreateFile
    unsigned long access = 0, share = 0, disposition = 0, flags = 0;
    bool manualReset = false, initialState = false; // CreateEvent
    KernelHandle handle = 0;                        // the handle made, used or closed
    unsigned long code = 0;                         // DeviceIoControl
    std::string input;                              // the input bytes
    unsigned long outputSize = 0;
    bool outputGiven = false;
    bool bytesReturnedGiven = false;
    // The input read as 32-bit handle values, and whether each named an open event then.
    std::vector<std::uint32_t> handedHandles;
    std::vector<bool> handedEventsOpen;
    bool result = false;
};

class SimDeviceIo : public IDeviceIo {
public:
    KernelHandle CreateFileHandle(const std::wstring& name, unsigned long access, unsigned long share,
                                  unsigned long disposition, unsigned long flagsAndAttributes) override;
    KernelHandle CreateEventHandle(bool manualReset, bool initialState) override;
    bool DeviceIoControl(KernelHandle device, unsigned long code, const void* input, unsigned long inputSize,
                         void* output, unsigned long outputSize, unsigned long* bytesReturned) override;
    bool CloseHandle(KernelHandle handle) override;

    // --- test set-up -------------------------------------------------------------
    // `name` as opened, e.g. "\\.\VID12045"; names match without regard to case.
    // Without a driver every control code fails with ERROR_INVALID_FUNCTION, as
    // on a device whose driver handles no control codes.
    void AddDeviceObject(const std::wstring& name, ControlHandler driver = {});
    void RemoveDeviceObject(const std::wstring& name);
    bool HasDeviceObject(const std::wstring& name) const;
    // Event creation fails (CreateEventW returns null).
    bool eventsFail = false;

    // --- inspection ----------------------------------------------------------------
    std::vector<IoCallRecord> calls;
    std::vector<std::wstring> OpenAttempts() const;
    std::vector<IoCallRecord> ControlCalls() const;
    std::size_t OpenHandles() const { return m_handles.size(); }
    std::size_t OpenEvents() const;
    unsigned long lastError = 0;

private:
    struct HandleInfo {
        bool event = false;
        std::wstring deviceKey;
    };
    static std::wstring Key(const std::wstring& name);

    std::map<std::wstring, ControlHandler> m_objects;
    std::map<KernelHandle, HandleInfo> m_handles;
    // Small multiples of four, as Windows hands them out: they survive being
    // passed as 32-bit values.
    KernelHandle m_nextHandle = 0x100;
};

} // namespace platform::sim
