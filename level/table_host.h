#pragma once
// The game's answers to what the card table asks (core/card_table_host.h), taken from the
// application controller each time they are asked: its input block, the open dialogs, the card
// back and language of the save, and the current profile.
#include "core/card_table_host.h"

namespace lh {

CardTableHost ControllerTableHost();
// Makes the controller the card table's host; the scenes with a board call it when they build.
void InstallControllerTableHost();

}  // namespace lh
