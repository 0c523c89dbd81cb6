/*
 * Implements the device window, its tabbed sub-pages and the registration that makes them
 * available by class name. TDeviceFrm supplies the list of pages and shares one tab bar between a
 * sub-frame manager and the hosted lists. The pages follow one pattern: the constructor makes
 * widgets and a controller, InitFrame points the controller at the current device or a part of it,
 * and the controls then read from what the controller has selected. User changes go back through
 * the controller. Destructors detach what hangs on a controller before they release it, and a page
 * whose controller could not be made still shows its widgets.
 */
#include "Mixplan/DeviceFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <algorithm>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHideEvent>
#include <QResizeEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QTabBar>
#include <QVBoxLayout>
#include <utility>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBCtrls/ECLabelEditBinding.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBPotCtrl/QRBPotCtrl.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/AudioSystem.h"
#include "Mixplan/CloneDeviceFrame.h"
#include "Mixplan/DevicePageSupport.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/HostedListPages.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/SubFrameManager.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPLogic/CtrlDevice.h"
#include "QRBMPLogic/CtrlMPBOBase.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBMPLogic/CtrlVMixers.h"
#include "services/EditorContainerProvider.h"
#include "services/QRBAppBase.h"

namespace Mixplan {

namespace {

// This message is switched on and off in Dispatching and handled in WndProc, which compares the
// action's ID with the second constant.
constexpr std::uint32_t kDeviceAfterAction = 1326;
constexpr std::uint32_t kDeviceRenameAction = 8;
// The lowest digital level of the level lists; the I/O option frames share it.
constexpr std::int32_t kLowestDigitalLevel = -30;

// One tab: the registered class name of its frame and the caption shown.
struct TDeviceSubFrame {
  const wchar_t* frameClass;
  const wchar_t* caption;
};

// The order here is the order in which the pages are listed. SelectObject opens the mixer
// snapshots by the index 2, counted from 0, so an entry added or moved before that one needs a
// change there as well.
constexpr TDeviceSubFrame kDeviceSubFrames[] = {
    {L"TDeviceGeneralFrm", L"Options"},
    {L"TDeviceMixersFrm", L"Virtual Mixers"},
    {L"TMixerSnapshotFrm", L"Virtual Mixer Snapshots"},
    {L"TSnapshotChannelsFrm", L"Mixer Snapshot Channel Mapping"},
    {L"TChSnapPosFrm", L"Channel Snapshot Types"},
    {L"TDeviceLavelAdjustFrm", L"Level Adjust"},
    {L"TDeviceWebConfigFrm", L"Web Apps"},
    {L"TClockOptionsFrm", L"View Clock Format"},
};

// The value tells apart tabs that share a frame class.
struct TWebAppSubFrame {
  const wchar_t* frameClass;
  std::int32_t value;
  const wchar_t* caption;
};

// TWebAppConfigFrm serves four of the entries, with the values 1, 2, 4 and 5, so the class name
// alone does not identify a page.
constexpr TWebAppSubFrame kWebAppSubFrames[] = {
    {L"TTWebAppConfigViewsFrm", 0, L"Views App"}, {L"TWebAppConfigFrm", 1, L"Snapshots App"},
    {L"TWebAppConfigFrm", 2, L"Labels App"},      {L"TTWebAppConfigConsolesFrm", 3, L"Assist App"},
    {L"TWebAppConfigFrm", 4, L"System App"},      {L"TWebAppConfigFrm", 5, L"REST API"},
};

void DeviceFrmAddSubFrame(Bo_ns::TObjectsList& list, const wchar_t* frameClass, std::int32_t value, const wchar_t* caption) {
  list.Add(Bo_ns::TListObject(static_cast<Qrbapp::FrameClass*>(FindFrameClass(frameClass)), value, caption));
}

// The program's style with less room beside a tab's caption, as a fitting tab bar asks.
class TDeviceFrmTabStyle final : public QProxyStyle {
 public:
  // A proxy style takes ownership of the style it is given. A fresh one is therefore created by
  // name; passing the application's own style object would hand that object to this tab bar.
  TDeviceFrmTabStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    const int value = QProxyStyle::pixelMetric(metric, option, widget);
    // Only the horizontal room of a tab is cut, and not below 0; other metrics pass through
    // unchanged.
    return metric == PM_TabBarTabHSpace ? std::max(0, value - trim_) : value;
  }
  void SetTrim(int trim) { trim_ = trim; }
  int Trim() const { return trim_; }

 private:
  int trim_ = 0;
};

// A tab bar whose captions all stay readable: where they do not fit its width at the frame's
// font, the captions take a smaller font, down to a floor, and then the tabs give up part of
// the room beside their captions; only what still does not fit scrolls.
class TDeviceFrmFittingTabBar final : public QTabBar {
 public:
  // A widget does not own the style set on it, so the style is made a child of the bar and goes
  // with it. Elision is off because Fit makes the captions readable by font and spacing instead of
  // cutting them.
  explicit TDeviceFrmFittingTabBar(QWidget* parent) : QTabBar(parent), style_(new TDeviceFrmTabStyle) {
    style_->setParent(this);
    setStyle(style_);
    setElideMode(Qt::ElideNone);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    // The width comes from the event, and the fit is done before the base class lays the tabs out
    // for the new size.
    Fit(event->size().width());
    QTabBar::resizeEvent(event);
  }
  void tabInserted(int index) override {
    // The base class goes first here, and Fit then measures with the changed set of tabs.
    QTabBar::tabInserted(index);
    Fit(width());
  }
  void tabRemoved(int index) override {
    QTabBar::tabRemoved(index);
    Fit(width());
  }

 private:
  static constexpr int kFloorPixels = 9;
  // The room a tab keeps beside its caption, both sides together.
  static constexpr int kKeptSpace = 8;

