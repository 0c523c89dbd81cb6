// The pot lists and the pot source tree seen from outside, on real devices of the built-in sample
// database: the pot-control actions, caption, options and paste room; the potentiometer list's
// pot types, soft pots as themselves, the soft-pot container as undo object and a removal led by
// a soft pot; the tree's groups by kind and name with hidden empty ones, Auto Follow into a
// second mixer, Setup refused while hibernating, and "Assign" through a pot link or tree control.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/PotControl.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlPotSourceTree.h"
#include "QRBMPLogic/CtrlPots.h"
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

// Serialises the whole project into memory, so that two states can be compared byte for byte
// before and after an undo. The file version is taken from the project manager when the cast
// succeeds; otherwise the default version block is used.
std::vector<std::uint8_t> R213Bytes(Mpd_ns::IMPProject* project) {
  Platform::MemoryStream stream;
  Bo_ns::TBlockFilterVersion versions;
  if (auto* manager = dynamic_cast<Mpd_ns::TMPProjectManager*>(project->GetProjectManager()))
    versions.fileVersion = manager->GetVersion();
  // The filter is a temporary that is destroyed at the end of this statement, so writing is over
  // before the stream's bytes are read below.
  Bo_ns::TBinaryFilter32(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER | Bo_ns::BF_MODE_OBJECT_COPY, &versions)
      .Write(L"QP9", project->AsMPO()->AsBO());
  return stream.Bytes();
}

// One expected entry of a controller's action list. Tag and name together identify the action;
// caption and shortcut are what is then compared.
struct R213Action {
  std::uint32_t tag;
  const wchar_t* name;
  const wchar_t* caption;
  const wchar_t* shortcut;
};

// Checks that the given rows occur in the controller's action list in the given relative order.
// Further actions between them are tolerated, since positions only have to increase. A failed
// ASSERT leaves this helper but not the calling test.
void R213ExpectActions(TQRBEditControllerBase& controller, const std::vector<R213Action>& rows) {
  TQRBECActionList* list = controller.GetActionList();
  ASSERT_NE(list, nullptr);
  std::size_t last = 0;
  bool first = true;
  for (const R213Action& row : rows) {
    // Count() is one past the last index and so serves as "not found"; the ASSERT below turns it
    // into a failure before At(at) could be reached with it.
    std::size_t at = list->Count();
    for (std::size_t i = 0; i < list->Count(); ++i)
      if (list->At(i)->Tag == row.tag && list->At(i)->Name == row.name) at = i;
    ASSERT_LT(at, list->Count()) << "no action " << row.tag << " " << Platform::ToUtf8(row.name);
    EXPECT_EQ(list->At(at)->Caption, row.caption) << row.tag;
    EXPECT_EQ(list->At(at)->ShortCut, row.shortcut) << row.tag;
    // The first row has no predecessor. Without this guard an action found at index 0 would be
    // compared with the initial last of 0, and 0 < 0 fails.
    if (!first) {
      EXPECT_LT(last, at) << "order at " << row.tag;
    }
    last = at;
    first = false;
  }
}

// The caption is `<type> "<description>", <title>`.
void R213ExpectDeviceCaption(const std::wstring& caption, Mpd_ns::IBaseDevice* device, const std::wstring& title) {
  // Only the two ends of the caption are compared; the description between the quotes may be
  // anything, including empty.
  const std::wstring head = device->GetDeviceTypeText() + L" \"";
  const std::wstring tail = L"\", " + title;
  // Guards the subtraction below, which is unsigned and would wrap for a short caption. It also
  // keeps head and tail from overlapping. For the title "Potentiometers" the tail has 3 + 14 = 17
  // characters, which must fit in addition to the head.
  ASSERT_GE(caption.size(), head.size() + tail.size()) << Platform::ToUtf8(caption);
  EXPECT_EQ(caption.substr(0, head.size()), head) << Platform::ToUtf8(caption);
  EXPECT_EQ(caption.substr(caption.size() - tail.size()), tail) << Platform::ToUtf8(caption);
}

// Running application with two sample devices, shared by the pot list tests. Controllers from Make
// receive pointers to the clipboard and the undo manager held here, so a test declares the scope
// first and its controllers after it; they are then destroyed before the scope.
struct R213Scope {
  R213Scope() {
    Bo_ns::TUndoManager* undo = app.Undo();
    // Both devices are added inside one edit bracket and the history is cleared afterwards, so an
    // Undo in a test cannot reach back and take the devices away.
    undo->BeginEdit();
    first = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    second = QrbTest::AddSampleNetDevice(*app.Manager(), L"Studio");
    undo->EndEdit(L"Add devices");
    undo->ClearHistory();
  }
  // Null when the device has no logic system. PotCtrl below dereferences the result unchecked, so
  // it needs a device that has one.
  static Bo_ns::IBOBaseVector* PotControls(Mpd_ns::IBaseDevice* device) {
    return device->GetLogic() ? device->GetLogic()->GetPotControls() : nullptr;
  }
  static Bo_ns::IBOBaseVector* SoftPots(Mpd_ns::IBaseDevice* device) {
    return device->GetAudio() ? device->GetAudio()->GetSoftPots() : nullptr;
  }
  // Builds a controller ready for use: initialised, given the shared clipboard, put into edit
  // mode, then given its context and the undo manager. T must be constructible from a null first
  // argument and the init pointer. The caller owns the result.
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
  // The context is the block object of the pot control vector itself. The potentiometer list below
  // gets the audio system instead, because its rows also include pots that are not in the soft-pot
  // vector.
  std::unique_ptr<TEditControllerPotCtrl> PotCtrl(Mpd_ns::IBaseDevice* device) {
    return Make<TEditControllerPotCtrl>(PotControls(device)->GetBlockObject());
  }
  std::unique_ptr<TEditControllerPotentiometer> Potentiometer(Mpd_ns::IBaseDevice* device) {
    return Make<TEditControllerPotentiometer>(device->GetAudio()->AsMPO()->AsBO());
  }
  // Tests read this before and after an action and compare the difference, so the absolute count
  // does not matter.
  std::size_t Steps() { return app.Undo()->GetStepCount(); }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* first = nullptr;
  Mpd_ns::IBaseDevice* second = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
};

