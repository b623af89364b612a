#pragma once
// What differs between the systems the programs run on, behind one small interface. Each system
// has one file that implements all of it (platform_linux.cpp, platform_windows.cpp); the build
// takes the one for its target, and no other code asks which system it runs on.
#include <QKeyEvent>
#include <QMargins>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace platform {

// Whether `bytes` of address space can be had at once, reserved and given back without being
// touched: the memory probe for a window's back buffer.
bool MemoryAvailable(qint64 bytes);

// The frame the window system is about to put round a framed top-level window that it has not
// framed yet, for placing the window before it is mapped. None where nothing frames windows, or
// where the platform reports a window's real frame from the start.
QMargins FrameEstimate();

// Whether the window system itself gives a window in the full-screen state the screen's size and
// place. Not where nothing manages windows (a bare X server): there a window covers the screen
// by its own geometry. Where it does, the window's own geometry must stay as it was: a compositor
// (Wayland's) takes a size set just before the state as the size to return to.
bool SystemSizesFullScreen();

// The client width a framed window needs for `title` to show whole in its title bar, where the
// program draws the title bar itself; 0 where the window system draws it (and decides how a
// long title is cut).
int TitleBarWidth(const QString& title);

// The system's requests to end the program, while the returned object lives: `end` runs on the
// main thread, from the message loop, for a termination request (SIGTERM, and SIGINT from a
// terminal); a closed terminal (SIGHUP) or a pipe without a reader (SIGPIPE) ends nothing.
// Signals without a use here keep the system's meaning. Where the loop cannot be told (no file
// descriptor to be had) termination keeps its meaning too. Destroying the object gives every one
// of them its earlier meaning back.
std::unique_ptr<QObject> AnswerEndSignals(std::function<void()> end);

// The key that the US layout has at the place of the key `event` reports: on a Russian layout,
// Ctrl+Я (the Z key) gives Qt::Key_Z, so that shortcuts work by place on any layout, as office
// programs' do. Qt::Key_unknown where the place is not known, or where the system's own key
// mapping already falls back to the key's place.
int LatinKeyAtPlace(const QKeyEvent& event);

}  // namespace platform
