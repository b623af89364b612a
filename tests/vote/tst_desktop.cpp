// The tally console on a desktop: which window each window belongs to, a dark desktop palette,
// Qt's own dialogs in Russian, the question and captions too long for their place.
#include <QDialogButtonBox>
#include <QWindow>

#include "vote_fixture.h"

#include "sysutils.h"

using namespace votetest;

namespace {
// Starts the tally windows under a dark application palette and checks colours, window ownership,
// dialog labels and layout. The palette is set once, before the first window exists; after that
// each test and each data row gets freshly started windows. Luminance and Contrast turn the
// palette colours into the ratio the readability test compares with its limit. Tests that open a
// dialog create a ModalAnswer first, because its handler has to inspect and close the dialog while
// the call that opened it is still running.
double Luminance(const QColor& color) {
  // Undoes the sRGB gamma: the weights below hold only for linear light, so each channel is
  // converted before it is summed.
  auto channel = [](double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
         0.0722 * channel(color.blueF());
}

// The order of the colours doesn't matter, since the lighter one is always the numerator. Equal
// colours give 1, black on white gives 1.05 / 0.05 = 21, and the 0.05 keeps black from dividing by
// zero.
double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a dark desktop theme hands every program before it makes its first window.
QPalette DarkDesktop() {
  // Qt derives the remaining roles from these button and window colours; the text roles and the
  // base are then set explicitly so that they don't depend on that derivation.
  QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
  dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
  dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
  dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
  return dark;
}
}  // namespace

class TestDesktop : public QObject {
  Q_OBJECT
 private slots:
  // QtTest calls this once, ahead of the first init, so the dark palette is already in force when
  // StartVote creates the windows.
  void initTestCase() { QApplication::setPalette(DarkDesktop()); }
  void init() { StartVote(); }
  void cleanup() { StopVote(); }

