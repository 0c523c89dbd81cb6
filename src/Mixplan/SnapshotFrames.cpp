/*
 * Builds five settings frames around Qt trees, each tree driven by an edit controller that the
 * frame makes in its constructor and releases in its destructor. InitFrame looks up the current
 * device or project, puts the object to list into the controllers with ShowInController, then
 * calls the selection handler once so the editors match. Later selections reach the same handlers
 * through FOnMultiSelect, which enable the editors or pass the selected type on. Dependent
 * controllers name the master list's controller as context master and share its undo manager, so a
 * master has to be shown before its slaves follow it and released after them.
 */
#include "Mixplan/SnapshotFrames.h"

#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/ECLabelEditGUIProvider.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/DevicePageSupport.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/SnapshotOptionsFrm.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/MixerSnapshot.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlAuthGroup.h"
#include "QRBMPLogic/CtrlMixerRestriction.h"
#include "QRBMPLogic/CtrlSnapshots.h"
#include "QRBMPLogic/CtrlVMixers.h"

namespace Mixplan {

namespace {

using TColumn = Qrbobjedit::TVSTVisualizer::TColumnDescriptor;

// Gives a tree that is read-only and selects whole rows; a frame that wants editing in place has
// to set the edit triggers again afterwards, as TSnapshotChannelsFrm does. The parent widget owns
// the tree.
VTControls::TVTFilterableStringTree* SnapshotTree(QWidget* parent, const char* name, const TColumn* columns,
                                                  int count) {
  auto* tree = new VTControls::TVTFilterableStringTree(parent);
  tree->setObjectName(QString::fromLatin1(name));
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  Qrbobjedit::TVSTVisualizer::SetTreeColumns(tree, columns, count);
  return tree;
}

// A list with check boxes on every row, drawn without a selection.
void MakeCheckList(VTControls::TVTFilterableStringTree* tree) {
  // A row can still be selected, but the style sheet paints it like the others, so the check marks
  // are the one state the user sees.
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  tree->setStyleSheet(QStringLiteral("QTreeView::item:selected { background: transparent; color: palette(text); }"));
}

// The tree is passed in through init, so it must exist before the controller is made. The result
// is null when no controller comes back or it is not a TController, which is why the frames test
// their controller members before use.
template <class TController>
TController* MakeSnapshotController(TBaseFrame* frame, std::uint32_t kind, QWidget* control) {
  Qrbobjedit::TQRBEditCtrlBaseInit init;
  init.control = control;
  return dynamic_cast<TController*>(MakeDeviceFrameController(frame, kind, &init));
}

// Reads the options, adds one and writes the set back, so the options the controller already had
// are kept. A null controller is ignored, so callers need no test of their own.
void SetControllerOption(Qrbobjedit::TQRBEditControllerBase* controller, unsigned option) {
  if (!controller) return;
  Qrbobjedit::TECOptions options = controller->GetOptions();
  options.Include(option);
  controller->SetOptions(options);
}

// The slave edits the master's project: its steps go to the master's undo list.
void FollowMaster(Qrbobjedit::TQRBEditControllerBase* slave, Qrbobjedit::TQRBEditControllerBase* master) {
  // Takes the undo manager the master has at this moment. The InitFrame methods therefore call
  // this on each entry, after the master has been shown, and not once in the constructor.
  if (!slave || !master) return;
  if (slave->GetEditMode() != Qrbobjedit::cmEdit) slave->SetEditMode(Qrbobjedit::cmEdit);
  slave->SetUndoManager(master->GetUndoManager());
}

// Used for masters as well as slaves. The callbacks go first because they can capture the frame,
// which is being destroyed when this runs; the link to the master is cut before the controller
// itself is released.
void ReleaseSlave(Qrbobjedit::TQRBEditControllerBase* controller) {
  if (!controller) return;
  controller->FOnMultiSelect = nullptr;
  controller->OnGetContext = nullptr;
  controller->SetContextMaster(nullptr);
  ReleaseDeviceFrameController(controller);
}

// Null when there is no application object, when nothing is current in slot 1, or when the object
// there is not a device.
Mpd_ns::IBaseDevice* SnapshotFramesDevice() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? dynamic_cast<Mpd_ns::IBaseDevice*>(app->GetCurrentObject(1)) : nullptr;
}

// Looks for the project in two ways: up the parents of the current object in slot 0, then, if that
// finds nothing, through the current device.
Mpd_ns::IMPProject* SnapshotFramesProject() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Bo_ns::IBlockObject* current = app ? app->GetCurrentObject(0) : nullptr;
  // The limit stops the walk after twelve objects, the current one and eleven ancestors, so a
  // parent chain that is very deep or runs in a circle still ends.
  for (int depth = 0; current && depth < 12; ++depth) {
    if (auto* project = dynamic_cast<Mpd_ns::IMPProject*>(current)) return project;
    // An object that knows its project ends the walk early. One that returns null does not end it;
    // the search goes on with its parent.
    if (auto* model = dynamic_cast<Mpd_ns::IMPObject*>(current))
      if (Mpd_ns::IMPProject* project = model->GetProject()) return project;
    current = current->GetParent();
  }
  // Reached when slot 0 is empty or the walk ran out of parents or depth without a project.
  Mpd_ns::IBaseDevice* device = app ? app->GetCurrentDevice() : nullptr;
  Mpd_ns::IMPObject* model = device ? device->AsMPO() : nullptr;
  return model ? model->GetProject() : nullptr;
}

