/*
 * Builds the tab host for project-wide settings together with the list frames shown as its pages,
 * and a separate small tree of key positions. RegisterGeneralSettingsFrames has to run first: it
 * enters the page definitions the list frames are built from, then the factories under their class
 * names. The host itself edits nothing; it hands a table of frame classes to its sub-frame
 * manager, which works on the host's tab bar and panel. The list frames take controllers, trees
 * and buttons from their registered pages and then rename and regroup those widgets. In the colour
 * frame two controllers follow each other's selection, and the flag selecting_ stops that exchange
 * from running in circles.
 */
#include "Mixplan/GeneralSettingsFrm.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FilesFrm.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/LocationFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/SubFrameManager.h"
#include "Mixplan/TagEditFrm.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlAdministration.h"
#include "QRBMPLogic/CtrlCategory.h"
#include "QRBMPLogic/CtrlColorCodes.h"
#include "QRBMPLogic/CtrlFlexKeyPositions.h"
#include "QRBMPLogic/CtrlFontTypes.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mixplan {

namespace {

// One tab of the host. The class is held by name, so the table needs no frame type and can list
// frames that are registered elsewhere.
struct TGeneralPageEntry {
  const wchar_t* frameClass;
  std::int32_t value;
  const wchar_t* caption;
  bool developerOnly;
};

// The order here is the order in which GetSubFrames lists the pages. The numbers are not unique,
// since the last three rows all carry 3, so a page cannot be identified by its value alone.
constexpr TGeneralPageEntry kGeneralPages[] = {
    {L"TFontInfoFrm", 0, L"Fonts", false},          {L"TColorCodeFrm", 1, L"Colors", false},
    {L"TTObjectTagFrm", 2, L"Object Tags", false},  {L"TLocationFrm", 3, L"Locations", false},
    {L"TFilesFrm", 3, L"Resource Files", false},    {L"TCategoryFrm", 3, L"Categories", true},
};

// Without an application object the answer is false, which leaves the developer pages out.
bool GeneralDeveloperMode() {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  return app && app->GetQRBMode() > 0;
}

// The search starts at the object itself and climbs through its parents, so a project passed in is
// its own answer. A null object skips the loop and yields the application's active project, which
// may be null too.
Mpd_ns::IMPProject* GeneralProjectOf(Bo_ns::IBlockObject* object) {
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent())
    if (auto* project = dynamic_cast<Mpd_ns::IMPProject*>(at)) return project;
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? app->AsMP5App()->GetActiveProject() : nullptr;
}

// Each link from project to global data to category list may be missing; the first null makes the
// result null, so callers have to accept a page without a context.
Bo_ns::IBlockObject* GeneralCategoriesOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IMPProject* project = GeneralProjectOf(object);
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  Bo_ns::IBOBaseVector* categories = global ? global->GetCategories() : nullptr;
  return categories ? categories->GetBlockObject() : nullptr;
}

// The page of the caption among the pages of a frame class; null when none.
const TListPageDef* FindListPage(const std::wstring& frameClass, const std::wstring& caption) {
  // The result points into the registered list. A caller that wants to change a page has to copy
  // it first, as the colour registration does.
  const std::vector<TListPageDef>* defs = ListPagesOf(frameClass);
  if (!defs) return nullptr;
  for (const TListPageDef& def : *defs)
    if (def.caption == caption) return &def;
  return nullptr;
}

