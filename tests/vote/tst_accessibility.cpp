// What a screen reader finds in the tally console's windows: a name for every control, the
// answers spoken with their counts, the answer grid as a table, the windows as frames and dialogs.
#include <QAccessible>

#include "colorname.h"
#include "screenreader.h"
#include "vote_fixture.h"

using namespace votetest;

namespace {
QString SpokenName(QWidget* widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  return face ? face->text(QAccessible::Name) : QString();
}

QAccessibleInterface* Face(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget);
}

// The names and roles a screen reader finds below `widget`, one level down.
QStringList ChildNames(QWidget* widget) {
  QStringList names;
  QAccessibleInterface* face = Face(widget);
  for (int i = 0; i < face->childCount(); ++i) names << face->child(i)->text(QAccessible::Name);
  return names;
}

// Qt's own parts of a control (scroll bars, viewports) speak through the control.
bool IsQtInternal(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (w->objectName().startsWith(QStringLiteral("qt_"))) return true;
  return false;
}
}  // namespace

class TestAccessibility : public QObject {
  Q_OBJECT
 private slots:
  void init() { StartVote(); }
  void cleanup() { StopVote(); }

  void everyControlHasAName() {
    for (TForm* form : std::initializer_list<TForm*>{Form1, Form2, Form3}) {
      QStringList nameless;
      for (QWidget* child : form->findChildren<QWidget*>()) {
        if (!child->isVisibleTo(form) || IsQtInternal(child)) continue;
        if (SpokenName(child).trimmed().isEmpty())
          nameless << child->objectName() + " (" + child->metaObject()->className() + ")";
      }
      QVERIFY2(nameless.isEmpty(), qPrintable(form->objectName() + " " + nameless.join(", ")));
    }
  }

  void answerButtonsSpeakTheirCaptionAndCount() {
    QTest::mouseClick(Form1->AnswerButtons[2], Qt::LeftButton);
    QTest::mouseClick(Form1->AnswerButtons[2], Qt::LeftButton);
    QCOMPARE(SpokenName(Form1->AnswerButtons[1]), QString("Нет, голосов: 0"));
    QCOMPARE(SpokenName(Form1->AnswerButtons[2]), QString("Да, голосов: 2"));
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(Form1->Chart1);
    QCOMPARE(chart->text(QAccessible::Name), QString("Результаты голосования"));
    QCOMPARE(chart->text(QAccessible::Description), QString("Нет, голосов: 0; Да, голосов: 2"));
  }

  // Every key the operator counts with is answered by a short notification: the answer and its
  // new count, or what changed. The keyboard focus stays where it was.
  void keysAreAnnouncedWithoutMovingTheFocus() {
    struct Step {
      QWidget* window;
      int key;
      Qt::KeyboardModifiers modifiers;
      QString said;
    };
    ScreenReader reader;
    QVERIFY(WaitForActive(Form1));
    const std::vector<Step> tally = {
        {Form1, Qt::Key_Z, Qt::ControlModifier, "Нечего отменять"},
        {Form1, Qt::Key_5, Qt::NoModifier, "Ответа 5 нет"},
        {Form1, Qt::Key_0, Qt::KeypadModifier, "Ответа 10 нет"},
        {Form1, Qt::Key_2, Qt::NoModifier, "Да: 1"},
        {Form1, Qt::Key_2, Qt::NoModifier, "Да: 2"},
        {Form1, Qt::Key_1, Qt::KeypadModifier, "Нет: 1"},
        {Form1, Qt::Key_Z, Qt::ControlModifier, "Голос отменён. Нет: 0"},
        {Form1, Qt::Key_C, Qt::ControlModifier, "Диаграмма скопирована"},
        {Form1, Qt::Key_F11, Qt::NoModifier, "Полный экран"},
        {Form1, Qt::Key_B, Qt::NoModifier, "Показ затемнён"},
        {Form1, Qt::Key_2, Qt::NoModifier, "Да: 3"},
        {Form1, Qt::Key_Period, Qt::NoModifier, "Показ открыт"},
        {Form1, Qt::Key_Escape, Qt::NoModifier, "Обычный вид"},
    };
    auto run = [&reader](const std::vector<Step>& steps) {
      for (const Step& step : steps) {
        QWidget* focus = QApplication::focusWidget();
        reader.Clear();
        QTest::keyClick(step.window, Qt::Key(step.key), step.modifiers);
        QCOMPARE(Announced(reader), QStringList{step.said});
        QCOMPARE(QApplication::focusWidget(), focus);
      }
    };
    run(tally);

    QTest::keyClick(Form1, Qt::Key_Comma, Qt::ControlModifier);
    QVERIFY(WaitForActive(Form2));
    run({
        {Form2, Qt::Key_Plus, Qt::ControlModifier, "Ответов: 3"},
        {Form2, Qt::Key_Minus, Qt::ControlModifier, "Ответов: 2"},
        {Form2, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier, "Голоса обнулены"},
    });
    // The settings window being in front, it says them itself.
    QCOMPARE(Announcements(reader).value(0).window, Form2);

    // A correction is said once the dialog has closed.
    Form1->activateWindow();
    QVERIFY(WaitForActive(Form1));
    reader.Clear();
    {
      ModalAnswer answer([](QWidget* modal) {
        QVERIFY(modal == Form3);
        Form3->Edit1->SetText("12");
        Form3->BitBtn1->click();
      });
      QTest::keyClick(Form1, Qt::Key_2, Qt::ControlModifier);
      QVERIFY(answer.opened);
    }
    QCOMPARE(Announced(reader), QStringList{"Да: 12"});
  }

