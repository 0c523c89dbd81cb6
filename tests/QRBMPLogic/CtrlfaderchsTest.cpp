// The fader-channel list of a real mixer of a device of the built-in sample database: the
// device-wide limit (a second mixer at the maximum included), the refusals of Add and Insert in
// their order, paste within the free places and a cut pasted into its own list as a move, one undo
// step per add, insert, remove, paste and sort, the four columns and the page-break rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/Ctrlfaderchs.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/AppMessageTable.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunningApp.h"
#include "support/ScriptedAllocProvider.h"

using namespace Qrbobjedit;

namespace {
constexpr std::uint32_t kNoLogicAddress = 553779237;
}

namespace {

// The controller with its address checks asked of a scripted provider over the real one.
class ScriptedFaderChs : public TEditControllerFaderChs {
 public:
  ScriptedFaderChs() : TEditControllerFaderChs(nullptr, nullptr) {}
  // The base provider is wrapped at the first call and the same wrapper comes back afterwards, so
  // flags a test has set stay in force for later checks. Until that first call scripted is null,
  // and it stays null if the base has no provider.
  Mpd_ns::IAllocProvider* FindAllocProvider() override {
    Mpd_ns::IAllocProvider* real = TEditControllerFaderChs::FindAllocProvider();
    if (!real) return nullptr;
    if (!scripted) scripted = std::make_unique<QrbTest::ScriptedAllocProvider>(real);
    return scripted.get();
  }
  // The controller owns the wrapper, so a reference a test takes to it is good only while that
  // controller lives.
  std::unique_ptr<QrbTest::ScriptedAllocProvider> scripted;
};

// Member order matters here: app is built first and destroyed last, and factory stands before
// clipboard, which takes its address. A controller made by the scope keeps using its clipboard and
// undo list, so a test declares the scope before its controllers.
struct FaderChsScope {
  FaderChsScope() {
    device = app.AddNetDevice();
    // A constructor cannot hold a fatal gtest assertion, so a missing device shows up as a null
    // mixer. Each test therefore checks mixer before it uses anything else.
    mixer = device ? device->GetVirtualMixer(0) : nullptr;
    // The refusals are message boxes that the recorder answers.
    Qrbinfo_ns::InfoFormatter().SetInteractive(true);
    // The message table has to be in place before the first refusal, because tests compare the
    // text of a box as well as its code.
    Qrbapp::RegisterAppMessageTable(L"");
  }
  // A controller in edit mode over a mixer's fader-channel list, with the clipboard and the
  // project's undo list.
  template <class T = ScriptedFaderChs>
  std::unique_ptr<T> Controller(Mpd_ns::IVirtualMixer* of) {
    auto controller = std::make_unique<T>();
    controller->Initialize();
    controller->SetEditClipboard(&clipboard);
    controller->SetEditMode(cmEdit);
    // A null mixer, or one without a channel list, gives a controller with a null context instead
    // of a crash in the helper.
    controller->SetContext(of && of->GetFaderChannels() ? of->GetFaderChannels()->AsBO() : nullptr,
                           true, nullptr);
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  // This reads the list under the device's audio object, which counts the channels of both mixers.
  // The list of one mixer would not show how near the device is to its limit.
  std::uint32_t DeviceCount() { return device->GetAudio()->GetFaderChannels()->Size(); }
  // Channels of another mixer up to the count, each an edit of its own.
  void FillTo(Mpd_ns::IVirtualMixer* other, std::uint32_t count) {
    // The loop only adds, so a target at or below the present count changes nothing and makes no
    // undo step. A failed insert ends the helper through the assertion instead of looping for
    // ever, but the calling test runs on, so it should check the count itself.
    while (DeviceCount() < count) {
      app.Undo()->BeginEdit();
      Mpd_ns::IFaderCh* made = other->InsertFaderChannel(-1);
      app.Undo()->EndEdit(L"Fill");
      ASSERT_NE(made, nullptr);
    }
  }
  // Tests compare differences of this number, never its absolute value, since setting up the
  // device may leave steps of its own.
  std::size_t Steps() { return app.Undo()->GetStepCount(); }
  std::wstring LastStep() {
    Bo_ns::TUndoStep* step = app.Undo()->GetLastUndoStep();
    return step ? step->GetName() : std::wstring();
  }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IVirtualMixer* mixer = nullptr;
  // The factory makes the controller that takes a cut's objects away after its paste.
  TMPCtrlFactory factory;
  TQRBEditClipboard clipboard{&factory, nullptr};
};

TEST(Ctrlfaderchs, TheLimitCountsTheChannelsOfTheWholeDevice) {
  FaderChsScope s;
  ASSERT_NE(s.mixer, nullptr);
  Mpd_ns::IVirtualMixer* second = s.device->AddVirtualMixer();
  ASSERT_NE(second, nullptr);
  auto controller = s.Controller(s.mixer);
  const std::int32_t maximum = controller->GetMaxFaderChannels();
  // The first row below fills to max - 2 in unsigned arithmetic. A maximum above 3 keeps that
  // value from wrapping and leaves it above the single channel added beforehand.
  ASSERT_GT(maximum, 3);
  EXPECT_EQ(controller->GetMixer(), s.mixer);
  const std::uint32_t max = static_cast<std::uint32_t>(maximum);

  // One channel of this mixer on the clipboard and one selected for Insert.
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  // The add leaves its new channel selected, which is what action 3 then copies to the clipboard.
  ASSERT_EQ(controller->GetSelectedCount(), 1u);
  ASSERT_TRUE(controller->ExecuteAction(3, nullptr));
  ASSERT_EQ(s.clipboard.GetCount(), 1u);

  // One add flag serves both actions 1 and 2, since each needs one free place. With a maximum of 8
  // the rows are 6, 7 and 8 channels: at 7 the single copied channel still fits, at 8 nothing
  // does.
  struct Row {
    std::uint32_t count;
    bool add, paste;
  };
  // The other mixer's channels fill the device.
  for (const Row& row : {Row{max - 2, true, true}, Row{max - 1, true, true}, Row{max, false, false}}) {
    // The rows must stand in rising order, because FillTo cannot take channels away again.
    s.FillTo(second, row.count);
    ASSERT_EQ(s.DeviceCount(), row.count);
    s.clipboard.Changed();
    EXPECT_EQ(controller->IsActionEnabled(1), row.add) << row.count;
    EXPECT_EQ(controller->IsActionEnabled(2), row.add) << row.count;
    EXPECT_EQ(controller->IsActionEnabled(4), row.paste) << row.count;
  }
  // At the maximum the handler that still runs says so once the addresses were free, and adds
  // nothing.
  QrbTest::MessageBoxRecorder boxes;
  // Action 1 is disabled at this count, so the handler is called directly to reach the check it
  // makes itself.
  controller->OnAdd(nullptr);
  // Comparing the whole vector demands exactly one box; a second message after the first would
  // fail here too.
  EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kMsgMaxFaderChs});
  EXPECT_EQ(boxes.texts.at(0), L"Maximum number of Fader channels reached.");
  EXPECT_EQ(s.DeviceCount(), max);
}

