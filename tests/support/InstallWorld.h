#pragma once
// The install sequences as a user runs them: a setup program with a payload of
// the three products beside it on a simulated machine with a capture card and
// the fixed disks C and D. A test queues what the user does on each page, runs
// the main menu and looks at what the machine holds afterwards.
//
// Every payload file holds a text naming where it came from, so a copy tells
// which payload file it is ("dvr\dvr.exe", "orvanta\Portuguese\orvanta.ocx").

#include "setup/Languages.h"
#include "setup/MainMenuDialog.h"
#include "support/PayloadWorld.h"
#include "support/SimCard.h"
#include "support/UserFolders.h"

#include <cwctype>
#include <string>
#include <vector>

namespace testing_support {

using ui::headless::kMessageBox;

// The payload folder of a language: its display name ("Simplified Chinese").
inline std::string LanguageFolder(int language) { return platform::WideToUtf8(LanguageByIndex(language).displayName); }

class InstallWorld : public PayloadWorld {
protected:
    InstallWorld()
    {
        // The sequences run inside the started program, which has COM.
        machine.system.StartCom();
        machine.deviceIo.AddDeviceObject(L"\\\\.\\VID12040", SimCard{});
        machine.drives.Add(L'D', platform::DriveType::Fixed, 500ull << 30, 200ull << 30);
        AddInfo(L"[version]\n");
        ChooseLanguage(0);
    }

    // What the language dialog would have stored; English unless a test
    // chooses another.
    static void ChooseLanguage(int index)
    {
        g_nLanguage = index;
        g_szLanguageName = LanguageByIndex(index).displayName;
    }

    // The payload text of a file: its path below the payload folder.
    static std::string Origin(const std::string& path) { return "payload " + path; }

    void AddOriginFile(const std::string& path) { AddPayloadFile(path, Origin(path)); }

    // "dvr\file" naming `entries` (CRLF lines) and each entry that is a plain
    // file name or below "bmp" or "help", plus the per-language browser-control
    // files the recorder copies beside itself.
    void AddRecorderPayload(const std::vector<std::string>& entries = RecorderEntries())
    {
        std::string list;
        for (const std::string& entry : entries) {
            list += entry + "\r\n";
        }
        AddPayloadFile("dvr/file", list);
        for (const std::string& entry : entries) {
            if (entry != "file" && !entry.empty() && entry.find("..") == std::string::npos &&
                entry.find(':') == std::string::npos && entry.front() != '\\' && entry.front() != '/') {
                AddOriginFile("dvr/" + Slashes(entry));
            }
        }
        AddBrowserControlPayload({"orvanta.ocx", "orvanta.exe", "index.htm"});
    }

    static std::vector<std::string> RecorderEntries()
    {
        return {"dvr.exe",
                "uninstall.exe",
                "english.chm",
                "portuguese.chm",
                "sim_chinese.chm",
                "tra_chinese.chm",
                "bmp\\background.bmp",
                "help\\english.htm",
                "file"};
    }

    // "lumaris\file" with the client, its uninstaller and a readme, the list's
    // own client and one client per language.
    void AddClientPayload()
    {
        AddPayloadFile("lumaris/file", "Lumaris.exe\r\nuninstall.exe\r\nreadme.txt\r\nfile\r\n");
        for (const char* name : {"Lumaris.exe", "uninstall.exe", "readme.txt"}) {
            AddOriginFile(std::string("lumaris/") + name);
        }
        for (int language = 0; language < kLanguageCount; ++language) {
            AddOriginFile("lumaris/" + LanguageFolder(language) + "/Lumaris.exe");
        }
    }

    void AddBrowserControlPayload(const std::vector<std::string>& names = {"orvanta.ocx"})
    {
        for (int language = 0; language < kLanguageCount; ++language) {
            for (const std::string& name : names) {
                AddOriginFile("orvanta/" + LanguageFolder(language) + "/" + name);
            }
        }
    }

    // --- what the user does ------------------------------------------------------

