// Screenshots of windows as the screen shows them, frame and caption included.
#pragma once

#include <string>
#include <vector>

#include "Window.h"

namespace robot {

// A copy of part of the screen: what a screenshot saves, and what a journey
// reads pixel colours from (controls the program paints itself).
class ScreenImage {
public:
    // Copies `rect` (screen coordinates) from the screen; throws Failure when
    // the rectangle is empty or the copy fails.
    static ScreenImage Capture(const RECT& rect);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Where the picture was taken, in screen coordinates.
    const RECT& ScreenRect() const { return rect_; }
    // The colour at (x, y) of the picture, (0, 0) being its top-left corner.
    COLORREF At(int x, int y) const;

    // Same size and the same colour everywhere.
    bool SamePixels(const ScreenImage& other) const;

    // Writes a 24-bit BMP file; throws Failure when it cannot.
    void SaveBmp(const std::wstring& path) const;

private:
    RECT rect_{};
    int width_ = 0;
    int height_ = 0;
    std::vector<unsigned char> bottomUpRows_; // 24-bit BGR, rows padded to 4 bytes
};

// Copies the window's rectangle from the screen into a 24-bit BMP file.
// Waits (briefly) until two captures in a row agree, so a picture does not
// show a dialog half painted. Throws Failure when the window is not visible
// or the file cannot be written.
void SaveScreenshot(const Window& window, const std::wstring& path);

// Numbers the screenshots of one robot run: NN-name.bmp in one folder.
class ScreenshotSeries {
public:
    explicit ScreenshotSeries(std::wstring folder);
    // Saves `window` as the next picture; returns the file path.
    std::wstring Take(const Window& window, const std::string& name);
    // Saves a picture taken earlier (the moment a journey checked) as the next one.
    std::wstring Save(const ScreenImage& image, const std::string& name);

private:
    std::wstring NextPath(const std::string& name);

    std::wstring folder_;
    int next_ = 1;
};

} // namespace robot
