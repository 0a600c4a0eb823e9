// Text variables: texts of a master page such as <Page Number> or «Date»
// that read differently on every page showing the master page. Each open
// page gets, for every variable node of its master page, a copy of the
// node whose text is the variable's value for that page. The copies live
// in the page's fourth list only, are never selectable (MASK) and are never
// written to a file.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// Master pages are numbered from here on (palette pages too).
constexpr int16_t kFirstMasterNumber = 10000;
// Room for a variable's name or value with its terminator.
constexpr int kVariableValueSize = 512;
// The variable indexes: 0 page number, 1 page name, 2 date, 3 time,
// 4 and 5 modification date and time, 6 and 7 creation date and time,
// 8 file name, 100 a name the method layer resolves.
constexpr int16_t kVariablePageNumber = 0;
constexpr int16_t kVariablePageName = 1;
constexpr int16_t kVariableModDate = 4;
constexpr int16_t kVariableModTime = 5;
constexpr int16_t kVariableFileName = 8;
constexpr int16_t kVariableOther = 100;
// Variable types a copy carries: 0 text value, 1 (hook only) not shown on
// the page, 2 a picture drawn by the picture hook.
constexpr int16_t kVariableText = 0;
constexpr int16_t kVariableHidden = 1;
constexpr int16_t kVariablePicture = 2;

// The method layer's hooks. The resolver gets the page, a buffer of
// kVariableValueSize holding the name and receiving the value, and the
// master object's rectangle in page units; it answers the type. The
// picture drawer gets the page, the name (null when the master object no
// longer holds a variable) and the copy's rectangle in points.
using ResolveTextVariableFn = int16_t (*)(store::ObjectId page, char* buffer, const store::Rect* rect);
using DrawVariablePictureFn = int16_t (*)(store::ObjectId page, const char* name, const store::Rect* rect);
void SetTextVariableHooks(ResolveTextVariableFn resolve, DrawVariablePictureFn draw);
ResolveTextVariableFn GetResolveTextVariableHook();
DrawVariablePictureFn GetDrawVariablePictureHook();

// ---- Recognition and lookup ----
int16_t IsMasterPage(store::ObjectId page);
// The page's master page; a field naming anything else is reset to 0.
store::ObjectId GetMasterPage(store::ObjectId page);
// An object on a master page whose whole text is at least two characters,
// opens with < or « and closes with > or ».
int16_t IsVariableText(store::ObjectId object);
// A variable that is a member of its master page's node list: the only
// ones copied onto pages and hidden behind them.
int16_t IsMasterNodeVariable(store::ObjectId object);
// The text without its first and last characters (free with FreeFar); null
// when the object is not a variable.
char* GetVariableName(store::ObjectId object);
int16_t GetVariableIndex(const char* name);
store::ObjectId FindVariableText(store::ObjectId page, const char* name);
store::ObjectId FindVariableCopyByIndex(store::ObjectId page, int16_t index);
store::ObjectId FindVariableCopyOf(store::ObjectId page, store::ObjectId master);
int16_t GetVariableCopyInfo(store::ObjectId copy, store::ObjectId* master, int16_t* index, int16_t* type);
int16_t IsPictureVariableCopy(store::ObjectId object);

// ---- Resolution and copies ----
// The value (a new far string) of the master object's variable on the
// page; 0 when it is not a variable.
int16_t ResolveVariableText(store::ObjectId page, store::ObjectId master, char** value, int16_t* index,
                            int16_t* type);
store::ObjectId MakeVariableCopy(store::ObjectId master, store::ObjectId page);
store::ObjectId CreateVariableCopy(store::ObjectId page, store::ObjectId master, const char* value, int16_t index,
                                   int16_t type);
void SetVariableCopyText(store::ObjectId copy, const char* value);
int16_t InstantiateMasterVariables(store::ObjectId page);
void ClearMasterCopies(store::ObjectId page);

// ---- Refreshing ----
store::ObjectId ReplaceVariableCopy(store::ObjectId page, store::ObjectId copy);
// Makes every copy of that index on the page again.
void RefreshVariableByIndex(store::ObjectId page, int16_t index);
store::ObjectId RebuildVariableByName(store::ObjectId page, const char* name);
void RebuildCopyKeepingValue(store::ObjectId page, store::ObjectId copy);
void RefreshCopyOf(store::ObjectId page, store::ObjectId master);
void InvalidateVariableCopy(store::ObjectId page, store::ObjectId master);
// Over the open pages that are not master pages.
int16_t RefreshTextVariable(int16_t index);
int16_t RebuildCopiesOfMasterObject(store::ObjectId master);
int16_t RecreateMasterObjectCopies(store::ObjectId master);
int16_t RemoveMasterObjectCopies(store::ObjectId master);
// A ForEachPage step; data points at the master page's id.
int16_t DetachFromMasterPage(store::ObjectId page, void* masterPage);
int16_t DropOrRestoreMasterPage(store::ObjectId page, int16_t restore);
int16_t DrawVariablePictureFor(store::ObjectId copy);
// After a page's name or number changed: its name and number copies.
void RefreshPageTextVariables(store::ObjectId page);
// After the pages' modification times were stamped at save.
void RefreshModificationVariables();

}  // namespace engine
