/*
 * Drives a running program from outside, through posted messages, and judges it by what its
 * windows and its process show. One step opens the about box and dismisses it again; the other
 * starts a second copy and polls it until it ends. Both finish by looking at the dialog that was
 * up before, since neither may disturb it.
 */
#include "journeys/ProgramSteps.h"

#include <vector>

namespace journeys {

void CheckAboutBox(Context& context, const robot::Process& program, const Window& main, const std::wstring& caption,
                   const std::wstring& text)
{
    // The item's own text is not read here: Wine gives another process no
    // access to a window's system menu.
    log::Step("choose the about item of the system menu");
    // Posted rather than sent, so the robot goes on while the program is still busy showing the
    // box.
    main.Post(WM_SYSCOMMAND, kAboutCommand);
    Window about;
    // The condition also stores the window it finds, which the checks below then use.
    robot::WaitUntil(kEndTimeout, "the about box",
                     [&] { return static_cast<bool>(about = robot::OtherVisibleWindow(program.Id(), main)); });
    ExpectEq("about box caption", caption, about.Text());
    bool textShown = false;
    for (const Window& child : robot::ChildWindows(about))
        textShown = textShown || child.Text() == text;
    ExpectTrue(textShown, "the text " + robot::Quote(text) + " in the about box");
    context.Shots().Take(about, "about");
    robot::ClickPosted(about, IDOK);
    robot::WaitUntil(kEndTimeout, "the about box to close", [&] { return !about.Visible(); });
    // Being visible is not enough: a modal box disables its owner, so the dialog must be enabled
    // again too.
    ExpectTrue(main.Visible() && main.Enabled(), "the main dialog back in charge", main.Describe());
}

void CheckSecondCopyEndsSilently(Context& context, const std::wstring& exe, const robot::Process& first,
                                 const Window& firstDialog)
{
    log::Step("start a second " + robot::Utf8(first.Name()) + " while the first one shows its dialog");
    robot::Process& second = context.Start(exe);
    const std::string name = "the second " + robot::Utf8(second.Name()) + " (pid " + std::to_string(second.Id()) + ")";
    robot::Deadline deadline(kEndTimeout);
    int looks = 0;
    for (;;) {
        ++looks;
        std::vector<Window> windows = robot::VisibleTopLevelWindows(second.Id());
        if (!windows.empty()) {
            // Described before the screenshot is tried, because the window may vanish meanwhile
            // and the failure still has to name it.
            std::string shown = windows.front().Describe();
            try {
                context.Shots().Take(windows.front(), "second-copy-window");
            } catch (const robot::Failure&) {
                // The window may be gone already; the message below says what it was.
            }
            Fail(name + " showed a window: " + shown);
        }
        if (!second.Running())
            break;
        if (deadline.Passed())
            Fail(name + " did not end within " + std::to_string(kEndTimeout.count()) + " ms");
        robot::Sleep(robot::kPollInterval);
    }
    // The loop is left by break only once the process has ended, so there is an exit code to read
    // here.
    ExpectEq("exit code of " + name, 0, static_cast<long long>(*second.ExitCode()));
    log::Ok(name + " ended by itself with exit code 0 and no window (" + std::to_string(looks) + " looks)");
    ExpectTrue(first.Running(), "the first " + robot::Utf8(first.Name()) + " still running", "it ended");
    ExpectTrue(firstDialog.Visible(), "its dialog still shown", firstDialog.Describe());
}

} // namespace journeys
