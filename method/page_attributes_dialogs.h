// The method layer's page dialogs: Set Page Attributes (template 850) with
// the page's name, number, chart size on a grid of sheets, border, master
// page and form fields, for the current page, every page or the pages made
// from now on; Save Settings (template 851), which writes the chosen groups
// of the current settings to quorvel.ini as the defaults of new diagrams;
// and the default form fields kept in "Quorvel Page Attributes".
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace method {

constexpr uint16_t kPageAttributesTemplate = 850;
constexpr uint16_t kSaveSettingsTemplate = 851;
constexpr uint16_t kSectionPageAttributes = 62605;
constexpr uint16_t kKeyDiagInfoAuthor = 62606;
constexpr uint16_t kKeyDiagInfoInitials = 62607;
constexpr uint16_t kKeyDiagInfoProject = 62608;
constexpr uint16_t kKeyDiagInfoUsedAt = 62609;

// The form fields as dialog 850 edits them, 255 characters each; initials
// are the C-number prefix.
struct PageFormFields {
  char author[256], project[256], initials[256], usedAt[256], revision[256];
  char reader1[256], reader2[256], reader3[256];
  int16_t status;  // 0 Working, 1 Draft, 2 Recommended, 3 Publication
};
// The fields of a page, or of the diagram object (the defaults for new
// pages), and back onto a target of ApplyPageAttributes (0 the diagram
// object, -1 every page, else that page).
void ReadPageFormFields(store::ObjectId object, PageFormFields* out);
void ApplyPageFormFields(int32_t target, const PageFormFields& form);

// What dialog 850 shows and gives back.
struct PageAttributesDialogRecord {
  uint32_t scope;  // in: the apply-to control's option word; out: the scope chosen
  char name[256];
  int16_t nameEditable;
  int16_t number;
  int16_t kind;  // 0 ordinary, 1 palette, 2 master
  int16_t numberEditable;
  int16_t across, down;
  uint16_t limitAcross, limitDown;
  int16_t border;
  store::ObjectId master;
  PageFormFields form;
};

// The check states of dialog 851, in its order.
struct SaveSettingsChoice {
  int16_t idefAttributes, idefOptions, pageAttributes, colorPalette, printSettings, userOptions, saveAll;
};

// Command 10756. 1.
int16_t RunSetPageAttributes();
// Command 10757: 1 when the dialog ran, 0 when it could not be started.
int16_t RunSaveSettings();

// The diagram's default form fields to and from "Quorvel Page Attributes"
// (an empty text removes its key). 1; nothing without a diagram.
int16_t SavePageAttributeDefaults();
int16_t LoadPageAttributeDefaults();

win::BOOL PageAttributesDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

}  // namespace method
