// Glossary files (.GLS): one entry per line, comma-separated fields.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace idef0 {

int16_t ExportGlossaryFile(win::HFILE file);
int16_t ImportGlossaryFile(win::HFILE file);
// The conversion of a type-name field: an exact name of the six, else 7.
int16_t ParseGlossaryTypeName(const char* text, void* type);
// A new copy with a backslash before every double quote (and backslash);
// frees the text it is given.
char* EscapeDoubleQuotes(char* text);

}  // namespace idef0
