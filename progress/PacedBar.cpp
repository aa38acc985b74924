/*
 * Puts a bar back at zero and restyles it for a new run counted in ticks.
 */
#include "progress/PacedBar.h"

void ResetPacedBar(CTextProgressCtrl& bar, int ticks)
{
    constexpr ui::ColorRef kGreen = ui::Rgb(0, 200, 0);
    bar.SetShowText(true);
    bar.SetPos(0);
    bar.SetRange(0, ticks);
    bar.SetBarColor(kGreen);
    bar.SetBkColor(ui::Rgb(255, 255, 255));
    bar.SetTextColor(kGreen);
}
