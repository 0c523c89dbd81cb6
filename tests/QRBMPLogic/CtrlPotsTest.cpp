// The pot lists of real devices of the built-in sample database: the pot controls within the
// device's limit, cut ones never pasted back into their own list, "Select ..." on the first
// selected one; the pots of a device in catalogue order with soft pots added up to the audio
// system's limit, removed only when a soft pot leads the selection, renamed through "label",
// each add and remove one step that undoes to the byte-equal project.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/PotControl.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/SoftPot.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPLogic/CtrlPotSourceTree.h"
#include "QRBMPLogic/CtrlPots.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/RunningApp.h"

using namespace Qrbobjedit;

namespace {

// Serialises the project into memory, so a test can take it before a change and after its undo and
// compare the two vectors byte for byte. Any difference in what Write stores shows up, not only
// the property a test looks at.
std::vector<std::uint8_t> PotsProjectBytes(Mpd_ns::IMPProject* project) {
  Platform::MemoryStream stream;
  Bo_ns::TBlockFilterVersion versions;
  // The blocks are written with the manager's own version. With a manager of another class the
  // cast gives null and the default version stays, which is harmless for comparing as both sides
  // are written the same way.
  if (auto* manager = dynamic_cast<Mpd_ns::TMPProjectManager*>(project->GetProjectManager()))
    versions.fileVersion = manager->GetVersion();
  Bo_ns::TBinaryFilter32(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER | Bo_ns::BF_MODE_OBJECT_COPY, &versions)
      .Write(L"QP9", project->AsMPO()->AsBO());
  return stream.Bytes();
}

// Records how the pot-control list sets the picker up.
struct RecordingPicker : IQRBLogicSourcePicker {
  // The pointers are borrowed from the caller and kept only for comparing. Counting the calls lets
  // a test tell a second setup from none.
  void Setup(Mpd_ns::IBaseDevice* d, std::uint32_t c, Mpd_ns::ILogicID* id) override {
    device = d;
    capability = c;
    logicID = id;
    ++setups;
  }
  void ShowPopupForm() override { ++shown; }
  Mpd_ns::IBaseDevice* device = nullptr;
  std::uint32_t capability = 0;
  Mpd_ns::ILogicID* logicID = nullptr;
  int setups = 0;
  int shown = 0;
};

// Shared ground for the tests: one running app with two devices, and one clipboard that each
// controller made here gets, so a cut in one list can be pasted in another. Tests declare the
// scope before their controllers, so the controllers are destroyed first, while the app and
// clipboard they point to still exist.
struct PotsScope {
  PotsScope() {
    first = app.AddNetDevice();
    second = app.AddNetDevice();
  }
  // Gives null when the device or its logic is missing, so callers can pass the result on without
  // checking each step.
  static Bo_ns::IBOBaseVector* PotControls(Mpd_ns::IBaseDevice* device) {
    Mpd_ns::ILogic* logic = device ? device->GetLogic() : nullptr;
    return logic ? logic->GetPotControls() : nullptr;
  }
  static Bo_ns::IBOBaseVector* SoftPots(Mpd_ns::IBaseDevice* device) {
    Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
    return audio ? audio->GetSoftPots() : nullptr;
  }
  // Brings a controller up in a fixed order: initialised first, then clipboard and edit mode, then
  // the context, and the undo manager last. A null context is allowed; the test without an audio
  // system relies on it.
  template <typename T>
  std::unique_ptr<T> Make(Bo_ns::IBlockObject* context, TQRBEditCtrlBaseInit* init = nullptr) {
    auto controller = std::make_unique<T>(nullptr, init);
    controller->Initialize();
    controller->SetEditClipboard(&clipboard);
    controller->SetEditMode(cmEdit);
    controller->SetContext(context, true, nullptr);
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  std::unique_ptr<TEditControllerPotCtrl> PotCtrl(Mpd_ns::IBaseDevice* device,
                                                  TQRBEditCtrlBaseInit* init = nullptr) {
    // The context is the block object of the pot-control vector itself, not the device. The
    // controller has to find its device from there.
    Bo_ns::IBOBaseVector* vector = PotControls(device);
    return Make<TEditControllerPotCtrl>(vector ? vector->GetBlockObject() : nullptr, init);
  }
  // Here the context is the audio object, although the list also shows pots that are not soft
  // pots. Without an audio system the context is null.
  std::unique_ptr<TEditControllerPotentiometer> Potentiometer(Mpd_ns::IBaseDevice* device) {
    Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
    return Make<TEditControllerPotentiometer>(audio && audio->AsMPO() ? audio->AsMPO()->AsBO() : nullptr);
  }
  // Tests read this before and after an action; a difference of 1 means the action was recorded as
  // a single undo step.
  std::size_t Steps() { return app.Undo()->GetStepCount(); }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* first = nullptr;
  Mpd_ns::IBaseDevice* second = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
};

// ---- pot controls

TEST(CtrlPots, PotControlsStopAtTheMaximumWhileRemoveStaysOn) {
  PotsScope s;
  auto controller = s.PotCtrl(s.first);
  ASSERT_NE(controller->GetPotControls(), nullptr);
  const std::uint32_t maximum = controller->GetMaximum();
  // The test needs a limit above 1. With a limit of 1 the copied list would be one control long
  // and would fit the place freed by the remove, so the last paste check would not hold.
  ASSERT_GT(maximum, 1u) << "the sample's RESOURCE.MAX_POTCONTROLS_ENH";
  // Checks that the caption ends with this text: a 40-character caption with the 24-character
  // ending must have it at position 16.
  EXPECT_EQ(controller->GetCaption().find(L"\", Potentiometer Control"),
            controller->GetCaption().size() - std::wstring(L"\", Potentiometer Control").size());
  // Action 1 is add. It must be enabled before each pass, including the last one, where the list
  // holds maximum - 1 controls.
  for (std::uint32_t i = 0; i < maximum; ++i) {
    ASSERT_TRUE(controller->IsActionEnabled(1)) << i;
    ASSERT_TRUE(controller->ExecuteAction(1, nullptr)) << i;
  }
  EXPECT_EQ(controller->GetPotControls()->Size(), maximum);
  EXPECT_FALSE(controller->IsActionEnabled(1));
  // The action itself has to refuse as well; a greyed-out command alone would not stop a direct
  // call.
  EXPECT_FALSE(controller->ExecuteAction(1, nullptr));
  // The whole list goes to the clipboard so that the paste check after the remove has more
  // controls than free places.
  controller->SelectAll();
  ASSERT_TRUE(controller->IsActionEnabled(3));
  ASSERT_TRUE(controller->ExecuteAction(3, nullptr)) << "copy";
  EXPECT_FALSE(controller->IsActionEnabled(4)) << "paste at the maximum";
  controller->ClearSelection(false);
  controller->SelectByIndex(0);
  EXPECT_TRUE(controller->IsActionEnabled(7)) << "remove at the maximum";
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  // With a maximum of 4, say, the list now holds 3 and the clipboard 4. Add needs one place and is
  // on again, while paste would need 4 and stays off.
  EXPECT_EQ(controller->GetPotControls()->Size(), maximum - 1);
  EXPECT_TRUE(controller->IsActionEnabled(1));
  // The whole list copied does not fit into the one place left.
  EXPECT_FALSE(controller->IsActionEnabled(4));

  // Column 0 numbers from 1, column 1 is the name.
  Bo_ns::IQRBEditObject* firstRow = controller->GetElementAt(nullptr, 0);
  ASSERT_NE(firstRow, nullptr);
  EXPECT_EQ(controller->GetElementText(firstRow, 0), L"1");
  EXPECT_EQ(controller->GetElementText(firstRow, 1), firstRow->GetName());
  // A column past the name gives empty text, not an error.
  EXPECT_EQ(controller->GetElementText(firstRow, 2), L"");
}

TEST(CtrlPots, PotControlsKeepTheVectorsOrderAfterAnAdd) {
  PotsScope s;
  auto controller = s.PotCtrl(s.first);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  // The pointer is kept as the object's identity, since the name is about to change and could not
  // be used to recognise it.
  Bo_ns::IBlockObject* first = controller->GetPotControls()->GetByIndex(0);
  auto* named = dynamic_cast<Bo_ns::IQRBEditObject*>(first);
  ASSERT_NE(named, nullptr);
  ASSERT_TRUE(named->SetLabel(L"Zulu"));
  // The add after the rename is what gives the list a reason to refill; a list sorted by name
  // could move "Zulu" away from the front at this point.
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  EXPECT_EQ(controller->GetPotControls()->GetByIndex(0), first) << "not sorted by name";
  EXPECT_EQ(controller->GetElementText(controller->GetElementAt(nullptr, 0), 1), L"Zulu");
}

TEST(CtrlPots, ACutIsRefusedBackIntoItsListAndTakenByAnotherDevice) {
  PotsScope s;
  auto controller = s.PotCtrl(s.first);
  // Both controllers use the clipboard of the scope, and each has the pot controls of its own
  // device as context.
  auto other = s.PotCtrl(s.second);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  controller->ClearSelection(false);
  controller->SelectByIndex(1);
  ASSERT_TRUE(controller->ExecuteAction(5, nullptr)) << "cut";
  EXPECT_FALSE(controller->IsActionEnabled(4)) << "a cut pasted back into its own list";
  EXPECT_TRUE(other->IsActionEnabled(4));
  ASSERT_TRUE(other->ExecuteAction(4, nullptr));
  // Exactly the one cut control arrives, although the source list had three.
  EXPECT_EQ(PotsScope::PotControls(s.second)->Size(), 1u);
  // Paste takes pot controls only.
  EXPECT_TRUE(other->CanPasteAt(other->GetContext()));
  // The copy takes the place of the cut on the shared clipboard. The first list, which refused
  // paste a moment ago, now accepts it, so the refusal depended on the cut and not on the list.
  other->SelectAll();
  ASSERT_TRUE(other->ExecuteAction(3, nullptr));
  EXPECT_TRUE(controller->IsActionEnabled(4)) << "a copy goes anywhere with room";
}

TEST(CtrlPots, SelectOpensThePickerOnTheFirstSelectedLogicID) {
  PotsScope s;
  // Declared before the controller so that it outlives it; the init record holds a plain pointer
  // to it.
  RecordingPicker picker;
  TQRBEditCtrlInitTypeSingleLogic init;
  init.logicFrame = &picker;
  // An arbitrary value, checked below to reach the picker unchanged.
  init.capability = 7;
  auto controller = s.PotCtrl(s.first, &init);
  EXPECT_FALSE(controller->IsActionEnabled(100)) << "without a selection";
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  controller->SelectAll();
  ASSERT_EQ(controller->GetSelectedCount(), 2u);
  ASSERT_TRUE(controller->IsActionEnabled(100));
  TQRBECAction* select = controller->GetActionList()->Find(100);
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->Caption, L"Select ...");
  EXPECT_EQ(select->Name, L"ECA_SOURCE_SELECT");
  const std::size_t steps = s.Steps();
  // Calls the handler directly with the action found in the list, and expects one setup followed
  // by one popup.
  controller->SelectLogicSource(select);
  EXPECT_EQ(picker.setups, 1);
  EXPECT_EQ(picker.shown, 1);
  // The controller was given only the vector's block object, so this shows that it found the
  // owning device itself.
  EXPECT_EQ(picker.device, s.first);
  EXPECT_EQ(picker.capability, 7u);
  // Two controls are selected, but the picker edits a single logic ID, so the first selected one
  // decides.
  auto* firstControl = dynamic_cast<Mpd_ns::IPotControl*>(controller->GetFirstSelected());
  ASSERT_NE(firstControl, nullptr);
  EXPECT_EQ(picker.logicID,
            dynamic_cast<Mpd_ns::ILogicID*>(firstControl->AsMPO()->AsPM()->GetPropertyObject(L"LogicID")));
  // The comparison above would also hold if both sides were null; this rules that out.
  EXPECT_NE(picker.logicID, nullptr);
  EXPECT_EQ(s.Steps(), steps) << "Select only opens the picker";

