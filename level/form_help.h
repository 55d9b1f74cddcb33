#pragma once
// The hint bubble of the level screen: a short text on a panel, a dark veil over the table and the
// rules for closing it (a tap on the bubble where allowed, any key or click after 2 s, or the
// player doing what the hint teaches). The veil is a world picture, so cards lifted to the
// "CanvasMain" layer are drawn above it.
#include <functional>
#include <string>

#include "app/dialogs.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/object.h"
#include "engine/ui/ui_widgets.h"

namespace lh {

class formHelp : public Behaviour {
public:
    Handle<TextLabel> label;
    Handle<RectTransform> Base;
    float OriginalX = 0, OriginalY = 250;
    Handle<SpriteRenderer> BlackCardBoard;
    // The bubble's own picture; the deck hint switches it off.
    Handle<Image> BaseImage;
    Handle<Button> BaseButton;
    float OpenTickCount = 0;
    bool Closing = false;
    bool CloseOnClick = true;
    std::function<void()> OnHelpClosed;
    // The name of the profile flag of the hint shown, "" when closed (read by the driver).
    std::string ShownFlag;

    void Show(const std::string& text, bool closeCollider, int customY, int customX, bool closeOnClick);
    void Close();
    void ShowBlackCardBoard();
    bool IsOpen() const { return Object()->ActiveSelf() && !Closing; }

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Dialog* OwnDialog() const;
};

// Closes the bubble held by dialog (a formHelp's dialog) through its own Close, if shown.
void CloseHelpBubble(Dialog* dialog);

// The bubble on the level's canvas, its veil in the world under boardRoot.
formHelp* BuildHelpBubble(GameObject* canvas, GameObject* boardRoot);

}  // namespace lh
