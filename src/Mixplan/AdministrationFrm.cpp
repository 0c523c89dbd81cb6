/*
 * Builds the administration tab host, its authorisation group page and a virtual mixer's
 * authorisation page, and registers all three by class name. The host hands its tab bar and panel
 * to a sub-frame manager and answers its pages from a table. The group page reworks a generic list
 * page: selection changes and controller updates both end in ShowGroup, which refills the label
 * field. The mixer page resolves the selected mixer in InitFrame and fills two logic source
 * fields; a later change of a field goes back through SourceChanged into the property controller.
 * Flags and signal blockers keep filling from being taken for editing.
 */
#include "Mixplan/AdministrationFrm.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/SnapshotFrames.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/QRBLogicSources.h"
#include "Mixplan/SubFrameManager.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlAuthGroup.h"
#include "QRBMPLogic/CtrlMixerRestriction.h"
#include "QRBMPLogic/CtrlPropMan.h"

namespace Mixplan {

namespace {

// Shared by the detail field and the list page definition, so both limit a group label to the same
// 16 characters.
constexpr int kAuthLabelLength = 16;

// The frame class is held by name and looked up when the sub-frames are asked for, so the table
// needs no registered class at start-up.
struct TAdminPageEntry {
  const wchar_t* frameClass;
  const wchar_t* caption;
};

constexpr TAdminPageEntry kAdminPages[] = {
    {L"TGlobalAuthFrm", L"Authorisation"},
    {L"TUserFrm", L"User Accounts"},
};

// Climbs from the object itself through its parents to the first project. A null object, or one
// outside any project, falls back to the application's active project; the result is null when
// there is no application either.
Mpd_ns::IMPProject* AdminProjectOf(Bo_ns::IBlockObject* object) {
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent())
    if (auto* project = dynamic_cast<Mpd_ns::IMPProject*>(at)) return project;
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? app->AsMP5App()->GetActiveProject() : nullptr;
}

// The authorisation groups of the object's project.
Bo_ns::IBlockObject* AdminGroupsOf(Bo_ns::IBlockObject* object) {
  // Each step passes null on, so a project without global data, administration or groups gives the
  // list a null context instead of a crash.
  Mpd_ns::IMPProject* project = AdminProjectOf(object);
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  auto* admin = global ? dynamic_cast<Mpd_ns::IAdministration*>(global->GetAdministration()) : nullptr;
  Bo_ns::IBOBaseVector* groups = admin ? admin->GetAuthGroups() : nullptr;
  return groups ? groups->GetBlockObject() : nullptr;
}

// Null when there is no application, when nothing is selected, or when the selected object is of
// another kind; callers take null as "no mixer".
Mpd_ns::IVirtualMixer* SelectedMixer() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Bo_ns::IBlockObject* selected = app ? app->GetCurrentObject(0) : nullptr;
  return selected ? dynamic_cast<Mpd_ns::IVirtualMixer*>(selected) : nullptr;
}

}  // namespace

// ---- the host

TAdministrationFrm::TAdministrationFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("AdministrationFrm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  AdminTabControl = new QTabBar(this);
  AdminTabControl->setObjectName(QStringLiteral("AdminTabControl"));
  AdminTabControl->setExpanding(false);
  AdminTabControl->setElideMode(Qt::ElideNone);
  layout->addWidget(AdminTabControl);
  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("AdminTabPage"));
  frame->setFrameShape(QFrame::StyledPanel);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->setContentsMargins(2, 2, 2, 2);
  Panel2 = new QWidget(frame);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  frameLayout->addWidget(Panel2);
  layout->addWidget(frame, 1);
  // Made last, because it is given the tab bar and the panel built above.
  manager_ = std::make_unique<TSubFrameManager>(this, L"Administration", AdminTabControl, Panel2);
}

// The manager goes while the tab bar and panel still exist: as child widgets they are deleted
// later, by the QWidget destructor.
TAdministrationFrm::~TAdministrationFrm() {
  BeforeDestruction();
  manager_.reset();
}

