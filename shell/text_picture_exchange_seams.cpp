// Stand-ins until the text and picture exchange is built: nothing is
// imported or written, and each says so by its result.
#include "shell/text_picture_exchange.h"

namespace shell {

int16_t ImportTextFile(const char*, uint32_t) { return 0; }
int16_t ImportPicture(const char*) { return 0; }
int16_t ExportPageFile(char*, char*, char*, uint32_t) { return 0; }
int16_t ExportObjectText(char*, char*, char*) { return 0; }
int16_t ExportPicture(const char*, uint32_t) { return 0; }

}  // namespace shell
