/*
 * Copies a rectangle of the screen into memory as bottom-up 24-bit rows, the layout a BMP file
 * uses, so saving needs only two headers in front of the same bytes. SaveScreenshot forces a
 * repaint, captures the on-screen part of a window repeatedly until the picture settles, and
 * writes the last capture. ScreenshotSeries puts a running number before each name, and a picture
 * captured earlier draws from the same counter.
 */
#include "Screenshot.h"

#include <cstdio>

namespace robot {
namespace {

// Bytes per row, rounded up to a multiple of 4 as DIB rows require: a width of 5 needs 15 bytes
// and takes 16, a width of 4 needs 12 and stays at 12.
size_t Stride(int width) { return (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3); }

// Clips the window to the primary screen, which starts at 0,0: a window from x = -8 to 800 is
// captured from 0 to 800. One with no overlap at all throws.
RECT VisiblePart(const Window& window)
{
    RECT rect = window.Rect();
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT visible{};
    if (!IntersectRect(&visible, &rect, &screen))
        Fail(window.Describe() + " lies outside the screen");
    return visible;
}

} // namespace

ScreenImage ScreenImage::Capture(const RECT& rect)
{
    ScreenImage image;
    image.rect_ = rect;
    image.width_ = rect.right - rect.left;
    image.height_ = rect.bottom - rect.top;
    if (image.width_ <= 0 || image.height_ <= 0)
        Fail("window rectangle is empty");

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, image.width_, image.height_);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // CAPTUREBLT includes layered windows lying over the area.
    BOOL copied = BitBlt(memory, 0, 0, image.width_, image.height_, screen, rect.left, rect.top, SRCCOPY | CAPTUREBLT);
    // GetDIBits requires that the bitmap is not selected into a device context, so the old one
    // goes back first.
    SelectObject(memory, old);

    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = image.width_;
    header.biHeight = image.height_; // positive: bottom-up, as BMP files store it
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    image.bottomUpRows_.resize(Stride(image.width_) * static_cast<size_t>(image.height_));
    // A 24-bit DIB has no colour table, so the bare header can stand in for a BITMAPINFO. The
    // return value is the number of rows copied.
    int rows = GetDIBits(memory, bitmap, 0, static_cast<UINT>(image.height_), image.bottomUpRows_.data(),
                         reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);

    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    // Checked only after the GDI objects are released, because Fail throws and would skip their
    // release.
    if (!copied || rows != image.height_)
        Fail("BitBlt/GetDIBits from the screen failed");
    return image;
}

COLORREF ScreenImage::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        Fail("pixel " + std::to_string(x) + "," + std::to_string(y) + " lies outside a picture of " +
             std::to_string(width_) + "x" + std::to_string(height_));
    // Rows are stored from the bottom: in a picture 10 high, y = 0 is stored row 9 and y = 9 is
    // row 0. Each pixel holds blue, green, red, which RGB takes in the opposite order.
    const unsigned char* bgr =
        &bottomUpRows_[Stride(width_) * static_cast<size_t>(height_ - 1 - y) + 3 * static_cast<size_t>(x)];
    return RGB(bgr[2], bgr[1], bgr[0]);
}

bool ScreenImage::SamePixels(const ScreenImage& other) const
{
    // The screen position is not compared, so a window that moved but looks the same still
    // matches.
    return width_ == other.width_ && height_ == other.height_ && bottomUpRows_ == other.bottomUpRows_;
}

void ScreenImage::SaveBmp(const std::wstring& path) const
{
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width_;
    info.biHeight = height_;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(bottomUpRows_.size());
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42; // "BM"
    // The pixels start right behind both headers, at 14 + 40 = 54 bytes.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;

    FILE* out = _wfopen(path.c_str(), L"wb");
    if (!out)
        Fail("cannot create " + Quote(path));
    bool ok = std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&info, sizeof info, 1, out) == 1 &&
              std::fwrite(bottomUpRows_.data(), 1, bottomUpRows_.size(), out) == bottomUpRows_.size();
    // fclose comes first in the expression so that the file is closed even after a failed write.
    // Its result counts too, as buffered data may fail to reach the disk only here.
    ok = std::fclose(out) == 0 && ok;
    if (!ok)
        Fail("cannot write " + Quote(path));
}

void SaveScreenshot(const Window& window, const std::wstring& path)
{
    if (!window.Visible())
        Fail("cannot take a screenshot of " + window.Describe() + ": it is not visible");
    // Ask for a full repaint now, then give Wine a moment to put the window's
    // surface on the X screen; two captures in a row that agree mean painting
    // is over. A window that keeps changing (a running progress bar) or goes
    // away meanwhile keeps the last capture: a picture of a moment is fine.
    RedrawWindow(window.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Sleep(50ms);
    ScreenImage previous = ScreenImage::Capture(VisiblePart(window));
    // At most five further captures, so the pauses add up to no more than 50 + 5 * 80 = 450 ms.
    for (int attempt = 0; attempt < 5; ++attempt) {
        Sleep(80ms);
        RECT rect{};
        // The window may have closed during the pause; leaving the loop here keeps the previous
        // capture, whereas VisiblePart might throw.
        if (!window.Visible() || !GetWindowRect(window.Handle(), &rect))
            break;
        ScreenImage current = ScreenImage::Capture(VisiblePart(window));
        bool same = current.SamePixels(previous);
        previous = std::move(current);
        if (same)
            break;
    }
    previous.SaveBmp(path);
}

ScreenshotSeries::ScreenshotSeries(std::wstring folder) : folder_(std::move(folder))
{
    // An empty folder stays empty, which makes the paths relative to the current folder; adding a
    // backslash would point them at the drive's root.
    if (!folder_.empty() && folder_.back() != L'\\')
        folder_ += L'\\';
}

std::wstring ScreenshotSeries::Take(const Window& window, const std::string& name)
{
    std::wstring path = NextPath(name);
    SaveScreenshot(window, path);
    log::Info("screenshot " + Utf8(path));
    return path;
}

std::wstring ScreenshotSeries::Save(const ScreenImage& image, const std::string& name)
{
    std::wstring path = NextPath(name);
    image.SaveBmp(path);
    log::Info("screenshot " + Utf8(path));
    return path;
}

std::wstring ScreenshotSeries::NextPath(const std::string& name)
{
    wchar_t number[8];
    // Pads to two digits: 1 gives "01-", 100 gives "100-". The number is used up even if saving
    // then fails.
    swprintf(number, 8, L"%02d-", next_++);
    return folder_ + number + Wide(name) + L".bmp";
}

} // namespace robot