// Two controllers, one per mixer, share the scope's clipboard: the first copies or cuts, the
// second pastes. Filling goes through the second mixer, so the channels at indices 0 to 2 of the
// first stay put.
TEST(Ctrlfaderchs, PasteTakesNoMoreChannelsThanThereArePlacesAndACutMovesWithinItsList) {
  FaderChsScope s;
  ASSERT_NE(s.mixer, nullptr);
  Mpd_ns::IVirtualMixer* second = s.device->AddVirtualMixer();
  ASSERT_NE(second, nullptr);
  auto controller = s.Controller(s.mixer);
  auto other = s.Controller(second);
  const std::uint32_t max = static_cast<std::uint32_t>(controller->GetMaxFaderChannels());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  controller->SelectIndices({0, 1, 2}, true, false);
  ASSERT_EQ(controller->GetSelectedCount(), 3u);
  ASSERT_TRUE(controller->ExecuteAction(3, nullptr));
  ASSERT_EQ(s.clipboard.GetCount(), 3u);
  s.FillTo(second, max - 2);
  s.clipboard.Changed();
  // A paste that does not fit whole is disabled; it is not cut down to the two channels that would
  // fit.
  EXPECT_FALSE(other->IsActionEnabled(4)) << "three channels into two free places";
  s.FillTo(second, max - 3);  // no change: the count only grows
  // Two on the clipboard fit the two places.
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  controller->SelectByIndex(1);
  ASSERT_EQ(controller->GetSelectedCount(), 2u);
  ASSERT_TRUE(controller->ExecuteAction(3, nullptr));
  EXPECT_TRUE(other->IsActionEnabled(4));
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(other->ExecuteAction(4, nullptr));
  EXPECT_EQ(s.DeviceCount(), max);
  EXPECT_EQ(s.Steps(), steps + 1) << "the paste is one step";
  s.app.Undo()->Undo();
  // One undo takes both pasted channels away, which also leaves two free places for the cut that
  // follows.
  EXPECT_EQ(s.DeviceCount(), max - 2);

  // A cut pasted into its own list moves the channel: the count stays, one undo step.
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  ASSERT_TRUE(controller->ExecuteAction(5, nullptr));
  EXPECT_EQ(s.clipboard.GetMode(), 5u);
  EXPECT_TRUE(controller->IsActionEnabled(4));
  // The cut channel may go to the other mixer's list as well, so a cut is not tied to the list it
  // came from.
  EXPECT_TRUE(other->IsActionEnabled(4));
  const std::uint32_t beforeMove = s.DeviceCount();
  const std::size_t stepsBeforeMove = s.Steps();
  ASSERT_TRUE(controller->ExecuteAction(4, nullptr));
  // If the paste added the channel without taking away the cut one, the count would be one higher
  // here.
  EXPECT_EQ(s.DeviceCount(), beforeMove) << "a cut and paste is a move";
  // The insertion and the removal share one step. With two steps, the single undo below would
  // leave the list half moved.
  EXPECT_EQ(s.Steps(), stepsBeforeMove + 1);
  s.app.Undo()->Undo();
  EXPECT_EQ(s.DeviceCount(), beforeMove);
}

