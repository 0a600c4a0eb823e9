// The items of a list box or of a combo box's list.
#pragma once

#include <string>
#include <vector>

#include "platform/user/window_internal.h"

namespace win::detail {

struct ListItem {
  std::string text;
  DWORD data = 0;
  bool selected = false;
};

struct ListModel {
  std::vector<ListItem> items;
  int cur = -1;      // the selection (single) or the caret item (multiple)
  int top = 0;
  int anchor = -1;
  int itemHeight = 16;
  bool sorted = false;
  bool hasStrings = true;
  bool multiple = false;

  // Position for a new item in a sorted list; the owner compares items
  // without strings (WM_COMPAREITEM).
  int Add(HWND owner, UINT ctlType, const std::string& text, DWORD data);
  int Insert(int index, const std::string& text, DWORD data);
  int Delete(HWND owner, UINT ctlType, bool ownerDraw, int index);
  void Reset(HWND owner, UINT ctlType, bool ownerDraw);
  int Find(int start, const std::string& prefix, bool exact) const;
  int Count() const { return static_cast<int>(items.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
};

// Reading an item's text for LB_GETTEXT/CB_GETLBTEXT: the text, or the
// item's data as four bytes for lists without strings; the length.
LRESULT CopyItemText(const ListModel& list, int index, char* buffer);

}  // namespace win::detail
