#pragma once
// The editor's selection: the table cards the rubber band took in (or a press picked), and every
// operation on them: moving on the grid, mirroring, duplicating, depth and turns, obstacles,
// sending back to the stock, scattering, and presets. The cards' own selection marks are the
// truth; the list keeps the order in which they joined.
#include <string>
#include <vector>

#include "core/board_statistics.h"
#include "engine/scene/object.h"

namespace lh {

class Card;
class CardBoard;
class BoxCollider2D;

class SelectionArea : public Behaviour {
public:
    static SelectionArea* instance;

    CardList CardsInSelection;
    int TotalPresets = 0;
    ObjectRef PresetButtons;

    // The cards of the selection that still exist, in order.
    std::vector<Card*> Cards() const;
    void Add(Card* card);
    void Clear();
    // Brings the list in line with the cards' marks (a press or a card sent back changes them).
    void Reconcile();

    void MoveRight();
    void MoveLeft();
    void MoveUp();
    void MoveDown();
    void FlipX();
    void FlipY();
    void Duplicate();
    void ChangeZDown(Card* _card = nullptr);
    void ChangeZUp(Card* _card = nullptr);
    void RotateLeft(Card* _card = nullptr);
    void RotateRight(Card* _card = nullptr);
    void ModeBackToDeck();
    void ChangeWater(Card* _card = nullptr);
    void ChangeFire(Card* _card = nullptr);
    void ChangeRoot(Card* _card = nullptr);
    void ChangeRock(Card* _card = nullptr);
    void ChangeLocked(Card* _card = nullptr);
    void ChangeFixedCard();
    void InvertZ();
    void MoveTo(Vec3 pos);
    void RandomPos();
    void RandomRotation();
    // Aligns the selection on the first card's row or column.
    void AlignTop();
    void AlignLeft();

    // Writes the selection as preset TotalPresets + 1; false with fewer than two cards.
    bool SaveNewPreset();
    void UpdatePresetButtons();
    void LoadPreset(int preset);

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(BoxCollider2D& other) override;
    void OnTriggerExit2D(BoxCollider2D& other) override;

private:
    void MoveBy(Vec3 delta);
    // Mirrors the selection at its right (x) or top (y) edge.
    void Mirror(bool alongX);
    // Puts every selected card on the first one's row (y) or column (x).
    void Align(bool row);
    template <class F>
    void EachTarget(Card* card, F&& f);
};

// The obstacle cycles the editor keys step through.
std::string ToggledObstacle(const std::string& current, const std::string& obstacle);
std::string NextRockObstacle(const std::string& current);

}  // namespace lh
