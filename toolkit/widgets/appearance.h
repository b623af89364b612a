#pragma once
// How the windows look and speak whatever the desktop: the designed light face, Russian in Qt's
// own dialogs, and the fonts the windows name mapped onto ones the system has. Each needs the
// application object.

// The designed colours (a navy question, a blue chart title, black and green texts) were chosen
// for a light window face. Keeping that face whatever the desktop's palette keeps every one of
// them readable as designed; recolouring texts for a dark face would change the design.
void KeepDesignedFace();

// The windows speak Russian; so do Qt's own dialogs (the colour dialog's labels and buttons),
// whatever the desktop's language. Idempotent.
void SpeakRussianInQtDialogs();

// The windows name the fonts of the desktop they were designed on; they are mapped onto the
// metric-compatible families Debian ships, so that texts fit their boxes. Qt's own dialogs
// (message box, colour dialog) speak in the desktop's small face.
void MapDesignedFonts();
