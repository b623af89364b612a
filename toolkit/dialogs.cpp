#include "dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "forms.h"
#include "handler.h"

TColorDialog::TColorDialog() {
  KeepSettingsAway();  // before Qt's dialog first reads its custom colours from settings
  customColors_.fill(QColor(Qt::white));
}

bool TColorDialog::Execute() {
  // Qt keeps custom colours in process-wide statics; set them from this dialog's own so that a
  // run starts from white and nothing of another run or dialog takes part.
  for (int i = 0; i < QColorDialog::customCount(); ++i)
    QColorDialog::setCustomColor(i, customColors_[static_cast<size_t>(i)]);
  QColorDialog dialog(ToQColor(color_));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  dialog.setWindowTitle(QStringLiteral("Цвет"));
  if (dialog.exec() != QDialog::Accepted) return false;
  color_ = FromQColor(dialog.selectedColor());
  for (int i = 0; i < QColorDialog::customCount(); ++i)
    customColors_[static_cast<size_t>(i)] = QColorDialog::customColor(i);
  return true;
}

int MessageDlgYesNo(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text);
  QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(no);
  box.adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    box.move(area.center() - QPoint(box.width() / 2, box.height() / 2));
  }
  box.exec();
  return box.clickedButton() == yes ? mrYes : mrNo;
}
