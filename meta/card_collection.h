#pragma once
// The card collection: every character of the festival, those found shown in colour and the
// missing ones dark behind a padlock. A newly found character unlocks with its animation on the
// first visit; a found one pressed grows to the middle of the screen and back.
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "engine/scene/object.h"
#include "engine/ui/ui_scroll.h"
#include "engine/ui/ui_widgets.h"

namespace lh {

// The cast the collection shows, char_01 to char_100.
inline constexpr int CharacterCount = 100;

class CardCollection : public Behaviour {
public:
    Handle<Image> CharImage;
    Handle<Image> PadLock;
    int CharNumber = 1;
    bool Locked = true;
    // The arrival animation has been asked for this visit.
    bool Unlocking = false;

    void OnEnable() override;
    void ShowHide();
};

class formCardsCollection : public Behaviour {
public:
    static formCardsCollection* instance;
    Handle<ScrollRect> Scroll;
    Handle<RectTransform> SelectedCardRect;
    Handle<Image> SelectedCardChar;
    // The enlarged character's festival name, under its card.
    Handle<TextLabel> SelectedCardName;
    Handle<Image> Black;
    Handle<Dialog> formCardSelection;
    Handle<Dialog> HelpCustom1;
    Handle<CardCollection> SelectedCard;
    Handle<CardCollection> CardToZoom;
    std::vector<Handle<CardCollection>> Entries;
    bool MovingToCard = false;
    float AnchoredScrollRectPosY = 0;

    void ShowHide(CardCollection* card);
    void ShowCollection();
    void MoveBoosterCardToVisible(CardCollection* card);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

// The dialog "formCardsCollection" on the map's canvas; customise opens the deck screen.
formCardsCollection* BuildCardCollection(GameObject* canvas, Dialog* customise);
// The festival name of character 1 to 100 in the current language ("Rosa of the Marigolds").
std::string CharacterDisplayName(int character);
// A dialog with one line of guidance and an OK button (the collection's and the deck's help).
Dialog* BuildHelpNote(GameObject* canvas, const std::string& name, const std::string& term);

}  // namespace lh
