/*
 * Builds the title from the running executable's path.
 */
#include "programtitle.h"

#include <QCoreApplication>
#include <QFileInfo>

QString ApplicationTitle() {
  // Only the last suffix is dropped: "my.app.exe" ends as "My.app".
  QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  if (name.isEmpty()) return name;
  return name.left(1).toUpper() + name.mid(1).toLower();
}
