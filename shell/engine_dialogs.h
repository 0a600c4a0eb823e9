// The engine's small modal dialogs: each asks for one thing and hands it
// back to the command that asked.
#pragma once

#include <cstdint>

namespace shell {

// Radial Align (dialog 675): the angle in whole degrees, shown at the start
// and replaced on OK. 1 after OK, 0 when cancelled.
int16_t PromptRadialAngle(int16_t* angle);

// Until the Radial Align dialog is built, a test may answer in the
// person's place: the next prompts give OK with the angle (ok 1) or Cancel
// (ok 0).
void AnswerRadialAnglePrompt(int16_t ok, int16_t angle);

}  // namespace shell
