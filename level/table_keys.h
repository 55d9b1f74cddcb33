#pragma once
// The level table by keyboard. A focus, drawn as a gold ring, rests on one free table card (face
// up, nothing on top), on the stock or on a button of the lower strip (the booster bar, the use
// panel's Use button, the relaxed mode's hint button); it never rests on a covered card.
//
//   arrows        left and right along the free cards of a row, up and down to the nearest free
//                 card above or below; down from the lowest cards reaches the lower strip
//   Enter, Space  press the focused card, stock or button as a click would; on a key or hammer
//                 with several free locks or rocks, take it up: the arrows choose one of them and
//                 Enter uses it there (Escape puts it down)
//   Tab, S        turn the stock
//   U, Ctrl+Z     spend an undo booster (told when there is none)
//   H             the hint: the focus goes to the card the hint picks (or the stock)
//   Escape        closes the booster panel, else opens the menu, as the back key does
//   F1, ?         the keyboard help
//
// While a dialog is open the arrows and Tab move the keyboard focus over that dialog's buttons and
// Enter or Space presses the focused one; Escape and Return keep their dialog meanings.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/input.h"
#include "engine/scene/object.h"

namespace lh {

class Button;
class Card;
class CardBoard;
class Dialog;
class Image;
class SpriteRenderer;
class TextLabel;
class CanvasGroup;

// Where the focus is: a card of a pile, or another object (named by its path).
struct TableFocus {
    Handle<lh::Card> Card;
    Handle<lh::Button> Button;
    bool Stock = false;
    bool Empty() const { return !Card && !Button && !Stock; }
};

enum class FocusMove { Left, Right, Up, Down };

class TableKeys : public Behaviour {
public:
    static TableKeys* instance;

    ObjectRef Ring;                 // the world ring around a focused card
    Handle<SpriteRenderer> RingSprite;
    Handle<Image> ButtonRing;       // the ring laid over a focused button
    Handle<Dialog> HelpOverlay;     // the keyboard help
    Handle<TextLabel> Message;      // a short line ("no undo booster left")
    Handle<CanvasGroup> MessageGroup;
    Handle<lh::Button> HintButton;  // shown in the relaxed mode

    const TableFocus& Focus() const { return _focus; }
    // The key or hammer taken up by Enter, waiting for its lock or rock.
    Card* Aiming() const { return _aiming.Get(); }
    // Focus on this card when it is free, else nothing changes; returns whether it took it.
    bool FocusCard(Card* card);
    void FocusStock();
    void FocusButton(Button* button);
    // Moves the focus as an arrow key does; returns whether it moved.
    bool Move(FocusMove direction);
    // Enter or Space on the focus.
    void Activate();
    void TurnStock();
    void UndoBooster();
    void ShowHint();
    void Back();
    void ToggleHelp();
    // A short line above the stock; with the refusal sound unless told otherwise.
    void Say(const std::string& term, bool refused = true);

    // The free table cards the focus may rest on, in the table's order.
    static std::vector<Card*> FreeCards(const CardBoard& board);
    // The stops of the lower strip, left to right, that can be pressed now; null is the stock.
    std::vector<Button*> StripButtons() const;

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void TableKeysOfFrame(CardBoard& board);
    void DialogKeysOfFrame(Dialog& top);
    void KeepFocusValid(CardBoard& board);
    void PlaceRings();
    bool UseAimedTool(CardBoard& board, Card& target);
    TableFocus _focus;
    Handle<lh::Card> _aiming;
    Vec3 _lastCardPosition;
    bool _dialogLastFrame = false;
};

// The ring, the help overlay and the message line, under the level's root and canvas.
TableKeys* BuildTableKeys(GameObject* root, GameObject* canvas);

}  // namespace lh