void TAdministrationFrm::InitFrame() { SetFrameCaption(L"Administration"); }

// Adds the pages in table order, "Authorisation" first, each as its looked-up frame class with the
// caption beside it.
void TAdministrationFrm::GetSubFrames(Bo_ns::TObjectsList& list) {
  for (const TAdminPageEntry& page : kAdminPages)
    list.Add(Bo_ns::TListObject(static_cast<Qrbapp::FrameClass*>(FindFrameClass(page.frameClass)), 0, page.caption));
}

ISubFrameManager* TAdministrationFrm::GetSubFrameManager() { return manager_.get(); }

// ---- the authorisation groups

TGlobalAuthFrm::TGlobalAuthFrm(QWidget* owner) : TSettingsListFrm(owner, L"TGlobalAuthFrm") {
  setObjectName(QStringLiteral("GlobalAuthFrm"));
  // The page comes from the list page registered under "TGlobalAuthFrm". If it is absent or has
  // another controller, groups_ stays null, the rest of the set-up is skipped and ShowGroup does
  // nothing.
  TPage* page = PageOfKind(Qrbobjedit::kCtrlTypeAuthGroup);
  groups_ = page ? dynamic_cast<Qrbobjedit::TEditControllerAuthGroup*>(page->controller) : nullptr;
  if (!groups_) return;
  AuthGroups = page->tree;
  AuthGroups->setObjectName(QStringLiteral("AuthGroups"));
  QSplitter* sides = ArrangeInGroup(QStringLiteral("Authorisation Groups"), QStringLiteral("GroupBoxAuthGroups"));
  if (!sides) return;
  sides->setOrientation(Qt::Vertical);
  PanelAuthGroupDetails = new QWidget(sides);
  PanelAuthGroupDetails->setObjectName(QStringLiteral("PanelAuthGroupDetails"));
  auto* grid = new QGridLayout(PanelAuthGroupDetails);
  // The page's own label field is reused instead of a second one being made; adding it to the grid
  // below moves it into the details panel.
  AuthLabel = page->label;
  AuthLabel->setObjectName(QStringLiteral("AuthLabel"));
  AuthLabel->setMaxLength(kAuthLabelLength);
  AuthLabel->setPlaceholderText(QString());
  // The field's old caption is found by object name, for the page "AuthGroups" that is
  // "LabelCaptionAuthGroups", and hidden because the grid brings its own "Label:". Renaming the
  // page therefore affects this lookup only through def.name.
  if (auto* caption = page->widget->findChild<QLabel*>(QStringLiteral("LabelCaption") + QString::fromStdWString(page->def.name)))
    caption->hide();
  grid->addWidget(new QLabel(QStringLiteral("Label:"), PanelAuthGroupDetails), 0, 0);
  grid->addWidget(AuthLabel, 0, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);
  sides->addWidget(PanelAuthGroupDetails);
  // Spare height is shared 4 to 1, so the list grows much faster than the details below it.
  sides->setStretchFactor(0, 4);
  sides->setStretchFactor(1, 1);
  groups_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ShowGroup(); };
  // The handler already installed is kept and called first, so the generic page's own update still
  // runs before the details are refreshed.
  auto previous = std::move(groups_->OnBeforeGUIUpdate);
  groups_->OnBeforeGUIUpdate = [this, previous](Qrbobjedit::TQRBEditControllerBase* controller) {
    if (previous) previous(controller);
    ShowGroup();
  };
  ShowGroup();
}

// Both handlers capture this frame. They are cleared here because the controller could otherwise
// call into a frame whose own members are already gone while the base classes are torn down.
TGlobalAuthFrm::~TGlobalAuthFrm() {
  if (groups_) {
    groups_->FOnMultiSelect = nullptr;
    groups_->OnBeforeGUIUpdate = nullptr;
  }
}

// The base may change the selection without the multi-select handler running, so the details are
// refreshed explicitly afterwards.
void TGlobalAuthFrm::SelectObject(Bo_ns::IBlockObject* object) {
  TListPagesFrm::SelectObject(object);
  ShowGroup();
}

