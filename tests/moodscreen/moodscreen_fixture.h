#pragma once
// Makes the reaction display's windows the way its main routine does, without the message loop,
// and takes them down again, checking that none outlives them.
#include <QApplication>
#include <QtTest>

#include "Unit1.h"
#include "Unit2.h"
#include "checked.h"
#include "modal.h"

using namespace moodscreen;

namespace moodtest {

// Both windows made, nothing shown.
inline void CreateMoodscreen() {
  QuietOffscreenWarnings();
  Application.Initialize();
  Application.CreateForm(Form1);
  Application.CreateForm(Form2);
}

// As at start-up: the entry screen shown.
inline void StartMoodscreen() {
  CreateMoodscreen();
  Form1->Show();
  QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

inline void StopMoodscreen() {
  Application.DestroyForms();
  QVERIFY(!Form1 && !Form2);
  QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a window outlived the program's forms");
}

// Replaces a count box's text as a user does: select all, delete, type.
inline void Type(TEdit* box, const QString& text) {
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, text);
}

}  // namespace moodtest