  // An init record of another kind leaves the picker unset: nothing opens.
  TQRBEditCtrlBaseInit plain;
  auto bare = s.PotCtrl(s.first, &plain);
  // With rows selected, the missing picker is the only thing left that can keep the popup from
  // opening.
  bare->SelectAll();
  bare->SelectLogicSource(nullptr);
  EXPECT_EQ(picker.setups, 1);
}

// A pot chosen in the pot source tree, handed to the pot-control list's set-property action as
// the pot link editor hands it (a pot ID of no object, naming the project it came from): the
// control's "PotID" takes its value in one undo step, the undo gives the empty ID back, and the
// value survives a save and a reopen.
TEST(CtrlPots, APotIDWrittenThroughTheListsSetPropertyIsStoredUndoneAndSaved) {
#if QRB_MPLOGIC_CONTROL_TYPES
  Qrb_ctrls::RegisterControlTypes();
#else
  GTEST_SKIP() << "the program's parameter types come with the Qt side";
#endif
  Qrbobjedit::RegisterModelParamTypes();
  PotsScope s;
  // Gives the source tree a soft pot to offer; the search below looks for one.
  ASSERT_NE(s.first->GetAudio()->AddSoftPot(), nullptr);
  auto controller = s.PotCtrl(s.first);
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  controller->ClearSelection(false);
  controller->SelectByIndex(0);
  auto* control = dynamic_cast<Mpd_ns::TPotControl*>(controller->GetFirstSelected());
  ASSERT_NE(control, nullptr);
  // This is the ID object inside the control, not a copy, so each later read of it shows what
  // SetProperty or an undo has just written.
  auto* stored = dynamic_cast<Mpd_ns::TPotID*>(control->AsPM()->GetPropertyObject(L"PotID"));
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->GetValue(), 0u);

