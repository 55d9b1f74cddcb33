/*
 * Drives the error pop-up and the terms notice through a running test world and checks what
 * closing them leaves behind. Both tests build the dialog under the main canvas, run a frame, show
 * it and then advance the world so that opening and closing can play out. The error is closed in
 * three ways against one shared counter; the notice is checked through the stored setting, its
 * active state and the log.
 */
#include "menus/notice_dialogs.h"

#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "support/app_fixture.h"

namespace lh {
namespace {

using NoticeDialogsTest = test::AppFixture;

// The error's action runs once each time the dialog goes away, whichever way it went.
TEST_F(NoticeDialogsTest, AnErrorRunsItsActionOnceHoweverItCloses) {
    formError* error = formError::Build(main->CanvasObject);
    world->Frame(0);
    int ran = 0;
    error->Show("Title", "Said as given", [&ran] { ++ran; });
    world->Advance(1.0f);
    EXPECT_EQ(error->message->Text, "Said as given");
    EXPECT_EQ(error->title->Text, "Title");
    Key(Key::Escape);
    world->Advance(1.0f);
    EXPECT_EQ(ran, 1) << "the back key";
    error->Show("Title", "Again", [&ran] { ++ran; });
    world->Advance(1.0f);
    error->CloseError();
    world->Advance(1.0f);
    EXPECT_EQ(ran, 2) << "its own button";
    error->Show("Title", "Once more", [&ran] { ++ran; });
    world->Advance(1.0f);
    Dialogs::CloseModals();
    world->Advance(1.0f);
    EXPECT_EQ(ran, 3) << "hidden with every pop-up";
    // Showing without an action must also drop the one given before: if the third lambda were
    // still held, this close would raise ran to 4.
    error->Show("Title", "No action");
    error->CloseError();
    world->Advance(1.0f);
    EXPECT_EQ(ran, 3);
}

TEST_F(NoticeDialogsTest, ClosingTheTermsNoticeRemembersItAndSaysPrivacyReady) {
    formTermsPrivacy* notice = formTermsPrivacy::Build(main->CanvasObject);
    world->Frame(0);
    EXPECT_FALSE(formTermsPrivacy::Accepted());
    Dialogs::ShowDialog(notice->Object()->GetComponent<Dialog>());
    world->Advance(1.0f);
    // Emptied just before the close, so a "Privacy Ready" found below was logged by the close or
    // in the second after it.
    Debug::ClearCaptured();
    notice->Close();
    world->Advance(1.0f);
    EXPECT_EQ(Settings::GetInt("TermsPrivacyAccepted"), 1);
    EXPECT_FALSE(notice->Object()->ActiveSelf());
    bool said = false;
    for (const LogLine& l : Debug::Captured()) said = said || l.text == "Privacy Ready";
    EXPECT_TRUE(said);
}

}  // namespace
}  // namespace lh
