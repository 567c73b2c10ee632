#pragma once

#include <array>
#include <functional>
#include <optional>

#include "engine/modes.hpp"
#include "heart/resonance_result.hpp"
#include "platform/component.hpp"

namespace tobrel {

class AppControl;
class Button;
class HeartController;
class MessageBox;
class ModeSelector;
class UserSettings;

enum class ResonanceState { Idle, Running, Pause, Done };
const char* resonanceStateName(ResonanceState state);

// The resonance test: five sessions of two minutes at 6.5, 6, 5.5, 5 and 4.5 breaths per
// minute, with an equal split and a short announced pause between them. Each block is scored,
// without its first SETTLING_SECONDS, by the mean swing of its breaths and the power of the
// heart's low-frequency peak; the best rhythm is then named and kept. The test runs the
// sessions through the start and stop controls' own bindings, with the rhythm set for each
// block (kept through swipes), and gives the user's own rhythm back when it ends or is
// abandoned (the stop control).
class ResonanceTest : public Component {
public:
    static constexpr std::array<float, 5> RATES{6.5f, 6.0f, 5.5f, 5.0f, 4.5f};
    static constexpr int BLOCK_SECONDS = 120;
    static constexpr float PAUSE_SECONDS = 15.0f;
    static constexpr float SETTLING_SECONDS = 30.0f;
    // A block counts only when no more than this share of its intervals are artefacts...
    static constexpr float MAX_ARTEFACT_SHARE = 0.2f;
    // ...and at least this share of the beats its heart rate should give came.
    static constexpr float MIN_BEAT_SHARE = 0.8f;
    // The ratio slider's position of an equal inhale and exhale.
    static constexpr int EQUAL_SPLIT_POSITION = 8;

    explicit ResonanceTest(Context& context);

    // References wired in the scene; any may be missing.
    AppControl* appControl = nullptr;
    HeartController* heart = nullptr;
    MessageBox* messageBox = nullptr;
    ModeSelector* modeSelector = nullptr;
    Button* startBttn = nullptr;
    Button* stopBttn = nullptr;
    // Told when the state or the result changes (the heart page shows them).
    std::function<void()> onChanged;

    void start() override;  // takes the kept result
    void update() override;
    // It watches the session, whose ends have their own frames.
    bool hasWork() const override { return false; }
    void onDestroy() override;

    // The test's control: starts a test (a strap must be connected), or abandons the one running.
    void startOrAbandon();
    // Makes the best rhythm the user's breathing rate.
    void useBestRate();

    ResonanceState state() const { return m_state; }
    // The block under way or next (0 to 4), or nothing when no test runs.
    std::optional<int> block() const;
    std::optional<float> blockRate() const;
    // The test's scores so far, or the last result kept.
    const ResonanceResult& result() const { return m_result; }
    bool hasResult() const { return m_result.best.has_value() || !m_result.blocks.empty(); }

private:
    struct Rhythm {
        Mode mode = Mode::Normal;
        float frequency = 0.0f;
        int ratio = 0;
        int duration = 0;
    };
    void beginBlock();
    void keepBlockRhythm();
    void swapRhythms(UserSettings& s);
    // A test runs: the record holds a block's rhythm, the user's is kept here.
    bool lendsRhythm() const;
    void endBlock();
    void finish();
    void abandon();
    BlockScore score(float from, float to, float rate) const;
    void giveRhythmBack();
    void press(Button* button);
    void setState(ResonanceState state);

    ResonanceState m_state = ResonanceState::Idle;
    int m_block = 0;
    float m_blockStart = 0.0f;
    // The user's own rhythm while a test lends the record a block's (the two change places while
    // the settings file is read or written).
    Rhythm m_user;
    ResonanceResult m_result;
    // The result on the device, shown again when a test is abandoned.
    ResonanceResult m_kept;
};

}  // namespace tobrel
