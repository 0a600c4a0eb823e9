/*
 * Keeps a list's items in order and works out where each one lies, without drawing anything
 * itself. Add picks a sorted position and hands over to Insert. Insert and Delete shift the
 * selection and anchor so that they stay on the same items, and Reset empties the list through
 * Delete, so the owner hears of each owner-drawn item. The layout methods share the top item and
 * three arrangements: columns, one common height, or a height per item. Callers pass the current
 * client size on each call, since none is stored here.
 */
#include "platform/user/list_model.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace win::detail {

static int CompareText(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str());
}

// A linear scan stops at the first item that sorts after the new one, so equal items keep their
// order of arrival: a second "b" added to a, b, c goes to index 2. Unsorted lists append.
int ListModel::Add(HWND owner, UINT ctlType, const std::string& text, DWORD data) {
  int index = Count();
  if (sorted) {
    for (int i = 0; i < Count(); ++i) {
      int c;
      if (hasStrings) {
        c = CompareText(text, items[static_cast<size_t>(i)].text);
      } else {
        COMPAREITEMSTRUCT cis{};
        cis.CtlType = ctlType;
        cis.CtlID = static_cast<UINT>(GetWindowWord(owner, GWW_ID));
        cis.hwndItem = owner;
        cis.itemID1 = 0xFFFF;
        cis.itemData1 = data;
        cis.itemID2 = static_cast<UINT>(i);
        cis.itemData2 = items[static_cast<size_t>(i)].data;
        c = static_cast<int>(SendMessage(GetParent(owner), WM_COMPAREITEM, cis.CtlID, PtrToLParam(&cis)));
      }
      if (c < 0) {
        index = i;
        break;
      }
    }
  }
  return Insert(index, text, data);
}

int ListModel::Insert(int index, const std::string& text, DWORD data) {
  // An index out of range, such as -1, appends.
  if (index < 0 || index > Count()) index = Count();
  ListItem item;
  if (hasStrings) item.text = text;
  item.data = data;
  item.height = itemHeight;
  items.insert(items.begin() + index, item);
  // The selection moves along with its item: with cur at 3, an insert at 3 makes it 4. No
  // selection (-1) stays below any index and is left alone.
  if (cur >= index) ++cur;
  if (anchor >= index) ++anchor;
  return index;
}

int ListModel::Delete(HWND owner, UINT ctlType, bool ownerDraw, int index) {
  if (!Valid(index)) return -1;
  // Copied before the erase, because WM_DELETEITEM goes out once the item has already left the
  // list.
  DWORD data = items[static_cast<size_t>(index)].data;
  items.erase(items.begin() + index);
  if (cur == index) cur = -1;
  else if (cur > index) --cur;
  if (anchor == index) anchor = -1;
  else if (anchor > index) --anchor;
  // Keeps the top on an item that exists: top 4 with four items left becomes 3, and an empty list
  // gets 0.
  if (top > 0 && top >= Count()) top = Count() - 1 < 0 ? 0 : Count() - 1;
  if (ownerDraw) {
    DELETEITEMSTRUCT dis{ctlType, static_cast<UINT>(GetWindowWord(owner, GWW_ID)),
                         static_cast<UINT>(index), owner, data};
    SendMessage(GetParent(owner), WM_DELETEITEM, dis.CtlID, PtrToLParam(&dis));
  }
  return Count();
}

void ListModel::Reset(HWND owner, UINT ctlType, bool ownerDraw) {
  while (!items.empty()) Delete(owner, ctlType, ownerDraw, Count() - 1);
  cur = -1;
  top = 0;
  anchor = -1;
}

int ListModel::Find(int start, const std::string& prefix, bool exact) const {
  int n = Count();
  if (n == 0) return -1;
  // The search begins after `start` and wraps, so `start` itself is tried last; an invalid start
  // begins at item 0.
  int first = (start < 0 || start >= n) ? 0 : start + 1;
  for (int k = 0; k < n; ++k) {
    int i = (first + k) % n;
    const ListItem& it = items[static_cast<size_t>(i)];
    if (!hasStrings) {
      // Without strings the "text" is the item data.
      if (prefix.size() == 4) {
        DWORD v;
        std::memcpy(&v, prefix.data(), 4);
        if (v == it.data) return i;
      }
      continue;
    }
    if (exact) {
      if (CompareText(it.text, prefix) == 0) return i;
    } else if (it.text.size() >= prefix.size() &&
               strncasecmp(it.text.c_str(), prefix.c_str(), prefix.size()) == 0) {
      return i;
    }
  }
  return -1;
}

int ListModel::ItemHeight(int i) const {
  return variable && Valid(i) ? std::max(1, items[static_cast<size_t>(i)].height) : std::max(1, itemHeight);
}

int ListModel::RowsPerColumn(int h) const { return std::max(1, h / std::max(1, itemHeight)); }

