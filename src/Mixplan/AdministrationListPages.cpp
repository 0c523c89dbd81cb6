// The list pages of the project's administration and general data: the device users with the
// user groups beside them ("User Accounts"), the locations with the units placed at the selected
// one and the units placed nowhere ("Locations"), the colour palettes ("Colors"); a device's
// web-enabled TFT displays on the views application's tab of its web page; and the container
// types of a TFT scheme.
#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVariant>
#include <QWidget>
#include <string>

#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/DeviceFrame.h"
#include "Mixplan/ListPagesFrame.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPLogic/CtrlAdministration.h"
#include "QRBMPLogic/CtrlAuthGroup.h"
#include "QRBMPLogic/CtrlLocations.h"
#include "QRBUtil/IQRBApp.h"
#include "services/QRBAppBase.h"

namespace Mixplan {

namespace {

// Key under which AdminPagesMake leaves the controller on the tree and AdminPagesControllerOf
// finds it again; both must use the same one.
constexpr char kAdminPagesControllerProperty[] = "adminPagesController";

// Asks the object itself for its project. Unlike AdminProjectOf it does not climb the parents or
// fall back to the active project, so an object that is no IMPObject gives null and an empty page.
Mpd_ns::IMPProject* AdminPagesProjectOf(Bo_ns::IBlockObject* object) {
  auto* model = object ? dynamic_cast<Mpd_ns::IMPObject*>(object) : nullptr;
  return model ? model->GetProject() : nullptr;
}

// The page's object must be the administration itself; any other object yields null.
Bo_ns::IBlockObject* AdminPagesUsersOf(Bo_ns::IBlockObject* object) {
  auto* admin = object ? dynamic_cast<Mpd_ns::IAdministration*>(object) : nullptr;
  Bo_ns::IBOBaseVector* users = admin ? admin->GetDeviceUsers() : nullptr;
  return users ? users->GetBlockObject() : nullptr;
}

Bo_ns::IBlockObject* AdminPagesLocationsOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IMPProject* project = AdminPagesProjectOf(object);
  Mpd_ns::TMPObjectVec* locations = project ? project->GetLocationNames() : nullptr;
  return locations ? static_cast<Bo_ns::IBOBaseVector*>(locations)->GetBlockObject() : nullptr;
}

// Project, global data and palettes may each be absent, and null is passed on at every step.
Bo_ns::IBlockObject* AdminPagesPalettesOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IMPProject* project = AdminPagesProjectOf(object);
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  Bo_ns::IBOBaseVector* palettes = global ? global->GetColorPalettes() : nullptr;
  return palettes ? palettes->GetBlockObject() : nullptr;
}

// Takes either a TFT scheme, whose container types are then looked up, or the vector itself, which
// is returned unchanged. Any other object, and null, give null.
Bo_ns::IBlockObject* AdminPagesContainerTypesOf(Bo_ns::IBlockObject* object) {
  if (auto* scheme = object ? dynamic_cast<Mpd_ns::ITFTScheme*>(object) : nullptr) {
    Bo_ns::IBOBaseVector* types = scheme->GetContainerTypes();
    return types ? types->GetBlockObject() : nullptr;
  }
  return object && dynamic_cast<Bo_ns::IBOBaseVector*>(object) ? object : nullptr;
}

// The object passed in is ignored: this tab shows the displays of whichever device the device
// frame has current, and nothing when there is none.
Bo_ns::IBlockObject* AdminPagesDeviceOf(Bo_ns::IBlockObject*) {
  Mpd_ns::IBaseDevice* device = DeviceFrameCurrentDevice();
  return device ? device->AsMPO()->AsBO() : nullptr;
}

// A plain function without state, because it is installed by address in
// RegisterAdministrationListPages. Without a clipboard the text is dropped.
void AdminPagesCopyTokenToClipboard(const std::wstring& text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdWString(text));
}

// The controller a page's tree drives, as its maker left it on the tree.
Qrbobjedit::TQRBEditControllerBase* AdminPagesControllerOf(QWidget* page) {
  // Takes the first tree view found below the page. A tree that carries no controller property
  // gives an empty variant, which reads as null, so callers have one test for both cases.
  auto* tree = page ? page->findChild<QTreeView*>() : nullptr;
  if (!tree) return nullptr;
  return static_cast<Qrbobjedit::TQRBEditControllerBase*>(
      tree->property(kAdminPagesControllerProperty).value<void*>());
}

