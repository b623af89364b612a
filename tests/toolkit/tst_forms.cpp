// The window layer: start-up order, suppressed events while a definition is filled, the handler
// guard and its error box, modal showing, closing, alignment, and the controls' own behaviour.
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include "controls.h"
#include "forms.h"
#include "handlererrors.h"
#include "modal.h"
#include "settle.h"

namespace {
// Kept at file level because the form constructors install handlers that write here, before a test
// could hand them anything. init() empties it, so a test sees just its own events.
struct Trace {
  QStringList events;
};
Trace trace;

class FirstForm;
class SecondForm;
// CreateForm fills these in by reference, and handlers read them while forms are being created.
// cleanup() expects both to be null again once the forms are destroyed.
FirstForm* First = nullptr;
SecondForm* Second = nullptr;

class FirstForm : public TForm {
 public:
  FirstForm() {
    Edit = new TEdit(this);
    // Installed before SetText on purpose: an event raised during construction would show up as an
    // extra entry in the trace.
    Edit->OnChange = [this] { trace.events << "change:" + Edit->Text(); };
    Edit->SetText("set by the definition");  // raises nothing
    // Looks at the other form's reference, so the trace shows how far start-up had got when this
    // handler ran.
    OnCreate = [] {
      trace.events << QString("create first, second is %1").arg(Second ? "set" : "unset");
    };
    OnResize = [] { trace.events << "resize"; };
  }
  TEdit* Edit;
};

class SecondForm : public TForm {
 public:
  // A form that can end its own modal showing: the click on Ok sets mrOk, which ShowModal then
  // returns.
  SecondForm() {
    OnCreate = [] {
      trace.events << QString("create second, reference %1").arg(Second ? "set" : "unset");
    };
    Ok = new TBitBtn(this);
    Ok->OnClick = [this] { SetModalResult(mrOk); };
  }
  TBitBtn* Ok;
};

}  // namespace