// Each link of the chain may be missing, and the first one that is turns the result into null,
// which InitFrame hands on to ShowInController as the object to list.
Bo_ns::IBlockObject* SnapshotTypesBlock() {
  Mpd_ns::IMPProject* project = SnapshotFramesProject();
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  Bo_ns::IBOBaseVector* types = global ? global->GetSnapshotTypes() : nullptr;
  return types ? types->GetBlockObject() : nullptr;
}

// Same chain as SnapshotTypesBlock, with one more step: the administration is reached by a cast,
// so an object of another type also gives null.
Bo_ns::IBlockObject* AuthGroupsBlock() {
  Mpd_ns::IMPProject* project = SnapshotFramesProject();
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  auto* admin = global ? dynamic_cast<Mpd_ns::IAdministration*>(global->GetAdministration()) : nullptr;
  Bo_ns::IBOBaseVector* groups = admin ? admin->GetAuthGroups() : nullptr;
  return groups ? groups->GetBlockObject() : nullptr;
}

// The first entry alone speaks for the whole selection: with three rows selected the other two are
// not looked at. An empty selection, or a first entry that is not a block object, gives null.
Bo_ns::IBlockObject* FirstSelectedBlock(const Bo_ns::TObjectsList& selection) {
  if (selection.Count() == 0) return nullptr;
  return dynamic_cast<Bo_ns::IBlockObject*>(selection.GetItemConst(0).TryGetEditObject());
}

QGroupBox* SnapshotGroup(QWidget* parent, const char* name, const QString& caption) {
  auto* group = new QGroupBox(caption, parent);
  group->setObjectName(QString::fromLatin1(name));
  // Callers fetch this layout through group->layout(), and TChannelSetupFrm casts it to
  // QVBoxLayout to add rows. Another layout type here would break that cast.
  auto* layout = new QVBoxLayout(group);
  layout->setContentsMargins(4, 4, 4, 4);
  return group;
}

}  // namespace

// ---- TMixerSnapshotFrm

