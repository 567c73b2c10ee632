/*
 * Builds the whole object graph of the app: named widgets, the components that drive them, and the
 * handlers that join the two. The constructor runs build(), which creates everything first, then
 * assigns pointers between components, binds controls and fixes the order of each lifecycle pass.
 * After that the host drives it: awake() comes before start(), then frame() once per frame, while
 * hasWork() and nextWakeTime() tell how long it may rest between frames. Input reaches the same
 * handlers by widget name or key. quit() notifies the components and drops them.
 */
#include "app/scene.hpp"

#include <algorithm>

#include "app/outbound_addresses.hpp"
#include "audio/audio_manager.hpp"
#include "audio/audio_switch_button.hpp"
#include "audio/now_playing_controller.hpp"
#include "audio/screen_off_guidance_row.hpp"
#include "engine/app_control.hpp"
#include "engine/breather.hpp"
#include "engine/frequency_displays_controller.hpp"
#include "engine/mode_button.hpp"
#include "engine/mode_selector.hpp"
#include "haptics/vibration_panel_controller.hpp"
#include "haptics/vibration_switch_button.hpp"
#include "haptics/vibrator.hpp"
#include "heart/heart_controller.hpp"
#include "heart/heart_panel_controller.hpp"
#include "heart/resonance_test.hpp"
#include "input/swipe_feedback.hpp"
#include "journal/journal.hpp"
#include "journal/journal_panel_controller.hpp"
#include "platform/toolkit/controls.hpp"
#include "platform/toolkit/trace.hpp"
#include "text/accessible_names.hpp"
#include "text/announcer.hpp"
#include "text/gui_text_localize.hpp"
#include "text/info_panel_controller.hpp"
#include "text/text_panel_controller.hpp"
#include "ui/bottom_hud_controller.hpp"
#include "ui/display_panel_controller.hpp"
#include "ui/help_layer.hpp"
#include "ui/lock_screen.hpp"
#include "ui/main_background.hpp"
#include "ui/message_box.hpp"
#include "ui/night_display_switch_button.hpp"
#include "ui/no_click_slider.hpp"
#include "ui/phase_word.hpp"
#include "ui/ratio_settings_controller.hpp"
#include "ui/safe_area.hpp"
#include "ui/screen_resolution_checker.hpp"
#include "ui/settings_panel_controller.hpp"
#include "ui/start_button_controller.hpp"
#include "ui/top_hud_controller.hpp"
#include "ui/ui_controller.hpp"
#include "ui/unlock_slider.hpp"

