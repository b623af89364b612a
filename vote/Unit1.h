#pragma once
// The tally window: the question, the results chart and one big button per answer. It keeps the
// counts and the caption copies; captions, colours and display options it reads from the
// settings window at every use and never stores.
#include <QString>

#include "answertable.h"
#include "array1.h"
#include "chart.h"
#include "controls.h"
#include "forms.h"

struct ButtType {
  int Votes = 0;
  QString Caption;
};

class TForm1 : public TForm {
  Q_OBJECT
 public:
  TForm1();

  TLabel* Label1;
  TSpeedButton* SpeedButton3;
  TChart* Chart1;
  TPanel* Panel1;
  TSpeedButton* SpeedButton1;

  Array1<ButtType, kMaxAnswers> Answers;
  Array1<TSpeedButton*, kMaxAnswers> AnswerButtons;

  void CreateAnswerButtons();
  void StyleAnswerButton(TSpeedButton* button, int n);
  void ArrangeAnswerButtons();
  void RebuildChart();

  void FormCreate(QObject* Sender);
  void FormResize(QObject* Sender);
  void FormClose(QObject* Sender, TCloseAction& Action);
  void SpeedButton1Click(QObject* Sender);
  void SpeedButton3Click(QObject* Sender);
  void Chart1ClickSeries(TChart* Sender, TBarSeries* Series, int ValueIndex, Qt::MouseButton Button,
                         Qt::KeyboardModifiers Shift, int X, int Y);

 private:
  void DefineControls();
  void SpeakCounts();
};

extern TForm1* Form1;
