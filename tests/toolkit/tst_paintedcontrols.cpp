#include <QDir>
#include <QtTest>

#include "handlererrors.h"
#include "paintedcontrols.h"
#include "pictures.h"
#include "picturescale_p.h"

namespace {
// Left half red, right half blue; bottom-left pixel (the key when transparent) red.
QImage TwoHalves() {
  QImage image(20, 10, QImage::Format_RGB32);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) image.setPixel(x, y, x < 10 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
  return image;
}

// A smooth picture with detail in both directions, large enough for Qt to share its work out.
QImage Gradient(QSize size, QImage::Format format) {
  QImage image(size, format);  // filled pixel by pixel: a conversion would start Qt's pool
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      image.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), (x ^ y) & 0x3F));
  return image;
}

// Parts of a picture of `size` of every shape: the whole, a row of odd width, the last column,
// all but the edges.
std::vector<QRect> PartsOf(QSize to) {
  return {QRect(QPoint(), to), QRect(to.width() / 3, to.height() / 4, (to.width() + 1) / 2, 1),
          QRect(to.width() - 1, 0, 1, to.height()),
          QRect(1, 1, std::max(1, to.width() - 2), std::max(1, to.height() - 2))};
}

int ThreadsOfTheProcess() {
  return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The parent is painted green, so anything left unpainted by the control shows green.
struct Scene {
  QWidget parent;
  Scene() {
    parent.resize(200, 100);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::green);
    parent.setPalette(palette);
    parent.setAutoFillBackground(true);
  }
  QImage Shot() { return parent.grab().toImage(); }
};
}  // namespace

class TestPaintedControls : public QObject {
  Q_OBJECT
 private slots:
  void stretchedPictureFillsTheControl() {
    Scene scene;
    auto* image = new TImage(&scene.parent);
    image->setGeometry(10, 10, 100, 50);
    image->SetPicture(TwoHalves());
    image->SetStretch(true);
    const QImage shot = scene.Shot();
    QCOMPARE(shot.pixel(12, 58), qRgb(255, 0, 0));
    QCOMPARE(shot.pixel(107, 12), qRgb(0, 0, 255));
    QCOMPARE(shot.pixel(111, 30), qRgb(0, 255, 0));
  }

  void unstretchedPictureKeepsItsSize() {
    Scene scene;
    auto* image = new TImage(&scene.parent);
    image->setGeometry(10, 10, 100, 50);
    image->SetPicture(TwoHalves());
    const QImage shot = scene.Shot();
    QCOMPARE(shot.pixel(25, 15), qRgb(0, 0, 255));
    QCOMPARE(shot.pixel(35, 15), qRgb(0, 255, 0));
  }

  void opaqueUnlessTransparent_data() {
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QRgb>("keyPixelShows");
    QTest::newRow("default draws the key colour") << false << qRgb(255, 0, 0);
    QTest::newRow("transparent lets the parent through") << true << qRgb(0, 255, 0);
  }
  void opaqueUnlessTransparent() {
    QFETCH(bool, transparent);
    QFETCH(QRgb, keyPixelShows);
    Scene scene;
    auto* image = new TImage(&scene.parent);
    QVERIFY(!image->Transparent());
    image->setGeometry(0, 0, 40, 20);
    image->SetStretch(true);
    image->SetPicture(TwoHalves());
    image->SetTransparent(transparent);
    const QImage shot = scene.Shot();
    QCOMPARE(shot.pixel(2, 2), keyPixelShows);
    QCOMPARE(shot.pixel(35, 2), qRgb(0, 0, 255));
  }

  void keepsItsOwnCopyOfThePicture() {
    Scene scene;
    auto* image = new TImage(&scene.parent);
    image->setGeometry(0, 0, 20, 10);
    QImage source = TwoHalves();
    image->SetPicture(source);
    source.fill(Qt::black);
    QCOMPARE(scene.Shot().pixel(2, 2), qRgb(255, 0, 0));
  }

  // Qt's smooth scaling and its large conversions wait on a pool of threads, which never start
  // when address space is short: the program would hang in a paint. Pictures are made ready on
  // the painting thread alone.
  void picturesAreDrawnWithoutOtherThreads() {
    const int threads = ThreadsOfTheProcess();
    Scene scene;
    scene.parent.resize(1200, 900);
    auto* background = new TImage(&scene.parent);
    background->setGeometry(0, 0, 1200, 900);
    background->SetStretch(true);
    background->SetPicture(Gradient({1000, 700}, QImage::Format_RGB32));
    auto* keyed = new TImage(&scene.parent);
    keyed->setGeometry(0, 0, 900, 700);
    keyed->SetStretch(true);
    keyed->SetTransparent(true);
    keyed->SetPicture(Gradient({1100, 800}, QImage::Format_ARGB32));
    auto* plain = new TImage(&scene.parent);
    plain->setGeometry(0, 0, 800, 600);
    plain->SetPicture(Gradient({800, 600}, QImage::Format_RGB888));
    scene.Shot();
    QCOMPARE(ThreadsOfTheProcess(), threads);
  }

