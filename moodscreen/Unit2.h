#pragma once
// The result scene: three bands with a bar each, as wide as the band's share of the three counts,
// bevel strips, scattered markers and the X button that ends the program. It does not read the
// counts from anywhere: the entry screen writes them and shows the window.
#include "controls.h"
#include "forms.h"
#include "onebasedarray.h"
#include "paintedcontrols.h"
#include "scatter.h"
#include "scenemath.h"

namespace moodscreen {

// Markers of one band, entries 1 ... 40, empty (null) past the band's count.
using TMarks = OneBasedArray<TImage*, kMaxMarks>;

class TForm2 : public TForm {
  Q_OBJECT
 public:
  TForm2();

  TImage* Image1;  // background
  TImage* Image2;  // template of the top band (liked)
  TImage* Image3;  // template of the middle band (indifferent)
  TImage* Image4;  // template of the bottom band (disliked)
  TShape* Shape1;
  TShape* Shape2;
  TShape* Shape3;
  TBevel* Bevel1;
  TBevel* Bevel2;
  TBevel* Bevel3;
  TSpeedButton* SpeedButton1;

  TMarks TopMarks;
  TMarks MiddleMarks;
  TMarks BottomMarks;
  int LikedCount = 0;
  int IndifferentCount = 0;
  int DislikedCount = 0;

  void ArrangeScene();
  // Once the operator has typed a count, a strong sign the scene will be asked for: its pictures
  // are decoded, and the background stretched to the screen, on a thread of their own meanwhile.
  // Nothing where no thread is affordable, or once the scene has shown.
  void PrepareFirstShowing();
  // The result as a screen reader says it: each band's caption, count and share.
  QString SpokenResult() const;
  // Ctrl+C: the scene as a picture on the clipboard, and beside it the bands as text (caption,
  // count and share, then the total), for a spreadsheet.
  void CopyResult();
  // Each true when it created a marker.
  bool ScatterTopBand(int count);
  bool ScatterMiddleBand(int count);
  bool ScatterBottomBand(int count);
  void FormResize(QObject* Sender);
  void SpeedButton1Click(QObject* Sender);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void DefineControls();
  QString SpokenBand(const QString& caption, int band) const;  // band 0, 1, 2 from the top
  bool Scatter(TBand band, int count, TMarks& marks, const TImage* picture, const TImage* sizeFrom);
};

extern TForm2* Form2;

}  // namespace moodscreen
