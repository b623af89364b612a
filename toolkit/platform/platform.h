#pragma once
// What differs between the systems the programs run on, behind one small interface. Each system
// implements all of it in folders of its own, a file for each concern and technology (on Linux
// posix/, linux/ for /proc, glibc and fontconfig, dbus/, x11/ and wayland/; windows/); the build
// takes its target's, and no other code asks which system it runs on.
#include <QKeyEvent>
#include <QMargins>
#include <QObject>
#include <QString>
#include <QWindow>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <string>

class QWindow;

namespace platform {

// Before the application object exists.

// Leaves Qt's bus library (and everything of the programs' that uses the session bus through it)
// one address: the first Unix socket of the session's whose bus answers within 2 s. Every other
// kind of address is dropped, since libdbus would start a program for some (autolaunch: starts
// a bus daemon that outlives the program, unixexec: whatever it names) and others go over the
// network; so is a bus that does not answer, on which Qt's calls would wait 25 s each. Without
// one the program goes without the bus and whatever needs it.
void KeepBusFromLaunching();

// Where the session names no runtime folder (XDG_RUNTIME_DIR), Qt makes one of its own in the
// temporary folder, with a warning, as it starts; the session's folder is named where it exists,
// else Qt's lookup is sent to a folder that cannot exist and its warnings about it are dropped.
void KeepRuntimeFolderAway();

// Empty when a display that Qt is about to try can be opened (Wayland's or X11's, in Qt's order),
// else the one line (naming `program`) that says why not: Qt would abort there with a message
// of its own. Where one opens but Qt still starts no platform for it (its module for that
// display not installed), Qt's abort while the application object is made becomes such a line
// too, with exit status 1; Qt's messages meanwhile are held and printed once the object exists.
std::string DisplayProblem(const char* program);

// Empty where the main thread's stack can be raised (GiveThreadsRoom, before this) to what the
// text and font code needs, else the one line that says why not: under a hard stack limit of less
// (ulimit -s 88) Qt's first paint overflows it in FreeType.
std::string StackProblem(const char* program);

// Empty where the address space left under a limit on it (ulimit -v) holds what the program needs
// to start and show its windows, else the one line that says so. With less, Qt's start does not
// end in a message: a thread it cannot start leaves it waiting for ever, a plug-in it cannot map
// looks missing, and fontconfig or a window's buffer end it with a crash.
std::string MemoryProblem(const char* program);

// Loads the system's font configuration on a thread of its own while Qt's application object is
// made: the larger part of what a window's first text costs, otherwise paid on the way to the
// first frame. Made before the application object; Finish() once it exists, before any text is
// measured. Declines, and leaves the loading to Qt's font database, where it would not be safe or
// could not pay; the fonts found are the same either way.
class FontPreload {
 public:
  // `spareThreadKnown`: the caller has just seen that a thread can start beside the ones Qt
  // cannot do without (ThreadsCanStart), so the loader need not look again.
  explicit FontPreload(bool spareThreadKnown = false);
  ~FontPreload();
  FontPreload(const FontPreload&) = delete;
  FontPreload& operator=(const FontPreload&) = delete;
  // Whether the loading went to a thread.
  bool Started() const;
  // Waits until the loading has ended and hands the application object (or, without one, the
  // environment) what was kept from it meanwhile. Idempotent.
  void Finish();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// Before the application object, once: marks the program as running for the Windows installer,
// which does not replace or remove the programs' files while one runs (a named mutex there,
// released as the process ends); nothing elsewhere.
void MarkRunning();

// At any time.

// Says why the program does not start: the one line on standard error, and on Windows, where a
// desktop program has no standard error to read, also in a message box titled `program`, which
// returns once the user has closed it.
void ReportStartProblem(const char* program, const std::string& line);

// Whether the process runs under a limit on its address space.
bool AddressSpaceLimited();

// Whether `bytes` of address space can be had at once, reserved and given back without being
// touched: the memory probe for a window's back buffer.
bool MemoryAvailable(qint64 bytes);

// With the application object.

// The frame the window system is about to put round a framed top-level window that it has not
// framed yet, for placing the window before it is mapped. None where nothing frames windows, or
// where the platform reports a window's real frame from the start.
QMargins FrameEstimate();

// Whether the window system itself gives a window in the full-screen state the screen's size and
// place. Not where nothing manages windows (a bare X server): there a window covers the screen
// by its own geometry. Where it does, the window's own geometry must stay as it was: a compositor
// (Wayland's) takes a size set just before the state as the size to return to.
bool SystemSizesFullScreen();

// Whether the program draws its windows' title bars, with their buttons, itself (Qt does on
// Wayland), rather than the window system.
bool ProgramDrawsTitleBars();

// The client width a framed window needs for `title` to show whole in its title bar, where the
// program draws the title bar itself; 0 where the window system draws it (and decides how a
// long title is cut).
int TitleBarWidth(const QString& title);
// What that title bar's frame (and shadow) adds to a window's width on the screen; 0 where the
// window system draws it.
int TitleBarEdges();

// Once `window` is mapped while another window of the program has the keyboard, makes it that
// window's own and asks for its activation again: a window manager that gives no new window the
// keyboard over a focused full-screen one, and keeps that one above (fluxbox), gives it to one of
// the focused window's own. On X11 only; elsewhere the system's activation does it.
void ActivateOverOwnWindow(QWindow* window);

// Keeps Qt's own settings (QSettings, the colour dialog's custom colours among them) from the
// system's store, so that nothing is read from it or written to it: these programs store nothing.
// Before the first settings are made.
void KeepSettingsAway();

// The family the windows get for one they name ("MS Sans Serif", "Tahoma", "Arial", "Times New
// Roman", the faces of the desktop they were designed on): where the system has no face of that
// name, or draws it differently, an installed one with the same metrics, so that texts fit their
// boxes. With the application object.
QString InstalledFamily(const QString& named);

// The system's requests to end the program, while the returned object lives: `end` runs on the
// main thread, from the message loop, for a termination request (SIGTERM, and SIGINT from a
// terminal); a closed terminal (SIGHUP) or a pipe without a reader (SIGPIPE) ends nothing.
// Signals without a use here keep the system's meaning. Where the loop cannot be told (no file
// descriptor to be had) termination keeps its meaning too. Destroying the object gives every one
// of them its earlier meaning back.
std::unique_ptr<QObject> AnswerEndSignals(std::function<void()> end);

// Keeps the display awake while the returned object lives: the desktop starts no screen saver
// and does not power the display off. Asked for without waiting on the answer (a desktop that
// answers late, or never, costs the window nothing); the object's end gives the display back at
// once, also while the answer is still awaited. Nothing is stored and no process is started.
std::unique_ptr<QObject> KeepDisplayAwake();

// The key that the US layout has at the place of the key `event` reports: on a Russian layout,
// Ctrl+Я (the Z key) gives Qt::Key_Z, so that shortcuts work by place on any layout, as office
// programs' do. Qt::Key_unknown where the place is not known, or where the system's own key
// mapping already falls back to the key's place.
int LatinKeyAtPlace(const QKeyEvent& event);

// Whether the program that holds the clipboard (or, with `primary`, the selection) answers a
// request for it within a moment. On X11 a paste is such a request, on which Qt waits up to 5 s
// three times over, the program frozen; there the question goes on a connection of its own and
// waits 200 ms at most. True where nothing holds it, and on the other systems.
bool ClipboardAnswers(bool primary = false);

// Keys typed while the keyboard is on its way from one window of the program to another (a modal
// dialog opening, or the window that opened it once it has closed) reach the window they would
// have reached had it been there at once: until the window system hands the keyboard over, it
// sends them to the window that had it, where Qt drops them while a modal dialog blocks it, or
// to a dialog just hidden. From now until `window` has the keyboard, the keys the program is sent
// for its other windows are held; then they go to the window that has it, one at a time, each
// once the one before has been handled, in the order typed. After a second without the keyboard
// coming, they go where it is, or nowhere. On X11; nothing elsewhere.
void HoldKeysUntilFocused(QWindow* window);
// For a window whose keys may open a modal dialog (a shortcut's): its keys reach Qt one at a time,
// each once the one before has been handled, so that the keys typed after the one that opens a
// dialog are held for the dialog too. On X11; nothing elsewhere.
void TakeKeysOneByOne(QWindow* window);

// Where the system's own style draws a part otherwise than the designed look, that part drawn as
// designed: on Windows the tooltips (the palette's pale yellow and black) and a group box's frame
// (whole at every display scale). To be called before the palette is set. Nothing elsewhere.
void KeepDesignedParts();

// Keeps every window's legacy X11 title (WM_NAME, which window managers without
// _NET_WM_NAME and tools read) right whatever the locale's character set: Qt converts the title to
// it by way of UTF-8, which outside a UTF-8 locale (C, KOI8-R) gives it mis-encoded. Nothing
// elsewhere, nor in a UTF-8 locale, where Qt's is right.
void KeepLegacyTitlesRight();

// How a held key's repeats are told from the same key typed again fast. 0 where only a held
// key's repeats are marked as repeats (Wayland, Windows). Else the system's repeat delay in
// milliseconds, the least time after a key's press at which it repeats: there a repeat comes as a
// release and a press of one key with one timestamp, as a key typed twice within a millisecond
// also does (X11, where the server is asked once and again whenever its delay changes; 100 ms,
// the shortest delay desktops offer, on the platforms without a display server).
int KeyRepeatDelayMs();

// The stack every thread of the program's own gets, whatever the process's stack limit (which a
// thread would otherwise take as its stack, ulimit -s): room for fontconfig's parser.
constexpr qint64 kThreadStack = qint64(2) << 20;

// Threads Qt starts and cannot do without: the display's event reader, the D-Bus connection's
// (which the screen reader bridge waits on), and one for painting.
constexpr int kThreadsQtNeeds = 3;

// Before the application object: gives every thread that comes without a stack size of its own
// (Qt's, the standard library's) the program's own size where the stack limit is smaller.
void GiveThreadsRoom();

// Whether `count` more threads, each with a stack of `stackBytes`, can run at once now, with two
// file descriptors for each (a Qt thread's event loop opens one, and GLib aborts the thread
// without it; its work may open another) and two to spare. They are started, held until all run,
// and ended.
bool ThreadsCanStart(int count, qint64 stackBytes);

// Where address space is limited, threads started from now on allocate from the allocator's main
// arena: a thread's own arena reserves 64 MB of it, which the windows' buffers need.
void KeepThreadsSmall();

}  // namespace platform

// Whether a piece of work may go to a thread of its own: not under a limit on address space
// (the work-around ThreadsUnderLimit).
bool ThreadsAffordable();
