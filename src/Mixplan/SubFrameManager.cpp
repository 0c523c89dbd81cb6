/*
 * Shows one page frame at a time under a parent widget, chosen by a tab bar whose tabs come from
 * the entries the host fills in. A page is created when it is switched to and freed when it is
 * left, so only the entries persist between visits. User clicks arrive through the tab bar's
 * signal, while program calls go straight to ShowPage; a flag mutes the signal whenever the code
 * itself changes the tabs. Activation and deactivation go through the container interface where
 * there is one.
 */
#include "Mixplan/SubFrameManager.h"

#include <QTabBar>
#include <QVBoxLayout>
#include <QWidget>
#include <exception>

#include "Mixplan/FrameClasses.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBUtil/Assert.h"
#include "services/QRBAppBase.h"

namespace Mixplan {

namespace {

// Page frames made (or tried) in this run; their component names count on over the whole run.
std::int32_t subFrameCounter = 0;

// The parent is shown again on every way out of a page switch.
class TSubFrameParentHidden {
 public:
  // Hiding the parent keeps the half-built state between the old page and the new one off the
  // screen. The destructor also runs when creating the page throws.
  explicit TSubFrameParentHidden(QWidget* parent) : parent_(parent) {
    if (parent_) parent_->hide();
  }
  ~TSubFrameParentHidden() {
    if (parent_) parent_->show();
  }
  TSubFrameParentHidden(const TSubFrameParentHidden&) = delete;
  TSubFrameParentHidden& operator=(const TSubFrameParentHidden&) = delete;

