/*
 * Shows and edits the options of a module's display in three panels: a description, the content of
 * its lines, and the mode of a central display. One controller holds the module and its selected
 * display; a second one, subordinate to it, edits that display's lines in the tree. A change in
 * the first controller runs SelectionChanged, which asks the configuration for the panels and
 * refills those not hidden. User input goes the other way, from the widgets through the display
 * controller into the object, with filling_ keeping the refill from being taken for input.
 */
#include "Mixplan/DisplayFrame.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "Components/Controls/QRBCtrls/QRBComboBox.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/DeviceFrame.h"
#include "Mixplan/DevicePageSupport.h"
#include "Mixplan/FrameClasses.h"
#include "HWDB/XMLParser/Store/HWConfigControlIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlDisplay.h"

namespace Mixplan {

TDisplayFrm::TDisplayFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("DisplayFrm"));
  Qrbobjedit::RegisterTreeVisualizer();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  GroupBox1 = new QGroupBox(QStringLiteral("Display Options"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  layout->addWidget(GroupBox1);
  auto* group = new QVBoxLayout(GroupBox1);
  ScrollBox1 = new QScrollArea(GroupBox1);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setWidgetResizable(true);
  ScrollBox1->setFrameShape(QFrame::NoFrame);
  group->addWidget(ScrollBox1);
  auto* content = new QWidget(ScrollBox1);
  ScrollBox1->setWidget(content);
  auto* panels = new QVBoxLayout(content);
  panels->setContentsMargins(0, 0, 0, 0);

  DOP_DisplayInfo = new QWidget(content);
  DOP_DisplayInfo->setObjectName(QStringLiteral("DOP_DisplayInfo"));
  auto* info = new QHBoxLayout(DOP_DisplayInfo);
  lblDisplayInfo = new QLabel(DOP_DisplayInfo);
  lblDisplayInfo->setObjectName(QStringLiteral("lblDisplayInfo"));
  info->addWidget(lblDisplayInfo, 1);
  panels->addWidget(DOP_DisplayInfo);

  DOP_FaderDisplay = new QWidget(content);
  DOP_FaderDisplay->setObjectName(QStringLiteral("DOP_FaderDisplay"));
  auto* fader = new QVBoxLayout(DOP_FaderDisplay);
  VSTLineMode = new VTControls::TVTFilterableStringTree(DOP_FaderDisplay);
  VSTLineMode->setObjectName(QStringLiteral("VSTLineMode"));
  const Qrbobjedit::TVSTVisualizer::TColumnDescriptor columns[] = {
      {L"Line", 40}, {L"Display Content", 130}, {L"Parameter", 80}, {L"Follow Layer", 75}};
  Qrbobjedit::TVSTVisualizer::SetTreeColumns(VSTLineMode, columns, 4);
  VSTLineMode->setMinimumHeight(120);
  fader->addWidget(VSTLineMode, 1);
  CBIndepDisplay = new QCheckBox(QStringLiteral("Independent display (may deviate from the default)"), DOP_FaderDisplay);
  CBIndepDisplay->setObjectName(QStringLiteral("CBIndepDisplay"));
  fader->addWidget(CBIndepDisplay);
  panels->addWidget(DOP_FaderDisplay);

  DOP_CentralDisplay = new QWidget(content);
  DOP_CentralDisplay->setObjectName(QStringLiteral("DOP_CentralDisplay"));
  auto* central = new QHBoxLayout(DOP_CentralDisplay);
  Label1 = new QLabel(QStringLiteral("Display mode"), DOP_CentralDisplay);
  Label1->setObjectName(QStringLiteral("Label1"));
  DisplayModeBox = new Qrb_ctrls::TQRBComboBox(DOP_CentralDisplay);
  DisplayModeBox->setObjectName(QStringLiteral("DisplayModeBox"));
  // FillDisplayModes passes this name to the hardware database to ask for the selectable modes.
  DisplayModeBox->SetActionLinkName(L"PDM_DISPLAY_MODE");
  DisplayModeBox->SetActionProperty(L"DISPLAYMODE");
  FollowMenuBox = new QCheckBox(QStringLiteral("Display follows menu"), DOP_CentralDisplay);
  FollowMenuBox->setObjectName(QStringLiteral("FollowMenuBox"));
  central->addWidget(Label1);
  central->addWidget(DisplayModeBox, 1);
  central->addWidget(FollowMenuBox);
  panels->addWidget(DOP_CentralDisplay);
  panels->addStretch(1);

  RegisterPanel(DOP_DisplayInfo);
  RegisterPanel(DOP_FaderDisplay);
  RegisterPanel(DOP_CentralDisplay);
  SetActionLinkName(L"FRAME_DISPLAY_EDIT");

  // Either controller can be null when the factory does not make it or makes another type, so the
  // handlers and helpers below test them before use.
  display_ = dynamic_cast<Qrbobjedit::TEditControllerDisplay*>(
      MakeDeviceFrameController(this, Qrbobjedit::kCtrlTypeDisplay, nullptr));
  // Only the line controller is given a control, the tree; the display controller works without
  // one, and its values are shown by PanelShown.
  Qrbobjedit::TQRBEditCtrlBaseInit lineInit;
  lineInit.control = static_cast<QWidget*>(VSTLineMode);
  lines_ = dynamic_cast<Qrbobjedit::TEditControllerDisplayLine*>(
      MakeDeviceFrameController(this, Qrbobjedit::kCtrlTypeDisplayLine, &lineInit));
  if (lines_ && display_) {
    lines_->SetContextMaster(display_);
    // Supplies the line controller's context: the lines of the display currently shown. With no
    // display the context is null but the answer is still true, so the null stands as the result.
    lines_->OnGetContext = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                  Bo_ns::IBlockObject*& context) {
      Mpd_ns::IDisplay* shown = CurrentDisplay();
      context = shown ? dynamic_cast<Bo_ns::IBlockObject*>(shown->GetLines()) : nullptr;
      return true;
    };
  }
  // Connected once both controllers are set up; the lambda holds this frame, and the release in
  // the destructor clears the callback again.
  if (display_) ChainGUIUpdate(display_, [this] { SelectionChanged(); });
  // The clicked signal comes from the user and not from setChecked, so refilling the panel does
  // not write back; filling_ guards the same rule a second time.
  connect(CBIndepDisplay, &QCheckBox::clicked, this, [this](bool checked) {
    if (!filling_ && display_) display_->SetDisplayIndependent(checked);
  });
  // Stored as a byte, 1 or 0, and only while an element is selected to receive it.
  connect(FollowMenuBox, &QCheckBox::clicked, this, [this](bool checked) {
    if (!filling_ && display_ && display_->GetFirstSelected())
      display_->SetProperty<std::uint8_t>(checked ? 1 : 0, L"FollowsMenu", FollowMenuBox, L"");
  });
  // The entry's data is written, not its position: if the first entry carries 4, choosing it
  // stores 4. A negative index means no entry and is ignored.
  connect(DisplayModeBox, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (filling_ || !display_ || !display_->GetFirstSelected() || index < 0) return;
    display_->SetProperty<std::uint8_t>(static_cast<std::uint8_t>(DisplayModeBox->itemData(index).toInt()),
                                        L"DisplayMode", DisplayModeBox, L"");
  });
  // Filled once at the start, so the panels show their state for "no display" until a change in
  // the controller refills them.
  for (QWidget* panel : {DOP_DisplayInfo, DOP_FaderDisplay, DOP_CentralDisplay}) PanelShown(panel);
}

