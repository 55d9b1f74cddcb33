#pragma once
// The deck screen: the thirteen ranks as card faces, each with the character it prints, and a
// strip of the characters the profile owns and has not placed. Dragging one onto a face puts it on
// that rank; the one it replaces returns to the strip. OK keeps the choice, Cancel puts the
// ranks back as they were when the screen opened.
#include <vector>

#include "app/dialogs.h"
#include "app/save_data.h"
#include "core/card_types.h"
#include "engine/scene/object.h"
#include "engine/ui/ui_scroll.h"
#include "engine/ui/ui_widgets.h"

namespace lh {

// A card face of the deck screen (the table's cards share CardArt's naming rules).
class CardArtFace : public Behaviour {
public:
    Handle<Image> CardCharGO, CardNumberImage, CardNaipeImage;
    int CardNumber = 1;
    Naipe CardNaipe = Naipe::Heart;
    int CardChar = 1;
    int _currentCardChar = -1;

    void UpdateCard();
    void OnEnable() override;
    void Update() override;
};

class CardChar : public Behaviour {
public:
    static CardChar* DraggingCardChar;
    static CardArtFace* CardArtMouseOver;

    Handle<Image> Char;
    Handle<Image> PadLock;
    int CharNumber = 1;
    Vec2 DragStartPos;
    bool CanDrag = true;
    Vec2 dragOffset;
    bool Locked = false;

    void OnEnable() override;
    void UpdateCanDrag();
    // Puts this character on a face's rank, as a drop there does.
    void DropOn(CardArtFace* face);
    bool OnBeginDrag(PointerEvent& e) override;
    bool OnDrag(PointerEvent& e) override;
    bool OnEndDrag(PointerEvent& e) override;
    // The deck screen's OK: the choice is saved.
    void Ok();
};

class formCustomizeDeck : public Behaviour {
public:
    static formCustomizeDeck* Instance;
    Handle<RectTransform> CardsDisabled, CardsEnabled;
    Handle<ScrollRect> Strip;
    Handle<Image> CharDragging;
    std::vector<Handle<CardChar>> CardCharList;
    std::vector<Handle<CardArtFace>> Faces;
    lh::CardCharConfig OldCardCharConfig;
    Handle<Dialog> HelpCustom2;

    CardArtFace* FaceAt(Vec2 screen) const;
    CardArtFace* Face(int rank) const;
    CardChar* Token(int charNumber) const;
    void UpdateAllCanDrag();
    void Left();
    void Right();
    void Cancel();
    void Ok();

    void Awake() override { Instance = this; }
    void OnEnable() override;
    void OnDestroy() override;
};

// The dialog "formCustomizeDeck" on the map's canvas.
formCustomizeDeck* BuildCustomizeDeck(GameObject* canvas, int characters);

}  // namespace lh