// Wraps the frame's lists into a group box and puts a second group around the editors of the
// page: the form's " Fonts " and " Edit Font ".
void GroupListAndEditors(TListPagesFrm& frame, TListPagesFrm::TPage& page, const QString& listCaption,
                         const QString& editCaption) {
  // The lists are taken to be the first item of the frame's layout. If that item is no widget,
  // nothing is changed.
  auto* box = dynamic_cast<QVBoxLayout*>(frame.layout());
  QWidget* lists = box && box->count() > 0 ? box->itemAt(0)->widget() : nullptr;
  if (!lists) return;
  auto* group = new QGroupBox(listCaption, &frame);
  group->setObjectName(QStringLiteral("GroupBoxList"));
  // replaceWidget hands back the layout item of the replaced widget, and the caller owns it.
  // Deleting it frees the item, not the lists, which move into the group next.
  delete box->replaceWidget(lists, group);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->setContentsMargins(4, 4, 4, 4);
  groupLayout->addWidget(lists);
  // Changing a widget's parent hides it, so the lists are shown again explicitly.
  lists->show();
  QScrollArea* host = page.editors ? page.editors->GetHostFrame() : nullptr;
  auto* splitter = host ? qobject_cast<QSplitter*>(host->parentWidget()) : nullptr;
  if (!splitter) return;
  // The position is read while the host is still in the splitter. With the host at 1, the new
  // group goes in at 1 and pushes the host to 2; adding the host to the inner layout then takes it
  // out of the splitter, and the group stays at 1 in its place.
  const int at = splitter->indexOf(host);
  auto* edit = new QGroupBox(editCaption);
  edit->setObjectName(QStringLiteral("GroupBoxEdit"));
  auto* editLayout = new QVBoxLayout(edit);
  editLayout->setContentsMargins(2, 2, 2, 2);
  auto* panelRight = new QWidget(edit);
  panelRight->setObjectName(QStringLiteral("PanelRight"));
  auto* rightLayout = new QVBoxLayout(panelRight);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  editLayout->addWidget(panelRight);
  splitter->insertWidget(at, edit);
  rightLayout->addWidget(host);
}

}  // namespace

// ---- the host