// Maker shared by most pages here. Besides creating the controller it notes it on the tree widget,
// because the finish hooks receive just the page and must get from there to the controller.
template <typename TController>
Qrbobjedit::TQRBEditControllerBase* AdminPagesMake(Qrbobjedit::IQRBEC_Container* container,
                                                   Qrbobjedit::TQRBEditCtrlBaseInit* init) {
  auto* controller = new TController(container, init);
  if (auto* tree = init ? static_cast<QWidget*>(init->control) : nullptr)
    tree->setProperty(kAdminPagesControllerProperty, QVariant::fromValue<void*>(controller));
  return controller;
}

// The users' token actions as buttons after the page's own and as items of its popup menu,
// enabled as the controller says.
void AdminPagesFinishUsers(QWidget* page, QMenu* popup, Qrb_ctrls::TECActionBinder*) {
  auto* users = dynamic_cast<Qrbobjedit::TEditControllerUser*>(AdminPagesControllerOf(page));
  auto* rows = page ? qobject_cast<QBoxLayout*>(page->layout()) : nullptr;
  // The extra row needs a box layout to be appended to; with another layout or controller the page
  // is left as it was.
  if (!users || !rows) return;
  auto* row = new QHBoxLayout;
  rows->addLayout(row);
  struct TokenAction {
    std::uint32_t id;
    const char* name;
  };
  // One table drives buttons and menu items alike, so a further action needs an entry here and a
  // branch in the click handler below.
  const TokenAction actions[] = {{Qrbobjedit::kActionUpdateUserToken, "BtnUpdateUserToken"},
                                 {Qrbobjedit::kActionCopyUserToken, "BtnCopyToken"}};
  // The pointers are guarded: the update function keeps copies of these lists, and a button or
  // menu item deleted earlier then reads as null and is skipped.
  std::vector<std::pair<std::uint32_t, QPointer<QPushButton>>> buttons;
  std::vector<std::pair<std::uint32_t, QPointer<QAction>>> items;
  if (popup) popup->addSeparator();
  for (const TokenAction& action : actions) {
    const QString caption = QString::fromStdWString(users->GetActionName(action.id));
    auto* button = new QPushButton(caption, page);
    button->setObjectName(QString::fromLatin1(action.name));
    row->addWidget(button);
    // Copied so that the handler holds the value itself and not a reference into the local table,
    // which is gone when the button is clicked.
    const std::uint32_t id = action.id;
    // Having page as the receiver ends the connection when the page is destroyed.
    QObject::connect(button, &QPushButton::clicked, page, [users, id] {
      if (id == Qrbobjedit::kActionUpdateUserToken) users->OnUpdateToken();
      else users->OnCopyToken();
    });
    buttons.emplace_back(id, button);
    if (popup) {
      QAction* item = popup->addAction(caption);
      // The menu item clicks the button instead of calling the controller, so both take one path;
      // Qt ignores click() on a disabled button, which makes the button's state count for the menu
      // too.
      QObject::connect(item, &QAction::triggered, page, [button] { button->click(); });
      items.emplace_back(id, item);
    }
  }
  row->addStretch(1);
  // The states follow the selection as the other buttons' records do.
  auto* idle = new QTimer(page);
  // Captures by value, since it runs from the timer long after this function has returned.
  auto update = [users, buttons, items] {
    for (const auto& [id, button] : buttons)
      if (button) button->setEnabled(users->IsActionEnabled(id));
    for (const auto& [id, item] : items)
      if (item) item->setEnabled(users->IsActionEnabled(id));
  };
  QObject::connect(idle, &QTimer::timeout, page, update);
  // Between two ticks the states can be up to 250 ms old, so the menu is brought up to date just
  // before it opens.
  if (popup) QObject::connect(popup, &QMenu::aboutToShow, page, update);
  idle->start(250);
  // Sets the first states at once instead of leaving the buttons enabled until the first tick.
  update();
  // The application's token message reaches this list while its page lives.
  auto* app = dynamic_cast<Qrbapp::TQRBAppBase*>(Qrbapp::GetProcessQRBApp());
  const Qrbapp::WindowHandle handle = users->GetWindowHandle();
  // Without an application or a window handle the buttons work all the same; the page just does
  // not receive the token message.
  if (!app || !handle) return;
  app->SetMessageDispatching(Qrbobjedit::kMsgUpdateUserToken, handle, true, true);
  // Takes back the registration made above. The handle was copied beforehand because the page is
  // nearly gone when this signal arrives, and the application is asked for anew since it may have
  // ended first.
  QObject::connect(page, &QObject::destroyed, [handle] {
    if (auto* running = dynamic_cast<Qrbapp::TQRBAppBase*>(Qrbapp::GetProcessQRBApp()))
      running->SetMessageDispatching(Qrbobjedit::kMsgUpdateUserToken, handle, false, true);
  });
}