    // A button of a page; the menu stays hidden behind every page.
    void OnPage(int page, int button)
    {
        ui.Then(page, [this, button](Screen& s) {
            EXPECT_FALSE(menu.IsWindowVisible()) << "the menu is hidden during a sequence";
            s.Click(button);
        });
    }
    void RecordPageUnticks(const std::vector<int>& rows)
    {
        ui.Then(IDD_RECORD, [rows](Screen& s) {
            for (const int row : rows) {
                s.TickListRow(IDC_DRIVE_LIST, row);
            }
            s.Click(ui::kIdOk);
        });
    }
    void DirPageChoosesNtsc()
    {
        ui.Then(IDD_DIR, [](Screen& s) {
            s.Click(IDC_NTSC);
            s.Click(ui::kIdOk);
        });
    }
    void CopyPageCompletes()
    {
        ui.Then(IDD_COPY, [this](Screen& s) {
            EXPECT_FALSE(menu.IsWindowVisible());
            s.Advance(Ticks(201));
            EXPECT_TRUE(s.Ended());
        });
    }
    // The close box, then OK in the question.
    void CopyPageLeaves()
    {
        ui.Then(IDD_COPY, [](Screen& s) {
            s.Advance(Ticks(20));
            s.CloseBox();
        });
        ui.Then(kMessageBox, [](Screen& s) { s.Click(ui::kIdOk); });
    }
    void FinishPage() { OnPage(IDD_FINISH, ui::kIdCancel); }
    // The menu is back; the user closes it.
    void MenuShownAgainAndClosed()
    {
        ui.Then(IDD_SETUP_DIALOG, [](Screen& s) {
            EXPECT_TRUE(s.Visible());
            s.CloseBox();
        });
    }

    // Runs the menu through the queued steps; the menu's result.
    int RunMenu()
    {
        const int result = menu.DoModal();
        EXPECT_TRUE(ui.AllStepsTaken());
        return result;
    }

    // The client's or the browser control's whole sequence from the menu's
    // `button`: the destination page straight to the copy page, the finish
    // page, and the menu again, which the user closes.
    void InstallWithoutRecordPage(int button)
    {
        StartOnMenu(button);
        OnPage(IDD_DIR, ui::kIdOk);
        CopyPageCompletes();
        FinishPage();
        MenuShownAgainAndClosed();
        EXPECT_EQ(RunMenu(), ui::kIdCancel);
    }
    // The same with `language` chosen in the language dialog.
    void InstallWithoutRecordPage(int button, int language)
    {
        ChooseLanguage(language);
        InstallWithoutRecordPage(button);
    }

    // The templates shown after the menu first came up, in order.
    std::vector<int> PagesShown() const
    {
        std::vector<int> pages;
        for (const int id : ui.DialogsShown()) {
            if (id == IDD_DIR || id == IDD_RECORD || id == IDD_COPY || id == IDD_FINISH) {
                pages.push_back(id);
            }
        }
        return pages;
    }

    // --- what the machine holds -----------------------------------------------------

    // Nothing of a recorder or client install: no `folder`, no shortcut, no
    // Start-menu folder, nothing started.
    void ExpectNothingInstalledIn(const std::wstring& folder)
    {
        EXPECT_FALSE(machine.files.Exists(folder));
        EXPECT_TRUE(machine.shell.links.empty());
        EXPECT_FALSE(machine.files.Exists(kPrograms + L"\\DVR"));
        EXPECT_TRUE(machine.shell.executed.empty());
    }

    struct Shortcut {
        std::wstring link;
        std::wstring target;
    };
    // Exactly `shortcuts`, each to its target, with the install `folder` as
    // working folder and description.
    void ExpectShortcuts(const std::vector<Shortcut>& shortcuts, const std::wstring& folder)
    {
        for (const Shortcut& expected : shortcuts) {
            const auto* link = machine.shell.LinkAt(expected.link);
            ASSERT_NE(link, nullptr) << Narrow(expected.link);
            EXPECT_EQ(*link, (platform::sim::SimLink{expected.target, folder, folder})) << Narrow(expected.link);
        }
        EXPECT_EQ(machine.shell.links.size(), shortcuts.size());
    }

    std::string ContentsOf(const std::wstring& path) const
    {
        return machine.files.Contents(path).value_or("(missing)");
    }
    unsigned AttributesOf(const std::wstring& path) { return machine.files.GetAttributes(path).value_or(0); }

    // Every path below `folder` (lower case keys of the simulated disk).
    std::vector<std::wstring> PathsBelow(const std::wstring& folder) const
    {
        std::wstring prefix = folder + L"\\";
        for (wchar_t& c : prefix) {
            c = static_cast<wchar_t>(std::towlower(c));
        }
        std::vector<std::wstring> below;
        for (const std::wstring& path : machine.files.AllPaths()) {
            if (path.starts_with(prefix)) {
                below.push_back(path);
            }
        }
        return below;
    }

    CSetupDlg menu;

protected:
    // A list entry as a payload path: backslashes become slashes.
    static std::string Slashes(std::string path)
    {
        for (char& c : path) {
            if (c == '\\') {
                c = '/';
            }
        }
        return path;
    }
};

} // namespace testing_support
