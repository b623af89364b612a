// The start-up's check that the painting threads can start, on Windows, when the system refuses
// the event the threads wait at: the check says no, and closes no handle it never had. The
// system's refusal is made by pointing this executable's imports of CreateEventW and CloseHandle
// at stand-ins for the while.
#include <windows.h>

#include <QtTest>
#include <cstring>

#include "platform.h"

namespace {

// Points this executable's import of `name` at `replacement`; returns what it pointed at.
void* ReplaceImport(const char* name, void* replacement) {
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       library->Name; ++library) {
    const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(
        base + (library->OriginalFirstThunk ? library->OriginalFirstThunk : library->FirstThunk));
    auto* entries = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++entries) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* named =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(named->Name), name) != 0) continue;
      DWORD protection = 0;
      VirtualProtect(&entries->u1.Function, sizeof entries->u1.Function, PAGE_READWRITE,
                     &protection);
      void* was = reinterpret_cast<void*>(entries->u1.Function);
      entries->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
      VirtualProtect(&entries->u1.Function, sizeof entries->u1.Function, protection, &protection);
      return was;
    }
  }
  return nullptr;
}

using CloseHandleFunction = BOOL(WINAPI*)(HANDLE);
CloseHandleFunction realCloseHandle = nullptr;
int nullCloses = 0;

HANDLE WINAPI RefusedEvent(LPSECURITY_ATTRIBUTES, BOOL, BOOL, LPCWSTR) {
  SetLastError(ERROR_NO_SYSTEM_RESOURCES);
  return nullptr;
}

BOOL WINAPI CountedClose(HANDLE handle) {
  if (!handle) {
    ++nullCloses;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return realCloseHandle(handle);
}

}  // namespace

class TestWindowsThreads : public QObject {
  Q_OBJECT
 private slots:
  void withoutTheEventTheThreadsAreRefusedAndNoNullHandleIsClosed() {
    QVERIFY(platform::ThreadsCanStart(2, platform::kThreadStack));
    void* realCreateEvent = ReplaceImport("CreateEventW", reinterpret_cast<void*>(&RefusedEvent));
    realCloseHandle = reinterpret_cast<CloseHandleFunction>(
        ReplaceImport("CloseHandle", reinterpret_cast<void*>(&CountedClose)));
    QVERIFY(realCreateEvent && realCloseHandle);
    const bool started = platform::ThreadsCanStart(2, platform::kThreadStack);
    ReplaceImport("CreateEventW", realCreateEvent);
    ReplaceImport("CloseHandle", reinterpret_cast<void*>(realCloseHandle));
    QVERIFY(!started);
    QCOMPARE(nullCloses, 0);
    // With the system's own functions back, the threads start again.
    QVERIFY(platform::ThreadsCanStart(2, platform::kThreadStack));
  }
};

QTEST_GUILESS_MAIN(TestWindowsThreads)
#include "tst_windowsthreads.moc"
