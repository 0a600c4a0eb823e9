/*
 * Reads and writes the program's ini file through the Windows private-profile functions. Each call
 * turns its two string ids into section and key names, fetches the file name and passes all three
 * on. Integers are stored in decimal, and 32-bit values as hexadecimal text that is formatted and
 * parsed here. No value is cached, so each read asks the profile functions again.
 */
#include "shell/settings.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/kernel.h"
#include "resources/program_resources.h"

namespace shell {

namespace {

win::HINSTANCE Program() { return resources::InstallProgramResources(); }

// A name from the string table into a buffer of kSettingStringSize.
void LoadName(uint16_t id, char* buffer) {
  // Cleared first so that an id without a string leaves an empty name instead of old buffer
  // contents.
  buffer[0] = '\0';
  win::LoadString(Program(), id, buffer, kSettingStringSize);
}

struct Names {
  char section[kSettingStringSize];
  char key[kSettingStringSize];
  Names(uint16_t s, uint16_t k) { LoadSettingNames(section, s, key, k); }
};

}  // namespace

// The result points to one static buffer that every call fills again, so callers must not change
// it or free it.
const char* SettingsFileName() {
  static char name[kSettingStringSize] = {};
  LoadName(kSettingsFileNameId, name);
  if (name[0] == '\0') std::strcpy(name, "quorvel.ini");
  return name;
}

void LoadSettingNames(char* sectionBuffer, uint16_t section, char* keyBuffer,
                      uint16_t key) {
  LoadName(section, sectionBuffer);
  LoadName(key, keyBuffer);
}

// 255 becomes 0x000000ff, ten characters and the terminator. Zero gets no 0x prefix from this
// format and is written as 00000000, which ParseSettingLong reads just as well.
void FormatSettingLong(uint32_t value, char out[16]) {
  std::snprintf(out, 16, "%#.8lx", static_cast<unsigned long>(value));
}

// The text is read as hexadecimal with or without a prefix, so "10" gives 16. Reading stops at the
// first other character, and the fallback is used only if there is no digit at all.
uint32_t ParseSettingLong(const char* text, uint32_t fallback) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  const char* digits = p;
  // The prefix is skipped only when a digit follows; a bare "0x" is read as 0.
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && std::isxdigit(static_cast<unsigned char>(p[2])))
    digits = p + 2;
  if (!std::isxdigit(static_cast<unsigned char>(*digits))) return fallback;
  // Digits beyond 32 bits keep only the low 32 bits, as a 32-bit reader would.
  uint32_t value = 0;
  for (const char* q = digits; std::isxdigit(static_cast<unsigned char>(*q)); ++q) {
    int c = static_cast<unsigned char>(*q);
    int d = std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10;
    value = (value << 4) | static_cast<uint32_t>(d);
  }
  return value;
}

int16_t ReadSettingInt(uint16_t section, uint16_t key, int16_t defaultValue) {
  Names n(section, key);
  return static_cast<int16_t>(
      win::GetPrivateProfileInt(n.section, n.key, defaultValue, SettingsFileName()));
}

uint32_t ReadSettingLong(uint16_t section, uint16_t key, uint32_t defaultValue) {
  Names n(section, key);
  char def[16];
  // The default travels as text too, so a missing key yields it through the same parser as a
  // stored value.
  FormatSettingLong(defaultValue, def);
  char text[kSettingStringSize] = {};
  win::GetPrivateProfileString(n.section, n.key, def, text, kSettingStringSize,
                               SettingsFileName());
  return ParseSettingLong(text, defaultValue);
}

// The buffer must hold kSettingStringSize characters. A defaultId of 0 means an empty default.
int ReadSettingString(char* buffer, uint16_t section, uint16_t key, uint16_t defaultId) {
  Names n(section, key);
  char def[kSettingStringSize] = {};
  if (defaultId != 0) LoadName(defaultId, def);
  return win::GetPrivateProfileString(n.section, n.key, def, buffer, kSettingStringSize,
                                      SettingsFileName());
}

int WriteSettingInt(int16_t value, uint16_t section, uint16_t key) {
  Names n(section, key);
  char text[16];
  std::snprintf(text, sizeof text, "%i", static_cast<int>(value));
  return win::WritePrivateProfileString(n.section, n.key, text, SettingsFileName());
}

int WriteSettingLong(uint32_t value, uint16_t section, uint16_t key) {
  Names n(section, key);
  char text[16];
  FormatSettingLong(value, text);
  return win::WritePrivateProfileString(n.section, n.key, text, SettingsFileName());
}

int WriteSettingString(const char* text, uint16_t section, uint16_t key) {
  Names n(section, key);
  return win::WritePrivateProfileString(n.section, n.key, text, SettingsFileName());
}

}  // namespace shell