TGeneralSettingsFrm::TGeneralSettingsFrm(QWidget* owner) : TBaseFrame(owner), developer_(GeneralDeveloperMode()) {
  // The widgets are built from the outside in and the manager comes last, because it is given the
  // finished tab bar and page panel. The developer flag is read once in the initializer, so a
  // later change of mode does not alter the pages of an existing frame.
  setObjectName(QStringLiteral("GeneralSettingsFrm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  layout->addWidget(Panel1);
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->setContentsMargins(4, 4, 4, 4);
  panelLayout->setSpacing(0);
  GeneralSettingTabControl = new QTabBar(Panel1);
  GeneralSettingTabControl->setObjectName(QStringLiteral("GeneralSettingTabControl"));
  GeneralSettingTabControl->setExpanding(false);
  GeneralSettingTabControl->setElideMode(Qt::ElideNone);
  panelLayout->addWidget(GeneralSettingTabControl);
  auto* frame = new QFrame(Panel1);
  frame->setObjectName(QStringLiteral("GeneralTabPage"));
  frame->setFrameShape(QFrame::StyledPanel);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->setContentsMargins(2, 2, 2, 2);
  MainTabPanel = new QWidget(frame);
  MainTabPanel->setObjectName(QStringLiteral("MainTabPanel"));
  frameLayout->addWidget(MainTabPanel);
  panelLayout->addWidget(frame, 1);
  SetFrameCaption(L"General Project Settings");
  manager_ = std::make_unique<TSubFrameManager>(this, L"GeneralSettings", GeneralSettingTabControl, MainTabPanel);
}

// The manager is released while the tab bar and panel it was given still exist; those are child
// widgets and are deleted later, by the QWidget base.
TGeneralSettingsFrm::~TGeneralSettingsFrm() {
  BeforeDestruction();
  manager_.reset();
}

// The selection is written to the message log and not stored or passed to a page here. Null, or an
// object that fails the block object check, returns without a message; an object without the edit
// interface is logged with an empty name.
void TGeneralSettingsFrm::SelectObject(Bo_ns::IBlockObject* object) {
  if (!object || !Bo_ns::IBlockObject::IsBlockObject(object, "TGeneralSettingsFrm::SelectObject")) return;
  auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(object);
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x2005, L"%S - %s", "TGeneralSettingsFrm::SelectObject",
                                           edit ? edit->GetName().c_str() : L"");
}

// Outside developer mode this lists five of the six rows. FindFrameClass makes a record when the
// name is new, so a class without a factory is listed as well.
void TGeneralSettingsFrm::GetSubFrames(Bo_ns::TObjectsList& list) {
  for (const TGeneralPageEntry& page : kGeneralPages) {
    if (page.developerOnly && !developer_) continue;
    list.Add(Bo_ns::TListObject(static_cast<Qrbapp::FrameClass*>(FindFrameClass(page.frameClass)), page.value,
                                page.caption));
  }
}

ISubFrameManager* TGeneralSettingsFrm::GetSubFrameManager() { return manager_.get(); }

// ---- fonts and categories

TNamedListFrm::TNamedListFrm(QWidget* owner, const std::wstring& frameClass, const QString& listCaption,
                             const QString& treeName, const QString& editCaption)
    : TSettingsListFrm(owner, frameClass) {
  // Without a registered page there is nothing to rename or group. The frame then stays as the
  // base class made it, and Controller returns null.
  if (PageCount() == 0) return;
  TPage& page = Page(0);
  page.tree->setObjectName(treeName);
  const char* names[] = {"btnAdd", "btnRemove"};
  // Buttons are named by position, so the page definition has to list its add button before its
  // remove button. Further buttons keep their names.
  for (std::size_t i = 0; i < page.buttons.size() && i < 2; ++i) page.buttons[i]->setObjectName(QString::fromLatin1(names[i]));
  GroupListAndEditors(*this, page, listCaption, editCaption);
}

// The const_cast is there because Page is called on a non-const frame; this method changes
// nothing.
Qrbobjedit::TQRBEditControllerBase* TNamedListFrm::Controller() const {
  return PageCount() > 0 ? const_cast<TNamedListFrm*>(this)->Page(0).controller : nullptr;
}

// The base class goes first, then the caption is taken from the controller. The editors become
// active just when the controller is already in edit mode, so opening the frame does not itself
// start editing.
void TNamedListFrm::InitFrame() {
  TSettingsListFrm::InitFrame();
  Qrbobjedit::TQRBEditControllerBase* controller = Controller();
  if (!controller) return;
  SetFrameCaption(controller->GetName());
  if (TPage& page = Page(0); page.editors) page.editors->SetActive(controller->GetEditMode() == Qrbobjedit::cmEdit);
}

// Switches off the editors but leaves the controller's edit mode alone, so the next InitFrame can
// restore the same state from it.
void TNamedListFrm::ExitFrame() {
  for (std::size_t i = 0; i < PageCount(); ++i)
    if (Page(i).editors) Page(i).editors->SetActive(false);
}

TFontInfoFrm::TFontInfoFrm(QWidget* owner)
    : TNamedListFrm(owner, L"TFontInfoFrm", QStringLiteral(" Fonts "), QStringLiteral("VSTFontTypes"),
                    QStringLiteral(" Edit Font ")) {
  setObjectName(QStringLiteral("FontInfoFrm"));
}

TCategoryFrm::TCategoryFrm(QWidget* owner)
    : TNamedListFrm(owner, L"TCategoryFrm", QStringLiteral(" Categories "), QStringLiteral("VSTCategories"),
                    QStringLiteral(" Edit Category")) {
  setObjectName(QStringLiteral("CategoryFrm"));
}

// ---- colours

TColorCodeFrm::TColorCodeFrm(QWidget* owner) : TSettingsListFrm(owner, L"TColorCodeFrm") {
  setObjectName(QStringLiteral("ColorCodeFrm"));
  // Pages are looked up by controller kind, so this part does not depend on the order in which
  // they were registered.
  TPage* colorPage = PageOfKind(Qrbobjedit::kCtrlTypeColorCodes);
  TPage* palettePage = PageOfKind(Qrbobjedit::kCtrlTypePalettes);
  colors_ = colorPage ? dynamic_cast<Qrbobjedit::TEditControllerColorCodes*>(colorPage->controller) : nullptr;
  palettes_ = palettePage ? dynamic_cast<Qrbobjedit::TEditControllerPalettes*>(palettePage->controller) : nullptr;
  // Both controllers are needed. One member may be set while the other is null after this return,
  // which is why the later methods test both.
  if (!colors_ || !palettes_) return;
  VSTColorCodes = colorPage->tree;
  VSTColorCodes->setObjectName(QStringLiteral("VSTColorCodes"));
  cbPalette = colorPage->widget->findChild<QComboBox*>(QStringLiteral("cbPalette"));
  const char* colorButtons[] = {"btnAdd", "btnRemove"};
  for (std::size_t i = 0; i < colorPage->buttons.size() && i < 2; ++i)
    colorPage->buttons[i]->setObjectName(QString::fromLatin1(colorButtons[i]));
  // The schemes' buttons are the form's "+" and "-".
  const char* paletteButtons[] = {"btnAddPal", "btnDelPal"};
  const char* paletteTexts[] = {"+", "-"};
  for (std::size_t i = 0; i < palettePage->buttons.size() && i < 2; ++i) {
    QPushButton* button = palettePage->buttons[i];
    button->setObjectName(QString::fromLatin1(paletteButtons[i]));
    button->setText(QString::fromLatin1(paletteTexts[i]));
    // The numbers 1 and 7 match the button ids used in the registration. When the bound action
    // changes, the short text is set again, so the button keeps its "+" or "-" even if the
    // action's own text is applied to it. The button is the context object, so the connection ends
    // with it.
    if (QAction* action = palettePage->binder ? palettePage->binder->ActionOf(i == 0 ? 1 : 7) : nullptr)
      QObject::connect(action, &QAction::changed, button,
                       [button, text = QString::fromLatin1(paletteTexts[i])] { button->setText(text); });
  }
  btnAddPal = palettePage->buttons.size() > 0 ? palettePage->buttons[0] : nullptr;
  btnDelPal = palettePage->buttons.size() > 1 ? palettePage->buttons[1] : nullptr;
  if (palettePage->editors && palettePage->editors->GetHostFrame())
    palettePage->editors->GetHostFrame()->setObjectName(QStringLiteral("PanelPalEdit"));
  if (colorPage->editors && colorPage->editors->GetHostFrame())
    colorPage->editors->GetHostFrame()->setObjectName(QStringLiteral("PanelRight"));
  if (auto* schemes = palettePage->widget) {
    // The group starts without a parent. It either takes the schemes' place in the splitter, by
    // the same insert-then-move order as in GroupListAndEditors, or is deleted below so that it
    // does not leak.
    auto* group = new QGroupBox(QStringLiteral(" Color Schemes "));
    group->setObjectName(QStringLiteral("GroupBoxSchemes"));
    if (auto* splitter = qobject_cast<QSplitter*>(schemes->parentWidget())) {
      const int at = splitter->indexOf(schemes);
      splitter->insertWidget(at, group);
      auto* groupLayout = new QVBoxLayout(group);
      groupLayout->setContentsMargins(4, 4, 4, 4);
      groupLayout->addWidget(new QLabel(QStringLiteral("Edit Color Scheme"), group));
      groupLayout->addWidget(schemes);
    } else {
      delete group;
    }
  }
  // The callback captures this frame, so the destructor has to clear it.
  palettes_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { PalettesSelected(); };
  // Two signals are needed: a press on the cell that is already current raises no currentChanged,
  // and moving by keyboard raises no press. A click may deliver both, and the second call finds
  // the scheme already selected and returns.
  connect(VSTColorCodes, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
    if (index.isValid()) ColorColumnFocused(index.column());
  });
  if (QItemSelectionModel* selection = VSTColorCodes->selectionModel())
    connect(selection, &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
      if (current.isValid()) ColorColumnFocused(current.column());
    });
}

