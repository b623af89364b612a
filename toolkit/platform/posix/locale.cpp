// The locale's character set.
#include <langinfo.h>
#include <strings.h>

#include "posix/posix.h"

namespace platform::posix {

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0;
}

}  // namespace platform::posix
