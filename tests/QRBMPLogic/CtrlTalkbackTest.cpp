// The talkback controller on the talkback system of a project of real network devices of the
// built-in sample database: the grid's texts with the placeholder in the header only, the
// member limit of the matrix device, the enabling of the member and row actions, the three cell
// parts each one named undo step, the row list actions, the source pickers and the column widths
// for two screens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/TalkbackIntf.h"
#include "QRBMPData/Mixer/TalkbackMatrix.h"
#include "QRBMPData/Mixer/TalkbackMember.h"
#include "QRBMPData/Mixer/TalkbackSystem.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlTalkback.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/RunningApp.h"

using namespace Qrbobjedit;

namespace {

// Entry i of devices, destinations and modes comes from the same Setup call, while popups are
// counted apart, so a setup without a popup, or the reverse, shows as a difference in the counts.
class RecordingTalkAudioPicker : public IQRBTalkSourcePicker {
 public:
  void Setup(std::uint32_t deviceID, void* destination, std::uint32_t flags, Mpd_ns::IAudioID*) override {
    devices.push_back(deviceID);
    destinations.push_back(destination);
    modes.push_back(flags);
  }
  void ShowPopupForm() override { ++shown; }
  std::vector<std::uint32_t> devices, modes;
  std::vector<void*> destinations;
  int shown = 0;
};

// This interface is handed the device object and the logic ID object themselves, so the pointers
// are kept as passed and can be compared for identity.
class RecordingTalkLogicPicker : public IQRBLogicSourcePicker {
 public:
  void Setup(Mpd_ns::IBaseDevice* device, std::uint32_t capability, Mpd_ns::ILogicID* logicID) override {
    devices.push_back(device);
    modes.push_back(capability);
    ids.push_back(logicID);
  }
  void ShowPopupForm() override { ++shown; }
  std::vector<Mpd_ns::IBaseDevice*> devices;
  std::vector<std::uint32_t> modes;
  std::vector<Mpd_ns::ILogicID*> ids;
  int shown = 0;
};

// Owns the application and keeps plain pointers into its project. Controllers made here use the
// application's undo manager and matrix, so they are declared after the scope in a test and go
// before it.
struct TalkbackScope {
  explicit TalkbackScope(bool withMatrixDevice = true) {
    device = app.AddNetDevice();
    Mpd_ns::IGlobalData* global = app.Project()->GetGlobalData();
    system = global ? dynamic_cast<Mpd_ns::TTalkbackSystem*>(global->GetTalkbackSystem()) : nullptr;
    // The binding is an edit of its own, closed before a test begins. Tests therefore compare step
    // counts with a count taken just before the action, not with fixed totals.
    if (withMatrixDevice && system && device) {
      app.Undo()->BeginEdit();
      system->SetPropertyUInt32(L"MatrixDeviceID", device->AsMPO()->AsBO()->GetID());
      app.Undo()->EndEdit(L"Matrix device");
    }
  }
  Mpd_ns::TTalkbackMatrix* Matrix() { return system ? system->Matrix() : nullptr; }
  // Makes a new controller on each call and hands it to the caller. The context is null when there
  // is no matrix, and init, if given, must be alive during construction.
  std::unique_ptr<TEditControllerTalkback> Controller(TQRBEditCtrlBaseInit* init = nullptr) {
    auto controller = std::make_unique<TEditControllerTalkback>(nullptr, init);
    controller->Initialize();
    controller->SetEditMode(cmEdit);
    controller->SetContext(Matrix() ? Matrix()->AsMPO()->AsBO() : nullptr, true, nullptr);
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  // Gives an empty text when there is no step yet, so a comparison with a caption fails instead of
  // reading through null.
  std::wstring LastCaption() {
    Bo_ns::TUndoStep* step = app.Undo()->GetLastUndoStep();
    return step ? step->GetName() : L"";
  }
  // Flattens the square matrix, source by source, into decimal numbers, so that one string
  // comparison notices a change in whichever cell. An entry 0x81 appears as "129 ". The matrix
  // must exist.
  std::wstring Entries() {
    std::wstring text;
    const std::uint32_t n = Matrix()->Members().Size();
    for (std::uint32_t r = 0; r < n; ++r)
      for (std::uint32_t c = 0; c < n; ++c) text += std::to_wstring(Matrix()->GetEntry(r, c)) + L" ";
    return text;
  }
  // Adds members through action 1 and names them in a second edit, so one name leaves two undo
  // steps. A failed ASSERT leaves this helper alone and the calling test goes on, though it is
  // already marked as failed.
  void AddMembers(TEditControllerTalkback& controller, std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* name : names) {
      ASSERT_TRUE(controller.ExecuteAction(1, nullptr));
      // The action appends, so the new member is found at the last index.
      Mpd_ns::TTalkbackMember* member = Matrix()->MemberAt(Matrix()->Members().Size() - 1);
      ASSERT_NE(member, nullptr);
      app.Undo()->BeginEdit();
      // The object is saved before the label changes, so that the undo step holds the old name.
      app.Undo()->SaveObject(member, L"Rename", L"Name", L"");
      member->SetLabel(name);
      app.Undo()->EndEdit(L"Rename member");
    }
    controller.UpdateObjectsList();
  }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::TTalkbackSystem* system = nullptr;
};

// Index 0 is the header row, so member m sits at index m + 1 and the first member is selected with
// 1. Clearing first lets the count prove that nothing else remained selected.
bool SelectOnlyMember(TQRBEditControllerBase& controller, std::uint32_t index) {
  controller.ClearSelection(true);
  return controller.SelectByIndex(index) && controller.GetSelectedCount() == 1;
}

// What a cell is drawn with: its texts, and its boxes as the 13 x 13 frames and their check marks
// (the filled squares inside).
class TalkbackRecordingCanvas final : public IElementCanvas {
 public:
  std::uint32_t GetPenColor() override { return pen; }
  void SetPenColor(std::uint32_t color) override { pen = color; }
  std::uint32_t GetBrushColor() override { return brush; }
  void SetBrushColor(std::uint32_t color) override { brush = color; }
  std::uint32_t GetFontColor() override { return font; }
  void SetFontColor(std::uint32_t color) override { font = color; }
  void Rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override {
    // An exact 13 x 13 rectangle is a frame and a narrower one is a mark. Wider ones, such as a
    // cell background, fall through both tests and are not counted.
    if (right - left == kTalkbackBoxSize && bottom - top == kTalkbackBoxSize) ++boxes;
    else if (right - left < kTalkbackBoxSize) ++checks;
  }
  std::int32_t TextHeight(const std::wstring&) override { return 12; }
  // Texts are joined in drawing order with a blank after each, so an expected "Prio List " also
  // fixes that "Prio" is drawn first.
  void TextOut(std::int32_t, std::int32_t, const std::wstring& text) override { texts += text + L" "; }
  std::uint32_t pen = 0, brush = 0, font = 0;
  int boxes = 0, checks = 0;
  std::wstring texts;
};

// Packs the destination into the upper 16 bits and the source into the lower 16: source 1 and
// destination 2 give 0x00020001. A source of 65536 or more would spill into the destination.
std::int32_t CellCode(std::uint32_t source, std::uint32_t destination) {
  return static_cast<std::int32_t>((destination << 16) | source);
}

}  // namespace