  // Panels are panels; what is hidden is not there for a screen reader; an answer without a
  // caption is said by its number.
  void rolesAndHiddenControls() {
    QCOMPARE(Face(Form1->Panel1)->role(), QAccessible::Pane);
    QCOMPARE(Face(Form1->Panel1)->text(QAccessible::Name), QString("Ответы"));
    QCOMPARE(Face(Form2->Panel1)->role(), QAccessible::Pane);
    // The template button and the eight idle answer buttons are hidden.
    QCOMPARE(ChildNames(Form1->Panel1), QStringList({"Нет, голосов: 0", "Да, голосов: 0"}));
    for (int i = 0; i < Face(Form1)->childCount(); ++i) {
      QAccessibleInterface* child = Face(Form1)->child(i);
      QCOMPARE(Face(Form1)->indexOfChild(child), i);
      QVERIFY2(!child->state().invisible, qPrintable(child->text(QAccessible::Name)));
    }

    QTest::mouseClick(Form2->SpeedButton1, Qt::LeftButton);
    Form2->StringGrid1->SetCell(0, 3, "   ");
    QCOMPARE(ChildNames(Form1->Panel1),
             QStringList({"Нет, голосов: 0", "Да, голосов: 0", "ответ 3, голосов: 0"}));
    const int index = Face(Form1->Panel1)->indexOfChild(Face(Form1->AnswerButtons[3]));
    QCOMPARE(index, 2);
  }

  // The correction dialog opens with the focus on OK, and OK shows it at once: drawn as it is
  // after Tab has gone round to it, unlike OK without the focus.
  void correctionDialogShowsItsFocusAtOnce() {
#ifdef _WIN32
    QSKIP("Wine without a window manager gives the dialog its focus some time after showing it");
#endif
    QVERIFY(WaitForActive(Form1));
    QImage atOpening, afterTabs, unfocused;
    {
      ModalAnswer answer([&](QWidget* modal) {
        QVERIFY(modal == Form3);
        QVERIFY(Form3->BitBtn1->hasFocus());
        atOpening = Form3->BitBtn1->grab().toImage();
        QTest::keyClick(Form3, Qt::Key_Tab);
        QTest::keyClick(Form3, Qt::Key_Tab);
        QVERIFY(Form3->BitBtn1->hasFocus());
        afterTabs = Form3->BitBtn1->grab().toImage();
        Form3->Edit1->setFocus();
        unfocused = Form3->BitBtn1->grab().toImage();
        Form3->close();
      });
      QTest::keyClick(Form1, Qt::Key_2, Qt::ControlModifier);
      QVERIFY(answer.opened);
    }
    QVERIFY(!atOpening.isNull());
    QVERIFY2(afterTabs != unfocused, "OK looks the same with and without the focus");
    QVERIFY2(atOpening == afterTabs, "no focus frame on OK at the dialog's opening");
  }

