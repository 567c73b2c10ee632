#pragma once

#include <functional>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/app_control.hpp"
#include "engine/breather.hpp"
#include "main/sim_app.hpp"
#include "platform/sim/temp_folder.hpp"
#include "platform/toolkit/controls.hpp"

namespace tobrel::test {

// The whole application on the simulated host, in a fresh data folder, with the
// packaged resources. launch() starts it (again: a second launch on the same folder is
// the next run of the app) and, unless m_keepLaunchPage is set, closes the page the
// launch opened (welcome, news, review request) with its centre button, as a user
// would before anything else.
class SimFixture : public ::testing::Test {
protected:
    sim::SimOptions options() const;
    sim::SimApp& launch();
    sim::SimApp& launch(const sim::SimOptions& options);
    // Ends the running app (its last save) and starts it again on the same data folder.
    sim::SimApp& relaunch();
    // Ends the running app, empties the data folder and launches again: a first run.
    sim::SimApp& launchFresh();

    sim::SimApp& sim() { return *m_app; }
    AppControl& app() { return m_app->app(); }
    UserSettings& settings() { return m_app->app().userSettings(); }
    Breather& breather() { return m_app->breather(); }
    sim::SimLog& log() { return m_app->host().log; }
    template <class W>
    W& widget(const std::string& name) {
        W* w = m_app->scene().widgets().find<W>(name);
        if (w == nullptr) throw std::runtime_error("no widget " + name);
        return *w;
    }
    float scale() { return widget<Node>("breather").scale(); }
    // The scene's component of type T (singletons made on demand included).
    template <class T>
    T& component() {
        const auto found = m_app->scene().context().components.findAll<T>();
        if (found.empty()) throw std::runtime_error("no such component");
        return *found.front();
    }

    // A user's press on a control: where its controls are dimmed (unseen, they ignore taps)
    // a first tap wakes the interface, and the press comes a frame later.
    bool press(const std::string& name);
    // A flick across a given fraction of the screen, fast enough to count fully.
    void flick(float dxFraction, float dyFraction, int fingers = 1);
    // Frames until `done` holds, at most `maxFrames`; returns the number of frames run.
    int framesUntil(const std::function<bool()>& done, int maxFrames = 1000000);
    // Raises the settings-changed flag and runs the frame that applies it.
    void applySettings();

    bool m_keepLaunchPage = false;
    sim::TempFolder m_data;
    std::unique_ptr<sim::SimApp> m_app;
};

}  // namespace tobrel::test
