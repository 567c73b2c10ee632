#pragma once

#include <string>

#include "platform/component.hpp"
#include "platform/tweens.hpp"

namespace tobrel {

class Label;
class OpacityGroup;

// The toast: a short text that fades in, stays for a while and fades out, or goes at
// once when tapped.
class MessageBox : public Component {
public:
    static constexpr float shortMessageDuration = 2.0f;
    static constexpr float longMessageDuration = 5.0f;
    static constexpr float fadeTime = 0.2f;

    using Component::Component;

    // The panel's own opacity group and the label that shows the message.
    OpacityGroup* panel = nullptr;
    Label* messageText = nullptr;

    void showShortMessage(const std::string& str);
    void showShortMessageWithStringId(const std::string& messageStr);
    void showMessage(const std::string& str);
    void showMessageWithStringId(const std::string& messageStr);
    void OnClicked();
    void fadeIn();
    void fadeOut();

    // Whether the box is showing (or fading in): from a show until its fade-out begins.
    bool isShown() const;

private:
    void show(const std::string& text, float duration);
    void fadeTo(float alpha);
    std::string getString(const std::string& id);

    TweenHandle m_fade;
};

}  // namespace tobrel
