// The least body of the Radial Align dialog still to come: it answers
// Cancel, so Radial Align moves nothing, unless a test answered for the
// person.
#include "shell/engine_dialogs.h"

namespace shell {

namespace {
int16_t g_answerOk = 0;
int16_t g_answerAngle = 0;
}  // namespace

int16_t PromptRadialAngle(int16_t* angle) {
  if (!g_answerOk) return 0;
  *angle = g_answerAngle;
  return 1;
}

void AnswerRadialAnglePrompt(int16_t ok, int16_t angle) {
  g_answerOk = ok;
  g_answerAngle = angle;
}

}  // namespace shell