void TGlobalAuthFrm::ShowGroup() {
  // ShowGroup is reached from selection and from controller updates, and filling the field may
  // cause another update; showing_ makes such a nested call return at once.
  if (!groups_ || !PanelAuthGroupDetails || showing_) return;
  showing_ = true;
  Bo_ns::IQRBEditObject* first = groups_->GetFirstSelected();
  auto* group = first ? dynamic_cast<Mpd_ns::IAuthGroup*>(first) : nullptr;
  // With no group selected the whole panel is disabled and the field is filled from null.
  SetControlsEnabled(PanelAuthGroupDetails, group != nullptr);
  {
    // Without the blocker, setting the text would send the same change signals as typing and could
    // be written back as an edit.
    const QSignalBlocker blocker(AuthLabel);
    // A group without a label is named at once.
    Qrbobjedit::SetControlTextFromObject(AuthLabel, group ? first : nullptr, group != nullptr);
  }
  showing_ = false;
}

// ---- a virtual mixer's "Authorisation"

TAuthorisationFrm::TAuthorisationFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("AuthorisationFrm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* group = new QGroupBox(QStringLiteral("Select Logic Sources to enable PIN input"), this);
  group->setObjectName(QStringLiteral("GroupBoxAuthSources"));
  auto* grid = new QGridLayout(group);
  const char* captions[] = {"Source 1:", "Source 2:"};
  // Addresses of the member pointers let one loop build both rows: i = 0 fills AuthSource1 and
  // SelectAuthSource1 in row 0, i = 1 the second pair in row 1.
  QRBLogicFrame::TQRBLogicLink** fields[] = {&AuthSource1, &AuthSource2};
  QPushButton** buttons[] = {&SelectAuthSource1, &SelectAuthSource2};
  for (int i = 0; i < 2; ++i) {
    grid->addWidget(new QLabel(QString::fromLatin1(captions[i]), group), i, 0);
    auto* field = new QRBLogicFrame::TQRBLogicLink(group);
    field->setObjectName(QStringLiteral("AuthSource%1").arg(i + 1));
    // Typing is shut out; the content follows the logic ID given to the field.
    field->setReadOnly(true);
    field->setPlaceholderText(QStringLiteral("(not assigned)"));
    *fields[i] = field;
    grid->addWidget(field, i, 1);
    auto* button = new QPushButton(QStringLiteral("Select ..."), group);
    button->setObjectName(QStringLiteral("SelectAuthSource%1").arg(i + 1));
    *buttons[i] = button;
    grid->addWidget(button, i, 2);
  }
  grid->setColumnStretch(1, 1);
  layout->addWidget(group);
  Panel4 = new QWidget(this);
  Panel4->setObjectName(QStringLiteral("Panel4"));
  auto* panelLayout = new QVBoxLayout(Panel4);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Panel4, 1);
  // The restrictions frame is made through the class registry by name. If that class cannot be
  // built, Panel4 stays empty, and every later use tests restrictions_ for null.
  if (const TFrameClass* restrictions = BuiltFrameClass(FindFrameClass(L"TMixerRestrictionsFrm"))) {
    restrictions_ = restrictions->Create(Panel4);
    if (restrictions_) panelLayout->addWidget(restrictions_);
    // The mixer's restrictions are those of the common set.
    if (auto* frame = dynamic_cast<TMixerRestrictionsFrm*>(restrictions_)) frame->SetRestrictionsName(L"CommonRestrictions");
  }

  properties_ = new Qrbobjedit::TEditControllerPropMan(GetECContainer(), nullptr);
  properties_->Initialize();
  // The controller asks this frame for its context, so it works on the same mixer that the rest of
  // the page uses.
  properties_->OnGetContext = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                     Bo_ns::IBlockObject*& out) { return ResolveMixer(out); };
  connect(SelectAuthSource1, &QPushButton::clicked, this, [this] { SelectAuthSource1Click(); });
  connect(SelectAuthSource2, &QPushButton::clicked, this, [this] { SelectAuthSource2Click(); });
  // Hooked up after properties_ exists, since SourceChanged writes through it.
  AuthSource1->OnIDChange = [this](QRBLogicFrame::TQRBLogicLink*) { AuthSource1IDChange(); };
  AuthSource2->OnIDChange = [this](QRBLogicFrame::TQRBLogicLink*) { AuthSource2IDChange(); };
}

