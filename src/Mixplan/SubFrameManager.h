#pragma once
// TSubFrameManager: the pages behind a frame's tab bar, one page frame alive at a time. The host
// names its pages (frame class, value, tab caption) through GetSubFrames; the manager fills the
// tab bar, makes the frame of the chosen page inside the parent control when the page is shown
// and frees it again when another tab is chosen. A host that answers ISubFrameContainer takes
// part in the switch: it hears each page that becomes current and each page that goes.
#include <QMetaObject>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>

#include "Mixplan/BaseFrame.h"

class QTabBar;
class QWidget;

namespace Bo_ns {
class TObjectsList;
}

namespace Mixplan {

// What a host frame (or a page frame) does when a page becomes current or goes. An
// implementation of DeactivateSubFrame disables the page itself.
class ISubFrameContainer {
 public:
  virtual void ActivateSubFrame(TBaseFrame* frame) = 0;
  virtual void DeactivateSubFrame(TBaseFrame* frame) = 0;

 protected:
  ~ISubFrameContainer() = default;
};

class TSubFrameManager final : public ISubFrameManager {
 public:
  // Builds the entries at once; no page frame is made before the host is enabled. Without a
  // tab bar only the entries are filled.
  TSubFrameManager(TBaseFrame* host, const std::wstring& name, QTabBar* tabs, QWidget* parent);
  ~TSubFrameManager();
  TSubFrameManager(const TSubFrameManager&) = delete;
  TSubFrameManager& operator=(const TSubFrameManager&) = delete;

  // Asks the host for its pages and gives each a tab.
  void Build();
  // Current index -1, no tabs, no entries; the current frame stays.
  void Clear();
  // Clear and Build, then the page at the tab index kept (0 when it is gone).
  void Rebuild();
  // An index at or past the tab count becomes 0; a negative one makes no frame.
  void ShowPage(std::int32_t index);
  // Shows the current page again (made when needed) and enables it.
  void Refresh();
  void EnableCurrent() override { Refresh(); }
  void DisableCurrent() override;
  // The current page's own DeactivateSubFrame, else its DisableFrame; then the frame goes.
  // The current index stays.
  void ReleaseCurrent();
  // The change of the tab bar: the tab bar's page shown; a failure is reported and raised
  // again.
  void TabControlChange();

  TBaseFrame* GetCurrentFrame() const { return current_.data(); }
  std::int32_t GetCurrentIndex() const { return currentIndex_; }
  Bo_ns::TObjectsList& GetEntries() { return *entries_; }
  const std::wstring& GetName() const { return name_; }
  QTabBar* GetTabControl() const;
  // How many page frames the run has tried to make: the number in their component names.
  static std::int32_t GetFrameCounter();

 private:
  void CreatePage(std::int32_t index);
  std::int32_t TabCount() const;
  void SetTabIndex(std::int32_t index);

  TBaseFrame* host_;
  std::wstring name_;
  QPointer<QTabBar> tabs_;
  QPointer<QWidget> parent_;
  std::unique_ptr<Bo_ns::TObjectsList> entries_;
  // Null also when something else freed the page.
  QPointer<TBaseFrame> current_;
  std::int32_t currentIndex_ = 0;
  // Set while the manager itself moves the tab bar, so that its change is not taken for the
  // user's.
  bool settingTabs_ = false;
  QMetaObject::Connection tabChange_;
};

}  // namespace Mixplan