  // Works in two stages: it looks for the largest font size that fits, and takes room from the
  // tabs only when even the smallest size tried is too wide. An empty bar or one without width is
  // left alone.
  void Fit(int room) {
    if (fitting_ || count() == 0 || room <= 0) return;
    // Setting the font or the trim below can resize the bar and call Fit again; the flag ends such
    // a nested call at once.
    fitting_ = true;
    // The captions start from the font of the panel that holds the bar.
    const QFont base = parentWidget() ? parentWidget()->font() : QApplication::font();
    // The room of each tab beside its caption, at the font and space it shows now.
    const QFontMetrics shown(font());
    int padding = 0;
    for (int i = 0; i < count(); ++i) padding += tabSizeHint(i).width() - shown.horizontalAdvance(tabText(i));
    // The measured tabs are already narrower by the current trim, so it is added back for each
    // tab. The padding is then the untrimmed room and does not shrink from one call to the next.
    padding += count() * style_->Trim();
    // QFontInfo gives the pixel size in use even for a font set in points, where QFont itself
    // reports -1.
    const int basePixels = QFontInfo(base).pixelSize();
    QFont chosen = base;
    int total = 0;
    // Tries one pixel less at a time and stops at the first size that fits. If none does, chosen
    // stays at the floor and total holds the width at that size, from which the trim is worked
    // out.
    for (int pixels = basePixels; pixels >= kFloorPixels; --pixels) {
      chosen.setPixelSize(pixels);
      const QFontMetrics metrics(chosen);
      total = padding;
      for (int i = 0; i < count(); ++i) total += metrics.horizontalAdvance(tabText(i));
      if (total <= room) break;
    }
    // At full size the original font object is used again, so a size given in points is not
    // replaced by one in pixels.
    if (QFontInfo(chosen).pixelSize() >= basePixels) chosen = base;
    // Reset first, because the metric read next goes through this style and would otherwise come
    // back already reduced.
    style_->SetTrim(0);
    const int space = style_->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, this);
    const int most = std::max(0, space - kKeptSpace);
    // The missing width is shared out and rounded up. With total 630, room 600 and 8 tabs this is
    // (30 + 7) / 8 = 4, and 8 * 4 = 32 pixels cover the 30. Where a tab has 20 pixels beside its
    // caption, at most 12 may go, as kKeptSpace holds back 8.
    const int trim = total > room ? std::min(most, (total - room + count() - 1) / count()) : 0;
    style_->SetTrim(trim);
    // A new font lays the tabs out again, so does the font set anew for a new trim.
    if (chosen != font()) {
      setFont(chosen);
    } else if (trim != lastTrim_) {
      setFont(QFont());
      setFont(chosen);
    }
    // Remembered so that the next call with the same font and trim does not lay the tabs out
    // again.
    lastTrim_ = trim;
    fitting_ = false;
  }

  TDeviceFrmTabStyle* style_;
  int lastTrim_ = 0;
  bool fitting_ = false;
};

// Tabs keep their natural width instead of spreading over the bar. The scroll buttons serve the
// case where Fit has used up both font and spacing.
QTabBar* DeviceFrmTabBar(QWidget* parent, const char* name) {
  auto* tabs = new TDeviceFrmFittingTabBar(parent);
  tabs->setObjectName(QString::fromLatin1(name));
  tabs->setExpanding(false);
  tabs->setUsesScrollButtons(true);
  tabs->setDrawBase(true);
  return tabs;
}

// Adds a caption and a line edit as one grid row. The edit is returned and the label comes back
// through the pointer, which must not be null; both widgets belong to the parent.
QLineEdit* DeviceFrmAddRow(QGridLayout* grid, int row, QWidget* parent, const char* labelName, const QString& caption,
                  const char* editName, QLabel** label, bool readOnly) {
  *label = new QLabel(caption, parent);
  (*label)->setObjectName(QString::fromLatin1(labelName));
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(editName));
  edit->setReadOnly(readOnly);
  grid->addWidget(*label, row, 0);
  grid->addWidget(edit, row, 1);
  return edit;
}

// Null without a controller, without a selection, or when the first selected object is no device,
// so callers need one check for the three cases.
Mpd_ns::IBaseDevice* DeviceFrmSelectedDevice(Qrbobjedit::TQRBEditControllerBase* controller) {
  Bo_ns::IQRBEditObject* first = controller ? controller->GetFirstSelected() : nullptr;
  return first ? dynamic_cast<Mpd_ns::IBaseDevice*>(first) : nullptr;
}

}  // namespace

Mpd_ns::IBaseDevice* DeviceFrameCurrentDevice() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? app->GetCurrentDevice() : nullptr;
}

// Joins the type text and the quoted description: a type text of Console and a description of
// Studio give Console "Studio". Without a device or its object the result is empty.
std::wstring DeviceFrameCaptionOf(Mpd_ns::IBaseDevice* device) {
  Mpd_ns::IMPObject* object = device ? device->AsMPO() : nullptr;
  if (!object) return std::wstring();
  return device->GetDeviceTypeText() + L" \"" + object->GetDescription(0) + L"\"";
}

// ---- TDeviceFrm

TDeviceFrm::TDeviceFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("DeviceFrm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  layout->addWidget(Panel1, 1);
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->setSpacing(0);
  DeviceTabs = DeviceFrmTabBar(Panel1, "DeviceTabs");
  panelLayout->addWidget(DeviceTabs);
  stack_ = new QStackedWidget(Panel1);
  stack_->setObjectName(QStringLiteral("DevicePages"));
  panelLayout->addWidget(stack_, 1);
  // The stack's first page wraps the panel of the sub-frames. The hosted lists get both the stack
  // and this holder, so that one tab bar can serve the two kinds of page.
  pageHolder_ = new QWidget(stack_);
  auto* holderLayout = new QVBoxLayout(pageHolder_);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  TBPPanel = new QWidget(pageHolder_);
  TBPPanel->setObjectName(QStringLiteral("TBPPanel"));
  holderLayout->addWidget(TBPPanel, 1);
  stack_->addWidget(pageHolder_);
  // Must come after the tab bar, the stack and the panels, since both helpers receive them as
  // pointers.
  BuildTabs();
  Dispatching(true);
}

// Runs once from the constructor and again when the developer mode has changed. On the later runs
// the manager object stays: its current page is released before the pages are cleared and built
// anew, and the first page is shown.
void TDeviceFrm::BuildTabs() {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  developer_ = app && app->GetQRBMode() > 0;
  // The hosted lists share the tab bar, so they go before the tabs change and are made again once
  // the new tabs stand.
  lists_.reset();
  if (manager_) {
    manager_->ReleaseCurrent();
    manager_->Clear();
    manager_->Build();
    manager_->ShowPage(0);
  } else {
    manager_ = std::make_unique<TSubFrameManager>(this, L"Device", DeviceTabs, TBPPanel);
  }
  lists_ = std::make_unique<HostedListPages>(this, L"TDeviceFrm", DeviceTabs, stack_, pageHolder_);
}

