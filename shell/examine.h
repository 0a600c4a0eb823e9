// Examine: a debugging inspector of the object store. A modal dialog shows
// one object record at a time (links, geometry, attributes and the fields of
// its kind, under the engine's short field names), walks the object tree,
// jumps to an object by id, makes the examined object current and shows
// store statistics. Reached through command 245 when [Debug] Examine is on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace shell {

constexpr uint16_t kExamineDialog = 27;
// The dialog's controls.
constexpr int kExamineCurrentObject = 1026;
constexpr int kExamineChild = 1027;
constexpr int kExaminePrevSibling = 1028;
constexpr int kExamineNextSibling = 1029;
constexpr int kExamineParent = 1030;
constexpr int kExamineRoot = 1031;
constexpr int kExamineSpecifyBlock = 1032;
constexpr int kExamineCurrentField = 1033;
constexpr int kExamineStatistics = 1034;
constexpr int kExamineBlockEdit = 1152;
constexpr int kExamineOutput = 1080;

// Command 245: the dialog over the frame; the focus is given back after. 1.
int16_t ExamineCommand(uint16_t command);
win::BOOL ExamineDlgProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

// The display of one object: the title line and its details.
void ShowExaminedObject(store::ObjectId object);
void FormatExamineTitle(store::ObjectId object, char* buffer, size_t size);
void ShowObjectDetails(store::ObjectId object);
void ShowExamineStatistics();
const char* GetObjectKindName(store::ObjectId object);

// The output area: text drawn at the output position (a row and a column in
// characters); a leading line feed or carriage return starts a new row.
void PrintExamineText(const char* text);
void NewExamineLine();
void PrintExamineString(const char* label, const char* value);
void PrintExamineHex(const char* label, uint32_t value);
void PrintExamineHex8(const char* label, uint32_t value);
void PrintExamineShort(const char* label, int16_t value);
void PrintExamineLong(const char* label, int32_t value);
void PrintExamineFixed(const char* label, store::FixedCoord value);
void PrintExamineFlags(uint32_t flags);
void PrintExamineOrientation(int32_t value);
void PrintTextDisplacement(store::ObjectId object);
void PrintTextRect(const char* label, const store::Rect& rect);
// The first `limit` characters of the object's text (fewer when the text
// is shorter), zero-terminated; length 0 and an empty buffer without text.
void CopyTextPrefix(store::ObjectId object, char* buffer, int16_t* length, int16_t limit);

// What the output area holds, for the harness: the title line and each
// drawn item with its place, in drawing order.
struct ExamineOutputItem {
  int16_t row;
  int16_t column;
  std::string text;
};
std::string GetExamineTitle();
const std::vector<ExamineOutputItem>& GetExamineOutput();
// The items joined row by row ("\n" between rows).
std::string GetExamineOutputText();
store::ObjectId GetExaminedObject();

}  // namespace shell
