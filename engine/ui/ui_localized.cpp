/*
 * Binds a label to a function that makes its text, so the text can be made again on a language
 * change. SetLocalizedText finds or adds the binding on the label's object, replaces its function,
 * applies it once and then subscribes.
 */
#include "engine/ui/ui_localized.h"

#include "engine/ui/ui.h"
#include "engine/ui/ui_widgets.h"

namespace lh {

void LocalizedText::Apply() {
    TextLabel* label = Object()->GetComponent<TextLabel>();
    if (!label || !Produce) return;
    label->Text = Produce();
    _lastSet = label->Text;
}

void LocalizedText::Reapply() {
    TextLabel* label = Object()->GetComponent<TextLabel>();
    if (!label || label->Text != _lastSet) return;
    Apply();
}

void LocalizedText::Listen() {
    // One subscription serves later producers too, because Reapply reads Produce afresh; binding
    // the label again must not subscribe a second time.
    if (_subscription.Active()) return;
    _subscription = Localization::OnLanguageChanged([this] { Reapply(); });
}

namespace Ui {

void SetLocalizedText(TextLabel* label, std::function<std::string()> produce) {
    if (!label) return;
    LocalizedText* binding = label->Object()->GetComponent<LocalizedText>();
    if (!binding) binding = label->Object()->AddComponent<LocalizedText>();
    binding->Produce = std::move(produce);
    binding->Apply();
    binding->Listen();
}

void SetTermText(TextLabel* label, std::string term) {
    SetLocalizedText(label, [term = std::move(term)] { return Localization::Get(term); });
}

TextLabel* ButtonLabel(Button* button) {
    if (!button) return nullptr;
    GameObject* label = button->Object()->FindChild("Label");
    return label ? label->GetComponent<TextLabel>() : nullptr;
}

}  // namespace Ui
}  // namespace lh