// Message delivery ends first, so no action reaches a half destroyed frame. The manager and then
// the lists go next, while the tab bar and panels they were given still exist.
TDeviceFrm::~TDeviceFrm() {
  BeforeDestruction();
  Dispatching(false);
  manager_.reset();
  lists_.reset();
}

// Calls can be repeated: a request for the present state does nothing. Without a suitable
// application object the state is not recorded, so a later call tries again.
void TDeviceFrm::Dispatching(bool on) {
  if (dispatching_ == on) return;
  auto* app = dynamic_cast<Qrbapp::TQRBAppBase*>(Qrbapp::GetProcessQRBApp());
  if (!app) return;
  app->SetMessageDispatching(kDeviceAfterAction, Handle(), on, true);
  dispatching_ = on;
}

// Without a current device the old caption stays.
void TDeviceFrm::UpdateCaption() {
  if (Mpd_ns::IBaseDevice* device = DeviceFrameCurrentDevice()) SetFrameCaption(DeviceFrameCaptionOf(device));
}

// Counterpart of ExitFrame. The tabs are rebuilt before the lists are enabled, since BuildTabs
// replaces the lists object.
void TDeviceFrm::InitFrame() {
  // The developer mode changed since the tabs were made: "OVERRIDES" comes or goes.
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if ((app && app->GetQRBMode() > 0) != developer_) BuildTabs();
  UpdateCaption();
  Dispatching(true);
  if (lists_) lists_->Enable();
}

void TDeviceFrm::ExitFrame() {
  Dispatching(false);
  if (lists_) lists_->Disable();
}

void TDeviceFrm::hideEvent(QHideEvent* event) {
  // Taken off the main window's right side: the hosted lists rest as a frame shown alone does.
  if (!event->spontaneous() && lists_ && !IsFrameEnabled()) lists_->Disable();
  TBaseFrame::hideEvent(event);
}

void TDeviceFrm::SelectObject(Bo_ns::IBlockObject* object) {
  // Null and objects that fail the block object check are ignored.
  if (!object || !Bo_ns::IBlockObject::IsBlockObject(object, "TDeviceFrm::SelectObject")) return;
  if (lists_) lists_->SelectObject(object);
  // A mixer snapshot also brings its page to the front: index 2 is the third entry of
  // kDeviceSubFrames.
  if (ClassIDOfObject(object) == Mpd_ns::CLSID_TMixerSnapshot && manager_) manager_->ShowPage(2);
}

// The developer page is added last, so it does not move the others and fixed indexes hold in both
// modes.
void TDeviceFrm::GetSubFrames(Bo_ns::TObjectsList& list) {
  for (const TDeviceSubFrame& page : kDeviceSubFrames) DeviceFrmAddSubFrame(list, page.frameClass, 0, page.caption);
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (app && app->GetQRBMode() > 0) DeviceFrmAddSubFrame(list, L"TOverridesFrm", 0, L"OVERRIDES");
}

ISubFrameManager* TDeviceFrm::GetSubFrameManager() { return manager_.get(); }

// The message carries the acting controller in wParam and the action's parameters in lParam. It is
// answered with 0 whether or not it matches; a rename done by a device controller refreshes the
// caption, which contains the device's description.
Platform::LResult TDeviceFrm::WndProc(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
  if (message == kDeviceAfterAction) {
    auto* controller = reinterpret_cast<Qrbobjedit::TQRBEditControllerBase*>(wParam);
    auto* parameters = reinterpret_cast<Qrbobjedit::TQRBEditCtrlDragObject*>(lParam);
    if (controller && parameters && controller->GetControllerTypeID() == Qrbobjedit::kCtrlTypeDevice &&
        parameters->ActionID == kDeviceRenameAction)
      UpdateCaption();
    return 0;
  }
  return TBaseFrame::WndProc(message, wParam, lParam);
}

// ---- TDeviceGeneralFrm

TDeviceGeneralFrm::TDeviceGeneralFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("DeviceGeneralFrm"));
  // Registered before the controller is made, as the controller's label edit provider is asked for
  // further down.
  Qrb_ctrls::RegisterLabelEditBinding();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("ScrollBox"));
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(scroll);
  auto* content = new QWidget(scroll);
  scroll->setWidget(content);
  auto* layout = new QVBoxLayout(content);

  GroupBoxCommon = new QGroupBox(QStringLiteral("Common"), content);
  GroupBoxCommon->setObjectName(QStringLiteral("GroupBoxCommon"));
  auto* grid = new QGridLayout(GroupBoxCommon);
  DeviceName = DeviceFrmAddRow(grid, 0, GroupBoxCommon, "Label1", QStringLiteral("Device Name:"), "DeviceName", &Label1, false);
  DeviceName->setMaxLength(16);
  DeviceNumber =
      DeviceFrmAddRow(grid, 1, GroupBoxCommon, "Label4", QStringLiteral("Device Number:"), "DeviceNumber", &Label4, true);
  LastChanged = DeviceFrmAddRow(grid, 2, GroupBoxCommon, "Label5", QStringLiteral("Last changed:"), "LastChanged", &Label5, true);
  grid->setColumnStretch(1, 1);
  layout->addWidget(GroupBoxCommon);

  cbSendLogic = new QCheckBox(QStringLiteral("Send Control Information"), content);
  cbSendLogic->setObjectName(QStringLiteral("cbSendLogic"));
  layout->addWidget(cbSendLogic);

  GroupComm = new QGroupBox(QStringLiteral("Communication"), content);
  GroupComm->setObjectName(QStringLiteral("GroupComm"));
  auto* comm = new QVBoxLayout(GroupComm);
  cbPVRedundancy = new QCheckBox(QStringLiteral("Enable Core Redundancy"), GroupComm);
  cbPVRedundancy->setObjectName(QStringLiteral("cbPVRedundancy"));
  ckTFTAutoAssign = new QCheckBox(QStringLiteral("Enable TFT Auto Assignment"), GroupComm);
  ckTFTAutoAssign->setObjectName(QStringLiteral("ckTFTAutoAssign"));
  comm->addWidget(cbPVRedundancy);
  comm->addWidget(ckTFTAutoAssign);
  layout->addWidget(GroupComm);
  layout->addStretch(1);

  // The result is null when no controller comes back or it has another type. The page is then
  // still built, and the methods that use the controller check for it.
  controller_ = dynamic_cast<Qrbobjedit::TEditControllerDevice*>(MakeDeviceFrameController(this, Qrbobjedit::kCtrlTypeDevice, nullptr));
  if (controller_) {
    // The name field is bound to the controller's label editing, which is why it gets no signal
    // connection here, unlike the check boxes.
    if (Qrbobjedit::TECLabelEditGUIProvider* labels = controller_->GetLabelEditGUIProvider())
      labels->SetControl(static_cast<QWidget*>(DeviceName));
    ChainGUIUpdate(controller_, [this] { FillControls(); });
  }
  // The clicked signal is sent for the user's action only, so the setChecked calls in FillControls
  // do not write back.
  connect(cbSendLogic, &QCheckBox::clicked, this, [this] { SetBoolProperty(L"SendLogicControl", cbSendLogic); });
  connect(cbPVRedundancy, &QCheckBox::clicked, this, [this] { SetBoolProperty(L"PVRedundancy", cbPVRedundancy); });
  connect(ckTFTAutoAssign, &QCheckBox::clicked, this,
          [this] { SetBoolProperty(L"TFTAutoAssignment", ckTFTAutoAssign); });
}