// ---- pot controls

TEST(Review213Pots, PotControlActionsCaptionOptionAndPasteRoom) {
  R213Scope s;
  auto controller = s.PotCtrl(s.first);
  // The order of the rows is part of the check. The entry with tag 0 and caption "-" is looked up
  // like the others, so its place between Remove and Cut is checked as well.
  R213ExpectActions(*controller, {{1, L"ECA_ADD", L"Add", L""},
                                  {7, L"ECA_DEL", L"Remove", L""},
                                  {0, L"ECA_DUMMMY", L"-", L""},
                                  {5, L"ECA_CUT", L"Cut", L"Ctrl+X"},
                                  {3, L"ECA_COPY", L"Copy", L"Ctrl+C"},
                                  {4, L"ECA_PASTE", L"Paste", L"Ctrl+V"},
                                  {100, L"ECA_SOURCE_SELECT", L"Select ...", L""}});
  for (std::uint32_t id : {1u, 3u, 4u, 5u, 7u, 50u, 52u, 53u, 54u, 100u})
    EXPECT_TRUE(controller->GetSupportedActions().Contains(id)) << id;
  // Add, Paste and Remove change the vector and must count as undoable.
  for (std::uint32_t id : {1u, 4u, 7u}) EXPECT_TRUE(controller->GetUndoActions().Contains(id)) << id;
  EXPECT_FALSE(controller->GetUndoActions().Contains(100u)) << "Select only opens a picker";
  EXPECT_EQ(controller->GetElementTypeName(), L"Potentiometer Control");
  R213ExpectDeviceCaption(controller->GetCaption(), s.first, L"Potentiometer Control");
  EXPECT_EQ(controller->GetControllerTypeID(), 0x1120053u);

  // Add and Remove are one step each, undone to the same bytes.
  Mpd_ns::IMPProject* project = s.app.Project();
  // Two snapshots are taken, without and with one pot control. The two undos below run through
  // them backwards: the first must give withOne again, the second empty.
  const std::vector<std::uint8_t> empty = R213Bytes(project);
  std::size_t steps = s.Steps();
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  EXPECT_EQ(s.Steps(), steps + 1);
  const std::vector<std::uint8_t> withOne = R213Bytes(project);
  // Whatever Add left selected is dropped first, so that Remove works on exactly row 0.
  controller->ClearSelection(false);
  ASSERT_TRUE(controller->SelectByIndex(0));
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  EXPECT_EQ(R213Scope::PotControls(s.first)->Size(), 0u);
  s.app.Undo()->Undo();
  EXPECT_TRUE(R213Bytes(project) == withOne) << "remove undone";
  s.app.Undo()->Undo();
  EXPECT_TRUE(R213Bytes(project) == empty) << "add undone";
  // The undos changed the vector behind the controller's back, so its list is rebuilt before the
  // next action.
  controller->UpdateObjectsList();

  // A pot control's list is the vector that holds it.
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  Bo_ns::IBOBaseVector* vector = R213Scope::PotControls(s.first);
  // The context derived from a single pot control must be the same object that PotCtrl passes in
  // as context for the whole list.
  EXPECT_EQ(PotCtrlContextOf(vector->GetByIndex(0)), vector->GetBlockObject());

  // Paste needs room for everything on the clipboard.
  const std::uint32_t maximum = controller->GetMaximum();
  // Keeps maximum - 2 below from wrapping and guarantees two rows to copy. With a maximum of 4 the
  // loop would stop at 2 pot controls, just enough for the selection that follows.
  ASSERT_GT(maximum, 3u);
  while (vector->Size() < maximum - 2) ASSERT_TRUE(controller->ExecuteAction(1, nullptr)) << vector->Size();
  controller->ClearSelection(false);
  // With false as second argument Select adds to the selection rather than replacing it, as the
  // count of 2 below confirms.
  controller->Select(controller->GetElementAt(nullptr, 0), false);
  controller->Select(controller->GetElementAt(nullptr, 1), false);
  ASSERT_EQ(controller->GetSelectedCount(), 2u);
  ASSERT_TRUE(controller->ExecuteAction(3, nullptr)) << "copy two";
  // The tightest case that still fits: the vector holds maximum - 2 and the clipboard 2, so
  // pasting lands exactly on the maximum.
  EXPECT_TRUE(controller->IsActionEnabled(4)) << "two fit into the two places left";
  steps = s.Steps();
  ASSERT_TRUE(controller->ExecuteAction(4, nullptr));
  // Pasting two objects must be a single undo step, not one per object.
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(vector->Size(), maximum);
  // With no place left both ways of adding are off, whereas Remove stays available, as checked
  // further down.
  EXPECT_FALSE(controller->IsActionEnabled(4)) << "at the maximum";
  EXPECT_FALSE(controller->IsActionEnabled(1)) << "at the maximum";
  controller->ClearSelection(false);
  // The last row, a pasted copy: the two copied ones stay on the clipboard (a removed copied
  // one would leave it).
  controller->SelectByIndex(maximum - 1);
  EXPECT_TRUE(controller->IsActionEnabled(7)) << "Remove at the maximum";
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  EXPECT_EQ(vector->Size(), maximum - 1);
  // One place is free again. That is enough for Add, which needs one, but not for Paste, which
  // needs two; the paste check therefore has to count the clipboard and not just compare the size
  // with the maximum.
  EXPECT_TRUE(controller->IsActionEnabled(1));
  EXPECT_FALSE(controller->IsActionEnabled(4)) << "two do not fit into one place";
  // Every row numbered from 1.
  const std::uint32_t rows = controller->GetElementCount(nullptr, false, false);
  ASSERT_EQ(rows, maximum - 1);
  // Column 0 shows the row number counted from 1, so after the paste and the removal the texts
  // must run from "1" to maximum - 1 without gaps.
  for (std::uint32_t i = 0; i < rows; ++i)
    EXPECT_EQ(controller->GetElementText(controller->GetElementAt(nullptr, i), 0), std::to_wstring(i + 1));
}

