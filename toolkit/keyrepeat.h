#pragma once
// Whether the key press being handled is the system's repeat of a held key. Qt takes a release
// and a press of one key with one timestamp for a repeat, which is also how a macro keypad or a
// presenter's clicker types a key twice within a millisecond; a held key repeats only after the
// keyboard's repeat delay, which desktops keep at 100 ms or more. So a press Qt marks as a repeat
// is taken for one only when it comes that long after the last press of the key taken as new.

// For a shortcut's handler (its shortcut set to repeat): whether the press that triggered it is a
// held key's repeat. Watches the application's key presses from the first call on.
bool PressIsHeldRepeat();
// Starts watching ahead of the first press. Idempotent.
void WatchKeyRepeats();
