#pragma once
// The story's two dialogs on the map: a character speaking lines one after the other with their
// voice-over (CemeteryDialog), and the narrator's guide line with an arrow and a spotlight on a
// button (CemeteryDialogNoChar). Each types its text in; a click finishes the typing, the next one
// moves on, and the tag is kept in the profile once the last line is dismissed.
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "engine/scene/object.h"
#include "engine/scene/tween.h"
#include "engine/ui/ui_widgets.h"

namespace lh {

class CemeteryDialog : public Behaviour {
public:
    Handle<TextLabel> labelDialogText;
    Handle<TextLabel> labelClickToContinue;
    Handle<Button> btNext;
    std::vector<std::string> DialogsList;
    std::string Tag;
    bool First = true;
    bool ShowintText = false;
    std::function<void()> OnShow;
    std::function<void()> OnHide;
    std::string CurrentDialogVoiceOver;

    // Opens the dialog and shows the first of the terms.
    virtual void Show(const std::string& tag, const std::vector<std::string>& dialogs, std::function<void()> onShow,
                      std::function<void()> onHide);
    void ShowNext();
    void ShowCompleted();
    // Whether the dialog is up (opened and not closing).
    bool IsOpen() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // What differs for the guide: the wait before typing and what the end of the typing does.
    virtual float TypingDelay() const { return 1.0f; }
    virtual void PlayVoiceOver(const std::string& term);
    virtual void TypingDone();
    // Records the tag and closes the dialog.
    void Finish();
    bool _finished = false;

private:
    Tweener _typing;
};

class CemeteryDialogNoChar : public CemeteryDialog {
public:
    Handle<RectTransform> ArrowParent;
    Handle<Image> ArrowHelp;
    // The four shades around the spotlight's rectangle.
    Handle<RectTransform> Spotlight;
    Handle<RectTransform> ShadeTop, ShadeBottom, ShadeLeft, ShadeRight;

    void Show(const std::string& tag, const std::vector<std::string>& dialogs, std::function<void()> onShow,
              std::function<void()> onHide) override;
    void ShowArrowHelp(Vec2 pos, float rotation);
    void ShowMask(Vec2 pos, Vec2 size);
    void Close();
    void OnDisable() override;

protected:
    float TypingDelay() const override { return 0.2f; }
    void PlayVoiceOver(const std::string&) override {}
    void TypingDone() override { ShowintText = false; }
};

// The two dialogs on the map's canvas: "CemeteryDialog" (with the speaker's portrait) and
// "CemeteryDialogNoChar".
CemeteryDialog* BuildCemeteryDialog(GameObject* canvas);
CemeteryDialogNoChar* BuildCemeteryDialogNoChar(GameObject* canvas);

}  // namespace lh
