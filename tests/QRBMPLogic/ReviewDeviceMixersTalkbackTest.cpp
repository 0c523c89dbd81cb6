// The device, mixer-list and talkback controllers on real network devices of the built-in sample
// database, seen from the user's side: the name editor filters as the device's own name does and
// a refused name is never stored; the talk-source picker starts from the mixer's own source; a
// refused mixer add shows its one-button box; a member removed from the middle of the matrix keeps
// the connections of the others and its undo puts everything back; a controller without a matrix
// offers nothing; a cell's image is its state alone.
#include <gtest/gtest.h>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"

#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/ECLabelEditGUIProvider.h"
#include "Components/Controls/QRBObjectEditor/ElementImages.h"
#include "Platform/Text.h"
#include "QRBData/CharFilter.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/TalkbackIntf.h"
#include "QRBMPData/Mixer/TalkbackMatrix.h"
#include "QRBMPData/Mixer/TalkbackMember.h"
#include "QRBMPData/Mixer/TalkbackSystem.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Wizard/WizardsConfigHelper.h"
#include "QRBMPLogic/CtrlDevice.h"
#include "QRBMPLogic/CtrlTalkback.h"
#include "QRBMPLogic/CtrlVMixers.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/AppMessageTable.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunningApp.h"
#include "support/ScriptedAllocProvider.h"

using namespace Qrbobjedit;

