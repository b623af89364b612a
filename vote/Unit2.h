#pragma once
// The settings window: the answer grid (the one source of captions and colours), the question's
// text, size and colour, the font sizes and label options. It keeps no data besides its
// controls' contents; every change is carried into the tally window at once.
#include "controls.h"
#include "dialogs.h"
#include "forms.h"
#include "stringgrid.h"

namespace vote {

class TForm2 : public TForm {
  Q_OBJECT
 public:
  TForm2();

  TLabel* Label1;
  TStringGrid* StringGrid1;
  TSpeedButton* SpeedButton1;
  TSpeedButton* SpeedButton2;
  TLabel* Label2;
  TEdit* Edit1;
  TGroupBox* GroupBox1;
  TLabel* Label4;
  TEdit* Edit3;
  TLabel* Label3;
  TEdit* Edit2;
  TLabel* Label5;
  TEdit* Edit4;
  TCheckBox* CheckBox2;
  TLabel* Label6;
  TEdit* Edit5;
  TLabel* Label7;
  TPanel* Panel1;
  TSpeedButton* SpeedButton3;
  TCheckBox* CheckBox1;
  TSpeedButton* SpeedButton4;
  TColorDialog ColorDialog1;

  void FormCreate(QObject* Sender);
  void FormShow(QObject* Sender);
  void FillGridHeaders();
  void SpeedButton1Click(QObject* Sender);
  void SpeedButton2Click(QObject* Sender);
  void StringGrid1SelectCell(QObject* Sender, int ACol, int ARow, bool& CanSelect);
  void StringGrid1DrawCell(QObject* Sender, int ACol, int ARow, const QRect& Rect,
                           TGridDrawState State, QPainter& Canvas);
  void StringGrid1SetEditText(QObject* Sender, int ACol, int ARow, const QString& Value);
  void Edit1Change(QObject* Sender);
  void Edit2Change(QObject* Sender);
  void Edit3Change(QObject* Sender);
  void CheckBox1Click(QObject* Sender);
  void CheckBox2Click(QObject* Sender);
  void SpeedButton3Click(QObject* Sender);
  void SpeedButton4Click(QObject* Sender);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void DefineControls();
  // Keys for the controls that take no focus, each named in its control's tooltip.
  void DefineKeys();
  QString SpokenCell(int ACol, int ARow, const QString& text) const;
  // ArrangeAnswerButtons, then RebuildChart, of the tally window.
  void Refresh();
};

extern TForm2* Form2;

}  // namespace vote
