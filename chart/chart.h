#pragma once
// The bar chart widget: holds its bar series, lays them out in 3-D with marks, value axis and
// legend, raises OnClickSeries for a press on a bar and zooms by dragging. It keeps no data of
// its own beyond the series, the zoom and its last layout; it does no other axes or series kinds.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

#include "barseries.h"
#include "chartlayout.h"
#include "chartlook.h"
#include "chartpaint.h"
#include "graphics.h"

class QVariantAnimation;

class TChart : public QWidget {
  Q_OBJECT

 public:
  using BarGeometry = ::BarGeometry;
  using Layout = ChartLayout;

  explicit TChart(QWidget* parent);
  ~TChart() override;

  const QList<TBarSeries*>& SeriesList() const { return series_; }
  // Takes every series off the chart and deletes it at once.
  void ClearSeriesList();

  void SetLegendVisible(bool visible);
  bool LegendVisible() const { return look_.legendVisible; }
  // The typed size is kept as given; drawing brings it into the drawable range.
  void SetLegendFontSize(int points);
  int LegendFontSize() const { return look_.legendFontSize; }

  void SetTitle(const QString& text, const QFont& font, TColor color);
  void SetChart3DPercent(int percent);
  void SetView3D(int elevation, int rotation, int perspective);
  // From white at the top to `endColor` at the bottom; hidden, the background is the face colour.
  void SetGradient(bool visible, TColor endColor);
  void SetBackWallColor(TColor color);
  void SetLeftWallSize(int size);
  void SetBottomWallSize(int size);
  void SetLegendColorWidth(int width);
  void SetLegendDividingLines(bool visible);
  // The font's size becomes the legend font size.
  void SetLegendFont(const QFont& font, TColor color);
  void SetTopAxisLabelsFont(const QFont& font, TColor color);
  void SetAnimatedZoom(bool animated);

  // Raised for a press of any mouse button on a bar; valueIndex is the bar's 0-based point index.
  // The handler may delete the series or open a modal dialog.
  std::function<void(TChart* sender, TBarSeries* series, int valueIndex, Qt::MouseButton button,
                     Qt::KeyboardModifiers shift, int x, int y)>
      OnClickSeries;

  // The layout that paints and hit-tests use: laid out when first asked for after a change and
  // kept until the next change (of the series, the look, the zoom or the size), which the
  // reference does not outlive.
  const Layout& CurrentLayout() const;
  // 0-based point index of the bar under `p`, or -1.
  int BarAt(const QPoint& p) const;

  bool IsZoomed() const { return zoom_.has_value(); }
  // Zooms into the pixel rectangle `rect` of the plot, as a drag down and right does.
  void ZoomRect(const QRect& rect);
  void UndoZoom();
  // A left drag on the plot is under way; its rubber band is RubberBand().
  bool IsDragging() const { return dragging_; }
  QRect RubberBand() const;
  bool IsZoomAnimating() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class TBarSeries;  // attaches and detaches itself, and invalidates the layout
  void Attach(TBarSeries* series);
  void Detach(TBarSeries* series);
  void SetLook(const std::function<void(ChartLook&)>& change);
  // Changes come in bursts (a rebuild replaces the series and adds every point): the repaint
  // they need is worked out once, after the burst, against what the screen shows.
  void Invalidate();
  void UpdateChanged();
  // Raises OnClickSeries for the bar under `p`; false when there is none.
  bool ClickBar(QMouseEvent* event);
  void ShowView(const std::optional<ViewWindow>& target);
  std::optional<ViewWindow> ShownView() const;

  QList<TBarSeries*> series_;
  ChartLook look_;
  mutable std::optional<Layout> layout_;
  mutable ShapedTexts shaped_;      // for layouts; cleared on a font or style change
  TextImages textImages_;           // for paints
  std::optional<Layout> onScreen_;  // what the last requested repaint shows; none: unknown
  bool updatePending_ = false;
  bool animatedZoom_ = false;

  std::optional<ViewWindow> zoom_;  // nullopt: the automatic view
  // While a zoom animates, the view moves from animFrom_ to animTo_.
  QVariantAnimation* animation_ = nullptr;
  ViewWindow animFrom_, animTo_;

  bool dragging_ = false;
  QPoint dragOrigin_, dragPoint_;
};