// Clearing the callback keeps a later selection change in the controller from calling into a frame
// that is being destroyed.
TColorCodeFrm::~TColorCodeFrm() {
  if (palettes_) palettes_->FOnMultiSelect = nullptr;
}

void TColorCodeFrm::InitFrame() {
  TSettingsListFrm::InitFrame();
  if (!colors_ || !palettes_) return;
  SetFrameCaption(colors_->GetName());
  // The two lists have separate edit modes, so each page's editors follow their own controller.
  if (TPage* page = PageOfKind(Qrbobjedit::kCtrlTypePalettes); page && page->editors)
    page->editors->SetActive(palettes_->GetEditMode() == Qrbobjedit::cmEdit);
  if (TPage* page = PageOfKind(Qrbobjedit::kCtrlTypeColorCodes); page && page->editors)
    page->editors->SetActive(colors_->GetEditMode() == Qrbobjedit::cmEdit);
}

void TColorCodeFrm::ExitFrame() {
  for (std::size_t i = 0; i < PageCount(); ++i)
    if (Page(i).editors) Page(i).editors->SetActive(false);
}

// Maps the selected scheme to its index in the palette vector and makes that the current scheme.
// With several schemes selected the first one counts. If the third is selected, i is 2 and
// SetCurrentScheme gets 2, which belongs to column 4 of the colour list. An empty selection leaves
// the current scheme as it is.
void TColorCodeFrm::PalettesSelected() {
  if (!colors_ || !palettes_ || selecting_) return;
  Bo_ns::IQRBEditObject* first = palettes_->GetFirstSelected();
  auto* scheme = first ? dynamic_cast<Mpd_ns::IColorPalette*>(first) : nullptr;
  Mpd_ns::IColorPalettes* palettes = colors_->GetPalettes();
  Bo_ns::IBOBaseVector* vector = palettes ? palettes->GetVector() : nullptr;
  if (!scheme || !vector) return;
  for (std::uint32_t i = 0; i < vector->Size(); ++i)
    if (dynamic_cast<Mpd_ns::IColorPalette*>(vector->GetByIndex(i)) == scheme) {
      // Updating the colour list can move its current cell, which would come back through
      // ColorColumnFocused. The flag makes that call return at once.
      selecting_ = true;
      if (colors_->GetCurrentScheme() != static_cast<std::int32_t>(i)) {
        colors_->SetCurrentScheme(static_cast<std::int32_t>(i));
        colors_->UpdateGUI(true);
      }
      selecting_ = false;
      return;
    }
}