  void everyTextIsReadableOnADarkDesktop() {
    QVERIFY(Contrast(Form1->Label1->palette().color(QPalette::WindowText),
                     Form1->palette().color(QPalette::Window)) >= 4.5);
    QCOMPARE(Form1->Label1->palette().color(QPalette::WindowText), ToQColor(clNavy));
    for (QWidget* window : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form2),
                            static_cast<QWidget*>(Form3)}) {
      QList<QWidget*> widgets = window->findChildren<QWidget*>();
      // findChildren returns descendants only, so the window itself has to be added to be checked
      // as well.
      widgets << window;
      // The question-colour swatch and its button show a colour, no text.
      widgets.removeAll(Form2->Panel1);
      widgets.removeAll(Form2->SpeedButton3);
      for (QWidget* widget : widgets) {
        const QPalette p = widget->palette();
        // Kept in a variable so that the bytes behind constData() live until the failure message
        // has been written.
        const QByteArray name = (window->windowTitle() + " / " + widget->objectName()).toUtf8();
        using R = QPalette::ColorRole;
        // Each text role is paired with the ground it is normally drawn on, and every pair must
        // reach 4.5, the WCAG AA minimum for text of normal size.
        for (auto [text, ground] :
             {std::pair{R::WindowText, R::Window}, {R::Text, R::Base}, {R::ButtonText, R::Button}})
          QVERIFY2(Contrast(p.color(text), p.color(ground)) >= 4.5, name.constData());
      }
    }
    // The face the windows were designed on, not the desktop's dark one.
    QVERIFY(Luminance(Form1->palette().color(QPalette::Window)) > 0.7);
    QCOMPARE(Form1->palette().color(QPalette::Window), BtnFaceColor());
  }

  void settingsAndCorrectionBelongToTheTallyWindow() {
    Form2->Show();
    QCOMPARE(Form2->windowHandle()->transientParent(), Form1->windowHandle());
    Form2->hide();
    ModalAnswer answer([](QWidget* modal) {
      QCOMPARE(modal, static_cast<QWidget*>(Form3));
      QCOMPARE(Form3->windowHandle()->transientParent(), Form1->windowHandle());
      Form3->SetModalResult(mrCancel);
    });
    // BarCentre counts bars from 0, so this is the bar of the first answer.
    QTest::mouseClick(Form1->Chart1, Qt::LeftButton, {}, BarCentre(0));
    QVERIFY(answer.opened);
  }

  void colourDialogBelongsToTheSettingsAndSpeaksRussian() {
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QStringList buttons;
    QWindow* transientParent = nullptr;
    ModalAnswer answer([&](QWidget* modal) {
      // Read inside the handler, while the dialog still has its window; the comparison waits until
      // the click has returned.
      transientParent = modal->windowHandle()->transientParent();
      for (QAbstractButton* button : modal->findChild<QDialogButtonBox*>()->buttons())
        buttons << button->text();
      static_cast<QDialog*>(modal)->reject();
    });
    QTest::mouseClick(Form2->SpeedButton3, Qt::LeftButton);
    QVERIFY(answer.opened);
    QCOMPARE(transientParent, Form2->windowHandle());
    QVERIFY2(buttons.contains("Отмена"), qPrintable(buttons.join(", ")));
  }

  void closeConfirmationBelongsToTheTallyWindowAndKeepsItsButtons() {
    QWindow* transientParent = nullptr;
    QStringList buttons;
    ModalAnswer answer([&](QWidget* modal) {
      transientParent = modal->windowHandle()->transientParent();
      for (QAbstractButton* button : static_cast<QMessageBox*>(modal)->buttons())
        buttons << button->text();
      // Answering No keeps Form1 open, so its window handle can still be compared below.
      ClickMessageButton(modal, "&No");
    });
    Form1->close();
    QVERIFY(answer.opened);
    QCOMPARE(transientParent, Form1->windowHandle());
    // The order of message box buttons depends on the platform's style, so both lists are compared
    // sorted.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"&No", "&Yes"}));
  }

  void tallyWindowKeepsRoomForItsControls() {
    // Far below the smallest size the window accepts: it has to stop at 400 by 300 or more, with
    // room for the chart and the button panel.
    Form1->resize(50, 40);
    QVERIFY(Form1->width() >= 400 && Form1->height() >= 300);
    QVERIFY(Form1->Chart1->height() >= 120);
    QVERIFY(Form1->Panel1->geometry().bottom() < Form1->height());
    while (AnswerCount() < 10) QTest::mouseClick(Form2->SpeedButton1, Qt::LeftButton);
    // With all ten slots in use at that smallest size, no caption may be cut, so the shown text
    // must equal the whole one.
    for (int i = 1; i <= 10; ++i)
      QCOMPARE(Form1->AnswerButtons[i]->ShownCaption(), Form1->AnswerButtons[i]->Caption());
  }

  void longQuestionAndCaptionsEndInAnEllipsis() {
    const QString question =
        "Какой из предложенных вариантов оформления зала кажется вам самым удачным?";
    Form2->Edit1->SetText(question);
    QVERIFY(Form1->Label1->text().endsWith(QChar(0x2026)));
    QCOMPARE(Form1->Label1->toolTip(), question);
    // Caption() keeps the whole question while text() holds the shortened form that is drawn; the
    // tooltip is filled only when something was cut.
    QCOMPARE(Form1->Label1->Caption(), question);
    Form2->Edit1->SetText("Кофе или чай?");
    QCOMPARE(Form1->Label1->text(), QString("Кофе или чай?"));
    QVERIFY(Form1->Label1->toolTip().isEmpty());

    Form2->StringGrid1->SetCell(0, 1, "Скорее нет, чем да");
    Form2->Edit3->SetText("24");
    while (AnswerCount() < 4) QTest::mouseClick(Form2->SpeedButton1, Qt::LeftButton);
    TSpeedButton* first = Form1->AnswerButtons[1];
    QVERIFY(first->ShownCaption().endsWith(QChar(0x2026)));
    // The shortened caption is measured in the button's own font, so the ellipsis has to fit as
    // well as the letters.
    QVERIFY(first->fontMetrics().horizontalAdvance(first->ShownCaption()) <= first->width());
    QCOMPARE(Form1->AnswerButtons[2]->ShownCaption(), QString("Да"));
  }

  // The default 30-point labels of many answers at the design size: each mark whole inside the
  // chart, clear of the legend and the title, and none over another. Where staggering finds a
  // mark no room, only that mark is drawn smaller, never below 8 points.
  void marksStayInsideTheChartAndApart_data() {
    QTest::addColumn<int>("answers");
    QTest::addColumn<int>("votes");    // -1: rising, 2 for the first answer, 4 for the next, ...
                                       // -2: large and different, 123,456,789 times the answer
    QTest::addColumn<bool>("shrunk");  // whether some marks are drawn smaller
    QTest::newRow("four answers, no votes") << 4 << 0 << false;
    QTest::newRow("five answers, even votes") << 5 << 3 << false;
    QTest::newRow("six answers, rising votes") << 6 << -1 << false;
    QTest::newRow("ten answers, even votes") << 10 << 12 << true;
    QTest::newRow("ten answers, large different votes") << 10 << -2 << true;
    QTest::newRow("ten answers at the 32-bit maximum") << 10 << 2147483647 << true;
  }
  void marksStayInsideTheChartAndApart() {
    QFETCH(int, answers);
    QFETCH(int, votes);
    QFETCH(bool, shrunk);
    while (AnswerCount() < answers) QTest::mouseClick(Form2->SpeedButton1, Qt::LeftButton);
    for (int i = 3; i <= answers; ++i) Form2->StringGrid1->SetCell(0, i, "Ответ " + IntToStr(i));
    // With -1 the third answer gets 6 votes. With -2 the tenth gets 1,234,567,890, which still
    // fits a 32-bit int.
    for (int i = 1; i <= answers; ++i)
      Form1->Answers[i].Votes = votes == -1 ? i * 2 : votes == -2 ? i * 123'456'789 : votes;
    Form1->ArrangeAnswerButtons();
    Form1->RebuildChart();
    if (qEnvironmentVariableIsSet("VM_SHOTS"))
      Form1->grab().save(qEnvironmentVariable("VM_SHOTS") +
                         QString("/marks-%1.png").arg(QTest::currentDataTag()));
    const TChart::Layout layout = Form1->Chart1->CurrentLayout();
    QCOMPARE(layout.markFonts.at(0).pointSize(), 30);
    const QRect chart(QPoint(0, 0), layout.size);
    // Only as wide as the title's text, not the whole strip, so a mark may stand beside a short
    // title without counting as covering it.
    const QRect title(layout.titleText.topLeft,
                      QSize(layout.titleText.width, layout.title.height()));
    std::vector<QRect> marks;
    int smaller = 0;
    for (const auto& bar : layout.bars) {
      QVERIFY2(!bar.mark.isEmpty(), "a mark is missing");
      QVERIFY2(chart.contains(bar.mark), "a mark runs past the chart's edge");
      QVERIFY2(!bar.mark.intersects(layout.legend), "the legend covers a mark");
      QVERIFY2(!bar.mark.intersects(title), "a mark covers the title");
      // Each mark is compared with those already collected, which covers every pair once: 45
      // comparisons for ten bars.
      for (const QRect& other : marks) QVERIFY2(!other.intersects(bar.mark), "marks overlap");
      marks.push_back(bar.mark);
      QVERIFY2(bar.markFont.pointSize() >= 8, "a mark is drawn too small to read");
      QVERIFY2(bar.mark.contains(
                   QRect(bar.markText.topLeft, QSize(bar.markText.width, bar.mark.height() - 4))),
               "a mark's text runs past its box");
      QVERIFY(bar.markFont.pointSize() <= 30);
      QCOMPARE(bar.markFont.family(), layout.markFonts.at(0).family());
      if (bar.markFont.pointSize() < 30) ++smaller;
    }
    // Checked in both directions: the rows marked false must keep every mark at 30 points, and the
    // rows marked true must shrink at least one.
    QCOMPARE(smaller > 0, shrunk);
    QVERIFY2(smaller < answers, "every mark was drawn smaller");
  }
};

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
