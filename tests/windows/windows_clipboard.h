#pragma once
// The clipboard as another Windows program reads it: through the Win32 clipboard, not Qt's own
// copy of what it put there.
#include <windows.h>

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstring>

namespace wintest {

// The clipboard's data in `format`, as its bytes; empty when it holds none.
inline QByteArray ClipboardBytes(UINT format) {
  QByteArray bytes;
  if (!OpenClipboard(nullptr)) return bytes;
  if (HANDLE data = GetClipboardData(format)) {
    if (const void* at = GlobalLock(data)) {
      bytes = QByteArray(static_cast<const char*>(at), qsizetype(GlobalSize(data)));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return bytes;
}

// CF_DIB's bitmap as a picture: the header and pixels of a .bmp file without its file header.
inline QImage DibPicture(const QByteArray& dib) {
  if (dib.size() < qsizetype(sizeof(BITMAPINFOHEADER))) return {};
  BITMAPINFOHEADER info;
  std::memcpy(&info, dib.constData(), sizeof info);
  quint32 colours =
      info.biClrUsed ? info.biClrUsed : (info.biBitCount <= 8 ? 1u << info.biBitCount : 0u);
  quint32 masks = info.biCompression == BI_BITFIELDS ? 12 : 0;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfSize = DWORD(sizeof file + dib.size());
  file.bfOffBits = DWORD(sizeof file + info.biSize + masks + colours * 4);
  QByteArray bmp(reinterpret_cast<const char*>(&file), sizeof file);
  bmp += dib;
  return QImage::fromData(bmp, "BMP");
}

inline QString ClipboardText() {
  const QByteArray bytes = ClipboardBytes(CF_UNICODETEXT);
  return QString::fromWCharArray(reinterpret_cast<const wchar_t*>(bytes.constData()),
                                 bytes.size() / qsizetype(sizeof(wchar_t)))
      .section(QChar(0), 0, 0);
}

// Empties the clipboard, so that what is there after is what the program put.
inline bool EmptyTheClipboard() {
  return OpenClipboard(nullptr) && EmptyClipboard() && CloseClipboard();
}

}  // namespace wintest
