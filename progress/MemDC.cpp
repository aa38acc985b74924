#include "progress/MemDC.h"

CMemDC::CMemDC(ui::IDrawContext& dc) : m_pDC(&dc), m_bMemDC(!dc.IsPrinting())
{
    if (!m_bMemDC) {
        return; // a printer is not a screen: nothing flickers, and it has no use for our bitmap
    }
    m_rect = dc.GetClipBox();
    m_memDC = dc.CreateCompatibleDC();
    if (m_memDC == nullptr || !m_bitmap.CreateCompatibleBitmap(dc, m_rect.Width(), m_rect.Height())) {
        // Out of drawing resources: a flickering paint is better than none.
        m_memDC.reset();
        m_bMemDC = false;
        return;
    }
    m_pOldBitmap = m_memDC->SelectBitmap(m_bitmap.Handle());
    m_memDC->SetWindowOrg(m_rect.left, m_rect.top);
}

CMemDC::~CMemDC()
{
    if (m_bMemDC) {
        m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), *m_memDC, m_rect.left, m_rect.top,
                      ui::kSrcCopy);
        m_memDC->SelectBitmap(m_pOldBitmap);
        m_memDC.reset();
    }
    // Without buffering the target was only borrowed: nothing of it is ours.
    m_bitmap.DeleteObject();
}
