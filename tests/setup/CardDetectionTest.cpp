// Capture card detection against the simulated device objects.

#include "setup/CardDetection.h"
#include "support/SetupWorld.h"
#include "support/SimCard.h"

namespace {

using platform::sim::IoCall;
using platform::sim::IoCallRecord;
using namespace testing_support;

// Runs the capture card detection against simulated device objects and judges it by the recorded
// I/O calls, the handles left open and the message boxes. A test registers SimCard objects under
// device names, then calls DetectCaptureCard, which probes cards 0 to 7, or drives a
// CDeviceControl directly. A successful open leads to five events and four control calls, whose
// answers end up in the object's fields. Whether a card counts is decided by the open alone.
SimCard Answering(std::uint32_t word, std::array<std::uint32_t, 4> block)
{
    SimCard card;
    card.infoWord = word;
    card.infoBlock = block;
    return card;
}

SimCard Rejecting()
{
    SimCard card;
    card.answers = false;
    return card;
}

class CaptureCard : public SetupWorld {
protected:
    platform::sim::SimDeviceIo& io = machine.deviceIo;

    std::vector<IoCall> CallKinds() const
    {
        std::vector<IoCall> kinds;
        for (const IoCallRecord& record : io.calls) {
            kinds.push_back(record.call);
        }
        return kinds;
    }
};

TEST_F(CaptureCard, WithoutCardsAllEightOpensFailAndNothingIsShown)
{
    EXPECT_FALSE(DetectCaptureCard());
    EXPECT_EQ(io.OpenAttempts(), AllEightNames());
    EXPECT_TRUE(io.ControlCalls().empty());
    EXPECT_TRUE(ui.MessageBoxes().empty());
    EXPECT_EQ(io.OpenHandles(), 0u);
}

TEST_F(CaptureCard, EachDeviceObjectIsOpenedForReadingAndWritingSynchronously)
{
    DetectCaptureCard();
    for (const IoCallRecord& record : io.calls) {
        // With no card registered, each probe ends at its failed open. A record of another kind
        // stops the test before fields that belong to an open are read.
        ASSERT_EQ(record.call, IoCall::CreateFile);
        EXPECT_EQ(record.access, platform::kGenericRead | platform::kGenericWrite);
        EXPECT_EQ(record.share, platform::kFileShareRead | platform::kFileShareWrite);
        EXPECT_EQ(record.disposition, platform::kOpenExisting);
        EXPECT_EQ(record.flags, 0u) << "no overlapped flag, no attributes";
    }
}

TEST_F(CaptureCard, OnlyCardFiveCountsAndSixAndSevenAreStillProbed)
{
    // A hit at 5 must not end the loop: 6 and 7 are tried too, and the one card that opens
    // accounts for the four control calls.
    io.AddDeviceObject(CardName(5), SimCard{});
    EXPECT_TRUE(DetectCaptureCard());
    EXPECT_EQ(io.OpenAttempts(), AllEightNames());
    EXPECT_EQ(io.ControlCalls().size(), 4u);
    EXPECT_EQ(io.OpenHandles(), 0u) << "device and events closed again";
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(CaptureCard, NamesAreTheDecimalCardNumberRightAfterVid1204)
{
    io.AddDeviceObject(L"\\\\.\\VID12047", SimCard{});
    EXPECT_TRUE(DetectCaptureCard());
    // The good name has to go first, or the second detection would still succeed. The three others
    // are what a missing number, a separator or zero-padding would give.
    io.RemoveDeviceObject(L"\\\\.\\VID12047");
    io.AddDeviceObject(L"\\\\.\\VID1204", SimCard{});
    io.AddDeviceObject(L"\\\\.\\VID1204_0", SimCard{});
    io.AddDeviceObject(L"\\\\.\\VID120400", SimCard{});
    EXPECT_FALSE(DetectCaptureCard());
}

TEST_F(CaptureCard, NumbersEightAndAboveAreNeverProbed)
{
    // 8 lies just past the range, and the objects are really there, so a loop running one too far
    // would return true.
    for (int n : {8, 9, 10, 15, 80}) {
        io.AddDeviceObject(CardName(n), SimCard{});
    }
    EXPECT_FALSE(DetectCaptureCard());
    EXPECT_EQ(io.OpenAttempts(), AllEightNames());
}

TEST_F(CaptureCard, EveryProbeThatOpensHandsOverFiveEventsAndQueriesTwice)
{
    io.AddDeviceObject(CardName(0), Answering(0x1234, {1, 2, 3, 4}));
    io.AddDeviceObject(CardName(3), SimCard{});
    EXPECT_TRUE(DetectCaptureCard());

    const std::vector<IoCallRecord> control = io.ControlCalls();
    // Two opened cards times four calls. The assertion guards the indexing below, where probe 0
    // covers entries 0 to 3 and probe 1 covers 4 to 7.
    ASSERT_EQ(control.size(), 8u);
    for (std::size_t probe = 0; probe < 2; ++probe) {
        const IoCallRecord* calls = &control[probe * 4];
        EXPECT_EQ(calls[0].code, 0x222008u);
        // Four events in 16 bytes make 4 bytes for each handle; the fifth event travels alone in
        // the next call.
        EXPECT_EQ(calls[0].input.size(), 16u);
        EXPECT_EQ(calls[0].outputSize, 4u);
        ASSERT_EQ(calls[0].handedEventsOpen.size(), 4u);
        for (bool open : calls[0].handedEventsOpen) {
            EXPECT_TRUE(open) << "four events, open while the driver gets them";
        }
        EXPECT_EQ(calls[1].code, 0x22200Cu);
        EXPECT_EQ(calls[1].input.size(), 4u);
        EXPECT_EQ(calls[1].outputSize, 4u);
        ASSERT_EQ(calls[1].handedEventsOpen.size(), 1u);
        EXPECT_TRUE(calls[1].handedEventsOpen[0]);
        // Order matters here: the request with the 4-byte answer is sent before the one with the
        // 16-byte answer, although its code is the higher of the two.
        EXPECT_EQ(calls[2].code, 0x222014u);
        EXPECT_EQ(calls[2].input, std::string(4, '\0'));
        EXPECT_EQ(calls[2].outputSize, 4u);
        EXPECT_EQ(calls[3].code, 0x222010u);
        EXPECT_EQ(calls[3].input, std::string(4, '\0'));
        EXPECT_EQ(calls[3].outputSize, 16u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(calls[i].result);
            EXPECT_TRUE(calls[i].outputGiven);
        }
    }
    // Auto-reset events, not signalled: five per opened card.
    int events = 0;
    for (const IoCallRecord& record : io.calls) {
        if (record.call == IoCall::CreateEvent) {
            ++events;
            EXPECT_FALSE(record.manualReset);
            EXPECT_FALSE(record.initialState);
        }
    }
    EXPECT_EQ(events, 10);
    EXPECT_EQ(io.OpenHandles(), 0u);
}

TEST_F(CaptureCard, ACardThatRejectsEveryControlCodeStillCounts)
{
    // A failing control call neither ends the sequence nor turns the opened card into a miss.
    io.AddDeviceObject(CardName(2), Rejecting());
    EXPECT_TRUE(DetectCaptureCard());
    const std::vector<IoCallRecord> control = io.ControlCalls();
    ASSERT_EQ(control.size(), 4u) << "all four are still sent";
    for (const IoCallRecord& record : control) {
        EXPECT_FALSE(record.result);
    }
    EXPECT_EQ(io.OpenHandles(), 0u);
}

TEST_F(CaptureCard, ACardWhoseEventsCannotBeMadeStillCounts)
{
    io.AddDeviceObject(CardName(1), SimCard{});
    // Missing events do not stop the probe either: the control calls still go out, and the device
    // is closed afterwards.
    io.eventsFail = true;
    EXPECT_TRUE(DetectCaptureCard());
    EXPECT_EQ(io.ControlCalls().size(), 4u);
    EXPECT_EQ(io.OpenHandles(), 0u);
}

TEST_F(CaptureCard, EveryHandleIsClosedRightAfterItsProbe)
{
    io.AddDeviceObject(CardName(0), SimCard{});
    io.AddDeviceObject(CardName(6), SimCard{});
    DetectCaptureCard();
    // Between two opens everything of the previous probe is closed.
    std::size_t open = 0;
    // Keeps a running balance: a successful open or event adds one, a successful close takes one
    // off. Card 0 raises it to 6, and it must be back at 0 before the next name is opened. Names
    // that fail to open add nothing.
    for (const IoCallRecord& record : io.calls) {
        if (record.call == IoCall::CreateFile) {
            EXPECT_EQ(open, 0u) << "before opening " << platform::WideToUtf8(record.name);
        }
        if (record.result && (record.call == IoCall::CreateFile || record.call == IoCall::CreateEvent)) {
            ++open;
        }
        if (record.result && record.call == IoCall::CloseHandle) {
            --open;
        }
    }
    EXPECT_EQ(open, 0u);
}

TEST_F(CaptureCard, TheObjectStartsClosedWithNothingHeld)
{
    CDeviceControl control;
    // Two different empty values, as in Win32: CreateFile reports failure with the invalid handle,
    // CreateEvent with null.
    EXPECT_EQ(control.m_hDevice, platform::kInvalidHandle);
    EXPECT_EQ(control.m_hEvent, platform::kNullHandle);
    for (auto event : control.m_hEvents) {
        EXPECT_EQ(event, platform::kNullHandle);
    }
    EXPECT_EQ(control.m_dwInfoWord, 0u);
    EXPECT_EQ(control.m_infoBlock, (std::array<std::uint32_t, 4>{}));
}

TEST_F(CaptureCard, OpenKeepsTheAnswersAndTheDestructorClosesEventsThenTheDevice)
{
    io.AddDeviceObject(CardName(4), Answering(0xCAFE, {9, 8, 7, 6}));
    std::vector<platform::KernelHandle> held;
    {
        // The inner scope makes the destructor run while the test can still look at its calls.
        CDeviceControl control;
        ASSERT_TRUE(control.Open(CardName(4)));
        EXPECT_EQ(control.m_dwInfoWord, 0xCAFEu);
        EXPECT_EQ(control.m_infoBlock, (std::array<std::uint32_t, 4>{9, 8, 7, 6}));
        EXPECT_EQ(io.OpenHandles(), 6u);
        // Copied before the object goes, in the order the closes are expected: the array, the
        // single event, the device. Clearing the log then leaves just the destructor's calls in
        // it.
        held.assign(control.m_hEvents.begin(), control.m_hEvents.end());
        held.push_back(control.m_hEvent);
        held.push_back(control.m_hDevice);
        io.calls.clear();
    }
    std::vector<platform::KernelHandle> closed;
    for (const IoCallRecord& record : io.calls) {
        ASSERT_EQ(record.call, IoCall::CloseHandle);
        closed.push_back(record.handle);
    }
    EXPECT_EQ(closed, held);
    EXPECT_EQ(io.OpenHandles(), 0u);
}

TEST_F(CaptureCard, OpeningAgainClosesTheDeviceHeldBefore)
{
    io.AddDeviceObject(CardName(0), SimCard{});
    io.AddDeviceObject(CardName(1), SimCard{});
    CDeviceControl control;
    ASSERT_TRUE(control.Open(CardName(0)));
    const platform::KernelHandle first = control.m_hDevice;
    io.calls.clear();
    ASSERT_TRUE(control.Open(CardName(1)));
    ASSERT_FALSE(io.calls.empty());
    // Here the device is closed first, unlike in the destructor, where the events precede it.
    EXPECT_EQ(io.calls[0].call, IoCall::CloseHandle);
    EXPECT_EQ(io.calls[0].handle, first);
    // The events of the first open go before new ones are made.
    EXPECT_EQ(io.OpenEvents(), 5u);
}

TEST_F(CaptureCard, ADeviceThatDoesNotOpenLeavesTheObjectClosed)
{
    CDeviceControl control;
    EXPECT_FALSE(control.Open(CardName(0)));
    EXPECT_EQ(control.m_hDevice, platform::kInvalidHandle);
    EXPECT_EQ(io.calls.size(), 1u) << "no events without a device";
}

} // namespace
