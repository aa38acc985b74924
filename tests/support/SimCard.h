#pragma once
// The capture card's driver as the tests model it, to put behind a simulated
// device object "\\.\VID1204n": it takes the detection's events and answers its
// two queries, buffered, with the sizes the real driver expects; or it rejects
// every control code while the device still opens.

#include "platform/sim/SimDeviceIo.h"
#include "setup/CardDetection.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testing_support {

struct SimCard {
    // False: every control code fails with `rejectError`.
    bool answers = true;
    unsigned long rejectError = platform::kErrorNotSupported;
    std::uint32_t infoWord = 0x00012040;
    std::array<std::uint32_t, 4> infoBlock{0x00012040, 0, 0, 0};

    platform::sim::ControlReply operator()(const platform::sim::ControlRequest& request) const
    {
        if (!answers) {
            return {rejectError};
        }
        switch (request.code) {
        case kIoctlSetEvents:
            return Takes(request, 16);
        case kIoctlSetEvent:
            return Takes(request, 4);
        case kIoctlQueryInfoWord:
            return Answers(request, &infoWord, sizeof(infoWord));
        case kIoctlQueryInfoBlock:
            return Answers(request, infoBlock.data(), sizeof(infoBlock));
        default:
            return {platform::sim::kErrorInvalidFunction};
        }
    }

private:
    // An event hand-over: exactly `inputSize` bytes in, room for a 4-byte count out.
    static platform::sim::ControlReply Takes(const platform::sim::ControlRequest& request, unsigned long inputSize)
    {
        if (request.inputSize != inputSize || request.outputSize < 4) {
            return {platform::kErrorInvalidParameter};
        }
        return {};
    }

    // A query: the answer's `size` bytes go out when they fit.
    static platform::sim::ControlReply Answers(const platform::sim::ControlRequest& request, const void* answer,
                                               unsigned long size)
    {
        if (request.output == nullptr || request.outputSize < size) {
            return {platform::kErrorInsufficientBuffer};
        }
        std::memcpy(request.output, answer, size);
        return {platform::kErrorSuccess, size};
    }
};

// The device object of card `number`, as the detection names it.
inline std::wstring CardName(int number) { return L"\\\\.\\VID1204" + std::to_wstring(number); }

// The names of the eight cards the detection probes, in its order.
inline std::vector<std::wstring> AllEightNames()
{
    std::vector<std::wstring> names;
    for (int n = 0; n < 8; ++n) {
        names.push_back(CardName(n));
    }
    return names;
}

} // namespace testing_support
