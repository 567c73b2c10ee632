#pragma once

#include <optional>
#include <vector>

#include "engine/colored_ui_element.hpp"
#include "engine/phase_boundary.hpp"
#include "platform/toolkit/motion.hpp"

namespace tobrel {

class AppControl;
class AudioManager;
class Node;
class OpacityGroup;
class UserSettings;

// The shape the user breathes with: a position along a size curve, advanced one frame
// at a time while the session runs, with the phase-change cues at the top and bottom.
class Breather : public ColoredUIElement {
public:
    static constexpr bool INHALE_FIRST = true;
    static constexpr float INITIAL_TIME_CURSOR = 0.0f;
    // Size limits, as multipliers of the shape's designed size.
    static constexpr float MIN_SCALE = 100.0f;
    static constexpr float MAX_SCALE = 450.0f;
    static constexpr float NIGHT_MIN_SCALE = 0.0f;
    static constexpr float NIGHT_MAX_SCALE = 1250.0f;
    // In the night display the breather glows softly, whatever its colour: over the black
    // background its light reaches at most this relative luminance (the texts over it, in
    // the night display's grey, then keep a contrast above 4.5:1).
    static constexpr float NIGHT_MAX_LUMINANCE = 0.02f;
    // The opacity at which `color`, over black, has at most NIGHT_MAX_LUMINANCE (1 for a
    // colour dark enough already).
    static float nightOpacity(Color color);

    explicit Breather(Context& context);

    Node* breatherTransform = nullptr;
    OpacityGroup* breatherGroup = nullptr;

    void start() override;
    void onDestroy() override;

    void Breathe();
    // The phase changes to come, from the end of the phase under way to `until`, each with
    // the pace from there on, as the session's rules would run them on time.
    std::vector<PhaseBoundary> futureBoundaries(double until) const;
    // The same into `out`, whose room is kept from one frame to the next.
    void futureBoundaries(double until, std::vector<PhaseBoundary>& out) const;
    // Passes the phase changes `due` (from futureBoundaries), each as it fell due, then moves
    // the shape to where the last one's pace has taken it by now; `cues` says whether the
    // phase changes may vibrate (a hidden page cannot).
    void passBoundaries(const std::vector<PhaseBoundary>& due, bool cues);
    // Out of a running session the shape stands still: the host's copy of its motion ends.
    void holdStill();
    // When the phase under way ends, unless the speed or the shape's limits change first.
    std::optional<float> phaseEndTime() const;
    void updateSpeeds();
    void reset();
    // Shown or not; in the night display at the opacity of its soft glow.
    void showBreather(bool isOn);
    float calcCurrentScale(float position) const;
    void onSessionCompleted();

    int PhaseCounter() const { return m_phaseCounter; }
    float m_minScale() const;
    float m_maxScale() const;

    bool inhale() const { return m_inhale; }
    float position() const { return m_splineTimeCursor; }
    float inhaleSpeed() const { return m_inhaleSpeed; }
    float exhaleSpeed() const { return m_exhaleSpeed; }

private:
    void setScale(float scale);
    MotionCurve curve() const;
    // Hands the rest of the phase under way to the host as a motion, when it is not already.
    void followPhase();
    // The cues of a phase change: the next guidance clip, the count, the vibration.
    void phaseChanged(bool endOfInhale, double at, bool vibrate);

    bool m_inhale = INHALE_FIRST;
    float m_splineTimeCursor = INITIAL_TIME_CURSOR;
    float m_inhaleSpeed = 0.0f;
    float m_exhaleSpeed = 0.0f;
    int m_phaseCounter = 0;
    float m_motionSpeed = 0.0f;  // the speed the host's motion was made for
    AppControl* m_appCtrl = nullptr;
    AudioManager* m_audioMgr = nullptr;
    UserSettings* m_userSettings = nullptr;
};

}  // namespace tobrel
