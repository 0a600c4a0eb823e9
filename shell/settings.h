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

// The "%#.8lx" form of a long, and its reading (with or without "0x");
// ParseSettingLong gives `fallback` for text that is not hexadecimal.
void FormatSettingLong(uint32_t value, char out[16]);
uint32_t ParseSettingLong(const char* text, uint32_t fallback);

}  // namespace shell
