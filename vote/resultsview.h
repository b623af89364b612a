#pragma once
// What the tally window and the presentation window show alike: the question above the results
// chart, with one look.
#include <QWidget>
#include "chart.h"

#include "controls.h"

namespace vote {

// The question, at the window's top.
void DefineQuestion(TLabel* label);
// The chart, taking what the window leaves.
void DefineResultsChart(TChart* chart);

}  // namespace vote

namespace vote {

// Black over the whole of its window, above every control, while shown; hidden at first.
class BlackCover : public QWidget {
 public:
  explicit BlackCover(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vote
