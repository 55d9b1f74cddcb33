#pragma once
// The three dialogs that end a level or threaten to: completed (stars, progress recorded),
// failed (objectives with their ribbons, retry) and the mistake of a no-mistakes level.
#include "app/dialogs.h"
#include "engine/ui/ui.h"

namespace lh {

class formLevelCompleted : public Behaviour {
public:
    Handle<TextLabel> TitleText;
    ObjectRef Star1, Star2, Star3;
    Handle<Button> btContinue;
    Handle<TextLabel> labelObjective1, labelObjective2;
    Handle<RectTransform> Objective1, Objective2;
    // What the level earned: the score, the stock cash-in's points, the gold of stars and coins.
    Handle<TextLabel> labelScore, labelStockBonus, labelGold;

    void Awake() override;
    void Show(int cardsLeftOnTable);
    void StartShowStars();
    // The win in the profile (NextLevel) and saved, once: by the star sequence, or at once when
    // the player continues or retries before it got there.
    void RecordProgress();
    // Stacks the dialog's pieces for one or two objective ribbons and fits the panel to them.
    void Layout(int ribbons);
    Task ShowStars(float starsDelay);
    void Log();

private:
    bool _shown = false, _progressRecorded = false;
};

// Why a level was lost, told on the failed dialog.
enum class FailReason { StockRanOut, ObjectiveMissed, Mistake };

class formLevelFailed : public Behaviour {
public:
    Handle<TextLabel> Title1;
    Handle<Image> Objective1Sprite;
    Handle<Image> Objective1Check;
    Handle<TextLabel> Title2;
    Handle<Image> Objective2Sprite;
    Handle<Image> Objective2Check;
    Handle<TextLabel> labelReason;

    void Show();
    // Read from the level: a mistake on a no-mistakes level, a cleared table with an objective
    // open, or else the turn ended with cards left.
    static FailReason CurrentReason();
    static const char* ReasonTerm(FailReason reason);
    void Retry();
};

class formMistake : public Behaviour {
public:
    void Show();
    void Ok();
};

// Builders used by the level scene; each returns its dialog, hidden.
formLevelCompleted* BuildLevelCompletedDialog(GameObject* canvas);
formLevelFailed* BuildLevelFailedDialog(GameObject* canvas);
formMistake* BuildMistakeDialog(GameObject* canvas);
Dialog* BuildLevelMenuDialog(GameObject* canvas);
// "Keep playing" (also the close corner and the enter key) or end the turn all the same.
Dialog* BuildEndTurnDialog(GameObject* canvas);

}  // namespace lh
