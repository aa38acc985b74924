/*
 * Simulates opening, controlling and closing devices, with a table of device objects by name and a
 * table of open handles that files and events share. A test adds an object with a handler; an open
 * then ties a handle to the object's name, and DeviceIoControl follows that name back to the
 * handler. Results go to lastError and, with the arguments, to the list of calls. Unlike a handle,
 * an object can vanish while it is in use, so the name is looked up again for every control
 * request that has a valid device handle.
 */
#include "platform/sim/SimDeviceIo.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <utility>

// Call records are written with designated initializers that name only what a
// call has; the other fields keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace platform::sim {

// Device names match without regard to case, as the object manager compares them.
std::wstring SimDeviceIo::Key(const std::wstring& name)
{
    std::wstring key = name;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))); });
    return key;
}

// Adding a name again replaces its handler, and handles already open on that name reach the new
// one. An empty handler makes a device that can be opened but answers no control codes.
void SimDeviceIo::AddDeviceObject(const std::wstring& name, ControlHandler driver)
{
    m_objects[Key(name)] = std::move(driver);
}

// Open handles stay in the table and still have to be closed; control calls on them fail from now
// on. An unknown name is ignored.
void SimDeviceIo::RemoveDeviceObject(const std::wstring& name) { m_objects.erase(Key(name)); }

bool SimDeviceIo::HasDeviceObject(const std::wstring& name) const { return m_objects.count(Key(name)) != 0; }

// Lists names in call order as the caller spelled them, including failed opens and repeats, so a
// test can check which names were tried and in what order.
std::vector<std::wstring> SimDeviceIo::OpenAttempts() const
{
    std::vector<std::wstring> names;
    for (const IoCallRecord& record : calls) {
        if (record.call == IoCall::CreateFile) {
            names.push_back(record.name);
        }
    }
    return names;
}

std::vector<IoCallRecord> SimDeviceIo::ControlCalls() const
{
    std::vector<IoCallRecord> control;
    for (const IoCallRecord& record : calls) {
        if (record.call == IoCall::DeviceIoControl) {
            control.push_back(record);
        }
    }
    return control;
}

// Counts events that were created and not yet closed, so a test can detect a leak.
std::size_t SimDeviceIo::OpenEvents() const
{
    return static_cast<std::size_t>(
        std::count_if(m_handles.begin(), m_handles.end(), [](const auto& entry) { return entry.second.event; }));
}

// Opens by name alone. Access, share mode, disposition and flags are recorded for tests to inspect
// but do not affect the result.
KernelHandle SimDeviceIo::CreateFileHandle(const std::wstring& name, unsigned long access, unsigned long share,
                                           unsigned long disposition, unsigned long flagsAndAttributes)
{
    IoCallRecord record{.call = IoCall::CreateFile,
                        .name = name,
                        .access = access,
                        .share = share,
                        .disposition = disposition,
                        .flags = flagsAndAttributes};
    const auto object = m_objects.find(Key(name));
    if (object == m_objects.end()) {
        lastError = kErrorFileNotFound;
        record.handle = kInvalidHandle;
        calls.push_back(record);
        return kInvalidHandle;
    }
    // Values rise by 4 and are not reused after a close, so a stale handle stays invalid instead
    // of reaching a newer object.
    const KernelHandle handle = m_nextHandle;
    m_nextHandle += 4;
    // Stores the object's key, not its handler, so that a later removal or replacement is noticed.
    m_handles[handle] = HandleInfo{false, object->first};
    lastError = kErrorSuccess;
    record.handle = handle;
    record.result = true;
    calls.push_back(record);
    return handle;
}

KernelHandle SimDeviceIo::CreateEventHandle(bool manualReset, bool initialState)
{
    IoCallRecord record{.call = IoCall::CreateEvent, .manualReset = manualReset, .initialState = initialState};
    // Failure gives the null handle, whereas a failed open gives kInvalidHandle, the same
    // difference that Win32 has between CreateEvent and CreateFile.
    if (eventsFail) {
        lastError = kErrorNotEnoughMemory;
        calls.push_back(record);
        return kNullHandle;
    }
    const KernelHandle handle = m_nextHandle;
    m_nextHandle += 4;
    m_handles[handle] = HandleInfo{true, {}};
    lastError = kErrorSuccess;
    record.handle = handle;
    record.result = true;
    calls.push_back(record);
    return handle;
}

// Logs the request, checks the handle and passes the caller's own buffers to the handler. The
// record stays local until the outcome is known, so any calls the handler makes on this object are
// logged before it.
bool SimDeviceIo::DeviceIoControl(KernelHandle device, unsigned long code, const void* input, unsigned long inputSize,
                                  void* output, unsigned long outputSize, unsigned long* bytesReturned)
{
    IoCallRecord record{.call = IoCall::DeviceIoControl,
                        .handle = device,
                        .code = code,
                        .outputSize = outputSize,
                        .outputGiven = output != nullptr,
                        .bytesReturnedGiven = bytesReturned != nullptr};
    if (input != nullptr) {
        record.input.assign(static_cast<const char*>(input), inputSize);
    }
    // Reads the input as 4-byte values and notes for each whether it is an open event right now,
    // before the driver runs. A test can thus see that an event was still open when it was handed
    // over. The two lists run in parallel, and leftover bytes are ignored: 10 bytes give values at
    // offsets 0 and 4.
    for (std::size_t at = 0; at + 4 <= record.input.size(); at += 4) {
        std::uint32_t value = 0;
        // Copied because the bytes need not be aligned for a 32-bit read.
        std::memcpy(&value, record.input.data() + at, 4);
        record.handedHandles.push_back(value);
        const auto handed = m_handles.find(static_cast<KernelHandle>(value));
        record.handedEventsOpen.push_back(handed != m_handles.end() && handed->second.event);
    }
    const auto fail = [&](unsigned long error) {
        lastError = error;
        calls.push_back(record);
        return false;
    };
    // Cleared first, so that the failures below leave a count of 0.
    if (bytesReturned != nullptr) {
        *bytesReturned = 0;
    }
    const auto handle = m_handles.find(device);
    // An event handle is in the same table but has no device behind it, so it is refused like an
    // unknown one.
    if (handle == m_handles.end() || handle->second.event) {
        return fail(kErrorInvalidHandle);
    }
    const auto object = m_objects.find(handle->second.deviceKey);
    if (object == m_objects.end()) {
        return fail(kErrorFileNotFound); // the driver went away
    }
    if (!object->second) {
        return fail(kErrorInvalidFunction);
    }
    const ControlReply reply = object->second(
        {.code = code, .input = input, .inputSize = inputSize, .output = output, .outputSize = outputSize});
    // The handler's error becomes the last error as it is, and the count it reported is dropped.
    if (reply.error != kErrorSuccess) {
        return fail(reply.error);
    }
    if (bytesReturned != nullptr) {
        *bytesReturned = reply.written;
    }
    lastError = kErrorSuccess;
    record.result = true;
    calls.push_back(record);
    return true;
}

// Closes files and events alike. A second close of the same handle fails, and the log keeps that
// attempt too.
bool SimDeviceIo::CloseHandle(KernelHandle handle)
{
    IoCallRecord record{.call = IoCall::CloseHandle, .handle = handle};
    if (m_handles.erase(handle) == 0) {
        lastError = kErrorInvalidHandle;
        calls.push_back(record);
        return false;
    }
    lastError = kErrorSuccess;
    record.result = true;
    calls.push_back(record);
    return true;
}

} // namespace platform::sim
