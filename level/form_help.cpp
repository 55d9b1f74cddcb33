#include "level/form_help.h"

#include "app/dialog_kit.h"
#include "app/main_controller.h"
#include "core/card_board.h"
#include "engine/scene/input.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "level/level_help.h"

namespace lh {

namespace {
// How dark the veil is while a hint shows, and for the stock hint that darkens the table.
constexpr float kVeilAlpha = 0.7f;
constexpr float kDarkVeilAlpha = 0.9f;
// The veil: on "CanvasMain" below the lifted cards (order 100) and the arrows.
constexpr int kVeilOrder = 50;

// The veil's own alpha, tweened directly: it starts transparent.
void FadeVeil(SpriteRenderer* veil, float alpha, float delay) {
    Handle<SpriteRenderer> h(veil);
    Tween::To([h] { return h ? h->Alpha() : 0.0f; }, [h](float a) {
        if (SpriteRenderer* v = h.Get()) v->SetAlpha(a);
    }, alpha, 0.5f, veil->Object()).SetDelay(delay);
}

void SetVeil(SpriteRenderer* veil, bool shown) {
    if (!veil) return;
    Tween::Kill(veil->Object());
    veil->Object()->SetActive(shown);
    veil->SetAlpha(0);
}
}  // namespace

Dialog* formHelp::OwnDialog() const { return Object()->GetComponent<Dialog>(); }

void formHelp::Show(const std::string& text, bool closeCollider, int customY, int customX, bool closeOnClick) {
    CloseOnClick = closeOnClick;
    if (CardBoard* b = CardBoard::instance) b->CanClickOnCardNow = false;
    Closing = false;
    if (RectTransform* base = Base.Get())
        base->SetAnchoredPosition({customX == -1 ? OriginalX : static_cast<float>(customX),
                                   customY == -1 ? OriginalY : static_cast<float>(customY)});
    if (TextLabel* l = label.Get()) l->Text = text;
    Dialogs::ShowDialog(OwnDialog());
    if (SpriteRenderer* veil = BlackCardBoard.Get()) {
        SetVeil(veil, true);
        FadeVeil(veil, kVeilAlpha, 0);
    }
    if (LevelHelp* h = LevelHelp::instance) h->ShowingHelp = true;
    if (Button* b = BaseButton.Get()) b->Interactable = closeCollider;
    // Where the bubble takes no tap it lets taps through to the cards under it.
    if (Image* img = BaseImage.Get()) img->RaycastTarget = closeCollider;
    // The close corner is a tap too.
    if (Dialog* d = OwnDialog())
        if (Button* corner = d->EscapeButton.Get()) corner->Object()->SetActive(closeCollider);
}

void formHelp::Close() {
    if (CardBoard* b = CardBoard::instance) b->CanClickOnCardNow = true;
    if (Closing) return;
    Closing = true;
    SetVeil(BlackCardBoard.Get(), false);
    if (Dialog* d = OwnDialog(); d && Object()->ActiveSelf()) Dialogs::CloseDialog(d);
    if (LevelHelp* h = LevelHelp::instance) h->ShowingHelp = false;
    ShownFlag.clear();
    if (OnHelpClosed) {
        auto action = std::move(OnHelpClosed);
        OnHelpClosed = nullptr;
        action();
    }
    OpenTickCount = 0;
    if (Main* m = Main::main()) m->SetBlockedUITickCount(0.6f);
}

void formHelp::ShowBlackCardBoard() {
    SpriteRenderer* veil = BlackCardBoard.Get();
    if (!veil) return;
    SetVeil(veil, true);
    veil->Tint = Color{0, 0, 0, 0};
    FadeVeil(veil, kDarkVeilAlpha, 0.5f);
}

void formHelp::Update() {
    OpenTickCount += Time::DeltaTime();
    if (Closing || !CloseOnClick || OpenTickCount <= 2) return;
    bool pressed = Input::AnyKeyDown() || Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1);
    Main* m = Main::main();
    if (pressed && !(m && m->IsUiBlocked())) Close();
}

void formHelp::OnEnable() { OpenTickCount = 0; }

void formHelp::OnDisable() {
    OpenTickCount = 0;
    if (Image* img = BaseImage.Get()) img->SetEnabled(true);
    // Closed some other way (every dialog at once, a scene change): the hint still cleans up.
    if (!Closing) Close();
}

void CloseHelpBubble(Dialog* dialog) {
    if (!dialog || !dialog->Object()->ActiveSelf()) return;
    if (formHelp* f = dialog->Object()->GetComponent<formHelp>())
        f->Close();
    else
        Dialogs::CloseDialog(dialog);
}

formHelp* BuildHelpBubble(GameObject* canvas, GameObject* boardRoot) {
    DialogFrame f = BuildDialogFrame(canvas, "dialogHelp", "hint", {760, 260});
    // No shade on the screen: the veil lies in the world, under the lifted cards.
    if (Image* shade = f.dialog->Black.Get()) shade->Object()->SetActive(false);
    f.dialog->Black = Handle<Image>();
    auto* help = f.dialog->Object()->AddComponent<formHelp>();
    help->Base = f.panel->GetComponent<RectTransform>();
    help->BaseImage = f.panel->GetComponent<Image>();
    help->label = Ui::CreateText(f.panel, "Label", "", {0, -25}, {680, 170}, DialogText::Body);
    // A tap on the bubble closes it where the hint allows.
    Button* tap = f.panel->AddComponent<Button>();
    // The bubble looks the same whether or not it takes taps, and does not swell under the pointer.
    tap->Colors.Disabled = Color::White();
    tap->HoverScale = 1;
    tap->PressScale = 1;
    tap->Navigable = false;
    tap->OnClick.AddPersistentListener(Bind(help, &formHelp::Close));
    help->BaseButton = tap;
    SetCloseAction(f, Bind(help, &formHelp::Close));
    if (RectTransform* base = help->Base.Get()) base->SetAnchoredPosition({help->OriginalX, help->OriginalY});

    GameObject* holder = canvas->GetWorld().CreateObject("BlackCardBoard", boardRoot);
    holder->SetLocalPosition({0, 0, -600});
    auto* veil = holder->AddComponent<SpriteRenderer>();
    veil->Size = {4000, 3000};
    veil->Tint = Color{0.02f, 0.01f, 0.06f, 0};
    veil->SetSortingLayer("CanvasMain");
    veil->SortingOrder = kVeilOrder;
    holder->SetActive(false);
    help->BlackCardBoard = veil;
    return help;
}

}  // namespace lh
