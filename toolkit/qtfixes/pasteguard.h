#pragma once
// A paste from a clipboard whose owner does not answer (a program that hangs with something
// copied) is given up at once, instead of freezing the program while Qt waits for it
// (platform::ClipboardAnswers): Ctrl+V and Shift+Insert, a middle click's paste of the selection,
// and the context menu of a text box, which asks the clipboard whether there is text to paste.
// Watches the application's text boxes from the call on. Idempotent.
void GuardPastes();