// ---- potentiometers

bool R213Listed(std::uint8_t kind) {
  // The pot kinds the list may show. Kind 6 is the one the tests below treat as a soft pot; 5 and
  // 7 to 15, for example, must not turn up.
  static const std::uint8_t kinds[] = {0, 1, 2, 3, 4, 6, 16, 17, 24, 25};
  return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

TEST(Review213Pots, PotentiometerListShowsItsPotTypesWithSoftPotsAsThemselves) {
  R213Scope s;
  Mpd_ns::IVirtualMixer* mixer = s.first->GetVirtualMixer(0);
  ASSERT_NE(mixer, nullptr);
  // Inserting a fader channel gives the list channel pots to show beside the soft pots, so the
  // hardware count below cannot be zero for want of a channel.
  ASSERT_NE(mixer->InsertFaderChannel(-1), nullptr);
  auto controller = s.Potentiometer(s.first);
  EXPECT_EQ(controller->GetElementTypeName(), L"Potentiometer");
  R213ExpectDeviceCaption(controller->GetCaption(), s.first, L"Potentiometers");
  R213ExpectActions(*controller, {{1, L"ECA_ADD", L"Add", L""}, {7, L"ECA_DEL", L"Remove", L""}});
  // The action names are longer than the captions checked just above: the caption says "Add", the
  // name "Add SoftPot".
  EXPECT_EQ(controller->GetActionName(1), L"Add SoftPot");
  EXPECT_EQ(controller->GetActionName(7), L"Remove SoftPot");
  EXPECT_TRUE(controller->GetSupportedActions().Contains(50u));
  EXPECT_EQ(controller->GetControllerTypeID(), 0x1120049u);
  Bo_ns::IBOBaseVector* softPots = R213Scope::SoftPots(s.first);
  ASSERT_NE(softPots, nullptr);
  // Add and Remove change the soft-pot vector, so undo must record that container, although the
  // controller's context is the audio system.
  EXPECT_EQ(controller->GetUndoObject(1), softPots->GetBlockObject());
  EXPECT_EQ(controller->GetUndoObject(7), softPots->GetBlockObject());

  for (int i = 0; i < 3; ++i) ASSERT_TRUE(controller->ExecuteAction(1, nullptr)) << i;
  controller->UpdateObjectsList();
  const std::uint32_t rows = controller->GetElementCount(nullptr, false, false);
  std::uint32_t soft = 0;
  std::uint32_t hardware = 0;
  for (std::uint32_t i = 0; i < rows; ++i) {
    Bo_ns::IQRBEditObject* row = controller->GetElementAt(nullptr, i);
    auto* encoder = dynamic_cast<Mpd_ns::IEncoder*>(row);
    // A row is handed out as an edit object; the cross cast to the encoder interface gives access
    // to its pot kind. A row that is no encoder ends the test here, before the pointer is used.
    ASSERT_NE(encoder, nullptr) << i;
    const std::uint8_t kind = encoder->GetPotKind();
    EXPECT_TRUE(R213Listed(kind)) << "row " << i << " pot type " << int(kind);
    EXPECT_EQ(controller->GetElementText(row, 0), std::to_wstring(i + 1));
    // Column 4 must repeat the object's own name, and column 5 must be empty for hardware and soft
    // pots alike.
    EXPECT_EQ(controller->GetElementText(row, 4), row->GetName()) << i;
    EXPECT_EQ(controller->GetElementText(row, 5), L"") << i;
    if (kind == 6) {
      // The row is the audio system's soft pot itself.
      auto* object = dynamic_cast<Bo_ns::IBlockObject*>(row);
      // Compares pointers, so a wrapper or copy of the soft pot would fail even if it had the same
      // name and kind.
      bool inVector = false;
      for (std::uint32_t k = 0; k < softPots->Size(); ++k) inVector = inVector || softPots->GetByIndex(k) == object;
      EXPECT_TRUE(inVector) << "row " << i;
      ++soft;
    } else {
      ++hardware;
    }
  }
  // Exactly the three added above, which also means that the sample device brought none of its
  // own.
  EXPECT_EQ(soft, 3u);
  EXPECT_GT(hardware, 0u) << "the channel and system pots";

  // Up to the audio system's holding, then Add is off and does nothing.
  while (softPots->Size() < kPotentiometerMaxSoftPots)
    ASSERT_TRUE(controller->ExecuteAction(1, nullptr)) << softPots->Size();
  // At the limit the action must be disabled and also refuse when executed directly: it returns
  // false and the vector keeps its size.
  EXPECT_FALSE(controller->IsActionEnabled(1));
  EXPECT_FALSE(controller->ExecuteAction(1, nullptr));
  EXPECT_EQ(softPots->Size(), kPotentiometerMaxSoftPots);
  controller->UpdateObjectsList();
  // The hardware count from the first pass still holds, so filling up the soft pots must neither
  // hide nor duplicate a hardware row.
  EXPECT_EQ(controller->GetElementCount(nullptr, false, false), hardware + kPotentiometerMaxSoftPots);
}

TEST(Review213Pots, RemoveNeedsASoftPotFirstAndTakesTwoInOneStepUndoneByteEqual) {
  R213Scope s;
  Mpd_ns::IVirtualMixer* mixer = s.first->GetVirtualMixer(0);
  ASSERT_NE(mixer, nullptr);
  ASSERT_NE(mixer->InsertFaderChannel(-1), nullptr);
  auto controller = s.Potentiometer(s.first);
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  controller->UpdateObjectsList();
  Bo_ns::IBOBaseVector* softPots = R213Scope::SoftPots(s.first);
  std::vector<Bo_ns::IQRBEditObject*> soft;
  Bo_ns::IQRBEditObject* hardwareBefore = nullptr;
  const std::uint32_t rows = controller->GetElementCount(nullptr, false, false);
  // Collects the kinds in list order purely for the failure messages, which then show why no
  // suitable rows were found.
  std::string order;
  for (std::uint32_t i = 0; i < rows; ++i) {
    Bo_ns::IQRBEditObject* row = controller->GetElementAt(nullptr, i);
    auto* encoder = dynamic_cast<Mpd_ns::IEncoder*>(row);
    if (!encoder) continue;
    order += std::to_string(encoder->GetPotKind()) + " ";
    // Soft pots are gathered in list order. The other branch keeps the first hardware row and
    // accepts it only while no soft pot has been seen, so hardwareBefore lies ahead of both soft
    // pots in the list.
    if (encoder->GetPotKind() == 6) soft.push_back(row);
    else if (soft.empty() && !hardwareBefore) hardwareBefore = row;
  }
  ASSERT_EQ(soft.size(), 2u) << order;
  ASSERT_NE(hardwareBefore, nullptr) << order;

  // A hardware pot first: Remove is off though a soft pot is selected after it.
  controller->ClearSelection(false);
  controller->Select(hardwareBefore, false);
  controller->Select(soft[0], false);
  ASSERT_EQ(controller->GetSelectedCount(), 2u);
  // The hardware pot comes first both in the list and in the order of selection, so this holds
  // whichever of the two decides what counts as first.
  ASSERT_EQ(controller->GetFirstSelected(), hardwareBefore);
  EXPECT_FALSE(controller->IsActionEnabled(7)) << "a hardware pot first";

  // Both soft pots selected: one step removes both, undone to the same bytes.
  Mpd_ns::IMPProject* project = s.app.Project();
  // Taken after the two soft pots were added, so the comparison at the end covers the removal
  // alone.
  const std::vector<std::uint8_t> before = R213Bytes(project);
  controller->ClearSelection(false);
  controller->Select(soft[0], false);
  controller->Select(soft[1], false);
  ASSERT_TRUE(controller->IsActionEnabled(7));
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  // One step for both pots means a single Undo has to bring both back, which the size of 2 and the
  // equal bytes then confirm.
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(softPots->Size(), 0u);
  s.app.Undo()->Undo();
  EXPECT_EQ(softPots->Size(), 2u);
  EXPECT_TRUE(R213Bytes(project) == before) << "the removal of two undone";
}

// ---- pot source tree

TPotNodeInfo* R213Node(Bo_ns::TListObject& entry) { return dynamic_cast<TPotNodeInfo*>(entry.TryGetEditObject()); }

using R213Groups = std::vector<std::pair<std::uint32_t, std::wstring>>;

// The group nodes of a list, hidden ones too, by kind and name.
R213Groups R213GroupsOf(Bo_ns::TObjectsList* list) {
  // Walks the list itself, not the visible rows. Pots are skipped, except that an entry of kind
  // kPotNodeNone is kept even if it reports itself as a pot; this is how "(None)" gets into the
  // expected groups. A null list gives an empty result.
  R213Groups out;
  if (!list) return out;
  for (auto it = list->Begin(); it != list->End(); ++it)
    if (TPotNodeInfo* node = R213Node(*it); node && (!node->IsPot() || node->GetKind() == kPotNodeNone))
      out.emplace_back(node->GetKind(), node->GetName());
  return out;
}

// One group per line, for readable failure messages when two group lists differ.
std::string R213Text(const R213Groups& groups) {
  std::string out;
  for (const auto& [kind, name] : groups) out += std::to_string(kind) + " " + Platform::ToUtf8(name) + "\n";
  return out;
}

// Looks at one level only and returns the first node of the kind, or null if there is none.
// R213Pots below is the variant that descends.
TPotNodeInfo* R213Find(TCtrlPotSourceTree& /*tree*/, Bo_ns::TObjectsList* list, std::uint32_t kind) {
  if (!list) return nullptr;
  for (auto it = list->Begin(); it != list->End(); ++it)
    if (TPotNodeInfo* node = R213Node(*it); node && node->GetKind() == kind) return node;
  return nullptr;
}

// Every pot node of the kind anywhere in the tree.
void R213Pots(TCtrlPotSourceTree& tree, Bo_ns::TObjectsList* list, std::uint32_t kind, std::vector<TPotNodeInfo*>& out) {
  if (!list) return;
  for (auto it = list->Begin(); it != list->End(); ++it) {
    TPotNodeInfo* node = R213Node(*it);
    if (!node) continue;
    // The kind is compared before the node is classed as pot or group, so this also collects group
    // nodes; the test of the ownerless tree uses it to find the device nodes.
    if (node->GetKind() == kind) out.push_back(node);
    // Pots are leaves here. For other nodes the tree is asked for the child list, and the count it
    // returns is not needed because the recursion walks the list.
    if (!node->IsPot()) {
      std::uint32_t count = 0;
      R213Pots(tree, tree.GetChildList(node, &count), kind, out);
    }
  }
}

// Gives null if the object has no "PotID" property object or if that object is not a pot ID.
Mpd_ns::IPotID* R213PotIDOf(Mpd_ns::IMPObject* object) {
  return dynamic_cast<Mpd_ns::IPotID*>(object->AsPM()->GetPropertyObject(L"PotID"));
}

// Two devices that differ where the tree should differ: the first has one mixer and a soft pot,
// the second two mixers and no soft pot. With two fader channels per mixer, the second device
// offers four channel pots. The constructor uses EXPECT because a fatal ASSERT cannot return from
// a constructor.
struct R213TreeScope {
  R213TreeScope() {
    one = app.AddNetDevice();
    two = app.AddNetDevice();
    EXPECT_NE(two->AddVirtualMixer(), nullptr);
    for (Mpd_ns::IBaseDevice* device : {one, two})
      for (std::uint32_t m = 0; m < device->GetVirtualMixers()->Size(); ++m) {
        auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(device->GetVirtualMixers()->GetByIndex(m));
        EXPECT_NE(mixer->InsertFaderChannel(-1), nullptr);
        EXPECT_NE(mixer->InsertFaderChannel(-1), nullptr);
      }
    // Soft pots only on the first device.
    EXPECT_NE(one->GetAudio()->AddSoftPot(), nullptr);
  }
  static Bo_ns::IBlockObject* BO(Mpd_ns::IBaseDevice* device) { return device->AsMPO()->AsBO(); }
  // The tree comes back initialised but without an owner; the test supplies owner, link source and
  // pot ID through Setup.
  std::unique_ptr<TCtrlPotSourceTree> Tree() {
    auto tree = std::make_unique<TCtrlPotSourceTree>(nullptr, nullptr);
    tree->Initialize();
    return tree;
  }
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* one = nullptr;
  Mpd_ns::IBaseDevice* two = nullptr;
};

TEST(Review213PotTree, GroupsByKindAndNameInTheirOrderWithEmptyOnesHidden) {
  R213TreeScope s;
  // The groups that come first at the root for a device, whatever its number of mixers. The four
  // groups of mixerLevel follow either directly or below a node per mixer.
  const R213Groups head = {{0, L"(None)"}, {101, L"Global Potentiometers"}, {104, L"System"},
                           {106, L"ACIs"},  {107, L"Soft Pot."},            {115, L"UpDown Elements"}};
  const R213Groups mixerLevel = {{105, L"Modules"}, {110, L"Channels"}, {111, L"CleanFeeds"}, {114, L"Faders"}};

  // A device of one mixer: the mixer's groups straight at the root.
  {
    // The pot control lives on the stack and Setup is given its address, so it is declared before
    // the tree and outlives it.
    Mpd_ns::TPotControl control(R213TreeScope::BO(s.one));
    auto tree = s.Tree();
    tree->Setup(&control, TPotLinkSource{}, R213PotIDOf(&control));
    EXPECT_EQ(tree->GetCaption(), L"Potentiometers/Encoders");
    EXPECT_TRUE(tree->GetOptions().Contains(4));
    R213Groups expected = head;
    // With a single mixer the level of mixer nodes is left out: 6 head groups plus 4 mixer groups
    // give 10 entries at the root.
    expected.insert(expected.end(), mixerLevel.begin(), mixerLevel.end());
    const R213Groups root = R213GroupsOf(tree->GetRootList());
    EXPECT_EQ(root, expected) << R213Text(root);
    Bo_ns::TObjectsList* rootList = tree->GetRootList();
    EXPECT_TRUE(tree->IsElementVisible(R213Find(*tree, rootList, kPotNodeSoftPots)));
    EXPECT_TRUE(tree->IsElementVisible(R213Find(*tree, rootList, kPotNodeChannels)));
    // Empty groups are still in the list, as the comparison above shows; they are merely not
    // visible. Code that walks the list must therefore ask for visibility separately.
    EXPECT_FALSE(tree->IsElementVisible(R213Find(*tree, rootList, kPotNodeACIs))) << "no ACI pots";
    EXPECT_FALSE(tree->IsElementVisible(R213Find(*tree, rootList, kPotNodeGlobal))) << "no global pots";
    EXPECT_FALSE(tree->IsElementVisible(R213Find(*tree, rootList, kPotNodeFaders))) << "no fader pots";
  }

  // A device of two mixers: one node per mixer, each with the four groups of its mixer.
  {
    Mpd_ns::TPotControl control(R213TreeScope::BO(s.two));
    auto tree = s.Tree();
    tree->Setup(&control, TPotLinkSource{}, R213PotIDOf(&control));
    // Here the root holds the 6 head groups and 2 mixer nodes, and the four mixer groups move one
    // level down.
    R213Groups expected = head;
    for (std::uint32_t m = 0; m < 2; ++m) {
      auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(s.two->GetVirtualMixers()->GetByIndex(m));
      ASSERT_NE(mixer, nullptr);
      expected.emplace_back(kPotNodeMixer, mixer->AsMPO()->AsEO()->GetName());
    }
    const R213Groups root = R213GroupsOf(tree->GetRootList());
    EXPECT_EQ(root, expected) << R213Text(root);
    EXPECT_FALSE(tree->IsElementVisible(R213Find(*tree, tree->GetRootList(), kPotNodeSoftPots)))
        << "the second device has no soft pots";
    // Counts the mixer nodes, so the checks inside the loop cannot pass simply because no mixer
    // was found.
    std::uint32_t mixers = 0;
    for (auto it = tree->GetRootList()->Begin(); it != tree->GetRootList()->End(); ++it) {
      TPotNodeInfo* node = R213Node(*it);
      if (!node || node->GetKind() != kPotNodeMixer) continue;
      ++mixers;
      std::uint32_t count = 0;
      Bo_ns::TObjectsList* below = tree->GetChildList(node, &count);
      EXPECT_EQ(R213GroupsOf(below), mixerLevel) << R213Text(R213GroupsOf(below));
      TPotNodeInfo* channels = R213Find(*tree, below, kPotNodeChannels);
      ASSERT_NE(channels, nullptr);
      // A group below a mixer carries the mixer as its object, which ties the pots found under it
      // to the right one of the two mixers.
      EXPECT_EQ(channels->GetObject(), node->GetObject()) << "the mixer's groups stand for the mixer";
      std::vector<TPotNodeInfo*> pots;
      R213Pots(*tree, tree->GetChildList(channels, &count), 3, pots);
      EXPECT_EQ(pots.size(), 2u);
      for (TPotNodeInfo* pot : pots)
        EXPECT_EQ(pot->GetPotID()->GetVirtualMixer(), dynamic_cast<Mpd_ns::IVirtualMixer*>(node->GetObject()));
    }
    EXPECT_EQ(mixers, 2u);

    // Auto Follow finds a channel pot of the second mixer, two levels down.
    std::vector<TPotNodeInfo*> channelPots;
    R213Pots(*tree, tree->GetRootList(), 3, channelPots);
    ASSERT_EQ(channelPots.size(), 4u);
    // The walk goes depth first, so entries 0 and 1 belong to the first mixer and 2 and 3 to the
    // second; entry 3 is the last pot of the second. The new ID is built from the bare value, so
    // the project is set on it separately.
    Mpd_ns::TPotID current(channelPots[3]->GetPotID()->GetValue());
    current.SetProject(s.app.Project());
    // A new tree is used because the walk above has already fetched the child lists of the first
    // one. Here Setup alone has to find the pot and select it.
    auto fresh = s.Tree();
    fresh->Setup(&control, TPotLinkSource{}, &current);
    auto* selected = dynamic_cast<TPotNodeInfo*>(fresh->GetFirstSelected());
    ASSERT_NE(selected, nullptr) << "auto-follow selects the edited pot";
    ASSERT_NE(selected->GetPotID(), nullptr);
    EXPECT_EQ(selected->GetPotID()->GetValue(), current.GetValue());
    EXPECT_EQ(selected->GetKind(), 3u);
  }

  // An owner of no device: a node per device, named as the device, with the device's groups.
  {
    Mpd_ns::TPotControl control(R213TreeScope::BO(s.one));
    // This owner hangs below the project rather than a device, so the tree has no device to start
    // from. The pot ID passed to Setup still comes from the control on the first device.
    Mpd_ns::TPotControl detached(s.app.Project()->AsMPO()->AsBO());
    auto tree = s.Tree();
    tree->Setup(&detached, TPotLinkSource{}, R213PotIDOf(&control));
    EXPECT_TRUE(tree->RootShowsDevices());
    std::vector<TPotNodeInfo*> devices;
    R213Pots(*tree, tree->GetRootList(), kPotNodeDevice, devices);
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0]->GetObject(), R213TreeScope::BO(s.one));
    EXPECT_EQ(devices[1]->GetObject(), R213TreeScope::BO(s.two));
    EXPECT_EQ(devices[0]->GetName(), s.one->AsMPO()->AsEO()->GetName());
    std::uint32_t count = 0;
    // Skips "(None)" and "Global Potentiometers", which are not repeated below a device node. That
    // leaves 4 head groups and the 4 groups of the first device's single mixer.
    R213Groups expected(head.begin() + 2, head.end());
    expected.insert(expected.end(), mixerLevel.begin(), mixerLevel.end());
    const R213Groups below = R213GroupsOf(tree->GetChildList(devices[0], &count));
    EXPECT_EQ(below, expected) << R213Text(below);
    TPotNodeInfo* softOne = R213Find(*tree, tree->GetChildList(devices[0], &count), kPotNodeSoftPots);
    TPotNodeInfo* softTwo = R213Find(*tree, tree->GetChildList(devices[1], &count), kPotNodeSoftPots);
    ASSERT_NE(softOne, nullptr);
    ASSERT_NE(softTwo, nullptr);
    // Visibility is decided per device: the same group is shown for the device with a soft pot and
    // hidden for the one without.
    EXPECT_TRUE(tree->IsElementVisible(softOne));
    EXPECT_FALSE(tree->IsElementVisible(softTwo));
  }
}