// The label editing lets go of the name field before the controller is released, because both the
// field and the frame are about to disappear.
TDeviceGeneralFrm::~TDeviceGeneralFrm() {
  BeforeDestruction();
  if (controller_)
    if (Qrbobjedit::TECLabelEditGUIProvider* labels = controller_->GetLabelEditGUIProvider()) labels->SetControl(nullptr);
  ReleaseDeviceFrameController(controller_);
  controller_ = nullptr;
}

// Without a current device the controller gets a null block, and FillControls then has nothing to
// read and leaves the controls as they are.
void TDeviceGeneralFrm::InitFrame() {
  Mpd_ns::IBaseDevice* device = DeviceFrameCurrentDevice();
  Bo_ns::IBlockObject* block = device && device->AsMPO() ? device->AsMPO()->AsBO() : nullptr;
  ShowInController(controller_, block, block);
  FillControls();
}

// Reads from the device the controller has selected, not from the current device. It runs after a
// user change, on the controller's GUI update and from InitFrame.
void TDeviceGeneralFrm::FillControls() {
  Mpd_ns::IBaseDevice* device = DeviceFrmSelectedDevice(controller_);
  Mpd_ns::IMPObject* object = device ? device->AsMPO() : nullptr;
  Mpd_ns::IMPProject* project = object ? object->GetProject() : nullptr;
  Bo_ns::IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
  if (!device || !project || !properties) return;
  const QSignalBlocker blockName(DeviceName);
  const QSignalBlocker blockSend(cbSendLogic);
  const QSignalBlocker blockRedundancy(cbPVRedundancy);
  const QSignalBlocker blockAuto(ckTFTAutoAssign);
  Qrbobjedit::TECLabelEditGUIProvider* labels = controller_->GetLabelEditGUIProvider();
  // A name the user is still editing is not overwritten; a refresh caused by something else would
  // otherwise wipe the typed text.
  if (!labels || !labels->IsModified())
    DeviceName->setText(QString::fromStdWString(properties->GetPropertyText(L"Name", nullptr, L"")));
  DeviceNumber->setText(QString::number(object->AsBO() ? object->AsBO()->GetID() : 0));
  LastChanged->setText(DeviceLastChangeText(properties));
  const bool sending = properties->GetPropertyBool(L"SendLogicControl");
  // The number of senders still free goes into both the enabling of the box and its caption. With
  // 3 free the caption reads "Send Logic Control Information (3 more devices possible)" and
  // replaces the one from the constructor.
  const std::int32_t free = project->GetFreeLogicSenders();
  cbSendLogic->setEnabled(SendControlEnabled(sending, free));
  cbSendLogic->setChecked(sending);
  cbSendLogic->setText(QString::fromStdWString(
      Platform::FormatW(L"%s (%d more devices possible)", L"Send Logic Control Information", free)));
  cbPVRedundancy->setEnabled(object->GetConst(L"Resource.SupportCoreRedundancy") != 0);
  cbPVRedundancy->setChecked(properties->GetPropertyBool(L"PVRedundancy"));
  ckTFTAutoAssign->setChecked(properties->GetPropertyBool(L"TFTAutoAssignment"));
}

// The box has already changed when this runs. The refill afterwards reads the property back, so a
// value that was not taken shows its stored state again, and the count of free senders is renewed.
void TDeviceGeneralFrm::SetBoolProperty(const wchar_t* name, QCheckBox* box) {
  if (!controller_ || !controller_->GetFirstSelected()) return;
  // The flags are 8-bit properties of the device.
  controller_->SetProperty<std::uint8_t>(box->isChecked() ? 1 : 0, name, box, L"");
  FillControls();
}

// ---- TDeviceLavelAdjustFrm

