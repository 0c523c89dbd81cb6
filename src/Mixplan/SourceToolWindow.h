#pragma once
// The common skeleton of the source tool windows: a small window that floats above the main
// window with a tool-window frame, hosts one browser frame, hides instead of closing, and keeps
// its placement in the settings ("Windows8", under its name): restored when it shows, stored
// when it hides. Esc first ends the browser tree's search, and only then hides the window.
// A window adds its own work at activation, at close and when it becomes visible.
#include <cstdint>

#include <QWidget>
#include <string>

namespace VTControls {
class TVTFilterableStringTree;
}

namespace Mixplan {

class SourceToolWindow : public QWidget {
  Q_OBJECT

 public:
  // The default placement: 250 x 450 at (100, 100).
  static constexpr int kDefaultWidth = 250;
  static constexpr int kDefaultHeight = 450;
  static constexpr int kDefaultLeft = 100;
  static constexpr int kDefaultTop = 100;

  SourceToolWindow(QWidget* owner, const QString& name, const QString& caption);
  ~SourceToolWindow() override;

  // A whole-number value of the program's options ("AutoSelectNext", "HideUnlabeled"); 0 without
  // a program.
  static std::int32_t OptionValue(const wchar_t* name);

  void RestorePlacement();
  void SavePlacement();
  // Shows the window, restored when it was minimised, and brings it to the front.
  void ShowRestored();

 protected:
  // The tree whose incremental search Esc ends first; null when the window has none.
  virtual VTControls::TVTFilterableStringTree* SearchTree() { return nullptr; }
  // The window's own work when it is activated, when it is closed and when it becomes visible.
  virtual void ActivationWork() {}
  virtual void CloseWork() {}
  virtual void BecameVisible() {}
  // Whether the placement is saved when the window goes (the hide path saves it anyway).
  virtual bool SavesPlacementOnDestroy() const { return true; }
  // Call from the derived destructor when SavesPlacementOnDestroy answers true.
  void FormDestroy();

  void FormActivate();
  // True when the key was taken.
  bool FormKeyPress(int key);

  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Lets Esc reach the window before the tree and its search edit take it.
  void WatchSearchTree();

 private:
  bool restoring_ = false;
};

}  // namespace Mixplan