namespace tobrel {

namespace {

// A natural brisk flick (a fifth to a third of the screen, in a tenth of a second or so) makes
// one step, never two; a slow slide makes none.
constexpr float MIN_SWIPE_DISTANCE = 0.18f;

// Played once a session is over.
constexpr const char* END_SESSION_CLIP = "AudioClips/end_session";

// Soft, calm tints for the breather ("red,green,blue,alpha", 0..255); 4 is the default.
const std::vector<std::string> BREATHER_COLORS = {
    "255,255,255,255", "255,214,170,255", "255,183,197,255", "199,179,255,255", "140,210,230,255",
    "150,222,190,255", "255,228,140,255", "120,160,255,255", "255,150,120,255",
};

// Dark, quiet backgrounds that keep every breather tint legible; 6 is the default.
const std::vector<std::string> BACKGROUND_COLORS = {
    "0,0,0,255",    "18,24,38,255", "28,40,56,255", "24,48,48,255", "44,30,56,255",
    "60,60,66,255", "16,36,58,255", "36,52,40,255", "52,36,30,255",
};

// The help sequence, in reading order.
const std::vector<std::string> HELP_PAGES = {"HelpPage1", "HelpPage2", "HelpPage3", "HelpPage4"};

// The gesture guide's captions: the overlay each belongs to ("" for the layer's own) and the string id.
struct HelpCaption {
    const char* overlay;
    // Names two objects, the Label that shows the caption and the GUITextLocalize component that
    // fills it. They live in separate registries, so the shared name does not clash.
    const char* widget;
    // Becomes the localizeKey of the caption's component. Two captions may share one id, as the
    // horizontal captions of the normal and advanced overlays do.
    const char* stringId;
};
// build() adds one label and one localizer per row, so a new caption needs a row here and its
// string, and no further wiring.
const std::vector<HelpCaption> HELP_CAPTIONS = {
    {"normalHelpOverlay", "helpNormalVertical", "help_one_finger_vertical"},
    {"normalHelpOverlay", "helpNormalHorizontal", "help_one_finger_horizontal"},
    {"targetHelpOverlay", "helpTargetVertical", "help_target_one_finger_vertical"},
    {"targetHelpOverlay", "helpTargetTwoVertical", "help_target_two_fingers_vertical"},
    {"targetHelpOverlay", "helpTargetHorizontal", "help_target_one_finger_horizontal"},
    {"targetHelpOverlay", "helpTargetTwoHorizontal", "help_target_two_fingers_horizontal"},
    {"advancedHelpOverlay", "helpAdvancedVertical", "help_advanced_one_finger_vertical"},
    {"advancedHelpOverlay", "helpAdvancedTwoVertical", "help_advanced_two_fingers_vertical"},
    {"advancedHelpOverlay", "helpAdvancedHorizontal", "help_one_finger_horizontal"},
    {"", "helpFlick", "help_flick"},
    {"", "helpMouse", "help_mouse"},
    {"", "helpTapToClose", "help_tap_to_close"},
};

// The mode selector's buttons by mode, with the name stem of their widgets.
struct ModeButtonWidgets {
    Mode mode;
    // Completed by suffixes in build(): "yoga" gives the widgets "yogaModeSlot", "yogaModeGroup",
    // "yogaModeButton" and "yogaModeImage", and the picture "mode_yoga".
    const char* stem;
};
// The order of the rows decides only the order in which the buttons are created and named for
// accessibility. Which selector field a button fills depends on its mode, so rows can move freely.
const ModeButtonWidgets MODE_BUTTONS[] = {
    {Mode::Normal, "normal"}, {Mode::Target, "target"}, {Mode::Advanced, "advanced"}, {Mode::Yoga, "yoga"}};

// The edges each safe-area frame keeps clear; the bars and panels sit inside their frame.
struct SafeFrame {
    // Used twice in build(), for the RectLayout widget and for the SafeArea component that adjusts
    // it.
    const char* name;
    bool left, right, top, bottom;
};
// Read in two loops of build(), one for the rectangles and a later one for the components, which
// are paired by index. A bar leaves the edge it does not touch unguarded: topHUDArea skips the
// bottom and hudArea the top.
const SafeFrame SAFE_FRAMES[] = {
    {"topHUDArea", true, true, true, false},
    {"hudArea", true, true, false, true},
    {"settingsArea", true, true, true, true},
    {"lockScreenArea", true, true, true, true},
};

// Creates a component and hands its ownership to the registry. The caller gets a plain reference,
// which stays good until the registry is cleared, because the object sits on the heap behind a
// unique_ptr. T needs a constructor that takes a Context&, and its links to other objects are
// assigned afterwards.
template <class T>
T& addComponent(ComponentRegistry& components, Context& context, const std::string& objectName) {
    return components.add(std::make_unique<T>(context), objectName);
}

// A text panel's widgets, named PREFIX + "Group", "Scroll", "Title", "Text" and, for each button
// position given, PREFIX + "LeftBttn" (and its label PREFIX + "LeftBttnText")...
void buildTextPanel(WidgetRegistry& w, TextPanelController& panel, const std::string& prefix,
                    std::initializer_list<ButtonPosition> buttons) {
    // The widget under the bare prefix is the panel's object and its animator at once, so both
    // fields below point at it.
    auto& root = w.add<Animator>(prefix);
    auto& group = w.add<OpacityGroup>(prefix + "Group");
    // Closed until a page opens it: lets touches through.
    group.setInteractable(false);
    // Both flags are needed: the first turns the closed panel's own controls off, the second keeps
    // its area from swallowing touches meant for what lies beneath.
    group.setBlocksTouches(false);
    panel.panelObject = &root;
    panel.infoPanelGroup = &group;
    panel.panelAnimator = &root;
    panel.scrollViewRect = &w.add<ScrollView>(prefix + "Scroll");
    panel.titleText = &w.add<Label>(prefix + "Title");
    panel.infoPanelText = &w.add<Label>(prefix + "Text");
    // Only the listed positions get widgets; the other slots are left as the panel constructed
    // them. Any slot whose button is given an onClick later in build() must therefore be in this
    // list: the journal question, for example, lists and binds left and right only.
    for (ButtonPosition position : buttons) {
        const char* side = position == ButtonPosition::Left     ? "LeftBttn"
                           : position == ButtonPosition::Center ? "CenterBttn"
                                                                : "RightBttn";
        // Taken by reference, so the two assignments below fill the panel's own slot and not a
        // copy. The choice must match the one for the name suffix above, or a button would carry
        // another position's name.
        PanelButton& slot = position == ButtonPosition::Left     ? panel.leftBttn
                            : position == ButtonPosition::Center ? panel.centerBttn
                                                                 : panel.rightBttn;
        slot.button = &w.add<Button>(prefix + side);
        // Ties the button to the panel's group, so that closing the group turns its buttons off
        // along with the rest of the page.
        slot.button->setGroup(&group);
        // For the prefix "infoPanel" and the left position this makes the button
        // "infoPanelLeftBttn" and the label "infoPanelLeftBttnText".
        slot.text = &w.add<Label>(prefix + side + "Text");
    }
}

// Joins a name stem and an index without padding: numbered("breatherSwatch", 3) gives
// "breatherSwatch3". Used for widget names and for string ids alike, so both count from 0.
std::string numbered(const char* prefix, std::size_t i) {
    return prefix + std::to_string(i);
}

}  // namespace

// The context is what every component receives when it is created, so it has to be complete before
// build() runs in the body. Construction only builds: no component's awake() or start() is called
// until the host calls the scene's own.
Scene::Scene(Host& host)
    : m_host(host),
      m_delayedCalls(host.clock),
      m_context{host, m_components, m_widgets, m_tweens, m_delayedCalls} {
    build();
}

// The components go first, in the body, because members are destroyed only after it. Their
// destructors can then still reach the widgets, tweens and delayed calls. After quit() they are
// gone already. This path does not send onApplicationQuit().
Scene::~Scene() {
    if (!m_quit) m_components.clear();
}

// Runs once, from the constructor. The local references below end up in component fields and in
// lambdas that outlive this function, so the registries must keep each object at a fixed address
// and must live as long as a handler can be called. Pointers handed out here own nothing.
void Scene::build() {
    WidgetRegistry& w = m_widgets;

    // Widgets, named after the fields they fill.
    auto& mainBackground = w.add<Image>("mainBackground");
    auto& breatherGroup = w.add<OpacityGroup>("breatherGroup");
    auto& breatherNode = w.add<Node>("breather");
    auto& breatherImage = w.add<Image>("breatherImage");
    // The limit outlines mark the normal display's smallest and largest sizes.
    w.add<Node>("breatherMin").setScale(Breather::MIN_SCALE);
    w.add<Node>("breatherMax").setScale(Breather::MAX_SCALE);
    auto& topHUDGroup = w.add<OpacityGroup>("topHUD");
    auto& progressBar = w.add<Slider>("progressBar");
    auto& steadyDurBar = w.add<Slider>("steadyDurBar");
    auto& counterText = w.add<Label>("counterText");
    auto& durationText = w.add<Label>("durationText");
    // No local is kept for this group. It is looked up by name when the UI controller is wired, so
    // the two spellings have to stay the same.
    w.add<OpacityGroup>("freqHUD");
    auto& leftLabelText = w.add<Label>("leftLabelText");
    auto& leftText = w.add<Label>("leftText");
    auto& centerLabelText = w.add<Label>("centerLabelText");
    auto& centerText = w.add<Label>("centerText");
    auto& rightLabelText = w.add<Label>("rightLabelText");
    auto& rightText = w.add<Label>("rightText");
    // Under the rhythm, while a finger is down: what the swipe sets, or a hint.
    auto& swipeFeedbackGroup = w.add<OpacityGroup>("swipeFeedback");
    auto& swipeArrow = w.add<Label>("swipeArrow");
    auto& swipeValue = w.add<Label>("swipeValue");
    auto& swipeHint = w.add<Label>("swipeHint");
    auto& hudGroup = w.add<OpacityGroup>("hud");
    auto& startBttn = w.add<Button>("startBttn");
    auto& startBttnIcon = w.add<Image>("startBttnIcon");
    auto& stopBttn = w.add<Button>("stopBttn");
    auto& shareBttn = w.add<Button>("shareBttn");
    auto& lockButton = w.add<Button>("lockButton");
    auto& infoPanelButton = w.add<Button>("infoPanelButton");
    auto& helpButton = w.add<Button>("helpButton");
    auto& quitButton = w.add<Button>("quitButton");
    auto& vibrationButton = w.add<Button>("vibrationButton");
    auto& audioSwitchButton = w.add<Button>("audioSwitchButton");
    auto& lockScreenNode = w.add<Node>("lockScreen");
    auto& unlockSliderWidget = w.add<Slider>("unlockSlider");
    auto& unlockLabel = w.add<Label>("unlockLabel");
    auto& messageBoxGroup = w.add<OpacityGroup>("messageBox");
    auto& messageBoxButton = w.add<Button>("messageBoxButton");
    auto& messageText = w.add<Label>("messageText");
    // Used only as the thing a screen reader names "a11y_mode"; the buttons of the selector are
    // separate widgets.
    auto& modeSelectorNode = w.add<Node>("modeSelector");
    auto& modeText = w.add<Label>("modeText");
    auto& modeTextSlot = w.add<Node>("modeTextSlot");
    auto& helpLayerButton = w.add<Button>("helpLayerButton");
    auto& helpLayerBackground = w.add<Image>("helpLayerBackground");
    auto& helpLayerFullScreenButton = w.add<Button>("helpLayerFullScreenButton");
    auto& facebookButton = w.add<Button>("facebookButton");
    auto& twitterButton = w.add<Button>("twitterButton");
    auto& emailButton = w.add<Button>("emailButton");
    // The breather is a picture and not a control, so its group takes no input of its own.
    breatherGroup.setInteractable(false);
    // The controls fade with the bar they sit in: a dimmed group ignores them.
    for (Button* control :
         {&quitButton, &audioSwitchButton, &infoPanelButton, &helpLayerButton, &helpButton}) {
        control->setGroup(&topHUDGroup);
    }
    // The bottom bar's counterpart of the loop above. A control added to either bar needs its
    // group set as well, or it would stay usable while the rest of its bar is dimmed.
    for (Button* control : {&lockButton, &stopBttn, &startBttn, &shareBttn, &vibrationButton}) {
        control->setGroup(&hudGroup);
    }

    // The toast starts hidden and lets touches through.
    messageBoxGroup.setAlpha(0.0f);
    messageBoxGroup.setInteractable(false);
    messageBoxGroup.setBlocksTouches(false);
    messageBoxButton.setGroup(&messageBoxGroup);
    // The help layer starts off: overlays transparent, no background, no full-screen catch.
    helpLayerBackground.setDrawn(false);
    helpLayerFullScreenButton.setInteractable(false);
    // The label of the mode begins transparent; it is handed to the mode selector, which holds the
    // pointer to it.
    modeText.setAlpha(0.0f);
    auto& nightDisplayButton = w.add<Button>("nightDisplayButton");
    nightDisplayButton.setGroup(&hudGroup);

    // The settings panel: a main page and three sub-pages that slide in from the right.
    auto& settingsButton = w.add<Button>("settingsButton");
    settingsButton.setGroup(&topHUDGroup);
    auto& settingsButtonAnimator = w.add<Animator>("settingsButtonAnimator");
    auto& settingsPanel = w.add<Node>("settingsPanel");
    auto& settingsPanelAnimator = w.add<Animator>("settingsPanelAnimator");
    auto& settingsGroup = w.add<OpacityGroup>("settingsGroup");
    auto& settingsCloseButton = w.add<Button>("settingsCloseButton");
    auto& privacyPolicyButton = w.add<Button>("privacyPolicyButton");
    auto& mainPanel = w.add<Node>("mainPanel");
    auto& audioPanel = w.add<Node>("audioPanel");
    auto& displayPanel = w.add<Node>("displayPanel");
    auto& vibrationsPanel = w.add<Node>("vibrationsPanel");
    auto& audioButton = w.add<Button>("audioButton");
    auto& displayButton = w.add<Button>("displayButton");
    auto& vibrationsButton = w.add<Button>("vibrationsButton");
    auto& audioBackButton = w.add<Button>("audioBackButton");
    auto& displayBackButton = w.add<Button>("displayBackButton");
    auto& vibrationsBackButton = w.add<Button>("vibrationsBackButton");
    auto& ratioGroup = w.add<OpacityGroup>("ratioGroup");
    auto& ratioSlider = w.add<Slider>("ratioSlider");
    auto& noRatioText = w.add<Label>("noRatioText");
    auto& inspText = w.add<Label>("inspText");
    auto& expText = w.add<Label>("expText");
    auto& versionNameText = w.add<Label>("versionNameText");
    auto& playEndSessionSoundToggle = w.add<Toggle>("playEndSessionSoundToggle");
    auto& screenOffGuidanceToggle = w.add<Toggle>("screenOffGuidanceToggle");
    auto& screenOffGuidanceNote = w.add<Label>("screenOffGuidanceNote");
    auto& sessionUIDropdown = w.add<Dropdown>("sessionUIDropdown");
    auto& breatherToggle = w.add<Toggle>("breatherToggle");
    auto& breatherLimitsToggle = w.add<Toggle>("breatherLimitsToggle");
    auto& phaseWordToggle = w.add<Toggle>("phaseWordToggle");
    auto& phaseText = w.add<Label>("phaseText");
    auto& soundsetDropdown = w.add<Dropdown>("soundsetDropdown");
    // The Vibrations page: lengths in steps of 25 ms (up to half a second for a phase end,
    // a second for the session end), the cues' switches and the haptic kind.
    auto& endPhaseToggle = w.add<Toggle>("endPhaseToggle");
    auto& endSessionToggle = w.add<Toggle>("endSessionToggle");
    auto& inhaleSliderLine = w.add<Node>("inhaleSliderLine");
    auto& exhaleSliderLine = w.add<Node>("exhaleSliderLine");
    auto& endSessionSliderLine = w.add<Node>("endSessionSliderLine");
    auto& inhaleSlider = w.add<Slider>("inhaleSlider");
    auto& exhaleSlider = w.add<Slider>("exhaleSlider");
    auto& endSessionSlider = w.add<Slider>("endSessionSlider");
    auto& inhaleDurationText = w.add<Label>("inhaleDurationText");
    auto& exhaleDurationText = w.add<Label>("exhaleDurationText");
    auto& endSessionDurationText = w.add<Label>("endSessionDurationText");
    auto& iPhoneVibrationType = w.add<Node>("iPhoneVibrationType");
    auto& iPhoneVibrationTypeDropdown = w.add<Dropdown>("iPhoneVibrationTypeDropdown");
    auto& endSessionVibrationsLabel = w.add<Label>("endSessionVibrationsLabel");
    // The slider counts steps and not milliseconds. With the 25 ms step, 1 to 20 spans 25 to 500
    // ms and 1 to 40 reaches 1000 ms. The lower bound of 1 keeps a length from being set to zero
    // here; turning a cue off is the job of its toggle.
    inhaleSlider.setRange(1.0f, 20.0f);
    exhaleSlider.setRange(1.0f, 20.0f);
    endSessionSlider.setRange(1.0f, 40.0f);
    // The panel is closed at first, so its group takes no input and lets touches pass to the main
    // screen.
    settingsGroup.setInteractable(false);
    settingsGroup.setBlocksTouches(false);
    for (Node* page : {&audioPanel, &displayPanel, &vibrationsPanel}) {
        // The offset comes from the controller's own constant, so changing the slide distance
        // there moves these resting places too. The main page is not in the list and stays where
        // it is.
        page->setLocalPosition({-SettingsPanelController::deltaPanelPosition.x, 0.0f});
    }
    // The bounds are those of the stored setting, so the slider cannot give a position that the
    // settings do not know.
    ratioSlider.setRange(static_cast<float>(UserSettings::MIN_RATIO_SLIDER_POSITION),
                         static_cast<float>(UserSettings::MAX_RATIO_SLIDER_POSITION));
    // The sliders of positions and of 25 ms lengths move in whole steps, like the page's.
    for (Slider* slider : {&ratioSlider, &inhaleSlider, &exhaleSlider, &endSessionSlider})
        slider->setWholeNumbers(true);
    // The element type is spelled out because the pointers have different widget types, from which
    // no common type could be deduced. A new control on any settings page belongs in this list, or
    // it would not follow the panel's group when the panel closes. The ratio slider is absent on
    // purpose: it hangs on ratioGroup, which is listed.
    for (Widget* inPanel : std::initializer_list<Widget*>{&settingsCloseButton,  &privacyPolicyButton,
                                                          &audioButton,          &displayButton,
                                                          &vibrationsButton,     &audioBackButton,
                                                          &displayBackButton,    &vibrationsBackButton,
                                                          &ratioGroup,           &playEndSessionSoundToggle,
                                                          &sessionUIDropdown,    &breatherToggle,
                                                          &breatherLimitsToggle, &soundsetDropdown,
                                                          &endPhaseToggle,       &endSessionToggle,
                                                          &inhaleSlider,         &exhaleSlider,
                                                          &endSessionSlider,     &iPhoneVibrationTypeDropdown,
                                                          &phaseWordToggle,      &screenOffGuidanceToggle}) {
        inPanel->setGroup(&settingsGroup);
    }
    // The groups nest: the slider follows ratioGroup, and ratioGroup follows settingsGroup. The
    // ratio can thus be disabled alone, and closing the panel still covers it.
    ratioSlider.setGroup(&ratioGroup);

    // The Display page's swatches: one per palette entry, each with its highlight frame.
    std::vector<Button*> breatherSwatches;
    // These vectors run in parallel with the palettes: index i is the same colour in the palette,
    // the button, the image and the frame. The click handlers and the accessible names further
    // down rely on that same index.
    std::vector<Button*> backgroundSwatches;
    std::vector<Image*> breatherSwatchImages, breatherSwatchFrames, backgroundSwatchImages,
        backgroundSwatchFrames;
    // The count follows the palette, so a tenth colour would add "breatherSwatch9" and its image
    // and frame by itself. It would also need the string "a11y_breather_color_9".
    for (std::size_t i = 0; i < BREATHER_COLORS.size(); ++i) {
        breatherSwatches.push_back(&w.add<Button>(numbered("breatherSwatch", i)));
        breatherSwatches.back()->setGroup(&settingsGroup);
        breatherSwatchImages.push_back(&w.add<Image>(numbered("breatherColor", i)));
        breatherSwatchFrames.push_back(&w.add<Image>(numbered("breatherColorHighlight", i)));
    }
    for (std::size_t i = 0; i < BACKGROUND_COLORS.size(); ++i) {
        backgroundSwatches.push_back(&w.add<Button>(numbered("backgroundSwatch", i)));
        backgroundSwatches.back()->setGroup(&settingsGroup);
        backgroundSwatchImages.push_back(&w.add<Image>(numbered("backgroundColor", i)));
        backgroundSwatchFrames.push_back(&w.add<Image>(numbered("backgroundColorHighlight", i)));
    }

    // The screen's own rectangle, and the frames kept inside the safe area.
    auto& screenRect = w.add<RectLayout>("screenRect");
    // Filled in the order of SAFE_FRAMES, since the SafeArea components pick their rectangle by
    // position later on.
    std::vector<RectLayout*> safeFrames;
    for (const SafeFrame& frame : SAFE_FRAMES) safeFrames.push_back(&w.add<RectLayout>(frame.name));

    // Initial states: the lock control is usable only while a session runs; the lock
    // screen is hidden until the user locks.
    lockButton.setInteractable(false);
    lockScreenNode.setShown(false);
    // The unlock slider reports a plain fraction, from 0 at rest to 1 at the far end.
    unlockSliderWidget.setRange(0.0f, 1.0f);

    // Components.
    ComponentRegistry& c = m_components;
    Context& ctx = m_context;
    auto& app = addComponent<AppControl>(c, ctx, "AppControl");
    auto& breather = addComponent<Breather>(c, ctx, "Breather");
    auto& phaseWord = addComponent<PhaseWord>(c, ctx, "PhaseWord");
    auto& screenOffRow = addComponent<ScreenOffGuidanceRow>(c, ctx, "ScreenOffGuidanceRow");
    auto& nowPlaying = addComponent<NowPlayingController>(c, ctx, "NowPlayingController");
    auto& background = addComponent<MainBackground>(c, ctx, "MainBackground");
    auto& topHUD = addComponent<TopHUDController>(c, ctx, "TopHUD");
    auto& freqDispl = addComponent<FrequencyDisplaysController>(c, ctx, "FreqHUD");
    auto& swipeFeedback = addComponent<SwipeFeedback>(c, ctx, "SwipeFeedback");
    auto& startCtrl = addComponent<StartButtonController>(c, ctx, "StartButton");
    auto& bottomHUD = addComponent<BottomHUDController>(c, ctx, "HUD");
    auto& lockScreen = addComponent<LockScreen>(c, ctx, "LockScreen");
    auto& unlockSlider = addComponent<UnlockSlider>(c, ctx, "UnlockSlider");
    auto& unlockLabelText = addComponent<GUITextLocalize>(c, ctx, "UnlockLabel");
    auto& accessible = addComponent<AccessibleNames>(c, ctx, "AccessibleNames");
    auto& announcer = addComponent<Announcer>(c, ctx, "Announcer");
    // A label of its own for spoken messages, kept apart from the visible texts.
    announcer.announcement = &w.add<Label>("announcement");
    auto& messageBox = addComponent<MessageBox>(c, ctx, "MessageBox");
    auto& helpLayer = addComponent<HelpLayer>(c, ctx, "HelpLayer");
    auto& infoPanel = addComponent<InfoPanelController>(c, ctx, "InfoPanel");
    auto& privacyPanel = addComponent<TextPanelController>(c, ctx, "PrivacyPanel");
    auto& modeSelector = addComponent<ModeSelector>(c, ctx, "ModeSelector");

    // All three slots are filled because all three get a click handler below. The privacy page has
    // just the centre one, which closes it.
    buildTextPanel(w, infoPanel, "infoPanel",
                   {ButtonPosition::Left, ButtonPosition::Center, ButtonPosition::Right});
    buildTextPanel(w, privacyPanel, "privacyPanel", {ButtonPosition::Center});
    // The cast gives both list elements the same pointer type; without it the braces would mix a
    // derived and a base pointer and would not compile.
    for (TextPanelController* panel : {static_cast<TextPanelController*>(&infoPanel), &privacyPanel}) {
        panel->helpButton = &helpButton;
        panel->settingsButton = &settingsButton;
    }
    infoPanel.helpTextsArray = HELP_PAGES;
    // The info panel and the mode selector point at each other. That is why links are assigned as
    // fields once both exist and are not passed to constructors.
    infoPanel.modeSelector = &modeSelector;
    infoPanel.reviewPageAndroid = outbound::REVIEW_PAGE_ANDROID;
    infoPanel.reviewPageIPhone = outbound::REVIEW_PAGE_IPHONE;
    infoPanel.reviewPageOther = outbound::REVIEW_PAGE_OTHER;
    // The links to the maker's pages belong to the info panel, so they are usable only while that
    // panel's group is.
    for (Button* link : {&facebookButton, &twitterButton, &emailButton})
        link->setGroup(infoPanel.infoPanelGroup);

    messageBox.panel = &messageBoxGroup;
    messageBox.messageText = &messageText;

    // Each overlay is made transparent and also not shown, so a fade-in has to switch it on as
    // well as raise its alpha.
    for (const char* overlay : {"normalHelpOverlay", "targetHelpOverlay", "advancedHelpOverlay"}) {
        auto& group = w.add<OpacityGroup>(overlay);
        group.setAlpha(0.0f);
        group.setShown(false);
    }
    // Looked up by the names used in the loop above, since its references ended with each pass. A
    // name changed in one place only would leave a null pointer here.
    helpLayer.normalOverlay = w.find<OpacityGroup>("normalHelpOverlay");
    helpLayer.targetOverlay = w.find<OpacityGroup>("targetHelpOverlay");
    helpLayer.advancedOverlay = w.find<OpacityGroup>("advancedHelpOverlay");
    helpLayer.fullScreenButton = &helpLayerFullScreenButton;
    helpLayer.background = &helpLayerBackground;
    // Collected here and appended to the start order at the end, because a localizer does nothing
    // in this function beyond receiving its label and key.
    std::vector<Component*> captions;
    for (const HelpCaption& caption : HELP_CAPTIONS) {
        auto& localize = addComponent<GUITextLocalize>(c, ctx, caption.widget);
        localize.label = &w.add<Label>(caption.widget);
        localize.localizeKey = caption.stringId;
        captions.push_back(&localize);
    }

    // The scene lays the mode buttons out unfolded; the selector's start folds them.
    modeSelector.modeText = &modeText;
    modeSelector.modeTextSlot = &modeTextSlot;
    modeSelector.infoPanel = &infoPanel;
    std::vector<std::pair<Widget*, std::string>> modeNames;
    // Each pass creates one component with its five widgets and links it to the selector. The
    // handler captures modeButton by reference, which is sound after the pass ends: it refers to
    // the component in the registry and not to a loop variable.
    for (const ModeButtonWidgets& m : MODE_BUTTONS) {
        // Made a std::string so that the suffixes can be joined with +, which two character
        // pointers would not allow.
        const std::string stem = m.stem;
        auto& modeButton = addComponent<ModeButton>(c, ctx, stem + "ModeButton");
        modeButton.modeSelector = &modeSelector;
        modeButton.transform = &w.add<Node>(stem + "ModeSlot");
        modeButton.group = &w.add<OpacityGroup>(stem + "ModeGroup");
        modeButton.button = &w.add<Button>(stem + "ModeButton");
        modeButton.image = &w.add<Image>(stem + "ModeImage");
        // Each mode's picture draws its rhythm (the host's icon of that name).
        modeButton.image->setPicture("mode_" + stem);
        // The click target follows its own button's group, and that group follows the bottom bar
        // through the link below. The selector can therefore switch one button off while the bar
        // as a whole still rules over all of them.
        modeButton.button->setGroup(modeButton.group);
        // The selector sits above the bottom bar and fades with it.
        modeButton.group->setGroup(&hudGroup);
        // The selector owns the table of heights, indexed by mode, so the layout and the folding
        // work from the same numbers. Only the vertical place differs between the buttons.
        modeButton.transform->setLocalPosition(
            {0.0f, static_cast<float>(modeSelector.modeButtonYPositions[m.mode])});
        modeButton.button->onClick = {[&modeButton] { modeButton.onButtonClicked(); }};
        // Every button begins unselected; this loop does not decide which mode is current.
        modeButton.setSelected(false);
        // Kept aside until later: accessible.names is assigned as a whole further down, so an
        // entry added to it here would be lost.
        modeNames.emplace_back(modeButton.button, modeStringId(m.mode));
        // There is no default branch, so a compiler that warns about unhandled enum values can
        // point out a new Mode that has no field here.
        switch (m.mode) {
            case Mode::Normal:
                modeSelector.normalModeButton = &modeButton;
                break;
            case Mode::Advanced:
                modeSelector.advancedModeButton = &modeButton;
                break;
            case Mode::Target:
                modeSelector.targetModeButton = &modeButton;
                break;
            case Mode::Yoga:
                modeSelector.yogaModeButton = &modeButton;
                break;
        }
    }
    auto& audioMgr = addComponent<AudioManager>(c, ctx, "AudioManager");
    auto& journal = addComponent<Journal>(c, ctx, "Journal");
    // Assigned at once, apart from the main block of AppControl's links below, because the journal
    // has just been created.
    app.journal = &journal;
    auto& audioSwitch = addComponent<AudioSwitchButton>(c, ctx, "AudioSwitch");
    auto& vibrator = addComponent<Vibrator>(c, ctx, "Vibrator");
    auto& uiCtrl = addComponent<UIController>(c, ctx, "UIController");
    auto& nightDisplaySwitch = addComponent<NightDisplaySwitchButton>(c, ctx, "NightDisplayButton");
    auto& settingsCtrl = addComponent<SettingsPanelController>(c, ctx, "SettingsPanel");
    auto& ratioCtrl = addComponent<RatioSettingsController>(c, ctx, "RatioSettings");
    auto& ratioNoClick = addComponent<NoClickSlider>(c, ctx, "RatioSlider");
    auto& displayCtrl = addComponent<DisplayPanelController>(c, ctx, "DisplayPanel");
    auto& vibrationCtrl = addComponent<VibrationPanelController>(c, ctx, "VibrationsPanel");
    auto& vibrationSwitch = addComponent<VibrationSwitchButton>(c, ctx, "VibrationButton");
    auto& endSessionVibrationsLocalize = addComponent<GUITextLocalize>(c, ctx, "EndSessionVibrationsLabel");
    auto& resolutionChecker = addComponent<ScreenResolutionChecker>(c, ctx, "ScreenResolutionChecker");
    auto& heart = addComponent<HeartController>(c, ctx, "HeartController");
    auto& resonanceTest = addComponent<ResonanceTest>(c, ctx, "ResonanceTest");
    auto& heartPage = addComponent<HeartPanelController>(c, ctx, "HeartPanel");
    std::vector<SafeArea*> safeAreas;
    // Counts by index and not by element, since the table row and the rectangle made from it
    // earlier must be taken together: row 1, hudArea, gets safeFrames[1].
    for (std::size_t i = 0; i < std::size(SAFE_FRAMES); ++i) {
        const SafeFrame& frame = SAFE_FRAMES[i];
        auto& safeArea = addComponent<SafeArea>(c, ctx, frame.name);
        safeArea.rectTransform = safeFrames[i];
        // All frames share one checker, so they follow the same view of the screen's size.
        safeArea.screenResolutionChecker = &resolutionChecker;
        safeArea.crop = true;
        safeArea.left = frame.left;
        safeArea.right = frame.right;
        safeArea.top = frame.top;
        safeArea.bottom = frame.bottom;
        safeAreas.push_back(&safeArea);
    }
    // This is the rectangle that screenSizeChanged() notifies, so a resize reported by the host
    // reaches the checker through it.
    resolutionChecker.watch(screenRect);

    // Screen labels that only carry their text: widget name, string id.
    std::vector<Component*> localizedLabels;
    // The names must be unique, but the ids need not be: "label_sound" serves both the row on the
    // main settings page and the title of the sound page. Labels whose widget is already created
    // above do not belong here, as the loop adds a new one for each row.
    const std::pair<const char*, const char*> LABELS[] = {
        {"label_settings", "label_settings"},
        {"label_sound", "label_sound"},
        {"label_display", "label_display"},
        {"label_vibrations", "label_vibrations"},
        {"audioTitle", "label_sound"},
        {"displayTitle", "label_display"},
        {"vibrationsTitle", "label_vibrations"},
        {"label_ratio", "label_ratio"},
        {"label_inhale_percent", "label_inhale_percent"},
        {"label_exhale_percent", "label_exhale_percent"},
        {"label_end_session_sound", "label_end_session_sound"},
        {"label_screen_off_guidance", "label_screen_off_guidance"},
        {"label_session_display", "label_session_display"},
        {"label_show_breather", "label_show_breather"},
        {"label_show_limits", "label_show_limits"},
        {"label_show_phase_word", "label_show_phase_word"},
        {"label_breather_color", "label_breather_color"},
        {"label_background_color", "label_background_color"},
        {"label_version", "label_version"},
        {"label_privacy_policy", "label_privacy_policy"},
        {"label_sound_set", "label_sound_set"},
        {"label_vibrate_end_phase", "label_vibrate_end_phase"},
        {"label_vibration_lengths", "label_vibration_lengths"},
        {"label_vibrate_duration_end_inhale", "label_vibrate_duration_end_inhale"},
        {"label_vibrate_duration_end_exhale", "label_vibrate_duration_end_exhale"},
        {"label_vibrate_duration_end_session", "label_vibrate_duration_end_session"},
        {"label_vibration_kind", "label_vibration_kind"},
        {"heartTitle", "label_heart"},
        {"resonanceIntroText", "resonance_intro"},
        {"resonanceRateHeader", "resonance_col_rate"},
        {"resonanceSwingHeader", "resonance_col_swing"},
        {"resonancePowerHeader", "resonance_col_power"},
        {"heartCloseButtonText", "ok"},
        {"settingsJournalLabel", "label_journal"},
        {"journalTitle", "label_journal"},
        {"journalWeekTitle", "label_journal_week"},
        {"journalWeeksTitle", "label_journal_weeks"},
        {"journalRecentTitle", "label_journal_recent"},
        {"journalEmptyText", "journal_empty"},
    };
    for (const auto& [name, id] : LABELS) {
        auto& localize = addComponent<GUITextLocalize>(c, ctx, name);
        localize.label = &w.add<Label>(name);
        localize.localizeKey = id;
        localizedLabels.push_back(&localize);
    }
    // The journal page: a text panel with the streaks, two bar charts, the totals and the last
    // sessions, opened by a button of its own and from the settings panel's main page.
    auto& journalButton = w.add<Button>("journalButton");
    journalButton.setGroup(&topHUDGroup);
    auto& settingsJournalButton = w.add<Button>("settingsJournalButton");
    settingsJournalButton.setGroup(&settingsGroup);
    // The order matters here: the empty-journal label is created by the loop above and fetched by
    // name below, so the journal page has to be wired after that loop.
    auto& journalPanel = addComponent<JournalPanelController>(c, ctx, "JournalPanel");
    buildTextPanel(w, journalPanel, "journalPanel",
                   {ButtonPosition::Left, ButtonPosition::Center, ButtonPosition::Right});
    // The question before a deletion: a dialog of its own over the page (cancel, delete).
    auto& journalQuestion = addComponent<TextPanelController>(c, ctx, "JournalQuestion");
    // No centre button, so its centre slot stays unfilled and no handler is bound to it below.
    buildTextPanel(w, journalQuestion, "journalQuestion", {ButtonPosition::Left, ButtonPosition::Right});
    journalPanel.deleteQuestion = &journalQuestion;
    journalPanel.helpButton = &helpButton;
    journalPanel.settingsButton = &settingsButton;
    journalPanel.journal = &journal;
    journalPanel.messageBox = &messageBox;
    journalPanel.breatherImage = &breatherImage;
    journalPanel.streakLabel = &w.add<Label>("journalStreakText");
    journalPanel.totalsLabel = &w.add<Label>("journalTotalsText");
    journalPanel.emptyLabel = w.find<Label>("journalEmptyText");
    journalPanel.weekChart = &w.add<Image>("journalWeekChart");
    journalPanel.weeksChart = &w.add<Image>("journalWeeksChart");
    // The bars are sliders used as a chart: the controller sets their values, and turning
    // interaction off keeps a finger from dragging them. Days have a label each, and bar and label
    // share an index, so both arrays need the same length.
    for (std::size_t i = 0; i < journalPanel.dayBars.size(); ++i) {
        journalPanel.dayBars[i] = &w.add<Slider>(numbered("journalDayBar", i));
        journalPanel.dayBars[i]->setInteractable(false);
        journalPanel.dayLabels[i] = &w.add<Label>(numbered("journalDayLabel", i));
    }
    for (std::size_t i = 0; i < journalPanel.weekBars.size(); ++i) {
        journalPanel.weekBars[i] = &w.add<Slider>(numbered("journalWeekBar", i));
        journalPanel.weekBars[i]->setInteractable(false);
    }
    // One label per slot that the controller offers; the number of sessions listed is set by its
    // array and not here.
    for (std::size_t i = 0; i < journalPanel.recentSessions.size(); ++i) {
        journalPanel.recentSessions[i] = &w.add<Label>(numbered("journalSession", i));
    }
    // A change while the page is closed is ignored, which spares rebuilding charts that nobody
    // sees.
    journal.setOnChanged([&journalPanel] {
        if (journalPanel.isOpen()) journalPanel.refresh();
    });
    journalButton.onClick = {[&journalPanel] { journalPanel.openJournal(); }};
    // Like the privacy link: the settings panel closes and the page opens in its place.
    settingsJournalButton.onClick = {[&settingsCtrl] { settingsCtrl.settingsButtonPressed(); },
                                     [&journalPanel] { journalPanel.openJournal(); }};
    // The three buttons report only their position. What each one does is decided inside the
    // controller, so nothing here changes when the page gives them other roles.
    journalPanel.leftBttn.button->onClick = {[&journalPanel] { journalPanel.leftPressed(); }};
    journalPanel.centerBttn.button->onClick = {[&journalPanel] { journalPanel.centerPressed(); }};
    journalPanel.rightBttn.button->onClick = {[&journalPanel] { journalPanel.rightPressed(); }};
    // The answers go to the journal page and not to the question panel, as the page is what asked
    // and what carries out or drops the deletion.
    journalQuestion.leftBttn.button->onClick = {[&journalPanel] { journalPanel.cancelDelete(); }};
    journalQuestion.rightBttn.button->onClick = {[&journalPanel] { journalPanel.confirmDelete(); }};

    // Wired by hand because its label was created with the ratio widgets, where the ratio
    // controller needs it too. A row in the table above would add a second widget of that name.
    auto& noRatioLocalize = addComponent<GUITextLocalize>(c, ctx, "NoRatioText");
    noRatioLocalize.label = &noRatioText;
    noRatioLocalize.localizeKey = "label_no_ratio";
    localizedLabels.push_back(&noRatioLocalize);

    // From here on every component exists, so they can be linked in any order, except where one
    // block reads a field that another has set.
    app.startBttn = &startBttn;
    app.stopBttn = &stopBttn;
    app.shareBttn = &shareBttn;
    app.lockButton = &lockButton;
    app.breather = &breather;
    app.startBttnCtrl = &startCtrl;
    app.topHUDCtrl = &topHUD;
    app.bottomHudCtrl = &bottomHUD;
    app.freqDisplCtrl = &freqDispl;
    // The node itself and not the LockScreen component, which gets the same node as its cover
    // below.
    app.lockScreen = &lockScreenNode;
    app.infoPanelCtrl = &infoPanel;
    app.privacyPanel = &privacyPanel;
    app.helpLayer = &helpLayer;
    app.messageBox = &messageBox;
    app.facebookPage = outbound::FACEBOOK_PAGE;
    app.twitterPage = outbound::TWITTER_PAGE;
    app.contactEmail = outbound::CONTACT_EMAIL;
    app.appPage = outbound::APP_PAGE;
    app.uiCtrl = &uiCtrl;
    app.settingsPanelCtrl = &settingsCtrl;
    app.announcer = &announcer;
    app.swipeFeedback = &swipeFeedback;
    // By the figures given with the constant, a flick of a fifth of the screen (0.20) passes 0.18,
    // while one of a third (0.33) stays below twice that, 0.36.
    app.swipes().minSwipeDistance = MIN_SWIPE_DISTANCE;

    breather.breatherTransform = &breatherNode;
    phaseWord.phaseText = &phaseText;
    phaseWord.breather = &breather;
    phaseWord.toggle = &phaseWordToggle;
    screenOffRow.toggle = &screenOffGuidanceToggle;
    screenOffRow.note = &screenOffGuidanceNote;
    breather.breatherGroup = &breatherGroup;
    breather.coloredElement = &breatherImage;
    // The position in this list is the colour's number: swatch i on the Display page asks for
    // colour i. Reordering the palette would change what an already stored number means.
    breather.colors = BREATHER_COLORS;
    breather.defaultColor = UserSettings::DEFAULT_BREATHER_COLOR;
    background.coloredElement = &mainBackground;
    background.colors = BACKGROUND_COLORS;
    background.defaultColor = UserSettings::DEFAULT_BACKGROUND_COLOR;

    topHUD.progressBar = &progressBar;
    topHUD.steadyDurBar = &steadyDurBar;
    topHUD.counterText = &counterText;
    topHUD.durationText = &durationText;
    topHUD.quitButton = &quitButton;
    topHUD.group = &topHUDGroup;

    freqDispl.leftLabelText = &leftLabelText;
    freqDispl.leftText = &leftText;
    freqDispl.centerLabelText = &centerLabelText;
    freqDispl.centerText = &centerText;
    freqDispl.rightLabelText = &rightLabelText;
    freqDispl.rightText = &rightText;
    swipeFeedback.group = &swipeFeedbackGroup;
    swipeFeedback.arrowText = &swipeArrow;
    swipeFeedback.valueText = &swipeValue;
    swipeFeedback.hintText = &swipeHint;

    startCtrl.button = &startBttn;
    startCtrl.buttonIcon = &startBttnIcon;

    bottomHUD.infoPanelButton = &infoPanelButton;
    bottomHUD.helpButton = &helpButton;
    bottomHUD.journalButton = &journalButton;
    bottomHUD.quitButton = &quitButton;
    bottomHUD.vibrationButton = &vibrationButton;
    // This takes the AudioSwitchButton component, while the fields around it take button widgets.
    // The names are close: audioSwitch is the component and audioSwitchButton the widget it works
    // on.
    bottomHUD.audioSwitchButton = &audioSwitch;

    audioMgr.breather = &breather;
    audioMgr.endSessionClip = END_SESSION_CLIP;
    audioSwitch.button = &audioSwitchButton;
    audioSwitch.audioManager = &audioMgr;
    audioSwitch.messageBox = &messageBox;
    // Where cues have no length, a haptic feedback of the chosen kind (or the standard vibration).
    vibrator.iOSVibrationType = IOSVibrationType::Haptic;

    // The first two groups are those held above as topHUDGroup and hudGroup; the frequency group
    // and the limit outlines have no local reference and can be reached only by name.
    uiCtrl.topHUD = w.find<OpacityGroup>("topHUD");
    uiCtrl.hud = w.find<OpacityGroup>("hud");
    uiCtrl.freqHUD = w.find<OpacityGroup>("freqHUD");
    uiCtrl.breatherMin = w.find("breatherMin");
    uiCtrl.breatherMax = w.find("breatherMax");
    uiCtrl.mainBackground = &background;

    nightDisplaySwitch.button = &nightDisplayButton;

    settingsCtrl.settingsButton = &settingsButton;
    settingsCtrl.panelAnimator = &settingsPanelAnimator;
    settingsCtrl.settingsButtonAnimator = &settingsButtonAnimator;
    settingsCtrl.settingsGroup = &settingsGroup;
    settingsCtrl.panelObject = &settingsPanel;
    settingsCtrl.mainPanel = &mainPanel;
    settingsCtrl.audioPanel = &audioPanel;
    settingsCtrl.displayPanel = &displayPanel;
    settingsCtrl.vibrationsPanel = &vibrationsPanel;
    settingsCtrl.vibrationsButton = &vibrationsButton;
    settingsCtrl.ratioSettingsCtrl = &ratioCtrl;
    settingsCtrl.playEndSessionSoundToggle = &playEndSessionSoundToggle;
    settingsCtrl.soundsetDropdown = &soundsetDropdown;
    settingsCtrl.sessionUIDropdown = &sessionUIDropdown;
    settingsCtrl.inspText = &inspText;
    settingsCtrl.expText = &expText;
    settingsCtrl.versionNameText = &versionNameText;
    settingsCtrl.bottomHUDCtrl = &bottomHUD;
    settingsCtrl.modeSelector = &modeSelector;
    ratioCtrl.deactivableObjects = &ratioGroup;
    ratioCtrl.noRatioText = &noRatioText;
    ratioCtrl.slider = &ratioSlider;

    // Images and frames go over in palette order, so that one index picks a swatch and the frame
    // which marks it.
    displayCtrl.breatherColors = breatherSwatchImages;
    displayCtrl.breatherColorsHighlight = breatherSwatchFrames;
    displayCtrl.backgroundColors = backgroundSwatchImages;
    displayCtrl.backgroundColorsHighlight = backgroundSwatchFrames;
    displayCtrl.breatherToggle = &breatherToggle;
    displayCtrl.breatherLimitsToggle = &breatherLimitsToggle;
    displayCtrl.breather = &breather;
    displayCtrl.background = &background;
    // Copied from the UI controller's fields, so this block has to stay below the one that fills
    // them. Both controllers then work on the same two outlines.
    displayCtrl.minBreather = uiCtrl.breatherMin;
    displayCtrl.maxBreather = uiCtrl.breatherMax;

    vibrationCtrl.inhaleDurationText = &inhaleDurationText;
    vibrationCtrl.exhaleDurationText = &exhaleDurationText;
    vibrationCtrl.endSessionDurationText = &endSessionDurationText;
    vibrationCtrl.inhaleSliderLine = &inhaleSliderLine;
    vibrationCtrl.exhaleSliderLine = &exhaleSliderLine;
    vibrationCtrl.endSessionSliderLine = &endSessionSliderLine;
    vibrationCtrl.iPhoneVibrationType = &iPhoneVibrationType;
    vibrationCtrl.inhaleSlider = &inhaleSlider;
    vibrationCtrl.exhaleSlider = &exhaleSlider;
    vibrationCtrl.endSessionSlider = &endSessionSlider;
    vibrationCtrl.endPhaseToggle = &endPhaseToggle;
    vibrationCtrl.endSessionToggle = &endSessionToggle;
    vibrationCtrl.iPhoneVibrationTypeDropdown = &iPhoneVibrationTypeDropdown;
    // The controller receives the localizer and not the bare label, so the text stays tied to a
    // string id. The label and the first key are set just below.
    vibrationCtrl.endSessionVibrationsLabel = &endSessionVibrationsLocalize;
    endSessionVibrationsLocalize.label = &endSessionVibrationsLabel;
    endSessionVibrationsLocalize.localizeKey = "label_vibrate_end_session";
    vibrationSwitch.button = &vibrationButton;

    // The heart's figures sit with the rhythm's and dim with them.
    heart.appControl = &app;
    heart.breather = &breather;
    heart.messageBox = &messageBox;
    heart.heartHUD = &w.add<Node>("heartHUD");
    // Reads uiCtrl.freqHUD, which must already be set at this point; moved above the UI
    // controller's block, the figures would not join the group they dim with.
    heart.heartHUD->setGroup(uiCtrl.freqHUD);
    heart.heartRateText = &w.add<Label>("heartRateText");
    heart.heartSwingText = &w.add<Label>("heartSwingText");
    heart.heartTrace = &w.add<Trace>("heartTrace");

    // The heart page: the strap, the live figures, the resonance test and its last result.
    auto& heartButton = w.add<Button>("heartButton");
    auto& heartCloseButton = w.add<Button>("heartCloseButton");
    auto& heartPanelGroup = w.add<OpacityGroup>("heartPanelGroup");
    heartPage.appControl = &app;
    heartPage.heart = &heart;
    heartPage.test = &resonanceTest;
    heartPage.heartButton = &heartButton;
    heartPage.panelAnimator = &w.add<Animator>("heartPanel");
    heartPage.panelGroup = &heartPanelGroup;
    heartPage.statusText = &w.add<Label>("heartStatusText");
    heartPage.connectButton = &w.add<Button>("heartConnectButton");
    heartPage.connectText = &w.add<Label>("heartConnectButtonText");
    heartPage.figuresText = &w.add<Label>("heartFiguresText");
    heartPage.testButton = &w.add<Button>("resonanceTestButton");
    heartPage.testText = &w.add<Label>("resonanceTestButtonText");
    heartPage.testStateText = &w.add<Label>("resonanceStateText");
    heartPage.result = &w.add<Node>("resonanceResult");
    heartPage.resultTitleText = &w.add<Label>("resonanceResultTitle");
    // One pass makes one row of the result table, with the same index for its rate, swing, power
    // and bar. ROWS fixes the number of rows, and the three column headers come from the label
    // table above.
    for (std::size_t i = 0; i < HeartPanelController::ROWS; ++i) {
        heartPage.rowRate[i] = &w.add<Label>(numbered("resonanceRate", i));
        heartPage.rowSwing[i] = &w.add<Label>(numbered("resonanceSwing", i));
        heartPage.rowPower[i] = &w.add<Label>(numbered("resonancePower", i));
        heartPage.rowBar[i] = &w.add<Slider>(numbered("resonanceBar", i));
        // The bars show a share from 0 to 100, so values must be given on that scale and not as a
        // fraction of 1.
        heartPage.rowBar[i]->setRange(0.0f, 100.0f);
    }
    heartPage.bestText = &w.add<Label>("resonanceBestText");
    heartPage.problemsText = &w.add<Label>("resonanceProblemsText");
    heartPage.useButton = &w.add<Button>("resonanceUseButton");
    heartPage.useText = &w.add<Label>("resonanceUseButtonText");
    // The two buttons that open the page and close it differ here: heartButton lies outside the
    // page and is not in this group, whereas the close button is part of it.
    for (Button* inPage :
         {&heartCloseButton, heartPage.connectButton, heartPage.testButton, heartPage.useButton})
        inPage->setGroup(&heartPanelGroup);
    resonanceTest.appControl = &app;
    resonanceTest.heart = &heart;
    resonanceTest.messageBox = &messageBox;
    resonanceTest.modeSelector = &modeSelector;
    // The test gets the very buttons the user presses, and with them the handlers bound to those
    // buttons below.
    resonanceTest.startBttn = &startBttn;
    resonanceTest.stopBttn = &stopBttn;
    // A strap change refreshes the page even when it is closed, but a measurement does so only
    // while it is open, so the steady flow of figures costs nothing behind a closed page.
    heart.onStrapChanged = [&heartPage] { heartPage.refresh(); };
    heart.onMeasurement = [&heartPage] {
        if (heartPage.isOpen()) heartPage.refresh();
    };
    // A test under way shows the breather; a finished one shows its result.
    resonanceTest.onChanged = [&heartPage, &resonanceTest] {
        if (resonanceTest.state() == ResonanceState::Running) heartPage.close();
        if (resonanceTest.state() == ResonanceState::Done) heartPage.open();
        heartPage.refresh();
    };

    lockScreen.cover = &lockScreenNode;
    unlockSlider.lockScreen = &lockScreen;
    unlockSlider.slider = &unlockSliderWidget;
    unlockLabelText.label = &unlockLabel;
    unlockLabelText.localizeKey = "label_unlock";

    // This assignment replaces the whole list, so everything that is computed, such as the mode
    // buttons, swatches and bars, has to be appended after it. Each entry pairs a widget with a
    // string id. An id may serve several widgets: the three back buttons share "back", and the
    // vibration sliders reuse the ids of their visible labels.
    accessible.names = {
        {&startBttn, "a11y_start"},
        {&stopBttn, "a11y_stop"},
        {&shareBttn, "a11y_share"},
        {&lockButton, "a11y_lock"},
        {&infoPanelButton, "a11y_info"},
        {&helpButton, "a11y_help"},
        {&quitButton, "a11y_quit"},
        {&vibrationButton, "a11y_vibration"},
        {&audioSwitchButton, "a11y_sound"},
        {&unlockSliderWidget, "a11y_unlock"},
        {&breatherGroup, "a11y_breather"},
        {&progressBar, "a11y_progress"},
        {&helpLayerButton, "a11y_help_layer"},
        {&modeSelectorNode, "a11y_mode"},
        {&helpLayerFullScreenButton, "a11y_close"},
        {&emailButton, "a11y_email"},
        {&facebookButton, "a11y_facebook"},
        {&twitterButton, "a11y_twitter"},
        {&nightDisplayButton, "a11y_night_display"},
        {&heartButton, "a11y_heart_button"},
        {&settingsButton, "a11y_settings"},
        {&journalButton, "a11y_journal"},
        {&settingsCloseButton, "a11y_close"},
        {&audioBackButton, "back"},
        {&displayBackButton, "back"},
        {&vibrationsBackButton, "back"},
        {&ratioSlider, "a11y_ratio_slider"},
        {&inhaleSlider, "label_vibrate_duration_end_inhale"},
        {&exhaleSlider, "label_vibrate_duration_end_exhale"},
        {&endSessionSlider, "label_vibrate_duration_end_session"},
    };
    accessible.names.insert(accessible.names.end(), modeNames.begin(), modeNames.end());
    // The id carries the colour's index: with nine tints it runs from "a11y_breather_color_0" to
    // "a11y_breather_color_8". Each palette entry needs its own string, since a colour has no
    // visible text to read out.
    for (std::size_t i = 0; i < breatherSwatches.size(); ++i) {
        accessible.names.emplace_back(breatherSwatches[i], numbered("a11y_breather_color_", i));
    }
    for (std::size_t i = 0; i < backgroundSwatches.size(); ++i) {
        accessible.names.emplace_back(backgroundSwatches[i], numbered("a11y_background_color_", i));
    }
    // The bars share one name; the labels of the row tell which rate a bar belongs to.
    for (Slider* bar : heartPage.rowBar) accessible.names.emplace_back(bar, "a11y_resonance_bar");

    // Bindings: what each control calls, in order.
    startBttn.onClick = {[&app] { app.startButtonPressed(); }, [&audioMgr] { audioMgr.startButtonPressed(); },
                         [&startCtrl] { startCtrl.SwitchIcon(); }};
    // After a stop the icon must offer to start again.
    stopBttn.onClick = {[&app] { app.stopButtonPressed(); }, [&audioMgr] { audioMgr.timerReset(); },
                        [&startCtrl] { startCtrl.setPlayIcon(); }};
    audioSwitchButton.onClick = {[&audioSwitch] { audioSwitch.OnClick(); }};
    shareBttn.onClick = {[&app] { app.shareButtonPressed(); }};
    lockButton.onClick = {[&app] { app.lockButtonPressed(); }};
    quitButton.onClick = {[&app] { app.quitButtonPressed(); }};
    // The three events make up one drag: a press, a run of values and a release. All go to the
    // UnlockSlider component, which holds both the slider and the lock screen.
    unlockSliderWidget.onPointerDown = {[&unlockSlider] { unlockSlider.onPointerDown(); }};
    unlockSliderWidget.onPointerUp = {[&unlockSlider] { unlockSlider.onPointerUp(); }};
    unlockSliderWidget.onValueChanged = {[&unlockSlider](float v) { unlockSlider.onValueChanged(v); }};
    helpButton.onClick = {[&infoPanel] { infoPanel.openHelp(); }};
    // The info control shows the welcome page again, with the maker's addresses under it.
    infoPanelButton.onClick = {[&infoPanel] { infoPanel.displayWelcome(DialogContentType::FirstRun); }};
    infoPanel.leftBttn.button->onClick = {[&infoPanel] { infoPanel.leftInfoButtonPressed(); }};
    infoPanel.centerBttn.button->onClick = {[&infoPanel] { infoPanel.centerInfoButtonPressed(); }};
    infoPanel.rightBttn.button->onClick = {[&infoPanel] { infoPanel.rightInfoButtonPressed(); }};
    privacyPanel.centerBttn.button->onClick = {[&privacyPanel] { privacyPanel.close(); }};
    messageBoxButton.onClick = {[&messageBox] { messageBox.OnClicked(); }};
    helpLayerButton.onClick = {[&helpLayer] { helpLayer.onButtonClicked(); }};
    // The same method as the button in the top bar, so a tap anywhere on the open layer has the
    // effect of pressing that button again.
    helpLayerFullScreenButton.onClick = {[&helpLayer] { helpLayer.onButtonClicked(); }};
    facebookButton.onClick = {[&app] { app.facebookButtonPressed(); }};
    twitterButton.onClick = {[&app] { app.twitterButtonPressend(); }};
    emailButton.onClick = {[&app] { app.emailButtonPressed(); }};

    // One button both opens and closes the page, and the page itself is asked which applies. It
    // may have been closed in another way, by its own close button or by a test that began, so no
    // separate flag is kept here.
    heartButton.onClick = {[&heartPage] {
        if (heartPage.isOpen()) {
            heartPage.close();
        } else {
            heartPage.open();
        }
    }};
    heartCloseButton.onClick = {[&heartPage] { heartPage.close(); }};
    heartPage.connectButton->onClick = {[&heart] { heart.connectButtonPressed(); }};
    // One button for both actions; the test decides by its own state which of the two a press
    // means.
    heartPage.testButton->onClick = {[&resonanceTest] { resonanceTest.startOrAbandon(); }};
    heartPage.useButton->onClick = {[&resonanceTest] { resonanceTest.useBestRate(); }};
    nightDisplayButton.onClick = {[&nightDisplaySwitch] { nightDisplaySwitch.SwitchIcon(); }};
    settingsButton.onClick = {[&settingsCtrl] { settingsCtrl.settingsButtonPressed(); }};
    // The close button calls the same method as the settings button, so there is no separate way
    // to close, and the journal link above uses it too.
    settingsCloseButton.onClick = {[&settingsCtrl] { settingsCtrl.settingsButtonPressed(); }};
    privacyPolicyButton.onClick = {[&settingsCtrl] { settingsCtrl.showPrivacyPolicy(); }};
    audioButton.onClick = {[&settingsCtrl] { settingsCtrl.showAudioPanel(); }};
    displayButton.onClick = {[&settingsCtrl] { settingsCtrl.showDisplayPanel(); }};
    vibrationsButton.onClick = {[&settingsCtrl] { settingsCtrl.showVibrationsPanel(); }};
    audioBackButton.onClick = {[&settingsCtrl] { settingsCtrl.hideAudioPanel(); }};
    displayBackButton.onClick = {[&settingsCtrl] { settingsCtrl.hideDisplayPanel(); }};
    vibrationsBackButton.onClick = {[&settingsCtrl] { settingsCtrl.hideVibrationsPanel(); }};
    // The value goes to AppControl and not to the ratio controller, which only looks after the
    // slider and its texts.
    ratioSlider.onValueChanged = {[&app](float v) { app.setInspirationRatio(v); }};
    ratioSlider.onPointerDown = {[&ratioNoClick] { ratioNoClick.onPointerDown(); }};
    playEndSessionSoundToggle.onValueChanged = {[&app](bool on) { app.togglePlayEndSessionSound(on); }};
    // The chosen index is dropped because the controller was given the dropdown itself and can
    // read the choice from there. The sound set and the haptic kind are handled the same way.
    sessionUIDropdown.onValueChanged = {[&settingsCtrl](int) { settingsCtrl.onSessionUIDisplayChanged(); }};
    soundsetDropdown.onValueChanged = {[&settingsCtrl](int) { settingsCtrl.onAudioSetChanged(); }};
    breatherToggle.onValueChanged = {[&displayCtrl](bool on) { displayCtrl.toggleBreather(on); }};
    breatherLimitsToggle.onValueChanged = {[&displayCtrl](bool on) { displayCtrl.toggleBreatherLimit(on); }};
    phaseWordToggle.onValueChanged = {[&phaseWord](bool on) { phaseWord.showPhaseWord(on); }};
    screenOffGuidanceToggle.onValueChanged = {
        [&screenOffRow](bool on) { screenOffRow.setGuideWithScreenOff(on); }};
    vibrationButton.onClick = {[&vibrationSwitch] { vibrationSwitch.SwitchIcon(); }};
    endPhaseToggle.onValueChanged = {[&vibrationCtrl](bool on) { vibrationCtrl.toggleVibrateEndPhase(on); }};
    endSessionToggle.onValueChanged = {
        [&vibrationCtrl](bool on) { vibrationCtrl.toggleVibrateEndSession(on); }};
    inhaleSlider.onValueChanged = {[&vibrationCtrl](float v) { vibrationCtrl.onInhaleDurationChanged(v); }};
    exhaleSlider.onValueChanged = {[&vibrationCtrl](float v) { vibrationCtrl.onExhaleDurationChanged(v); }};
    endSessionSlider.onValueChanged = {
        [&vibrationCtrl](float v) { vibrationCtrl.onEndSessionDurationChanged(v); }};
    iPhoneVibrationTypeDropdown.onValueChanged = {
        [&vibrationCtrl](int) { vibrationCtrl.onIPhoneVibrationTypeChanged(); }};
    // The index is captured by value, since the loop variable is gone when a click comes. The
    // controller is captured by reference, as it lives in the registry.
    for (std::size_t i = 0; i < breatherSwatches.size(); ++i) {
        breatherSwatches[i]->onClick = {
            [&displayCtrl, i] { displayCtrl.setBreatherColor(static_cast<int>(i)); }};
    }
    for (std::size_t i = 0; i < backgroundSwatches.size(); ++i) {
        backgroundSwatches[i]->onClick = {
            [&displayCtrl, i] { displayCtrl.setBackgroundColor(static_cast<int>(i)); }};
    }

    // The fixed orders of the lifecycle. AccessibleNames runs before the start control
    // so that the control's own name (which says start, pause or resume) wins.
    // The text panels prepare themselves (buttons off, hidden) before AppControl's start
    // opens the launch page; the mode selector folds first, since a page opening folds it.
    m_awakeOrder = {&app, &audioMgr, &journal, &infoPanel, &privacyPanel, &journalPanel, &journalQuestion};
    // The safe areas wake after the panels and AppControl; they were gathered in their own list
    // because their number follows SAFE_FRAMES.
    m_awakeOrder.insert(m_awakeOrder.end(), safeAreas.begin(), safeAreas.end());
    // The resolution checker stands before the safe areas, which are appended below and point at
    // it. Journal is absent because it has only an awake step here, and NowPlayingController
    // because it is only updated. A new component with a start() must be entered here by hand.
    m_startOrder = {&modeSelector,
                    &app,
                    &breather,
                    &phaseWord,
                    &screenOffRow,
                    &audioMgr,
                    &background,
                    &topHUD,
                    &freqDispl,
                    &swipeFeedback,
                    &accessible,
                    &announcer,
                    &startCtrl,
                    &unlockLabelText,
                    &audioSwitch,
                    &uiCtrl,
                    &nightDisplaySwitch,
                    &settingsCtrl,
                    &displayCtrl,
                    &resolutionChecker,
                    &endSessionVibrationsLocalize,
                    &vibrationCtrl,
                    &vibrationSwitch,
                    &heart,
                    &resonanceTest,
                    &heartPage};
    m_startOrder.insert(m_startOrder.end(), safeAreas.begin(), safeAreas.end());
    m_startOrder.insert(m_startOrder.end(), localizedLabels.begin(), localizedLabels.end());
    m_startOrder.insert(m_startOrder.end(), captions.begin(), captions.end());
    // AppControl is updated first, so those after it see the session as it stands in this frame.
    // The list has a second use: hasWork(), nextWakeTime() and countsTimeAtRest() ask only these
    // components, so one that needs frames or a wake-up has to be in it.
    m_updateOrder = {&app,          &audioMgr,     &phaseWord,       &screenOffRow, &nowPlaying,   &infoPanel,
                     &privacyPanel, &journalPanel, &journalQuestion, &heart,        &resonanceTest};
    // Only these three are told when the app leaves or returns to the screen, in the same order
    // both ways.
    m_backgroundOrder = {&app, &audioMgr, &startCtrl};
    // Shortcuts for the scene's own methods, such as the key handlers; the registry keeps the
    // ownership.
    m_appControl = &app;
    m_breather = &breather;
    m_modeSelector = &modeSelector;
    m_heart = &heart;
}

// Has to finish for every component before start() is called, because AppControl's start opens a
// page on panels that prepare themselves in this pass.
void Scene::awake() {
    for (Component* component : m_awakeOrder) component->awake();
}

void Scene::start() {
    for (Component* component : m_startOrder) component->start();
}

// The order has a visible effect: a tween begun by a component's update moves in the same frame,
// while one begun by a delayed call first moves in the next frame, as those calls run last.
void Scene::frame() {
    for (Component* component : m_updateOrder) component->update();
    // Asked anew each frame and set before the tweens advance, so a change of the reduced motion
    // setting takes effect from the next frame on, with no restart.
    m_tweens.setInstant(m_host.screen.reducedMotion());
    m_tweens.advance(m_host.clock.frameTime(), m_host.clock.time());
    m_delayedCalls.run();
}

// Tells whether another frame is needed right away. Waiting delayed calls do not count here, as
// they need no frames until they are due; nextWakeTime() reports them.
bool Scene::hasWork() const {
    if (m_tweens.needsFrames()) return true;
    for (const Component* component : m_updateOrder) {
        if (component->hasWork()) return true;
    }
    return false;
}

std::optional<float> Scene::nextDelayedCall() const {
    return m_delayedCalls.nextDueTime();
}

// Gives the earliest of three kinds of times: delayed calls, the end of a motion and the
// components' own wishes. With a call due at 12.0, a motion ending at 11.5 and a component asking
// for 11.8, the answer is 11.5. It is empty when nothing is waiting, and then the host has no time
// to wake for.
std::optional<float> Scene::nextWakeTime() const {
    std::optional<float> next = nextDelayedCall();
    const std::optional<float> motionEnd = m_tweens.wakeTime();
    // The test for an empty value comes first, so the comparison never reads a time that is not
    // there. The loop below uses the same pattern.
    if (motionEnd && (!next || *motionEnd < *next)) next = motionEnd;
    for (const Component* component : m_updateOrder) {
        const std::optional<float> wake = component->wakeTime();
        if (wake && (!next || *wake < *next)) next = wake;
    }
    return next;
}

// A fade the host plays as a motion counts time too: its frames run at the next wake.
bool Scene::countsTimeAtRest() const {
    // Delayed calls are left out: with nothing but a delayed call waiting this is false, although
    // nextWakeTime() still gives its time.
    return m_tweens.wakeTime().has_value() ||
           std::any_of(m_updateOrder.begin(), m_updateOrder.end(),
                       [](const Component* component) { return component->wakeTime().has_value(); });
}

// Passes one change on to the listed components. It keeps no record of the state, so calling it
// twice with the same value notifies them twice.
void Scene::setBackground(bool inBackground) {
    for (Component* component : m_backgroundOrder) {
        if (inBackground) {
            component->onBackground();
        } else {
            component->onForeground();
        }
    }
}

// All components hear of the quit before the first one is destroyed, so a handler can still use
// the others, for instance to store something. The flag makes a second call do nothing and keeps
// the destructor from clearing again.
void Scene::quit() {
    if (m_quit) return;
    for (const auto& component : m_components.all()) component->onApplicationQuit();
    m_components.clear();
    m_quit = true;
}

void Scene::screenSizeChanged() {
    if (auto* screenRect = m_widgets.find<RectLayout>("screenRect")) screenRect->sizeChanged();
}

// The result tells only that a Button of this name was found, not that the press had an effect.
// The press goes through the widget, so every handler bound in build() runs just as for a finger.
bool Scene::click(const std::string& widget) {
    auto* button = m_widgets.find<Button>(widget);
    if (button == nullptr) return false;
    button->click();
    return true;
}

// Uses the entry meant for the user's changes. For the unlock slider a whole gesture is
// pointerDown(), one or more values through this method, then pointerUp(), as its handlers expect
// all three.
bool Scene::setSliderValue(const std::string& widget, float value) {
    auto* slider = m_widgets.find<Slider>(widget);
    if (slider == nullptr) return false;
    slider->userSetValue(value);
    return true;
}

// As with click(), false means that no Toggle has this name; the new state itself is not reported
// back.
bool Scene::setToggle(const std::string& widget, bool on) {
    auto* toggle = m_widgets.find<Toggle>(widget);
    if (toggle == nullptr) return false;
    toggle->userSetIsOn(on);
    return true;
}

// The value is handed on unchecked against the number of options, so the caller should pass an
// index that the dropdown has.
bool Scene::setDropdown(const std::string& widget, int value) {
    auto* dropdown = m_widgets.find<Dropdown>(widget);
    if (dropdown == nullptr) return false;
    dropdown->userSetValue(value);
    return true;
}

// Looks the name up without a type, so it works for sliders and buttons alike, unlike the methods
// above, which want one kind of widget.
bool Scene::pointerDown(const std::string& widget) {
    Widget* target = m_widgets.find(widget);
    if (target == nullptr) return false;
    target->pointerDown();
    return true;
}

bool Scene::pointerUp(const std::string& widget) {
    Widget* target = m_widgets.find(widget);
    if (target == nullptr) return false;
    target->pointerUp();
    return true;
}

// True means that AppControl used the key, so the host can keep it from doing anything else.
bool Scene::keyPressed() {
    return m_appControl != nullptr && m_appControl->keyPressed();
}

// Claims the key only while the mode selector is unfolded. In all other cases it returns false and
// changes nothing, which leaves the key to the caller.
bool Scene::escapePressed() {
    if (m_modeSelector == nullptr || !m_modeSelector->isOpen) return false;
    m_modeSelector->close();
    return true;
}

// Gives the keyboard the same two axes as a swipe, with increase choosing the direction along the
// axis. What a step changes is decided by AppControl.
bool Scene::keyStep(SwipeDirection axis, bool increase) {
    return m_appControl != nullptr && m_appControl->keyStep(axis, increase);
}

}  // namespace tobrel