namespace {

std::wstring RvwDeviceName(Mpd_ns::IBaseDevice* device) {
  return device->AsMPO()->AsPM()->GetPropertyText(L"Name", nullptr, L"");
}

// ---- talkback ----

struct RvwTalkbackScope {
  RvwTalkbackScope() {
    device = app.AddNetDevice();
    Mpd_ns::IGlobalData* global = app.Project()->GetGlobalData();
    system = global ? dynamic_cast<Mpd_ns::TTalkbackSystem*>(global->GetTalkbackSystem()) : nullptr;
    if (system && device) {
      app.Undo()->BeginEdit();
      system->SetPropertyUInt32(L"MatrixDeviceID", device->AsMPO()->AsBO()->GetID());
      app.Undo()->EndEdit(L"Matrix device");
    }
  }
  Mpd_ns::TTalkbackMatrix* Matrix() { return system ? system->Matrix() : nullptr; }
  std::unique_ptr<TEditControllerTalkback> Controller(bool withContext = true) {
    auto controller = std::make_unique<TEditControllerTalkback>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditMode(cmEdit);
    controller->SetContext(withContext && Matrix() ? Matrix()->AsMPO()->AsBO() : nullptr, true, nullptr);
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  void AddNamed(TEditControllerTalkback& controller, std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* name : names) {
      ASSERT_TRUE(controller.ExecuteAction(1, nullptr));
      Mpd_ns::TTalkbackMember* member = Matrix()->MemberAt(Matrix()->Members().Size() - 1);
      ASSERT_NE(member, nullptr);
      app.Undo()->BeginEdit();
      app.Undo()->SaveObject(member, L"Rename", L"Name", L"");
      member->SetLabel(name);
      app.Undo()->EndEdit(L"Rename member");
    }
    controller.UpdateObjectsList();
  }
  std::vector<std::wstring> Names() {
    std::vector<std::wstring> names;
    for (std::uint32_t i = 0; i < Matrix()->Members().Size(); ++i)
      names.push_back(Matrix()->MemberAt(i)->AsMPO()->AsEO()->GetName());
    return names;
  }
  // Row by row, the entries of the matrix as it stands.
  std::vector<std::vector<int>> Entries() {
    const std::uint32_t n = Matrix()->Members().Size();
    std::vector<std::vector<int>> rows(n, std::vector<int>(n, 0));
    for (std::uint32_t r = 0; r < n; ++r)
      for (std::uint32_t c = 0; c < n; ++c) rows[r][c] = Matrix()->GetEntry(r, c);
    return rows;
  }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::TTalkbackSystem* system = nullptr;
};

std::int32_t RvwCell(std::uint32_t source, std::uint32_t destination) {
  return static_cast<std::int32_t>((destination << 16) | source);
}

class RvwImages final : public IElementImages {
 public:
  std::int32_t GetImageCount() override { return 64; }
  std::int32_t GetImageWidth() override { return 16; }
  std::int32_t GetImageHeight() override { return 16; }
};

// A canvas that also draws images: records each image index and where it went.
class RvwImageCanvas final : public IElementCanvas, public IElementCanvasText {
 public:
  std::uint32_t GetPenColor() override { return 0; }
  void SetPenColor(std::uint32_t) override {}
  std::uint32_t GetBrushColor() override { return 0; }
  void SetBrushColor(std::uint32_t) override {}
  std::uint32_t GetFontColor() override { return 0; }
  void SetFontColor(std::uint32_t) override {}
  void Rectangle(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  std::int32_t TextHeight(const std::wstring&) override { return 12; }
  void TextOut(std::int32_t, std::int32_t, const std::wstring& text) override { texts += text + L" "; }
  void SetFontItalic(bool) override {}
  void TextRect(const TECRect&, std::int32_t, std::int32_t, const std::wstring& text) override { texts += text + L" "; }
  void DrawImage(IElementImages*, std::int32_t index, std::int32_t x, std::int32_t y, bool) override {
    images.push_back(index);
    xs.push_back(x);
    ys.push_back(y);
  }
  std::vector<int> images, xs, ys;
  std::wstring texts;
};

// ---- mixers ----

class RvwPicker : public IQRBTalkSourcePicker {
 public:
  void Setup(std::uint32_t deviceID, void* destination, std::uint32_t flags, Mpd_ns::IAudioID* current) override {
    devices.push_back(deviceID);
    destinations.push_back(destination);
    flagsSeen.push_back(flags);
    currents.push_back(current);
  }
  void ShowPopupForm() override { ++shown; }
  std::vector<std::uint32_t> devices, flagsSeen;
  std::vector<void*> destinations;
  std::vector<Mpd_ns::IAudioID*> currents;
  int shown = 0;
};

class RvwVMixers : public TEditControllerVMixers {
 public:
  explicit RvwVMixers(TQRBEditCtrlBaseInit* init = nullptr) : TEditControllerVMixers(nullptr, init) {}
  Mpd_ns::IAllocProvider* FindAllocProvider() override {
    Mpd_ns::IAllocProvider* real = TEditControllerVMixers::FindAllocProvider();
    if (!real) return nullptr;
    if (!scripted) scripted = std::make_unique<QrbTest::ScriptedAllocProvider>(real);
    return scripted.get();
  }
  std::unique_ptr<QrbTest::ScriptedAllocProvider> scripted;
};

std::unique_ptr<RvwVMixers> RvwMixersOf(QrbTest::RunningApp& app, Mpd_ns::IBaseDevice* device,
                                         TQRBEditCtrlBaseInit* init = nullptr) {
  auto controller = std::make_unique<RvwVMixers>(init);
  controller->Initialize();
  controller->SetEditMode(cmEdit);
  controller->SetContext(device->GetVirtualMixers()->GetBlockObject(), true, nullptr);
  controller->SetUndoManager(app.Undo());
  return controller;
}

}  // namespace

// The name editor admits exactly what the device's own name admits (letters, digits, "_+-"), and
// whatever text reaches the label, the stored name never holds a refused character; the answer
// says whether the text was taken as typed.
TEST(ReviewDeviceName, TheEditorFiltersAsTheDeviceNameAndARefusedTextIsNeverStored) {
  Qrb_ctrls::RegisterControlTypes();
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = app.AddNetDevice();
  ASSERT_NE(device, nullptr);
  Qrbinfo_ns::InfoFormatter().SetInteractive(true);
  Qrbapp::RegisterAppMessageTable(L"");
  TEditControllerDevice controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetEditMode(cmEdit);
  controller.SetUndoManager(app.Undo());
  controller.SetContext(device->AsMPO()->AsBO(), true, nullptr);
  TECLabelEditGUIProvider* editor = controller.GetLabelEditGUIProvider();
  ASSERT_NE(editor, nullptr);
  const Bo_ns::ICharFilter* filter = editor->GetCharFilter();
  ASSERT_NE(filter, nullptr);
  for (const wchar_t ch : std::wstring(L"aZ09_+- /.\\:;,*?\"<>|@#\u00e4\u00df")) {
    SCOPED_TRACE(static_cast<int>(ch));
    EXPECT_EQ(filter->IsValidChar(ch, 3), Bo_ns::CharsHostName.IsValidChar(ch, 3));
  }
  struct Case {
    const wchar_t* typed;
  } cases[] = {{L"Rack+1"}, {L"Stage Rack"}, {L"Rack/1"}, {L"\u00dcnit"}, {L"a.b"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Platform::ToUtf8(c.typed));
    QrbTest::MessageBoxRecorder boxes;
    const bool taken = controller.SetElementLabel(device->AsMPO()->AsEO(), c.typed);
    const std::wstring stored = RvwDeviceName(device);
    EXPECT_TRUE(Bo_ns::CharsHostName.IsValidText(stored.c_str(), 3)) << Platform::ToUtf8(stored);
    EXPECT_EQ(taken, stored == c.typed) << Platform::ToUtf8(stored);
  }
  controller.SetEditMode(cmOff);
}

// Each "Select..." starts the picker from that mixer's own talk source n: the audio ID its
// property "TalkSource<n>" holds, for the mixer's device and the control n, with flag 0.
TEST(ReviewMixerTalkSources, ThePickerStartsFromTheSelectedMixersOwnTalkSource) {
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = app.AddNetDevice();
  ASSERT_NE(device, nullptr);
  RvwPicker picker;
  TQRBEditCtrlInitVM init;
  int fields[4] = {};
  init.audioFrame = &picker;
  for (std::size_t n = 0; n < 4; ++n) init.talkSources[n] = &fields[n];
  auto controller = RvwMixersOf(app, device, &init);
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  ASSERT_EQ(controller->GetElementCount(nullptr, false, false), 2u);
  // The second mixer, so that the device's first mixer's sources would be the wrong ones.
  controller->ClearSelection(true);
  ASSERT_TRUE(controller->SelectByIndex(1));
  Mpd_ns::IVirtualMixer* mixer = device->GetVirtualMixer(1);
  ASSERT_NE(mixer, nullptr);
  for (std::uint32_t id = 100; id <= 103; ++id) {
    SCOPED_TRACE(id);
    const std::wstring property = L"TalkSource" + std::to_wstring(id - 99);
    Mpd_ns::IAudioID* own = Mpd_ns::GetAudioIDProperty(mixer->AsPM(), property);
    ASSERT_TRUE(controller->IsActionEnabled(id));
    controller->SelectTalkSource(id);
    ASSERT_EQ(picker.currents.size(), id - 99);
    EXPECT_EQ(picker.currents.back(), own);
    EXPECT_EQ(picker.devices.back(), device->AsMPO()->AsBO()->GetID());
    EXPECT_EQ(picker.destinations.back(), &fields[id - 100]);
    EXPECT_EQ(picker.flagsSeen.back(), 0u);
  }
  EXPECT_EQ(picker.shown, 4);
  controller->SetEditMode(cmOff);
}

// Without the item IDs of a mixer, Add tells the user in a one-button box and changes nothing:
// no mixer, no row; the Add button's handler opens no undo step, and the action run directly
// leaves at most its failed step, whose undo changes nothing.
TEST(ReviewMixerAddRefused, TheBoxHasOneOkButtonAndTheListAndUndoStayAsTheyWere) {
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = app.AddNetDevice();
  ASSERT_NE(device, nullptr);
  Qrbinfo_ns::InfoFormatter().SetInteractive(true);
  Qrbapp::RegisterAppMessageTable(L"");
  auto controller = RvwMixersOf(app, device);
  ASSERT_TRUE(controller->IsActionEnabled(1));
  controller->FindAllocProvider();
  ASSERT_NE(controller->scripted, nullptr);
  controller->scripted->logicFree = false;
  struct Capture : QrbTest::MessageBoxRecorder {
    int ShowMessageBox(const Qrbinfo_ns::MessageBoxRequest& request) override {
      letters.push_back(request.letters);
      return QrbTest::MessageBoxRecorder::ShowMessageBox(request);
    }
    std::vector<std::wstring> letters;
  };
  for (const bool viaButton : {true, false}) {
    SCOPED_TRACE(viaButton ? "the Add button's handler" : "action 1 run directly");
    const std::size_t steps = app.Undo()->GetStepCount();
    Bo_ns::TUndoStep* last = app.Undo()->GetLastUndoStep();
    const std::wstring lastCaption = last ? last->GetName() : L"";
    Capture capture;
    if (viaButton) controller->OnAdd(nullptr);
    else EXPECT_FALSE(controller->ExecuteAction(1, nullptr));
    ASSERT_EQ(capture.codes, (std::vector<std::uint32_t>{0x21020025u}));
    EXPECT_TRUE(capture.letters[0] == L"O" || capture.letters[0].empty()) << Platform::ToUtf8(capture.letters[0]);
    EXPECT_EQ(capture.texts[0], L"This object cannot be inserted. There are no more logic addresses available.");
    EXPECT_EQ(device->GetVirtualMixers()->Size(), 1u);
    EXPECT_EQ(controller->GetElementCount(nullptr, false, false), 1u);
    Bo_ns::TUndoStep* now = app.Undo()->GetLastUndoStep();
    const std::wstring nowCaption = now ? now->GetName() : L"";
    if (viaButton) {
      EXPECT_EQ(app.Undo()->GetStepCount(), steps) << "the button's refusal opens no step";
    } else if (app.Undo()->GetStepCount() != steps) {
      // A failed action closes its step as failed; undoing it changes nothing.
      EXPECT_EQ(app.Undo()->GetStepCount(), steps + 1);
      EXPECT_EQ(nowCaption.rfind(L"ERROR - ", 0), 0u) << Platform::ToUtf8(nowCaption);
      app.Undo()->Undo();
      controller->UpdateObjectsList();
      EXPECT_EQ(device->GetVirtualMixers()->Size(), 1u);
      EXPECT_EQ(controller->GetElementCount(nullptr, false, false), 1u);
      Bo_ns::TUndoStep* back = app.Undo()->GetLastUndoStep();
      EXPECT_EQ(back ? back->GetName() : L"", lastCaption);
    }
  }
  controller->SetEditMode(cmOff);
}

// Removing the middle member of three: the two others keep their connections, list entries and
// priorities (the matrix closes the row and column of the removed one), and one undo brings the
// member and every entry back.
TEST(ReviewTalkbackMemberRemoval, TheOthersKeepTheirConnectionsAndTheUndoRestoresEveryEntry) {
  RvwTalkbackScope s;
  ASSERT_NE(s.Matrix(), nullptr);
  auto controller = s.Controller();
  s.AddNamed(*controller, {L"Studio", L"Control", L"Booth"});
  ASSERT_EQ(s.Names(), (std::vector<std::wstring>{L"Studio", L"Control", L"Booth"}));
  controller->OnCellClick(RvwCell(0, 2), 0);  // Studio -> Booth
  controller->OnCellClick(RvwCell(2, 0), 0);  // Booth -> Studio
  controller->OnCellClick(RvwCell(2, 0), 2);  //   with its list bit
  controller->OnCellClick(RvwCell(0, 1), 0);  // Studio -> Control
  controller->OnCellClick(RvwCell(1, 2), 0);  // Control -> Booth
  const std::vector<std::vector<int>> before = s.Entries();
  ASSERT_EQ(before[0][2] & 0x3F, 1);
  ASSERT_EQ(before[2][0], 0x41);
  const int studioToBooth = before[0][2];
  const int boothToStudio = before[2][0];

  controller->ClearSelection(true);
  ASSERT_TRUE(controller->SelectByIndex(2));  // Control: index 0 is the header placeholder
  ASSERT_EQ(controller->GetSelectedIndex(), 2);
  const std::size_t steps = s.app.Undo()->GetStepCount();
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  ASSERT_EQ(s.Names(), (std::vector<std::wstring>{L"Studio", L"Booth"}));
  EXPECT_EQ(s.Entries(), (std::vector<std::vector<int>>{{0, studioToBooth}, {boothToStudio, 0}}));
  EXPECT_EQ(controller->GetElementCount(nullptr, false, false), 3u) << "placeholder and two members";

  s.app.Undo()->Undo();
  controller->UpdateObjectsList();
  ASSERT_EQ(s.Names(), (std::vector<std::wstring>{L"Studio", L"Control", L"Booth"}));
  EXPECT_EQ(s.Entries(), before);
  EXPECT_EQ(controller->GetElementCount(nullptr, false, false), 4u);
  controller->SetEditMode(cmOff);
}

// Without a matrix nothing is offered and a click changes nothing.
TEST(ReviewTalkbackWithoutMatrix, EveryActionIsOffAndAClickRecordsNothing) {
  RvwTalkbackScope s;
  auto controller = s.Controller(false);
  EXPECT_EQ(controller->GetMatrix(), nullptr);
  for (std::uint32_t id : {1u, 7u, 102u, 103u, 104u, 105u, 106u}) EXPECT_FALSE(controller->IsActionEnabled(id)) << id;
  const std::size_t steps = s.app.Undo()->GetStepCount();
  controller->OnCellClick(RvwCell(0, 0), 0);
  controller->OnCellClick(RvwCell(0, 1), 1);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps);
  controller->SetEditMode(cmOff);
}