TEST(Ctrlfaderchs, AddAndInsertRefuseInTheirOrderWithTheirMessages) {
  FaderChsScope s;
  ASSERT_NE(s.mixer, nullptr);
  auto controller = s.Controller(s.mixer);
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  // This call makes sure the wrapper exists; without it the dereference on the next line could
  // meet a null pointer.
  ASSERT_NE(controller->FindAllocProvider(), nullptr);
  QrbTest::ScriptedAllocProvider& provider = *controller->scripted;
  struct Row {
    const char* what;
    bool logicFree, potFree;
    std::uint32_t code;
  };
  // The middle row settles the order: with both kinds of address missing, only the logic address
  // message appears, so that check comes before the pot check.
  const Row rows[] = {
      {"no logic addresses", false, true, kNoLogicAddress},
      {"no logic and no pot addresses", false, false, kNoLogicAddress},
      {"no pot addresses", true, false, kMsgNoPotAddress},
  };
  for (bool insert : {false, true})
    for (const Row& row : rows) {
      provider.logicFree = row.logicFree;
      provider.potFree = row.potFree;
      controller->ClearSelection(true);
      // Insert is given a selected channel in each round, so both handlers meet the same starting
      // state and only the provider's flags decide the outcome.
      controller->SelectByIndex(0);
      const std::uint32_t before = s.DeviceCount();
      // A new recorder for each round keeps the codes of earlier refusals out of the comparison.
      QrbTest::MessageBoxRecorder boxes;
      if (insert) controller->OnInsert(nullptr);
      else controller->OnAdd(nullptr);
      EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{row.code}) << row.what << (insert ? " (Insert)" : "");
      EXPECT_EQ(s.DeviceCount(), before) << row.what;
    }
  EXPECT_EQ(std::wstring(L"This object cannot be inserted. There are no more logic addresses available."),
            [&] {
              provider.logicFree = false;
              QrbTest::MessageBoxRecorder boxes;
              controller->OnAdd(nullptr);
              // The guard turns a missing box into a failed comparison instead of an index past
              // the end of texts.
              return boxes.texts.empty() ? std::wstring() : boxes.texts[0];
            }());
  provider.logicFree = provider.potFree = true;
  QrbTest::MessageBoxRecorder boxes;
  controller->OnAdd(nullptr);
  EXPECT_TRUE(boxes.codes.empty());
  // The element count includes the drop row, so 3 - 1 = 2: the channel added at the start and the
  // one added just now. None of the refused calls left a channel behind.
  EXPECT_EQ(controller->GetElementCount(nullptr, false, false) - 1, 2u) << "beside the drop row";
}