RECT ListModel::ItemRect(int i, int w, int h) const {
  RECT r{};
  if (columnWidth > 0) {
    int rows = RowsPerColumn(h);
    // With 5 rows, top 5 and item 12, the column is 2 - 1 = 1 and the row 12 % 5 = 2.
    int col = i / rows - top / rows;
    int y = (i % rows) * itemHeight;
    SetRect(&r, col * columnWidth, y, (col + 1) * columnWidth, y + itemHeight);
    return r;
  }
  int y = 0;
  if (variable) {
    for (int k = top; k < i; ++k) y += ItemHeight(k);
    // Items before the top get a negative y, built up from the heights between them and the top.
    for (int k = i; k < top; ++k) y -= ItemHeight(k);
  } else {
    y = (i - top) * std::max(1, itemHeight);
  }
  SetRect(&r, 0, y, w, y + ItemHeight(i));
  return r;
}

int ListModel::ItemAt(int x, int y, int w, int h) const {
  if (columnWidth > 0) {
    if (x < 0 || y < 0) return -1;
    int rows = RowsPerColumn(h);
    int row = y / std::max(1, itemHeight);
    if (row >= rows) return -1;
    // The inverse of ItemRect: 5 rows, top 5, second visible column, row 2 gives (1 + 1) * 5 + 2 =
    // 12.
    int i = (top / rows + x / columnWidth) * rows + row;
    return Valid(i) ? i : -1;
  }
  if (y < 0) return -1;
  if (!variable) {
    int i = top + y / std::max(1, itemHeight);
    return Valid(i) ? i : -1;
  }
  for (int i = top, at = 0; i < Count(); ++i) {
    at += ItemHeight(i);
    if (y < at) return i;
  }
  (void)w;
  return -1;
}

int ListModel::VisibleCount(int w, int h) const {
  if (columnWidth > 0) return RowsPerColumn(h) * std::max(1, w / columnWidth);
  if (!variable) return std::max(1, h / std::max(1, itemHeight));
  int n = 0;
  for (int i = top, at = 0; i < Count(); ++i, ++n) {
    at += ItemHeight(i);
    if (at > h) break;
  }
  return std::max(1, n);
}

int ListModel::TopShowing(int index, int w, int h) const {
  if (!Valid(index)) return top;
  if (columnWidth > 0) {
    int rows = RowsPerColumn(h);
    int cols = std::max(1, w / columnWidth);
    int col = index / rows;
    int first = top / rows;
    if (col < first) return col * rows;
    // Puts the item's column last in view: 5 rows, 2 columns shown and item 12 (column 2) give a
    // top of 5.
    if (col >= first + cols) return (col - cols + 1) * rows;
    return first * rows;
  }
  if (index < top) return index;
  if (!variable) {
    int vis = std::max(1, h / std::max(1, itemHeight));
    return index >= top + vis ? index - vis + 1 : top;
  }
  // The fewest items scrolled off the top that bring the item's bottom in.
  int t = top, bottom = 0;
  // Heights 20, 30, 40 in a 70 high area, going from top 0 to item 2: the bottom is at 90,
  // dropping the first item leaves 70, so the top is 1.
  for (int k = t; k <= index; ++k) bottom += ItemHeight(k);
  while (t < index && bottom > h) bottom -= ItemHeight(t++);
  return t;
}

int ListModel::MaxTop(int w, int h) const {
  int n = Count();
  if (n == 0) return 0;
  if (columnWidth > 0) {
    int rows = RowsPerColumn(h);
    // Rounded up so that a part-filled column counts: 12 items in 5 rows make 3 columns.
    int columns = (n + rows - 1) / rows;
    return std::max(0, columns - std::max(1, w / columnWidth)) * rows;
  }
  if (!variable) return std::max(0, n - std::max(1, h / std::max(1, itemHeight)));
  // Walks back from the last item while whole items still fit; the last item counts even when it
  // is higher than the area.
  int t = n - 1, used = ItemHeight(t);
  while (t > 0 && used + ItemHeight(t - 1) <= h) used += ItemHeight(--t);
  return t;
}

LRESULT CopyItemText(const ListModel& list, int index, char* buffer) {
  if (!list.Valid(index)) return LB_ERR;
  const ListItem& it = list.items[static_cast<size_t>(index)];
  if (!list.hasStrings) {
    if (buffer) {
      // Low byte first: 0x11223344 is written as 44 33 22 11, with no terminator after it.
      for (int i = 0; i < 4; ++i) buffer[i] = static_cast<char>((it.data >> (8 * i)) & 0xFF);
    }
    return 4;
  }
  if (buffer) {
    std::memcpy(buffer, it.text.data(), it.text.size());
    buffer[it.text.size()] = 0;
  }
  return static_cast<LRESULT>(it.text.size());
}

}  // namespace win::detail
