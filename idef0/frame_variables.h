// The diagram form's fields: text objects of a master page (or of the page
// itself) whose whole text is a variable name between angle brackets, such
// as <node> or <author>. The engine resolves its own names and hands every
// other one to ResolveMethodVariable, which gives each page its value; the
// one picture variable, <context>, is the parent diagram in miniature.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

// The variables, numbered from 256; the name of variable v is string
// 61697 + v, matched without regard to case.
constexpr int16_t kVariableContext = 256;
constexpr int16_t kVariableNode = 257;
constexpr int16_t kVariableTitle = 258;
constexpr int16_t kVariableTime = 259;
constexpr int16_t kVariableDate = 260;
constexpr int16_t kVariablePage = 261;
constexpr int16_t kVariableModDate = 262;
constexpr int16_t kVariableModTime = 263;
constexpr int16_t kVariableAuthor = 264;
constexpr int16_t kVariableCrDate = 265;
constexpr int16_t kVariableCrTime = 266;
constexpr int16_t kVariableProject = 267;
constexpr int16_t kVariableCNumber = 268;
constexpr int16_t kVariableUsedAt = 269;
constexpr int16_t kVariableWorking = 270;  // sw; sd, sr and sp follow in status order
constexpr int16_t kVariableDraft = 271;
constexpr int16_t kVariableRecommended = 272;
constexpr int16_t kVariablePublication = 273;
constexpr int16_t kVariableWork = 274;
constexpr int16_t kVariableFirstReader = 275;  // reader1 to reader3: 275 to 277
constexpr int16_t kVariableRevision = 278;
constexpr int16_t kFirstVariable = kVariableContext;
constexpr int16_t kVariableCount = 23;
constexpr uint16_t kVariableNameBase = 61697;

// What a variable's value is: text in the buffer, not one of these
// variables (or one this code does not provide), or a picture drawn by
// DrawMethodVariablePicture.
constexpr int16_t kValueText = 0;
constexpr int16_t kValueNotProvided = 1;
constexpr int16_t kValuePicture = 2;

// The ResolveTextVariable hook: the buffer (the engine's 512 bytes) holds
// the variable's name and receives the page's value, cut to fit. The
// rectangle is the field's and is not needed for any value.
int16_t ResolveMethodVariable(ObjectId page, char* buffer, const store::Rect* rect);
// The DrawVariablePicture hook: the context miniature into the field's
// rectangle (in points) for "context"; nothing, and nonzero, for any
// other name.
int16_t DrawMethodVariablePicture(ObjectId page, const char* name, const store::Rect* rect);

// The variable of that name (case ignored), 0 when none.
int16_t VariableIdFromName(const char* name);
// The page's value of the variable as a new far string (FreeFarBuffer),
// and the code above; *text is null for kValueNotProvided.
int16_t VariableValue(ObjectId page, int16_t id, char** text);
// The variable's name as a new string; null for an id out of range.
char* CopyVariableName(int16_t id);
// The name of that string resource between angle brackets, as a new
// string: the text a form field is given.
char* MakeVariableTag(uint16_t stringId);

// Re-evaluates the page's fields that show the variable; for node and
// title the page's name is first brought in step with its parent box.
void UpdatePageVariableFields(ObjectId page, int16_t id);

}  // namespace idef0
