/*
 * Builds a tab host in which two page sources share one tab bar: the sub frame manager shows its
 * frames in Panel2, and the hosted list pages use the stack around it. GetSubFrames supplies the
 * frames in table order, and SelectObject turns an object's class into a position in that order
 * and asks the manager for the page. InitFrame sets the caption and enables the list pages;
 * hideEvent disables them again once the frame itself is no longer enabled.
 */
#include "Mixplan/AudioSystem.h"

#include <QHideEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "Mixplan/DeviceFrame.h"
#include "Mixplan/DevicePageSupport.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/HostedListPages.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/SubFrameManager.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mixplan {

namespace {

struct TAudioSubFrame {
  const wchar_t* frameClass;
  const wchar_t* caption;
};

// The position in this table is the page number. PageOfClass returns these positions as plain
// numbers, so moving, inserting or removing a row means changing the numbers there as well.
constexpr TAudioSubFrame kAudioSubFrames[] = {
    {L"TMonitorFunctionsFrm", L"Selectors"},  {L"TSelectorSourceListFrm", L"Selector Source Lists"},
    {L"TInputPoolFrm", L"Input Pools"},       {L"TSynchronisationNetFrm", L"Synchronisation"},
    {L"TPotentiometerFrm", L"Potentiometer"}, {L"TMuteLogicFrm", L"Mute Logics"},
    {L"TSwitchInsertFrm", L"Switchable Inserts"},
};

}  // namespace

TAudioSystemFrm::TAudioSystemFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("AudioSystemFrm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  layout->addWidget(Panel1, 1);
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->setSpacing(0);
  AudioTabControl = new QTabBar(Panel1);
  AudioTabControl->setObjectName(QStringLiteral("AudioTabControl"));
  AudioTabControl->setExpanding(false);
  AudioTabControl->setUsesScrollButtons(true);
  panelLayout->addWidget(AudioTabControl);
  stack_ = new QStackedWidget(Panel1);
  stack_->setObjectName(QStringLiteral("AudioPages"));
  panelLayout->addWidget(stack_, 1);
  // The first widget added to a QStackedWidget becomes its current page, so the holder with Panel2
  // shows at the start. The list pages get the stack and this holder, the manager just Panel2.
  auto* pageHolder = new QWidget(stack_);
  auto* holderLayout = new QVBoxLayout(pageHolder);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  Panel2 = new QWidget(pageHolder);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  holderLayout->addWidget(Panel2, 1);
  stack_->addWidget(pageHolder);
  manager_ = std::make_unique<TSubFrameManager>(this, L"AudioSystem", AudioTabControl, Panel2);
  lists_ = std::make_unique<HostedListPages>(this, L"TAudioSystemFrm", AudioTabControl, stack_, pageHolder);
}

// BeforeDestruction runs while the manager and the list pages still exist. The explicit resets fix
// their order: left to member destruction, lists_ would go first because it is declared last. Both
// go before the tab bar and the stack, which Qt deletes with the frame's children.
TAudioSystemFrm::~TAudioSystemFrm() {
  BeforeDestruction();
  manager_.reset();
  lists_.reset();
}

// The caption changes just when the current object is an audio system and a device is current;
// otherwise the former one stays. The list pages are enabled either way.
void TAudioSystemFrm::InitFrame() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Bo_ns::IBlockObject* selected = app ? app->GetCurrentObject(0) : nullptr;
  if (selected && dynamic_cast<Mpd_ns::IAudio*>(selected)) {
    Mpd_ns::IBaseDevice* device = DeviceFrameCurrentDevice();
    if (device) SetFrameCaption(DeviceFrameCaptionOf(device) + L", Audio System");
  }
  if (lists_) lists_->Enable();
}

// A spontaneous hide comes from the window system, for example when the window is minimised, and
// leaves the lists running. So does a hide while the frame is still enabled.
void TAudioSystemFrm::hideEvent(QHideEvent* event) {
  if (!event->spontaneous() && lists_ && !IsFrameEnabled()) lists_->Disable();
  TBaseFrame::hideEvent(event);
}

// The numbers are positions in kAudioSubFrames: a TSoftPot gives 4, the "Potentiometer" row, and a
// TSelSource gives 1, the row of the source lists.
int TAudioSystemFrm::PageOfClass(const Bo_ns::TQRBClassID& id) {
  if (id == Mpd_ns::CLSID_TSelector) return 0;
  if (id == Mpd_ns::CLSID_TSelSource || id == Mpd_ns::CLSID_TSelSourceList) return 1;
  if (id == Mpd_ns::CLSID_TPot || id == Mpd_ns::CLSID_TSoftPot) return 4;
  if (id == Mpd_ns::CLSID_TSwitchInsert) return 6;
  return -1;
}

// The list pages get the object first, also when its class has no page of its own and the tab
// therefore stays as it is.
void TAudioSystemFrm::SelectObject(Bo_ns::IBlockObject* object) {
  if (!object || !Bo_ns::IBlockObject::IsBlockObject(object, "TAudioSystemFrm::SelectObject")) return;
  auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(object);
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x2005, L"TAudioSystemFrm::SelectObject %s",
                                           edit ? edit->GetName().c_str() : L"");
  if (lists_) lists_->SelectObject(object);
  const int page = PageOfClass(ClassIDOfObject(object));
  if (page >= 0 && manager_) {
    manager_->ShowPage(page);
    // A source list or one of its entries: the source lists page chooses that list, also when
    // the page was shown already.
    if (page == 1)
      if (TBaseFrame* shown = manager_->GetCurrentFrame()) shown->SelectObject(object);
  }
}

// Looks the frame classes up by name at the time of the call, so they have to be registered before
// the tabs are asked for.
void TAudioSystemFrm::GetSubFrames(Bo_ns::TObjectsList& list) {
  for (const TAudioSubFrame& page : kAudioSubFrames)
    list.Add(Bo_ns::TListObject(static_cast<Qrbapp::FrameClass*>(FindFrameClass(page.frameClass)), 0, page.caption));
}

ISubFrameManager* TAudioSystemFrm::GetSubFrameManager() { return manager_.get(); }

}  // namespace Mixplan
