#pragma once

// Every call between the C++ half and the JS half of the web host. The functions of the
// first part are written in web/js/library_<area>.js and linked with --js-library; those
// of the second part are defined in C++ and exported for the page's event handlers.
// Only plain C types cross: numbers, NUL-terminated UTF-8 texts, pointers into the heap.
// A text given with a length need not end with NUL.

extern "C" {

// ---- Implemented in JS ------------------------------------------------------------

// library_frame.js: calls tobrel_web_frame on animation frames from now on, as long and as
// soon as it asks for them (its result); request() asks for the next animation frame, for
// anything that changed what the next frame would see (a control event, input, a resize, a
// clip that ended: every host event that reaches the core).
void tobrel_js_frame_loop_start();
void tobrel_js_frame_request();
// performance.now(): the time of an animation frame's clock, now.
double tobrel_js_frame_now();

// library_storage.js: mounts IndexedDB at `folder` and loads it; tobrel_web_storage_loaded
// follows. persist() keeps the file just replaced in a journal at once, tells the other tabs,
// and writes the folder back to IndexedDB (a request made while one runs is done after it),
// unless the file is as this tab last saved or found it; a path of NULL writes the folder
// back (after a rename). refresh() brings into the folder a newer save of `path` by another
// tab that this tab has not heard of yet, where tabs cannot send each other messages.
void tobrel_js_storage_mount(const char* folder);
void tobrel_js_storage_persist(const char* path);  // the file just replaced
void tobrel_js_storage_refresh(const char* path);

// library_input.js: pointer events from here on. take() moves the pointers reported since
// the last call into `out`, TOBREL_POINTER_FIELDS floats each, in the order they went down,
// and returns their count (at most `maxPointers`); a pointer that went up is reported once
// more, then forgotten.
void tobrel_js_input_start();
int tobrel_js_input_take(float* out, int maxPointers);
// 1 when a pointer went down anywhere on the page since the last call.
int tobrel_js_input_take_primary_down();

// library_screen.js: watches visibility and size (tobrel_web_visibility, tobrel_web_resize).
void tobrel_js_screen_start();
// Writes width, height, then the safe-area insets left, top, right, bottom, in device pixels.
void tobrel_js_screen_metrics(float* out);
// 1 when the user prefers reduced motion (a change calls tobrel_web_resize).
int tobrel_js_screen_reduced_motion();
// Keeps the screen on (1) or lets it sleep (0).
void tobrel_js_screen_keep_awake(int on);

// library_widgets.js: the DOM element of widget NAME carries data-widget="NAME".
// register() ties a widget number to its element and its control events; property() names
// a property number once; the setters write a property change (only if the value changed);
// apply() writes what is composed of several properties (transforms, bar fills) once a frame.
void tobrel_js_widget_register(int widget, const char* name);
void tobrel_js_widget_property(int property, const char* name);
void tobrel_js_widget_bool(int widget, int property, int value);
void tobrel_js_widget_number(int widget, int property, double value);
void tobrel_js_widget_text(int widget, int property, const char* text, int textLength);
void tobrel_js_widget_color(int widget, int property, float r, float g, float b, float a);
void tobrel_js_widget_text_list(int widget, int property, const char* const* texts, int count);
void tobrel_js_widget_trigger(int widget, const char* trigger, int triggerLength);
// `property` of `widget` follows `samples` (evenly spaced in time) from the page time
// `startMilliseconds` for `durationMilliseconds`; no samples: it stands still again.
// 1 when the page can play motions (it has Web Animations).
int tobrel_js_widget_motions_supported();
void tobrel_js_widget_motion(int widget, int property, const float* samples, int count,
                             double startMilliseconds, double durationMilliseconds);
void tobrel_js_widgets_apply();

// library_audio.js: clips are files of the site, relative to the page; the first naming of a
// file fetches and decodes it (once), and gives its number.
int tobrel_js_audio_clip(const char* file);
int tobrel_js_audio_source_create();
// Drops what the source has planned at or after `fromMilliseconds` (page time) and plans
// `count` commands, AUDIO_COMMAND_DOUBLES each: the page time, the kind (0 play, 1 fade, 2
// stop), the clip (0: none) and the volume.
void tobrel_js_audio_source_schedule(int source, double fromMilliseconds, const double* commands, int count);
float tobrel_js_audio_source_volume(int source);
int tobrel_js_audio_source_playing(int source);
void tobrel_js_audio_source_release(int source);  // stops it and forgets it
// Once a frame: what is still to come follows the audio clock, should the page's drift from it.
void tobrel_js_audio_follow_clock();
// 1 when the page has Web Audio, whose clock plays the plans with the page hidden.
int tobrel_js_audio_plays_in_background();
// What the system's media controls show; state 0 none, 1 playing, 2 paused.
void tobrel_js_audio_now_playing(const char* title, const char* text, int state, float duration,
                                 float position);

// library_system.js: texts are written into `out` (at most `size` bytes with the NUL);
// each returns the full length in bytes.
int tobrel_js_system_languages(char* out, int size);  // comma-separated, preferred first
int tobrel_js_system_user_agent(char* out, int size);
int tobrel_js_system_max_touch_points();
void tobrel_js_system_open_url(const char* url, int newWindow);
// Shares `text` with the address `url` ("" for none); tobrel_web_share_done(id, outcome)
// follows, outcome 0 shared (or the user closed the share sheet), 1 copied to the clipboard,
// 2 not possible.
void tobrel_js_system_share(const char* text, const char* url, int id);
void tobrel_js_system_quit();
// library_export.js: hands the file `name` (of type `mimeType`) to the user; then
// tobrel_web_export_done(id, outcome) follows, outcome 0 shared, 1 saved as a download, 2 not possible.
void tobrel_js_system_export(const char* name, const char* mimeType, const char* content, int id);
// The page's language ("fr", "en"), so that assistive technology reads it right.
void tobrel_js_system_set_document_language(const char* code);

// library_vibration.js
int tobrel_js_vibration_available();
// On and off durations in milliseconds, starting with on.
void tobrel_js_vibrate(const int* pattern, int count);

// library_heart.js: a heart-rate strap through Web Bluetooth. available() is 1 where the
// browser has it. connect() lets the user choose a strap (from a press), reconnect() connects
// the one chosen last; each leads to tobrel_web_heart_event. Each notification of the
// strap's measurement characteristic is copied, unchanged, into tobrel_web_heart_buffer()
// and handed over by tobrel_web_heart_measurement.
int tobrel_js_heart_available();
void tobrel_js_heart_connect();
void tobrel_js_heart_reconnect();
void tobrel_js_heart_disconnect();

// library_log.js: level 0 information, 1 warning, 2 error.
void tobrel_js_log(int level, const char* line);

// ---- Implemented in C++, called by JS -----------------------------------------------
// Each of them wakes the frame loop, so that what it changed shows at the next animation frame.

// `kept` 0 when neither IndexedDB nor localStorage keeps anything: the folder lives in memory.
void tobrel_web_storage_loaded(int kept);
// Another tab stored `text` at `path`, replacing `replaced` (NULL when unknown); the folder
// already holds it.
void tobrel_web_storage_changed(const char* path, const char* text, const char* replaced);
// One frame at `nowMilliseconds` (performance.now()); returns in how many milliseconds the
// next frame is needed: 0 at the next animation frame, more when the next thing due is a
// delayed call, less than 0 when nothing is pending (the loop sleeps until a request()).
double tobrel_web_frame(double nowMilliseconds);
void tobrel_web_click(int widget);
void tobrel_web_slider(int widget, double value);
void tobrel_web_toggle(int widget, int on);
void tobrel_web_dropdown(int widget, int index);
void tobrel_web_pointer(int widget, int down);
void tobrel_web_visibility(int visible);
void tobrel_web_resize();
void tobrel_web_share_done(int id, int outcome);
void tobrel_web_export_done(int id, int outcome);
// A sound clip could not be fetched or decoded; the page has told the console which.
void tobrel_web_clip_unavailable();
// The scroll view `widget` shows `viewHeight` of its content's `contentHeight` (CSS pixels).
void tobrel_web_scroll_heights(int widget, double viewHeight, double contentHeight);
// A rhythm step from the keyboard or the mouse wheel: axis 0 vertical (rate), 1 horizontal
// (length); increase 1 for up or right. Returns 1 when a step was made (none while a panel
// is open or the screen is locked), so that the page keeps the key for itself only then.
int tobrel_web_step(int axis, int increase);
// Any key, before the page or a control uses it: returns 1 when it only woke the dimmed
// controls, so that the page keeps it from doing anything else.
int tobrel_web_key();
// The Escape key where no dialog or layer takes it: returns 1 when it folded the mode selector.
int tobrel_web_escape();
// An action of the system's media controls: 0 play, 1 pause, 2 stop.
void tobrel_web_media_action(int action);
// The system took the page's audio output (a call, another app).
void tobrel_web_audio_taken();
// The page decoded clip number `clip`, of `seconds`.
void tobrel_web_clip_decoded(int clip, double seconds);
// The strap's connection: 0 connected, 1 lost, 2 a connection asked for failed.
void tobrel_web_heart_event(int event);
// Where the page copies a measurement's bytes (at most TOBREL_HEART_BUFFER_SIZE), then
// hands over their count.
unsigned char* tobrel_web_heart_buffer();
void tobrel_web_heart_measurement(int length);

}  // extern "C"

constexpr int AUDIO_COMMAND_DOUBLES = 4;

// Floats per pointer in tobrel_js_input_take: id, x, y (device pixels from the top left),
// phase (0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled), fingers (1, or 2 for a
// Shift-drag), and the time of the position in milliseconds (the event's timeStamp), relative
// to the pointer's first report so that it fits a float.
inline constexpr int TOBREL_POINTER_FIELDS = 6;

// A measurement holds a few bytes (at most 512 for any characteristic's value).
inline constexpr int TOBREL_HEART_BUFFER_SIZE = 512;