TMixerSnapshotFrm::TMixerSnapshotFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("MixerSnapshotFrm"));
  Qrbobjedit::RegisterTreeVisualizer();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("Splitter1"));
  layout->addWidget(splitter);

  Panel1 = new QWidget(splitter);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* left = new QVBoxLayout(Panel1);
  left->setContentsMargins(0, 0, 0, 0);
  GroupBox1 = SnapshotGroup(Panel1, "GroupBox1", QStringLiteral(" Snapshots "));
  const TColumn snapshotColumns[] = {
      {L"#", 30}, {L"Mixer Snapshot", 120}, {L"Save Allowed by", 100}, {L"Assigned To", 100}};
  VSTMixerSetups = SnapshotTree(GroupBox1, "VSTMixerSetups", snapshotColumns, 4);
  VSTMixerSetups->SetFullRowSelect(true);
  VSTMixerSetups->setSelectionMode(QAbstractItemView::ExtendedSelection);
  GroupBox1->layout()->addWidget(VSTMixerSetups);
  left->addWidget(GroupBox1);

  Panel2 = new QWidget(splitter);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  auto* right = new QVBoxLayout(Panel2);
  right->setContentsMargins(0, 0, 0, 0);
  GroupBox3 = SnapshotGroup(Panel2, "GroupBox3", QStringLiteral(" Edit Mixer Snapshot "));
  GroupBox4 = SnapshotGroup(GroupBox3, "GroupBox4", QStringLiteral("Restrict \"Save\" to Autorisation groups"));
  // A check list's "#" column is 50 wide: at 30 the row's indent left its check box a sliver.
  const TColumn groupColumns[] = {{L"#", 50}, {L"Authorisation Group", 180}};
  AuthGroups = SnapshotTree(GroupBox4, "AuthGroups", groupColumns, 2);
  MakeCheckList(AuthGroups);
  GroupBox4->layout()->addWidget(AuthGroups);
  GroupBox2 = SnapshotGroup(GroupBox3, "GroupBox2", QStringLiteral(" Select Mixers where the Snapshot can be applied "));
  const TColumn mixerColumns[] = {{L"#", 50}, {L"Virtual Mixer", 180}};
  VSTMixers = SnapshotTree(GroupBox2, "VSTMixers", mixerColumns, 2);
  MakeCheckList(VSTMixers);
  GroupBox2->layout()->addWidget(VSTMixers);
  GroupBox3->layout()->addWidget(GroupBox4);
  GroupBox3->layout()->addWidget(GroupBox2);
  right->addWidget(GroupBox3);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);

  // The controllers come after the trees because each one is bound to its tree on creation.
  snapshots_ = MakeSnapshotController<Qrbobjedit::TEditControllerMxSnap>(this, Qrbobjedit::kCtrlTypeMxSnap, VSTMixerSetups);
  groups_ = MakeSnapshotController<Qrbobjedit::TEditControllerAuthGroup>(this, Qrbobjedit::kCtrlTypeAuthGroup, AuthGroups);
  mixers_ = MakeSnapshotController<Qrbobjedit::TEditControllerVMixers>(this, Qrbobjedit::kCtrlTypeVMixers, VSTMixers);
  if (snapshots_) {
    snapshots_->SetSelectionAnnouncement(true);
    snapshots_->FOnMultiSelect = [this](const Bo_ns::TObjectsList& selection) { SnapshotsMultiSelect(selection); };
  }
  SetControllerOption(groups_, Qrbobjedit::kAuthGroupOptionCheckBoxes);
  SetControllerOption(mixers_, Qrbobjedit::kOptionCheckBoxes);
  // Ties the check list of groups to the snapshot selected on the left; the mixer list gets the
  // same master below.
  if (groups_) groups_->SetContextMaster(snapshots_);
  if (mixers_) {
    mixers_->SetContextMaster(snapshots_);
    // The rows are the current device's mixers whichever snapshot is selected, so both controller
    // arguments are ignored. The device is looked up at each request, not captured, so a change of
    // device is picked up; without one the context is null.
    mixers_->OnGetContext = [](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                               Bo_ns::IBlockObject*& out) {
      Mpd_ns::IBaseDevice* device = SnapshotFramesDevice();
      out = device ? MixerVectorBlock(device->GetVirtualMixers()) : nullptr;
      return true;
    };
  }
  // Nothing is selected yet, so the editors start disabled; SnapshotsMultiSelect enables them.
  SetControlsEnabled(GroupBox3, false);
}

TMixerSnapshotFrm::~TMixerSnapshotFrm() {
  BeforeDestruction();
  // The slaves are released before snapshots_, so they drop it as their context master while it
  // still exists. All of this happens before the QWidget base deletes the child trees, so each
  // controller is let go while its tree is alive.
  ReleaseSlave(mixers_);
  mixers_ = nullptr;
  ReleaseSlave(groups_);
  groups_ = nullptr;
  ReleaseSlave(snapshots_);
  snapshots_ = nullptr;
}

void TMixerSnapshotFrm::InitFrame() {
  Mpd_ns::IBaseDevice* device = SnapshotFramesDevice();
  Mpd_ns::TMPObjectVec* snapshots = device ? device->GetMixerSnapshots() : nullptr;
  // The master is shown first, since the two calls below copy its undo manager.
  ShowInController(snapshots_, snapshots ? snapshots->GetBlockObject() : nullptr, nullptr);
  FollowMaster(groups_, snapshots_);
  FollowMaster(mixers_, snapshots_);
  // Runs the handler by hand so that the editors are right even if showing the list reported no
  // change of selection.
  if (snapshots_) SnapshotsMultiSelect(snapshots_->GetCurrentSelectionList());
}