TEST(Review213PotTree, SetupIsRefusedWhileHibernatingAndClearsTheSendingController) {
  R213TreeScope s;
  Mpd_ns::TPotControl first(R213TreeScope::BO(s.one));
  Mpd_ns::TPotControl second(R213TreeScope::BO(s.two));
  auto tree = s.Tree();
  EXPECT_TRUE(tree->GetAutoFollow()) << "on from the start";
  EXPECT_EQ(tree->GetEditMode(), cmOff);
  tree->Setup(&first, TPotLinkSource{}, R213PotIDOf(&first));
  EXPECT_EQ(tree->GetEditMode(), cmEdit) << "an owner switches to edit mode";
  EXPECT_EQ(tree->GetContext(), R213TreeScope::BO(s.one));

  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  ASSERT_NE(app, nullptr);
  // The tree is put to sleep through the application window, not by a direct call. Sending 2 leads
  // to a sleeping edit mode, sending 6 further down brings cmEdit back.
  Qrbapp::SendWindowMessage(app->GetHandle(), kMsgPotSourceHibernation, 2, 0);
  ASSERT_TRUE(IsSleepingMode(tree->GetEditMode())) << int(tree->GetEditMode());
  // Setup during hibernation leaves the first owner in place. The call is repeated after waking,
  // and only then is the second owner expected.
  tree->Setup(&second, TPotLinkSource{}, R213PotIDOf(&second));
  EXPECT_EQ(tree->GetOwner(), &first) << "no set-up while hibernating";
  Qrbapp::SendWindowMessage(app->GetHandle(), kMsgPotSourceHibernation, 6, 0);
  EXPECT_EQ(tree->GetEditMode(), cmEdit);
  tree->Setup(&second, TPotLinkSource{}, R213PotIDOf(&second));
  EXPECT_EQ(tree->GetOwner(), &second);
  EXPECT_EQ(tree->GetContext(), R213TreeScope::BO(s.two));

  // Action parameters remember their controller; the next set-up with a pot link forgets it.
  TEditControllerMPBOBase asking(nullptr, nullptr);
  asking.Initialize();
  // The parameters are created by the asking controller and keep a reference to it, which is where
  // the tree gets its sending controller from.
  TQRBEditCtrlDragObject* parameters = asking.CreateActionParams(58, nullptr, false, false);
  ASSERT_NE(parameters, nullptr);
  TPotLinkSource byParameters;
  byParameters.parameters = parameters;
  tree->Setup(&first, byParameters, R213PotIDOf(&first));
  EXPECT_EQ(tree->GetSendingController(), &asking);
  EXPECT_EQ(tree->GetDropProperty(), L"") << "no DropProperty given";
  // A minimal pot link that has handlers but refuses every drag. This test needs just its address,
  // to see that the tree takes it over as link source.
  struct : IQRBPotDropControl {
    bool HasDropHandlers() override { return true; }
    bool PotDragOver(TQRBEditCtrlDragObject*, std::int32_t, std::int32_t) override { return false; }
    void PotDragDrop(TQRBEditCtrlDragObject*, std::int32_t, std::int32_t) override {}
  } link;
  TPotLinkSource byLink;
  byLink.potLink = &link;
  tree->Setup(&first, byLink, R213PotIDOf(&first));
  // The sending controller must not survive from the previous Setup, or a later assignment could
  // still be attributed to it.
  EXPECT_EQ(tree->GetSendingController(), nullptr);
  EXPECT_EQ(tree->GetLinkSource().potLink, &link);
  // Detaches the parameters from the asking controller, which is a local and ends with this test.
  parameters->SetController(nullptr);
}

