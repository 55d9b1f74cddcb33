#pragma once
// Labels whose words come from the localisation table: their text is made again whenever the
// language changes, so an open screen (and a hidden dialog) follows a switch in the options.
#include <functional>
#include <string>

#include "engine/base/localization.h"
#include "engine/scene/object.h"

namespace lh {

class Button;
class TextLabel;

class LocalizedText : public Behaviour {
public:
    std::function<std::string()> Produce;
    // Sets the label's text from Produce now.
    void Apply();
    // On a language change: the text again, unless the code has set the label's text by hand
    // since (the binding is then out of date and left alone).
    void Reapply();
    void Listen();

private:
    LanguageSubscription _subscription;
    std::string _lastSet;
};

namespace Ui {
// The label shows produce(), now and after every language change.
void SetLocalizedText(TextLabel* label, std::function<std::string()> produce);
// The label shows the term in the current language, now and after every language change.
void SetTermText(TextLabel* label, std::string term);
// The "Label" child of a built button, or null.
TextLabel* ButtonLabel(Button* button);
}  // namespace Ui

}  // namespace lh
