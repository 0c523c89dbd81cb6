/*
 * Shows the pages of a mixer behind a tab bar and changes the page to suit the object selected.
 * The constructor builds the widgets and hands the tab bar and the page panel to a sub-frame
 * manager, which GetSubFrames supplies with the pages from one constant table. SelectObject
 * remembers the object, looks its class up in a second table and has the manager show the page at
 * the index found there. Those indices are positions in the first table, so the two tables have to
 * change together.
 */
#include "Mixplan/VirtualMixerFrm.h"

#include <QFrame>
#include <QTabBar>
#include <QVBoxLayout>

#include "Mixplan/AutoMixFrm.h"
#include "Mixplan/DefaultParamFrm.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/LumiFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MixerOptionsFrm.h"
#include "Mixplan/MixingFrm.h"
#include "Mixplan/SubFrameManager.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/MixerTimer.h"
#include "QRBMPData/Logic/MuteLogic.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mixplan {

namespace {

struct TVMixerPageEntry {
  const wchar_t* frameClass;
  const wchar_t* caption;
};

// The pages in tab order; the index is the one SelectObject switches to.
const TVMixerPageEntry kVMixerPages[] = {
    {L"TMixingFrm", L"Mixing Functions"},
    {L"TAutoMixFrm", L"Automix"},
    {L"TPGMRoutingFrm", L"PGM Routing Rules"},
    {L"TMixerOptionsFrm", L"Operation Mode"},
    {L"TSnapshotOptionsFrm", L"Snapshot Options"},
    {L"TTimerFrm", L"Timers"},
    {L"TFixedInsertFrm", L"Fixed Inserts"},
    {L"TAuthorisationFrm", L"Authorisation"},
    {L"TSnapshotLogicFrm", L"Snapshot Logics"},
    {L"TDefaultParamFrm", L"Channel Parameter Defaults"},
    {L"TCombiLogicFrm", L"Combined Logics"},
    {L"TLumiFrm", L"Console illumination"},
};

// The index counts from zero in kVMixerPages: 8 is TSnapshotLogicFrm, 5 is TTimerFrm, 1 is
// TAutoMixFrm and 0 is TMixingFrm. Inserting a page before one of these means raising the index
// here and in the condition text, which is kept by hand. The class ids are held by address, so
// building the table does not depend on their being initialized first.
struct TVMixerSwitch {
  const Bo_ns::TQRBClassID* classID;
  std::int32_t index;
  const wchar_t* condition;
};

// Compared in this order; the first match wins.
const TVMixerSwitch kVMixerSwitches[] = {
    {&Mpd_ns::CLSID_TSumBus, 0, L"SubFrameManager.SwitchFrame(0)"},
    {&Mpd_ns::CLSID_TCleanFeedBus, 0, L"SubFrameManager.SwitchFrame(0)"},
    {&Mpd_ns::CLSID_TSnapshotLogic, 8, L"SubFrameManager.SwitchFrame(8)"},
    {&Mpd_ns::CLSID_TMixerTimer, 5, L"SubFrameManager.SwitchFrame(5)"},
    {&Mpd_ns::CLSID_TAutomixGroup, 1, L"SubFrameManager.SwitchFrame(1)"},
};

// A null object, one that is no IQRBClass and one without class information all end in
// EmptyClassID, so the caller can compare without a null check. The result is a reference, not a
// copy.
const Bo_ns::TQRBClassID& VMixerClassIDOf(Bo_ns::IBlockObject* object) {
  auto* cls = dynamic_cast<Bo_ns::IQRBClass*>(object);
  const Bo_ns::TQRBClassID* id = cls && cls->GetClassInfo() ? cls->GetClassInfo()->GetClassID() : nullptr;
  return id ? *id : Bo_ns::EmptyClassID;
}

// The order counts for an object that offers both interfaces: its description text is preferred to
// its edit name.
std::wstring VMixerDisplayText(Bo_ns::IBlockObject* object) {
  if (auto* model = dynamic_cast<Mpd_ns::IMPObject*>(object)) return model->GetDescriptionText();
  if (auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(object)) return edit->GetName();
  return std::wstring();
}

}  // namespace

// The names must match those in kVMixerPages letter for letter, since GetSubFrames finds the page
// classes by name.
void RegisterVirtualMixerFrames() {
  RegisterFrameClass<TVirtualMixerFrm>(L"TVirtualMixerFrm");
  RegisterFrameClass<TMixingFrm>(L"TMixingFrm");
  RegisterFrameClass<TMixerOptionsFrm>(L"TMixerOptionsFrm");
  RegisterFrameClass<TLumiFrm>(L"TLumiFrm");
  // The mixer-wide plug-in parameters.
  RegisterFrameClass<TAutoMixFrm>(L"TAutoMixFrm");
  RegisterFrameClass<TDefaultParamFrm>(L"TDefaultParamFrm");
}