// Records the offers and drops of "Assign".
struct R213DropControl final : IQRBPotDropControl {
  bool HasDropHandlers() override { return handlers; }
  bool PotDragOver(TQRBEditCtrlDragObject* drag, std::int32_t x, std::int32_t y) override {
    ++offers;
    // Stays false once a call arrives with other coordinates, so one check at the end covers
    // offers and drops together.
    atOrigin = atOrigin && x == 0 && y == 0;
    offeredValue = ValueOf(drag);
    return accept;
  }
  void PotDragDrop(TQRBEditCtrlDragObject* drag, std::int32_t x, std::int32_t y) override {
    ++drops;
    atOrigin = atOrigin && x == 0 && y == 0;
    droppedValue = ValueOf(drag);
  }
  static std::uint32_t ValueOf(TQRBEditCtrlDragObject* drag) {
    // Two marker values keep the failures apart: 0xFFFFFFFF for a drag without objects, 0xFFFFFFFE
    // for an object that is no pot node or has no pot ID.
    if (!drag || drag->SrcObjects().Count() == 0) return 0xFFFFFFFFu;
    auto* node = dynamic_cast<TPotNodeInfo*>(drag->SrcObjects().GetItem(0).TryGetEditObject());
    return node && node->GetPotID() ? node->GetPotID()->GetValue() : 0xFFFFFFFEu;
  }
  bool handlers = true;
  bool accept = true;
  int offers = 0;
  int drops = 0;
  // Starts as true and so says nothing by itself when no call came in; the offer and drop counts
  // show whether there was one.
  bool atOrigin = true;
  std::uint32_t offeredValue = 0;
  std::uint32_t droppedValue = 0;
};