// The right side is enabled when the first selected object is a mixer snapshot and disabled for an
// empty selection or any other type.
void TMixerSnapshotFrm::SnapshotsMultiSelect(const Bo_ns::TObjectsList& selection) {
  Bo_ns::IBlockObject* first = FirstSelectedBlock(selection);
  SetControlsEnabled(GroupBox3, first && dynamic_cast<Mpd_ns::IMixerSnapshot*>(first));
}

// ---- TSnapshotChannelsFrm

TSnapshotChannelsFrm::TSnapshotChannelsFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("SnapshotChannelsFrm"));
  Qrbobjedit::RegisterTreeVisualizer();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  GroupBox1 = SnapshotGroup(this, "GroupBox1", QStringLiteral(" Snapshot Channel Mapping "));
  // These two columns only serve until InitFrame replaces them with a set that includes the
  // device's mixers.
  const TColumn columns[] = {{L"#", 40}, {L"Global Snapshot Channel", 140}};
  VSTMapping = SnapshotTree(GroupBox1, "VSTMapping", columns, 2);
  // The cells are edited in place at once: a double click or F2 opens the cell's editor.
  VSTMapping->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::SelectedClicked);
  VSTMapping->setSelectionMode(QAbstractItemView::ExtendedSelection);
  VSTMapping->setProperty("DefaultNodeHeight", style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  GroupBox1->layout()->addWidget(VSTMapping);
  layout->addWidget(GroupBox1);
  mapping_ =
      MakeSnapshotController<Qrbobjedit::TEditControllerChMapping>(this, Qrbobjedit::kCtrlTypeChMapping, VSTMapping);
  if (mapping_) mapping_->SetSelectionAnnouncement(true);
}

TSnapshotChannelsFrm::~TSnapshotChannelsFrm() {
  BeforeDestruction();
  ReleaseSlave(mapping_);
  mapping_ = nullptr;
}

// Rebuilds the columns on every entry, because the number of mixers and their names belong to the
// current device. The order matters: columns, then widths, then rows. Without a device it returns
// before touching the tree or the controller.
void TSnapshotChannelsFrm::InitFrame() {
  // 1. The current device; nothing more without one.
  device_ = SnapshotFramesDevice();
  if (!device_) return;
  // 2. and 3. The columns: the number, the global channel, one per mixer in the device's order.
  std::vector<TColumn> columns = {{L"#", 40, Qrbobjedit::TVSTVisualizer::kColumnFixed},
                                  {L"Global Snapshot Channel", 140}};
  // Entries that are not mixers get no column. With two mixers named A and B the list has four
  // columns: the two fixed ones, then "In A mapped to" and "In B mapped to" at indexes 2 and 3.
  if (Mpd_ns::TMPObjectVec* mixers = device_->GetVirtualMixers())
    for (std::uint32_t i = 0; i < mixers->Size(); ++i)
      if (auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(mixers->GetByIndex(i)))
        columns.push_back({L"In " + mixer->GetMixerName() + L" mapped to", 150});
  // The new columns and their widening lie in one update bracket. A return added between here and
  // EndUpdate would leave the bracket open.
  VSTMapping->BeginUpdate();
  Qrbobjedit::TVSTVisualizer::SetTreeColumns(VSTMapping, columns.data(), static_cast<std::int32_t>(columns.size()));
  // Every mixer's column keeps its width; the rest of the list stays empty. A caption that the
  // width does not hold at the list's font widens its column so that it reads in full.
  QHeaderView* header = VSTMapping->header();
  // Otherwise Qt would stretch the last mixer's column over the free space, whatever width it was
  // given.
  header->setStretchLastSection(false);
  // The style's header margin for both sides, plus 8 pixels to spare.
  const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 8;
  Mpd_ns::TMPObjectVec* channels = device_->GetSnapshotChannels();
  // Without channels the count is 0, and the number column is then measured for the text "0".
  const std::uint32_t rows = channels ? channels->Size() : 0;
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    int needed = header->fontMetrics().horizontalAdvance(QString::fromStdWString(columns[i].caption)) + margin;
    // The number column holds the highest row number, beside the tree's indentation.
    if (i == 0)
      needed = std::max(needed, VSTMapping->fontMetrics().horizontalAdvance(QString::number(rows)) + margin +
                                    VSTMapping->indentation());
    // Columns only grow. A caption that needs 190 pixels widens a column of 150 to 190; one that
    // needs 120 leaves it at 150. The sections must already exist, so this has to follow
    // SetTreeColumns.
    if (needed > columns[i].width) header->resizeSection(i, needed);
  }
  VSTMapping->EndUpdate();
  // 4. The rows filled anew for the new columns.
  ShowInController(mapping_, channels ? channels->GetBlockObject() : nullptr, nullptr);
  if (mapping_) mapping_->UpdateGUI(true);
}