  // The soft pot as the source tree offers it for this control.
  auto tree = std::make_unique<TCtrlPotSourceTree>(nullptr, nullptr);
  tree->Initialize();
  tree->Setup(control, TPotLinkSource{}, stored);
  Mpd_ns::TPotID* offered = nullptr;
  // A std::function, because the search has to call itself by name for the child lists. The
  // recursion ends at a null list or one with no further nodes.
  std::function<void(Bo_ns::TObjectsList*)> find = [&](Bo_ns::TObjectsList* list) {
    if (!list) return;
    for (auto it = list->Begin(); it != list->End(); ++it) {
      auto* node = dynamic_cast<TPotNodeInfo*>(it->TryGetEditObject());
      // Skips elements that are not pot nodes. Once a pot has been found the remaining nodes are
      // skipped too, so the first match is kept.
      if (!node || offered) continue;
      // Kind 6 marks a soft pot. Visibility is asked as well, since the tree can hold nodes that
      // it does not show for this control.
      if (node->IsPot() && node->GetKind() == 6 && tree->IsElementVisible(node))
        offered = dynamic_cast<Mpd_ns::TPotID*>(node->GetPotID());
      std::uint32_t count = 0;
      find(tree->GetChildList(node, &count));
    }
  };
  find(tree->GetRootList());
  ASSERT_NE(offered, nullptr) << "the soft pot is offered";
  ASSERT_NE(offered->GetValue(), 0u);
  // The offered ID belongs to no object, so the list has to take its value over into the control's
  // own ID. It comes from a node of the tree, which therefore stays alive until the end of the
  // test.
  ASSERT_EQ(offered->GetOwner(), nullptr);
  const std::uint32_t value = offered->GetValue();