// The unit trees are always shown expanded. Each fill of the visualizer ends with the device
// rows the controller calls expanded opened through the tree, so the visualizer remembers them
// as open; a refill restores only the rows it remembers and would close rows the view opened on
// its own.
void AdminPagesExpandUnitRows(Qrbobjedit::TVSTVisualizer& visualizer) {
  auto* units = dynamic_cast<Qrbobjedit::TEditControllerUnitsLocationBase*>(visualizer.GetController());
  VTControls::TVTFilterableStringTree* tree = visualizer.Tree();
  if (!units || !tree) return;
  // Goes through the top-level rows, where the devices stand. Rows are opened here but not closed,
  // so whatever else is open stays open.
  for (const auto& child : tree->RootNode()->Children) {
    Bo_ns::IQRBEditObject* element = visualizer.ElementOf(child.get());
    if (element && units->IsElementExpanded(element)) tree->SetExpanded(child.get(), true);
  }
}

void AdminPagesFinishUnits(QWidget* page, QMenu*, Qrb_ctrls::TECActionBinder*) {
  Qrbobjedit::TQRBEditControllerBase* controller = AdminPagesControllerOf(page);
  auto* visualizer =
      controller ? dynamic_cast<Qrbobjedit::TVSTVisualizer*>(controller->GetVisualizer()) : nullptr;
  if (!visualizer) return;
  // The earlier handler is moved into the closure before the new one is assigned, and it runs
  // first, so the rows are complete when they are expanded.
  visualizer->OnFilled = [visualizer, previous = std::move(visualizer->OnFilled)] {
    if (previous) previous();
    AdminPagesExpandUnitRows(*visualizer);
  };
  // Covers a fill that happened before the handler was in place.
  AdminPagesExpandUnitRows(*visualizer);
}

// The number of pages registered so far is also the index the next page will get: with two pages
// present it answers 2, and the next one becomes page 2. It must therefore be read before that
// page is registered. An unknown frame class counts as 0.
std::int32_t AdminPagesCount(const wchar_t* frameClass) {
  const std::vector<TListPageDef>* pages = ListPagesOf(frameClass);
  return static_cast<std::int32_t>(pages ? pages->size() : 0);
}

}  // namespace

