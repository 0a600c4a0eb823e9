// What the shell offers the method layer beside the engine's call
// interface: a file chooser that asks the user or takes a given path, file
// entries built on it, the settings file by string ids, master pages, text
// variables and the setters of the two hooks the text variables call. The
// entries are thin on purpose: the method layer depends on these names
// only, while the work stays with the services they call.
#pragma once

#include <cstdint>

#include "engine/text_variables.h"
#include "store/store_types.h"

namespace shell {

// ---- Files ----

// Paths, file titles and directories handed out here never exceed this
// many bytes with their terminator.
constexpr int kDocumentPathCapacity = 128;

// Chooses a file. The three outputs (each of `capacity` bytes, at most
// kDocumentPathCapacity is used) are emptied and *cancelled (when given)
// set to 0. A given path is copied and split into its title and directory.
// With `ask` the Save dialog (titled `saveTitle`, a text or a string id
// made with MAKEINTRESOURCE) or the Open dialog runs over the types of
// `typeMask`, starting from the split path; a cancel gives 0 with
// *cancelled 1. Without `ask` a given path that splits gives 1 and no path
// gives 0. A given path that does not fit kDocumentPathCapacity characters,
// a path that cannot be split and a chosen path that does not fit the
// outputs give 0 with *cancelled 0 and the outputs empty.
int16_t ChooseDocumentFile(int16_t save, uint32_t typeMask, int capacity, int16_t ask,
                           const char* givenPath, char* path, char* fileTitle, char* directory,
                           const char* saveTitle, int16_t* cancelled);

// Inserts the pages of a diagram file (the given path, or one the Open
// dialog asks for when it is null) after the open diagram's pages; a
// diagram without pages takes none. On success *pages (freed with
// store::FreeIdList) lists the pages from the current page on, which is the
// first inserted one, and `pathCopy` (kDocumentPathCapacity bytes, may be
// null) receives the file's path. 1, or 0 when nothing was inserted.
int16_t OpenDiagramPages(const char* path, char* pathCopy, int32_t* count, store::ObjectId** pages);

// Asks for a name under the title "Save Diagram As" and saves the current
// page as a page file. 1 when saved; 0 when there is no current page, the
// user cancelled or the save failed.
int16_t SaveCurrentPageAs();

// Saves the listed pages, or, with no list, the current page with the pages
// below it gathered level by level, as a page file: to `path` when given,
// else to a file the Save dialog asks for. With `earlierFormat` the file is
// written in the earlier product's format instead, which holds the whole
// diagram. 1 when saved, else 0.
int16_t SavePagesAs(const store::ObjectId* pages, int16_t count, const char* path, int16_t earlierFormat);

// ---- Settings (quorvel.ini, sections and keys by string id) ----

// A null text deletes the key. The profile writer's result.
int StoreSettingString(const char* text, uint16_t section, uint16_t key);
// At most 127 characters into `buffer` (128 bytes); the default is the
// text of string `defaultId` (none for 0). The characters copied.
int FetchSettingString(char* buffer, uint16_t section, uint16_t key, uint16_t defaultId);
// Written as "%i".
int StoreSettingInt(int16_t value, uint16_t section, uint16_t key);
int16_t FetchSettingInt(uint16_t section, uint16_t key, int16_t defaultValue);
// Written as "%#.8lx", read as hexadecimal.
int StoreSettingLong(uint32_t value, uint16_t section, uint16_t key);
uint32_t FetchSettingLong(uint16_t section, uint16_t key, uint32_t defaultValue);

// ---- Master pages ----

// The page's master page, 0 for none.
store::ObjectId GetMasterPageOf(store::ObjectId page);
// Gives the page a master page; an id that is not a master page removes
// the page's master page. 1, or 0 when `page` is not a page.
int16_t AssignMasterPage(store::ObjectId page, store::ObjectId master);
// The page takes the master page new pages take. 1, or 0 for a non-page.
int16_t GiveDefaultMasterPage(store::ObjectId page);
// 1 for a page numbered 10000 or above, else 0.
int16_t IsMasterPageId(store::ObjectId object);

// ---- Text variables ----

// The first node of a master page whose variable has the name (case of A
// to Z ignored), 0 when none or when the page is not a master page.
store::ObjectId FindVariableOnPage(store::ObjectId page, const char* name);
// Every copy on the page of a master variable of that name is deleted and
// made again with its value resolved anew. The last new copy, 0 when the
// page shows no variable of the name.
store::ObjectId RebuildPageVariable(store::ObjectId page, const char* name);
// Repaints the page's copies of its master page's variables of that name.
void InvalidateMasterVariableCopy(store::ObjectId page, const char* name);
// The page's copies of its master page's variables made again, when the
// page has a window (pages without one have no copies). The result of the
// instantiation; 0 for a page without a window or a non-page.
int16_t RefreshMasterVariables(store::ObjectId page);
void ClearMasterVariableCopies(store::ObjectId page);

// ---- Hooks ----

// Installs the method layer's resolver of variable names the engine does
// not know; null removes it.
void SetResolveTextVariableHook(engine::ResolveTextVariableFn hook);
// Installs the method layer's drawer of picture variables; null removes it.
void SetDrawVariablePictureHook(engine::DrawVariablePictureFn hook);

}  // namespace shell