// ---- TChSnapPosFrm

TChSnapPosFrm::TChSnapPosFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("ChSnapPosFrm"));
  Qrbobjedit::RegisterTreeVisualizer();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("Splitter1"));
  layout->addWidget(splitter);
  ListGroupBox = SnapshotGroup(splitter, "ListGroupBox", QStringLiteral("Channel Snapshot Types"));
  const TColumn typeColumns[] = {{L"#", 30}, {L"Snapshot Type Name", 120}};
  VSTCSTs = SnapshotTree(ListGroupBox, "VSTCSTs", typeColumns, 2);
  ListGroupBox->layout()->addWidget(VSTCSTs);
  PositionGroupBox = SnapshotGroup(splitter, "PositionGroupBox", QStringLiteral("Allow \"Save\" to Snapshot Numbers"));
  const TColumn positionColumns[] = {{L"#", 40}, {L"Allow", 40}, {L"Allowed Snapshot Types", 200}};
  VSTSetupNumbers = SnapshotTree(PositionGroupBox, "VSTSetupNumbers", positionColumns, 3);
  VSTSetupNumbers->setSelectionMode(QAbstractItemView::ExtendedSelection);
  VSTSetupNumbers->header()->setStretchLastSection(true);
  PositionGroupBox->layout()->addWidget(VSTSetupNumbers);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 2);
  // Both lists and their headers in the main window's font.
  if (QWidget* main = window()) {
    // The font is copied once, at construction. window() is the top-level widget reached through
    // the owner, or this frame itself when it has no owner.
    VSTCSTs->setFont(main->font());
    VSTSetupNumbers->setFont(main->font());
  }

  types_ = MakeSnapshotController<Qrbobjedit::TEditControllerChSnap>(this, Qrbobjedit::kCtrlTypeChSnap, VSTCSTs);
  // This controller gets no context master: the selected type reaches it as an ID through
  // TypesMultiSelect.
  positions_ =
      MakeSnapshotController<Qrbobjedit::TEditControllerChSnapPos>(this, Qrbobjedit::kCtrlTypeChSnapPos, VSTSetupNumbers);
  SetControllerOption(types_, 8);
  if (types_) types_->FOnMultiSelect = [this](const Bo_ns::TObjectsList& selection) { TypesMultiSelect(selection); };
}

TChSnapPosFrm::~TChSnapPosFrm() {
  BeforeDestruction();
  // After positions_ is null TypesMultiSelect does nothing, so a selection notice from types_ that
  // still arrived would have no effect.
  ReleaseSlave(positions_);
  positions_ = nullptr;
  ReleaseSlave(types_);
  types_ = nullptr;
}

void TChSnapPosFrm::InitFrame() {
  ShowInController(types_, SnapshotTypesBlock(), nullptr);
  Mpd_ns::IBaseDevice* device = SnapshotFramesDevice();
  // The numbers belong to the device, while the types on the left belong to the project's global
  // data, so the two lists are looked up separately.
  ShowInController(positions_, device && device->AsMPO() ? device->AsMPO()->AsBO() : nullptr, nullptr);
  // Comes after both lists are shown, so that the type is set on a controller that already has its
  // device.
  if (types_) TypesMultiSelect(types_->GetCurrentSelectionList());
}

void TChSnapPosFrm::TypesMultiSelect(const Bo_ns::TObjectsList& selection) {
  Bo_ns::IBlockObject* first = FirstSelectedBlock(selection);
  // An ID of 0 stands for no type: an empty selection, or a first object that is not a snapshot
  // type. With the types of ID 7 and 9 selected in that order, 7 is passed.
  if (positions_) positions_->SetSnapshotType(first && dynamic_cast<Mpd_ns::ISnapshotType*>(first) ? first->GetID() : 0);
}

// ---- TChannelSetupFrm

