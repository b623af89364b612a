// The start every fuzz target shares: QFont and Qt's image readers want a GUI application, on the
// offscreen platform. It gets none of the fuzzer's flags, so it can take none of them away.
#include <QByteArray>
#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char* args[] = {(*argv)[0], nullptr};
  static QGuiApplication app(argc, args);
  return 0;
}