  struct Case {
    const char* what;
    std::function<Mpd_ns::TPotID*()> chosen;
  };
  // The unique_ptr owns the clone; copy is a typed view of the same object and must not be
  // deleted.
  std::unique_ptr<Bo_ns::IQRBClass> clone(offered->Clone());
  auto* copy = dynamic_cast<Mpd_ns::TPotID*>(clone.get());
  ASSERT_NE(copy, nullptr);
  // Set explicitly, so the case does not depend on whether Clone carries the project over.
  copy->SetProject(offered->GetProject());
  const Case cases[] = {{"the tree's own ID", [&] { return offered; }},
                        {"a copy that names the project", [&] { return copy; }}};
  // Each case ends with an undo back to 0, so the second starts from the same empty ID as the
  // first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t steps = s.Steps();
    EXPECT_TRUE(controller->SetProperty<const Mpd_ns::TPotID*>(c.chosen(), L"PotID", nullptr, L""));
    EXPECT_EQ(stored->GetValue(), value);
    // An assertion and not an expectation: if no step had been recorded, the undo below would take
    // back the adding of the control instead.
    ASSERT_EQ(s.Steps(), steps + 1) << "one undo step";
    s.app.Undo()->Undo();
    EXPECT_EQ(stored->GetValue(), 0u);
  }

  // A pot of another device is refused, as a drop of it is.
  Mpd_ns::TPotID foreign(value);
  foreign.SetDeviceID(static_cast<std::uint8_t>(s.second->AsMPO()->AsBO()->GetID()));
  foreign.SetProject(s.app.Project());
  ASSERT_FALSE(stored->IsAcceptedFrom(&foreign));
  EXPECT_FALSE(controller->SetProperty<const Mpd_ns::TPotID*>(&foreign, L"PotID", nullptr, L""));
  // The refused call must leave the stored ID as it was, still empty after the last undo.
  EXPECT_EQ(stored->GetValue(), 0u);

  // Chosen again, saved and read back by a manager of its own.
  ASSERT_TRUE(controller->SetProperty<const Mpd_ns::TPotID*>(copy, L"PotID", nullptr, L""));
  EXPECT_EQ(stored->GetValue(), value);
  const std::wstring file = Platform::FromUtf8((s.app.Scratch().Path() / "pots.qp9").string());
  ASSERT_TRUE(s.app.Manager()->SaveProject(file, false, false));
  // A separate manager, so the value read back can come from the file alone and not from objects
  // still in memory.
  Mpd_ns::TMPProjectManager reader(false);
  // The version is set before opening, so the file is read with the same version setting it was
  // saved with.
  reader.SetVersion(s.app.Manager()->GetVersion());
  ASSERT_TRUE(reader.BeginOpenProject(file, Bo_ns::TBlockFilterProgress{}));
  reader.FinishOpenProject(0);
  Mpd_ns::IMPProject* reopened = reader.GetActiveProject();
  ASSERT_NE(reopened, nullptr);
  // Index 0 is the device added first by the scope, the one whose control was changed.
  auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(reopened->GetNetDevices()->GetByIndex(0));
  Bo_ns::IBOBaseVector* controls = PotsScope::PotControls(device);
  ASSERT_TRUE(controls && controls->Size() == 1);
  auto* read = dynamic_cast<Mpd_ns::TPotControl*>(controls->GetByIndex(0));
  ASSERT_NE(read, nullptr);
  auto* readID = dynamic_cast<Mpd_ns::IPotID*>(read->AsPM()->GetPropertyObject(L"PotID"));
  ASSERT_NE(readID, nullptr);
  EXPECT_EQ(readID->GetValue(), value);
  reader.CloseProject();
}

