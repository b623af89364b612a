#pragma once
// A window. Its definition (its controls and their fixed properties) is built by the subclass's
// constructor; the application object then sets the program-wide reference and only after that
// runs the creation handler. A form does not lay out its controls beyond the simple top/bottom/
// client alignment that the definitions ask for.
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <functional>

enum class TBorderStyle { Sizeable, ToolWindow, None };
enum class TCloseAction { None, Hide };
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

class TForm : public QWidget {
  Q_OBJECT
 public:
  TForm();

  // True while the definition is being filled: no handler runs then.
  bool Loading() const;

  std::function<void()> OnCreate;
  std::function<void()> OnShow;
  std::function<void()> OnResize;
  std::function<void(TCloseAction&)> OnClose;

  // A window without a border shows its caption nowhere; the task bar and the window switcher
  // then name it by the program's title, not by the caption.
  void SetCaption(const QString& caption);
  QString Caption() const { return caption_; }
  void SetBorderStyle(TBorderStyle style);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  // Outer position on the screen and client size.
  void SetDesignBounds(int left, int top, int clientWidth, int clientHeight);
  // Maximised and aligned to the whole screen: the window covers the screen when shown.
  void SetCoversScreen(bool covers) { coversScreen_ = covers; }
  void SetColor(const QColor& color);
  // The window this one belongs to: it stays above it and goes with it (minimised, moved to
  // another desktop). Set before the first showing.
  void SetPopupParent(TForm* parent) { popupParent_ = parent; }
  TForm* PopupParent() const { return popupParent_; }

  // Visible and in front.
  void Show();
  // Shows the form modally and returns its modal result once it has closed.
  int ShowModal();
  int ModalResult() const { return modalResult_; }
  // Setting a result other than mrNone ends a modal showing.
  void SetModalResult(int result);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class TApplication;
  void BeforeShowing();
  void FitTitle();
  void WindowStatesChanged(Qt::WindowState state);
  void BringBack();
  void GiveKeyboardBackFirst();
  void WatchScreen();
  void FollowScreen();
  void UpdateTitle();
  QString caption_;
  QPointer<TForm> popupParent_;
  bool coversScreen_ = false;
  QSize designSize_;       // a fixed-size window's client size as designed
  int contentsShift_ = 0;  // how far its controls moved right, in a window made wider
  TBorderStyle borderStyle_ = TBorderStyle::Sizeable;
  int modalResult_ = mrNone;
  QEventLoop* modalLoop_ = nullptr;
  QPointer<QWidget> modalOwner_, modalOpener_;  // the window and control that opened it
  bool bringingBack_ = false;            // hidden and shown again by BringBack, not by the program
  QMetaObject::Connection screenWatch_;  // to the geometry of the screen the window is on
};

// Gives the keyboard back, once a dialog has closed, to `owner`, the window that opened it, and
// there to `opener`, the control that had it. A window manager would give it to a window of its
// own choosing: one that keeps no utility windows in its focus order (openbox) passes over a tool
// window that opened the dialog and activates its owner, where the next digit typed would count a
// vote. Without a window manager the X server gives it to no window at all (the root), and the
// digits typed next are lost. The request comes after the dialog's unmapping, so that a window
// manager sees it last.
void ReturnKeyboard(QWidget* owner, QWidget* opener);