TVirtualMixerFrm::TVirtualMixerFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("VirtualMixerFrm"));
  resize(603, 443);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  layout->addWidget(Panel1);
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->setContentsMargins(4, 4, 4, 4);
  panelLayout->setSpacing(0);
  MixerTabControl = new QTabBar(Panel1);
  MixerTabControl->setObjectName(QStringLiteral("MixerTabControl"));
  // Tabs keep their natural width, and when the twelve captions do not fit, the bar scrolls
  // instead of shortening them.
  MixerTabControl->setExpanding(false);
  MixerTabControl->setUsesScrollButtons(true);
  MixerTabControl->setElideMode(Qt::ElideNone);
  panelLayout->addWidget(MixerTabControl);
  // The pages sit in a framed panel under the tabs, as on a tab control.
  auto* frame = new QFrame(Panel1);
  frame->setObjectName(QStringLiteral("MixerTabPage"));
  frame->setFrameShape(QFrame::StyledPanel);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->setContentsMargins(2, 2, 2, 2);
  Panel2 = new QWidget(frame);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  frameLayout->addWidget(Panel2);
  panelLayout->addWidget(frame, 1);
  // The manager comes last because it is given the finished tab bar and page panel.
  manager_ = std::make_unique<TSubFrameManager>(this, L"VMixer", MixerTabControl, Panel2);
}

TVirtualMixerFrm::~TVirtualMixerFrm() {
  // The page goes while the frame is whole.
  manager_.reset();
}

// Rows are added without testing the class lookup, so list position n stays table row n even if a
// class is not found. The indices in kVMixerSwitches rely on that.
void TVirtualMixerFrm::GetSubFrames(Bo_ns::TObjectsList& list) {
  for (const TVMixerPageEntry& page : kVMixerPages)
    list.Add(Bo_ns::TListObject(static_cast<Qrbapp::FrameClass*>(FindFrameClass(page.frameClass)), 0,
                                page.caption));
}

ISubFrameManager* TVirtualMixerFrm::GetSubFrameManager() { return manager_.get(); }

// An object that is no mixer gives an empty text, and a mixer without a device gives its bare
// name. With device type Core, device name A and mixer name M1 the result is Core "A", M1; an
// empty device name still leaves its pair of quotes.
std::wstring TVirtualMixerFrm::MixerCaption(Bo_ns::IBlockObject* object) {
  auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(object);
  if (!mixer) return std::wstring();
  Mpd_ns::IMPObject* model = mixer->AsMPO();
  Mpd_ns::IBaseDevice* device = model ? model->GetDevice() : nullptr;
  Mpd_ns::IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
  if (!deviceObject) return mixer->GetMixerName();
  const std::wstring name = deviceObject->AsPM()->GetPropertyText(L"Name", nullptr, L"");
  return device->GetDeviceTypeText() + L" \"" + name + L"\", " + mixer->GetMixerName();
}

void TVirtualMixerFrm::InitFrame() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  const std::wstring caption = MixerCaption(app ? app->GetCurrentObject(1) : nullptr);
  // The caption comes from the application's current object, not from shown_. If that is no mixer,
  // the caption set before stays.
  if (!caption.empty()) SetFrameCaption(caption);
}

// The frame does not own shown_ and is not told here when the object goes, so the pointer is
// tested at each request. Callers should ask again rather than keep the result.
Bo_ns::IBlockObject* TVirtualMixerFrm::GetShownObject() const {
  return Bo_ns::IBlockObject::IsBlockObject(shown_, "TVirtualMixerFrm::GetShownObject") ? shown_ : nullptr;
}

void TVirtualMixerFrm::SelectObject(Bo_ns::IBlockObject* object) {
  // A rejected object changes nothing: shown_ and the visible page both stay.
  if (!object || !Bo_ns::IBlockObject::IsBlockObject(object, "TVirtualMixerFrm::SelectObject")) return;
  // The pages take their mixer and group from the object shown, also where the project tree
  // points elsewhere.
  shown_ = object;
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x1004, L"TVirtualMixerFrm::SelectObject: %s",
                                           VMixerDisplayText(object).c_str());
  const Bo_ns::TQRBClassID& classID = VMixerClassIDOf(object);
  // For a class without a row the loop runs out and the page stays, yet shown_ already names the
  // new object, so a page asking for it gets the new one.
  for (const TVMixerSwitch& entry : kVMixerSwitches) {
    if (classID != *entry.classID) continue;
    // The captured entry is a row of a constant table with static lifetime, so the reference stays
    // valid whenever the guard runs the call.
    Qrbutil_ns::QRBDebug_Guarded("VirtualMixerFrm", "TVirtualMixerFrm::SelectObject", 0, entry.condition,
                                 [this, &entry] { manager_->ShowPage(entry.index); });
    return;
  }
}

}  // namespace Mixplan