TChannelSetupFrm::TChannelSetupFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("ChannelSetupFrm"));
  Qrbobjedit::RegisterTreeVisualizer();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("Splitter1"));
  layout->addWidget(splitter);

  ListGroupBox = SnapshotGroup(splitter, "ListGroupBox", QStringLiteral("Channel Snapshot Types"));
  const TColumn typeColumns[] = {{L"#", 30}, {L"Snapshot Type Name", 120}};
  VSTCSTs = SnapshotTree(ListGroupBox, "VSTCSTs", typeColumns, 2);
  VSTCSTs->setSelectionMode(QAbstractItemView::ExtendedSelection);
  VSTCSTs->setContextMenuPolicy(Qt::CustomContextMenu);
  ListGroupBox->layout()->addWidget(VSTCSTs);
  auto* buttons = new QHBoxLayout;
  btnAdd = new QPushButton(QStringLiteral("Add"), ListGroupBox);
  btnAdd->setObjectName(QStringLiteral("btnAdd"));
  btnDel = new QPushButton(QStringLiteral("Remove"), ListGroupBox);
  btnDel->setObjectName(QStringLiteral("btnDel"));
  buttons->addWidget(btnAdd);
  buttons->addWidget(btnDel);
  buttons->addStretch(1);
  // QLayout itself has no addLayout, hence the cast to the type that SnapshotGroup creates.
  static_cast<QVBoxLayout*>(ListGroupBox->layout())->addLayout(buttons);

  EditGroupBox = SnapshotGroup(splitter, "EditGroupBox", QStringLiteral("Edit Channel Snapshot Type"));
  auto* nameRow = new QHBoxLayout;
  Label1 = new QLabel(QStringLiteral("Name"), EditGroupBox);
  Label1->setObjectName(QStringLiteral("Label1"));
  TypeNameEdit = new QLineEdit(EditGroupBox);
  TypeNameEdit->setObjectName(QStringLiteral("TypeNameEdit"));
  // Qt applies the limit to text set from code as well as to typed text.
  TypeNameEdit->setMaxLength(16);
  nameRow->addWidget(Label1);
  nameRow->addWidget(TypeNameEdit, 1);
  static_cast<QVBoxLayout*>(EditGroupBox->layout())->addLayout(nameRow);
  GroupBox3 = SnapshotGroup(EditGroupBox, "GroupBox3", QStringLiteral("Allow \"Save\" to Autorisation groups"));
  // A check list's "#" column is 50 wide: at 30 the row's indent left its check box a sliver.
  const TColumn groupColumns[] = {{L"#", 50}, {L"Authorisation Group", 180}};
  AuthGroups = SnapshotTree(GroupBox3, "AuthGroups", groupColumns, 2);
  MakeCheckList(AuthGroups);
  GroupBox3->layout()->addWidget(AuthGroups);
  EditGroupBox->layout()->addWidget(GroupBox3);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 1);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  mnuAdd = PopupMenu1->addAction(QStringLiteral("Add"));
  mnuAdd->setObjectName(QStringLiteral("mnuAdd"));
  mnuDel = PopupMenu1->addAction(QStringLiteral("Remove"));
  mnuDel->setObjectName(QStringLiteral("mnuDel"));
  mnuDel->setShortcut(QKeySequence(Qt::Key_Delete));
  PopupMenu1->addSeparator();
  mnuCopy = PopupMenu1->addAction(QStringLiteral("COpy"));
  mnuCopy->setObjectName(QStringLiteral("mnuCopy"));
  mnuPaste = PopupMenu1->addAction(QStringLiteral("Paste"));
  mnuPaste->setObjectName(QStringLiteral("mnuPaste"));
  // For a scroll area the requested point is in the viewport's coordinates. Mapping it from the
  // tree itself would shift the menu by the height of the header.
  connect(VSTCSTs, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(VSTCSTs->viewport()->mapToGlobal(at)); });

  types_ = MakeSnapshotController<Qrbobjedit::TEditControllerChSnap>(this, Qrbobjedit::kCtrlTypeChSnap, VSTCSTs);
  groups_ = MakeSnapshotController<Qrbobjedit::TEditControllerAuthGroup>(this, Qrbobjedit::kCtrlTypeAuthGroup, AuthGroups);
  SetControllerOption(groups_, Qrbobjedit::kAuthGroupOptionCheckBoxes);
  if (groups_) groups_->SetContextMaster(types_);
  if (types_) {
    // The binder works on types_, so it exists only with that controller and is destroyed before
    // it. The button and the menu item of a command are bound to the same action number, which
    // keeps their states alike.
    binder_ = std::make_unique<Qrb_ctrls::TECActionBinder>(types_, this);
    binder_->BindActionToButton(1, btnAdd);
    binder_->BindActionToMenuItem(1, mnuAdd);
    binder_->BindActionToButton(7, btnDel);
    binder_->BindActionToMenuItem(7, mnuDel);
    binder_->BindActionToMenuItem(3, mnuCopy);
    // The copy item keeps the form's own caption; it follows the action's enabled state only.
    if (QAction* copy = binder_->ActionOf(3)) {
      // The binding above connected the action to the item, and that connection would bring back
      // the action's caption. The disconnect drops every changed connection to mnuCopy, so it must
      // stand after the binding and before the new connect.
      QObject::disconnect(copy, &QAction::changed, mnuCopy, nullptr);
      QObject::connect(copy, &QAction::changed, mnuCopy, [this, copy] { mnuCopy->setEnabled(copy->isEnabled()); });
      mnuCopy->setText(QStringLiteral("COpy"));
      // The new handler runs only at the next change, so the present state is copied once here.
      mnuCopy->setEnabled(copy->isEnabled());
    }
    binder_->BindActionToMenuItem(4, mnuPaste);
    // Adding the action to the tree makes its Delete shortcut work there without the menu open.
    // The widget context limits it to the tree having the focus, so Delete in the name box still
    // deletes text and not a type.
    VSTCSTs->addAction(mnuDel);
    mnuDel->setShortcutContext(Qt::WidgetShortcut);
    if (Qrbobjedit::TECLabelEditGUIProvider* labels = types_->GetLabelEditGUIProvider())
      labels->SetControl(static_cast<QWidget*>(TypeNameEdit));
    types_->FOnMultiSelect = [this](const Bo_ns::TObjectsList& selection) { TypesMultiSelect(selection); };
  }
  SetControlsEnabled(EditGroupBox, false);
}

