// The desktop's logout while votes are counted: the session manager's commit-data request, as Qt
// hands it over, asks the tally window's question; No cancels the logout and keeps the program
// and its counts, Yes ends the program as a confirmed close does. A session manager that grants
// no interaction gets no question and no cancellation.
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qsessionmanager_p.h>
#include <QtGui/qpa/qplatformsessionmanager.h>

#include "vote_fixture.h"

using namespace votetest;

namespace {
// Stands in for the platform's session manager and notes what the program told it.
class RecordingSessionManager : public QPlatformSessionManager {
 public:
  explicit RecordingSessionManager(bool interaction)
      : QPlatformSessionManager(QStringLiteral("test"), QStringLiteral("key")),
        interaction_(interaction) {}
  bool allowsInteraction() override { return interaction_; }
  void cancel() override { cancelled = true; }
  bool cancelled = false;

 private:
  bool interaction_;
};

// The recorder in the application's session manager while it lives.
class SessionManagerSwap {
 public:
  explicit SessionManagerSwap(QPlatformSessionManager* stand_in)
      : d_(static_cast<QSessionManagerPrivate*>(
            QObjectPrivate::get(QGuiApplicationPrivate::instance()->session_manager))),
        original_(d_->platformSessionManager) {
    d_->platformSessionManager = stand_in;
  }
  ~SessionManagerSwap() { d_->platformSessionManager = original_; }

 private:
  QSessionManagerPrivate* d_;
  QPlatformSessionManager* original_;
};
}  // namespace

class TestLogout : public QObject {
  Q_OBJECT
 private slots:
  void init() { StartVote(); }
  void cleanup() { StopVote(); }

  void logoutAsksAndNoKeepsTheCounts_data() {
    QTest::addColumn<bool>("interaction");
    QTest::addColumn<QString>("answer");  // empty: no question expected
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<bool>("ended");
    QTest::newRow("No") << true << "&No" << true << false;
    QTest::newRow("Yes") << true << "&Yes" << false << true;
    QTest::newRow("no interaction granted") << false << QString() << false << false;
  }
  void logoutAsksAndNoKeepsTheCounts() {
    QFETCH(bool, interaction);
    QFETCH(QString, answer);
    QFETCH(bool, cancelled);
    QFETCH(bool, ended);
    RecordingSessionManager recorder(interaction);
    SessionManagerSwap swap(&recorder);
    for (const Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_2}) QTest::keyClick(Form1, key);
    QObject context;
    QString asked;
    bool endedByLogout = true;
    QList<int> countsAfter;
    QTimer::singleShot(0, &context, [&] {
      {
        ModalAnswer reply([&](QWidget* modal) {
          asked = qobject_cast<QMessageBox*>(modal)->text();
          ClickMessageButton(modal, answer);
        });
        QGuiApplicationPrivate::instance()->commitData();
      }
      // Still running: the window and its counts are there, and a close with Yes ends it. A
      // program the logout ended has left its loop before this runs.
      QTimer::singleShot(0, &context, [&] {
        endedByLogout = false;
        countsAfter = {Form1->Answers[1].Votes, Form1->Answers[2].Votes};
        QVERIFY(Form1->isVisible());
        ModalAnswer yes([](QWidget* modal) { ClickMessageButton(modal, QStringLiteral("&Yes")); });
        Form1->close();
      });
    });
    QTimer::singleShot(5000, &context, [] { QCoreApplication::exit(1); });  // only if it failed
    QCOMPARE(Application.Run(), 0);
    QCOMPARE(asked, answer.isEmpty() ? QString() : QStringLiteral("Закрыть программу?"));
    QCOMPARE(recorder.cancelled, cancelled);
    QCOMPARE(endedByLogout, ended);
    if (!ended) QCOMPARE(countsAfter, (QList<int>{1, 2}));
    QVERIFY(!Form1);
  }
};

QTEST_MAIN(TestLogout)
#include "tst_logout.moc"
