/*
 * Checks the escaping of text for a mail link, then the complete link handed to the operating
 * system.
 */
#include "services/send_mail.h"

#include <gtest/gtest.h>

#include "engine/base/os.h"

namespace lh {
namespace {

TEST(SendMailCrossPlatform, MyEscapeURLEscapesInFormStyleWithBlanksAsPercentTwenty) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Lantern Hollow", "Lantern%20Hollow"},
        {"a  b", "a%20%20b"},
        {"1+1=2", "1%2B1%3D2"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"a&b?c/d", "a%26b%3Fc%2Fd"},
        {"keep-_.*", "keep-_.*"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SendMailCrossPlatform::MyEscapeURL(c.in), c.out) << c.in;
}

TEST(SendMailCrossPlatform, TheMailLinkCarriesTheEscapedSubjectAndBody) {
    FakeOs os;
    SetOs(&os);
    SendMailCrossPlatform::SendEmail("games@example.org", "Two words", "");
    // Detached before the assertions, since a failing ASSERT returns at once and would leave the
    // global pointing at a destroyed local.
    SetOs(nullptr);
    ASSERT_EQ(os.OpenedLinks.size(), 1u);
    EXPECT_EQ(os.OpenedLinks[0], "mailto:games@example.org?subject=Two%20words&body=");
}

}  // namespace
}  // namespace lh