// Rebuilds the mode list for the shown display and then selects its stored mode. It also runs
// without a display, and then leaves the box with no current entry.
void TDisplayFrm::FillDisplayModes(Mpd_ns::IDisplay* shown, Mpd_ns::IIOUnit* module) {
  // Keeps the box from signalling while its entries and selection are replaced.
  const QSignalBlocker block(DisplayModeBox);
  Mpd_ns::IMPObject* object = shown ? shown->AsMPObject() : nullptr;
  Bo_ns::TObjectsList modes(nullptr, L"DisplayModes");
  Hwinfo_ns::IHWInfoDB* database = object ? Mpd_ns::GetModelHWInfoDB() : nullptr;
  // The hardware database lists the modes the module's part offers.
  Mpd_ns::IMPObject* unit = module ? module->AsMPO() : nullptr;
  // The module's object is the preferred context for the database; the display's own object serves
  // when there is no module. With neither, or with no database, the list stays empty.
  auto* context = unit ? dynamic_cast<Bo_ns::IQRBClass*>(unit->AsBO()) : nullptr;
  if (!context && object) context = dynamic_cast<Bo_ns::IQRBClass*>(object->AsBO());
  if (database && context)
    database->RunConfigControlAction(DisplayModeBox->GetActionLinkName(), HWCA_EVENT_INIT, &modes, context);
  // The entries go in before the value, since the value can only be matched against entries
  // already present.
  DisplayModeBox->SetConfigValue(&modes);
  if (object && object->AsPM()) DisplayModeBox->SetValue(object->AsPM()->GetPropertyInt32(L"DisplayMode"));
  else DisplayModeBox->setCurrentIndex(-1);
}