// Callbacks are cut before anything is freed: the fields stop reporting changes, and the
// controller loses OnGetContext before its edit mode is turned off, so neither can call back into
// a half-destroyed frame. The controller is deleted here by hand.
TAuthorisationFrm::~TAuthorisationFrm() {
  BeforeDestruction();
  if (AuthSource1) AuthSource1->OnIDChange = nullptr;
  if (AuthSource2) AuthSource2->OnIDChange = nullptr;
  if (restrictions_) {
    FreeFrame(restrictions_);
    restrictions_ = nullptr;
  }
  if (properties_) {
    properties_->OnGetContext = nullptr;
    properties_->SetEditMode(Qrbobjedit::cmOff);
    delete properties_;
    properties_ = nullptr;
  }
}

// Besides answering the context it refreshes mixer_, so a query from the controller also moves the
// page to the current selection, or to null when that is no virtual mixer.
bool TAuthorisationFrm::ResolveMixer(Bo_ns::IBlockObject*& out) {
  mixer_ = SelectedMixer();
  out = mixer_ ? mixer_->AsBO() : nullptr;
  return mixer_ != nullptr;
}

void TAuthorisationFrm::InitFrame() {
  Bo_ns::IBlockObject* context = nullptr;
  if (ResolveMixer(context) && properties_) {
    if (properties_->GetEditMode() != Qrbobjedit::cmEdit) properties_->SetEditMode(Qrbobjedit::cmEdit);
    // The second argument is true just when the mixer differs from the one already set. The undo
    // manager is fetched afterwards because it depends on the context.
    properties_->SetContext(context, context != properties_->GetContext(), nullptr);
    properties_->SetUndoManager(properties_->GetContextUndoManager());
    Mpd_ns::IMPObject* model = mixer_->AsMPO();
    Bo_ns::IQRBPropertyManager* values = model ? model->AsPM() : nullptr;
    // SetLogicID may report a change; while filling_ is set SourceChanged ignores it, so showing a
    // mixer does not write its values back or create undo steps.
    filling_ = true;
    const std::pair<QRBLogicFrame::TQRBLogicLink*, const wchar_t*> fields[] = {{AuthSource1, L"AuthLogic1"},
                                                                               {AuthSource2, L"AuthLogic2"}};
    for (const auto& [field, property] : fields) {
      Mpd_ns::TLogicID* id = values ? Mpd_ns::GetLogicIDProperty(values, property) : nullptr;
      field->SetLogicID(id);
      if (!id || !id->IsAssigned()) field->setText(QStringLiteral("(not assigned)"));
    }
    filling_ = false;
    // A logic source window left open from earlier is turned to this mixer's first source, so that
    // a pick does not go to the old target.
    if (TQRBLogicSources* window = GetLogicSources(); window && window->isVisible()) SetupBrowser(AuthSource1);
  }
  if (restrictions_) restrictions_->EnableFrame();
}

// Clearing mixer_ makes SourceChanged ignore field changes until a mixer is resolved again.
void TAuthorisationFrm::ExitFrame() {
  if (restrictions_ && restrictions_->IsFrameEnabled()) restrictions_->DisableFrame();
  mixer_ = nullptr;
}

