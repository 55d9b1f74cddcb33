#pragma once
// Two small dialogs: the error message of the profile screens, and the terms-and-privacy notice
// of the start-up screen.
#include <functional>
#include <string>

#include "app/dialog_kit.h"

namespace lh {

class formError : public Behaviour {
public:
    static formError* instance;
    Handle<TextLabel> title;
    Handle<TextLabel> message;
    std::function<void()> OnClose;

    // Texts come already localised.
    void Show(const std::string& _title, const std::string& _text, std::function<void()> onClose = {});
    void CloseError();
    void Awake() override { instance = this; }
    void OnDisable() override;
    void OnDestroy() override;

    static formError* Build(GameObject* canvas);
};

class formTermsPrivacy : public Behaviour {
public:
    // The settings key that remembers the notice was closed.
    static constexpr const char* AcceptedKey = "TermsPrivacyAccepted";
    static bool Accepted();

    void Terms();
    void Privacy();
    void Close();
    void OnDisable() override;

    static formTermsPrivacy* Build(GameObject* canvas);
};

}  // namespace lh