  // Like Qt's own smooth scaling, within a few levels, shrinking and growing.
  void scaledPictureIsSmooth_data() {
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    QTest::newRow("shrunk") << QSize(400, 300) << QSize(123, 77);
    QTest::newRow("grown") << QSize(41, 41) << QSize(200, 150);
    QTest::newRow("shrunk across, grown down") << QSize(300, 20) << QSize(50, 90);
    QTest::newRow("to one pixel") << QSize(64, 64) << QSize(1, 1);
  }
  void scaledPictureIsSmooth() {
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    const QImage picture = Gradient(from, QImage::Format_RGB32);
    const QImage ours = ScalePicture(picture, to);
    const QImage qts = picture.scaled(to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(ours.size(), to);
    QCOMPARE(ours.format(), QImage::Format_RGB32);
    int worst = 0;
    for (int y = 0; y < to.height(); ++y)
      for (int x = 0; x < to.width(); ++x) {
        const QRgb a = ours.pixel(x, y), b = qts.pixel(x, y);
        worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b))});
      }
    QVERIFY2(worst <= 12, qPrintable(QString("differs by up to %1 levels").arg(worst)));
    QVERIFY(ScalePicture(picture, QSize(0, 5)).isNull());
    QVERIFY(ScalePicture(QImage(), to).isNull());
  }

  // The parts a scaler draws make up the whole scaled picture, pixel for pixel, at any size and
  // for parts of any shape (odd widths, single rows and columns, the edges).
  void scaledPartsMakeUpTheWhole_data() {
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    QTest::newRow("grown, the entry screen") << QSize(800, 600) << QSize(1920, 1080);
    QTest::newRow("shrunk") << QSize(400, 300) << QSize(123, 77);
    QTest::newRow("shrunk across, grown down") << QSize(300, 20) << QSize(51, 90);
    QTest::newRow("one source pixel") << QSize(1, 1) << QSize(7, 3);
    QTest::newRow("a hundred to one") << QSize(2500, 40) << QSize(3, 41);
  }
  void scaledPartsMakeUpTheWhole() {
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    const QImage picture = Gradient(from, QImage::Format_RGB32);
    const QImage whole = ScalePicture(picture, to);
    QCOMPARE(whole.size(), to);
    const PictureScaler scaler(picture, to);
    QVERIFY(!scaler.IsNull());
    for (const QRect& part : PartsOf(to)) {
      QImage drawn(part.size(), QImage::Format_RGB32);
      QVERIFY(scaler.Draw(part, drawn));
      QCOMPARE(drawn, whole.copy(part));
    }
    QImage small(2, 2, QImage::Format_RGB32);
    QVERIFY(!scaler.Draw(QRect(QPoint(), to), small));                // too small to hold it
    QVERIFY(!scaler.Draw(QRect(QPoint(-1, 0), QSize(1, 1)), small));  // outside the picture
    // Many small weights, each rounded up: one colour stays that colour.
    QImage flat(QSize(294, 3), QImage::Format_RGB32);
    flat.fill(qRgb(200, 100, 50));
    QCOMPARE(ScalePicture(flat, QSize(1, 3)).pixel(0, 1), qRgb(200, 100, 50));
  }

  // Every instruction set's steps give the reference's pixels, whole and in parts: whichever a
  // user's processor takes, the picture is the one the frames were recorded with. A set this
  // build or processor lacks is skipped, not passed.
  void scalerPathsAgree_data() {
    QTest::addColumn<int>("path");
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    const std::pair<const char*, ScalePath> paths[] = {{"SSE2", ScalePath::Sse2},
                                                       {"AVX2", ScalePath::Avx2}};
    const std::pair<QSize, QSize> sizes[] = {{{800, 600}, {1920, 1080}}, {{400, 300}, {123, 77}},
                                             {{300, 20}, {51, 90}},      {{1, 1}, {7, 3}},
                                             {{2500, 40}, {3, 41}},      {{37, 29}, {38, 30}},
                                             {{640, 480}, {641, 2}},     {{5, 4}, {13, 9}},
                                             {{100, 60}, {257, 61}},     {{800, 600}, {3840, 2160}},
                                             {{2, 2}, {2, 1000}}};
    for (const auto& [name, path] : paths)
      for (const auto& [from, to] : sizes)
        QTest::addRow("%s, %dx%d to %dx%d", name, from.width(), from.height(), to.width(),
                      to.height())
            << int(path) << from << to;
  }
  void scalerPathsAgree() {
    QFETCH(int, path);
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    if (!ScalePathAvailable(ScalePath(path)))
      QSKIP("this build or processor has no such instruction set");
    const QImage picture = Gradient(from, QImage::Format_RGB32);
    const PictureScaler scaler(picture, to);
    QVERIFY(!scaler.IsNull());
    QImage reference(to, QImage::Format_RGB32);
    QVERIFY(DrawScaledPart(scaler, QRect(QPoint(), to), reference, ScalePath::Scalar));
    for (const QRect& part : PartsOf(to)) {
      QImage drawn(part.size(), QImage::Format_RGB32);
      QVERIFY(DrawScaledPart(scaler, part, drawn, ScalePath(path)));
      QCOMPARE(drawn, reference.copy(part));
    }
  }

  // The scaler takes the fastest path there is, and the reference is always there.
  void scalerTakesTheFastestPath() {
    QVERIFY(ScalePathAvailable(ScalePath::Scalar));
    const ScalePath fastest = FastestScalePath();
    QVERIFY(ScalePathAvailable(fastest));
    for (ScalePath path : {ScalePath::Avx2, ScalePath::Sse2})
      if (ScalePathAvailable(path)) QVERIFY(int(fastest) >= int(path));
    const QImage picture = Gradient({83, 61}, QImage::Format_RGB32);
    const PictureScaler scaler(picture, {200, 150});
    QImage drawn(200, 150, QImage::Format_RGB32), fastestDrawn = drawn;
    QVERIFY(scaler.Draw(QRect(0, 0, 200, 150), drawn));
    QVERIFY(DrawScaledPart(scaler, QRect(0, 0, 200, 150), fastestDrawn, fastest));
    QCOMPARE(drawn, fastestDrawn);
  }

  // A background drawn without a stretched copy looks the same as one drawn from its copy, also
  // where only a part of it is repainted.
  void backgroundWithoutCopyLooksTheSame() {
    Scene kept, scaled;
    QImage shots[2];
    int i = 0;
    for (Scene* scene : {&kept, &scaled}) {
      auto* image = new TImage(&scene->parent);
      image->setGeometry(7, 3, 190, 95);  // offset in the window, as in any child
      image->SetStretch(true);
      image->SetPicture(Gradient({83, 61}, QImage::Format_RGB32));
      image->SetKeepsStretchedCopy(scene == &kept);
      shots[i++] = scene->Shot();
    }
    QCOMPARE(shots[1], shots[0]);
    QImage part(200, 100, QImage::Format_RGB32);
    part.fill(Qt::black);
    scaled.parent.render(&part, QPoint(37, 11), QRegion(37, 11, 51, 29));
    QCOMPARE(part.copy(37, 11, 51, 29), shots[0].copy(37, 11, 51, 29));
  }

  void shapeFillsWithoutOutline() {
    Scene scene;
    auto* shape = new TShape(&scene.parent);
    shape->setGeometry(10, 10, 30, 20);
    shape->SetBrushColor(Qt::yellow);
    const QImage shot = scene.Shot();
    QCOMPARE(shot.pixel(10, 10), qRgb(255, 255, 0));
    QCOMPARE(shot.pixel(39, 29), qRgb(255, 255, 0));
    QCOMPARE(shot.pixel(40, 30), qRgb(0, 255, 0));
  }

  void shapeRemembersANegativeWidthAndDrawsNothing() {
    Scene scene;
    auto* shape = new TShape(&scene.parent);
    shape->setGeometry(10, 10, 30, 20);
    shape->SetWidth(-1024);
    QCOMPARE(shape->Width(), -1024);
    QCOMPARE(shape->width(), 0);
    QCOMPARE(scene.Shot().pixel(12, 12), qRgb(0, 255, 0));
    shape->resize(50, 20);  // sized some other way: the width is what is drawn
    QCOMPARE(shape->Width(), 50);
  }

  void bevelIsALoweredOutline() {
    Scene scene;
    auto* bevel = new TBevel(&scene.parent);
    bevel->setGeometry(10, 10, 50, 18);
    const QImage shot = scene.Shot();
    const QRgb dark = bevel->palette().color(QPalette::Dark).rgb();
    const QRgb light = bevel->palette().color(QPalette::Light).rgb();
    QCOMPARE(shot.pixel(30, 10), dark);
    QCOMPARE(shot.pixel(10, 20), dark);
    QCOMPARE(shot.pixel(30, 27), light);
    QCOMPARE(shot.pixel(59, 20), light);
    QCOMPARE(shot.pixel(30, 20), qRgb(0, 255, 0));
  }

  void missingPictureIsAnErrorOrBlank() {
    bool thrown = false;
    try {
      LoadPicture(QStringLiteral(":/no/such.jpg"), TPictureKind::Jpeg);
    } catch (const ToolkitError& e) {
      thrown = !e.message.isEmpty();
    }
    QVERIFY(thrown);
    QVERIFY(LoadPictureOrBlank(QStringLiteral(":/no/such.bmp"), TPictureKind::Bitmap).isNull());
  }
};

QTEST_MAIN(TestPaintedControls)
#include "tst_paintedcontrols.moc"