// Teardown runs from the dependent part to the part it depends on: the line controller is cut off
// from its callback and its master, then released, and only then the display controller it
// followed. Each pointer is set to null after its release, so CurrentDisplay and CurrentModule
// give null from then on.
TDisplayFrm::~TDisplayFrm() {
  BeforeDestruction();
  ReleaseConfigObject();
  if (lines_) {
    lines_->OnGetContext = nullptr;
    lines_->SetContextMaster(nullptr);
  }
  ReleaseDeviceFrameController(lines_);
  lines_ = nullptr;
  ReleaseDeviceFrameController(display_);
  display_ = nullptr;
}

Mpd_ns::IDisplay* TDisplayFrm::CurrentDisplay() const { return display_ ? display_->GetDisplay() : nullptr; }

// The display controller's context is the module; a context of another type gives null, and
// callers then treat the display as having no module.
Mpd_ns::IIOUnit* TDisplayFrm::CurrentModule() const {
  Bo_ns::IBlockObject* context = display_ ? display_->GetContext() : nullptr;
  return context ? dynamic_cast<Mpd_ns::IIOUnit*>(context) : nullptr;
}

void TDisplayFrm::DoSetConfigValue(void* argument) {
  if (auto* names = static_cast<Bo_ns::TObjectsList*>(argument)) ShowPanels(*names);
}

// The configuration is asked first because it may change which panels are shown. The loop tests
// isHidden, which reports an explicit hide, so a panel is refilled even while the whole frame is
// not on screen yet.
void TDisplayFrm::SelectionChanged() {
  // The module's configuration names the panels again.
  if (CurrentModule()) GetConfigValue();
  for (QWidget* panel : {DOP_DisplayInfo, DOP_FaderDisplay, DOP_CentralDisplay})
    if (!panel->isHidden()) PanelShown(panel);
}

// Fills one panel from the current display and module, either of which may be null. filling_ is
// raised for the whole fill, and no path returns before it is lowered again.
void TDisplayFrm::PanelShown(QWidget* panel) {
  Mpd_ns::IDisplay* shown = CurrentDisplay();
  Mpd_ns::IMPObject* object = shown ? shown->AsMPObject() : nullptr;
  Mpd_ns::IIOUnit* module = CurrentModule();
  filling_ = true;
  if (panel == DOP_DisplayInfo) {
    lblDisplayInfo->setText(object ? QString::fromStdWString(object->GetDescriptionText()) : QStringLiteral("<NODATA>"));
  } else if (panel == DOP_FaderDisplay) {
    const QSignalBlocker block(CBIndepDisplay);
    // Whether a display is independent is recorded by the module, not by the display, so both are
    // needed; if one is missing the box is unchecked.
    CBIndepDisplay->setChecked(module && shown && module->IsIndependentDisplay(shown));
    Mpd_ns::IBaseDevice* device = module && module->AsMPO() ? module->AsMPO()->GetDevice() : nullptr;
    Bo_ns::IQRBPropertyManager* deviceProperties = device && device->AsMPO() ? device->AsMPO()->AsPM() : nullptr;
    // Only a device whose "WizType" is 1 hides the check box; without a device or its properties
    // it stays visible.
    CBIndepDisplay->setVisible(!(deviceProperties && deviceProperties->GetPropertyInt32(L"WizType") == 1));
    CBIndepDisplay->setEnabled(shown != nullptr);
    VSTLineMode->setEnabled(shown != nullptr);
  } else if (panel == DOP_CentralDisplay) {
    const QSignalBlocker block(FollowMenuBox);
    // Without an object the check mark is left as it was, and the box is merely disabled below.
    if (object && object->AsPM()) {
      FollowMenuBox->setChecked(object->AsPM()->GetPropertyBool(L"FollowsMenu"));
    }
    FillDisplayModes(shown, module);
    FollowMenuBox->setEnabled(shown != nullptr);
    DisplayModeBox->setEnabled(shown != nullptr);
  }
  filling_ = false;
}

void RegisterDisplayFrame() { RegisterFrameClass<TDisplayFrm>(L"TDisplayFrm"); }

}  // namespace Mixplan