TDeviceLavelAdjustFrm::TDeviceLavelAdjustFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("DeviceLavelAdjustFrm"));
  auto* layout = new QVBoxLayout(this);
  GroupLevelAdjust = new QGroupBox(QStringLiteral("Level Adjust"), this);
  GroupLevelAdjust->setObjectName(QStringLiteral("GroupLevelAdjust"));
  auto* grid = new QGridLayout(GroupLevelAdjust);
  // Makes one row and returns its combo box. A null noteName leaves out the remark in the third
  // column, as for the EBU R 128 row.
  auto addLevel = [&](int row, const char* labelName, const QString& caption, const char* boxName,
                      const char* noteName, const QString& note) {
    auto* label = new QLabel(caption, GroupLevelAdjust);
    label->setObjectName(QString::fromLatin1(labelName));
    auto* box = new QComboBox(GroupLevelAdjust);
    box->setObjectName(QString::fromLatin1(boxName));
    box->setMinimumContentsLength(16);
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    if (noteName) {
      auto* hint = new QLabel(note, GroupLevelAdjust);
      hint->setObjectName(QString::fromLatin1(noteName));
      grid->addWidget(hint, row, 2);
    }
    return box;
  };
  cbxLvlAdjstDigt = addLevel(0, "Label1", QStringLiteral("Digital Level"), "cbxLvlAdjstDigt", "Label3",
                             QStringLiteral("(Set all digital level)"));
  cbxLvlAdjstAnlg = addLevel(1, "Label2", QStringLiteral("Analog Level"), "cbxLvlAdjstAnlg", "Label4",
                             QStringLiteral("(Set all analog level)"));
  cbxLvlAdjstEbuR128 =
      addLevel(2, "Label6", QStringLiteral("EBU R 128 Level"), "cbxLvlAdjstEbuR128", nullptr, QString());
  grid->setColumnStretch(3, 1);
  layout->addWidget(GroupLevelAdjust);

  GroupInputMeter = new QGroupBox(QStringLiteral("Input metering"), this);
  GroupInputMeter->setObjectName(QStringLiteral("GroupInputMeter"));
  auto* meter = new QHBoxLayout(GroupInputMeter);
  // Both knobs stay within 0 to 250, so a position fits the 8-bit properties they are written to.
  auto makePot = [&](const char* name, const wchar_t* caption, const wchar_t* units, int minimum, int maximum) {
    auto* pot = new Qrbpotctrl::TQRBPotCtrl(GroupInputMeter);
    pot->setObjectName(QString::fromLatin1(name));
    pot->SetCaption(caption);
    pot->SetUnits(units);
    pot->SetMin(minimum);
    pot->SetMax(maximum);
    pot->SetScaling(2);
    // Caption on the left, the knob and its value beside it, as the property editors place it.
    pot->SetPotSize(20);
    pot->SetScalaSize(24);
    pot->SetPotX(100);
    pot->SetPotY(26);
    pot->SetValueFieldLength(100);
    pot->setMinimumSize(300, 50);
    meter->addWidget(pot);
    return pot;
  };
  PotAttack = makePot("PotAttack", L"Attack", L"ms", 0, 250);
  PotRelease = makePot("PotRelease", L"Release", L"s", 1, 250);
  // Set before OnChange is assigned, so this starting position is not written to a device.
  PotRelease->SetPosition(1);
  meter->addStretch(1);
  layout->addWidget(GroupInputMeter);
  layout->addStretch(1);

  PotRelease->OnGetValueStr = [](Qrbpotctrl::TQRBPotCtrl* pot, std::wstring& text) {
    text = ReleaseValueText(pot->GetPosition());
  };
  PotAttack->OnChange = [this](Qrbpotctrl::TQRBPotCtrl* pot) { PotChanged(pot, L"InputMeterTimeAttack"); };
  PotRelease->OnChange = [this](Qrbpotctrl::TQRBPotCtrl* pot) { PotChanged(pot, L"InputMeterTimeRelease"); };
  // The activated signal is sent for a choice by the user and not for setCurrentIndex, so filling
  // the lists does not write the levels back.
  connect(cbxLvlAdjstDigt, QOverload<int>::of(&QComboBox::activated), this,
          [this] { LevelChosen(cbxLvlAdjstDigt, L"LevelDigt"); });
  connect(cbxLvlAdjstAnlg, QOverload<int>::of(&QComboBox::activated), this,
          [this] { LevelChosen(cbxLvlAdjstAnlg, L"LevelAnlg"); });
  connect(cbxLvlAdjstEbuR128, QOverload<int>::of(&QComboBox::activated), this,
          [this] { LevelChosen(cbxLvlAdjstEbuR128, L"LevelR128"); });

  controller_ = dynamic_cast<Qrbobjedit::TEditControllerPropMan*>(
      MakeDeviceFrameController(this, Qrbobjedit::kCtrlTypePropMan, nullptr));
  if (controller_) ChainGUIUpdate(controller_, [this] { FillControls(); });
}

TDeviceLavelAdjustFrm::~TDeviceLavelAdjustFrm() {
  BeforeDestruction();
  ReleaseDeviceFrameController(controller_);
  controller_ = nullptr;
}

void TDeviceLavelAdjustFrm::InitFrame() {
  Mpd_ns::IBaseDevice* device = DeviceFrameCurrentDevice();
  Bo_ns::IBlockObject* block = device && device->AsMPO() ? device->AsMPO()->AsBO() : nullptr;
  ShowInController(controller_, block, block);
  FillControls();
}

// Works with missing data too: without a device the lists are still filled but show no choice, and
// the knobs keep their positions.
void TDeviceLavelAdjustFrm::FillControls() {
  Bo_ns::IQRBEditObject* first = controller_ ? controller_->GetFirstSelected() : nullptr;
  auto* device = first ? dynamic_cast<Mpd_ns::IBaseDevice*>(first) : nullptr;
  Bo_ns::IQRBPropertyManager* properties = device && device->AsMPO() ? device->AsMPO()->AsPM() : nullptr;
  // The knobs report through plain callbacks, which a QSignalBlocker does not stop. This flag
  // makes PotChanged ignore the positions set below.
  filling_ = true;
  {
    const QSignalBlocker blockDigital(cbxLvlAdjstDigt);
    const QSignalBlocker blockR128(cbxLvlAdjstEbuR128);
    const QSignalBlocker blockAnalog(cbxLvlAdjstAnlg);
    // Each item keeps its level as data, and the stored level is looked up by that data. In the
    // digital list, which starts at -30, a level of -18 is item 12 and reads "0dBint=-18dBFS". A
    // stored value outside the range finds no item, and the box then shows none.
    auto fill = [properties](QComboBox* box, const wchar_t* format, std::int32_t first, std::int32_t last,
                             const wchar_t* property) {
      box->clear();
      for (std::int32_t level = first; level <= last; ++level)
        box->addItem(QString::fromStdWString(Platform::FormatW(format, level)), level);
      const int at = properties ? box->findData(static_cast<std::int32_t>(properties->GetPropertyInt8(property))) : -1;
      box->setCurrentIndex(at);
    };
    fill(cbxLvlAdjstDigt, L"0dBint=%ddBFS", kLowestDigitalLevel, 0, L"LevelDigt");
    fill(cbxLvlAdjstEbuR128, L"0dBint=%ddBFS", kLowestDigitalLevel, 0, L"LevelR128");
    fill(cbxLvlAdjstAnlg, L"%ddBu=0dBint", -12, 18, L"LevelAnlg");
  }
  // The metering group is shown for one kind of device only and is hidden without a device.
  GroupInputMeter->setVisible(device && device->GetDeviceKind() == 7);
  if (properties) {
    PotAttack->SetPosition(properties->GetPropertyUInt8(L"InputMeterTimeAttack"));
    PotRelease->SetPosition(properties->GetPropertyUInt8(L"InputMeterTimeRelease"));
  }
  filling_ = false;
}