// With an image list the cell's image is its state (bits 0 to 5) alone, whatever its list and
// priority bits, drawn at the top left of the cell; without one no image is drawn.
TEST(ReviewTalkbackCellImage, TheImageIsTheStateWithoutTheListAndPriorityBitsAtTheTopLeft) {
  RvwTalkbackScope s;
  auto controller = s.Controller();
  s.AddNamed(*controller, {L"Studio", L"Control", L"Booth"});
  Mpd_ns::TLogicID* redLight = Mpd_ns::GetLogicIDProperty(s.Matrix()->MemberAt(1)->AsPM(), L"RedLightLogic");
  ASSERT_NE(redLight, nullptr);
  ASSERT_TRUE(redLight->SetAddress(7));
  controller->OnCellClick(RvwCell(0, 1), 0);  // Studio -> Control, then priority and list bit
  controller->OnCellClick(RvwCell(0, 1), 1);
  controller->OnCellClick(RvwCell(0, 1), 2);
  controller->OnCellClick(RvwCell(0, 2), 0);  // Studio -> Booth, plain
  ASSERT_EQ(s.Matrix()->GetEntry(0, 1), 0xC1);
  ASSERT_EQ(s.Matrix()->GetEntry(0, 2), 0x01);
  RvwImages images;
  struct Case {
    const char* what;
    std::uint32_t row, column;
    int image;
  } cases[] = {{"priority and list bits set", 1, 2, 1}, {"plain connection", 1, 3, 1}, {"no connection", 2, 1, 0}};
  for (bool withImages : {false, true}) {
    controller->SetImageList(withImages ? &images : nullptr);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (withImages ? " with images" : " without images"));
      RvwImageCanvas canvas;
      bool defaultDraw = true;
      const TECRect rect{132, 80, 198, 120};
      controller->DoDrawElement(controller->GetElementAt(nullptr, c.row), &canvas,
                                static_cast<std::int32_t>(c.column), L"", rect, defaultDraw);
      if (!withImages) {
        EXPECT_TRUE(canvas.images.empty());
        continue;
      }
      ASSERT_EQ(canvas.images.size(), 1u);
      EXPECT_EQ(canvas.images[0], c.image);
      EXPECT_EQ(canvas.xs[0], rect.left);
      EXPECT_EQ(canvas.ys[0], rect.top);
    }
  }
  controller->SetImageList(nullptr);
  controller->SetEditMode(cmOff);
}

