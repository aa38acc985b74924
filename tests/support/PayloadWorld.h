#pragma once
// A setup program on a simulated machine with its payload archive beside it, as
// a vendor ships it: "C:\Setup Disk\setup.exe", "version", "data\data.rar".
// The archive is a real RAR archive and the worker really unpacks it.

#include "setup/InstallState.h"
#include "setup/resource.h"
#include "support/RarEntries.h"
#include "support/SetupWorld.h"
#include "ui/Dialog.h"
#include "tools/rar/RarWriter.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class PayloadWorld : public SetupWorld {
protected:
    static constexpr const wchar_t* kSetupFolder = L"C:\\Setup Disk\\";
    // Ticks of the extraction dialog's 3-millisecond timer.
    static constexpr unsigned Ticks(unsigned count) { return count * 3; }

    // Shows `dialog` until the program ends; its exit status. The program ends
    // at once, which on the simulated machine is an exception.
    static int RunUntilExit(ui::CDialog& dialog)
    {
        try {
            dialog.DoModal();
        } catch (const platform::sim::ProcessExit& exit) {
            return exit.status;
        }
        ADD_FAILURE() << "the program did not end";
        return 0;
    }

    PayloadWorld() { machine.system.modulePath = std::wstring(kSetupFolder) + L"setup.exe"; }

    std::wstring WorkFolder() const { return machine.system.tempPath + L"SETUP\\"; }
    std::wstring PayloadFolder() const { return WorkFolder() + L"data\\"; }

    // Adds a file below the archive's top folder "data" (path with '/').
    void AddPayloadFile(const std::string& path, const std::string& bytes, bool readOnly = false)
    {
        AddEntry("data/" + path, bytes, readOnly);
    }
    // Adds an entry outside "data", as an archive may carry.
    void AddEntry(const std::string& path, const std::string& bytes, bool readOnly = false)
    {
        m_entries.push_back(File(path, bytes, readOnly));
    }
    void AddFolderEntry(const std::string& path) { m_entries.push_back(Folder(path)); }
    void AddInfo(std::wstring_view text) { AddPayloadFile("info", Utf16Catalog(text)); }

    // Writes "data\data.rar" beside the program.
    void ShipPayload()
    {
        machine.files.AddFile(std::wstring(kSetupFolder) + L"data\\data.rar",
                              rarpack::WriteArchive(m_entries, rarpack::Format::Rar5));
    }

    // Real time: the worker is a real thread. The bound keeps a broken test from
    // hanging; it measures nothing.
    static void WaitForPayloadReady()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (g_bPayloadReady.load(std::memory_order_acquire) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                FAIL() << "the unpacking worker did not finish";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The user waits while the payload is unpacked: the dialog closes on the
    // first cycle end after the worker is done.
    void ExtractionRuns()
    {
        ui.Then(IDD_EXTRACT, [](Screen& s) {
            WaitForPayloadReady();
            s.Advance(Ticks(201));
            EXPECT_TRUE(s.Ended());
        });
    }

    // The worker stops on a failure and shows `message`, which the user
    // answers with OK; then the dialog closes as in ExtractionRuns.
    void ExtractionRunsAfterWorkerMessage(const std::wstring& message)
    {
        ui.Then(IDD_EXTRACT, [message](Screen& s) {
            EXPECT_EQ(s.WaitForWorkerMessageBox(), message);
            s.AnswerWorkerMessageBox(ui::kIdOk);
            WaitForPayloadReady();
            s.Advance(Ticks(201));
            EXPECT_TRUE(s.Ended());
        });
    }

    // After a failed unpacking: "Extract setup files Failed!", the program
    // ends with status -1, and `menu` is never shown.
    void ExpectPreparationFailsBefore(ui::CDialog& menu)
    {
        ui.Then(ui::headless::kMessageBox, [](Screen& s) {
            EXPECT_EQ(s.Text(ui::kMessageBoxTextId), L"Extract setup files Failed!");
            s.Click(ui::kIdOk);
        });
        EXPECT_EQ(RunUntilExit(menu), -1);
        EXPECT_EQ(ui.DialogsShown(), std::vector<int>{IDD_EXTRACT}) << "the menu is never shown";
    }

    // The payload is unpacked and the menu comes up; the user presses `button`.
    void StartOnMenu(int button)
    {
        ShipPayload();
        ExtractionRuns();
        ui.Then(IDD_SETUP_DIALOG, [button](Screen& s) { s.Click(button); });
    }

    // The payload is unpacked and the menu comes up; `step` acts on it, then
    // the user closes it by its close box.
    void OnMenuThenClose(const ui::headless::Step& step)
    {
        ShipPayload();
        ExtractionRuns();
        ui.Then(IDD_SETUP_DIALOG, [step](Screen& s) {
            step(s);
            s.CloseBox();
        });
    }

private:
    std::vector<rarpack::Entry> m_entries;
};

} // namespace testing_support
