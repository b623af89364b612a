#pragma once
// The tally window: the question, the results chart and one big button per answer. It keeps the
// counts and the caption copies; captions, colours and display options it reads from the
// settings window at every use and never stores.
#include <QRect>
#include <QString>
#include <deque>
#include <vector>

#include "answertable.h"
#include "chart.h"
#include "controls.h"
#include "forms.h"
#include "onebasedarray.h"
#include "resultsview.h"

class QScreen;
class QShortcut;

namespace vote {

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

  OneBasedArray<ButtType, kMaxAnswers> Answers;
  OneBasedArray<TSpeedButton*, kMaxAnswers> AnswerButtons;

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

  // The operator's keys (the answer buttons themselves take no focus). A digit counts a vote for
  // a shown answer through the click handler; an idle slot's digit does nothing.
  void AnswerKeyPress(int slot);
  // Ctrl and the digit open the correction dialog for a shown answer, as a click on its bar does.
  void CorrectionKeyPress(int slot);
  // Takes back the last vote counted by a click or a key, one per call, restoring the count it
  // changed; a vote that stayed at the limit takes nothing back.
  void TakeBackVote();
  // A correction, a reset, "+" and "-" leave nothing to take back.
  void ForgetVotes();
  // The presentation view: the question and the chart only, full screen. With another screen
  // there (a projector) it is the presentation window's, on that screen, and this window stays as
  // it is; with one screen this window becomes it. Toggling again brings back the earlier
  // geometry and the controls.
  void TogglePresentation();
  bool Presenting() const { return presenting_; }
  // Whether the presentation is the presentation window's, on a screen of its own.
  bool PresentingApart() const { return presenting_ && apart_; }
  // The screen the presentation window takes: of the screens that show none of this window's,
  // the one the system lists last (a projector plugged in joins the end of the list); none
  // with one screen.
  QScreen* PresentationScreen() const;
  // The presentation to black while counting goes on, or shown again.
  void ToggleBlank();
  bool Blanked() const;
  // The presentation window takes what this window shows now.
  void PresentationFollows();
  // The chart as drawn, as an image on the clipboard; without memory for the picture, a message
  // instead, and the clipboard keeps what it had.
  void CopyChart();
  // The answer as a screen reader says it: its caption, or "ответ" and its number while it has
  // none.
  QString SpokenAnswer(int slot) const;
  // Tells the screen reader what a key or a click changed, in whichever of the tally and the
  // settings windows is in front; the focus stays where it is.
  void Say(const QString& text);

 signals:
  // The presentation view has been shown (true) or has ended (false): the one place to follow it.
  void PresentationChanged(bool shown);

 private:
  void DefineControls();
  // The operator's keys, in `window`.
  void DefineKeys(QWidget* window);
  // What the tooltip and a screen reader say of answer button n's keys.
  static QString KeysOf(int n);
  void SpeakCounts();

  struct CountedVote {
    int slot;
    int before;
  };
  // Bounded so that a long vote's history stays small; the oldest votes go first.
  static constexpr size_t kMaxVotesToTakeBack = 100'000;
  std::deque<CountedVote> countedVotes_;

  // After a screen came or went: the presentation window goes to the screen it should be on,
  // or waits hidden while there is none.
  void PlacePresentation();
  void QueuePlacing();

  bool presenting_ = false;
  bool apart_ = false;
  bool placingQueued_ = false;
  bool waiting_ = false;  // the presentation window hidden until another screen comes
  BlackCover* blank_ = nullptr;
  QRect geometryBeforePresenting_;
  Qt::WindowStates stateBeforePresenting_;
  std::vector<QShortcut*> leavePresentation_;  // Esc, in each window that has the keys
};

extern TForm1* Form1;

}  // namespace vote
