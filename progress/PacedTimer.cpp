#include "progress/PacedTimer.h"

CPacedTimer::CPacedTimer(ui::CDialog& dialog, unsigned id, unsigned interval)
    : m_dialog(dialog), m_nId(id), m_nInterval(interval)
{
}

void CPacedTimer::Start()
{
    Stop();
    m_dialog.SetTimer(m_nId, m_nInterval);
    m_nTimer = m_nId;
}

void CPacedTimer::Stop()
{
    if (m_nTimer != 0) {
        m_dialog.KillTimer(m_nTimer);
        m_nTimer = 0;
    }
}
