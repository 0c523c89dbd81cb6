// The snapshot pages. On a device's "Audio" row ("TAudioSystemFrm"): "Virtual Mixer
// Snapshots", the device's mixer snapshots with their user groups and mixers; "Mixer Snapshot
// Channel Mapping", the snapshot channels against the device's mixers, the label and the mapped
// fader channel edited in their cells; "Channel Snapshot Types", the project's types beside the
// device's storage positions, ticked where the type selected in the list may be stored. On the
// global data's row ("TGlobalControlFrm"): "Channel Snapshot Types", the types beside the user
// groups, ticked for the groups of the type selected.
#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>
#include <QVariant>
#include <utility>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerTypes.h"
#include "Components/Controls/VTControls/VTEditors.h"
#include "Mixplan/ListPagesFrame.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlAuthGroup.h"
#include "QRBMPLogic/CtrlSnapshots.h"

namespace Mixplan {

namespace {

// The mapping's cell editors: a line edit for the label, a drop-down list holding the fader
// channels' IDs for a mixer's cell.
class TSnapshotMappingEditors final : public Qrbobjedit::IChMappingEditorGUI {
 public:
  void MakeEditor(VTControls::TVTFilterableStringTree*, const Qrbobjedit::TChMappingCellEditor& editor,
                  std::shared_ptr<VTControls::IVTEditLink>& link) override {
    QWidget* control = nullptr;
    if (editor.list) {
      auto* combo = new QComboBox();
      combo->setObjectName(QStringLiteral("SnapshotMappingCombo"));
      combo->setEditable(false);
      for (const auto& item : editor.items)
        combo->addItem(QString::fromStdWString(item.first), QVariant::fromValue(item.second));
      combo->setCurrentIndex(editor.selected);
      control = combo;
    } else {
      auto* edit = new QLineEdit();
      edit->setObjectName(QStringLiteral("SnapshotMappingLabel"));
      if (editor.maxLength > 0) edit->setMaxLength(editor.maxLength);
      edit->setText(QString::fromStdWString(editor.text));
      control = edit;
    }
    link = VTControls::TCustomEditLink::Create(control);
  }
  bool EditorText(QWidget* control, std::wstring& text) override {
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (!edit) return false;
    text = edit->text().toStdWString();
    return true;
  }
  bool EditorItem(QWidget* control, std::uint32_t& id) override {
    auto* combo = qobject_cast<QComboBox*>(control);
    if (!combo || combo->currentIndex() < 0) return false;
    id = combo->currentData().toUInt();
    return true;
  }
};

Mpd_ns::IBaseDevice* SnapshotPageDeviceOf(Bo_ns::IBlockObject* object) {
  for (int depth = 0; object && depth < 8; ++depth) {
    if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(object)) return device;
    object = object->GetParent();
  }
  return nullptr;
}

Mpd_ns::IGlobalData* SnapshotPageGlobalOf(Bo_ns::IBlockObject* object) {
  if (auto* global = object ? dynamic_cast<Mpd_ns::IGlobalData*>(object) : nullptr) return global;
  Mpd_ns::IBaseDevice* device = SnapshotPageDeviceOf(object);
  Mpd_ns::IMPObject* model = device ? device->AsMPO() : nullptr;
  Mpd_ns::IMPProject* project = model ? model->GetProject() : nullptr;
  return project ? project->GetGlobalData() : nullptr;
}

Bo_ns::IBlockObject* MixerSnapshotsPageContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IBaseDevice* device = SnapshotPageDeviceOf(object);
  Mpd_ns::TMPObjectVec* snapshots = device ? device->GetMixerSnapshots() : nullptr;
  return snapshots ? snapshots->GetBlockObject() : nullptr;
}

Bo_ns::IBlockObject* MappingPageContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IBaseDevice* device = SnapshotPageDeviceOf(object);
  Mpd_ns::TMPObjectVec* channels = device ? device->GetSnapshotChannels() : nullptr;
  return channels ? channels->GetBlockObject() : nullptr;
}

Bo_ns::IBlockObject* TypesPageContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IGlobalData* global = SnapshotPageGlobalOf(object);
  Bo_ns::IBOBaseVector* types = global ? global->GetSnapshotTypes() : nullptr;
  return types ? types->GetBlockObject() : nullptr;
}

Bo_ns::IBlockObject* PositionsPageContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IBaseDevice* device = SnapshotPageDeviceOf(object);
  Mpd_ns::IMPObject* model = device ? device->AsMPO() : nullptr;
  return model ? model->AsBO() : nullptr;
}

// The positions of the type selected in the type list beside them.
class TSnapshotPositionsPage final : public Qrbobjedit::TEditControllerChSnapPos {
 public:
  using TEditControllerChSnapPos::TEditControllerChSnapPos;

  void DoOnUpdate(Qrbobjedit::TQRBEditControllerBase* master, std::uint32_t reason) override {
    TEditControllerChSnapPos::DoOnUpdate(master, reason);
    if (!master || master == this || (reason != Qrbobjedit::surSelection && reason != Qrbobjedit::surComplete)) return;
    Bo_ns::IQRBEditObject* first = master->GetSelectedCount() > 0 ? master->GetFirstSelected() : nullptr;
    auto* block = first ? dynamic_cast<Bo_ns::IBlockObject*>(first) : nullptr;
    SetSnapshotType(block ? block->GetID() : 0);
  }
};

}  // namespace

// The device's pages stand on its "Audio" row: the device's own row keeps the device's topic
// and properties.
constexpr const wchar_t* kSnapshotDeviceFrame = L"TAudioSystemFrm";

