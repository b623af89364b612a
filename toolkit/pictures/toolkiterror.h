#pragma once
#include <QString>

// The error the toolkit throws to report a failure of its layer (a picture that does not load);
// an event handler it escapes shows it (RunHandler).
struct ToolkitError {
  QString message;
};