void RegisterAdministrationListPages() {
  // Registering appends, so a second run would show each page twice and shift the master page
  // indexes.
  static bool done = false;
  if (done) return;
  done = true;
  Qrbobjedit::RegisterUserController();
  Qrbobjedit::SetUserTokenClipboardSink(&AdminPagesCopyTokenToClipboard);

  // The administration's row: the users with the user groups of the selected one beside them.
  const std::int32_t usersPage = AdminPagesCount(L"TAdministrationFrm");
  TListPageDef users;
  users.caption = L"User Accounts";
  users.name = L"Users";
  users.columns = {{L"#", 50}, {L"Name", 200}};
  users.buttons = {1, 7, 3, 4};
  users.contextOf = &AdminPagesUsersOf;
  users.controllerKind = Qrbobjedit::kCtrlTypeUser;
  users.make = &AdminPagesMake<Qrbobjedit::TEditControllerUser>;
  // Runs once the page is built and adds the two token actions, which the plain button list does
  // not cover.
  users.finish = &AdminPagesFinishUsers;
  users.trailing = true;
  RegisterListPage(L"TAdministrationFrm", std::move(users));

  TListPageDef groups;
  groups.caption = L"User Groups";
  groups.name = L"UserGroups";
  groups.columns = {{L"No.", 50}, {L"Group", 200}};
  // usersPage was counted before the users were registered and so is their index; this list
  // follows the user selected there.
  groups.contextMasterPage = usersPage;
  groups.besidePrevious = true;
  groups.trailing = true;
  groups.listOnly = true;
  groups.nameField = false;
  groups.controllerKind = Qrbobjedit::kCtrlTypeAuthGroup;
  groups.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    auto* controller = new Qrbobjedit::TEditControllerAuthGroup(container, init);
    // The options are read, extended and written back, so the controller's defaults survive. The
    // check boxes mark which groups belong to the selected user.
    Qrbobjedit::TECOptions options = controller->GetOptions();
    options.Include(Qrbobjedit::kAuthGroupOptionCheckBoxes);
    controller->SetOptions(options);
    return static_cast<Qrbobjedit::TQRBEditControllerBase*>(controller);
  };
  RegisterListPage(L"TAdministrationFrm", std::move(groups));

  // The general data's row: the locations with their units, and the colour palettes.
  const std::int32_t locationsPage = AdminPagesCount(L"TGeneralSettingsFrm");
  TListPageDef locations;
  locations.caption = L"Locations";
  locations.name = L"Locations";
  locations.columns = {{L"#", 50}, {L"Label", 200}};
  locations.buttons = {1, 7};
  locations.contextOf = &AdminPagesLocationsOf;
  locations.controllerKind = Qrbobjedit::kCtrlTypeLocation;
  locations.make = &AdminPagesMake<Qrbobjedit::TEditControllerLocation>;
  // The three pages of this row must be registered in this order: locationsPage was counted just
  // before and has to hit this one, and the next two place themselves beside their predecessor.
  locations.trailing = true;
  locations.listOnly = true;
  RegisterListPage(L"TGeneralSettingsFrm", std::move(locations));

  TListPageDef located;
  located.caption = L"Units located here";
  located.name = L"UnitsLocated";
  located.columns = {{L"Units located here", 240}};
  // The two unit lists mirror each other: this one offers the action that takes a unit away from
  // the location, the next one the action that puts it there.
  located.buttons = {Qrbobjedit::kActionUnitsLocUnassign};
  located.contextMasterPage = locationsPage;
  located.besidePrevious = true;
  located.trailing = true;
  located.listOnly = true;
  located.nameField = false;
  located.controllerKind = Qrbobjedit::kCtrlTypeUnitsLocated;
  located.make = &AdminPagesMake<Qrbobjedit::TEditControllerUnitsLocated>;
  located.finish = &AdminPagesFinishUnits;
  RegisterListPage(L"TGeneralSettingsFrm", std::move(located));

  TListPageDef unlocated;
  unlocated.caption = L"Units without specified location";
  unlocated.name = L"UnitsUnlocated";
  unlocated.columns = {{L"Units without specified location", 240}};
  unlocated.buttons = {Qrbobjedit::kActionUnitsLocAssign};
  // Points at the locations and not at the list just before it: with locationsPage at 3, the
  // located units become page 4 and these page 5, and both follow page 3.
  unlocated.contextMasterPage = locationsPage;
  unlocated.besidePrevious = true;
  unlocated.trailing = true;
  unlocated.listOnly = true;
  unlocated.nameField = false;
  unlocated.controllerKind = Qrbobjedit::kCtrlTypeUnitsUnlocated;
  unlocated.make = &AdminPagesMake<Qrbobjedit::TEditControllerUnitsUnlocated>;
  // The same hook as for the located units, so the device rows of both trees open in the same way
  // after a refill.
  unlocated.finish = &AdminPagesFinishUnits;
  RegisterListPage(L"TGeneralSettingsFrm", std::move(unlocated));

  TListPageDef colors;
  colors.caption = L"Colors";
  colors.name = L"ColorPalettes";
  colors.columns = {{L"#", 50}, {L"Name", 200}};
  colors.buttons = {1, 7};
  // Has its own context instead of a master page, so the palettes do not depend on the selected
  // location.
  colors.contextOf = &AdminPagesPalettesOf;
  colors.controllerKind = Qrbobjedit::kCtrlTypePalettes;
  colors.make = &AdminPagesMake<Qrbobjedit::TEditControllerPalettes>;
  colors.trailing = true;
  RegisterListPage(L"TGeneralSettingsFrm", std::move(colors));

  // The views application's tab of a device's web page: its TFT displays, the selected one's
  // web settings below.
  TListPageDef displays;
  displays.caption = L"TFT Displays";
  displays.name = L"Displays";
  displays.columns = {{L"Display", 160}, {L"Enabled", 70}, {L"Caption", 140}, {L"View only", 80}, {L"User groups", 160}};
  // The context comes from the device frame's current device, not from the object the page is
  // given.
  displays.contextOf = &AdminPagesDeviceOf;
  displays.controllerKind = Qrbobjedit::kCtrlTypeTFTDisplayList;
  displays.make = &AdminPagesMake<Qrbobjedit::TEditControllerTFTDisplayList>;
  displays.nameField = false;
  RegisterListPage(L"TTWebAppConfigViewsFrm", std::move(displays));

  TListPageDef types;
  types.caption = L"View Container Types";
  types.name = L"ContainerTypes";
  types.columns = {{L"#", 50}, {L"Name", 200}};
  types.buttons = {1, 7, 3, 4};
  // Works whether the page is opened on a scheme or directly on its list of container types.
  types.contextOf = &AdminPagesContainerTypesOf;
  types.controllerKind = Qrbobjedit::kCtrlTypeTFTContainerType;
  types.make = &AdminPagesMake<Qrbobjedit::TEditControllerTFTContainerType>;
  types.trailing = true;
  RegisterListPage(L"TTFTContainerTypesFrm", std::move(types));
}

}  // namespace Mixplan
