#pragma once
// One bar series: its points (value, label, colour) in order of adding and its marks' settings.
// It draws nothing itself; the chart it is attached to lays it out and paints it.
#include <QObject>
#include <QString>
#include <QVector>

#include "graphics.h"

class TChart;

class TBarSeries : public QObject {
  Q_OBJECT

 public:
  // Owned by `owner` (its QObject parent); not on any chart until SetParentChart.
  explicit TBarSeries(TChart* owner);
  ~TBarSeries() override;

  // Appends the series to `chart`'s series list (leaving its former chart first); nullptr detaches.
  void SetParentChart(TChart* chart);
  TChart* ParentChart() const { return chart_; }

  void Add(double value, const QString& label, TColor color);
  int Count() const { return static_cast<int>(points_.size()); }
  double Value(int index) const { return points_.at(index).value; }
  QString Label(int index) const { return points_.at(index).label; }
  TColor Color(int index) const { return points_.at(index).color; }
  // The label, or for an empty label the value as "#,##0.###".
  QString MarkText(int index) const;

  void SetMarksVisible(bool visible);
  bool MarksVisible() const { return marksVisible_; }
  // The typed size is kept as given; drawing brings it into the drawable range.
  void SetMarksFontSize(int points);
  int MarksFontSize() const { return marksFontSize_; }

 private:
  friend class TChart;  // the chart clears chart_ when it lets go of the series
  struct Point {
    double value;
    QString label;
    TColor color;
  };
  void Changed() const;

  TChart* chart_ = nullptr;
  QVector<Point> points_;
  bool marksVisible_ = true;
  int marksFontSize_ = 8;
};
