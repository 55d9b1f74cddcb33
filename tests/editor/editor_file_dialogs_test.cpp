/*
 * Runs the editor's save and load dialogs against real files in the editor's levels folder. The
 * dialog tests write their files first, open the dialog, and step the world for a second before
 * they look at its buttons. Clicks are made by passing a button object straight to its handler,
 * and the loading handler goes by that object's name. The last test checks the conversion between
 * file names and level numbers without a dialog.
 */
#include "editor/editor_file_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/dialogs.h"
#include "core/editor_level_files.h"
#include "editor/editor_fixture.h"
#include "engine/base/files.h"
#include "engine/ui/ui.h"

namespace lh {
namespace {

struct EditorFileDialogsTest : test::EditorFixture {
    std::string Folder() { return EditorLevelsFolder(); }
    void Write(const std::string& name, const std::string& text = R"({"Background":1,"Mesa":[]})") {
        Files::CreateFolder(Folder());
        // ASSERT leaves this helper, not the test that called it, so after a failed write the test
        // still runs on.
        ASSERT_TRUE(Files::WriteText(Files::Join(Folder(), name), text).ok) << name;
    }
    // A missing button or one without an Image gives "(none)", so a wrong path shows up as a
    // failed comparison instead of a null dereference.
    std::string Picture(const char* dialog, const std::string& button) {
        GameObject* o = Canvas(std::string(dialog) + "/Panel/Buttons/" + button);
        Image* img = o ? o->GetComponent<Image>() : nullptr;
        return img ? img->Sprite : "(none)";
    }
};

TEST_F(EditorFileDialogsTest, TheSaveDialogShowsTakenNumbersAndAsksBeforeSavingOverOne) {
    Write("001.txt");
    Write("042.txt");
    board->Level = 42;
    editor->SaveAs();
    Step(1);
    EXPECT_EQ(Picture("formSave", "1"), "base_blue");
    // 42 is both on disk and on the board, so this tells which of the two colours has priority.
    EXPECT_EQ(Picture("formSave", "42"), "base_yellow") << "the level being edited wins";
    EXPECT_EQ(Picture("formSave", "2"), "base");
    EXPECT_TRUE(Canvas("formSave/Panel/Buttons/150"));

    // Saving 42 over the taken 1: the question first, the file untouched until Replace.
    Take({0, 0, -1});
    ButtonSaveLoad::SaveOk(Canvas("formSave/Panel/Buttons/1"));
    Step(1);
    ASSERT_FALSE(Dialogs::Modals().empty());
    EXPECT_EQ(Dialogs::Top()->Object()->Name, "formOverwrite");
    EXPECT_EQ(*Files::ReadText(Files::Join(Folder(), "001.txt")), R"({"Background":1,"Mesa":[]})");
    editor->ConfirmOverwrite();
    EXPECT_EQ(board->Level, 1);
    // The card taken above makes the new text differ from the empty table first written, so an
    // unchanged file would be noticed.
    EXPECT_NE(*Files::ReadText(Files::Join(Folder(), "001.txt")), R"({"Background":1,"Mesa":[]})");
}

TEST_F(EditorFileDialogsTest, TheLoadDialogListsFirstRoundsAndNeverFollowsAHostileName) {
    Write("001.txt");
    Write("001b.txt");
    Write("001.cfg.txt", R"({"Level":1})");
    Write("012.txt");
    Write("..txt");
    // Two hundred digits fit in a file name but not in an int.
    Write(std::string(200, '7') + ".txt");
    Write("0x1.txt");
    Write("9\nLevel editor: forged.txt");
    // A link to a level elsewhere is not a level of this folder.
    test::TempDir outside;
    ASSERT_TRUE(Files::WriteText(outside / "005.txt", R"({"Background":1,"Mesa":[]})").ok);
    std::filesystem::create_symlink(outside / "005.txt", Files::Join(Folder(), "005.txt"));

    EXPECT_EQ(ListEditorLevels(), (std::vector<int>{1, 12}));
    editor->Load();
    Step(1);
    GameObject* holder = Canvas("formLoad/Panel/Buttons");
    ASSERT_TRUE(holder);
    std::vector<std::string> names;
    for (GameObject* c : holder->Children()) names.push_back(c->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"001", "012"}));
    EXPECT_FALSE(Debug::HasLine("\nLevel editor: forged")) << "a name cannot start a log line of its own";
    EXPECT_TRUE(Debug::HasLine("9?Level editor: forged.txt"));

    // A button renamed to a path loads nothing.
    GameObject* b = holder->Children().front();
    b->Name = "../../etc/passwd";
    ButtonSaveLoad::LoadLevel(b);
    EXPECT_EQ(board->Level, -1);
    // The same button loads once its name is a listed number, so the refusal above came from the
    // name alone.
    b->Name = "012";
    ButtonSaveLoad::LoadLevel(b);
    EXPECT_EQ(board->Level, 12);
}

TEST_F(EditorFileDialogsTest, FileNamesBecomeNumbersOnlyWhenTheyAreWholeNumbers) {
    // Here -1 stands for an empty result. Zero and 1000 are refused, as is a bare 7 without its
    // extension, and twenty nines overflow even 64 bits.
    const std::pair<const char*, int> cases[] = {
        {"007.txt", 7}, {"150.txt", 150}, {"007b.txt", -1}, {"007.cfg.txt", -1}, {"../007.txt", -1},
        {"-7.txt", -1}, {"0.txt", -1},    {"1000.txt", -1}, {"7", -1},           {"99999999999999999999.txt", -1},
    };
    for (auto [name, number] : cases) EXPECT_EQ(LevelNumberOfFileName(name).value_or(-1), number) << name;
    EXPECT_FALSE(EditorRoundPath(1, "x"));
    EXPECT_FALSE(EditorRoundPath(0, ""));
    EXPECT_EQ(std::filesystem::path(*EditorRoundPath(42, "b")).filename(), "042b.txt");
}

}  // namespace
}  // namespace lh