// The level is taken from the item's data, since the index counts from the lowest level of the
// list.
void TDeviceLavelAdjustFrm::LevelChosen(QComboBox* box, const wchar_t* property) {
  if (filling_ || !controller_ || !controller_->GetFirstSelected() || box->currentIndex() < 0) return;
  controller_->SetProperty<std::int32_t>(box->currentData().toInt(), property, box, L"");
}

// Ignored while FillControls sets the knobs and while the controller has nothing selected.
void TDeviceLavelAdjustFrm::PotChanged(Qrbpotctrl::TQRBPotCtrl* pot, const wchar_t* property) {
  if (filling_ || !controller_ || !controller_->GetFirstSelected()) return;
  controller_->SetProperty<std::uint8_t>(static_cast<std::uint8_t>(pot->GetPosition()), property, pot, L"");
}

// ---- TDeviceMixersFrm

TDeviceMixersFrm::TDeviceMixersFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("DeviceMixersFrm"));
  Qrbobjedit::RegisterTreeVisualizer();
  Qrb_ctrls::RegisterLabelEditBinding();
  auto* layout = new QHBoxLayout(this);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("Splitter1"));
  layout->addWidget(splitter);

  GroupBox2 = new QGroupBox(QStringLiteral("Mixers"), splitter);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  auto* left = new QVBoxLayout(GroupBox2);
  auto* tree = new VTControls::TVTFilterableStringTree(GroupBox2);
  tree->setObjectName(QStringLiteral("VSTVirtualMixers"));
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  // With this policy Qt builds the popup menu from the actions added to the tree, in the order
  // they are added.
  tree->setContextMenuPolicy(Qt::ActionsContextMenu);
  const Qrbobjedit::TVSTVisualizer::TColumnDescriptor columns[] = {{L"#", 30}, {L"Label", 120}};
  Qrbobjedit::TVSTVisualizer::SetTreeColumns(tree, columns, 2);
  VSTVirtualMixers = tree;
  left->addWidget(tree, 1);
  auto* buttons = new QHBoxLayout;
  Button2 = new QPushButton(QStringLiteral("Add"), GroupBox2);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button3 = new QPushButton(QStringLiteral("Remove"), GroupBox2);
  Button3->setObjectName(QStringLiteral("Button3"));
  buttons->addWidget(Button2);
  buttons->addWidget(Button3);
  buttons->addStretch(1);
  left->addLayout(buttons);

  VMEditDetails = new QGroupBox(QStringLiteral("Edit Mixer"), splitter);
  VMEditDetails->setObjectName(QStringLiteral("VMEditDetails"));
  auto* right = new QVBoxLayout(VMEditDetails);
  auto* nameRow = new QHBoxLayout;
  auto* nameLabel = new QLabel(QStringLiteral("Mixer Name:"), VMEditDetails);
  nameLabel->setObjectName(QStringLiteral("Label16"));
  MixerNameEdit = new QLineEdit(VMEditDetails);
  MixerNameEdit->setObjectName(QStringLiteral("MixerNameEdit"));
  nameRow->addWidget(nameLabel);
  nameRow->addWidget(MixerNameEdit, 1);
  right->addLayout(nameRow);
  TBMemberPanel = new QWidget(VMEditDetails);
  TBMemberPanel->setObjectName(QStringLiteral("TBMemberPanel"));
  auto* memberRow = new QHBoxLayout(TBMemberPanel);
  memberRow->setContentsMargins(0, 0, 0, 0);
  auto* memberLabel = new QLabel(QStringLiteral("Talkback Member:"), TBMemberPanel);
  memberLabel->setObjectName(QStringLiteral("Label2"));
  TBMember = new QComboBox(TBMemberPanel);
  TBMember->setObjectName(QStringLiteral("TBMember"));
  memberRow->addWidget(memberLabel);
  memberRow->addWidget(TBMember, 1);
  right->addWidget(TBMemberPanel);
  Panel1 = new QWidget(VMEditDetails);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* viewRow = new QHBoxLayout(Panel1);
  viewRow->setContentsMargins(0, 0, 0, 0);
  auto* viewLabel = new QLabel(QStringLiteral("Default Fader Viewtype:"), Panel1);
  viewLabel->setObjectName(QStringLiteral("Label1"));
  cbxDefaultViewtype = new QComboBox(Panel1);
  cbxDefaultViewtype->setObjectName(QStringLiteral("cbxDefaultViewtype"));
  viewRow->addWidget(viewLabel);
  viewRow->addWidget(cbxDefaultViewtype, 1);
  right->addWidget(Panel1);
  auto* warning = new QHBoxLayout;
  Image1 = new QLabel(VMEditDetails);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  Image1->setAlignment(Qt::AlignTop);
  MXNameWarningText = new QPlainTextEdit(VMEditDetails);
  MXNameWarningText->setObjectName(QStringLiteral("MXNameWarningText"));
  MXNameWarningText->setReadOnly(true);
  MXNameWarningText->setPlainText(
      QStringLiteral("Mixer name and Snapshot GroupID are currently coupled.\n\nWhen changing the mixer name, you "
                     "need to update your existing mixer snapshots!\nSee the Mixplan manual for more information "
                     "about mixer snapshot options."));
  MXNameWarningText->setMaximumHeight(110);
  warning->addWidget(Image1);
  warning->addWidget(MXNameWarningText, 1);
  right->addLayout(warning);
  right->addStretch(1);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 2);

  // The tree is handed over in the init record, so it has to exist before the controller is made.
  Qrbobjedit::TQRBEditCtrlBaseInit init;
  init.control = static_cast<QWidget*>(tree);
  controller_ = dynamic_cast<Qrbobjedit::TEditControllerVMixers*>(
      MakeDeviceFrameController(this, Qrbobjedit::kCtrlTypeVMixers, &init));
  // Without a controller the page stays a plain set of widgets: no actions, no connections, and
  // binder_ remains null.
  if (!controller_) return;
  binder_ = std::make_unique<Qrb_ctrls::TECActionBinder>(controller_, this);
  // The buttons and the popup menu share the binder's actions, 1 for adding and 7 for removing.
  binder_->BindActionToButton(1, Button2);
  binder_->BindActionToButton(7, Button3);
  // The tree's popup menu: "Add", a separator, "Remove".
  if (QAction* add = binder_->ActionOf(1)) {
    add->setObjectName(QStringLiteral("Add1"));
    tree->addAction(add);
  }
  auto* separator = new QAction(tree);
  separator->setSeparator(true);
  tree->addAction(separator);
  if (QAction* remove = binder_->ActionOf(7)) {
    remove->setObjectName(QStringLiteral("Remove1"));
    tree->addAction(remove);
  }
  if (Qrbobjedit::TECLabelEditGUIProvider* labels = controller_->GetLabelEditGUIProvider())
    labels->SetControl(static_cast<QWidget*>(MixerNameEdit));
  connect(TBMember, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { ReferenceChosen(TBMember, L"TalkbackMemberID", index); });
  connect(cbxDefaultViewtype, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { ReferenceChosen(cbxDefaultViewtype, L"DefaultFaderViewType", index); });
  ChainGUIUpdate(controller_, [this] { FillControls(); });
}