TEST(Review213PotTree, AssignHandsTheChosenPotToAPotLinkOrTreeControlThatAccepts) {
  R213TreeScope s;
  Mpd_ns::TPotControl control(R213TreeScope::BO(s.one));
  // The same three situations for both routes. Without handlers nothing is offered, a refused
  // offer is not followed by a drop, and an accepted one leads to exactly one drop.
  struct Case {
    const char* what;
    bool viaTree;
    bool handlers;
    bool accept;
    int offers;
    int drops;
  } cases[] = {{"pot link accepting", false, true, true, 1, 1},
               {"pot link refusing", false, true, false, 1, 0},
               {"pot link without handlers", false, false, true, 0, 0},
               {"tree accepting", true, true, true, 1, 1},
               {"tree refusing", true, true, false, 1, 0},
               {"tree without handlers", true, false, true, 0, 0}};
  for (const Case& c : cases) {
    // A new target per case starts the counters at zero. Like the link source, it is declared
    // before the tree and so outlives it.
    R213DropControl target;
    target.handlers = c.handlers;
    target.accept = c.accept;
    // Exactly one of the two members is set to the target below; the conditional yields the member
    // itself and can therefore be assigned to.
    TPotLinkSource link;
    (c.viaTree ? link.tree : link.potLink) = &target;
    auto tree = s.Tree();
    tree->Setup(&control, link, R213PotIDOf(&control));
    std::vector<TPotNodeInfo*> channels;
    R213Pots(*tree, tree->GetRootList(), 3, channels);
    ASSERT_EQ(channels.size(), 2u) << c.what;
    // The second channel pot is chosen, so handing over simply the first one found would be
    // noticed.
    const std::uint32_t value = channels[1]->GetPotID()->GetValue();

    // A group selected: nothing is offered.
    tree->ClearSelection(false);
    tree->Select(R213Find(*tree, tree->GetRootList(), kPotNodeChannels), false);
    EXPECT_FALSE(tree->IsActionEnabled(100)) << c.what;
    // Called directly although the action is disabled, to show that AssignPot itself offers
    // nothing for a group.
    tree->AssignPot(nullptr);
    EXPECT_EQ(target.offers, 0) << c.what;

    tree->ClearSelection(false);
    tree->Select(channels[1], false);
    // The action depends on the selection, not on the target: it is enabled in all six cases, also
    // where the target refuses or has no handlers.
    ASSERT_TRUE(tree->IsActionEnabled(100)) << c.what;
    tree->AssignPot(nullptr);
    EXPECT_EQ(target.offers, c.offers) << c.what;
    EXPECT_EQ(target.drops, c.drops) << c.what;
    EXPECT_TRUE(target.atOrigin) << c.what;
    // Without an offer offeredValue is still its initial 0, so it is compared only where a call is
    // expected; the same goes for the dropped value below.
    if (c.offers) {
      EXPECT_EQ(target.offeredValue, value) << c.what;
    }
    if (c.drops) {
      EXPECT_EQ(target.droppedValue, value) << c.what;
    }
    // Assigning must not use up the link source. In the tree cases potLink was never set and has
    // to be null still.
    EXPECT_EQ(tree->GetLinkSource().potLink, c.viaTree ? nullptr : &target) << "the link source stays";
  }
}

}  // namespace
