#pragma once

namespace engine {

enum class ScreenOrientation { Portrait, Landscape };

// The size of the window or device screen in pixels, as the platform driver reports it. The
// game is portrait first; a headless run keeps the default 540 x 960. Main thread only.
class Screen {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;
  static constexpr float kDefaultDpi = 160;

  static int Width() { return width_; }
  static int Height() { return height_; }
  // Refuses (with an error naming the values) a size that is not positive; returns whether it
  // took the new size.
  static bool SetSize(int width, int height);
  // Portrait when the screen is at least as tall as it is wide.
  static ScreenOrientation Orientation() {
    return height_ >= width_ ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
  }
  // Pixels per inch (for touch thresholds given in physical units).
  static float Dpi() { return dpi_; }
  static bool SetDpi(float dpi);
  // Back to 540 x 960 at 160 dpi (for tests and a fresh headless run).
  static void Reset();

 private:
  static inline int width_ = kDefaultWidth;
  static inline int height_ = kDefaultHeight;
  static inline float dpi_ = kDefaultDpi;
};

}  // namespace engine
