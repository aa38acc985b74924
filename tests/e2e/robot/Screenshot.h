// Screenshots of windows as the screen shows them, frame and caption included.
#pragma once

#include <string>

#include "Window.h"

namespace robot {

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

 private:
  std::wstring folder_;
  int next_ = 1;
};

}  // namespace robot
