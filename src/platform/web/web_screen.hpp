#pragma once

// Web host: the screen.
// Implements Screen over the browser window: its size in device pixels, the safe area from
// env(safe-area-inset-*), and "never sleep" through the Screen Wake Lock API (taken again
// when the page becomes visible). Limits: without the Wake Lock API (or when the browser
// refuses it) the screen sleeps as the system decides; the size is re-read on resize.
// prefers-reduced-motion is read with it (and again when it changes).

#include "platform/screen.hpp"

namespace tobrel::web {

class WebScreen : public Screen {
public:
    int width() const override { return m_width; }
    int height() const override { return m_height; }
    Rect safeArea() const override { return m_safeArea; }
    void setSleepTimeout(SleepTimeout timeout) override;
    bool reducedMotion() const override { return m_reducedMotion; }
    // Reads the window's size and safe area again.
    void refresh();

private:
    int m_width = 0;
    int m_height = 0;
    Rect m_safeArea;
    bool m_reducedMotion = false;
};

}  // namespace tobrel::web
