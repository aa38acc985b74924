#pragma once
// The window timer behind a paced display. The extraction dialog, the copy
// page and the uninstaller's progress dialog each run one such timer on their
// own window; each keeps its own rule for what a tick does and when it ends.

#include "ui/Dialog.h"

// Each paced display counts this many ticks from an empty bar to a full one.
inline constexpr int kPacedTicks = 200;

class CPacedTimer {
public:
    // A timer `id` of `interval` milliseconds on `dialog`, not yet running.
    CPacedTimer(ui::CDialog& dialog, unsigned id, unsigned interval);

    // Starts the timer; one that runs already is stopped first, so a window
    // never gets the ticks of two.
    void Start();
    // Stops the timer when it runs.
    void Stop();

private:
    ui::CDialog& m_dialog;
    const unsigned m_nId;
    const unsigned m_nInterval;
    unsigned m_nTimer = 0; // the running timer's identifier, 0 when none runs
};
