/*
 * Describes four list frames as data and leaves the building to TLogicListFrm and the list page
 * registry. For each frame a shape function names the widgets, buttons and menu items, while a
 * page definition gives the columns and the controller; both are tied to the same frame class name
 * and use the same context function. The context functions turn the current object into the object
 * whose elements are listed. RegisterAudioSystemPageFrames has to run before the frames can be
 * created by class name.
 */
#include "Mixplan/AudioSystemPageFrames.h"

#include <utility>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/AudioSourcePageFields.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPLogic/CtrlFixedProc.h"
#include "QRBMPLogic/CtrlNumberedLists.h"
#include "QRBMPLogic/CtrlPots.h"

namespace Mixplan {

namespace {

// Each name is used three times: by the frame's constructor, for its list page and for its frame
// class. The audio system's tab table repeats the first three as literals, so a changed name has
// to be changed there too.
constexpr const wchar_t* kSwitchInsertFrm = L"TSwitchInsertFrm";
constexpr const wchar_t* kPotentiometerFrm = L"TPotentiometerFrm";
constexpr const wchar_t* kInputPoolFrm = L"TInputPoolFrm";
constexpr const wchar_t* kOverridesFrm = L"TOverridesFrm";
// Goes to both the frame's label field and the list page, so that the two agree on the length of a
// pool label.
constexpr std::int32_t kInputPoolLabelLength = 7;

// Passes null through, so the context functions can hand over a getter's result unchecked.
Bo_ns::IBlockObject* AudioPageVector(Bo_ns::IBOBaseVector* vector) {
  return vector ? vector->GetBlockObject() : nullptr;
}

// Yields a factory for one controller class. The controller is created with new and nothing here
// keeps the pointer, so whoever calls the factory takes charge of it.
template <class TController>
std::function<Qrbobjedit::TQRBEditControllerBase*(Qrbobjedit::IQRBEC_Container*, Qrbobjedit::TQRBEditCtrlBaseInit*)>
AudioPageMake() {
  return [](Qrbobjedit::IQRBEC_Container* container,
            Qrbobjedit::TQRBEditCtrlBaseInit* init) -> Qrbobjedit::TQRBEditControllerBase* {
    return new TController(container, init);
  };
}

// Fills in what the four pages have in common; the caller then sets the context, the factory and
// the options. Buttons 1 and 7 are the ids that the shapes below bind to their add and remove
// buttons.
TListPageDef AudioPageDef(const wchar_t* caption, const wchar_t* name, std::uint32_t kind,
                          std::vector<TListPageColumn> columns) {
  TListPageDef page;
  page.caption = caption;
  page.name = name;
  page.controllerKind = kind;
  page.columns = std::move(columns);
  page.buttons = {1, 7};
  return page;
}

// The ids in buttons and menu are the same commands: 1 adds and 7 removes from either place, while
// 5, 3 and 4 for cut, copy and paste are reachable through the menu alone. On leaving, this frame
// uses kDeactivate, where the potentiometer and override frames use kClear.
TLogicListFrm::TShape SwitchInsertShape() {
  TLogicListFrm::TShape shape;
  shape.kind = Qrbobjedit::kCtrlTypeSwInserts;
  shape.listName = "SIList";
  shape.listCaption = "Switchable Insert Points";
  shape.listGroupName = "GroupBox2";
  shape.detailCaption = "Edit Switchable Insert";
  shape.detailName = "GroupBox3";
  shape.editorPanel = "EditSIPanel";
  shape.wideDetail = true;
  shape.buttons = {{1, "Button5"}, {7, "Button4"}};
  shape.menu = {{1, "mnuAdd"}, {7, "mnuRemove"}, {5, "Cut1"}, {3, "Copy1"}, {4, "Paste1"}};
  shape.popupName = "SIPopup";
  shape.captionOnInit = true;
  shape.exit = TLogicListFrm::TExit::kDeactivate;
  shape.contextOf = &SwitchInsertsContextOf;
  shape.emptyWithoutContext = true;
  return shape;
}

// Sets no detail caption or detail name, just the panel that takes the editors. Its menu repeats
// the two buttons and has no clipboard commands.
TLogicListFrm::TShape PotentiometerShape() {
  TLogicListFrm::TShape shape;
  shape.kind = Qrbobjedit::kCtrlTypePotentiometer;
  shape.listName = "Potis";
  shape.listCaption = "Potentiometer List";
  shape.listGroupName = "GroupBox1";
  shape.editorPanel = "Panel3";
  shape.buttons = {{1, "Button1"}, {7, "Button2"}};
  shape.menu = {{1, "Add1"}, {7, "Remove1"}};
  shape.popupName = "PopupMenu1";
  // The pot's label is typed in the name field above the list as well as in its editors.
  shape.keepNameField = true;
  shape.headerFont = true;
  shape.exit = TLogicListFrm::TExit::kClear;
  shape.contextOf = &PotentiometersContextOf;
  shape.emptyWithoutContext = true;
  return shape;
}

// The one shape with a label field in place of an editor panel, as the label is what gets edited
// here. It leaves the exit mode at the shape's default.
TLogicListFrm::TShape InputPoolShape() {
  TLogicListFrm::TShape shape;
  shape.kind = Qrbobjedit::kCtrlTypeInputPool;
  shape.listName = "PoolList";
  shape.listCaption = "Input Pools";
  shape.listGroupName = "GroupBox1";
  shape.detailCaption = "Edit Pool";
  shape.detailName = "GroupBox2";
  shape.labelEdit = "PoolLabelEdit";
  shape.labelLength = kInputPoolLabelLength;
  shape.buttons = {{1, "Button1"}, {7, "Button2"}};
  shape.menu = {{1, "Add1"}, {7, "Del1"}, {5, "Cut1"}, {3, "Copy1"}, {4, "Paste1"}};
  shape.removeOnDel = true;
  shape.popupName = "InputPoolPopup";
  shape.headerFont = true;
  shape.contextOf = &InputPoolsContextOf;
  shape.emptyWithoutContext = true;
  // Accepts input pools alone as elements; a null object fails the cast and is refused as well.
  shape.isElement = [](Bo_ns::IQRBEditObject* object) { return dynamic_cast<Mpd_ns::IInputPool*>(object) != nullptr; };
  return shape;
}

// Has neither menu nor popup, so adding and removing go through the two buttons.
TLogicListFrm::TShape OverridesShape() {
  TLogicListFrm::TShape shape;
  shape.kind = Qrbobjedit::kCtrlTypeOverrides;
  shape.listName = "VSTOverrides";
  shape.listCaption = "Overrides";
  shape.listGroupName = "GroupBoxOVList";
  shape.editorPanel = "Panel4";
  shape.buttons = {{1, "DetectAddButton"}, {7, "DetectRemoveButton"}};
  shape.headerFont = true;
  shape.captionOnInit = true;
  shape.exit = TLogicListFrm::TExit::kClear;
  shape.contextOf = &OverridesContextOf;
  shape.emptyWithoutContext = true;
  return shape;
}

}  // namespace

// The current object itself must be the audio system; its parents are not searched. For an object
// of another kind the result is null, the case for which the shape sets emptyWithoutContext.
Bo_ns::IBlockObject* SwitchInsertsContextOf(Bo_ns::IBlockObject* current) {
  auto* audio = current ? dynamic_cast<Mpd_ns::IAudio*>(current) : nullptr;
  return audio ? AudioPageVector(audio->GetSwitchInserts()) : nullptr;
}

Bo_ns::IBlockObject* InputPoolsContextOf(Bo_ns::IBlockObject* current) {
  auto* audio = current ? dynamic_cast<Mpd_ns::IAudio*>(current) : nullptr;
  return audio ? AudioPageVector(audio->GetInputPools()) : nullptr;
}

// Differs from its neighbours in two ways: it goes by the current device, and it returns the audio
// system itself instead of the block object of a vector. If device A is current and an object of
// device B is handed in, the result is still A's audio system.
Bo_ns::IBlockObject* PotentiometersContextOf(Bo_ns::IBlockObject* current) {
  // The device the project tree has current; the object handed in when there is no tree.
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Mpd_ns::IBaseDevice* device = app ? app->GetCurrentDevice() : nullptr;
  // Reached without an application and also when the application has no current device. An object
  // that is no IMPObject leaves the device null, and the result is then null too.
  if (!device) {
    auto* model = current ? dynamic_cast<Mpd_ns::IMPObject*>(current) : nullptr;
    device = model ? model->GetDevice() : nullptr;
  }
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  Mpd_ns::IMPObject* own = audio ? audio->AsMPO() : nullptr;
  return own ? own->AsBO() : nullptr;
}

// Takes a device and nothing below it: an audio system as the current object gives null here,
// although it gives a list for the inserts and pools.
Bo_ns::IBlockObject* OverridesContextOf(Bo_ns::IBlockObject* current) {
  auto* device = current ? dynamic_cast<Mpd_ns::IBaseDevice*>(current) : nullptr;
  Mpd_ns::TMPObjectVec* overrides = device ? device->GetOverrideValues() : nullptr;
  return overrides ? overrides->GetBlockObject() : nullptr;
}

// The base constructor receives the finished shape, so settings made in this body would come too
// late for it. The same holds for the three constructors that follow.
TSwitchInsertFrm::TSwitchInsertFrm(QWidget* owner) : TLogicListFrm(owner, kSwitchInsertFrm, SwitchInsertShape()) {
  setObjectName(QStringLiteral("SwitchInsertFrm"));
}

TPotentiometerFrm::TPotentiometerFrm(QWidget* owner)
    : TLogicListFrm(owner, kPotentiometerFrm, PotentiometerShape()) {
  setObjectName(QStringLiteral("PotentiometerFrm"));
}

TInputPoolFrm::TInputPoolFrm(QWidget* owner) : TLogicListFrm(owner, kInputPoolFrm, InputPoolShape()) {
  setObjectName(QStringLiteral("InputPoolFrm"));
}

TOverridesFrm::TOverridesFrm(QWidget* owner) : TLogicListFrm(owner, kOverridesFrm, OverridesShape()) {
  setObjectName(QStringLiteral("OverridesFrm"));
}

// The controllers are registered before the pages that refer to their kinds. The flag is set
// before the work starts, so a call made from inside the block would skip it.
void RegisterAudioSystemPageFrames() {
  static bool done = false;
  if (!done) {
    done = true;
    (void)Qrbobjedit::RegisterFixedProcControllers();
    (void)Qrbobjedit::RegisterNumberedListControllers();
    (void)Qrbobjedit::RegisterPotentiometerController();

    TListPageDef inserts = AudioPageDef(L"Switchable Inserts", L"SwInserts", Qrbobjedit::kCtrlTypeSwInserts,
                                        {{L"#", 30}, {L"Label", 220}});
    inserts.contextOf = &SwitchInsertsContextOf;
    inserts.guiDefName = L"GENERIC_GUI_FRAME";
    inserts.nameField = false;
    // The controller's source picker is the "Audio Sources" window.
    inserts.makeInit = &MakeAudioSourcePageInit;
    // The controller class here has to fit the kind given to AudioPageDef above, since the
    // definition carries both. The same pairing applies to the three pages below.
    inserts.make = AudioPageMake<Qrbobjedit::TEditControllerSwInserts>();
    RegisterListPage(kSwitchInsertFrm, std::move(inserts));

    TListPageDef pots = AudioPageDef(L"Potentiometer", L"Potentiometers", Qrbobjedit::kCtrlTypePotentiometer,
                                     {{L"#", 30}, {L"Type", 80}, {L"Source", 100}, {L"Original Label", 110},
                                      {L"Label", 150}});
    // This context function is also the one in the frame's shape. Giving the page a different one
    // would let page and frame look at different objects.
    pots.contextOf = &PotentiometersContextOf;
    pots.guiDefName = L"GUI_POT_CONFIG";
    pots.make = AudioPageMake<Qrbobjedit::TEditControllerPotentiometer>();
    RegisterListPage(kPotentiometerFrm, std::move(pots));

    TListPageDef pools =
        AudioPageDef(L"Input Pools", L"InputPools", Qrbobjedit::kCtrlTypeInputPool, {{L"#", 30}, {L"Label", 220}});
    pools.contextOf = &InputPoolsContextOf;
    pools.labelMaxLength = kInputPoolLabelLength;
    // The pools have a label field and no property editors, which is why this definition names no
    // GUI definition.
    pools.listOnly = true;
    pools.make = AudioPageMake<Qrbobjedit::TEditControllerInputPool>();
    RegisterListPage(kInputPoolFrm, std::move(pools));

    TListPageDef overrides = AudioPageDef(L"OVERRIDES", L"Overrides", Qrbobjedit::kCtrlTypeOverrides,
                                          {{L"#", 30}, {L"Label", 250}, {L"Standard", 90}, {L"Override", 90}});
    overrides.contextOf = &OverridesContextOf;
    overrides.nameField = false;
    overrides.make = AudioPageMake<Qrbobjedit::TEditControllerOverrides>();
    RegisterListPage(kOverridesFrm, std::move(overrides));
  }
  // Stands outside the guarded block and so runs on each call. On the first call the list pages
  // are already registered when the frame classes become available.
  RegisterFrameClass(kSwitchInsertFrm, [](QWidget* owner) -> TBaseFrame* { return new TSwitchInsertFrm(owner); });
  RegisterFrameClass(kPotentiometerFrm, [](QWidget* owner) -> TBaseFrame* { return new TPotentiometerFrm(owner); });
  RegisterFrameClass(kInputPoolFrm, [](QWidget* owner) -> TBaseFrame* { return new TInputPoolFrm(owner); });
  RegisterFrameClass(kOverridesFrm, [](QWidget* owner) -> TBaseFrame* { return new TOverridesFrm(owner); });
}

}  // namespace Mixplan
