#pragma once
// What the platform's POSIX files share; nothing outside the platform includes it.

namespace platform::posix {

// Whether the locale set (setlocale) is one of UTF-8.
bool LocaleIsUtf8();

}  // namespace platform::posix