TEST(CtrlTalkback, TheGridReadsTheCornerAndTheMembersNamesAndThePlaceholderFillsOnlyTheHeader) {
  TalkbackScope s;
  ASSERT_NE(s.Matrix(), nullptr);
  TMPCtrlFactory factory;
  // A wrong type makes the cast give null, which the assertion after it reports. The pointer owns
  // the controller, so it is deleted through its base type.
  std::unique_ptr<TQRBEditControllerBase> made(
      dynamic_cast<TQRBEditControllerBase*>(factory.CreateControllerByKind(nullptr, kCtrlTypeTalkback, nullptr)));
  ASSERT_NE(dynamic_cast<TEditControllerTalkback*>(made.get()), nullptr);
  auto controller = s.Controller();
  EXPECT_EQ(controller->GetElementTypeName(), L"Talkback");
  s.AddMembers(*controller, {L"Studio", L"Control"});
  // Two members and the header row make three rows.
  ASSERT_EQ(controller->GetElementCount(nullptr, false, false), 3u);
  Bo_ns::IQRBEditObject* placeholder = controller->GetElementAt(nullptr, 0);
  Bo_ns::IQRBEditObject* studio = controller->GetElementAt(nullptr, 1);
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->GetName(), L"Source\\Dest");
  // In the header, column n carries the name of member n - 1, and column 0 the corner text, which
  // differs from the placeholder's own name. A member's row has its name in column 0 and no text
  // in its matrix cells, whose boxes are drawn instead.
  struct Case {
    Bo_ns::IQRBEditObject* row;
    std::int32_t column;
    const wchar_t* text;
  } cases[] = {{placeholder, 0, L"Source \\ Destination"}, {placeholder, 1, L"Studio"},
               {placeholder, 2, L"Control"}, {studio, 0, L"Studio"},
               {controller->GetElementAt(nullptr, 2), 0, L"Control"}, {studio, 1, L""}, {studio, 2, L""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(controller->GetElementText(c.row, c.column), c.text);
  }
  EXPECT_FALSE(controller->CanShowElement(placeholder));
  EXPECT_TRUE(controller->CanShowElement(studio));
  // The header row cannot be selected: Remove and the row actions stay off.
  controller->ClearSelection(true);
  EXPECT_FALSE(controller->Select(placeholder, true));
  for (std::uint32_t id : {7u, 102u, 103u, 104u, 105u, 106u}) EXPECT_FALSE(controller->IsActionEnabled(id)) << id;
  ASSERT_TRUE(controller->Select(studio, true));
  EXPECT_EQ(controller->GetSelectedIndex(), 1);
  for (std::uint32_t id : {7u, 102u, 103u, 104u, 105u, 106u}) EXPECT_TRUE(controller->IsActionEnabled(id)) << id;
}

