// The drawable surface as the renderer sees it. Screen coordinates are pixels of the drawable
// (the framebuffer), with x running right and y running down from the top-left corner; that
// is also how window pixels, taps and screenshots are given. The platform backend sets the
// size when the window opens or changes; headless runs keep the default portrait 540 x 960.
#pragma once

namespace engine {

// The screen's safe area: how far in from each edge the system's own things reach (a phone's
// status bar and notch, its home indicator, rounded corners), in drawable pixels.
struct SafeInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
    bool operator==(const SafeInsets&) const = default;
};

class Screen {
  public:
    static constexpr int DEFAULT_WIDTH = 540;   // pixels
    static constexpr int DEFAULT_HEIGHT = 960;  // pixels

    // Width of the drawable in pixels.
    static int Width() { return width; }
    // Height of the drawable in pixels.
    static int Height() { return height; }
    // Width / height.
    static float Aspect() { return height > 0 ? float(width) / float(height) : 1.0f; }
    // Drawable pixels per window point (2 on a high-density screen, 1 otherwise).
    static float PixelRatio() { return pixelRatio; }
    // Called by the platform; sizes below 1 pixel are raised to 1.
    static void SetSize(int widthPixels, int heightPixels, float pixelsPerPoint = 1.0f) {
        width = widthPixels < 1 ? 1 : widthPixels;
        height = heightPixels < 1 ? 1 : heightPixels;
        pixelRatio = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f;
    }
    // The safe area's insets (none by default: a desktop window, a page without a notch).
    static SafeInsets SafeArea() { return safeArea; }
    // Called by the platform (the page passes its CSS safe-area insets); negative insets are
    // taken as 0, and no inset is more than half the screen.
    static void SetSafeArea(SafeInsets insets) {
        auto clamp = [](float v, int limit) {
            return v < 0 ? 0.0f : (v > float(limit) / 2 ? float(limit) / 2 : v);
        };
        safeArea = {clamp(insets.top, height), clamp(insets.right, width),
                    clamp(insets.bottom, height), clamp(insets.left, width)};
    }
    // Back to the default size and no insets (tests).
    static void Reset() {
        SetSize(DEFAULT_WIDTH, DEFAULT_HEIGHT, 1.0f);
        safeArea = {};
    }

  private:
    static inline int width = DEFAULT_WIDTH;
    static inline int height = DEFAULT_HEIGHT;
    static inline float pixelRatio = 1.0f;
    static inline SafeInsets safeArea{};
};

}  // namespace engine
