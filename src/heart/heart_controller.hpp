#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "heart/heart_rhythm.hpp"
#include "platform/component.hpp"
#include "platform/heart_sensor.hpp"

namespace tobrel {

class AppControl;
class Breather;
class Label;
class MessageBox;
class Trace;
class Widget;

// Where the strap stands.
enum class StrapState { None, Connecting, Connected, Lost };
const char* strapStateName(StrapState state);

// The heart-rate strap and what it tells: it connects the strap on request and tries it
// again when it is lost, decodes its measurements into the heart's rhythm, follows the
// breather's cycles for the swing of each breath, and shows the rate, the last minute's
// trace and the last breath's swing on the main screen while a strap is connected.
class HeartController : public Component {
public:
    static constexpr const char* TYPE_NAME = "HeartController";
    // A lost strap is tried again this long after each failure, this many times.
    static constexpr float RETRY_DELAY = 3.0f;
    static constexpr int MAX_RETRIES = 20;
    // The trace shows this many seconds, redrawn at most once per TRACE_PERIOD.
    static constexpr float TRACE_SECONDS = 60.0f;
    static constexpr float TRACE_PERIOD = 1.0f;
    // The trace's height spans at least this many beats per minute.
    static constexpr float TRACE_MIN_SPAN = 10.0f;

    explicit HeartController(Context& context);

    // References wired in the scene; any may be missing.
    AppControl* appControl = nullptr;
    Breather* breather = nullptr;
    MessageBox* messageBox = nullptr;
    Widget* heartHUD = nullptr;  // the main screen's figures, shown while a strap is connected
    Label* heartRateText = nullptr;
    Label* heartSwingText = nullptr;
    Trace* heartTrace = nullptr;

    void start() override;
    void update() override;  // follows the breather's cycles
    // It only watches the breather, whose changes have their own frames.
    bool hasWork() const override { return false; }
    void onDestroy() override;

    // The user asks to connect a strap (or to let it go, when one is connected).
    void connectButtonPressed();
    // From the host.
    void sensorEvent(HeartSensorEvent event);
    void measurement(std::span<const std::uint8_t> bytes);
    // Intervals (milliseconds) that end one after another, the last at the current clock, as
    // a connected strap sends them.
    void intervals(std::span<const float> rrMilliseconds);

    bool sensorAvailable() const;
    StrapState strapState() const { return m_state; }
    const HeartRhythm& rhythm() const { return m_rhythm; }
    HeartRhythm& rhythm() { return m_rhythm; }
    // Raised after each measurement the rhythm took.
    std::function<void()> onMeasurement;
    // Raised when the strap's state changes.
    std::function<void()> onStrapChanged;

private:
    void setState(StrapState state);
    void retry();
    void refreshFigures();
    void drawTrace(float now);
    std::string text(const std::string& id) const;
    float now() const;

    HeartRhythm m_rhythm;
    StrapState m_state = StrapState::None;
    int m_retries = 0;
    bool m_wasRunning = false;
    bool m_wasInhale = false;
    std::optional<float> m_lastTraceTime;
};

}  // namespace tobrel