class TestForms : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls init() before a test function and cleanup() after it, once per data row, so
  // tests start without forms and with an empty trace.
  void init() {
    trace = {};
    Application.Initialize();
  }
  void cleanup() {
    Application.DestroyForms();
    QVERIFY(!First && !Second);
    // A window a test makes itself must be gone by now as well, which is why such windows are
    // locals of their test.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
  }

  // The exact comparison also proves silence: a "change:" entry from the constructor's SetText, or
  // a "resize" entry, would make the list longer. The first form created becomes the main form,
  // and creating does not show it.
  void referencesAreSetBeforeCreationHandlersRun() {
    Application.CreateForm(First);
    Application.CreateForm(Second);
    QCOMPARE(trace.events,
             (QStringList{"create first, second is unset", "create second, reference set"}));
    QCOMPARE(Application.MainForm(), static_cast<TForm*>(First));
    QVERIFY(!First->isVisible() && !Second->isVisible());
  }

  void changesByProgramRaiseTheChangeEventOnceCreated() {
    Application.CreateForm(First);
    First->Edit->SetText("later");
    QTest::keyClicks(First->Edit, "!");
    // mid(1) drops the "create first" entry. Text set by the program and text typed by the user
    // raise the event alike, once each here.
    QCOMPARE(trace.events.mid(1), (QStringList{"change:later", "change:later!"}));
  }

  void anEscapedErrorEndsOnlyThatHandler() {
    Application.CreateForm(First);
    QString shown;
    // The answer has to be in place before the text is set: SetText runs the throwing handler, and
    // the error box holds up that call until it is dismissed.
    ModalAnswer first([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      shown = box->windowTitle() + "|" + box->text() + "|" + QString::number(box->icon());
      box->accept();
    });
    // The message has no full stop, and the box is expected to add one. The second error below
    // already ends in one and must not get another.
    First->Edit->OnChange = [] { throw std::runtime_error("Index out of bounds"); };
    First->Edit->SetText("x");
    QCOMPARE(shown, ApplicationTitle() + "|Index out of bounds.|" +
                        QString::number(QMessageBox::Critical));
    // Closes the box instead of accepting it; SetText must return either way. This handler throws
    // the toolkit's own error type, which takes the same route to a box.
    ModalAnswer second([&](QWidget* modal) {
      shown = static_cast<QMessageBox*>(modal)->text();
      modal->close();
    });
    First->Edit->OnChange = [] { throw ToolkitError{"Ends with a dot."}; };
    First->Edit->SetText("y");
    QCOMPARE(shown, QString("Ends with a dot."));
  }

  void programTitleIsTheExecutableNameCapitalised() {
    // Derived from the executable's file name, so renaming the test program changes the expected
    // text.
    QCOMPARE(ApplicationTitle(), QString("Tst_forms"));
  }

  void showModalReturnsTheResult() {
    Application.CreateForm(First);
    Application.CreateForm(Second);
    // ShowModal blocks, so the answer is set up first and runs while the window is modal. Its
    // click goes through Ok->OnClick to SetModalResult(mrOk), which ends the showing.
    ModalAnswer ok([](QWidget*) { QTest::mouseClick(Second->Ok, Qt::LeftButton); });
    QCOMPARE(Second->ShowModal(), int(mrOk));
    QVERIFY(!Second->isVisible());
    // The same form is shown modally a second time, so the first result must not linger: closing
    // it without a choice gives mrCancel.
    ModalAnswer close([](QWidget* modal) { modal->close(); });
    QCOMPARE(Second->ShowModal(), int(mrCancel));
  }

  // First is created first and is therefore the main form, which makes Second the one that may be
  // closed without further effect.
  void closingAWindowThatIsNotMainOnlyHidesIt() {
    Application.CreateForm(First);
    Application.CreateForm(Second);
    Second->Show();
    Second->close();
    QVERIFY(!Second->isVisible());
    QVERIFY(Second);  // not destroyed
  }

  void closeActionNoneKeepsTheWindow() {
    Application.CreateForm(First);
    // The handler receives the action by reference and changes it. None refuses the close, so
    // close() returns false and the window stays visible.
    First->OnClose = [](TCloseAction& action) { action = TCloseAction::None; };
    First->Show();
    QVERIFY(!First->close());
    QVERIFY(First->isVisible());
  }

  void alignedChildrenFillTheirParent() {
    Application.CreateForm(First);
    auto* top = new TLabel(First);
    SetAlign(top, TAlign::Top);
    top->SetAutoSize(true);
    auto* client = new QWidget(First);
    SetAlign(client, TAlign::Client);
    auto* bottom = new TPanel(First);
    // Alignment to the bottom keeps the height of 110 and replaces the width of 10 with the
    // form's.
    bottom->resize(10, 110);
    SetAlign(bottom, TAlign::Bottom);
    First->Show();
    First->resize(500, 400);
    // The panel takes the last 110 of 400 pixels, so it starts at 290. The client gets what lies
    // between the label's bottom and 290.
    QCOMPARE(bottom->geometry(), QRect(0, 290, 500, 110));
    QCOMPARE(client->geometry(), QRect(0, top->height(), 500, 290 - top->height()));
    top->SetFontSize(40);  // a taller label pushes the client down
    // No events are processed between the font change and this check, so the children must be
    // realigned within SetFontSize itself.
    QCOMPARE(client->y(), top->height());
    First->resize(3, 2);  // smaller than the panel: the client gets no height, never a negative one
    // A height of 2 less the panel's 110 would be negative, and the client's height is held at 0
    // instead.
    QCOMPARE(client->height(), 0);
  }

  void labelShowsCarriageReturnsAsLineBreaksAndCutsHugeTexts() {
    Application.CreateForm(First);
    auto* label = new TLabel(First);
    label->SetCaption("Для вывода \r итогов \rнажмите");
    QCOMPARE(label->text(), QString("Для вывода \n итогов \nнажмите"));
    const QString huge(200000, u'Ж');
    label->SetCaption(huge);
    // Caption() gives back the full 200000 characters; what is cut is the drawn text, whose limit
    // includes the ellipsis at its end.
    QCOMPARE(label->Caption(), huge);
    QCOMPARE(label->text().size(), kMaxDrawnChars);
    QVERIFY(label->text().endsWith(QChar(0x2026)));
  }

  void speedButtonGlyphKeyColourIsTransparentAndClicksCount() {
    Application.CreateForm(First);
    auto* button = new TSpeedButton(First);
    button->resize(60, 20);
    // This format has no alpha channel, so the transparency checked below has to come from
    // SetGlyph. One blue pixel in the magenta shows that other colours stay opaque.
    QImage glyph(40, 40, QImage::Format_RGB32);
    glyph.fill(Qt::magenta);
    glyph.setPixel(20, 20, qRgb(0, 0, 255));
    button->SetGlyph(glyph);
    const QImage shown = button->Glyph().toImage();
    QCOMPARE(qAlpha(shown.pixel(0, 39)), 0);
    QCOMPARE(qAlpha(shown.pixel(20, 20)), 255);
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    int clicks = 0;
    button->OnClick = [&] { ++clicks; };
    First->Show();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks, 1);
    button->SetFontSize(2147483647);
    // The size asked for is remembered as given, while the font used for drawing is capped. grab()
    // then paints the button with the capped font.
    QCOMPARE(button->FontSize(), 2147483647);
    QVERIFY(button->font().pointSize() == kMaxDrawnPoints);
    QVERIFY(!button->grab().isNull());
  }

  // A button the keyboard reached keeps its press when another window takes the keyboard before
  // the release (a late activation): the click still counts, as it does for a button without focus.
  void aHeldClickSurvivesTheFocusLeaving() {
    Application.CreateForm(First);
    Application.CreateForm(Second);
    auto* button = new TSpeedButton(First);
    button->resize(40, 20);
    // A speed button takes no focus by default, so this test has to switch keyboard focus on.
    button->setFocusPolicy(Qt::TabFocus);
    int clicks = 0;
    button->OnClick = [&] { ++clicks; };
    First->Show();
    // A widget has focus only while its window is active, so the activation must be waited for
    // before the focus is set and checked.
    QVERIFY(QTest::qWaitForWindowActive(First));
    button->setFocus(Qt::TabFocusReason);
    QVERIFY(button->hasFocus());
    QTest::mousePress(button, Qt::LeftButton);
    Second->Show();
    QVERIFY(QTest::qWaitForWindowActive(Second));
    QVERIFY(!button->hasFocus());
    // The mouse press is still held although the focus has gone to the other window; releasing it
    // must raise the one click.
    QVERIFY(button->isDown());
    QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(clicks, 1);
    // Without the pointer, a focus leaving still lets go of a press made by the keyboard.
    First->Show();
    QVERIFY(QTest::qWaitForWindowActive(First));
    button->setFocus(Qt::TabFocusReason);
    QTest::keyPress(button, Qt::Key_Space);
    QVERIFY(button->isDown());
    Second->Show();
    QVERIFY(QTest::qWaitForWindowActive(Second));
    // The space bar's press is dropped together with the focus, and the click count stays at 1
    // because a dropped press is not a click.
    QVERIFY(!button->isDown());
    QCOMPARE(clicks, 1);
  }

  // The question-colour swatch: a flat button over a coloured panel.
  void flatButtonLetsTheColourBeneathShowInEveryState() {
    Application.CreateForm(First);
    auto* panel = new TPanel(First);
    SetBounds(panel, 10, 10, 30, 27);
    panel->SetColor(QColor(0, 0, 128));
    auto* button = new TSpeedButton(panel);
    // The button covers x from 0 to 24 in the panel, so (24, 12) lies on its right edge and (12,
    // 12) in its middle. Those two points tell an outline from a filled face.
    SetBounds(button, 0, 0, 25, 25);
    button->SetFlat(true);
    QCursor::setPos(1000, 700);  // away from the button
    First->Show();
    QVERIFY(QTest::qWaitForWindowExposed(First));
    const QRgb navy = qRgb(0, 0, 128);
    // The panel is grabbed rather than the button, so the picture includes the colour that shows
    // through.
    auto look = [&] { return panel->grab().toImage(); };
    auto outlined = [&](const QImage& image) {
      return image.pixel(24, 12) != navy;
    };  // its right edge

    QImage image = look();
    QCOMPARE(image.pixel(12, 12), navy);
    QVERIFY(!outlined(image));  // at rest a flat button draws nothing of its own

    // The enter event is sent by hand, so the hover state does not depend on moving a real
    // pointer.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(button, &enter);
    image = look();
    QCOMPARE(image.pixel(12, 12), navy);
    QVERIFY(outlined(image));  // under the pointer: an outline only

    button->setDown(true);
    image = look();
    QCOMPARE(image.pixel(12, 12), navy);
    QVERIFY(outlined(image));
    button->setDown(false);

    // Hidden with the pointer on it, the window comes back without the hover outline.
    First->hide();
    // The test sends no leave event, so hiding and showing the window must be enough to clear the
    // hover state.
    First->Show();
    QVERIFY(QTest::qWaitForWindowExposed(First));
    image = look();
    QCOMPARE(image.pixel(12, 12), navy);
    QVERIFY(!outlined(image));
  }

  void captionsTooLongEndInAnEllipsis() {
    Application.CreateForm(First);
    First->resize(300, 200);
    auto* button = new TSpeedButton(First);
    SetBounds(button, 0, 0, 80, 40);
    button->SetCaption("Да");
    QCOMPARE(button->ShownCaption(), QString("Да"));
    button->SetCaption("Безусловно да, и ещё раз да");
    // The start of the caption is kept and the cut falls at the end. ShownCaption() is the text as
    // drawn for a width of 80.
    QVERIFY(button->ShownCaption().endsWith(QChar(0x2026)));
    QVERIFY(button->ShownCaption().startsWith("Безусл"));

    auto* label = new TLabel(First);
    // Aligned to the top, the label takes the form's width, so resizing the form decides whether
    // its text fits.
    SetAlign(label, TAlign::Top);
    label->SetAutoSize(true);
    label->SetEllipsis(true);
    label->SetCaption("Короткий вопрос");
    QCOMPARE(label->text(), QString("Короткий вопрос"));
    QVERIFY(!label->Elided() && label->toolTip().isEmpty());
    const QString question = "Какой из двадцати предложенных вариантов кажется вам самым удачным?";
    label->SetCaption(question);
    QVERIFY(label->Elided());
    QVERIFY(label->text().endsWith(QChar(0x2026)));
    // When the text is cut, the whole question stays within reach through the tooltip and the
    // accessible name.
    QCOMPARE(label->toolTip(), question);
    QCOMPARE(label->accessibleName(), question);
    First->Show();
    QVERIFY(QTest::qWaitForWindowExposed(First));
    // Checked before and after showing, since the layout done on showing must not bring the long
    // text back.
    QVERIFY(label->Elided());
    First->resize(1000, 200);  // room enough: whole again, no tooltip
    QCOMPARE(label->text(), question);
    QVERIFY(!label->Elided() && label->toolTip().isEmpty());
  }

  void aWindowBelongsToItsPopupParent() {
    Application.CreateForm(First);
    Application.CreateForm(Second);
    Second->SetBorderStyle(TBorderStyle::ToolWindow);
    Second->SetPopupParent(First);
    First->Show();
    Second->Show();
    QVERIFY(Second->windowHandle());
    // The link between native windows can be read only once both exist, hence the two Show calls
    // first. It runs one way: First has no parent.
    QCOMPARE(Second->windowHandle()->transientParent(), First->windowHandle());
    QVERIFY(!First->windowHandle()->transientParent());
  }

  void aFixedSizeWindowIsNotMaximised() {
    Application.CreateForm(First);
    First->SetBorderStyle(TBorderStyle::ToolWindow);
    First->SetDesignBounds(100, 100, 201, 55);
    First->Show();
    QVERIFY(QTest::qWaitForWindowExposed(First));
    First->setWindowState(Qt::WindowMaximized);  // as a title bar's maximise button asks
    // The window system may answer a change of state later, so the test waits for it to be undone
    // and then checks that the size of 201 x 55 came back.
    QTRY_COMPARE(First->windowState(), Qt::WindowNoState);
    QCOMPARE(First->size(), QSize(201, 55));
  }

  void aBorderlessWindowIsNamedByTheProgramTitle() {
    Application.CreateForm(First);
    First->SetCaption("Form1");
    First->SetBorderStyle(TBorderStyle::None);
    // The caption and the window's title are kept apart: without a border the title is the
    // program's, and the caption returns as title with the border.
    QCOMPARE(First->Caption(), QString("Form1"));
    QCOMPARE(First->windowTitle(), ApplicationTitle());
    First->SetBorderStyle(TBorderStyle::Sizeable);
    QCOMPARE(First->windowTitle(), QString("Form1"));
  }

  // client is the window without its frame, frame is what surrounds it (left, top, right, bottom),
  // and fitted is the client rectangle expected back.
  void fitIntoArea_data() {
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<bool>("sizeable");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("fitted");
    QTest::addColumn<QRect>("area");
    // On 1366 x 768 unless a row says otherwise; openbox's frame, and a thick one (a usual frame
    // at a scale factor of 2).
    const QMargins none, openbox(1, 20, 1, 5), thick(8, 56, 8, 8);
    const QRect screen(0, 0, 1366, 768), atScale2(0, 0, 683, 384);
    const QSize small(200, 150);
    QTest::newRow("fits: stays where defined") << QRect(188, 116, 696, 480) << none << true << small
                                               << QRect(188, 116, 696, 480) << screen;
    QTest::newRow("fits with its frame: stays where defined")
        << QRect(189, 136, 688, 453) << openbox << true << small << QRect(189, 136, 688, 453)
        << screen;
    // Moved by just enough: 1366 - 696 = 670 across and 768 - 480 = 288 down.
    QTest::newRow("past the right and bottom: moved in")
        << QRect(900, 500, 696, 480) << none << true << small << QRect(670, 288, 696, 480)
        << screen;
    QTest::newRow("above and left of the area: moved in")
        << QRect(-50, -20, 300, 200) << none << false << small << QRect(0, 0, 300, 200) << screen;
    QTest::newRow("larger, sizeable: made to fit")
        << QRect(188, 116, 1600, 900) << none << true << small << QRect(0, 0, 1366, 768) << screen;
    // A fixed window keeps its size even when it is larger than the area, so its top left corner
    // wins and the rest hangs over.
    QTest::newRow("larger, fixed: title bar and left edge kept on the screen")
        << QRect(188, 116, 1600, 900) << none << false << small << QRect(0, 0, 1600, 900) << screen;
    // The minimum of 1400 beats the area's 1366, so the width shrinks from 1600 to 1400 and no
    // further.
    QTest::newRow("not below the minimum size")
        << QRect(0, 0, 1600, 300) << none << true << QSize(1400, 200) << QRect(0, 0, 1400, 300)
        << screen;
    QTest::newRow("client at the top: the title bar brought onto the screen")
        << QRect(0, 0, 688, 453) << openbox << true << small << QRect(1, 20, 688, 453) << screen;
    // 20 + 760 + 5 is more than 768, so the height becomes 768 - 25 = 743 and the top moves to 20.
    // The left edge already fits and stays at 189.
    QTest::newRow("frame too tall: made shorter, title bar on the screen")
        << QRect(189, 136, 688, 760) << openbox << true << small << QRect(189, 20, 688, 743)
        << screen;
    QTest::newRow("frame too wide: made narrower, left edge on the screen")
        << QRect(189, 136, 1366, 453) << openbox << true << small << QRect(1, 136, 1364, 453)
        << screen;
    // The frame is taken off the area first: 683 - 16 = 667 wide and 384 - 64 = 320 high, placed
    // at the frame's left and top margins.
    QTest::newRow("too big at scale 2 (683 x 384): the whole frame inside")
        << QRect(4, 28, 688, 453) << thick << true << small << QRect(8, 56, 667, 320) << atScale2;
    QTest::newRow("too big at scale 2, fixed: title bar and left edge inside")
        << QRect(4, 28, 688, 493) << thick << false << small << QRect(8, 56, 688, 493) << atScale2;
    // 768 - 910 leaves a negative height, so the minimum of 150 applies. The client starts at 900
    // because its frame's top edge is put at 0.
    QTest::newRow("margins larger than the area: no smaller than the minimum, title bar inside")
        << QRect(100, 100, 300, 200) << QMargins(10, 900, 10, 10) << true << small
        << QRect(100, 900, 300, 150) << screen;
    QTest::newRow("negative sizes and margins count as none")
        << QRect(QPoint(-20, -30), QSize(-5, -7)) << QMargins(-4, -28, -4, -4) << true
        << QSize(-1, -1) << QRect(0, 0, 0, 0) << screen;
    // The size is raised to 200 x 150 before placing, then 1366 - 200 - 1 = 1165 and 768 - 150 - 5
    // = 613.
    QTest::newRow("zero size past the far corner: the minimum size, moved in")
        << QRect(1400, 800, 0, 0) << openbox << true << small << QRect(1165, 613, 200, 150)
        << screen;
    // The coordinates are about a billion either way, to catch int overflow in the sums of
    // position, size and margins.
    QTest::newRow("positions far out stay defined")
        << QRect(1 << 30, -(1 << 30), 100, 100) << openbox << false << small
        << QRect(1265, 20, 100, 100) << screen;
  }

  void fitIntoArea() {
    QFETCH(QRect, client);
    QFETCH(QMargins, frame);
    QFETCH(bool, sizeable);
    QFETCH(QSize, minimum);
    QFETCH(QRect, fitted);
    QFETCH(QRect, area);
    QCOMPARE(FitIntoArea(client, frame, area, sizeable, minimum), fitted);
    // A zero-sized area (a screen not yet known) places nothing.
    QCOMPARE(FitIntoArea(client, frame, QRect(), sizeable, minimum), client);
  }

  void aWindowIsShownInsideTheScreen() {
    Application.CreateForm(First);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    First->setMinimumSize(200, 150);
    First->move(area.right() - 100, area.bottom() - 100);
    // Wider than the screen by 300, so it has to be both narrowed and moved; the height of 400 is
    // expected to survive.
    First->resize(area.width() + 300, 400);
    First->Show();
    QVERIFY(QTest::qWaitForWindowExposed(First));
    QVERIFY(area.contains(First->frameGeometry()));
    QCOMPARE(First->height(), 400);  // only what did not fit changed
  }

  void aWindowMovedByTheUserStaysUntilShownAgain() {
    Application.CreateForm(First);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    First->move(area.right() - 50, area.top() + 10);
    First->resize(300, 200);
    First->Show();
    QVERIFY(QTest::qWaitForWindowExposed(First));
    QVERIFY(area.contains(First->frameGeometry()));
    // The user's own move, partly off the screen, is not undone.
    const QPoint off(area.right() - 100, area.bottom() - 100);
    First->move(off);
    QVERIFY(testwait::Settle());  // the move reported back by the platform, and what it set off
    // Compared after the events have settled, so that a correction arriving late would be caught
    // as well.
    QCOMPARE(First->pos(), off);
    // Shown again, it is brought back.
    First->hide();
    First->Show();
    QVERIFY(QTest::qWaitForWindowExposed(First));
    QVERIFY(area.contains(First->frameGeometry()));
    QCOMPARE(First->size(), QSize(300, 200));
  }

  void qtsOwnWindowsAreKeptInsideToo() {
    // A window of Qt's own (a dialog with its children already made), kept inside once however
    // often it is asked for.
    QWidget window;
    new QLabel("a child", &window);
    // Asked for before the window has its size, position or native window; the placing happens
    // when it is shown.
    KeepInsideScreen(&window);
    KeepInsideScreen(&window);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    window.resize(300, 200);
    window.move(area.right() - 50, area.bottom() - 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(area.contains(window.frameGeometry()));
    // The label and one further object: the second call must not add another child.
    QCOMPARE(window.findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
  }

  void aFullScreenWindowIsLeftAlone() {
    Application.CreateForm(First);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    First->SetBorderStyle(TBorderStyle::None);
    First->SetCoversScreen(true);
    First->Show();
    QVERIFY(QTest::qWaitForWindowExposed(First));
    // Compared with the screen's full geometry, not the available area that the other windows are
    // fitted into.
    QCOMPARE(First->geometry(), screen);
  }
};

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
