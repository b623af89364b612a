#pragma once
// Every work-around of Qt's behaviour in the tree, in one place: what each answers, on which Qt
// (6.4.2, Debian 12's, and 6.8.2, Debian 13's), where it lives, the test that fails without it,
// and its name for switching it off for one run. tests/e2e/workaround_verdicts.sh runs each
// one's test with it switched off and says, on the running Qt, whether it is still needed.
//
// VOTETOOLS_QT_WORKAROUNDS_OFF, read once at start, is a comma-separated list of those names:
// each one named is left out, so that a run shows whether a newer Qt still needs it. Names not in
// the list are ignored. It names no path and no command: leaving a work-around out only lets Qt
// do what it does in any program without it, in the same environment.
//
// Not switchable, since leaving them out would make the programs read or write files or take
// options that they must not: Qt's settings sent to a folder that cannot exist (the colour
// dialog writes its custom colours through QSettings; KeepSettingsAway, pinned by
// tests/e2e/no_files_no_network.sh; on Windows, where those settings are the registry, the one
// colour dialog kept for the process in toolkit/widgets/dialogs.cpp, pinned by
// tests/windows/stores_nothing.sh; Qt's own colour dialog, never the desktop's chooser, through
// AA_DontUseNativeDialogs before the dialog is made, since a platform theme's chooser (GTK's,
// QGtk3ColorDialogHelper on both Qt versions) keeps colours in the desktop's settings, pinned by
// tests/e2e/gtk_theme_colour_dialog.sh) and the program name the only argument Qt sees (Qt takes
// -platform, -stylesheet FILE and more from the command line; ProgramNameOnly, pinned by
// tests/e2e/qt_options_ignored.sh). Nor is the pictures' own scaler (toolkit/pictures/), which
// began as one (Qt's smooth scaling and large conversions wait on its global thread pool, whose
// threads may never start under an address-space limit) and is now what draws every picture:
// Qt's scaling would change pixels.
#include <initializer_list>

