#pragma once
// What differs between the systems the programs run on, behind one small interface. Each system
// has one file that implements all of it (platform_linux.cpp, platform_windows.cpp); the build
// takes the one for its target, and no other code asks which system it runs on.
#include <QMargins>
#include <QtGlobal>

namespace platform {

// Whether `bytes` of address space can be had at once, reserved and given back without being
// touched: the memory probe for a window's back buffer.
bool MemoryAvailable(qint64 bytes);

// The frame the window system is about to put round a framed top-level window that it has not
// framed yet, for placing the window before it is mapped. None where nothing frames windows, or
// where the platform reports a window's real frame from the start.
QMargins FrameEstimate();

}  // namespace platform
