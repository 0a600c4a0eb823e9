// The settings file as a whole: creating it from the default text, the
// user settings read at start-up, the help-file path and the memory needed
// to start.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/kernel/file_paths.h"
#include "platform/kernel/kernel.h"
#include "resources/program_resources.h"
#include "shell/settings.h"
#include "shell/settings_values.h"

namespace shell {

namespace {
constexpr uint16_t kDefaultSettingsTextId = 259;
}

// An existing file is accepted whatever it contains and is never overwritten. Otherwise the
// default text is taken from a program resource, and a failure at any step on the way returns 0
// with nothing written.
int16_t EnsureSettingsFile() {
  char dir[kSettingStringSize] = {};
  win::GetWindowsDirectory(dir, sizeof dir);
  // The full path is built by hand because the file check and the writer need one. It must name
  // the Windows directory, where the profile functions look for the bare file name, or the
  // settings would be created in one place and read from another.
  std::string path = std::string(dir) + "\\" + SettingsFileName();

  win::OFSTRUCT info{};
  // OF_EXIST opens the file and closes it again, so there is no handle to release on this path.
  if (win::OpenFile(path.c_str(), &info, win::OF_EXIST) != win::HFILE_ERROR) return 1;

  win::HINSTANCE program = resources::InstallProgramResources();
  win::HRSRC found = win::FindResource(program, win::MAKEINTRESOURCE(kDefaultSettingsTextId),
                                       win::RT_RCDATA);
  if (found == 0) return 0;
  win::HGLOBAL loaded = win::LoadResource(program, found);
  if (loaded == 0) return 0;
  const char* text = static_cast<const char*>(win::LockResource(loaded));
  if (text == nullptr) {
    win::FreeResource(loaded);
    return 0;
  }
  // The text ends at its first zero byte, and never beyond the resource.
  win::DWORD limit = win::SizeofResource(program, found);
  // A 900-byte resource with a zero at offset 850 gives a count of 850, so neither the terminator
  // nor what follows it reaches the file. Without a zero byte the whole resource is written.
  win::DWORD count = 0;
  while (count < limit && text[count] != '\0') ++count;

  // Whole or not at all: a cut-short file would pass for a complete one at
  // the next start.
  int16_t result = win::WriteHostFileAtomically(win::HostPathOf(path.c_str()), text, count) ? 1 : 0;
  // The resource is freed after the write, not before, because text points straight into it.
  win::FreeResource(loaded);
  return result;
}

// Missing keys read as the built-in defaults, whatever the variables held before. MaxItems is the
// one value forced into a range: 0 or a negative number becomes 1, and 12 becomes 9. The others
// are stored as read, so their users must cope with odd values.
void ReadUserSettings() {
  UserSettings& u = GetUserSettings();
  const UserSettings def = DefaultUserSettings();
  // These two helpers bind the section, since the same key name under another section would be a
  // different setting.
  auto grid = [](uint16_t key, int16_t d) { return ReadSettingInt(kSectionGrid, key, d); };
  auto user = [](uint16_t key, int16_t d) { return ReadSettingInt(kSectionUserSettings, key, d); };

  u.ShowGrid = grid(kKeyShowGrid, def.ShowGrid);
  u.ObjectGrid = grid(kKeyObjectGrid, def.ObjectGrid);
  u.ConnectorGrid = grid(kKeyConnectorGrid, def.ConnectorGrid);
  u.GridMinPelThreshold = grid(kKeyGridMinPelThreshold, def.GridMinPelThreshold);

  u.MaxPageWindows = user(kKeyMaxPageWindows, def.MaxPageWindows);
  u.ScrollRate = user(kKeyScrollRate, def.ScrollRate);
  u.AutomaticScrolling = user(kKeyAutomaticScrolling, def.AutomaticScrolling);
  u.ScrollBars = user(kKeyScrollBars, def.ScrollBars);
  u.ScrollBarsText = user(kKeyScrollBarsText, def.ScrollBarsText);
  u.PageStructureOutline = user(kKeyPageStructureOutline, def.PageStructureOutline);
  u.PagesOverlayPalettes = user(kKeyPagesOverlayPalettes, def.PagesOverlayPalettes);
  u.SelDomain = user(kKeySelDomain, def.SelDomain);
  u.NoBackupFile = user(kKeyNoBackupFile, def.NoBackupFile);
  u.ShowPageBreaks = user(kKeyShowPageBreaks, def.ShowPageBreaks);
  u.ZoomFitObjects = user(kKeyZoomFitObjects, def.ZoomFitObjects);
  u.FixedPitchDefaultFont = user(kKeyFixedPitchDefaultFont, def.FixedPitchDefaultFont);
  u.OverlayPalette = user(kKeyOverlayPalette, def.OverlayPalette);
  u.InteractiveClipping = user(kKeyInteractiveClipping, def.InteractiveClipping);
  u.PrintOrient = user(kKeyPrintOrient, def.PrintOrient);

  u.Undo = ReadSettingInt(kSectionUndo, kKeyUndo, def.Undo);
  u.Redo = ReadSettingInt(kSectionUndo, kKeyRedo, def.Redo);
  u.UndoLevels = ReadSettingInt(kSectionUndo, kKeyUndoLevels, def.UndoLevels);

  u.ConvertTabs = ReadSettingInt(kSectionImportExport, kKeyConvertTabs, def.ConvertTabs);
  u.SpacesPerTab = ReadSettingInt(kSectionImportExport, kKeySpacesPerTab, def.SpacesPerTab);
  u.PrinterBitmaps = ReadSettingInt(kSectionImportExport, kKeyPrinterBitmaps, def.PrinterBitmaps);
  u.RenderBitmaps = ReadSettingInt(kSectionImportExport, kKeyRenderBitmaps, def.RenderBitmaps);
  u.IncludeAttachments =
      ReadSettingInt(kSectionImportExport, kKeyIncludeAttachments, def.IncludeAttachments);

  u.ShowList = ReadSettingInt(kSectionMruList, kKeyShowList, def.ShowList);
  // More items than the nine recent-file commands would give the tenth
  // the id of the command after them.
  u.MaxItems = std::clamp<int16_t>(
      ReadSettingInt(kSectionMruList, kKeyMaxItems, def.MaxItems), 1, 9);

  u.ShowIconBar = ReadSettingInt(kSectionIconBarPreferences, kKeyShowIconBar, def.ShowIconBar);
  u.ShowControlRibbon =
      ReadSettingInt(kSectionIconBarPreferences, kKeyShowControlRibbon, def.ShowControlRibbon);
}

// Joins directory and file name in a string of its own and copies the result out at the end. For a
// program at C:\APPS\PROG.EXE without a HelpFilePath setting the result is C:\APPS\quorvel.hlp. A
// null buffer or a size of zero or less is left alone.
void GetHelpFilePath(char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return;
  buffer[0] = '\0';
  char program[kSettingStringSize] = {};
  win::GetModuleFileName(resources::InstallProgramResources(), program, sizeof program);
  // The program's directory: its path less the last part (the module's file
  // name), whether or not that name has an extension.
  std::string dir = program;
  // The cut drops the separator too, because one is added again below. A module name without any
  // separator gives an empty directory.
  size_t cut = dir.find_last_of("\\/");
  dir = cut == std::string::npos ? std::string() : dir.substr(0, cut);

  char found[kSettingStringSize] = {};
  // The default directory is computed at run time, so ReadSettingString, which takes its default
  // as a string resource id, does not fit. The names are therefore spelled out here.
  win::GetPrivateProfileString("HelpFiles", "HelpFilePath", dir.c_str(), found, sizeof found,
                               SettingsFileName());
  std::string path = found;
  path += "\\";
  char name[kSettingStringSize] = {};
  win::LoadString(resources::InstallProgramResources(), kHelpFileNameId, name, sizeof name);
  path += name;
  // A path that is too long is cut to size - 1 characters, and the last byte is set because
  // strncpy would leave such a copy without a terminator.
  std::strncpy(buffer, path.c_str(), static_cast<size_t>(size) - 1);
  buffer[size - 1] = '\0';
}

// With the key missing the result is 168 * 1024 = 172032 bytes. The value is widened before
// multiplying, and the 16-bit reader limits the setting to 32767 kilobytes.
uint32_t GetRequiredMemory() {
  int16_t kb = ReadSettingInt(kSectionDebug, kKeyRequiredMemory, 168);
  return static_cast<uint32_t>(static_cast<int32_t>(kb)) * 1024u;
}

}  // namespace shell
