#pragma once
// Shortcuts by the key's place: a shortcut of a Latin letter or sign also answers the key at that
// letter's place on a layout without Latin letters (Ctrl+Я for Ctrl+Z on a Russian layout). Qt
// itself finds such a key only when a Latin layout is configured beside the other.

// Installs the matching for the whole application. Idempotent; every form calls it.
void MatchShortcutsByPlace();
