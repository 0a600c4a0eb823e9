// The text form of menus, accelerator tables and dialog templates.
//
// Resources are kept as text a person can read and edit, in the shape of a
// resource script:
//
//   MENU 256
//   BEGIN
//     POPUP "&File"
//     BEGIN
//       MENUITEM "&New\tCtrl+N", 101
//       MENUITEM SEPARATOR
//       MENUITEM "E&xit", 108, GRAYED
//     END
//   END
//
//   ACCELERATORS quorvelAccs
//   BEGIN
//     "N", 101, VIRTKEY, CONTROL
//     VK_F4, 108, VIRTKEY, ALT
//     "^Z", 203
//   END
//
//   DIALOG 2000 10, 10, 200, 120
//   STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
//   CAPTION "Settings"
//   FONT 8, "Helv"
//   BEGIN
//     LTEXT "&Name:", -1, 5, 7, 40, 10
//     EDITTEXT 101, 50, 5, 100, 12, ES_AUTOHSCROLL
//     CONTROL "", 102, "LISTBOX", LBS_NOTIFY | WS_BORDER | WS_VSCROLL, 5, 20, 80, 60
//     DEFPUSHBUTTON "OK", IDOK, 5, 100, 40, 14
//   END
//
// Numbers are decimal or 0x hexadecimal; styles are the constants' names
// joined with "|" ("NOT name" removes a default style); "//" starts a
// comment. The name after the keyword is for the reader: the resource's own
// name is the one it is stored under.
#pragma once

#include <string>
#include <vector>

#include "platform/user/user_types.h"

namespace win::detail {

struct DialogItemTemplate {
  std::string className;  // upper-cased for the built-in classes
  std::string text;
  int id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
};

struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string caption;
  std::string menu;
  std::string className;
  int pointSize = 0;
  std::string faceName;
  std::vector<DialogItemTemplate> items;
};

struct MenuTemplateItem {
  bool popup = false;
  bool separator = false;
  std::string text;
  UINT id = 0;
  UINT flags = 0;  // MF_GRAYED, MF_CHECKED, ...
  std::vector<MenuTemplateItem> items;
};

bool ParseDialogTemplate(const std::string& text, DialogTemplate* out, std::string* error);
bool ParseMenuTemplate(const std::string& text, std::vector<MenuTemplateItem>* out,
                       std::string* error);
bool ParseAcceleratorTable(const std::string& text, std::vector<ACCEL>* out, std::string* error);

// A constant's value by its name (styles, virtual keys, IDOK...).
bool LookupConstant(const std::string& name, long* value);

}  // namespace win::detail
