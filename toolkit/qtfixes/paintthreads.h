#pragma once
// Qt's raster painting and image conversions split a large job into parts over Qt's global thread
// pool and wait for every part. The pool starts a thread when a part comes; where none can start
// (a limit on processes or open files), the part never runs and painting waits for ever, and a
// thread that starts without a file descriptor for its event loop aborts in GLib. So the pool gets
// its threads once, before any window exists, as many as can be had up to a few (one where
// address space is limited), with a stack of the program's own size; it keeps them for the
// program's life and is never asked for another. That is Qt 6.4's pool; Qt 6.8 uses one of its
// own, which is switched off instead, so that the work stays on the painting thread.

// Returns false when not even one thread could be had: painting would hang at its first large
// fill. Idempotent.
bool KeepPaintingThreads();
