#include "barseries.h"

#include "chart.h"
#include "sysutils.h"

TBarSeries::TBarSeries(TChart* owner) : QObject(owner) {}

TBarSeries::~TBarSeries() {
  // A series deleted by its owner (or by anyone) must not stay on a chart as a dangling pointer.
  if (chart_) chart_->Detach(this);
}

void TBarSeries::SetParentChart(TChart* chart) {
  if (chart == chart_) return;
  if (chart_) chart_->Detach(this);
  if (chart) chart->Attach(this);
}

void TBarSeries::Add(double value, const QString& label, TColor color) {
  points_.push_back({value, label, color});
  Changed();
}

QString TBarSeries::MarkText(int index) const {
  const Point& point = points_.at(index);
  return point.label.isEmpty() ? FormatFloatGrouped(point.value) : point.label;
}

void TBarSeries::SetMarksVisible(bool visible) {
  marksVisible_ = visible;
  Changed();
}

void TBarSeries::SetMarksFontSize(int points) {
  marksFontSize_ = points;
  Changed();
}

void TBarSeries::Changed() const {
  if (chart_) chart_->Invalidate();
}
