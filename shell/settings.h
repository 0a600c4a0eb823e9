// The settings file quorvel.ini: helpers that address a setting by the
// string ids of its section and key.
//
// Integers are signed decimals read with the profile's integer reader.
// "Longs" (colours, fixed-point sizes, pairs of 16-bit values) are written as
// "%#.8lx" (so 0 is written "00000000" and any other value with a "0x"
// prefix) and read as hexadecimal with or without the prefix. Strings are
// read into 128-character buffers.
#pragma once

#include <cstdint>

#include "shell/setting_ids.h"

namespace shell {

constexpr int kSettingStringSize = 128;

// The file's name, "quorvel.ini", without a directory: the profile
// functions resolve it in the Windows directory.
const char* SettingsFileName();

int16_t ReadSettingInt(uint16_t section, uint16_t key, int16_t defaultValue);
uint32_t ReadSettingLong(uint16_t section, uint16_t key, uint32_t defaultValue);
// Reads into `buffer` (kSettingStringSize characters); the default is the
// string resource `defaultId`, or empty for 0. Returns the characters read.
int ReadSettingString(char* buffer, uint16_t section, uint16_t key, uint16_t defaultId);

// The profile writer's result: nonzero on success.
int WriteSettingInt(int16_t value, uint16_t section, uint16_t key);
int WriteSettingLong(uint32_t value, uint16_t section, uint16_t key);
int WriteSettingString(const char* text, uint16_t section, uint16_t key);

// Copies the section and key names (buffers of kSettingStringSize).
void LoadSettingNames(char* sectionBuffer, uint16_t section, char* keyBuffer,
                      uint16_t key);

// ---- The settings file as a whole ----

// 1 when quorvel.ini exists or was written from the default text, else 0.
int16_t EnsureSettingsFile();

// Reads the Document Settings (with [Grid] GridSize, [Brackets] and the
// palette colours) into the variables of settings_values.h, then rebuilds
// the default visual attributes and the border setting of future pages.
void ReadDocumentSettings();
// Copies the defaults now in force into the Document Settings variables,
// before they are written to the settings file or a diagram file.
void CaptureDocumentSettings();
// Writes the groups of the Document Settings whose flags are set (the
// variables as they stand; callers capture first).
enum DocumentSettingsGroup : uint16_t {
  kGroupLine = 0x01,        // line and fill style and colours
  kGroupConnector = 0x02,   // connector defaults
  kGroupFont = 0x04,        // text defaults
  kGroupShape = 0x08,       // sizes of new nodes
  kGroupPage = 0x10,        // chart size, zoom, border
  kGroupPalette = 0x20,     // Color1 .. Color14
  kGroupPrint = 0x40,       // print options and the printer's orientation
  kGroupLayout = 0x80,      // margins, page options and [Grid] GridSize
  kGroupMorph = 0x100,      // connector shape, text limit, decompose options
};
void WriteDocumentSettings(uint16_t groups);

// Reads the User Settings, Grid, Undo, Import-Export, MRU List and bar
// visibility keys into the variables of settings_values.h.
void ReadUserSettings();

// The help file's path into `buffer` of `size` bytes: [HelpFiles]
// HelpFilePath (default the program's directory), "\", "quorvel.hlp".
void GetHelpFilePath(char* buffer, int size);

// [Debug] RequiredMemory (kilobytes) in bytes.
uint32_t GetRequiredMemory();

// The "%#.8lx" form of a long, and its reading (with or without "0x");
// ParseSettingLong gives `fallback` for text that is not hexadecimal.
void FormatSettingLong(uint32_t value, char out[16]);
uint32_t ParseSettingLong(const char* text, uint32_t fallback);

}  // namespace shell
