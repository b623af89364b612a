#pragma once
// The entry screen, the main window: three boxes for the liked, indifferent and disliked counts
// and the picture button that hands them, capped at 40, to the result scene and shows it. It keeps
// no copy of the counts and lays out nothing of the scene.
#include "controls.h"
#include "forms.h"
#include "paintedcontrols.h"

namespace moodscreen {

class TForm1 : public TForm {
  Q_OBJECT
 public:
  TForm1();

  TImage* Image1;
  TLabel* Label1;
  TLabel* Label3;
  TLabel* Label4;
  TLabel* Label5;
  TLabel* Label2;
  TBevel* Bevel1;
  TBevel* Bevel2;
  TBevel* Bevel3;
  TSpeedButton* SpeedButton1;
  TEdit* Edit1;
  TEdit* Edit2;
  TEdit* Edit3;

  int SceneShown = 0;

  void ArrangeEntryScreen();
  void FormCreate(QObject* Sender);
  void FormResize(QObject* Sender);
  void SpeedButton1Click(QObject* Sender);

 private:
  void DefineControls();
  void NameForScreenReaders();
};

// Three centred lines; each carriage return is a line break.
extern const QString kHintText;

extern TForm1* Form1;

}  // namespace moodscreen
