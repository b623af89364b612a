// What the picture control's straight-into-the-buffer painting relies on in Qt's raster painting
// of widgets (directpaint_p.h lists it): each test fails when one condition stops holding, and
// the cases where a condition does not hold must turn the path off.
#include <qpa/qplatformbackingstore.h>
#include <QBackingStore>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QtTest>

#include "directpaint_p.h"
#include "paintedcontrols.h"
#include "pictures.h"

namespace {
// A smooth picture with detail in both directions.
QImage Gradient(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      image.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), (x ^ y) & 0x3F));
  return image;
}

// Notes, at each paint, what DirectTarget finds and the painter's clip; where it finds a target,
// writes its whole paint region in `colour` straight into it.
class Probe : public QWidget {
 public:
  using QWidget::QWidget;
  QRgb colour = qRgb(10, 200, 30);
  int paints = 0;
  bool direct = false;
  QPoint offset;
  QRegion region, clip;

 protected:
  void paintEvent(QPaintEvent* event) override {
    ++paints;
    QPainter painter(this);
    QPoint at;
    QImage* target = directpaint::DirectTarget(painter, &at);
    direct = target != nullptr;
    region = event->region();
    clip = painter.paintEngine()->systemClip();
    if (!target) return;
    offset = at;
    for (const QRect& r : event->region())
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
          reinterpret_cast<QRgb*>(target->scanLine(y + at.y()))[x + at.x()] = colour;
  }
};

// The window's buffer as it would be flushed to the screen.
QImage Buffer(QWidget& window) { return window.backingStore()->handle()->toImage(); }

bool AllOf(const QImage& image, const QRect& area, QRgb colour) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if ((image.pixel(x, y) | 0xFF000000u) != (colour | 0xFF000000u)) return false;
  return true;
}
}  // namespace

class TestDirectPaint : public QObject {
  Q_OBJECT
 private slots:
  // A child widget paints into its window's buffer, an unshared 32-bit image, at its offset in
  // the window, clipped to its paint region; what it writes there is what the window shows.
  void childPaintsStraightIntoTheWindowsBuffer() {
    QWidget window;
    window.resize(320, 200);
    auto* box = new QWidget(&window);
    box->setGeometry(5, 6, 300, 180);
    auto* probe = new Probe(box);
    probe->setGeometry(37, 11, 120, 70);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(probe->paints > 0);
    QVERIFY2(probe->direct, "widgets no longer paint into an image the path can write");
    QCOMPARE(probe->offset, QPoint(42, 17));
    QCOMPARE(probe->clip, probe->region.translated(probe->offset));
    QVERIFY(AllOf(Buffer(window), QRect(42, 17, 120, 70), probe->colour));

    // A part repainted: only that part is written, the rest keeps what it had.
    probe->colour = qRgb(200, 20, 90);
    const int before = probe->paints;
    probe->update(QRect(10, 20, 30, 15));
    QTRY_VERIFY(probe->paints > before);
    QVERIFY(probe->direct);
    QCOMPARE(probe->clip, probe->region.translated(probe->offset));
    const QImage buffer = Buffer(window);
    QVERIFY(AllOf(buffer, QRect(52, 37, 30, 15), probe->colour));
    QVERIFY(AllOf(buffer, QRect(42, 17, 10, 70), qRgb(10, 200, 30)));
  }