// The matrix device's limit ("RESOURCE.MAX_TALKBACK_SIZE", 8 on the sample core): Add stops
// there; each add one step.
TEST(CtrlTalkback, AddStopsAtTheMemberLimit) {
  TalkbackScope s;
  auto controller = s.Controller();
  // The limit is first compared with the system's and then with the number, so a failure tells a
  // disagreement between the two from a change in the sample data.
  ASSERT_EQ(controller->GetMemberLimit(), static_cast<std::uint32_t>(s.system->GetMaxMembers()));
  ASSERT_EQ(controller->GetMemberLimit(), 8u);
  for (std::uint32_t n = 0; n < 8; ++n) {
    ASSERT_TRUE(controller->IsActionEnabled(1)) << n;
    const std::size_t steps = s.app.Undo()->GetStepCount();
    ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
    EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  }
  EXPECT_EQ(s.Matrix()->Members().Size(), 8u);
  EXPECT_FALSE(controller->IsActionEnabled(1));
  s.app.Undo()->Undo();
  // The undo works on the data behind the controller, so the rows are refilled before the action
  // is asked about again.
  controller->UpdateObjectsList();
  EXPECT_EQ(s.Matrix()->Members().Size(), 7u);
  EXPECT_TRUE(controller->IsActionEnabled(1));
}

// Adding and removing members needs no device; of the actions asked here just the two pickers
// depend on it. Row 1 can be selected straight after the add, without a refill by the test.
TEST(CtrlTalkback, WithoutAMatrixDeviceTheSourcePickersStayOff) {
  TalkbackScope without(false);
  ASSERT_EQ(without.system->GetMatrixDevice(), nullptr);
  auto unbound = without.Controller();
  ASSERT_TRUE(unbound->ExecuteAction(1, nullptr));
  ASSERT_TRUE(SelectOnlyMember(*unbound, 1));
  EXPECT_TRUE(unbound->IsActionEnabled(7));
  EXPECT_FALSE(unbound->IsActionEnabled(102));
  EXPECT_FALSE(unbound->IsActionEnabled(103));
}