void TAuthorisationFrm::SetupBrowser(QRBLogicFrame::TQRBLogicLink* field) {
  TQRBLogicSources* window = GetLogicSources();
  if (!window || !window->Frame() || !field) return;
  window->ApplySettings();
  Mpd_ns::IMPObject* model = mixer_ ? mixer_->AsMPO() : nullptr;
  Mpd_ns::IBaseDevice* device = model ? model->GetDevice() : nullptr;
  QRBLogicFrame::TLogicDropSource target(static_cast<QObject*>(field));
  // With a known device the window starts from that device; otherwise it gets the general set-up.
  // Both receive the field as target and its present ID.
  if (device && device->AsMPO()) window->Frame()->SetupFromObject(device->AsMPO(), target, field->GetLogicID());
  else window->Frame()->Setup(0, target, false, field->GetLogicID());
}

void TAuthorisationFrm::SelectAuthSource1Click() {
  // The window serves both fields, so it must be aimed at this one before it is shown.
  SetupBrowser(AuthSource1);
  if (QRBLogicFrame::TQRBLogicFrame* frame = GetLogicSourceFrame()) frame->ShowPopupForm();
}

void TAuthorisationFrm::SelectAuthSource2Click() {
  SetupBrowser(AuthSource2);
  if (QRBLogicFrame::TQRBLogicFrame* frame = GetLogicSourceFrame()) frame->ShowPopupForm();
}

void TAuthorisationFrm::SourceChanged(QRBLogicFrame::TQRBLogicLink* field, const wchar_t* property) {
  // Nothing is written during filling or without a mixer; the test below also drops a field that
  // has no assigned ID of type TLogicID.
  if (filling_ || !properties_ || !mixer_ || !field) return;
  Mpd_ns::ILogicID* chosen = field->GetAssignedID();
  auto* id = chosen ? dynamic_cast<const Mpd_ns::TLogicID*>(chosen) : nullptr;
  if (!id) return;
  properties_->SetProperty<const Mpd_ns::TLogicID*>(id, property, field, L"");
}

void TAuthorisationFrm::AuthSource1IDChange() { SourceChanged(AuthSource1, L"AuthLogic1"); }
void TAuthorisationFrm::AuthSource2IDChange() { SourceChanged(AuthSource2, L"AuthLogic2"); }

// ---- registration

void RegisterAdministrationFrames() {
  // The list pages are added once per process, while the frame classes further down are registered
  // on each call.
  static bool pagesDone = false;
  if (!pagesDone) {
    pagesDone = true;
    // These captions are the ones RegisterAdministrationListPages gives its pages for
    // TAdministrationFrm; a caption changed there has to be changed here too.
    CopyListPages(L"TAdministrationFrm", L"TUserFrm", {L"User Accounts", L"User Groups"});
    TListPageDef groups;
    groups.caption = L"Authorisation Groups";
    groups.name = L"AuthGroups";
    groups.columns = {{L"#", 30}, {L"Label", 120}};
    groups.contextOf = &AdminGroupsOf;
    groups.controllerKind = Qrbobjedit::kCtrlTypeAuthGroup;
    groups.listOnly = true;
    groups.labelMaxLength = kAuthLabelLength;
    groups.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
      auto* controller = new Qrbobjedit::TEditControllerAuthGroup(container, init);
      // This page edits the groups themselves, so it lists all of them; the "User Groups" page
      // uses the same controller with check boxes instead.
      controller->SetShowAllGroups(true);
      return static_cast<Qrbobjedit::TQRBEditControllerBase*>(controller);
    };
    RegisterListPage(L"TGlobalAuthFrm", std::move(groups));

  }
  RegisterFrameClass<TAdministrationFrm>(L"TAdministrationFrm");
  RegisterFrameClass<TGlobalAuthFrm>(L"TGlobalAuthFrm");
  RegisterFrameClass<TAuthorisationFrm>(L"TAuthorisationFrm");
  // TUserFrm has no C++ class of its own: a TSettingsListFrm given that name finds its pages by
  // it. The factory keeps its own copy of the name because it is called long after this loop.
  for (const wchar_t* name : {L"TUserFrm"}) {
    const std::wstring frameClass = name;
    RegisterFrameClass(frameClass,
                       [frameClass](QWidget* owner) -> TBaseFrame* { return new TSettingsListFrm(owner, frameClass); });
  }
}

}  // namespace Mixplan