TEST(Ctrlfaderchs, EachAddInsertRemoveAndSortIsOneStepThatUndoes) {
  FaderChsScope s;
  ASSERT_NE(s.mixer, nullptr);
  auto controller = s.Controller(s.mixer);
  // The names are read from the mixer's own list and not from the controller, so they show the
  // state after an undo even before the controller has refreshed its rows.
  auto names = [&] {
    std::vector<std::wstring> shown;
    for (std::int32_t i = 0; i < s.mixer->GetFaderChannels()->GetCount(); ++i)
      shown.push_back(s.mixer->GetFaderChannels()->GetItem(i)->GetName());
    return shown;
  };
  const std::size_t start = s.Steps();
  controller->OnAdd(nullptr);
  controller->OnAdd(nullptr);
  EXPECT_EQ(s.Steps(), start + 2);
  EXPECT_EQ(s.LastStep(), L"Add Fader Channel");
  const std::vector<std::wstring> two = names();
  ASSERT_EQ(two.size(), 2u);
  // The later checks tell channels apart by name alone, so they would prove nothing about
  // positions if two names were equal.
  EXPECT_NE(two[0], two[1]);

  // Insert after the first: the new channel stands second, in one step.
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  controller->OnInsert(nullptr);
  EXPECT_EQ(s.Steps(), start + 3);
  EXPECT_EQ(s.LastStep(), L"Insert Fader Channel");
  const std::vector<std::wstring> three = names();
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0], two[0]);
  EXPECT_EQ(three[2], two[1]);
  EXPECT_EQ(controller->GetSelectedIndex(), 1) << "the inserted channel stays selected";

  // Insert without a selection appends.
  controller->ClearSelection(true);
  controller->OnInsert(nullptr);
  EXPECT_EQ(names().size(), 4u);
  // The former last channel still stands at index 2, so the fourth one must have gone to index 3.
  EXPECT_EQ(names()[2], two[1]);
  s.app.Undo()->Undo();
  EXPECT_EQ(names(), three);

  // Remove one.
  controller->ClearSelection(true);
  controller->SelectByIndex(2);
  ASSERT_TRUE(controller->IsActionEnabled(7));
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  // The undone insert no longer counts: two adds and one insert make start + 3, and the removal
  // brings it to start + 4.
  EXPECT_EQ(s.Steps(), start + 4);
  EXPECT_EQ(names(), (std::vector<std::wstring>{three[0], three[1]}));

  // Sorting descending by name, enabled with channels only.
  EXPECT_TRUE(controller->IsActionEnabled(57));
  ASSERT_TRUE(controller->ExecuteAction(57, nullptr));
  EXPECT_EQ(s.Steps(), start + 5);
  s.app.Undo()->Undo();
  EXPECT_EQ(names(), (std::vector<std::wstring>{three[0], three[1]}));

  // Every step back to the start.
  for (int i = 0; i < 4; ++i) s.app.Undo()->Undo();
  // After the sort was undone four steps remain, and the loop takes back the removal, the insert
  // and the two adds in that order.
  EXPECT_TRUE(names().empty());
  // The undo ran on the application's list, not through the controller, so its rows are rebuilt
  // before it is asked about sorting.
  controller->UpdateObjectsList();
  EXPECT_FALSE(controller->IsActionEnabled(56)) << "nothing to sort";
}

