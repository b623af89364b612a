#pragma once
// Whether the key press being handled is the system's repeat of a held key, told from the same
// key typed again fast (a macro keypad or a presenter's clicker types a key twice within a
// millisecond) at whatever repeat delay the system has (platform::KeyRepeatDelayMs). Where the
// system marks only a held key's repeats, its mark says. Elsewhere a repeat is a release and a
// press of one key with one timestamp, as a key typed twice within a millisecond also gives; it is
// taken for one only when it comes at least the repeat delay after the last press of the key taken
// as new.

// For a shortcut's handler (its shortcut set to repeat): whether the press that triggered it is a
// held key's repeat. Watches the application's key presses from the first call on.
bool PressIsHeldRepeat();
// Starts watching ahead of the first press. Idempotent.
void WatchKeyRepeats();