// The box offers objects, not texts, so the index is turned into its object before the write. An
// index without an object is treated like a refused write.
void TDeviceMixersFrm::ReferenceChosen(QComboBox* box, const wchar_t* property, int index) {
  if (!controller_ || !controller_->GetFirstSelected()) return;
  Bo_ns::IQRBClass* object = Qrbobjedit::ComboObjectAt(box, index);
  // A refused choice shows the stored reference again.
  if (!object || !Qrbobjedit::WriteItemObject(controller_, Qrbobjedit::SelectedManager(controller_), property, object))
    FillControls();
}

// The binder was made with the controller, so it goes first. The name field is then unbound, and
// the controller is released last.
TDeviceMixersFrm::~TDeviceMixersFrm() {
  BeforeDestruction();
  binder_.reset();
  if (controller_)
    if (Qrbobjedit::TECLabelEditGUIProvider* labels = controller_->GetLabelEditGUIProvider()) labels->SetControl(nullptr);
  ReleaseDeviceFrameController(controller_);
  controller_ = nullptr;
}

// The controller works on the device's vector of mixers, not on the device itself. The talkback
// row shows only for a device that allows talkback.
void TDeviceMixersFrm::InitFrame() {
  Mpd_ns::IBaseDevice* device = DeviceFrameCurrentDevice();
  TBMemberPanel->setVisible(device && device->AllowsTalkback());
  Mpd_ns::TMPObjectVec* mixers = device ? device->GetVirtualMixers() : nullptr;
  ShowInController(controller_, mixers ? MixerVectorBlock(mixers) : nullptr, nullptr);
  FillControls();
}

// Brings the right-hand side in line with the selected mixer; without one the group is disabled,
// the name is emptied unless it is being edited, and the lists are cleared.
void TDeviceMixersFrm::FillControls() {
  Bo_ns::IQRBEditObject* first = controller_ ? controller_->GetFirstSelected() : nullptr;
  auto* mixer = first ? dynamic_cast<Mpd_ns::IVirtualMixer*>(first) : nullptr;
  SetControlsEnabled(VMEditDetails, mixer != nullptr);
  {
    const QSignalBlocker block(MixerNameEdit);
    Qrbobjedit::TECLabelEditGUIProvider* labels = controller_ ? controller_->GetLabelEditGUIProvider() : nullptr;
    // As on the general page, a name being edited is left alone.
    if (!labels || !labels->IsModified())
      MixerNameEdit->setText(first ? QString::fromStdWString(first->GetName()) : QString());
  }
  // The choices of the mixer's talkback member and default fader view type, the current ones
  // selected; no mixer lists none.
  {
    Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
    Qrbapp::IQRBEditorContainerProvider* provider = app ? app->GetEditorContainerProvider() : nullptr;
    Bo_ns::IQRBPropertyManager* properties = mixer ? Qrbobjedit::SelectedManager(controller_) : nullptr;
    for (auto [box, property] : {std::pair<QComboBox*, const wchar_t*>{TBMember, L"TalkbackMemberID"},
                                 std::pair<QComboBox*, const wchar_t*>{cbxDefaultViewtype, L"DefaultFaderViewType"}}) {
      const QSignalBlocker block(box);
      if (properties) Qrbobjedit::FillGUIControl(box, properties, provider, property);
      else box->clear();
    }
  }
  // The warning with its icon shows only while the mixer's snapshot group follows its label, the
  // case in which a new name affects existing snapshots.
  const bool coupled = mixer && mixer->SnapshotGroupFollowsLabel();
  Image1->setVisible(coupled);
  MXNameWarningText->setVisible(coupled);
  if (binder_) binder_->Update();
}

// ---- the property pages

TDevicePropertyPageFrm::TDevicePropertyPageFrm(QWidget* owner) : TBaseFrame(owner) {
  // The controller is made here in the base class, so that a derived constructor can call
  // BuildEditors as soon as it has a panel. Its own way of finding a context is switched off,
  // because InitFrame supplies one from ContextFor.
  controller_ = dynamic_cast<Qrbobjedit::TEditControllerPropMan*>(
      MakeDeviceFrameController(this, Qrbobjedit::kCtrlTypePropMan, nullptr));
  if (controller_) controller_->OnGetContext = nullptr;
}

// The editors were made with the controller and are cleared and destroyed before it is released.
TDevicePropertyPageFrm::~TDevicePropertyPageFrm() {
  BeforeDestruction();
  if (editors_) editors_->Clear();
  editors_.reset();
  ReleaseDeviceFrameController(controller_);
  controller_ = nullptr;
}

// Called once by each derived constructor. The panel gets a layout only if it has none, as a
// widget can hold just one.
void TDevicePropertyPageFrm::BuildEditors(QWidget* panel) {
  if (!controller_) return;
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  editors_ = std::make_unique<Qrbobjedit::TQRBEditorContainer>(
      Qrbobjedit::kCtrlTypePropMan, panel, controller_, app ? app->GetEditorContainerProvider() : nullptr);
  if (QScrollArea* host = editors_->GetHostFrame()) {
    if (!panel->layout()) new QVBoxLayout(panel);
    panel->layout()->addWidget(host);
  }
}

// ContextFor is virtual and is called here rather than in the constructor, where the derived
// version would not be reached yet. The controller gets its context first, because the name and
// the edit mode are read from it afterwards.
void TDevicePropertyPageFrm::InitFrame() {
  Bo_ns::IBlockObject* context = ContextFor(DeviceFrameCurrentDevice());
  ShowInController(controller_, context, context);
  SetFrameCaption(controller_ ? controller_->GetName() : std::wstring());
  // The editors become active only with a context and a controller in edit mode.
  if (editors_) editors_->SetActive(controller_ && controller_->GetEditMode() == Qrbobjedit::cmEdit && context);
}

