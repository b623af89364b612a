#include "dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "bufferguard.h"
#include "forms.h"
#include "handlererrors.h"
#include "platform.h"
#include "programtitle.h"
#include "workarounds.h"

namespace {
// Qt's colour picker cannot be laid out below its own size: its fields divide by their width and
// fill images of their size, and crash at a width of 0 or 1. A window manager keeps the window at
// the fixed size the dialog asks for, but the window system may still impose any size (a window
// manager that ignores size hints, a plain resize request). So the dialog's contents move onto a
// panel of their own fixed size: a window made smaller clips them and lays out nothing.
void KeepLayoutWhole(QDialog& dialog) {
  QLayout* layout = dialog.layout();
  if (!layout) return;
  auto* contents = new QWidget(&dialog);
  contents->setObjectName(QStringLiteral("contents"));
  contents->setLayout(layout);  // takes the layout and its widgets from the dialog
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->activate();
  contents->move(0, 0);
  dialog.setFixedSize(contents->size());
}

}  // namespace

TColorDialog::TColorDialog() {
  KeepSettingsAway();  // before Qt's dialog first reads its custom colours from settings
  customColors_.fill(QColor(Qt::white));
}

namespace {
// Qt writes its colour dialog's custom colours to the user's settings whenever a colour dialog is
// destroyed after any custom colour was set, and on Windows those settings are the registry, which
// no settings path moves. So one dialog is made at the first showing and kept for the whole
// process, never destroyed: Qt's write never comes. Between showings it belongs to no window, so
// that no form takes it along when it is destroyed.
QColorDialog& KeptColourDialog() {
  static QColorDialog* const kept = [] {
    // Qt's own dialog, never the desktop's chooser: a desktop theme's chooser (GTK's) would be
    // made by the dialog's constructor, take the colour there, and keep colours in the desktop's
    // settings. The option is set before any colour reaches the dialog, so that colours land in
    // Qt's fields.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    auto* dialog = new QColorDialog;
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setWindowTitle(QStringLiteral("Цвет"));
    if (WorkaroundOn(Workaround::ColourLayoutGuard)) KeepLayoutWhole(*dialog);
    KeepInsideScreen(dialog);
    return dialog;
  }();
  return *kept;
}
}  // namespace

bool TColorDialog::Execute() {
  // Qt keeps custom colours in process-wide statics; set them from this dialog's own so that a
  // run starts from white and nothing of another run or dialog takes part.
  for (int i = 0; i < QColorDialog::customCount(); ++i)
    QColorDialog::setCustomColor(i, customColors_[static_cast<size_t>(i)]);
  QWidget* owner = owner_ ? owner_->window() : nullptr;
  const QPointer<QWidget> opener = QApplication::focusWidget();
  QColorDialog& dialog = KeptColourDialog();
  dialog.setParent(owner, dialog.windowFlags());
  dialog.setAttribute(Qt::WA_Moved, false);  // centred on its owner at every showing
  dialog.setCurrentColor(ToQColor(color_));
  const bool accepted = ShowingFits(&dialog) && dialog.exec() == QDialog::Accepted;
  dialog.hide();
  dialog.setParent(nullptr, dialog.windowFlags());
  ReturnKeyboard(owner, opener);
  if (!accepted) return false;
  color_ = FromQColor(dialog.selectedColor());
  for (int i = 0; i < QColorDialog::customCount(); ++i)
    customColors_[static_cast<size_t>(i)] = QColorDialog::customColor(i);
  return true;
}

namespace {
// Centred on the screen, kept inside it, and shown modal.
void ExecCentred(QMessageBox& box) {
  box.adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    box.move(area.center() - QPoint(box.width() / 2, box.height() / 2));
  }
  KeepInsideScreen(&box);
  if (!ShowingFits(&box)) return;
  const QPointer<QWidget> opener = QApplication::focusWidget();
  box.winId();
  platform::HoldKeysUntilFocused(box.windowHandle());
  box.exec();
  ReturnKeyboard(box.parentWidget(), opener);
  if (box.parentWidget()) platform::HoldKeysUntilFocused(box.parentWidget()->windowHandle());
}
}  // namespace

int MessageDlgYesNo(const QString& text, QWidget* owner) {
  QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::NoButton,
                  owner ? owner->window() : nullptr);
  QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(no);
  ExecCentred(box);
  return box.clickedButton() == yes ? mrYes : mrNo;
}

void ShowMessage(const QString& text, QWidget* owner) {
  QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::NoButton,
                  owner ? owner->window() : nullptr);
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  ExecCentred(box);
}