// The first two columns belong to no scheme and are ignored; this also keeps column - 2 from going
// below zero. With three schemes, column 4 gives index 2 and is accepted, while column 5 gives 3
// and is refused.
void TColorCodeFrm::ColorColumnFocused(int column) {
  if (!colors_ || !palettes_ || selecting_ || column < 2) return;
  Mpd_ns::IColorPalettes* palettes = colors_->GetPalettes();
  Bo_ns::IBOBaseVector* vector = palettes ? palettes->GetVector() : nullptr;
  const auto index = static_cast<std::uint32_t>(column - 2);
  if (!vector || index >= vector->Size()) return;
  auto* element = dynamic_cast<Bo_ns::IQRBEditObject*>(vector->GetByIndex(index));
  // Nothing is done when this scheme is already the single selection. This also ends the second of
  // two calls caused by one click.
  if (!element || (palettes_->GetSelectedCount() == 1 && palettes_->GetFirstSelected() == element)) return;
  selecting_ = true;
  {
    // Clearing and selecting run inside one lock, and the inner braces end it before UpdateGUI
    // below, so the list is refreshed once with the final selection.
    Qrbobjedit::TECGUILockScope lock(*palettes_);
    palettes_->ClearSelection(false);
    palettes_->Select(element, true);
  }
  palettes_->UpdateGUI(true);
  selecting_ = false;
  // PalettesSelected returned early while the flag was set, so the current scheme has to be set
  // here directly.
  if (colors_->GetCurrentScheme() != static_cast<std::int32_t>(index)) colors_->SetCurrentScheme(static_cast<std::int32_t>(index));
  if (cbPalette && cbPalette->currentIndex() != static_cast<int>(index)) {
    // The combo box is brought into line with its signals blocked; otherwise the change would be
    // reported as if the user had picked a scheme.
    const QSignalBlocker blocker(cbPalette);
    cbPalette->setCurrentIndex(static_cast<int>(index));
  }
}

// ---- flexible key positions

TFlexKeyPosFrm::TFlexKeyPosFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("FlexKeyPosFrm"));
  // The tree visualizer is registered before the controller that works on the tree is made and
  // initialized.
  Qrbobjedit::RegisterTreeVisualizer();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  VSTFlexKeyPosBtns = new VTControls::TVTFilterableStringTree(this);
  VSTFlexKeyPosBtns->setObjectName(QStringLiteral("VSTFlexKeyPosBtns"));
  VSTFlexKeyPosBtns->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(VSTFlexKeyPosBtns);
  Qrbobjedit::TQRBEditCtrlBaseInit init;
  init.control = static_cast<QWidget*>(VSTFlexKeyPosBtns);
  controller_ = new Qrbobjedit::TEditControllerFlexKeyPositions(GetECContainer(), &init);
  controller_->Initialize();
  // The container is told about the controller after Initialize, so it receives one that is ready
  // for use. A frame without a container skips this.
  if (Qrbobjedit::IQRBEC_Container* container = GetECContainer()) container->OnControllerCreated(controller_);
}