void TDevicePropertyPageFrm::ExitFrame() {
  if (editors_) editors_->SetActive(false);
}

TDeviceWebConfigFrm::TDeviceWebConfigFrm(QWidget* owner) : TDevicePropertyPageFrm(owner) {
  setObjectName(QStringLiteral("DeviceWebConfigFrm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setMinimumHeight(120);
  layout->addWidget(Panel1, 1);
  Panel2 = new QWidget(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  auto* lower = new QVBoxLayout(Panel2);
  lower->setContentsMargins(0, 0, 0, 0);
  DeviceTabs = DeviceFrmTabBar(Panel2, "DeviceTabs");
  lower->addWidget(DeviceTabs);
  TBPPanel = new QWidget(Panel2);
  TBPPanel->setObjectName(QStringLiteral("TBPPanel"));
  lower->addWidget(TBPPanel, 1);
  layout->addWidget(Panel2, 2);
  // Fills the upper panel with property editors; the lower one holds the app pages under their own
  // tab bar.
  BuildEditors(Panel1);
  manager_ = std::make_unique<TSubFrameManager>(this, L"Device", DeviceTabs, TBPPanel);
  if (controller_)
    controller_->OnNotifyActionState = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                              std::uint32_t, std::uint32_t state, Qrbobjedit::TQRBEditCtrlDragObject*) {
      // Actions reported with this state rebuild the app pages; other states leave them alone.
      if (state == 6 && manager_) manager_->Rebuild();
    };
}

// The callback uses manager_ and is removed before the manager goes. The controller itself lives
// on until the base class destructor releases it.
TDeviceWebConfigFrm::~TDeviceWebConfigFrm() {
  BeforeDestruction();
  if (controller_) controller_->OnNotifyActionState = nullptr;
  manager_.reset();
}

void TDeviceWebConfigFrm::InitFrame() { TDevicePropertyPageFrm::InitFrame(); }

// Goes further than the base class: the editors are cleared as well as deactivated.
void TDeviceWebConfigFrm::ExitFrame() {
  TDevicePropertyPageFrm::ExitFrame();
  if (editors_) editors_->Clear();
}

// Passes each entry's value along with the class name, which separates the tabs that share a frame
// class.
void TDeviceWebConfigFrm::GetSubFrames(Bo_ns::TObjectsList& list) {
  for (const TWebAppSubFrame& page : kWebAppSubFrames) DeviceFrmAddSubFrame(list, page.frameClass, page.value, page.caption);
}

ISubFrameManager* TDeviceWebConfigFrm::GetSubFrameManager() { return manager_.get(); }

// The page edits the device's web configuration. A null result, from a missing device or
// configuration, leaves the editors inactive.
Bo_ns::IBlockObject* TDeviceWebConfigFrm::ContextFor(Mpd_ns::IBaseDevice* device) {
  Mpd_ns::IWebConfig* web = device ? device->GetWebConfig() : nullptr;
  return web ? web->AsBO() : nullptr;
}

TClockOptionsFrm::TClockOptionsFrm(QWidget* owner) : TDevicePropertyPageFrm(owner) {
  setObjectName(QStringLiteral("ClockOptionsFrm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  layout->addWidget(Panel1, 1);
  BuildEditors(Panel1);
}

// Reaches the edited object through the device's TFT scheme; a gap at one of these steps gives
// null and so an inactive page.
Bo_ns::IBlockObject* TClockOptionsFrm::ContextFor(Mpd_ns::IBaseDevice* device) {
  Mpd_ns::ITFTScheme* scheme = device ? device->GetTFTScheme() : nullptr;
  Mpd_ns::IMPObject* clock = scheme ? scheme->GetWeekdays() : nullptr;
  return clock ? clock->AsBO() : nullptr;
}

// ---- registration

namespace {

// A page whose frame is not built here: the tab shows an empty page, so that the tab order
// stays the device's.
class TDeviceEmptyPageFrm final : public TBaseFrame {
 public:
  explicit TDeviceEmptyPageFrm(QWidget* owner) : TBaseFrame(owner) {}
  // Calls BeforeDestruction in its own destructor, as the other frames in this code do.
  ~TDeviceEmptyPageFrm() override { BeforeDestruction(); }
};

// These names get an empty page only where no frame class has been built for them.
constexpr const wchar_t* kDeviceEmptyPages[] = {
    L"TOverridesFrm",
    L"TTWebAppConfigViewsFrm", L"TWebAppConfigFrm",       L"TTWebAppConfigConsolesFrm",
    L"TMonitorFunctionsFrm",   L"TSelectorSourceListFrm", L"TInputPoolFrm",     L"TSynchronisationNetFrm",
    L"TPotentiometerFrm",      L"TMuteLogicFrm",          L"TSwitchInsertFrm",
};

}  // namespace

// Makes the frames available under the names used in the tab tables, so it has to run before a
// device window looks up its pages.
void RegisterDeviceFrames() {
  // The check keeps a real frame registered earlier from being replaced by an empty page.
  for (const wchar_t* name : kDeviceEmptyPages)
    if (!FindFrameClass(name)->IsBuilt())
      RegisterFrameClass(name, [](QWidget* owner) -> TBaseFrame* { return new TDeviceEmptyPageFrm(owner); });
  RegisterFrameClass<TDeviceFrm>(L"TDeviceFrm");
  RegisterFrameClass<TDeviceGeneralFrm>(L"TDeviceGeneralFrm");
  RegisterFrameClass<TDeviceMixersFrm>(L"TDeviceMixersFrm");
  RegisterFrameClass<TDeviceLavelAdjustFrm>(L"TDeviceLavelAdjustFrm");
  RegisterFrameClass<TDeviceWebConfigFrm>(L"TDeviceWebConfigFrm");
  RegisterFrameClass<TClockOptionsFrm>(L"TClockOptionsFrm");
  RegisterFrameClass<TAudioSystemFrm>(L"TAudioSystemFrm");
  RegisterFrameClass<TCloneDeviceFrm>(L"TCloneDeviceFrm");
  RegisterFrameClass<TDummyDeviceFrm>(L"TDummyDeviceFrm");
  RegisterDisplayFrame();
}

}  // namespace Mixplan
