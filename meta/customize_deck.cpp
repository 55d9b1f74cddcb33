/*
 * Dragging a character onto one of thirteen card faces changes which character that rank prints.
 * The profile's CardCharConfig is the shared state: a drop writes to it at once, and then each
 * token reads it again to decide whether it belongs in the strip. The screen copies the config
 * whenever it is enabled; Cancel puts that copy back, while Ok saves what the drops have already
 * written. Tokens reach the screen through the static Instance, and faces learn of a drag through
 * the static hover pointer.
 */
#include "meta/customize_deck.h"

#include <algorithm>

#include "app/dialog_kit.h"
#include "app/main_controller.h"
#include "app/play_profile.h"
#include "core/card_art.h"
#include "core/card_face.h"
#include "core/kind_configs.h"
#include "engine/audio/sound.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/input.h"
#include "engine/scene/tween.h"
#include "meta/canvas_points.h"
#include "meta/card_collection.h"

namespace lh {

// Only one drag is tracked at a time. These are plain pointers that own nothing; OnEndDrag resets
// the first two, and the screen clears Instance when it is destroyed.
CardChar* CardChar::DraggingCardChar = nullptr;
CardArtFace* CardChar::CardArtMouseOver = nullptr;
formCustomizeDeck* formCustomizeDeck::Instance = nullptr;

namespace {
// The face as the table draws it, 120 x 168 units; the character is drawn at its natural size.
constexpr Vec2 kFaceSize{120, 168};
// A face of 120 x 168 shows at 150 x 210, which leaves 30 units between columns 180 apart and
// between rows 240 apart.
constexpr float kFaceScale = 1.25f;
constexpr Vec2 kTokenSize{112, 128};
constexpr float kTokenSpacing = 130;
const Color kLockedColour{0.38f, 0.38f, 0.38f, 0.15f};
const Color kPlacedColour{0.2f, 0.2f, 0.2f, 0.5f};

// The save lists found characters by config name, not by number, so the number is turned into its
// name before the search.
bool Owns(const Player& p, int charNumber) {
    const auto& found = p.SaveData.CharacterFoundList;
    return std::find(found.begin(), found.end(), CharacterConfigName(charNumber)) != found.end();
}

}  // namespace

// ---- CardArtFace ----

void CardArtFace::UpdateCard() {
    // The letter and suit are refreshed on every call, but the character picture only when its
    // number differs from the one last drawn. Setting _currentCardChar to -1 forces a full redraw.
    CardArt::UpdateLetterNaipeSprite(CardNumber, CardNaipe, CardNumberImage.Get(), CardNaipeImage.Get());
    if (Image* letter = CardNumberImage.Get()) CardArt::UpdateCardLetterPos(CardNumber, letter->Object());
    if (CardChar == _currentCardChar) return;
    _currentCardChar = CardChar;
    Image* chr = CardCharGO.Get();
    if (!chr) return;
    const std::string name = CharacterConfigName(CardChar);
    const SpecialCardConfig* config = CardArt::GetSpecialCardConfig(name);
    // A special config may replace the sprite, position and scale; one with an empty sprite name
    // still uses the character's own name for the picture.
    chr->Sprite = config && !config->CardItemSprite.empty() ? config->CardItemSprite : name;
    // The size comes from the sprite just chosen, so the sprite must be set first. A sprite the
    // atlas does not have leaves the previous size in place.
    if (const SpriteFrame* f = Atlas::Main().Find(chr->Sprite)) chr->Transform()->SetSize(f->WorldSize());
    Vec3 at = config ? config->Position : kDefaultCharPosition;
    chr->Transform()->SetAnchoredPosition({at.x, at.y});
    chr->Object()->SetLocalScale(config ? config->Scale : kDefaultCharScale);
}

void CardArtFace::OnEnable() {
    CardChar = CardArt::GetCardChar(CardNumber);
    UpdateCard();
}

void CardArtFace::Update() {
    // The face under a dragged character swells a little.
    const float wanted = CardChar::CardArtMouseOver == this ? kFaceScale * 1.08f : kFaceScale;
    Object()->SetLocalScale({wanted, wanted, 1});
}

// ---- CardChar ----

void CardChar::OnEnable() {
    Player* p = EnsurePlayProfile();
    // With no profile the character counts as locked. Whether it is placed, and which parent it
    // belongs to, is left to UpdateCanDrag.
    Locked = !p || !Owns(*p, CharNumber);
    if (Image* c = Char.Get()) c->Color = Locked ? kLockedColour : Color::White();
    if (Image* lock = PadLock.Get()) lock->Object()->SetActive(Locked);
}

void CardChar::UpdateCanDrag() {
    Player* p = EnsurePlayProfile();
    if (!p) return;
    Locked = !Owns(*p, CharNumber);
    // CanDrag only means "not placed on a rank". A locked character that is not placed keeps it
    // true and so stays visible in the strip with its padlock, which is why the drag methods test
    // Locked as well.
    CanDrag = !p->SaveData.CardCharConfig.IsUsing(CharNumber);
    if (Image* c = Char.Get()) c->Color = Locked ? kLockedColour : (!CanDrag ? kPlacedColour : Color::White());
    if (Image* lock = PadLock.Get()) lock->Object()->SetActive(Locked);
    formCustomizeDeck* deck = formCustomizeDeck::Instance;
    if (deck) {
        // Placed tokens move under the inactive CardsDisabled, so the strip's children are exactly
        // the tokens it lays out.
        RectTransform* parent = CanDrag ? deck->CardsEnabled.Get() : deck->CardsDisabled.Get();
        if (parent && Object()->Parent() != parent->Object()) Object()->SetParent(parent->Object(), false);
    }
    Object()->SetActive(CanDrag);
}

void CardChar::DropOn(CardArtFace* face) {
    Player* p = EnsurePlayProfile();
    // Refusing a token that is already placed keeps one character from being dropped on two ranks.
    if (!p || !face || Locked || !CanDrag) return;
    // The config must change before UpdateAllCanDrag, which reads it. If character 20 lands on a
    // rank showing 3, then 20 leaves the strip and 3, no longer in use, comes back to it.
    p->SaveData.CardCharConfig.SetCardChar(face->CardNumber, CharNumber);
    face->CardChar = CharNumber;
    face->UpdateCard();
    if (formCustomizeDeck* deck = formCustomizeDeck::Instance) deck->UpdateAllCanDrag();
    Sound::Play("sfx-pop2");
}

bool CardChar::OnBeginDrag(PointerEvent& e) {
    if (Locked) return true;
    formCustomizeDeck* deck = formCustomizeDeck::Instance;
    Image* drag = deck ? deck->CharDragging.Get() : nullptr;
    Vec2 here = CanvasCentre(Object());
    // The distance from the pointer to the token's centre is kept so the picture does not jump to
    // the pointer. Grabbed 10 units right of centre, the offset is -10 across, and OnDrag adds it
    // to each new pointer position.
    dragOffset = here - CanvasPoint(Object(), e.ScreenPosition);
    if (!CanDrag || !drag) return true;
    if (Image* c = Char.Get()) drag->Sprite = c->Sprite;
    drag->Transform()->SetAnchoredPosition(here);
    drag->Object()->SetLocalScale({1, 1, 1});
    // The same picture serves every drag and may still be flying home from the last one. Its old
    // tweens must go before the new one starts, or the end of that flight would hide the picture
    // in the middle of this drag.
    Tween::Kill(drag->Object());
    Tween::Scale(drag->Object(), 1.1f, 0.5f).SetEase(Ease::OutBack);
    drag->Object()->SetActive(true);
    // Only the image is switched off, so the token keeps its place in the strip while the shared
    // picture stands in for it.
    if (Image* c = Char.Get()) c->SetEnabled(false);
    DragStartPos = here;
    DraggingCardChar = this;
    Sound::Play("sfx-pop1");
    return true;
}

bool CardChar::OnDrag(PointerEvent& e) {
    // The last test skips drags that OnBeginDrag did not take up, such as when there was no drag
    // picture.
    if (Locked || !CanDrag || DraggingCardChar != this) return true;
    formCustomizeDeck* deck = formCustomizeDeck::Instance;
    Image* drag = deck ? deck->CharDragging.Get() : nullptr;
    if (!drag) return true;
    drag->Transform()->SetAnchoredPosition(CanvasPoint(Object(), e.ScreenPosition) + dragOffset);
    // The pointer decides the target, not the centre of the picture. Away from all faces this
    // becomes null, and the swollen face returns to its normal size.
    CardArtMouseOver = deck->FaceAt(e.ScreenPosition);
    return true;
}

bool CardChar::OnEndDrag(PointerEvent& e) {
    if (Locked) return true;
    if (Image* c = Char.Get()) c->SetEnabled(true);
    formCustomizeDeck* deck = formCustomizeDeck::Instance;
    Image* drag = deck ? deck->CharDragging.Get() : nullptr;
    if (DraggingCardChar == this && deck) {
        // The face is looked up again at the release position, as the pointer may have moved since
        // the last OnDrag.
        CardArtFace* face = deck->FaceAt(e.ScreenPosition);
        if (face) {
            if (drag) drag->Object()->SetActive(false);
            DropOn(face);
        } else if (drag) {
            // Nothing under it: the picture goes back to the strip.
            Tween::Scale(drag->Object(), 1.0f, 0.5f).SetEase(Ease::InBack);
            // The flight ends at the spot noted when the drag began. The callback holds a
            // reference to the picture's object rather than to this token, and hides it on
            // arrival.
            Tween::AnchorPos(drag->Object(), DragStartPos, 0.5f).SetEase(Ease::InOutSine).OnComplete(
                [d = drag->Object()->Ref()] {
                    Sound::Play("sfx-pop2");
                    if (GameObject* g = d.Get()) g->SetActive(false);
                });
        }
    }
    DraggingCardChar = nullptr;
    CardArtMouseOver = nullptr;
    // After a successful drop UpdateAllCanDrag has already made this token inactive, so only a
    // token still in the strip needs its state and tint refreshed.
    if (Object()->ActiveSelf()) UpdateCanDrag();
    return true;
}

void CardChar::Ok() {
    if (formCustomizeDeck* deck = formCustomizeDeck::Instance) deck->Ok();
}

// ---- formCustomizeDeck ----

CardArtFace* formCustomizeDeck::FaceAt(Vec2 screen) const {
    // The first face in rank order that contains the point wins; null means the pointer is over
    // none.
    for (const auto& h : Faces)
        if (CardArtFace* f = h.Get())
            if (auto* r = f->Object()->GetComponent<RectTransform>(); r && r->ContainsScreenPoint(screen)) return f;
    return nullptr;
}

CardArtFace* formCustomizeDeck::Face(int rank) const {
    for (const auto& h : Faces)
        if (CardArtFace* f = h.Get(); f && f->CardNumber == rank) return f;
    return nullptr;
}

CardChar* formCustomizeDeck::Token(int charNumber) const {
    for (const auto& h : CardCharList)
        if (CardChar* c = h.Get(); c && c->CharNumber == charNumber) return c;
    return nullptr;
}

// This works in two passes: every token first settles its state and parent, and only then are
// those left in the strip ordered and placed. It has to run after each change to the config.
void formCustomizeDeck::UpdateAllCanDrag() {
    RectTransform* enabled = CardsEnabled.Get();
    for (const auto& h : CardCharList)
        if (CardChar* c = h.Get()) c->UpdateCanDrag();
    if (!enabled) return;
    // Owned characters first, the locked ones after them, each group in cast order.
    std::vector<CardChar*> order;
    for (const auto& h : CardCharList)
        if (CardChar* c = h.Get(); c && c->CanDrag) order.push_back(c);
    std::stable_partition(order.begin(), order.end(), [](CardChar* c) { return !c->Locked; });
    for (size_t i = 0; i < order.size(); ++i) {
        order[i]->Object()->SetSiblingIndex(static_cast<int>(i));
        // Positions count from the strip's left edge to each token's centre: 65, 195, 325 and so
        // on.
        if (auto* r = order[i]->Object()->GetComponent<RectTransform>())
            r->SetAnchoredPosition({kTokenSpacing * (i + 0.5f), 0});
    }
    // The content is as wide as its tokens, so the scroll range follows their number: 20 tokens
    // need 2600 units in a view of 1400.
    enabled->SetSize({kTokenSpacing * order.size(), enabled->Size().y});
}

void formCustomizeDeck::OnEnable() {
    Instance = this;
    Player* p = EnsurePlayProfile();
    if (!p) return;
    auto& seen = p->SaveData.PlayerDialog.Dialogs;
    if (std::find(seen.begin(), seen.end(), "help_custom2") == seen.end()) {
        // The note is marked as seen when it is scheduled, not when it appears a second later, so
        // opening the screen again in between does not schedule it twice.
        seen.push_back("help_custom2");
        Handle<Dialog> help = HelpCustom2;
        Tween::DelayedCall(1.0f, [help] { Dialogs::ShowDialog(help.Get(), 0, ShowDialogEffect::Fade); }, true,
                           Object());
    }
    // The copy is taken on every opening and before any drop, so Cancel undoes just the changes
    // made since then.
    OldCardCharConfig = p->SaveData.CardCharConfig;
    for (const auto& h : Faces)
        if (CardArtFace* f = h.Get()) {
            // Character numbers start at 1, so -1 never matches and each face is drawn anew. This
            // matters after a Cancel, which restores the config without touching the faces.
            f->_currentCardChar = -1;
            f->CardChar = CardArt::GetCardChar(f->CardNumber);
            f->UpdateCard();
        }
    UpdateAllCanDrag();
}

void formCustomizeDeck::OnDestroy() {
    // If another screen has taken over Instance, destroying this one must not clear it.
    if (Instance == this) Instance = nullptr;
}

void formCustomizeDeck::Left() {
    ScrollRect* s = Strip.Get();
    if (!s || s->HorizontalNormalizedPosition() <= 0) return;
    // Each press moves a twentieth of the scroll range from the current position and stops at the
    // edge: from 0.03 it goes to 0.
    Tween::NormalizedPos(s->Object(), {std::max(0.0f, s->HorizontalNormalizedPosition() - 0.05f), 0}, 0.3f)
        .SetEase(Ease::InOutSine);
}

void formCustomizeDeck::Right() {
    ScrollRect* s = Strip.Get();
    if (!s || s->HorizontalNormalizedPosition() >= 1) return;
    Tween::NormalizedPos(s->Object(), {std::min(1.0f, s->HorizontalNormalizedPosition() + 0.05f), 0}, 0.3f)
        .SetEase(Ease::InOutSine);
}

void formCustomizeDeck::Cancel() {
    // This restores the profile in memory only; nothing is saved here.
    if (Player* p = EnsurePlayProfile()) p->SaveData.CardCharConfig = OldCardCharConfig;
    Dialogs::CloseDialog(Object()->GetComponent<Dialog>());
}

void formCustomizeDeck::Ok() {
    // The drops have already written the choice into the profile, so it only has to be saved.
    if (Main* m = Main::main()) m->Save();
    Dialogs::CloseDialog(Object()->GetComponent<Dialog>());
}

// ---- building ----

formCustomizeDeck* BuildCustomizeDeck(GameObject* canvas, int characters) {
    DialogFrame f = BuildDialogFrame(canvas, "formCustomizeDeck", "customize", {1700, 960});
    auto* deck = f.dialog->Object()->AddComponent<formCustomizeDeck>();
    // Closing by the frame's own control counts as Cancel, so unsaved drops are undone that way
    // too.
    SetCloseAction(f, Bind(deck, &formCustomizeDeck::Cancel));
    // The thirteen ranks, hearts and spades in turn, in two rows.
    for (int rank = 1; rank <= 13; ++rank) {
        const int row = rank <= 7 ? 0 : 1;
        const int column = row == 0 ? rank - 1 : rank - 8;
        const int inRow = row == 0 ? 7 : 6;
        // Each row is centred on its own count. Rank 1 lies at (0 - 3) * 180 = -540 in the row of
        // seven, rank 8 at (0 - 2.5) * 180 = -450 in the row of six, and the rows sit at heights
        // 250 and 10.
        Vec2 at{(column - (inRow - 1) / 2.0f) * 180.0f, 250.0f - row * 240.0f};
        Image* front = Ui::CreateImage(f.panel, "Card " + std::to_string(rank), at, kFaceSize, "plaincard");
        front->Object()->SetLocalScale({kFaceScale, kFaceScale, 1});
        auto* face = front->Object()->AddComponent<CardArtFace>();
        face->CardNumber = rank;
        face->CardNaipe = rank % 2 ? Naipe::Heart : Naipe::Spade;
        Image* chr = Ui::CreateImage(front->Object(), "Char", {kDefaultCharPosition.x, kDefaultCharPosition.y}, {112, 128});
        chr->RaycastTarget = false;
        face->CardCharGO = chr;
        Image* letter = Ui::CreateImage(front->Object(), "Letter", {-32.4f, 53.8f}, {30, 30});
        letter->RaycastTarget = false;
        face->CardNumberImage = letter;
        Image* suit = Ui::CreateImage(letter->Object(), "Naipe", {0, -42}, {30, 30});
        suit->RaycastTarget = false;
        face->CardNaipeImage = suit;
        front->Object()->Name = "Card " + CardArt::GetCardSprite(rank, face->CardNaipe);
        deck->Faces.push_back(face);
    }
    // The strip of characters to place.
    ScrollRect* strip = Ui::CreateScrollView(f.panel, "Strip", {0, -250}, {1400, 170}, {1400, 170}, true, false);
    if (auto* bg = strip->Object()->GetComponent<Image>()) bg->Color = {0, 0, 0, 0.2f};
    deck->Strip = strip;
    RectTransform* enabled = strip->Content.Get();
    enabled->Object()->Name = "CardsEnabled";
    deck->CardsEnabled = enabled;
    RectTransform* disabled = Ui::CreateRect(f.panel, "CardsDisabled", {0, 0}, {0, 0});
    disabled->Object()->SetActive(false);
    deck->CardsDisabled = disabled;
    for (int n = 1; n <= characters; ++n) {
        RectTransform* slot = Ui::CreateRect(enabled->Object(), CharacterConfigName(n), {0, 0}, kTokenSize);
        // UpdateAllCanDrag gives x from the left edge of the content, so the anchors must sit
        // there. Until it runs, all tokens share the position {0, 0}.
        slot->SetAnchors({0, 0.5f}, {0, 0.5f});
        auto* token = slot->Object()->AddComponent<CardChar>();
        token->CharNumber = n;
        Image* picture = Ui::CreateImage(slot->Object(), "Char", {0, 0}, kTokenSize, CharacterConfigName(n));
        token->Char = picture;
        Image* lock = Ui::CreateImage(slot->Object(), "PadLock", {30, -40}, {50, 50}, "padlock");
        lock->RaycastTarget = false;
        token->PadLock = lock;
        deck->CardCharList.push_back(token);
    }
    Button* left = Ui::CreateButton(f.panel, "btLeft", "<", {-760, -250}, {84, 84}, "button_round");
    left->OnClick.AddPersistentListener(Bind(deck, &formCustomizeDeck::Left));
    Button* right = Ui::CreateButton(f.panel, "btRight", ">", {760, -250}, {84, 84}, "button_round");
    right->OnClick.AddPersistentListener(Bind(deck, &formCustomizeDeck::Right));
    AddDialogButton(f.panel, "btCancel", "cancel", {-200, -400}, "button_rose", Bind(deck, &formCustomizeDeck::Cancel));
    f.dialog->OkButton = AddDialogButton(f.panel, "btOk", "ok", {200, -400}, "button_green",
                                         Bind(deck, &formCustomizeDeck::Ok));
    // The dragged picture belongs to the dialog, not to the strip, so it can travel out of the
    // scroll view to the faces. It takes no raycasts and so does not catch the pointer itself.
    Image* dragging = Ui::CreateImage(f.dialog->Object(), "CharDragging", {0, 0}, kTokenSize);
    dragging->RaycastTarget = false;
    dragging->PreserveAspect = true;
    dragging->Object()->SetActive(false);
    deck->CharDragging = dragging;
    deck->HelpCustom2 = BuildHelpNote(canvas, "HelpCustom2", "help_custom2");
    return deck;
}

}  // namespace lh