// Part 0 switches the connection, part 1 the priority alone, part 2 the list entry; each is one
// step under its caption and undoes to the entries before.
TEST(CtrlTalkback, EachCellPartIsOneNamedEditThatUndoesToTheEntriesBefore) {
  TalkbackScope s;
  auto controller = s.Controller();
  s.AddMembers(*controller, {L"Studio", L"Control", L"Booth"});
  // The cases build on each other. Cell (0, 1) goes from 0x00 to 0x01 by its connection bit, to
  // 0x81 by bit 7, to 0xC1 by bit 6 and back to 0x81 when the list part is clicked again. Cell (2,
  // 0) then starts from 0x00, so the order of the table matters.
  struct Click {
    std::uint32_t source, destination;
    std::int32_t part;
    const wchar_t* caption;
    std::uint8_t entry;
  } clicks[] = {
      {0, 1, 0, L"Switch Talkback Connection", 0x01},
      {0, 1, 1, L"Switch Talkback Priority", 0x81},
      {0, 1, 2, L"Switch Talkback List Entry", 0xC1},
      {0, 1, 2, L"Switch Talkback List Entry", 0x81},
      {2, 0, 0, L"Switch Talkback Connection", 0x01},
  };
  for (const Click& c : clicks) {
    SCOPED_TRACE(Platform::ToUtf8(c.caption));
    const std::wstring before = s.Entries();
    const std::size_t steps = s.app.Undo()->GetStepCount();
    controller->OnCellClick(CellCode(c.source, c.destination), c.part);
    EXPECT_EQ(s.Matrix()->GetEntry(c.source, c.destination), c.entry);
    EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
    EXPECT_EQ(s.LastCaption(), c.caption);
    s.app.Undo()->Undo();
    EXPECT_EQ(s.Entries(), before);
    // The click is repeated after its undo because the next case expects the entry it leaves.
    controller->OnCellClick(CellCode(c.source, c.destination), c.part);
  }
  // A code outside the matrix changes nothing.
  const std::wstring before = s.Entries();
  const std::size_t steps = s.app.Undo()->GetStepCount();
  controller->OnCellClick(CellCode(9, 0), 0);
  // The cell is valid here but the part is not, as the parts run from 0 to 2. The call before it
  // has source 9 with just three members.
  controller->OnCellClick(CellCode(0, 1), 3);
  EXPECT_EQ(s.Entries(), before);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps);
}

