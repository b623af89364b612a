/*
 * Gives the question and the chart their common look, and supplies the black cover that can hide
 * them. The question is aligned to the top and the chart to the remaining client area. The cover
 * follows its window through an event filter, so whoever uses it only has to show or hide it.
 */
#include "resultsview.h"

#include <QEvent>

#include "align.h"
#include "graphics.h"

namespace vote {

void DefineQuestion(TLabel* label) {
  label->setObjectName(QStringLiteral("Label1"));
  label->SetSpokenFallback(QStringLiteral("Вопрос"));
  label->SetLabelFont(PixelFont(QStringLiteral("Tahoma"), 32, true));
  label->SetFontSize(24);
  label->SetFontColor(ToQColor(clNavy));
  label->SetCentered(true);
  SetAlign(label, TAlign::Top);
  label->SetAutoSize(true);
  label->SetEllipsis(true);
}

void DefineResultsChart(TChart* chart) {
  chart->setObjectName(QStringLiteral("Chart1"));
  chart->setAccessibleName(QStringLiteral("Результаты голосования"));
  QFont titleFont = PixelFont(QStringLiteral("Arial"), 19);
  chart->SetTitle(QStringLiteral("Результаты голосования"), titleFont, clBlue);
  chart->SetChart3DPercent(30);
  chart->SetView3D(315, 360, 0);
  chart->SetGradient(true, clMoneyGreen);
  chart->SetBackWallColor(clWhite);
  chart->SetLeftWallSize(2);
  chart->SetBottomWallSize(1);
  chart->SetLegendColorWidth(20);
  chart->SetLegendDividingLines(true);
  chart->SetLegendFont(PixelFont(QStringLiteral("Arial"), 21), clBlack);
  chart->SetTopAxisLabelsFont(PixelFont(QStringLiteral("Arial"), 11), clGreen);
  chart->SetAnimatedZoom(true);
  SetAlign(chart, TAlign::Client);
}

}  // namespace vote

namespace vote {

BlackCover::BlackCover(QWidget* window) : QWidget(window) {
  setObjectName(QStringLiteral("BlackCover"));
  // A plain child widget paints no background of its own; without this the controls would show
  // through.
  setAutoFillBackground(true);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  black.setColor(QPalette::WindowText, Qt::white);  // it shows no text; kept readable all the same
  setPalette(black);
  // Hidden explicitly, since Qt otherwise shows a child together with its parent.
  hide();
  window->installEventFilter(this);
}

// Runs while the cover is hidden too, so it already has the right size when shown. Raising it
// again puts it above siblings created after it.
bool BlackCover::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
    setGeometry(parentWidget()->rect());
    raise();
  }
  // The event is passed on, so the window still handles its own resize and show.
  return QWidget::eventFilter(watched, event);
}

}  // namespace vote
