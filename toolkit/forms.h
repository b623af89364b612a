#pragma once
// Windows and the application object. A form's definition (its controls and their fixed
// properties) is built by the subclass's constructor; the application then sets the program-wide
// reference and only after that runs the creation handler. Forms do not lay out their controls
// beyond the simple top/bottom/client alignment that the definitions ask for.
#include <QEventLoop>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

enum class TBorderStyle { Sizeable, ToolWindow, None };
enum class TCloseAction { None, Hide };
enum class TAlign { None, Top, Bottom, Client };
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// Aligned children are placed in creation order: top ones downwards from the top, bottom ones
// upwards from the bottom, a client one in what is left. Hidden ones take no room.
void SetAlign(QWidget* control, TAlign align);
TAlign AlignOf(const QWidget* control);
void AlignChildren(QWidget* parent);

class TForm : public QWidget {
  Q_OBJECT
 public:
  TForm();

  // True while the definition is being filled: no handler runs then.
  bool Loading() const { return loading_; }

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

 private:
  friend class TApplication;
  void BeforeShowing();
  void UpdateTitle();
  bool loading_ = true;
  QString caption_;
  QPointer<TForm> popupParent_;
  bool coversScreen_ = false;
  TBorderStyle borderStyle_ = TBorderStyle::Sizeable;
  int modalResult_ = mrNone;
  QEventLoop* modalLoop_ = nullptr;
};

// Points Qt's settings storage at a folder that cannot exist. Idempotent.
void KeepSettingsAway();

// Where a window whose client area is `client`, framed by the window manager with `frame`, is
// shown on a screen whose available area is `area`: where it stands when its frame fits, else
// moved in (and, for a sizeable window, made smaller down to the client size `minimum`) so that
// as much as possible of the frame, its title bar first, lies inside. Returns the new client
// rectangle. Negative sizes and margins count as none.
QRect FitIntoArea(const QRect& client, const QMargins& frame, const QRect& area, bool sizeable,
                  const QSize& minimum);

// Keeps a top-level window (a form, one of Qt's dialogs) inside its screen's available area
// whenever it is shown: fitted before it is mapped, with the frame the window manager gave it
// before or a usual one, then once more when its real frame is known, should that one not fit.
// Windows shown full screen or maximised are left alone. Idempotent.
void KeepInsideScreen(QWidget* window);

// These programs take no arguments: the argument count to hand Qt, so that it sees the program
// name only and none of its own options (-stylesheet FILE, -platform, ...) takes effect.
inline int ProgramNameOnly(int argc) { return argc > 0 ? 1 : 0; }

class TApplication {
 public:
  // Keeps Qt's own settings away from disk, leaves ending the program to the main window, speaks
  // Russian in Qt's own dialogs and keeps the windows' designed light face on any desktop.
  void Initialize();

  template <class T>
  void CreateForm(T*& reference) {
    T* form = new T();
    reference = form;
    forms_.push_back({QPointer<TForm>(form), [&reference] { reference = nullptr; }});
    Created(form);
  }

  // Shows the main form and runs the message loop until the program ends.
  int Run();
  // Ends the message loop: the program exits after it.
  void Terminate();
  TForm* MainForm() const { return mainForm_; }
  bool IsMainForm(const TForm* form) const { return form && form == mainForm_; }
  // Destroys every created form, the last created first, and clears their references.
  void DestroyForms();

 private:
  void Created(TForm* form);
  struct Entry {
    QPointer<TForm> form;
    std::function<void()> clearReference;
  };
  std::vector<Entry> forms_;
  QPointer<TForm> mainForm_;
  bool running_ = false;
};

extern TApplication Application;