// A cell draws nothing beyond its state without a connection, "List" for every connection with
// its mark while bit 6 is clear, and "Prio" with its mark from bit 7 only where the destination
// has a red-light logic.
TEST(CtrlTalkback, ACellDrawsItsBoxesAsItsStateTheBitsAndTheRedLightLogicSay) {
  TalkbackScope s;
  auto controller = s.Controller();
  s.AddMembers(*controller, {L"Studio", L"Control", L"Booth"});
  // Members count from 0 and grid columns from 1, so member 2, Booth, is the destination in column
  // 3.
  Mpd_ns::TLogicID* redLight = Mpd_ns::GetLogicIDProperty(s.Matrix()->MemberAt(2)->AsPM(), L"RedLightLogic");
  ASSERT_NE(redLight, nullptr);
  ASSERT_TRUE(redLight->SetAddress(7));
  // These clicks leave 0x01 in cell (0, 1), 0x81 in (0, 2) and 0x41 in (1, 2). The other cells
  // stay 0x00.
  controller->OnCellClick(CellCode(0, 1), 0);
  controller->OnCellClick(CellCode(0, 2), 0);
  controller->OnCellClick(CellCode(0, 2), 1);
  controller->OnCellClick(CellCode(1, 2), 0);
  controller->OnCellClick(CellCode(1, 2), 2);
  // Row and column are one above source and destination. Row 1, column 3 is cell (0, 2) with 0x81:
  // bit 7 set marks "Prio" and bit 6 clear marks "List", hence two checks. Row 2, column 3 is
  // 0x41, where both boxes are drawn and neither is marked.
  struct Case {
    const char* what;
    std::uint32_t row, column;
    const wchar_t* texts;
    int boxes, checks;
  } cases[] = {
      {"state 0", 2, 1, L"", 0, 0},
      {"connected, no red-light logic at the destination", 1, 2, L"List ", 1, 1},
      {"connected with priority, red-light logic at the destination", 1, 3, L"Prio List ", 2, 2},
      {"bit 6 set: the List box without its mark", 2, 3, L"Prio List ", 2, 0},
      {"the header row", 0, 2, L"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh canvas for each case starts the counts and texts from nothing.
    TalkbackRecordingCanvas canvas;
    bool defaultDraw = true;
    controller->DoDrawElement(controller->GetElementAt(nullptr, c.row), &canvas, static_cast<std::int32_t>(c.column),
                              L"", TECRect{0, 0, 66, 40}, defaultDraw);
    EXPECT_EQ(canvas.texts, c.texts);
    EXPECT_EQ(canvas.boxes, c.boxes);
    EXPECT_EQ(canvas.checks, c.checks);
  }
}

TEST(CtrlTalkback, TheRowListActionsSetTheSelectedRowInOneStep) {
  TalkbackScope s;
  auto controller = s.Controller();
  s.AddMembers(*controller, {L"Studio", L"Control", L"Booth"});
  controller->OnCellClick(CellCode(0, 1), 0);
  controller->OnCellClick(CellCode(0, 2), 0);
  controller->OnCellClick(CellCode(1, 2), 0);
  ASSERT_TRUE(SelectOnlyMember(*controller, 1));
  // The cases follow on from each other: 105 sets bit 6 in both connected cells, turning 0x01 into
  // 0x41, and 104 clears it again. 106 leaves these two connected cells at 0x01 and still makes
  // its own step.
  struct Case {
    std::uint32_t action;
    const wchar_t* caption;
    std::uint8_t toControl, toBooth;
  } cases[] = {{105, L"List no Destinations", 0x41, 0x41},
               {104, L"List allDestinations", 0x01, 0x01},
               {106, L"List not assigned Destinations", 0x01, 0x01}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    const std::wstring before = s.Entries();
    const std::size_t steps = s.app.Undo()->GetStepCount();
    EXPECT_TRUE(controller->ExecuteAction(c.action, nullptr));
    EXPECT_EQ(s.Matrix()->GetEntry(0, 1), c.toControl);
    EXPECT_EQ(s.Matrix()->GetEntry(0, 2), c.toBooth);
    EXPECT_EQ(s.Matrix()->GetEntry(1, 2), 0x01) << "other rows stay";
    EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
    EXPECT_EQ(s.LastCaption(), c.caption);
    s.app.Undo()->Undo();
    EXPECT_EQ(s.Entries(), before);
    // Run again after the undo, so that the next case starts from this result.
    EXPECT_TRUE(controller->ExecuteAction(c.action, nullptr));
  }
}

TEST(CtrlTalkback, TheSelectActionsOpenThePickersForTheMatrixDeviceWithTheFramesModes) {
  TalkbackScope s;
  // The pickers and init are declared before the controller and so outlive it; the frames are
  // passed as plain pointers.
  RecordingTalkAudioPicker audio;
  RecordingTalkLogicPicker logic;
  TQRBEditCtrlInitTypeSingleLogicSingleAud init;
  init.audioFrame = &audio;
  init.audioMode = 3;
  init.logicFrame = &logic;
  init.logicMode = 5;
  auto controller = s.Controller(&init);
  s.AddMembers(*controller, {L"Studio"});
  controller->ClearSelection(true);
  controller->SelectAudioSource(nullptr);
  EXPECT_EQ(audio.shown, 0) << "nothing selected";
  ASSERT_TRUE(SelectOnlyMember(*controller, 1));
  controller->SelectAudioSource(nullptr);
  controller->SelectLogicSource(nullptr);
  ASSERT_EQ(audio.devices.size(), 1u);
  // The audio picker is told the device by its ID, the logic picker by the object itself.
  EXPECT_EQ(audio.devices[0], s.device->AsMPO()->AsBO()->GetID());
  EXPECT_EQ(audio.modes[0], 3u);
  EXPECT_EQ(audio.shown, 1);
  ASSERT_EQ(logic.devices.size(), 1u);
  EXPECT_EQ(logic.devices[0], s.device);
  EXPECT_EQ(logic.modes[0], 5u);
  // Equal pointers show that the picker received the member's own logic ID object, not a copy of
  // it.
  EXPECT_EQ(logic.ids[0], Mpd_ns::GetLogicIDProperty(s.Matrix()->MemberAt(0)->AsPM(), L"RedLightLogic"));
  EXPECT_EQ(logic.shown, 1);
}

// Widths scale from 96 dots per inch and drop the fraction: at 120 the column is 66 * 120 / 96 =
// 82.5, so 82, and the first column 110 * 120 / 96 = 137.5, so 137. The 120 case is the one that
// would expose rounding up.
TEST(CtrlTalkback, TheColumnWidthsFollowTheScreensDotsPerInch) {
  TalkbackScope s;
  auto controller = s.Controller();
  struct Case {
    std::int32_t dpi, column, first;
  } cases[] = {{96, 66, 110}, {144, 99, 165}, {120, 82, 137}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    controller->SetScreenDpi(c.dpi);
    EXPECT_EQ(controller->GetDefaultColWidth(), c.column);
    EXPECT_EQ(controller->GetFirstColWidth(), c.first);
  }
}