TEST(CtrlPots, TheFactoryMakesBothPotListsByKind) {
  PotsScope s;
  for (std::uint32_t kind : {kCtrlTypePotCtrl, kCtrlTypePotentiometer}) {
    EXPECT_TRUE(IsControllerClassRegistered(kind)) << std::hex << kind;
    TMPCtrlFactory factory;
    // The caller owns what the factory returns, hence the delete at the end of the loop. The cast
    // also checks that the object is one of the edit controllers.
    auto* made = dynamic_cast<TQRBEditControllerBase*>(factory.CreateControllerByKind(nullptr, kind, nullptr));
    ASSERT_NE(made, nullptr) << std::hex << kind;
    EXPECT_EQ(made->GetControllerTypeID(), kind);
    made->SetEditMode(cmOff);
    delete made;
  }
}

// ---- potentiometers

TEST(CtrlPots, SoftPotsAddUpToTheAudioSystemsLimitEachOneUndoneByteEqual) {
  PotsScope s;
  auto controller = s.Potentiometer(s.first);
  ASSERT_NE(controller->GetAudio(), nullptr);
  Bo_ns::IBOBaseVector* softPots = PotsScope::SoftPots(s.first);
  ASSERT_NE(softPots, nullptr);
  EXPECT_EQ(controller->GetMaximum(), Mpd_ns::SOFTPOT_MAX_COUNT);
  // The list may already hold pots of other kinds, so later counts are compared with this number
  // and not with zero.
  const std::uint32_t rowsBefore = controller->GetElementCount(nullptr, false, false);

  // One add and one remove, each a step that undoes to the same bytes.
  Mpd_ns::IMPProject* project = s.app.Project();
  const std::vector<std::uint8_t> before = PotsProjectBytes(project);
  std::size_t steps = s.Steps();
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(softPots->Size(), 1u);
  EXPECT_EQ(controller->GetElementCount(nullptr, false, false), rowsBefore + 1) << "the soft pot is listed";
  s.app.Undo()->Undo();
  EXPECT_EQ(softPots->Size(), 0u);
  EXPECT_TRUE(PotsProjectBytes(project) == before) << "add undone";

  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  // The undo and the second add changed the vector; refreshing the list first makes sure the rows
  // searched below match it.
  controller->UpdateObjectsList();
  // A second baseline, with one soft pot present: undoing the remove must lead back to this state,
  // not to the empty one before.
  const std::vector<std::uint8_t> withOne = PotsProjectBytes(project);
  Bo_ns::IQRBEditObject* softRow = nullptr;
  for (std::uint32_t i = 0; i < controller->GetElementCount(nullptr, false, false); ++i) {
    Bo_ns::IQRBEditObject* row = controller->GetElementAt(nullptr, i);
    // Just one soft pot exists here, so the row found is the one added above.
    if (auto* encoder = dynamic_cast<Mpd_ns::IEncoder*>(row); encoder && encoder->GetPotKind() == 6) softRow = row;
  }
  ASSERT_NE(softRow, nullptr);
  controller->ClearSelection(false);
  controller->Select(softRow, true);
  ASSERT_TRUE(controller->IsActionEnabled(7));
  steps = s.Steps();
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(softPots->Size(), 0u);
  s.app.Undo()->Undo();
  EXPECT_EQ(softPots->Size(), 1u);
  EXPECT_TRUE(PotsProjectBytes(project) == withOne) << "remove undone";

  controller->UpdateObjectsList();
  // Starts with the one soft pot that the undo brought back, so the loop adds one fewer than the
  // limit. The assertions also end the test if an add fails, which would otherwise loop for ever.
  while (softPots->Size() < Mpd_ns::SOFTPOT_MAX_COUNT) {
    ASSERT_TRUE(controller->IsActionEnabled(1)) << softPots->Size();
    ASSERT_TRUE(controller->ExecuteAction(1, nullptr)) << softPots->Size();
  }
  EXPECT_FALSE(controller->IsActionEnabled(1)) << "the 129th soft pot";
  EXPECT_FALSE(controller->ExecuteAction(1, nullptr));
  EXPECT_EQ(softPots->Size(), Mpd_ns::SOFTPOT_MAX_COUNT);
  EXPECT_EQ(controller->GetActionName(1), L"Add SoftPot");
  EXPECT_EQ(controller->GetActionName(7), L"Remove SoftPot");
}