TChannelSetupFrm::~TChannelSetupFrm() {
  BeforeDestruction();
  // Goes first, because the binder refers to types_ and to the buttons and menu items.
  binder_.reset();
  ReleaseSlave(groups_);
  groups_ = nullptr;
  // The label provider is obtained from types_, so the name box has to be detached from it before
  // that controller is released.
  if (types_)
    if (Qrbobjedit::TECLabelEditGUIProvider* labels = types_->GetLabelEditGUIProvider()) labels->SetControl(nullptr);
  ReleaseSlave(types_);
  types_ = nullptr;
}

void TChannelSetupFrm::InitFrame() {
  ShowInController(types_, SnapshotTypesBlock(), nullptr);
  // Ticking a group then becomes a step in the same undo list as a change to the types.
  FollowMaster(groups_, types_);
  if (types_) TypesMultiSelect(types_->GetCurrentSelectionList());
  if (binder_) binder_->Update();
}

void TChannelSetupFrm::TypesMultiSelect(const Bo_ns::TObjectsList& selection) {
  Bo_ns::IBlockObject* first = FirstSelectedBlock(selection);
  const bool isType = first && dynamic_cast<Mpd_ns::ISnapshotType*>(first);
  // Stays null unless the first selected object is a snapshot type, so the name box is never
  // filled from an object of another kind.
  Bo_ns::IQRBEditObject* element = isType ? selection.GetItemConst(0).TryGetEditObject() : nullptr;
  Qrbobjedit::TECLabelEditGUIProvider* labels = types_ ? types_->GetLabelEditGUIProvider() : nullptr;
  // A name being typed is not overwritten: while the provider reports a modification, a selection
  // notice leaves the text alone.
  if (!labels || !labels->IsModified()) {
    // Stops the box from signalling a text change, which listeners could not tell from a
    // programmatic edit by the user's own.
    const QSignalBlocker block(TypeNameEdit);
    Qrbobjedit::SetControlTextFromObject(TypeNameEdit, element, false);
  }
  SetControlsEnabled(EditGroupBox, isType);
  if (binder_) binder_->Update();
}

// Refreshes the buttons and menu items when something other than the selection has changed. Does
// nothing without a binder.
void TChannelSetupFrm::UpdateActions() {
  if (binder_) binder_->Update();
}

// ---- TMixerRestrictionsFrm

