#pragma once

#include <string>

#include "platform/component.hpp"

namespace tobrel {

class Button;
class Image;

// Keeps the start button's play/pause icon, its accessible name and its availability in
// step with the session.
class StartButtonController : public Component {
public:
    using Component::Component;

    std::string playPicture = "play";
    std::string pausePicture = "pause";
    // A completed session's control, which takes no tap.
    std::string donePicture = "done";
    Button* button = nullptr;
    Image* buttonIcon = nullptr;

    void start() override;
    void onBackground() override;

    bool Interactable() const;
    void setInteractable(bool interactable);
    void SwitchIcon();
    void setPlayIcon();
    void setPauseIcon();
    bool isPlayIcon() const { return m_isPlayIcon; }

private:
    void showIcon();

    bool m_isPlayIcon = true;
};

}  // namespace tobrel