  void windowsAreAFrameAndTwoDialogsWithTheirTitles() {
    auto face = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w); };
    QCOMPARE(face(Form1)->role(), QAccessible::Window);
    QCOMPARE(face(Form1)->text(QAccessible::Name), QString("Голосование по вопросу:"));
    QCOMPARE(face(Form2)->role(), QAccessible::Dialog);
    QCOMPARE(face(Form2)->text(QAccessible::Name), QString("Настройки"));
    QCOMPARE(face(Form3)->role(), QAccessible::Dialog);
    QCOMPARE(face(Form3)->text(QAccessible::Name), QString("правка значения"));
  }

  // The answer grid read back as a screen reader reads it: a table of the answers under its
  // headings, each colour said by its name and its number, the current cell followed.
  void theAnswerGridIsATable() {
    ScreenReader reader;
    QTest::mouseClick(Form1->SpeedButton3, Qt::LeftButton);
    QVERIFY(WaitForActive(Form2));
    Form2->StringGrid1->SetCell(1, 2, "");
    Form2->StringGrid1->SetCell(1, 2, "16711680");
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(Form2->StringGrid1);
    QCOMPARE(grid->role(), QAccessible::Table);
    QCOMPARE(grid->text(QAccessible::Name), QString("Кнопки"));
    QAccessibleTableInterface* table = grid->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->columnCount(), 2);
    QCOMPARE(table->columnDescription(0), QString("Надпись на кнопке"));
    QCOMPARE(table->columnDescription(1), QString("Цвет графика"));
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), QString("Нет"));
    QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Name), QString("красный, 255"));
    QCOMPARE(table->cellAt(1, 0)->text(QAccessible::Name), QString("Да"));
    QCOMPARE(table->cellAt(1, 1)->text(QAccessible::Name), QString("синий, 16711680"));
    QCOMPARE(table->cellAt(1, 1)->tableCellInterface()->columnHeaderCells().front()->text(
                 QAccessible::Name),
             QString("Цвет графика"));

    // "+" brings a row whose empty colour cell draws red.
    reader.Clear();
    QTest::mouseClick(Form2->SpeedButton1, Qt::LeftButton);
    QVERIFY(!reader.Of(QAccessible::TableModelChanged, Form2->StringGrid1).isEmpty());
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->cellAt(2, 1)->text(QAccessible::Name), QString("красный"));
    QCOMPARE(table->cellAt(2, 0)->text(QAccessible::Name), QString());

    // The current cell, and its move by a key.
    Form2->StringGrid1->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(grid->focusChild(), table->cellAt(0, 0));
    QVERIFY(table->cellAt(0, 0)->state().focused);
    reader.Clear();
    QTest::keyClick(Form2->StringGrid1, Qt::Key_Down);
    const auto focus = reader.Of(QAccessible::Focus, Form2->StringGrid1);
    QCOMPARE(focus.size(), 1);
    QCOMPARE(focus.front().name, QString("Да"));
    QCOMPARE(grid->focusChild(), table->cellAt(1, 0));

    // A colour picked in the dialog changes what the cell says, and that is announced.
    reader.Clear();
    {
      ModalAnswer pick(PickColor(QColor(0, 128, 0)));
      QTest::keyClick(Form2->StringGrid1, Qt::Key_Right);
      QVERIFY(pick.opened);
    }
    const auto renamed = reader.Of(QAccessible::NameChanged, Form2->StringGrid1);
    QVERIFY(!renamed.isEmpty());
    QCOMPARE(renamed.back().name, QString("тёмно-зелёный, 32768"));
    QCOMPARE(table->cellAt(1, 1)->text(QAccessible::Name), QString("тёмно-зелёный, 32768"));
  }

  void colorNames_data() {
    QTest::addColumn<int>("color");
    QTest::addColumn<QString>("name");
    QTest::newRow("clRed") << int(clRed) << "красный";
    QTest::newRow("the start orange") << 33023 << "оранжевый";
    QTest::newRow("clYellow") << int(clYellow) << "жёлтый";
    QTest::newRow("clLime") << int(clLime) << "зелёный";
    QTest::newRow("clGreen") << int(clGreen) << "тёмно-зелёный";
    QTest::newRow("clBlue") << int(clBlue) << "синий";
    QTest::newRow("clNavy") << int(clNavy) << "тёмно-синий";
    QTest::newRow("clMoneyGreen") << int(clMoneyGreen) << "светло-зелёный";
    QTest::newRow("clBlack") << int(clBlack) << "чёрный";
    QTest::newRow("clWhite") << int(clWhite) << "белый";
    QTest::newRow("grey") << 0x808080 << "серый";
    QTest::newRow("cyan") << 0xFFFF00 << "голубой";
    QTest::newRow("magenta") << 0xFF00FF << "пурпурный";
    QTest::newRow("violet") << 0xFF0080 << "фиолетовый";
    QTest::newRow("brown") << 0x004080 << "коричневый";
    QTest::newRow("pink") << 0xC0C0FF << "светло-красный";
    QTest::newRow("out of range draws its low 24 bits") << -1 << "белый";
  }
  void colorNames() {
    QFETCH(int, color);
    QFETCH(QString, name);
    QCOMPARE(ColorName(color), name);
  }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
