#include "Screenshot.h"

#include <cstdio>
#include <vector>

namespace robot {
namespace {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> bottomUpRows;  // 24-bit BGR, rows padded to 4 bytes
};

Pixels Capture(const RECT& rect) {
  Pixels pixels;
  pixels.width = rect.right - rect.left;
  pixels.height = rect.bottom - rect.top;
  if (pixels.width <= 0 || pixels.height <= 0) Fail("window rectangle is empty");

  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, pixels.width, pixels.height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BOOL copied = BitBlt(memory, 0, 0, pixels.width, pixels.height, screen, rect.left, rect.top, SRCCOPY | CAPTUREBLT);
  SelectObject(memory, old);

  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = pixels.width;
  header.biHeight = pixels.height;  // positive: bottom-up, as BMP files store it
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  size_t stride = (static_cast<size_t>(pixels.width) * 3 + 3) & ~static_cast<size_t>(3);
  pixels.bottomUpRows.resize(stride * static_cast<size_t>(pixels.height));
  int rows = GetDIBits(memory, bitmap, 0, static_cast<UINT>(pixels.height), pixels.bottomUpRows.data(),
                       reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);

  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (!copied || rows != pixels.height) Fail("BitBlt/GetDIBits from the screen failed");
  return pixels;
}

void WriteBmp(const Pixels& pixels, const std::wstring& path) {
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = pixels.width;
  info.biHeight = pixels.height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  info.biSizeImage = static_cast<DWORD>(pixels.bottomUpRows.size());
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + info.biSizeImage;

  FILE* out = _wfopen(path.c_str(), L"wb");
  if (!out) Fail("cannot create " + Quote(path));
  bool ok = std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&info, sizeof info, 1, out) == 1 &&
            std::fwrite(pixels.bottomUpRows.data(), 1, pixels.bottomUpRows.size(), out) == pixels.bottomUpRows.size();
  ok = std::fclose(out) == 0 && ok;
  if (!ok) Fail("cannot write " + Quote(path));
}

RECT VisiblePart(const Window& window) {
  RECT rect = window.Rect();
  RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT visible{};
  if (!IntersectRect(&visible, &rect, &screen)) Fail(window.Describe() + " lies outside the screen");
  return visible;
}

}  // namespace

void SaveScreenshot(const Window& window, const std::wstring& path) {
  if (!window.Visible()) Fail("cannot take a screenshot of " + window.Describe() + ": it is not visible");
  // Ask for a full repaint now, then give Wine a moment to put the window's
  // surface on the X screen; two captures in a row that agree mean painting
  // is over. A window that keeps changing (a running progress bar) or goes
  // away meanwhile keeps the last capture: a picture of a moment is fine.
  RedrawWindow(window.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Sleep(50ms);
  Pixels previous = Capture(VisiblePart(window));
  for (int attempt = 0; attempt < 5; ++attempt) {
    Sleep(80ms);
    RECT rect{};
    if (!window.Visible() || !GetWindowRect(window.Handle(), &rect)) break;
    Pixels current = Capture(VisiblePart(window));
    bool same = current.width == previous.width && current.height == previous.height &&
                current.bottomUpRows == previous.bottomUpRows;
    previous = std::move(current);
    if (same) break;
  }
  WriteBmp(previous, path);
}

ScreenshotSeries::ScreenshotSeries(std::wstring folder) : folder_(std::move(folder)) {
  if (!folder_.empty() && folder_.back() != L'\\') folder_ += L'\\';
}

std::wstring ScreenshotSeries::Take(const Window& window, const std::string& name) {
  wchar_t number[8];
  swprintf(number, 8, L"%02d-", next_++);
  std::wstring path = folder_ + number + Wide(name) + L".bmp";
  SaveScreenshot(window, path);
  log::Info("screenshot " + Utf8(path));
  return path;
}

}  // namespace robot
