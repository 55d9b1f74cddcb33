/*
 * Assembles the parts that dialogs share and wires their buttons. BuildDialogFrame makes a
 * stretched root holding the Dialog behaviour, then hangs the shade and panel on it and the title
 * ribbon and close button on the panel. The returned DialogFrame carries plain pointers, and its
 * panel is the parent to pass to AddDialogButton and AddDialogText. SetCloseAction finds its
 * button through the dialog's EscapeButton, so it needs a frame that has been built.
 */
#include "app/dialog_kit.h"

#include "engine/base/localization.h"
#include "engine/ui/ui_localized.h"

namespace lh {

DialogFrame BuildDialogFrame(GameObject* parent, const std::string& name, const std::string& titleTerm,
                             Vec2 panelSize) {
    LH_ASSERT(parent, "a dialog needs a canvas to live on");
    DialogFrame f;
    RectTransform* root = Ui::CreateRect(parent, name, {0, 0}, {0, 0});
    root->Stretch();
    GameObject* o = root->Object();
    o->AddComponent<CanvasGroup>();
    f.dialog = o->AddComponent<Dialog>();
    // Wider than the screen, so the shade still covers it while the dialog pops from 90 % scale.
    Image* black = Ui::CreateShade(o, "Black", {0.02f, 0.01f, 0.06f, 0});
    black->Transform()->Stretch(-400);
    f.dialog->Black = black;
    Image* panel = Ui::CreateImage(o, "Panel", {0, 0}, panelSize, "panel");
    panel->Sliced = true;
    f.panel = panel->Object();
    // Positions follow from the panel size: a panel 800 by 600 puts the ribbon at y 290, 560 wide,
    // and the close button at (370, 270).
    Image* ribbon = Ui::CreateImage(f.panel, "TitleRibbon", {0, panelSize.y / 2 - 10}, {panelSize.x * 0.7f, 110},
                                    "panel_title");
    ribbon->Sliced = true;
    ribbon->RaycastTarget = false;
    f.title = Ui::CreateText(ribbon->Object(), "Title", Localization::Get(titleTerm), {0, 4},
                             {panelSize.x * 0.62f, 80}, DialogText::Title);
    Ui::SetTermText(f.title, titleTerm);
    Button* close = Ui::CreateButton(f.panel, "Close", "X", {panelSize.x / 2 - 30, panelSize.y / 2 - 30}, {84, 84},
                                     "button_round");
    // Must come before SetCloseAction, which reaches the button through this handle.
    f.dialog->EscapeButton = close;
    SetCloseAction(f, Bind(f.dialog, &Dialog::CloseDialog));
    o->SetActive(false);
    return f;
}

void SetCloseAction(const DialogFrame& frame, std::function<void()> action) {
    Button* close = frame.dialog ? frame.dialog->EscapeButton.Get() : nullptr;
    LH_ASSERT(close, "only a built dialog frame has a close corner");
    if (!close) return;
    // Listeners add up, so the old ones go first. A custom action therefore replaces the default
    // close and has to close the dialog itself if it should.
    close->OnClick.RemoveAllPersistentListeners();
    close->OnClick.AddPersistentListener(std::move(action));
}

Button* AddDialogButton(GameObject* panel, const std::string& name, const std::string& labelTerm, Vec2 position,
                        const std::string& sprite, std::function<void()> onClick) {
    Button* b = Ui::CreateButton(panel, name, Localization::Get(labelTerm), position, {300, 100}, sprite);
    GameObject* label = b->Object()->FindChild("Label");
    TextLabel* text = label ? label->GetComponent<TextLabel>() : nullptr;
    LH_ASSERT(text, "a built button has a label");
    if (text) DialogText::ButtonLabel.ApplyTo(*text);
    Ui::SetTermText(text, labelTerm);
    // An empty std::function throws when called, so it is not registered.
    if (onClick) b->OnClick.AddPersistentListener(std::move(onClick));
    return b;
}

TextLabel* AddDialogText(GameObject* panel, const std::string& name, const std::string& term, Vec2 position,
                         Vec2 size, const LabelStyle& style) {
    TextLabel* text = Ui::CreateText(panel, name, Localization::Get(term), position, size, style);
    Ui::SetTermText(text, term);
    return text;
}

}  // namespace lh
