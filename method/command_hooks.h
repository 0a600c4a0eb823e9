// The method layer's before- and after-command hooks: per-command state,
// vetoes, confirmations, undo groups and one-shot hooks around every engine
// command, so one engine command and the method's follow-up undo as one.
#pragma once

#include <cstdint>

namespace method {

// BeforeCommand: 0 consumes the command, 1 lets it run.
int16_t HandleBeforeCommand(int16_t zero, int16_t command);
// AfterCommand.
int16_t HandleAfterCommand(int16_t zero, int16_t command);
// The before- and after-parts of Open, Recent File and command 111.
void PrepareOpen();
void FinishOpen();
// The New Page Type loop: 1 with a valid choice, 0 when cancelled.
int16_t ChooseNewPageType(int16_t new_document);

}  // namespace method
