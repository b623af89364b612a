#pragma once
// Starts the tally console the way its main routine does, without the message loop; the
// answers its dialogs take.
#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "checked.h"
#include "modal.h"

using namespace vote;

namespace votetest {

// Waits until `window` takes the keyboard. Not QTest::qWaitForWindowActive: Qt counts a window
// whose owner is active (the settings window, the dialogs) as active before its own activation
// has arrived.
inline bool WaitForActive(QWidget* window) {
  return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

inline void StartVote() {
  QuietOffscreenWarnings();
  Application.Initialize();
  Application.CreateForm(Form1);
  Application.CreateForm(Form2);
  Application.CreateForm(Form3);
  Form1->Show();
  QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

inline void StopVote() {
  Application.DestroyForms();
  QVERIFY(!Form1 && !Form2 && !Form3);
  // The colour dialog is kept for the whole process on purpose (destroying one makes Qt write its
  // custom colours to the user's settings); it belongs to no form between showings.
  QWidgetList left = QApplication::topLevelWidgets();
  left.removeIf([](QWidget* window) { return qobject_cast<QColorDialog*>(window) != nullptr; });
  QVERIFY2(left.isEmpty(), "a window outlived the program's forms");
}

inline void ClickMessageButton(QWidget* modal, const QString& text) {
  auto* box = qobject_cast<QMessageBox*>(modal);
  QVERIFY(box);
  for (QAbstractButton* button : box->buttons())
    if (button->text() == text) {
      button->click();
      return;
    }
  QFAIL("message button not found");
}

// Confirms the colour dialog with `color`, or cancels it for an invalid colour.
inline std::function<void(QWidget*)> PickColor(QColor color, QColor* startedFrom = nullptr) {
  return [color, startedFrom](QWidget* modal) {
    auto* dialog = qobject_cast<QColorDialog*>(modal);
    QVERIFY(dialog);
    if (startedFrom) *startedFrom = dialog->currentColor();
    if (!color.isValid()) {
      dialog->reject();
      return;
    }
    dialog->setCurrentColor(color);
    dialog->accept();
  };
}

inline QPoint BarCentre(int index) {
  const TChart::Layout layout = Form1->Chart1->CurrentLayout();
  return layout.bars.at(static_cast<size_t>(index)).front.center();
}

inline TBarSeries* OnlySeries() {
  if (Form1->Chart1->SeriesList().size() != 1) return nullptr;
  return Form1->Chart1->SeriesList().front();
}

inline int AnswerCount() { return Form2->StringGrid1->RowCount() - 1; }

}  // namespace votetest
