// The file-type table: one 32-bit value per kind of file the dialogs offer,
// with its filter text and default extension (string resources).
//
// Low word: the engine's own kinds. High word: the exchange formats of the
// method layer and the subsystems above it; with the top bit of the high
// word set, the simulation and workflow outputs instead. A mask is a set of
// types; the dialogs list the types of a mask in table order.
#pragma once

#include <cstdint>
#include <string>

namespace store {

// The engine's own types.
constexpr uint32_t kFileTypeDiagram = 0x0001;       // earlier product's diagram
constexpr uint32_t kFileTypePage = 0x0002;          // earlier product's page
constexpr uint32_t kFileTypePageAndSubpages = 0x0004;
constexpr uint32_t kFileTypeDiagram30 = 0x0008;
constexpr uint32_t kFileTypeQuorvelDiagram = 0x0010;
constexpr uint32_t kFileTypeQuorvelPage = 0x0020;
constexpr uint32_t kFileTypeText = 0x0040;
constexpr uint32_t kFileTypeTextByDelimiters = 0x0080;
constexpr uint32_t kFileTypeTextByBlockCount = 0x0100;
constexpr uint32_t kFileTypeMetafile = 0x0200;
constexpr uint32_t kFileTypeSelectionMetafile = 0x0400;
constexpr uint32_t kFileTypeBitmap = 0x0800;
constexpr uint32_t kFileTypeSelectionBitmap = 0x1000;
constexpr uint32_t kFileTypeMasterPage = 0x4000;
constexpr uint32_t kFileTypeEarlierFormat = 0x8000;
// Exchange formats (high word).
constexpr uint32_t kFileTypeAml = 0x00010000;

struct FileTypeRow {
  uint32_t type;
  uint16_t filterId;     // "Description|pattern|"
  uint16_t extensionId;  // "EXT"
};

constexpr int kFileTypeCount = 35;
// The rows in table order.
const FileTypeRow* FileTypeRows();
// The row of one type, null when the value is not exactly one row's.
const FileTypeRow* FindFileTypeRow(uint32_t type);

// The filter list of the types in the mask, in table order, as the platform
// dialogs take it: description and pattern pairs, each zero-terminated,
// ending with an extra zero. *defaultIndex (1-based) and *defaultExtension
// are those of the default type when the mask offers it; otherwise the
// index is 0 and the extension empty. A type whose string is missing adds
// nothing. 1, or 0 when no type of the mask has a filter.
int16_t BuildFileFilter(std::string* filter, std::string* defaultExtension,
                        uint32_t* defaultIndex, uint32_t typeMask, uint32_t defaultType);
// "." and the type's extension; 0 (and the text empty) when the type has
// none or several bits are set.
int16_t DefaultExtensionForType(std::string* text, uint32_t type);
// The type of the index-th type (1-based) of the mask in table order that
// has a filter; 0 when there is none.
uint32_t TypeFromFilterIndex(uint32_t typeMask, uint32_t index);

}  // namespace store