enum class Workaround {
  // "display-check": Qt ends the program with qFatal, an abort and a core, when no display of
  // the platforms it tries (Wayland's, X11's) can be opened, or one opens where Qt's module for
  // it is missing; the programs say so in a line of their own and exit with 1. So too for an X11
  // display of fewer than 15 bits, where Qt (6.4.2 and 6.8.2) has no buffer format for a window
  // and crashes at a line edit's cursor. platform::DisplayProblem. Pinned by
  // tests/e2e/no_display.sh, wayland_no_display.sh and display_depths.sh.
  DisplayCheck,
  // "bus-guard": Qt's D-Bus library (the screen-reader bridge, the platform theme) autolaunches
  // a bus daemon (dbus-launch) where no session bus is reachable, a process that outlives the
  // program, runs the program an address names (unixexec:), and waits 25 s a call on a bus that
  // does not answer; the programs give it only a Unix socket whose bus answers, else go without
  // the bus. platform::KeepBusFromLaunching. Pinned by tests/e2e/no_process_started.sh (which
  // then waits on the launched bus and times out) and tests/e2e/session_bus.sh. Without a bus it
  // also keeps Qt 6.8.2 (not 6.4.2) from asking the desktop portal at start
  // (QGenericUnixServices::QGenericUnixServices, QT_NO_XDG_DESKTOP_PORTAL), a call whose watcher
  // waits for ever; pinned by tests/e2e/clean_session_leaks.sh in the sanitizer build on 6.8.2.
  BusGuard,
  // "font-preload": Qt's font database loads fontconfig on the main thread at the first text,
  // on the way to the first frame; the programs load it on a thread of their own while the
  // application object connects to the display. platform::FontPreload. What it gains shows in
  // bench_display's start-up figures only (the figure is beside the call in startup.cpp); that it
  // changes nothing else is pinned by tests/toolkit/tst_startup.cpp (the same faces, nothing taken
  // from the environment while it loads) and tests/e2e/launcher_startup_id.sh (the launcher's
  // start-up notification still ends).
  FontPreload,
  // "threads-under-limit": under an address-space limit a thread's stack and its allocator arena
  // (tens of megabytes reserved) may take what a window's buffer needs, and a thread that cannot
  // be had leaves Qt's thread pool waiting for ever on it; no work goes to a thread of the
  // programs' own there (the font preload, the background's second half). ThreadsAffordable.
  // Pinned by tests/e2e/memory_limits.sh.
  ThreadsUnderLimit,
  // "pointer-hold": Qt asks the display server for the widget under the pointer, one round trip,
  // at each showing of a child of a shown window; the scene's markers are shown while a widget
  // without a system window holds the pointer, which Qt asks nothing under. PointerHold
  // (toolkit/qtfixes/pointerhold.h, used by moodscreen/Unit2.cpp). Pinned by
  // tests/toolkit/tst_pointerhold.cpp (no question per child shown, nothing held on the display,
  // let go at the end) and tests/e2e/moodscreen_pointer_grab.sh (no other client kept from the
  // pointer). It takes effect where a shown scene gains markers (a band that fits more after a
  // resize): bench_display's pointer round trips stay at 1 a showing and 0 a resize without it
  // too, since its scenes make their markers while hidden and a resize only moves them.
  PointerHold,
  // "buffer-guard": Qt paints a window whose back buffer could not be had with painters that are
  // not active, which some of its controls (a line edit's cursor) do not survive; a window is kept
  // at its size instead of growing to one with no memory for its buffer (GuardWindowBuffers), and
  // a dialog with no memory for its buffer is not shown at all (ShowingFits). Pinned by
  // tests/toolkit/tst_bufferguard.cpp (the unguarded child with a focused line edit dies in its
  // paint, on Qt 6.4.2 and 6.8.2 alike) and tests/e2e/memory_limits.sh.
  BufferGuard,
  // "frame-estimate": Qt's xcb platform reports no frame for a window until the window manager
  // has framed it, after it is mapped; a window placed before then is fitted with a usual frame.
  // platform::FrameEstimate in KeepInsideScreen. No test fails without it, since the window is
  // fitted again to its real frame once mapped (tests/e2e/window_manager_small_screen.sh passes
  // either way); it saves the window's jump from partly off the screen to inside it.
  FrameEstimate,
  // "runtime-folder": where the session names no XDG_RUNTIME_DIR, Qt makes TMPDIR/runtime-USER
  // and warns as the application object is made (QStandardPaths::writableLocation, case
  // RuntimeLocation, in qstandardpaths_unix.cpp, asked by checkNeedPortalSupport in
  // qguiapplication.cpp for every program); the session's /run/user/UID is named where it
  // exists, else TMPDIR is sent to /dev/null and Qt's warnings about it dropped.
  // platform::KeepRuntimeFolderAway. Pinned by tests/e2e/runtime_folder.sh (which also shows,
  // switched off, whether the running Qt still makes the folder): needed on Qt 6.4.2; Qt 6.8.2
  // makes none as the programs start, and it stays for what else asks for the folder (an input
  // method's flatpak check, qibusplatforminputcontext.cpp), at no cost.
  RuntimeFolder,
  // "direct-paint": not a fault of Qt's but a faster path through its internals: a large opaque
  // picture is scaled straight into the window's back buffer (the QImage that
  // QRasterPaintEngine::paintDevice() is while a widget paints, QWidgetRepaintManager's
  // QBackingStore, on Qt 6.4.2 and 6.8.2 alike) instead of through a band image and drawImage.
  // directpaint::DirectTarget, which checks what it relies on at run time and falls back to the
  // band image. Pinned by tests/toolkit/tst_directpaint.cpp (each assumption, on the running
  // Qt); what it gains shows in bench_display's figures only.
  DirectPaint,
  // "conversion-strips": QImage::convertToFormat shares a conversion of 2^17 pixels or more out to
  // a thread pool and waits for it (qimage_conversions.cpp, convert_generic: `segments =
  // (width * height) >> 16`; Qt 6.4.2 QThreadPool::globalInstance(), Qt 6.8.2
  // QThreadPoolPrivate::qtGuiInstance()), whose threads may never start; OpaquePicture converts
  // in strips below that, on the calling thread. toolkit/pictures/pictures.cpp. Pinned by
  // tests/toolkit/tst_paintedcontrols.cpp, picturesAreDrawnWithoutOtherThreads, which passes
  // without it on both Qt versions while paint-threads is on (the pool's threads started ahead on
  // Qt 6.4.2, Qt 6.8.2's pool off): kept for a pool that is not.
  ConversionStrips,
  // "colour-layout-guard": Qt's colour picker divides by its fields' widths and fills images of
  // their size (qcolordialog.cpp, QColorPicker and QColorLuminancePicker), and fails at a width of
  // 0 or 1, which a window system may impose on the dialog whatever its size hints; its contents
  // go onto a panel of their own fixed size. KeepLayoutWhole in toolkit/widgets/dialogs.cpp, on
  // both Qt
  // versions. Pinned by tests/vote/tst_settings.cpp, colourDialogTakesAnyImposedSize (without it
  // the test ends in a segmentation fault).
  ColourLayoutGuard,
  // "key-repeat": Qt's xcb platform takes a release and a press of one key with one timestamp
  // for the system's repeat (qxcbkeyboard.cpp, QXcbKeyboard::handleKeyEvent, on both Qt
  // versions), which is also how a macro keypad or a presenter's clicker types a key twice, and
  // marks that pair only when the press has already been read with its release. A release and a
  // press with one timestamp count as a repeat only at the server's repeat delay or later after
  // the key's last new press (read from the server, and again at each change of it), whatever
  // Qt's mark; on Wayland Qt's mark, which only its own repeats carry, is taken as it is.
  // toolkit/qtfixes/keyrepeat.cpp, platform::KeyRepeatDelayMs. Pinned by
  // tests/e2e/vote_key_burst.sh
  // (twenty fast presses, twenty votes), tests/e2e/vote_held_key.sh (a held key counts once at
  // 20, 90 and 500 ms delays, and on Wayland) and tests/vote/tst_keyboard.cpp.
  KeyRepeat,
  // "keys-by-place": Qt matches a shortcut by the symbol the layout gives (QShortcutMap::find
  // through QPlatformIntegration::possibleKeys), so Ctrl+Я is not Ctrl+Z on a Russian layout
  // where the platform adds no Latin key of its own (the xcb platform of Qt 6.4.2 and 6.8.2 adds
  // the US layout's only where no configured layout has a Latin one; Wayland and Windows differ);
  // the key at the Latin letter's place is matched too. toolkit/qtfixes/keysbyplace.cpp. Pinned by
  // tests/toolkit/tst_keysbyplace.cpp and tests/e2e/keys_by_place.sh (X11 and Wayland).
  KeysByPlace,
  // "button-focus-out": Qt's button lets go of a press when the focus leaves it
  // (QAbstractButton::focusOutEvent sets the button up again, on both Qt versions); a speed
  // button held with the pointer keeps its press when another window takes the keyboard before
  // the release, so the click still counts. TSpeedButton::focusOutEvent. Pinned by
  // tests/toolkit/tst_forms.cpp, aHeldClickSurvivesTheFocusLeaving.
  HeldPressKept,
  // "own-window-activation": a window manager that keeps a focused full-screen window above and
  // gives no new window the focus over it (fluxbox 1.3.5) shows a window only of that one's own
  // over it, and Qt's xcb platform gives WM_TRANSIENT_FOR only to dialogs and tools, taking it
  // from other windows as it maps them (QXcbWindow::show, both Qt versions): a window without an
  // owner shown over another of the program's is made that one's own once mapped, and its
  // activation asked again. platform::ActivateOverOwnWindow. Pinned by
  // tests/e2e/window_manager.sh under fluxbox (e2e.window_manager_fluxbox).
  OwnWindowActivation,
  // Three for the title bar Qt draws on Wayland (qtwayland's bradient decoration plugin on both
  // Qt versions; Qt 6.8.2 also ships the adwaita one, which QWaylandWindow::createDecoration
  // picks on GNOME, with other metrics), each pinned by tests/e2e/wayland_windows.sh, under
  // weston and under GNOME's mutter (e2e.wayland_windows_gnome). "title-fit": a fixed-size window
  // is made wide enough for its title (TForm::FitTitle with platform::TitleBarWidth, which knows
  // the plugin Qt takes, keyed at Qt 6.8 with QT_VERSION_CHECK, and its metrics), which the
  // plugin cuts to the room beside its buttons (bradient's qwaylandbradientdecoration paint,
  // adwaita's qwaylandadwaitadecoration.cpp paint and buttonRect).
  TitleFit,
  // "maximise-undo": the plugin draws a maximise button whatever the window's size hints ask, and
  // the compositor then maximises a fixed-size window; the request is undone
  // (TForm::changeEvent). wayland_windows.sh checks the size asked for, not a click on that
  // button, so it passes without it on both Qt versions: no verdict yet.
  MaximiseUndo,
  // "minimise-restore": its minimise button asks xdg_toplevel.set_minimized, which no request
  // takes back, and weston shows no minimised windows: a modal dialog would be lost with its loop
  // running; it is mapped anew with its focus (TForm::WindowStatesChanged, TForm::BringBack).
  MinimiseRestore,
  // Not switchable: the screen reader's notifications, made by showing a one-pixel widget of the
  // notification role (TAnnouncer in toolkit/widgets/accessible.cpp), since Qt 6.4.2 has no
  // announcement
  // of its own to send (Qt 6.8 adds QAccessibleAnnouncementEvent, which its AT-SPI bridge sends
  // as one); pinned by tests/e2e/screen_reader_announcements.sh and orca_speech.sh.
  // "paint-threads": Qt's large fills, smooth scaling and image conversions wait for parts given
  // to a thread pool whose thread may never start (a limit on processes or address space), and
  // wait for ever. Qt 6.4.2 uses QThreadPool::globalInstance(): its threads are started once,
  // before any window, and kept. Qt 6.8.2 uses a pool of its GUI's own
  // (QThreadPoolPrivate::qtGuiInstance()): that pool is switched off (QT_NO_GUI_THREADPOOL), so
  // the parts run on the painting thread. KeepPaintingThreads (toolkit/qtfixes/paintthreads.cpp).
  // Pinned
  // by tests/e2e/process_limits.sh (without it, on Qt 6.8.2, vote hangs in a paint at ulimit -u 5
  // and SIGTERM does not end it) and tests/e2e/memory_limits.sh (the colour dialog never paints
  // at 128 MB).
  PaintThreads,
  // "start-room": Qt's start under a tight limit ends in no message of its own: a main thread's
  // stack under a hard limit of 88 KB overflows in FreeType at the first paint, and under an
  // address-space limit a bus thread it cannot start leaves it waiting for ever, a plug-in it
  // cannot map looks missing, and fontconfig and dialogs crash. The programs end at start with a
  // line of their own where the stack or the address space left is less than they need. The
  // address space on Qt 6.4.2 and 6.8.2 alike; the stack on 6.4.2 (6.8.2 paints under 64 KB,
  // and is held to the same least stack). platform::StackProblem and MemoryProblem. Pinned by
  // tests/e2e/process_limits.sh and tests/e2e/memory_limits.sh.
  StartRoom,
  // "scale-check": Qt applies QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS and QT_FONT_DPI without a
  // bound (0, -1 or nan leave no window for ever, 1000 a screen of one pixel and a 65376 x 65376
  // window; Qt 6.8.2 the same); the programs end with a line of their own for a value out of
  // bounds, and for a screen that at Qt's scale holds no window of theirs. ScaleProblem and
  // ScreenProblem in toolkit/widgets/startup.cpp. Pinned by tests/e2e/qt_scale_values.sh.
  ScaleCheck,
  // "legacy-titles": Qt 6.4.2 writes a window's legacy X11 title (WM_NAME) through Xlib in the
  // locale's character set from the title's UTF-8 (qstringToXTP in qxcbwindow.cpp), so under a
  // locale of another set (C, KOI8-R) it is mis-encoded, Cyrillic as Latin-1 pairs or as KOI8-R
  // segments of UTF-8 bytes; _NET_WM_NAME is right. Qt 6.8.2 writes it right under both; the
  // programs write WM_NAME again after Qt on either, as Latin-1 or compound text, the same
  // everywhere. platform::KeepLegacyTitlesRight. Pinned by tests/e2e/legacy_titles.sh, whose last
  // run (KOI8-R with it left out) says whether the running Qt still needs it.
  LegacyTitles,
  // "paste-guard": Qt's X11 clipboard asks the clipboard's owner for its data and waits for the
  // answer up to 5 s, three times for one paste (QXcbClipboard::waitForClipboardEvent), the
  // program frozen meanwhile; an owner that never answers froze it 15 s a paste. The programs ask
  // first, on a connection of their own, 200 ms at most, and give up a paste that gets no
  // answer. GuardPastes (toolkit/qtfixes/pasteguard.cpp). Pinned by tests/e2e/dead_clipboard.sh,
  // which
  // fails without it on Qt 6.4.2 and 6.8.2 alike.
  PasteGuard,
  // "designed-parts": Qt's Windows style (windowsvista, Qt 6.4.2; the same code in 6.8.2) draws
  // a tooltip as the visual style's, white with the theme's light grey text, whatever the
  // palette says, and a group box's frame from the theme's bitmap, which loses its bottom row at
  // a display scale of 125 %; both drawn as designed (pale yellow, black; a whole frame) on
  // Windows. platform::KeepDesignedParts. Pinned by tests/windows/tst_windowslook.cpp under Wine
  // at 100 % and 125 %. Nothing on Linux, where Fusion draws both as designed.
  DesignedParts,
};

// Whether `workaround` takes effect in this run.
bool WorkaroundOn(Workaround workaround);

// For tests: reads the switches again from the environment.
void ReadWorkaroundSwitches();
