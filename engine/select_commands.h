// The Select menu's commands and Turn On Text: 140 Turn On Text, 182 Select
// All, 183 Select One, 184 Set Selectability, 185 Form Multiple Selection,
// 186 Restore Previous Selection, 187 Set Selection Domain, 188 Parent,
// 189 Child, 190 Page, 195 Select To, 196 Select to Matching Bracket and
// 241 Select All Text.
#pragma once

#include <cstdint>

namespace engine {

constexpr int16_t kCommandTurnOnText = 140;
constexpr int16_t kCommandSelectAll = 182;
constexpr int16_t kCommandSelectOne = 183;
constexpr int16_t kCommandSetSelectability = 184;
constexpr int16_t kCommandFormMultipleSelection = 185;
constexpr int16_t kCommandRestorePreviousSelection = 186;
constexpr int16_t kCommandSetSelectionDomain = 187;
constexpr int16_t kCommandSelectParent = 188;
constexpr int16_t kCommandSelectChild = 189;
constexpr int16_t kCommandSelectPage = 190;
constexpr int16_t kCommandSelectTo = 195;
constexpr int16_t kCommandSelectToMatchingBracket = 196;
constexpr int16_t kCommandSelectAllText = 241;

// Runs one of the commands above (the command table's handler); 1 when the
// command is one of them.
int16_t SelectCommand(uint16_t command);
// Turn On Text (140): while the Label tool is in use it is cancelled,
// otherwise text mode is switched.
int16_t TurnOnTextCommand(uint16_t command);

}  // namespace engine