// This frame made the controller with new and deletes it itself. Editing is switched off first,
// and all of it happens while the tree, a child widget, still exists.
TFlexKeyPosFrm::~TFlexKeyPosFrm() {
  BeforeDestruction();
  if (controller_) {
    controller_->SetEditMode(Qrbobjedit::cmOff);
    delete controller_;
    controller_ = nullptr;
  }
}

// ---- registration

void RegisterGeneralSettingsFrames() {
  // The flag lets the page definitions be entered once. The frame classes further down are entered
  // on every call, which just sets the same factories again.
  static bool pagesDone = false;
  if (!pagesDone) {
    pagesDone = true;
    CopyListPages(L"TGeneralSettingsFrm", L"TFontInfoFrm", {L"Font Types"});
    CopyListPages(L"TGeneralSettingsFrm", L"TLocationFrm",
                  {L"Locations", L"Units located here", L"Units without specified location"});
    CopyListPages(L"TGeneralSettingsFrm", L"TFilesFrm", {L"Resource Files"});
    // The colour codes with the schemes beside them; a new or deleted scheme refreshes the
    // colours and their scheme columns.
    const TListPageDef* codes = FindListPage(L"TGeneralSettingsFrm", L"Color Codes");
    // The captions mislead here: the page called "Colors" supplies the schemes, and "Color Codes"
    // supplies the colours. If either is not found, TColorCodeFrm gets no pages from here and its
    // constructor stops early.
    const TListPageDef* schemes = FindListPage(L"TGeneralSettingsFrm", L"Colors");
    if (codes && schemes) {
      // Both pages are copied before they are changed, so the definitions under
      // TGeneralSettingsFrm stay as they were.
      TListPageDef colorPage = *codes;
      TListPageDef palettePage = *schemes;
      colorPage.trailing = palettePage.trailing = false;
      colorPage.contextMasterPage = palettePage.contextMasterPage = -1;
      colorPage.follows = {TListPageFollow{1, 0x565, {1, 7}}};
      palettePage.follows.clear();
      palettePage.besidePrevious = true;
      palettePage.guiDefName = L"GUI_PALETTE_CONFIG";
      // The colours are registered first because the scheme page is marked to stand beside the
      // page before it.
      RegisterListPage(L"TColorCodeFrm", std::move(colorPage));
      RegisterListPage(L"TColorCodeFrm", std::move(palettePage));
    }
    // This page is written out in full, not copied from the host's definitions. Its context comes
    // from GeneralCategoriesOf, so the list belongs to the project found for the selected object,
    // or to the active project.
    TListPageDef categories;
    categories.caption = L"Categories";
    categories.name = L"Categories";
    categories.controllerKind = Qrbobjedit::kCtrlTypeCategory;
    categories.columns = {{L"ID", 60}, {L"Label", 260}};
    categories.buttons = {1, 7};
    categories.contextOf = &GeneralCategoriesOf;
    RegisterListPage(L"TCategoryFrm", std::move(categories));
  }
  RegisterFrameClass<TGeneralSettingsFrm>(L"TGeneralSettingsFrm");
  RegisterFrameClass<TFontInfoFrm>(L"TFontInfoFrm");
  RegisterFrameClass<TCategoryFrm>(L"TCategoryFrm");
  RegisterFrameClass<TColorCodeFrm>(L"TColorCodeFrm");
  RegisterFrameClass<TFlexKeyPosFrm>(L"TFlexKeyPosFrm");
  // These three cover the host's remaining tabs: resource files, object tags and locations.
  RegisterFilesFrame();
  RegisterObjectTagFrame();
  RegisterLocationFrame();
}

}  // namespace Mixplan