// A canvas that records what is drawn on it.
class RecordingCanvas : public IElementCanvas {
 public:
  std::uint32_t GetPenColor() override { return 0; }
  void SetPenColor(std::uint32_t) override {}
  std::uint32_t GetBrushColor() override { return 0; }
  void SetBrushColor(std::uint32_t) override {}
  std::uint32_t GetFontColor() override { return 0; }
  void SetFontColor(std::uint32_t) override {}
  void Rectangle(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  // A fixed height makes text positions independent of the fonts on the machine.
  std::int32_t TextHeight(const std::wstring&) override { return 13; }
  void TextOut(std::int32_t x, std::int32_t y, const std::wstring& text) override {
    outs.push_back({x, y, text});
  }
  struct Out {
    std::int32_t x, y;
    std::wstring text;
  };
  std::vector<Out> outs;
};

TEST(Ctrlfaderchs, TheColumnsTheCaptionAndThePageBreakRows) {
  FaderChsScope s;
  ASSERT_NE(s.mixer, nullptr);
  auto controller = s.Controller(s.mixer);
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  Bo_ns::IQRBEditObject* element = controller->GetElementAt(nullptr, 0);
  // Rows are handed out through the general edit interface, so the cast also proves that index 0
  // holds a channel and not the drop row.
  auto* channel = dynamic_cast<Mpd_ns::IFaderCh*>(element);
  ASSERT_NE(channel, nullptr);
  Mpd_ns::IMPObject* object = channel->AsMPO();
  EXPECT_EQ(controller->GetElementText(element, 0), std::to_wstring(object->AsBO()->GetID()));
  EXPECT_EQ(controller->GetElementText(element, 1), element->GetName());
  EXPECT_FALSE(controller->GetElementText(element, 2).empty()) << "the unassigned source's text";
  EXPECT_EQ(controller->GetElementText(element, 4), L"");
  // The picked property: column 1 of the model's table is the stereo mark.
  controller->SetPickedProperty(1, L"Stereo");
  EXPECT_EQ(controller->GetElementText(element, 3), L"");
  object->AsPM()->SetPropertyUInt8(L"Stereo", 1);
  EXPECT_EQ(controller->GetElementText(element, 3), L"Stereo");
  controller->SetPickedProperty(41, L"");
  // Stereo is still 1 here, so the empty cell shows that column 3 follows the picked property and
  // not the last mark it displayed.
  EXPECT_EQ(controller->GetElementText(element, 3), L"");

  // The drop row after the channel shows its own text in column 1 only.
  ASSERT_EQ(controller->GetElementCount(nullptr, false, false), 2u);
  Bo_ns::IQRBEditObject* drop = controller->GetElementAt(nullptr, 1);
  EXPECT_EQ(controller->GetElementText(drop, 1), L"Drop here to Add new Fader Channel ...");
  EXPECT_EQ(controller->GetElementText(drop, 0), L"");

  std::int32_t height = 0;
  controller->GetNodeHeight(element, height);
  EXPECT_EQ(height, 18);
  object->AsPM()->SetPropertyUInt8(L"Pagebreak", 1);
  controller->GetNodeHeight(element, height);
  // The page break doubles the row from 18 to 36 pixels.
  EXPECT_EQ(height, 36);
  RecordingCanvas canvas;
  const TECRect rect{10, 0, 110, 36};
  for (std::int32_t column : {0, 1, 3}) {
    // The flag is passed by reference and has to be true again for each column. Column 0 leaves it
    // so; columns 1 and 3 clear it and draw their own text, which gives the two recorded outputs.
    bool defaultDraw = true;
    controller->DoDrawElement(element, &canvas, column, L"text", rect, defaultDraw);
    EXPECT_EQ(defaultDraw, column == 0) << column;
  }
  ASSERT_EQ(canvas.outs.size(), 2u);
  EXPECT_EQ(canvas.outs[0].x, 10);
  // The rectangle ends at 36, and 36 - 17 = 19, just below the middle of the row at 18.
  EXPECT_EQ(canvas.outs[0].y, 19) << "17 pixels above the bottom: the lower half of the row";

  const std::wstring caption = controller->GetCaption();
  EXPECT_NE(caption.find(L"Mixer 1 Fader Channel Configuration"), std::wstring::npos) << caption.size();
  // A find result of 0 means the caption begins with the device type and an opening quote, not
  // merely that it contains them.
  EXPECT_EQ(caption.find(s.device->GetDeviceTypeText() + L" \""), 0u);
  controller->SetContext(nullptr, true, nullptr);
  EXPECT_EQ(controller->GetCaption(), L"Fader Channel Configuration (context object invalid)");
  EXPECT_FALSE(controller->IsActionEnabled(1));
  EXPECT_FALSE(controller->IsActionEnabled(4));
  EXPECT_TRUE(controller->IsActionEnabled(53));
}

TEST(Ctrlfaderchs, TheFactoryMakesItAndAChannelLeadsToItsMixersList) {
  FaderChsScope s;
  ASSERT_NE(s.mixer, nullptr);
  TMPCtrlFactory factory;
  IQRBEditController* made = factory.CreateControllerByKind(nullptr, kCtrlTypeFaderChs, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetControllerTypeID(), kCtrlTypeFaderChs);
  // The test owns the controller it received and deletes it through the base class, to which the
  // interface pointer must first be cast.
  delete dynamic_cast<TQRBEditControllerBase*>(made);
  Mpd_ns::IFaderCh* channel = s.mixer->InsertFaderChannel(-1);
  ASSERT_NE(channel, nullptr);
  Bo_ns::IBlockObject* list = s.mixer->GetFaderChannels()->AsBO();
  EXPECT_EQ(FaderChsContextOf(channel->AsMPO()->AsBO()), list);
  EXPECT_EQ(FaderChsContextOf(list), list);
  EXPECT_EQ(FaderChsContextOf(s.mixer->AsBO()), list);
  // A device can hold several mixers, each with its own list, so it leads to no single one and the
  // answer is null.
  EXPECT_EQ(FaderChsContextOf(s.device->AsMPO()->AsBO()), nullptr);
}

}  // namespace
