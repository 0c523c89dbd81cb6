#include "Mixplan/GenericPagesFrame.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QVBoxLayout>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerIntf.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/XMLGUIFrm.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Mixplan {

namespace {

constexpr int kGenericPagesWidth = 544;
constexpr int kGenericPagesHeight = 368;

Qrbobjedit::TMPCtrlFactory* GenericPagesFactory() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? app->AsMP5App()->GetCtrlFactory() : nullptr;
}

}  // namespace

TGenericPagesFrame::TGenericPagesFrame(QWidget* owner, const std::wstring& caption, std::uint32_t controllerKind)
    : TBaseFrame(owner) {
  setObjectName(QStringLiteral("GenericPagesFrame"));
  resize(kGenericPagesWidth, kGenericPagesHeight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PanelBase = new QWidget(this);
  PanelBase->setObjectName(QStringLiteral("PanelBase"));
  layout->addWidget(PanelBase, 1);
  auto* baseLayout = new QVBoxLayout(PanelBase);
  baseLayout->setContentsMargins(3, 3, 3, 3);
  baseLayout->setSpacing(0);
  TabControl = new QTabBar(PanelBase);
  TabControl->setObjectName(QStringLiteral("TabControl"));
  TabControl->setExpanding(false);
  // A click does not give the tab bar the focus by itself: the press reaches the frame's filter
  // first, which takes the tab under it and only then moves the focus (see eventFilter).
  TabControl->setFocusPolicy(Qt::TabFocus);
  TabControl->installEventFilter(this);
  baseLayout->addWidget(TabControl);
  PanelEdit = new QWidget(PanelBase);
  PanelEdit->setObjectName(QStringLiteral("PanelEdit"));
  auto* editLayout = new QVBoxLayout(PanelEdit);
  editLayout->setContentsMargins(3, 3, 3, 3);
  baseLayout->addWidget(PanelEdit, 1);

  // The controller drives the tab control: its visualizer shows the elements as tabs.
  init_ = std::make_unique<Qrbobjedit::TQRBEditCtrlBaseInit>();
  init_->control = static_cast<QWidget*>(TabControl);
  if (Qrbobjedit::TMPCtrlFactory* factory = GenericPagesFactory())
    controller_ = dynamic_cast<Qrbobjedit::TQRBEditControllerBase*>(
        factory->CreateController(GetECContainer(), controllerKind, init_.get()));
  SetFrameCaption(caption);
  if (controller_) controller_->SetEditMode(Qrbobjedit::cmEdit);
  pageFrame_ = new TXMLGUIFrm(PanelEdit, caption, controller_);
  pageFrame_->AfterConstruction();
  editLayout->addWidget(pageFrame_, 1);
  pageFrame_->InitFrame();
}

TGenericPagesFrame::~TGenericPagesFrame() {
  BeforeDestruction();
  Release();
}

void TGenericPagesFrame::Release() {
  if (controller_) controller_->SetEditMode(Qrbobjedit::cmOff);
  if (pageFrame_) {
    pageFrame_->ExitFrame();
    FreeFrame(pageFrame_);
    pageFrame_ = nullptr;
  }
  if (!controller_) return;
  Qrbobjedit::TQRBEditControllerBase* controller = controller_;
  controller_ = nullptr;
  Qrbobjedit::TMPCtrlFactory* factory = GenericPagesFactory();
  Qrbobjedit::IQRBEC_Container* container = controller->GetContainer();
  if (factory && container) {
    factory->ReleaseController(container, controller);
  } else {
    delete controller;
  }
}

void TGenericPagesFrame::GetEnabledResults(std::set<int>& results) {
  TBaseFrame::GetEnabledResults(results);
  results.insert(1);
}

void TGenericPagesFrame::TabControlChanging(bool& allowChange) {
  if (TabControl->isVisible()) TabControl->setFocus(Qt::TabFocusReason);
  allowChange = true;
}

bool TGenericPagesFrame::eventFilter(QObject* watched, QEvent* event) {
  // A tab is changed by a click on another tab, by the keys, or by the wheel.
  if (watched == TabControl) {
    bool changing = false;
    if (event->type() == QEvent::MouseButtonPress) {
      changing = true;
    } else if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      changing = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down ||
                 key == Qt::Key_Home || key == Qt::Key_End;
    } else if (event->type() == QEvent::Wheel) {
      changing = true;
    }
    // The tab under a press is taken before the focus moves: an editor that writes its value
    // then may rename its tab, the tabs move, and the point pressed may lie on another tab.
    int pressedTab = -1;
    QPoint pressedAt;
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) {
        pressedAt = mouse->position().toPoint();
        pressedTab = TabControl->tabAt(pressedAt);
      }
    }
    if (changing) {
      bool allow = true;
      TabControlChanging(allow);
      if (!allow) return true;
    }
    if (pressedTab >= 0 && pressedTab < TabControl->count() && TabControl->tabAt(pressedAt) != pressedTab) {
      TabControl->setCurrentIndex(pressedTab);
      return true;
    }
  }
  return TBaseFrame::eventFilter(watched, event);
}

}  // namespace Mixplan
