/*
 * Wraps the settings in a scroll area and splits the window's centre between it and the view.
 */
#include "SidePanelLayout.h"

#include <QMainWindow>
#include <QScrollArea>
#include <QSplitter>

namespace swaylab {

void SetSidePanelBeside(QMainWindow& window, QWidget* side, QWidget* view) {
  auto* sideScroll = new QScrollArea;
  sideScroll->setWidget(side);
  sideScroll->setWidgetResizable(true);
  sideScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Without a horizontal bar, settings cut off at the side could not be scrolled to.
  sideScroll->setMinimumWidth(side->sizeHint().width() + 24);
  auto* sides = new QSplitter(Qt::Horizontal);
  sides->addWidget(sideScroll);
  sides->addWidget(view);
  // Extra width goes to the view alone.
  sides->setStretchFactor(0, 0);
  sides->setStretchFactor(1, 1);
  sides->setCollapsible(1, false);
  window.setCentralWidget(sides);
}

}  // namespace swaylab