namespace {

// A master whose first selected element is whatever the test sets.
class RvwTalkbackMaster : public TEditControllerMPBOBase {
 public:
  RvwTalkbackMaster() : TEditControllerMPBOBase(nullptr, nullptr) {}
  Bo_ns::IQRBEditObject* GetFirstSelected() override { return selected; }
  Bo_ns::IQRBEditObject* selected = nullptr;
};

}  // namespace

// The talkback system selected in the master gives the matrix as the context; any other
// selection gives no matrix.
TEST(ReviewTalkbackMaster, TheSystemSelectedInTheMasterGivesItsMatrix) {
  RvwTalkbackScope s;
  ASSERT_NE(s.Matrix(), nullptr);
  auto controller = s.Controller(false);
  RvwTalkbackMaster master;
  master.Initialize();
  master.SetEditMode(cmEdit);
  controller->SetContextMaster(&master);
  struct Case {
    const char* what;
    Bo_ns::IQRBEditObject* selected;
    Bo_ns::IBlockObject* context;
  } cases[] = {{"the talkback system", s.system->AsMPO()->AsEO(), s.Matrix()->AsMPO()->AsBO()},
               {"a device", s.device->AsMPO()->AsEO(), nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    master.selected = c.selected;
    Bo_ns::IBlockObject* out = nullptr;
    controller->GetContextFromMaster(&master, out);
    if (c.context) EXPECT_EQ(out, c.context);
    else EXPECT_NE(out, s.Matrix()->AsMPO()->AsBO());
  }
  controller->SetContextMaster(nullptr);
  controller->SetEditMode(cmOff);
  master.SetEditMode(cmOff);
}
