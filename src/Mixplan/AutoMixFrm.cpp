/*
 * Edits a mixer's automix settings in the upper panel and its automix groups below, where the list
 * stands on the left and the chosen group's settings and plug-in page on the right. Two
 * controllers carry the data: one for the mixer's properties, one for the groups. Both ask for
 * their context through callbacks that start from AutoMixSelected, and a selection in the group
 * list rebuilds the plug-in page. The constructor wires this up, InitFrame makes the selections
 * and activates the editors, and ExitFrame clears them. On destruction the editors go before the
 * controller they were given.
 */
#include "Mixplan/AutoMixFrm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/DSPPluginCfgFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/VirtualMixerFrm.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Mixer/AutomixGroup.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlDSPParams.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "services/EditorContainerProvider.h"

namespace Mixplan {

namespace {

// The list value under which a group's automix plug-in is shown: its type, instance 0.
constexpr std::int32_t kAutomixPluginValue = 0x3D00;

// The object the page works on: the one the virtual mixer frame around it was asked to show,
// else the project tree's current object.
Bo_ns::IBlockObject* AutoMixSelected(const QWidget* page) {
  // The search ends at the nearest virtual mixer frame. If that frame has no shown object, frames
  // further out are not asked and the tree's current object is used.
  for (const QWidget* at = page ? page->parentWidget() : nullptr; at; at = at->parentWidget())
    if (auto* frame = qobject_cast<const TVirtualMixerFrm*>(at)) {
      if (Bo_ns::IBlockObject* shown = frame->GetShownObject()) return shown;
      break;
    }
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? app->GetCurrentObject(0) : nullptr;
}

// Starts at the group's parent and climbs until an object is a mixer, so it does not matter how
// many levels, such as the group vector, lie between. Null when there is no group or no mixer
// above it.
Mpd_ns::IVirtualMixer* AutoMixMixerOfGroup(Bo_ns::IBlockObject* group) {
  for (Bo_ns::IBlockObject* at = group ? group->GetParent() : nullptr; at; at = at->GetParent())
    if (auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(at)) return mixer;
  return nullptr;
}

// Ends the controller's life on either path, so callers must drop their pointer. The factory
// releases it if both factory and container are there; otherwise it is deleted here.
void ReleaseAutoMixController(Qrbobjedit::TQRBEditControllerBase* controller) {
  if (!controller) return;
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Qrbobjedit::TMPCtrlFactory* factory = app ? app->AsMP5App()->GetCtrlFactory() : nullptr;
  Qrbobjedit::IQRBEC_Container* container = controller->GetContainer();
  if (factory && container) {
    factory->ReleaseController(container, controller);
  } else {
    // Edit mode is switched off while the controller is still whole, before the delete.
    controller->SetEditMode(Qrbobjedit::cmOff);
    delete controller;
  }
}

// Gives the controller the undo manager of its new context at each context change, so that it does
// not keep the one of the former mixer. Controllers not derived from TEditControllerMPBOBase are
// left as they are. This occupies OnContextChanged, so another handler set later would replace it.
void AutoMixFollowUndo(Qrbobjedit::TQRBEditControllerBase* controller) {
  controller->OnContextChanged = [](Qrbobjedit::TQRBEditControllerBase* changed) {
    if (auto* project = dynamic_cast<Qrbobjedit::TEditControllerMPBOBase*>(changed))
      changed->SetUndoManager(project->GetContextUndoManager());
  };
}

}  // namespace

// The order matters: registrations first, then the widgets, then the controllers and editors that
// use these widgets, and the callbacks last. The init record is created before the body because
// the group controller is built with a pointer to it.
TAutoMixFrm::TAutoMixFrm(QWidget* owner)
    : TBaseFrame(owner), init_(std::make_unique<Qrbobjedit::TQRBEditCtrlBaseInit>()) {
  setObjectName(QStringLiteral("AutoMixFrm"));
  Qrbobjedit::RegisterTreeVisualizer();
  Qrbobjedit::RegisterDSPParamControllers();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Panel6 = new QWidget(this);
  Panel6->setObjectName(QStringLiteral("Panel6"));
  auto* topLayout = new QVBoxLayout(Panel6);
  topLayout->setContentsMargins(3, 3, 3, 3);
  layout->addWidget(Panel6);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* clientLayout = new QHBoxLayout(Panel1);
  clientLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Panel1, 1);
  Splitter1 = new QSplitter(Qt::Horizontal, Panel1);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  clientLayout->addWidget(Splitter1);
  Panel5 = new QWidget(Splitter1);
  Panel5->setObjectName(QStringLiteral("Panel5"));
  auto* leftLayout = new QVBoxLayout(Panel5);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  GroupBoxLDList = new QGroupBox(QStringLiteral("Automix Groups"), Panel5);
  GroupBoxLDList->setObjectName(QStringLiteral("GroupBoxLDList"));
  leftLayout->addWidget(GroupBoxLDList);
  auto* boxLayout = new QVBoxLayout(GroupBoxLDList);
  boxLayout->setContentsMargins(4, 4, 4, 4);
  PanelLDList = new QWidget(GroupBoxLDList);
  PanelLDList->setObjectName(QStringLiteral("PanelLDList"));
  boxLayout->addWidget(PanelLDList);
  auto* listLayout = new QVBoxLayout(PanelLDList);
  listLayout->setContentsMargins(0, 0, 0, 0);
  VSTAMXGroups = new VTControls::TVTFilterableStringTree(PanelLDList);
  VSTAMXGroups->setObjectName(QStringLiteral("VSTAMXGroups"));
  VSTAMXGroups->setEditTriggers(QAbstractItemView::NoEditTriggers);
  VSTAMXGroups->setSelectionMode(QAbstractItemView::ExtendedSelection);
  VSTAMXGroups->setSelectionBehavior(QAbstractItemView::SelectRows);
  VSTAMXGroups->setAcceptDrops(true);
  // The count passed below has to match the number of entries here.
  const Qrbobjedit::TVSTVisualizer::TColumnDescriptor columns[] = {{L"#", 30}, {L"Label", 100}};
  Qrbobjedit::TVSTVisualizer::SetTreeColumns(VSTAMXGroups, columns, 2);
  VSTAMXGroups->header()->resizeSection(0, 30);
  VSTAMXGroups->setMinimumSize(160, 140);
  listLayout->addWidget(VSTAMXGroups, 1);
  PanelAMXGroupDetails = new QWidget(Splitter1);
  PanelAMXGroupDetails->setObjectName(QStringLiteral("PanelAMXGroupDetails"));
  auto* detailsLayout = new QVBoxLayout(PanelAMXGroupDetails);
  detailsLayout->setContentsMargins(0, 0, 0, 0);
  GroupBox2 = new QGroupBox(QStringLiteral("Edit Automix Group"), PanelAMXGroupDetails);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  detailsLayout->addWidget(GroupBox2);
  auto* groupLayout = new QVBoxLayout(GroupBox2);
  groupLayout->setContentsMargins(4, 4, 4, 4);
  // Both panels are already children of the splitter. Adding them again moves each to the end in
  // turn, which fixes the list at index 0 and the details at index 1, the indexes used for the
  // stretch factors.
  Splitter1->addWidget(Panel5);
  Splitter1->addWidget(PanelAMXGroupDetails);
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 2);
  // Qt treats these as proportions when the splitter has another width: with 1280 pixels to share,
  // 220 and 420 become about 440 and 840, as far as minimum sizes allow.
  Splitter1->setSizes({220, 420});

  Qrbobjedit::IQRBEC_Container* container = GetECContainer();
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  Qrbapp::IQRBEditorContainerProvider* provider = app ? app->GetEditorContainerProvider() : nullptr;
  // The property controller of the mixer's settings and its editors.
  properties_ = new Qrbobjedit::TEditControllerPropMan(container, nullptr);
  // The page creates this controller itself, so it also has to initialize it and report it to the
  // container, and the destructor has to release it. The editor container comes afterwards because
  // it takes the controller.
  properties_->Initialize();
  if (container) container->OnControllerCreated(properties_);
  automixEditors_ =
      std::make_unique<Qrbobjedit::TQRBEditorContainer>(Qrbobjedit::kCtrlTypePropMan, Panel6, properties_, provider);
  // The group list's controller and its editors.
  init_->control = static_cast<QWidget*>(VSTAMXGroups);
  // The controller receives the init record here, so the tree must already be entered in it as the
  // control.
  groups_ = new Qrbobjedit::TEditControllerAutoMixGroup(container, init_.get());
  groups_->Initialize();
  if (container) container->OnControllerCreated(groups_);
  groupEditors_ =
      std::make_unique<Qrbobjedit::TQRBEditorContainer>(Qrbobjedit::kCtrlTypePropMan, GroupBox2, groups_, provider);
  // The plug-in page below the group's settings.
  page_ = new TDSPPluginCfgFrm(GroupBox2, groups_);
  // Called by hand once the constructor has returned. The page takes the group controller, so it
  // cannot be created earlier.
  page_->AfterConstruction();

  automixEditors_->SetGUIDefName(L"GUI_AUTOMIX");
  if (QScrollArea* host = automixEditors_->GetHostFrame()) {
    host->setObjectName(QStringLiteral("AutomixEditors"));
    host->setMinimumHeight(60);
    topLayout->addWidget(host);
  }
  properties_->SetSelectionAnnouncement(true);
  // The context is the mixer in both accepted cases: a selected group leads up to its mixer, a
  // selected mixer stands for itself. For other objects the callback returns false and leaves out
  // untouched.
  properties_->OnGetContext = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                     Bo_ns::IBlockObject*& out) {
    Bo_ns::IBlockObject* selected = AutoMixSelected(this);
    Mpd_ns::IVirtualMixer* mixer = nullptr;
    if (selected && dynamic_cast<Mpd_ns::IAutomixGroup*>(selected)) mixer = AutoMixMixerOfGroup(selected);
    else if (selected) mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(selected);
    if (!mixer) return false;
    out = mixer->AsBO();
    return out != nullptr;
  };
  AutoMixFollowUndo(properties_);

  groupEditors_->SetGUIDefName(L"GUI_AUTOMIX_GROUP");
  if (QScrollArea* host = groupEditors_->GetHostFrame()) {
    host->setObjectName(QStringLiteral("AutomixGroupEditors"));
    host->setMinimumHeight(60);
    groupLayout->addWidget(host);
  }
  // Added after the editors' host so that it sits below it; the stretch of 1 gives it the
  // remaining height.
  groupLayout->addWidget(page_, 1);
  groups_->SetSelectionAnnouncement(true);
  // The first selected entry alone decides: with three groups selected, the plug-in of the first
  // one is shown. Without a selection, or for a group without a plug-in, Build still runs and gets
  // an empty list, so the page is told about that as well.
  groups_->FOnMultiSelect = [this](const Bo_ns::TObjectsList& selection) {
    Bo_ns::TObjectsList plugins;
    Bo_ns::IQRBEditObject* first = selection.Count() > 0 ? selection.GetItemConst(0).TryGetEditObject() : nullptr;
    auto* group = first ? dynamic_cast<Mpd_ns::IAutomixGroup*>(first) : nullptr;
    Mpd_ns::IMPObject* plugin = group ? group->GetPlugin() : nullptr;
    Bo_ns::IQRBEditObject* edit = plugin ? dynamic_cast<Bo_ns::IQRBEditObject*>(plugin) : nullptr;
    if (edit) {
      plugins.Add(Bo_ns::TListObject(kAutomixPluginValue, L"", 0));
      plugins.Last().SetEditObject(edit, false);
    }
    if (page_) page_->Build(plugins);
  };
  // Needs a group as the selected object; a mixer selected by itself gives no context here, unlike
  // in the callback above.
  groups_->OnGetContext = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                 Bo_ns::IBlockObject*& out) {
    Bo_ns::IBlockObject* selected = AutoMixSelected(this);
    if (!selected || !dynamic_cast<Mpd_ns::IAutomixGroup*>(selected)) return false;
    Mpd_ns::IVirtualMixer* mixer = AutoMixMixerOfGroup(selected);
    Bo_ns::IBOBaseVector* list = mixer ? mixer->GetAutomixGroups() : nullptr;
    // The mixer's own group vector is preferred. If no mixer or vector is found, the group's
    // direct parent serves as the list.
    out = list ? list->GetBlockObject() : selected->GetParent();
    return out != nullptr;
  };
  AutoMixFollowUndo(groups_);
}

