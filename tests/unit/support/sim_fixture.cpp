/*
 * Drives the simulated app for tests: starts and ends it, turns gestures into taps and drags, and
 * runs frames. Every launch ends up in the overload that takes options, where a new app replaces
 * the old one over the same data folder. The gesture and frame helpers need an app already
 * launched.
 */
#include "support/sim_fixture.hpp"

#include <filesystem>

#include "ui/ui_controller.hpp"

namespace tobrel::test {

sim::SimOptions SimFixture::options() const {
    sim::SimOptions o;
    o.dataFolder = m_data.path();
    o.resourcesFolder = TOBREL_RESOURCES_DIR;
    return o;
}

sim::SimApp& SimFixture::launch() {
    return launch(options());
}

sim::SimApp& SimFixture::launch(const sim::SimOptions& o) {
    // The old app must be gone before the new one is built: the assignment alone would construct
    // the second while the first still ran on the same folder.
    m_app.reset();
    m_app = std::make_unique<sim::SimApp>(o);
    if (!m_keepLaunchPage && m_app->app().launchPage() != DialogContentType::None)
        m_app->tap("infoPanelCenterBttn");
    return *m_app;
}

sim::SimApp& SimFixture::relaunch() {
    sim::SimOptions o = options();
    if (m_app) {
        o.language = m_app->host().system.systemLanguage();
        o.platform = m_app->host().system.platform();
        o.frameTime = m_app->frameTime();
        o.width = m_app->host().screen.width();
        o.height = m_app->host().screen.height();
    }
    return launch(o);
}

sim::SimApp& SimFixture::launchFresh() {
    // Ended first, since its last save would otherwise land in the emptied folder.
    m_app.reset();
    for (const auto& entry : std::filesystem::directory_iterator(m_data.path()))
        std::filesystem::remove_all(entry.path());
    return launch();
}

bool SimFixture::press(const std::string& name) {
    if (component<UIController>().dimsSomething()) {
        m_app->tap(name);
        m_app->frame();
    }
    return m_app->tap(name);
}

void SimFixture::flick(float dxFraction, float dyFraction, int fingers) {
    const auto w = static_cast<float>(m_app->host().screen.width());
    const auto h = static_cast<float>(m_app->host().screen.height());
    const Vec2 from{0.4f * w, 0.4f * h};
    // Two frames for the whole move: far above the speed at which a move counts fully.
    m_app->drag(from, {from.x + dxFraction * w, from.y + dyFraction * h}, 2.0 * m_app->frameTime(), fingers);
}

int SimFixture::framesUntil(const std::function<bool()>& done, int maxFrames) {
    int n = 0;
    // Checked before each frame: 0 means it already held, while maxFrames may mean it never did.
    while (n < maxFrames && !done()) {
        m_app->frame();
        ++n;
    }
    return n;
}

void SimFixture::applySettings() {
    m_app->app().settingsChanged();
    m_app->frame();
}

}  // namespace tobrel::test