  // Where a condition does not hold the path is off: a scaled device, a translucent or
  // blending painter, a painter that scales or moves by part of a pixel.
  void pathOffWhereAConditionFails_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("device pixel ratio 2") << "ratio";
    QTest::newRow("opacity") << "opacity";
    QTest::newRow("composition") << "composition";
    QTest::newRow("scaled") << "scaled";
    QTest::newRow("part of a pixel") << "part";
  }
  void pathOffWhereAConditionFails() {
    QFETCH(QString, how);
    QImage image(100, 80, QImage::Format_RGB32);
    image.fill(Qt::black);
    if (how == "ratio") image.setDevicePixelRatio(2);
    QPainter painter(&image);
    if (how == "opacity") painter.setOpacity(0.5);
    if (how == "composition") painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    if (how == "scaled") painter.scale(2, 2);
    if (how == "part") painter.translate(0.5, 0);
    QPoint offset;
    QCOMPARE(directpaint::DirectTarget(painter, &offset), nullptr);
  }

  // A painter on an image or a pixmap, moved by whole pixels, paints into an image that is
  // its own while it paints: one shared before painting began is copied first, so what is
  // written straight into the target lands in what was painted, never in the copy.
  void targetIsWhatThePainterPaints_data() {
    QTest::addColumn<bool>("pixmap");
    QTest::newRow("image") << false;
    QTest::newRow("pixmap") << true;
  }
  void targetIsWhatThePainterPaints() {
    QFETCH(bool, pixmap);
    QImage image(100, 80, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QImage shared = image;
    QPixmap picture = QPixmap::fromImage(image);
    QPainter painter;
    QVERIFY(pixmap ? painter.begin(&picture) : painter.begin(&image));
    painter.translate(7, 9);
    QPoint offset;
    QImage* target = directpaint::DirectTarget(painter, &offset);
    QVERIFY(target);
    QCOMPARE(offset, QPoint(7, 9));
    reinterpret_cast<QRgb*>(target->scanLine(9))[7] = qRgb(1, 2, 3);
    painter.fillRect(QRect(1, 0, 1, 1), Qt::white);  // the painter's own drawing after it
    painter.end();
    const QImage painted = pixmap ? picture.toImage() : image;
    QCOMPARE(painted.pixel(7, 9), qRgb(1, 2, 3));
    QCOMPARE(painted.pixel(8, 9), qRgb(255, 255, 255));
    QCOMPARE(shared.pixel(7, 9), qRgb(0, 0, 0));
  }

  // A large paint shared with a second thread gives the pixels one thread gives, each area in
  // its place and nothing outside the areas touched.
  void sharedPaintMatchesOneThread() {
    const QSize size(700, 420);
    static_assert(700LL * 420 >= directpaint::kSharedPaintPixels);
    const PictureScaler scaler(Gradient({160, 90}), size);
    QVERIFY(!scaler.IsNull());
    const QImage reference = ScalePicture(Gradient({160, 90}), size);
    QImage target(size + QSize(20, 10), QImage::Format_RGB32);
    target.fill(Qt::black);
    const std::vector<QRect> areas = {QRect(0, 0, 700, 300), QRect(0, 300, 350, 120),
                                      QRect(351, 301, 349, 119)};
    QVERIFY(directpaint::ScaleInto(scaler, areas, target, QPoint(13, 4)));
    QImage expected(target.size(), QImage::Format_RGB32);
    expected.fill(Qt::black);
    {
      QPainter painter(&expected);
      for (const QRect& area : areas)
        painter.drawImage(area.topLeft() + QPoint(13, 4), reference, area);
    }
    QCOMPARE(target, expected);
  }

  // The picture control in a window large enough for a second thread: what reaches the
  // window's buffer is the scaled picture, whole and after a part is repainted.
  void backgroundInTheWindowsBufferIsThePicture() {
    QWidget window;
    window.resize(700, 440);
    auto* image = new TImage(&window);
    image->setGeometry(3, 5, 690, 430);
    image->SetStretch(true);
    image->SetKeepsStretchedCopy(false);
    const QImage picture = Gradient({83, 61});
    image->SetPicture(picture);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage reference = ScalePicture(picture, image->size());
    QTRY_COMPARE(Buffer(window).copy(image->geometry()).convertToFormat(QImage::Format_RGB32),
                 reference);
    window.backingStore()->beginPaint(QRect(0, 0, 700, 440));
    QPainter(window.backingStore()->paintDevice()).fillRect(image->geometry(), Qt::magenta);
    window.backingStore()->endPaint();
    image->repaint(QRect(100, 50, 211, 97));
    const QImage buffer = Buffer(window).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(buffer.copy(QRect(103, 55, 211, 97)), reference.copy(QRect(100, 50, 211, 97)));
    QVERIFY(AllOf(buffer, QRect(3, 5, 97, 430), qRgb(255, 0, 255)));  // left of the part
  }
};

QTEST_MAIN(TestDirectPaint)
#include "tst_directpaint.moc"
