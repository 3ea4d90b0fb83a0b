/*
 * Fills the bar with four menus built from the actions and submenus that the form hands out.
 * Adding an action does not pass its ownership, so the same object can sit in several menus, and
 * its text, shortcut, tick and enabled state are shared.
 */
#include "MainMenus.h"

#include <QMenu>
#include <QMenuBar>

#include "Form1.h"

namespace swaylab {

void FillMenuBar(QMenuBar& bar, const TForm1& form) {
  const TFormActions& a = form.Actions();
  QMenu* file = bar.addMenu(QStringLiteral("&File"));
  file->addActions({a.SavePicture, a.SaveSectionCsv, a.CopyPicture});
  file->addSeparator();
  file->addAction(a.Caption);
  file->addSeparator();
  file->addAction(a.Exit);
  QMenu* run = bar.addMenu(QStringLiteral("&Run"));
  run->addMenu(a.Presets);
  run->addAction(a.Continue);
  run->addSeparator();
  run->addAction(a.ExactPhase);
  run->addMenu(a.Engine);
  QMenu* windows = bar.addMenu(QStringLiteral("&Windows"));
  windows->addActions({a.Motion, a.Bifurcation, a.Basins, a.Plane});
  QMenu* help = bar.addMenu(QStringLiteral("&Help"));
  help->addAction(a.Help);
}

}  // namespace swaylab