void RegisterSnapshotListPages() {
  static bool done = false;
  if (done) return;
  done = true;
  static TSnapshotMappingEditors editors;
  Qrbobjedit::SetChMappingEditorGUI(&editors);
  Qrbobjedit::RegisterSnapshotControllers();

  TListPageDef snapshots;
  snapshots.caption = L"Virtual Mixer Snapshots";
  snapshots.name = L"MxSnapshots";
  snapshots.controllerKind = Qrbobjedit::kCtrlTypeMxSnap;
  snapshots.columns = {{L"No.", 50}, {L"Name", 160}, {L"User Groups", 200}, {L"Loadable To", 200}};
  snapshots.contextOf = &MixerSnapshotsPageContextOf;
  snapshots.trailing = true;
  RegisterListPage(kSnapshotDeviceFrame, std::move(snapshots));

  TListPageDef mapping;
  mapping.caption = L"Mixer Snapshot Channel Mapping";
  mapping.name = L"ChMapping";
  mapping.controllerKind = Qrbobjedit::kCtrlTypeChMapping;
  mapping.columns = {{L"No.", 50},       {L"Label", 140},   {L"Mixer 1", 140},
                     {L"Mixer 2", 140}, {L"Mixer 3", 140}, {L"Mixer 4", 140}};
  mapping.contextOf = &MappingPageContextOf;
  // The cells are edited in place: a double click or F2 opens the cell's editor.
  mapping.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    if (auto* tree = init ? static_cast<QWidget*>(init->control) : nullptr)
      if (auto* view = qobject_cast<QAbstractItemView*>(tree))
        view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    return static_cast<Qrbobjedit::TQRBEditControllerBase*>(new Qrbobjedit::TEditControllerChMapping(container, init));
  };
  mapping.listOnly = true;
  mapping.trailing = true;
  RegisterListPage(kSnapshotDeviceFrame, std::move(mapping));

  const std::vector<TListPageDef>* devicePages = ListPagesOf(kSnapshotDeviceFrame);
  const auto deviceTypesPage = static_cast<std::int32_t>(devicePages ? devicePages->size() : 0);
  TListPageDef deviceTypes;
  deviceTypes.caption = L"Channel Snapshot Types";
  deviceTypes.name = L"DeviceChSnapTypes";
  deviceTypes.controllerKind = Qrbobjedit::kCtrlTypeChSnap;
  // Here the list chooses the type whose positions show; the types are edited on the global
  // data's page.
  deviceTypes.columns = {{L"No.", 40}, {L"Name", 150}};
  deviceTypes.widthShare = 1;
  deviceTypes.listOnly = true;
  deviceTypes.contextOf = &TypesPageContextOf;
  deviceTypes.trailing = true;
  RegisterListPage(kSnapshotDeviceFrame, std::move(deviceTypes));

  TListPageDef positions;
  positions.caption = L"Storage Positions";
  positions.name = L"ChSnapPositions";
  positions.columns = {{L"Position", 70}, {L"", 4}, {L"Stored Types", 300}};
  positions.contextOf = &PositionsPageContextOf;
  positions.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    // Column 1 holds nothing; "Stored Types" takes the width its longest text needs and the
    // rest of the page.
    if (auto* view = init ? qobject_cast<QTreeView*>(static_cast<QWidget*>(init->control)) : nullptr) {
      QHeaderView* header = view->header();
      if (header->count() > 2) {
        header->setSectionHidden(1, true);
        header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
        header->setStretchLastSection(true);
      }
    }
    return static_cast<Qrbobjedit::TQRBEditControllerBase*>(new TSnapshotPositionsPage(container, init));
  };
  // A position has no name of its own.
  positions.nameField = false;
  positions.follows = {{deviceTypesPage, Qrbobjedit::surSelection, {}}};
  positions.besidePrevious = true;
  positions.listOnly = true;
  positions.widthShare = 3;
  positions.trailing = true;
  RegisterListPage(kSnapshotDeviceFrame, std::move(positions));

  const std::vector<TListPageDef>* globalPages = ListPagesOf(L"TGlobalControlFrm");
  const auto globalTypesPage = static_cast<std::int32_t>(globalPages ? globalPages->size() : 0);
  TListPageDef globalTypes;
  globalTypes.caption = L"Channel Snapshot Types";
  globalTypes.name = L"ChSnapTypes";
  globalTypes.controllerKind = Qrbobjedit::kCtrlTypeChSnap;
  globalTypes.columns = {{L"No.", 50}, {L"Name", 180}};
  globalTypes.buttons = {1, 7, 3, 4};
  globalTypes.contextOf = &TypesPageContextOf;
  globalTypes.widthShare = 1;
  globalTypes.trailing = true;
  RegisterListPage(L"TGlobalControlFrm", std::move(globalTypes));

  TListPageDef groups;
  groups.caption = L"User Groups";
  groups.name = L"ChSnapTypeGroups";
  groups.columns = {{L"No.", 50}, {L"Group", 200}};
  // The type list is the groups' context master: a tick sets the group of its selected type.
  groups.contextMasterPage = globalTypesPage;
  groups.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    auto* controller = new Qrbobjedit::TEditControllerAuthGroup(container, init);
    Qrbobjedit::TECOptions options = controller->GetOptions();
    options.Include(Qrbobjedit::kAuthGroupOptionCheckBoxes);
    controller->SetOptions(options);
    return static_cast<Qrbobjedit::TQRBEditControllerBase*>(controller);
  };
  groups.besidePrevious = true;
  groups.widthShare = 1;
  groups.listOnly = true;
  groups.trailing = true;
  RegisterListPage(L"TGlobalControlFrm", std::move(groups));
}

}  // namespace Mixplan
