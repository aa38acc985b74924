// The simulated device objects hand every control code to the driver the test
// put behind them, and DeviceIoControl reports that driver's answer as Windows
// does: its error as the last-error code, its byte count as the bytes returned.

#include "platform/sim/SimDeviceIo.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>

namespace {

using platform::sim::ControlHandler;
using platform::sim::ControlReply;
using platform::sim::ControlRequest;
using platform::sim::SimDeviceIo;

// Both tests add the device object and open it under this one constant, so the open finds the
// object that carries the test's driver.
constexpr const wchar_t* kName = L"\\\\.\\Device0";

struct ReplyCase {
    const char* name;
    std::optional<ControlReply> reply; // nothing: the device object has no driver
    bool result;
    unsigned long lastError;
    unsigned long bytesReturned;
};

class SimDeviceReplies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(SimDeviceReplies, ReachTheCallerAsTheDriverGaveThem)
{
    const ReplyCase& c = GetParam();
    SimDeviceIo io;
    ControlHandler driver;
    // In the no_driver row this block is skipped, and the handler goes to AddDeviceObject
    // default-constructed, which is how a device object without a driver is set up.
    if (c.reply) {
        driver = [&c](const ControlRequest& request) {
            // The driver fills exactly as many bytes as it reports: three in the answering row,
            // within the 8-byte output, and none in the failing row, where the memset has length
            // 0.
            std::memset(request.output, 'x', c.reply->written);
            return *c.reply;
        };
    }
    io.AddDeviceObject(kName, driver);
    const platform::KernelHandle device = io.CreateFileHandle(kName, 0, 0, platform::kOpenExisting, 0);
    std::array<char, 8> output{};
    // No row expects 99, so the 0 expected in the failing rows also proves that the call wrote the
    // count and did not leave it alone.
    unsigned long returned = 99;
    EXPECT_EQ(io.DeviceIoControl(device, 0x1234, nullptr, 0, output.data(), 8, &returned), c.result);
    EXPECT_EQ(io.lastError, c.lastError);
    EXPECT_EQ(returned, c.bytesReturned);
    // This has to stop the test on a mismatch, since the next line indexes the first recorded
    // call.
    ASSERT_EQ(io.ControlCalls().size(), 1u);
    EXPECT_EQ(io.ControlCalls()[0].result, c.result);
}

INSTANTIATE_TEST_SUITE_P(Replies, SimDeviceReplies,
                         ::testing::Values(ReplyCase{"no_driver", std::nullopt, false,
                                                     platform::sim::kErrorInvalidFunction, 0},
                                           ReplyCase{"driver_fails", ControlReply{platform::kErrorNotSupported, 0},
                                                     false, platform::kErrorNotSupported, 0},
                                           ReplyCase{"driver_answers", ControlReply{platform::kErrorSuccess, 3}, true,
                                                     platform::kErrorSuccess, 3}),
                         [](const ::testing::TestParamInfo<ReplyCase>& info) { return info.param.name; });

TEST(SimDeviceRequests, TheDriverGetsTheCodeAndTheCallersBuffersAsGiven)
{
    SimDeviceIo io;
    std::optional<ControlRequest> seen;
    io.AddDeviceObject(kName, [&seen](const ControlRequest& request) {
        // The copy outlives the call, and its pointers still name the two arrays below, so the
        // addresses can be compared afterwards.
        seen = request;
        return ControlReply{};
    });
    const platform::KernelHandle device = io.CreateFileHandle(kName, 0, 0, platform::kOpenExisting, 0);
    // The input has 6 bytes and the output 10, so a handler given the two sizes or buffers the
    // wrong way round would be noticed.
    const std::array<char, 6> input{};
    std::array<char, 10> output{};
    unsigned long returned = 0;
    ASSERT_TRUE(io.DeviceIoControl(device, 0x222010, input.data(), 6, output.data(), 10, &returned));
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->code, 0x222010u);
    EXPECT_EQ(seen->input, input.data());
    EXPECT_EQ(seen->inputSize, 6u);
    EXPECT_EQ(seen->output, output.data());
    EXPECT_EQ(seen->outputSize, 10u);
}

} // namespace