TEST(CtrlPots, RemoveNeedsASoftPotFirstAndLabelRenamesInAnyCase) {
  PotsScope s;
  // A fader channel brings its channel pot.
  Mpd_ns::IVirtualMixer* mixer = s.first->GetVirtualMixer(0);
  ASSERT_NE(mixer, nullptr);
  ASSERT_NE(mixer->InsertFaderChannel(-1), nullptr);
  auto controller = s.Potentiometer(s.first);
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  controller->UpdateObjectsList();
  // Keeps the first row that is not a soft pot, for the mixed selection below.
  Bo_ns::IQRBEditObject* hardware = nullptr;
  std::vector<Bo_ns::IQRBEditObject*> soft;
  const std::uint32_t rows = controller->GetElementCount(nullptr, false, false);
  for (std::uint32_t i = 0; i < rows; ++i) {
    Bo_ns::IQRBEditObject* row = controller->GetElementAt(nullptr, i);
    auto* encoder = dynamic_cast<Mpd_ns::IEncoder*>(row);
    ASSERT_NE(encoder, nullptr) << i;
    // Column 0 counts rows of all kinds from 1, so row 0 shows "1".
    EXPECT_EQ(controller->GetElementText(row, 0), std::to_wstring(i + 1));
    EXPECT_EQ(controller->GetElementText(row, 4), row->GetName());
    if (encoder->GetPotKind() == 6) soft.push_back(row);
    else if (!hardware) hardware = row;
  }
  ASSERT_EQ(soft.size(), 2u);
  // Soft pots have no hardware definition.
  EXPECT_EQ(controller->GetElementText(soft[0], 1), L"");
  EXPECT_EQ(controller->GetElementText(soft[0], 3), L"");

  controller->ClearSelection(false);
  controller->Select(soft[0], true);
  EXPECT_TRUE(controller->IsActionEnabled(7));
  ASSERT_NE(hardware, nullptr) << "the device's system pots";
  // A pot that no unit provides has no hardware definition.
  EXPECT_EQ(controller->GetElementText(hardware, 1), L"");
  EXPECT_EQ(controller->GetElementText(hardware, 4), hardware->GetName());
  {
    controller->ClearSelection(false);
    // Both rows are selected with the hardware pot leading. Remove goes by the first selected row,
    // so the soft pot behind it is not enough to enable it.
    controller->Select(hardware, false);
    controller->Select(soft[0], true);
    ASSERT_EQ(controller->GetSelectedCount(), 2u);
    ASSERT_EQ(controller->GetFirstSelected(), hardware);
    EXPECT_FALSE(controller->IsActionEnabled(7)) << "a hardware pot first";
  }

  for (const wchar_t* name : {L"label", L"LABEL", L"Label"}) {
    // The text contains the spelling used, such as "Cue LABEL", so each pass writes a different
    // name and cannot succeed on the one left by the pass before.
    const std::wstring text = std::wstring(L"Cue ") + name;
    auto* manager = dynamic_cast<Bo_ns::IQRBPropertyManager*>(soft[1]);
    EXPECT_EQ(controller->SetObjectProperty(dynamic_cast<Bo_ns::IBlockObject*>(soft[1]), manager, name,
                                            Bo_ns::TQRBPropertyData(text)),
              1)
        << Platform::ToUtf8(name);
    EXPECT_EQ(soft[1]->GetName(), text);
  }
  std::int32_t index = -1;
  controller->GetElementInfo(soft[1], nullptr, &index, nullptr);
  // The last pass left "Cue Label". Reading it with yet another spelling shows that the lookup
  // ignores case as the writing does.
  EXPECT_EQ(controller->GetElementPropertyText(static_cast<std::uint32_t>(index), L"lAbEl"), L"Cue Label");
}

TEST(CtrlPots, WithoutAnAudioSystemTheListIsEmptyAndAddOff) {
  PotsScope s;
  // A null context stands for a device without audio. The controller must still answer every
  // query, with no rows and both actions off.
  auto controller = s.Make<TEditControllerPotentiometer>(nullptr);
  EXPECT_EQ(controller->GetElementCount(nullptr, false, false), 0u);
  EXPECT_FALSE(controller->IsActionEnabled(1));
  EXPECT_FALSE(controller->IsActionEnabled(7));
  // The caption names the invalid context instead of leaving the user with an unexplained empty
  // list.
  EXPECT_NE(controller->GetCaption().find(L"(context object invalid)"), std::wstring::npos);
}

}  // namespace
