// The engine's small modal dialogs: each asks for one thing and hands it
// back to the command that asked. They are owned by the frame window and
// centred on it; Cancel leaves the caller's values unchanged.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace shell {

constexpr uint16_t kDeletePageDialogId = 615;
constexpr uint16_t kSelectionDomainDialogId = 668;
constexpr uint16_t kSelectToDialogId = 669;
constexpr uint16_t kSelectabilityDialogId = 670;
constexpr uint16_t kGetStringDialogId = 674;
constexpr uint16_t kRadialAlignDialogId = 675;

// The texts the Select To and Get String dialogs hand back: at most 255
// characters, and never more than the caller's buffer holds.
constexpr int kDialogStringMax = 255;

// Radial Align (675): the angle in whole degrees, shown at the start and
// replaced on OK. OK takes only a decimal whole number that fits 16 bits;
// anything else shows "Invalid Angle" and keeps the dialog open. 1 after
// OK, 0 when cancelled.
int16_t PromptRadialAngle(int16_t* angle);

// Select To (669): the text to select to, starting with the buffer's text
// (capacity bytes with the terminator). 1 after OK with the text in the
// buffer, 0 when cancelled.
int16_t PromptSelectTo(char* text, int capacity);

// Get String (674): a text under the caller's caption, starting with the
// buffer's text. 1 after OK with the text in the buffer, 0 when cancelled.
int16_t PromptForString(const char* caption, char* text, int capacity);

// Delete Page: with subpages the dialog 615 asks whether they go too (this
// page only at the start), otherwise a plain question. 1 to go ahead with
// *withSubpages answered, 0 when cancelled.
int16_t ConfirmDeletePage(int16_t hasSubpages, int16_t* withSubpages);

// Selection Domain (668): which kinds multiple selection takes. OK replaces
// the whole domain and has the menus and bars refreshed. 1.
int16_t SetSelectionDomain();

// The ribbon's domain buttons (216 nodes, 217 connectors, 255 both region
// kinds): the button has already stepped and its new state sets or clears
// the bits; without such a button nothing changes. 1.
int16_t ToggleSelectionDomain(uint16_t command);
// The command table's handler of 216, 217 and 255.
int16_t RibbonDomainCommand(uint16_t command);

// Object Selectability (670): whether the selected objects (or, with none,
// the objects to come) may be selected. 1.
int16_t SetSelectability();

// The selectability the Future choice gives objects to come: 1 selectable.
int16_t GetDefaultSelectability();

}  // namespace shell