 private:
  QWidget* parent_;
};

class TSubFrameTabsSetting {
 public:
  // The earlier value is put back rather than false, so an inner scope ending does not unmute the
  // signal for an outer one.
  explicit TSubFrameTabsSetting(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~TSubFrameTabsSetting() { flag_ = was_; }
  TSubFrameTabsSetting(const TSubFrameTabsSetting&) = delete;
  TSubFrameTabsSetting& operator=(const TSubFrameTabsSetting&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace

TSubFrameManager::TSubFrameManager(TBaseFrame* host, const std::wstring& name, QTabBar* tabs,
                                   QWidget* parent)
    : host_(host),
      name_(name),
      tabs_(tabs),
      parent_(parent),
      entries_(std::make_unique<Bo_ns::TObjectsList>(this, L"SFMSubFrms")) {
  // This fills the entries and tabs only; no page exists until ShowPage or a tab change.
  Build();
}

// The page is released while the host and entries can still be used. The disconnect is needed
// because the slot captures this, and the tab bar may live longer than the manager.
TSubFrameManager::~TSubFrameManager() {
  ReleaseCurrent();
  Clear();
  QObject::disconnect(tabChange_);
}

std::int32_t TSubFrameManager::GetFrameCounter() { return subFrameCounter; }

QTabBar* TSubFrameManager::GetTabControl() const { return tabs_; }

std::int32_t TSubFrameManager::TabCount() const { return tabs_ ? tabs_->count() : 0; }

void TSubFrameManager::SetTabIndex(std::int32_t index) {
  if (!tabs_) return;
  TSubFrameTabsSetting setting(settingTabs_);
  tabs_->setCurrentIndex(index);
}

void TSubFrameManager::Build() {
  // Qt paints every widget through its own back buffer: the parent needs no switch for it.
  if (host_) host_->FillSubFrames(*entries_);
  if (!tabs_) return;
  {
    // Adding the first tab to an empty bar makes it current and emits currentChanged; unmuted,
    // that would create a page in the middle of the build.
    TSubFrameTabsSetting setting(settingTabs_);
    for (std::uint32_t i = 0; i < entries_->Count(); ++i)
      tabs_->addTab(QString::fromWCharArray(entries_->GetItemConst(i).GetCaption()));
  }
  // Rebuild comes through here again, and a second connection would handle each click twice.
  if (tabChange_) return;
  // Qt reports a change only after it: the page that goes is released first, then the new
  // index is shown.
  tabChange_ = QObject::connect(tabs_, &QTabBar::currentChanged, tabs_, [this](int) {
    if (settingTabs_) return;
    // After this current_ is null, so ShowPage creates a page even if the index equals
    // currentIndex_.
    ReleaseCurrent();
    // Qt does not support exceptions leaving a slot, so they end here and go to the application's
    // handler.
    try {
      TabControlChange();
    } catch (...) {
      if (auto* app = dynamic_cast<Qrbapp::TQRBAppBase*>(Qrbapp::GetProcessQRBApp()))
        app->HandleException(this, L"TSubFrameManager", std::current_exception());
    }
  });
}

// The current page is not freed here. Setting the index to -1 makes the next ShowPage with a real
// index replace it.
void TSubFrameManager::Clear() {
  currentIndex_ = -1;
  if (tabs_) {
    TSubFrameTabsSetting setting(settingTabs_);
    while (tabs_->count() > 0) tabs_->removeTab(tabs_->count() - 1);
  }
  entries_->Clear();
}

void TSubFrameManager::Rebuild() {
  // The index is read before Clear empties the bar. With tab 3 selected and only two tabs after
  // the build, it falls back to 0.
  std::int32_t index = tabs_ ? tabs_->currentIndex() : currentIndex_;
  Clear();
  Build();
  if (index < 0 || index >= TabCount()) index = 0;
  ShowPage(index);
}

void TSubFrameManager::ShowPage(std::int32_t index) {
  // Without a tab bar TabCount() is 0, so any index from 0 up becomes 0.
  if (index >= TabCount()) index = 0;
  // Asking for the page already shown skips the whole switch and only activates and enables it
  // again. The null test covers a page that was released or destroyed meanwhile.
  if (index != currentIndex_ || !current_) {
    TSubFrameParentHidden hidden(parent_);
    SetTabIndex(index);
    currentIndex_ = index;
    ReleaseCurrent();
    CreatePage(index);
  }
  TBaseFrame* frame = current_.data();
  if (!frame) return;
  // By now the parent is visible again, since the hiding scope has closed. The host activates the
  // page before it is enabled.
  if (auto* container = dynamic_cast<ISubFrameContainer*>(host_)) container->ActivateSubFrame(frame);
  frame->EnableFrame();
}

void TSubFrameManager::Refresh() { ShowPage(currentIndex_); }

// The page stays current and alive, so Refresh can wake it without creating it anew.
void TSubFrameManager::DisableCurrent() {
  TBaseFrame* frame = current_.data();
  if (!frame) return;
  // A host that hands its pages something takes it back before the page rests.
  if (auto* container = dynamic_cast<ISubFrameContainer*>(host_)) container->DeactivateSubFrame(frame);
  else frame->DisableFrame();
}

void TSubFrameManager::ReleaseCurrent() {
  TBaseFrame* frame = current_.data();
  if (!frame) return;
  // A page that is itself a container is asked first, then the host; plain disabling is the last
  // resort. Only one of the three runs.
  if (auto* own = dynamic_cast<ISubFrameContainer*>(frame)) own->DeactivateSubFrame(frame);
  else if (auto* container = dynamic_cast<ISubFrameContainer*>(host_)) container->DeactivateSubFrame(frame);
  else frame->DisableFrame();
  // Cleared before the frame is freed, so code that runs during the freeing finds no current page.
  current_ = nullptr;
  FreeFrame(frame);
}

void TSubFrameManager::CreatePage(std::int32_t index) {
  if (index < 0 || static_cast<std::uint32_t>(index) >= entries_->Count()) return;
  const Bo_ns::TListObject& entry = entries_->GetItemConst(static_cast<std::uint32_t>(index));
  // The number is used up even if no frame results, so names do not repeat: name "Pages", class
  // "TFrm" and number 12 give "Pages_TFrm_12".
  const std::int32_t number = subFrameCounter++;
  const TFrameClass* frameClass = BuiltFrameClass(entry.GetObject<Qrbapp::FrameClass>());
  // A page whose class has no frames here stays empty.
  TBaseFrame* frame = frameClass ? frameClass->Create(parent_) : nullptr;
  if (!frame) return;
  frame->setObjectName(QString::fromStdWString(
      Platform::FormatW(L"%s_%s_%d", name_.c_str(), frameClass->GetClassName(), number)));
  if (parent_) {
    // The layout is made with the first page and reused by later ones.
    if (!parent_->layout()) {
      auto* layout = new QVBoxLayout(parent_);
      layout->setContentsMargins(0, 0, 0, 0);
      layout->setSpacing(0);
    }
    frame->setParent(parent_);
    parent_->layout()->addWidget(frame);
  }
  // The parameter is set before the frame shows, and the frame becomes current only once it is
  // complete.
  frame->SetFrameParam(entry.GetValue());
  frame->show();
  current_ = frame;
}

void TSubFrameManager::TabControlChange() {
  try {
    Qrbutil_ns::QRBDebug_Guarded("SubFrameManager", "TSubFrameManager::TabControlChange", 160,
                                 L"SwitchFrame(TabControl->TabIndex)",
                                 [this] { ShowPage(tabs_ ? tabs_->currentIndex() : currentIndex_); });
  } catch (const Qrbutil_ns::Exception&) {
    // The program's own exceptions pass unchanged; other standard ones are rewrapped below with
    // their text, so the handler sees one type for both.
    throw;
  } catch (const std::exception& error) {
    throw Qrbutil_ns::Exception(Platform::FromUtf8(error.what()));
  }
}

}  // namespace Mixplan
