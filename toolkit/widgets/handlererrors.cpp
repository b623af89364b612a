/*
 * Runs event handlers behind a barrier that turns whatever they throw into a modal message box, so
 * that it does not travel on into the caller.
 */
#include "handlererrors.h"

#include <QApplication>
#include <QMessageBox>
#include <QVariant>
#include <QWidget>
#include <exception>

void ShowErrorBox(const QString& message) {
  QString text = message;
  if (!text.endsWith(u'.')) text += u'.';
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok);
  box.exec();
}

void RunHandler(const QWidget* source, const std::function<void()>& handler) {
  if (!handler) return;
  if (source) {
    // An unset property converts to false, so a window without the flag runs its handlers.
    if (source->window()->property(kFillingDefinition).toBool()) return;
  }
  try {
    handler();
  } catch (const ToolkitError& e) {
    ShowErrorBox(e.message);
  } catch (const std::exception& e) {
    ShowErrorBox(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    ShowErrorBox(QStringLiteral("Unknown error"));
  }
}