TAutoMixFrm::~TAutoMixFrm() {
  BeforeDestruction();
  // The group editors, the group controller, the automix editors, the property controller.
  groupEditors_.reset();
  // The callbacks capture this frame or act on the controller, so they are removed before the
  // release can trigger them.
  if (groups_) {
    groups_->FOnMultiSelect = nullptr;
    groups_->OnGetContext = nullptr;
    groups_->OnContextChanged = nullptr;
  }
  // The member is set to null before the release, so code that runs meanwhile and tests groups_
  // does not reach a controller being destroyed. The init record is a member and outlives this
  // body, and with it the controller.
  Qrbobjedit::TEditControllerAutoMixGroup* groups = groups_;
  groups_ = nullptr;
  ReleaseAutoMixController(groups);
  automixEditors_.reset();
  if (properties_) {
    properties_->OnGetContext = nullptr;
    properties_->OnContextChanged = nullptr;
  }
  Qrbobjedit::TEditControllerPropMan* properties = properties_;
  properties_ = nullptr;
  ReleaseAutoMixController(properties);
}

// The edit mode of the property controller decides for both editor groups. Outside edit mode no
// selection is made and the editors are set inactive.
void TAutoMixFrm::InitFrame() {
  if (!properties_ || !automixEditors_ || !groupEditors_) return;
  const bool editing = properties_->GetEditMode() == Qrbobjedit::cmEdit;
  if (editing) {
    // The editors write the mixer's own properties: the context's one element.
    Bo_ns::IBlockObject* context = properties_->GetContext();
    // Acts only on an empty selection, so an existing one survives a repeated call.
    if (context && properties_->GetSelectedCount() == 0)
      if (Bo_ns::IQRBEditObject* element = properties_->FindListObject(context, nullptr, nullptr)) {
        // The lock lasts for this one change and ends with the block.
        Qrbobjedit::TECGUILockScope lock(*properties_);
        properties_->Select(element, true);
      }
    // A group shown by itself becomes the list's selection.
    Bo_ns::IBlockObject* selected = AutoMixSelected(this);
    // Skipped when the shown group is already the sole selection. If it is selected together with
    // a second group, the count is 2, so the list is cleared and reduced to the shown one.
    if (groups_ && selected && dynamic_cast<Mpd_ns::IAutomixGroup*>(selected))
      if (Bo_ns::IQRBEditObject* element = groups_->FindListObject(selected, nullptr, nullptr))
        if (groups_->GetFirstSelected() != element || groups_->GetSelectedCount() != 1) {
          Qrbobjedit::TECGUILockScope lock(*groups_);
          groups_->ClearSelection(false);
          groups_->Select(element, true);
        }
  }
  // Comes after the selections, so the editors become active with the mixer's element and the
  // shown group already chosen.
  automixEditors_->SetActive(editing);
  groupEditors_->SetActive(editing);
}

// Clears the editors alone. The controllers, their contexts and their callbacks stay, so a later
// InitFrame can activate the editors again.
void TAutoMixFrm::ExitFrame() {
  if (automixEditors_) automixEditors_->Clear();
  if (groupEditors_) groupEditors_->Clear();
}

}  // namespace Mixplan