TMixerRestrictionsFrm::TMixerRestrictionsFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("MixerRestrictionsFrm"));
  Qrbobjedit::RegisterTreeVisualizer();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("Splitter1"));
  layout->addWidget(splitter);

  Panel2 = new QWidget(splitter);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  auto* left = new QVBoxLayout(Panel2);
  left->setContentsMargins(0, 0, 0, 0);
  Label1 = new QLabel(QStringLiteral("Select Authorisation Group"), Panel2);
  Label1->setObjectName(QStringLiteral("Label1"));
  left->addWidget(Label1);
  const TColumn userColumns[] = {{L"Authorisation Group", 180}};
  VSTUsers = SnapshotTree(Panel2, "VSTUsers", userColumns, 1);
  // The label above the list already names its single column.
  VSTUsers->SetHeaderVisible(false);
  VSTUsers->SetFullRowSelect(true);
  left->addWidget(VSTUsers, 1);

  GroupBox1 = SnapshotGroup(splitter, "GroupBox1", QStringLiteral("DSP Control Restrictions"));
  Panel3 = new QWidget(GroupBox1);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  auto* restrictions = new QVBoxLayout(Panel3);
  restrictions->setContentsMargins(0, 0, 0, 0);
  Label2 = new QLabel(QStringLiteral("Choose available functions"), Panel3);
  Label2->setObjectName(QStringLiteral("Label2"));
  restrictions->addWidget(Label2);
  const TColumn restrictionColumns[] = {{L"Function", 150}, {L"Available for", 300}};
  VSTDSPRestrict = SnapshotTree(Panel3, "VSTDSPRestrict", restrictionColumns, 2);
  VSTDSPRestrict->setSelectionMode(QAbstractItemView::ExtendedSelection);
  VSTDSPRestrict->setSortingEnabled(true);
  VSTDSPRestrict->header()->setSortIndicatorShown(true);
  restrictions->addWidget(VSTDSPRestrict, 1);
  GroupBox1->layout()->addWidget(Panel3);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 2);

  users_ = MakeSnapshotController<Qrbobjedit::TEditControllerAuthGroup>(this, Qrbobjedit::kCtrlTypeAuthGroup, VSTUsers);
  restrictions_ = MakeSnapshotController<Qrbobjedit::TEditControllerMixerRestriction>(
      this, Qrbobjedit::kCtrlTypeMixerRestriction, VSTDSPRestrict);
  if (users_) {
    users_->SetSelectionMode(true);
    users_->FOnMultiSelect = [this](const Bo_ns::TObjectsList& selection) { UsersMultiSelect(selection); };
  }
  // The functions on the right are those for the group selected on the left.
  if (restrictions_) restrictions_->SetContextMaster(users_);
  SetControlsEnabled(Panel3, false);
}

TMixerRestrictionsFrm::~TMixerRestrictionsFrm() {
  BeforeDestruction();
  ReleaseSlave(restrictions_);
  restrictions_ = nullptr;
  ReleaseSlave(users_);
  users_ = nullptr;
}

// The name is kept as the controller's restriction key and not in the frame. Without a controller
// it is dropped, and GetRestrictionsName returns an empty string.
void TMixerRestrictionsFrm::SetRestrictionsName(const std::wstring& name) {
  if (restrictions_) restrictions_->SetRestrictionKey(name);
}

std::wstring TMixerRestrictionsFrm::GetRestrictionsName() const {
  return restrictions_ ? restrictions_->GetRestrictionKey() : std::wstring();
}

void TMixerRestrictionsFrm::InitFrame() {
  ShowInController(users_, AuthGroupsBlock(), nullptr);
  // Follows the showing of users_, whose undo manager it copies.
  FollowMaster(restrictions_, users_);
  if (users_) UsersMultiSelect(users_->GetCurrentSelectionList());
}

// Accepts any model object as the first selection, not one particular type, since the list on the
// left holds authorisation groups only.
void TMixerRestrictionsFrm::UsersMultiSelect(const Bo_ns::TObjectsList& selection) {
  Bo_ns::IBlockObject* first = FirstSelectedBlock(selection);
  SetControlsEnabled(Panel3, first && dynamic_cast<Mpd_ns::IMPObject*>(first));
}

// ---- registration

void RegisterSnapshotFrames() {
  // The options frame comes from its own header and is entered together with the five above. The
  // strings are the names under which the classes are registered, so renaming a class does not
  // change them by itself.
  RegisterFrameClass<TSnapshotOptionsFrm>(L"TSnapshotOptionsFrm");
  RegisterFrameClass<TMixerSnapshotFrm>(L"TMixerSnapshotFrm");
  RegisterFrameClass<TSnapshotChannelsFrm>(L"TSnapshotChannelsFrm");
  RegisterFrameClass<TChSnapPosFrm>(L"TChSnapPosFrm");
  RegisterFrameClass<TChannelSetupFrm>(L"TChannelSetupFrm");
  RegisterFrameClass<TMixerRestrictionsFrm>(L"TMixerRestrictionsFrm");
}

}  // namespace Mixplan
