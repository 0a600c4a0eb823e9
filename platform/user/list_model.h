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
  int height = 16;  // owner-drawn variable lists: the owner's measure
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
  bool variable = false;  // each item has its own height
  int columnWidth = 0;    // > 0: items run down columns of this width

  // The item's height (the one height unless heights vary).
  int ItemHeight(int i) const;
  // Layout in a client area w x h, from the top item: items per column
  // (multi-column lists), the item's rectangle (above or left of the area
  // when before the top item), the item at a point (-1: none), how many
  // items show whole (at least one), the top item that shows `index` while
  // moving the view least, and the last top item worth scrolling to.
  int RowsPerColumn(int h) const;
  RECT ItemRect(int i, int w, int h) const;
  int ItemAt(int x, int y, int w, int h) const;
  int VisibleCount(int w, int h) const;
  int TopShowing(int index, int w, int h) const;
  int MaxTop(int w, int h) const;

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
