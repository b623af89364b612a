#pragma once
// What becomes of an error in an event handler: RunHandler is the one way into a handler, and an
// exception that escapes it ends that handler only and shows the error box (ShowErrorBox, under
// the ApplicationTitle); ToolkitError is what the toolkit throws. Nothing here knows which window
// or control raised the event.
#include <QString>
#include <functional>

#include "programtitle.h"
#include "toolkiterror.h"

class QWidget;

// Title, error icon, OK, and the message with a final "." unless it has one.
void ShowErrorBox(const QString& message);

// Runs `handler` unless `source` belongs to a window whose definition is still being filled.
void RunHandler(const QWidget* source, const std::function<void()>& handler);

// The property a window holds true while its definition is being filled (TForm::Loading), so that
// handlers need not know the forms.
inline constexpr char kFillingDefinition[] = "toolkitFillingDefinition";
