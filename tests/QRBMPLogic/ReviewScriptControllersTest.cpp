// The scripts list, the Lua script editor and the trigger table checked from their interfaces on
// network devices of the built-in sample database: the rating of answers and the test text, a
// verification of several scripts (lengths at the limit, a failed run, an empty answer, one undo
// step), numbering and limits of the list, the Lua script's edited text, its Save and its kept
// unsaved text, and the trigger rows, double clicks and logic IDs dropped from either device.
#include <gtest/gtest.h>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif

#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/ECText.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/ScriptLUA.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPLogic/Ctrlscript.h"
#include "QRBMPLogic/Ctrlscriptlua.h"
#include "QRBMPLogic/Ctrlscriptluatrigger.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/AppMessageTable.h"
#include "services/MessageWindow.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

// World shared by the tests: a running application with two sample network devices, and helpers
// that reach their scripts and build controllers on them. The controllers receive pointers to the
// clipboard and the undo manager held here, so a test declares the world first; locals are
// destroyed in reverse order and the controllers go before it.
struct ReviewScriptsWorld {
  ReviewScriptsWorld() {
#if QRB_MPLOGIC_CONTROL_TYPES
    Qrb_ctrls::RegisterControlTypes();
#endif
    RegisterModelParamTypes();
    // Both devices are added inside one named edit, so the undo stack is not empty when a test
    // starts. The tests therefore compare GetStepCount() with a value read just before the action,
    // not with a fixed number.
    app.Undo()->BeginEdit();
    hall = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    studio = QrbTest::AddSampleNetDevice(*app.Manager(), L"Studio");
    app.Undo()->EndEdit(L"Add devices");
    Qrbinfo_ns::InfoFormatter().SetInteractive(true);
    Qrbapp::RegisterAppMessageTable(L"");
  }
  // Overrides a named device constant by inserting a label and value pair into the device's
  // override values. The tests call it before they build a controller for that device, so the
  // limit is in place when the controller is asked for it.
  static void Constant(Mpd_ns::IBaseDevice* on, const wchar_t* name, std::int32_t value) {
    Mpd_ns::IMPObject* item = on->GetOverrideValues()->InsertNewObject(-1);
    item->AsPM()->SetPropertyText(L"Label", name);
    item->AsPM()->SetPropertyInt32(L"Value", value);
  }
  static Bo_ns::IBOBaseVector* Scripts(Mpd_ns::IBaseDevice* on) { return on->GetLogic()->GetScripts(); }
  // Gives null when the device's logic is not a TLogic or its Lua script not a TScriptLUA, so a
  // test asserts the result before using it.
  static Mpd_ns::TScriptLUA* Lua(Mpd_ns::IBaseDevice* on) {
    auto* logic = dynamic_cast<Mpd_ns::TLogic*>(on->GetLogic());
    return logic ? dynamic_cast<Mpd_ns::TScriptLUA*>(logic->GetScriptLUA()) : nullptr;
  }
  // Builds a controller ready for editing, with the context set after the edit mode and the undo
  // manager last. All controllers of one world get the same clipboard, which lets a script copied
  // in one list be pasted in another. The context may be null, as for the trigger table, which
  // takes its rows from a master afterwards.
  template <typename C>
  std::unique_ptr<C> Make(Bo_ns::IBlockObject* context, TQRBEditCtrlBaseInit* init = nullptr) {
    auto controller = std::make_unique<C>(nullptr, init);
    controller->Initialize();
    controller->SetEditClipboard(&clipboard);
    controller->SetEditMode(cmEdit);
    controller->SetContext(context, true, nullptr);
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  std::unique_ptr<TEditControllerScript> List(Mpd_ns::IBaseDevice* on, TQRBEditCtrlBaseInit* init = nullptr) {
    return Make<TEditControllerScript>(Scripts(on)->GetBlockObject(), init);
  }
  // Appends a script by going to the data directly, without a controller, so the number must be
  // set here too. The assertion leaves just this helper when it fails, not the calling test.
  static void AddScriptText(Mpd_ns::IBaseDevice* on, const std::wstring& text) {
    auto* made = dynamic_cast<Mpd_ns::IMPObject*>(Scripts(on)->InsertNew(-1));
    ASSERT_NE(made, nullptr);
    // The size is read after the insertion, so it already counts the new script: the first one in
    // an empty list gets ID 1, the second ID 2.
    made->AsBO()->SetID(Scripts(on)->Size(), 0);
    made->AsPM()->SetPropertyText(L"Script", text);
  }

  // Declared first, so it is destroyed last, after the clipboard. The device pointers below are
  // plain pointers that this struct does not delete.
  QrbTest::RunningApp app;
  TQRBEditClipboard clipboard{nullptr, nullptr};
  Mpd_ns::IBaseDevice* hall = nullptr;
  Mpd_ns::IBaseDevice* studio = nullptr;
};

// Gives null when the element at the row is not an IMPObject, because the dynamic_cast then fails.
Bo_ns::IQRBPropertyManager* ReviewRowPM(TQRBEditControllerBase& controller, std::uint32_t row) {
  auto* model = dynamic_cast<Mpd_ns::IMPObject*>(controller.GetElementAt(nullptr, row));
  return model ? model->AsPM() : nullptr;
}

// Replaces the selection by the given rows and stops at the first row the controller refuses. The
// final count also catches a controller that drops earlier rows while adding later ones, which the
// single Select results would not show.
bool ReviewSelectRows(TQRBEditControllerBase& controller, const std::vector<std::uint32_t>& rows) {
  controller.ClearSelection(true);
  for (std::uint32_t row : rows)
    if (!controller.Select(controller.GetElementAt(nullptr, row), true)) return false;
  return controller.GetSelectedCount() == rows.size();
}

// The static_cast checks nothing at run time, so the interface ID asked for and the type cast to
// must stay a matching pair.
IQRBEC_Text* ReviewTextOf(TEditControllerScriptLUA& editor) {
  return static_cast<IQRBEC_Text*>(editor.GetInterface(IID_IQRBEC_Text));
}

// Registers a window of its own for three application messages and records what arrives. It keeps
// a reference to the application and unregisters in its destructor, so it must be destroyed before
// the application is.
struct ReviewTriggerMessages {
  explicit ReviewTriggerMessages(QrbTest::RunningApp& app) : app_(app) {
    for (std::uint32_t message : {1127u, 1128u, 1141u})
      EXPECT_TRUE(app.App().SetMessageDispatching(message, window.Handle(), true, true));
  }
  // A destructor's body runs before the members are destroyed, so the window handle is still valid
  // when it is unregistered.
  ~ReviewTriggerMessages() { app_.App().SetMessageDispatching(0, window.Handle(), false, false); }
  // The two vectors run in parallel: entry i of one belongs to entry i of the other. They stand
  // before the window because its callback writes to them; in this order they exist before the
  // window is made and are destroyed after it.
  std::vector<std::uint32_t> sent;
  std::vector<std::wstring> dropProperties;
  Qrbapp::MessageWindow window{[this](std::uint32_t message, Platform::WParam wParam, Platform::LParam) {
    std::wstring property;
    // Message 1128 is the one whose first parameter is read as a drag object; for the others the
    // property stays empty. The text is copied out during the call, so the record does not depend
    // on how long the drag object lives.
    if (message == 1128)
      if (auto* params = reinterpret_cast<TQRBEditCtrlDragObject*>(wParam)) property = params->GetParamStr(L"DropProperty");
    sent.push_back(message);
    dropProperties.push_back(property);
    return Platform::LResult{0};
  }};

 private:
  QrbTest::RunningApp& app_;
};

}  // namespace

// The table fixes which word wins: a parse or fatal error (2) beats a warning (1), a warning beats
// OK (0), and a text with none of these words rates 3, as does an empty one. "warning then fatal
// error then OK" holds all three and must give 2, wherever the words stand.
TEST(ReviewScriptRating, KeywordsRateInAnyCaseAndTheTestTextIsEightBitWithBlanksForCR) {
  const struct {
    const wchar_t* answer;
    std::int32_t rating;
  } cases[] = {
      {L"OK", 0},
      {L"Content-type: text/html\n\nOK", 0},
      {L"warning: x", 1},
      {L"PHP WaRnInG: y\nOK", 1},
      {L"WARNING ... PARSE ERROR", 2},
      {L"parse error, unexpected '}'", 2},
      {L"Fatal Error: z", 2},
      {L"warning then fatal error then OK", 2},
      {L"", 3},
      {L"xyz", 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TEditControllerScript::RateAnswer(c.answer), c.rating) << "answer: \"" << Platform::ToUtf8(c.answer) << "\"";

  // The wrapper is written out here in full rather than taken from the controller, so a change to
  // the text placed around a script makes the test fail.
  const std::string head = "<?php\nfunction qrb_test_function()\n{\n";
  const std::string tail = "\n error_log(\"OK\", 0);\n}\n?>";
  // A CR turns into one blank and an LF stays, so the length does not change: the six characters
  // of "a\r\nb\r\n" give the six bytes of "a \nb \n".
  const struct {
    const wchar_t* script;
    std::string body;
  } texts[] = {
      {L"echo 1;", "echo 1;"},
      {L"a\r\nb\r\n", "a \nb \n"},
      {L"a\rb", "a b"},
      {L"", ""},
      // One byte for a character of the 8-bit range.
      {L"x=\u00e9;", "x=\xe9;"},
  };
  for (const auto& t : texts)
    EXPECT_EQ(TEditControllerScript::BuildTestText(t.script), head + t.body + tail) << Platform::ToUtf8(t.script);
}

// The callbacks of the init object play the device, so no connection is needed. They capture local
// variables by reference; those are declared before the list and so outlive it.
TEST(ReviewScriptVerify, EverySelectedScriptIsRatedAndOneFailureStopsNoOther) {
  ReviewScriptsWorld w;
  w.Constant(w.hall, L"RESOURCE.MAX_SCRIPT_LENGTH", 6);
  QrbTest::MessageBoxRecorder boxes;
  std::vector<std::string> sent;
  int begins = 0;
  int ends = 0;
  TQRBEditCtrlInitScript init;
  // Returning true lets the verification go on. The counters show later that begin and end are
  // called once for the whole run, not once for each script.
  init.OnVerifyBegin = [&](TEditControllerScript*, std::wstring&) {
    ++begins;
    return true;
  };
  init.OnVerifyEnd = [&](TEditControllerScript*) { ++ends; };
  // Each script's text says what the device answers.
  init.OnVerifyRun = [&](TEditControllerScript*, const std::string& text, std::wstring& answer) {
    // Recorded before the branches, so a run that fails is counted as sent too.
    sent.push_back(text);
    // The search covers the wrapped text, not just the script. The words used as keys must
    // therefore not occur in the wrapper, or each script would take the same branch.
    if (text.find("fail") != std::string::npos) {
      answer = L"Could not send script to device";
      return false;
    }
    // The run itself succeeds here but brings no text. The list must treat this as a failure of
    // its own kind, with another status than a failed run.
    if (text.find("empty") != std::string::npos) {
      answer = L"";
      return true;
    }
    if (text.find("warn") != std::string::npos) {
      answer = L"Warning: careful";
      return true;
    }
    answer = L"OK";
    return true;
  };
  // 6 characters (the maximum: refused), 5 (sent), a failed run, an empty answer, a warning.
  for (const wchar_t* text : {L"ok1234", L"ok123", L"fail", L"empty", L"warn"}) w.AddScriptText(w.hall, text);
  auto list = w.List(w.hall, &init);
  ASSERT_EQ(list->GetMaxScriptLength(), 6u);
  ASSERT_EQ(list->GetElementCount(nullptr, false, false), 5u);
  // "Verify (QRB)" first marks all tested, so that the verification must clear the failed ones.
  ASSERT_TRUE(ReviewSelectRows(*list, {0, 1, 2, 3, 4}));
  ASSERT_TRUE(list->IsActionEnabled(kActionScriptVerifyOverride));
  list->OnVerifyOverride(nullptr);
  for (std::uint32_t i = 0; i < 5; ++i) ASSERT_EQ(ReviewRowPM(*list, i)->GetPropertyUInt8(L"Tested", true), 1) << i;

  // Read after the override has made its own change, so the difference checked below belongs to
  // the verification alone.
  const std::size_t steps = w.app.Undo()->GetStepCount();
  ASSERT_TRUE(list->IsActionEnabled(kActionScriptVerify));
  list->OnVerify(nullptr);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 1);
  // Failures are reported in the rows' "Status" text; no message box may stop a run over several
  // scripts.
  EXPECT_TRUE(boxes.codes.empty());
  ASSERT_EQ(sent.size(), 4u) << "the script of the maximum length is not sent, all others are";
  EXPECT_EQ(sent[0], TEditControllerScript::BuildTestText(L"ok123"));
  // What each row must show after the run. A warning still counts as tested, while the script that
  // is too long, the failed run and the empty answer do not. Image 1 in column 2 goes with a
  // failed row and image 0 with a tested one; column 0 has no image, hence -1.
  const struct {
    std::uint8_t tested;
    const wchar_t* status;
    std::int32_t image;
  } expected[] = {
      {0, L"Script exeeds maximum size of 6 bytes!", 1},
      {1, L"OK", 0},
      {0, L"Could not send script to device", 1},
      {0, L"Device returned no result", 1},
      {1, L"Warning: careful", 0},
  };
  for (std::uint32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ReviewRowPM(*list, i)->GetPropertyUInt8(L"Tested", true), expected[i].tested);
    EXPECT_EQ(ReviewRowPM(*list, i)->GetPropertyText(L"Status", nullptr, L""), expected[i].status);
    EXPECT_EQ(list->GetImageIndex(list->GetElementAt(nullptr, i), 2), expected[i].image);
    EXPECT_EQ(list->GetImageIndex(list->GetElementAt(nullptr, i), 0), -1);
  }
  ASSERT_EQ(w.app.Undo()->GetStepCount(), steps + 1);
  EXPECT_EQ(w.app.Undo()->GetLastUndoStep()->GetName(), L"Verify Script");
  // Undone as one: every "Tested" back ("Status" is a run-time text of the last run).
  w.app.Undo()->Undo();
  // Rows 0, 2 and 3 return from 0 to 1, the value the override gave them. Rows 1 and 4 had 1
  // before and after the run, so the first three are what proves the undo.
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(ReviewRowPM(*list, i)->GetPropertyUInt8(L"Tested", true), 1) << i;
  // Nothing selected: Verify is off.
  list->ClearSelection(true);
  EXPECT_FALSE(list->IsActionEnabled(kActionScriptVerify));
  EXPECT_FALSE(list->IsActionEnabled(kActionScriptVerifyOverride));
}

TEST(ReviewScriptList, NumberedFromOneAfterRemovalAndPasteAndKeptBelowTheLimit) {
  ReviewScriptsWorld w;
  // Just the hall gets a limit of its own; the studio shows the default of 100 and serves as the
  // source of the copied scripts.
  w.Constant(w.hall, L"RESOURCE.MAX_SCRIPTS", 2);
  QrbTest::MessageBoxRecorder boxes;
  auto list = w.List(w.hall);
  auto other = w.List(w.studio);
  ASSERT_EQ(list->GetMaxScripts(), 2u);
  ASSERT_EQ(other->GetMaxScripts(), 100u);
  // Actions are given by number in this test: 1 adds a script, 3 copies the selected ones, 4
  // pastes and 7 removes the selected ones.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(other->ExecuteAction(1, nullptr));
  ASSERT_EQ(w.Scripts(w.studio)->Size(), 3u);
  // The middle one removed: the rest numbered 1 and 2, as the first column shows.
  ASSERT_TRUE(ReviewSelectRows(*other, {1}));
  ASSERT_TRUE(other->ExecuteAction(7, nullptr));
  ASSERT_EQ(w.Scripts(w.studio)->Size(), 2u);
  // Of the scripts 1, 2 and 3 the second is gone, so the former 3 must now be 2. The ID is one
  // more than the index, and column 0 must show the same number.
  for (std::uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(w.Scripts(w.studio)->GetByIndex(i)->GetID(), i + 1);
    EXPECT_EQ(other->GetElementText(other->GetElementAt(nullptr, i), 0), std::to_wstring(i + 1));
    EXPECT_EQ(other->GetElementText(other->GetElementAt(nullptr, i), 3), L"");
  }

  // One script in the hall leaves one place: two copied are refused, one is taken, numbered 2.
  ASSERT_TRUE(list->ExecuteAction(1, nullptr));
  ASSERT_TRUE(ReviewSelectRows(*other, {0, 1}));
  ASSERT_TRUE(other->ExecuteAction(3, nullptr));
  // A paste is all or nothing: one script present and two copied make 3, above the limit of 2, so
  // the action is off instead of taking just the first. With one copied the sum is 2, which still
  // fits.
  EXPECT_FALSE(list->IsActionEnabled(4));
  ASSERT_TRUE(ReviewSelectRows(*other, {1}));
  ASSERT_TRUE(other->ExecuteAction(3, nullptr));
  ASSERT_TRUE(list->IsActionEnabled(4));
  ASSERT_TRUE(list->ExecuteAction(4, nullptr));
  ASSERT_EQ(w.Scripts(w.hall)->Size(), 2u);
  EXPECT_EQ(w.Scripts(w.hall)->GetByIndex(0)->GetID(), 1u);
  EXPECT_EQ(w.Scripts(w.hall)->GetByIndex(1)->GetID(), 2u);
  // Full: Add and Paste off; a direct Add shows the message with its text and adds nothing.
  EXPECT_FALSE(list->IsActionEnabled(1));
  EXPECT_FALSE(list->IsActionEnabled(4));
  // The recorder has been collecting since the start of the test; emptied here, it holds just the
  // boxes of the direct call.
  boxes.codes.clear();
  boxes.texts.clear();
  // Calling the handler directly goes past the disabled action, so this shows that the handler
  // checks the limit itself.
  list->OnAdd(nullptr);
  // An assertion that ends the test, because the next line reads the first text and needs it to
  // exist.
  ASSERT_EQ(boxes.codes, std::vector<std::uint32_t>{kMsgMaxScripts});
  EXPECT_NE(boxes.texts[0].find(L"Maximum of Script count reached."), std::wstring::npos) << Platform::ToUtf8(boxes.texts[0]);
  EXPECT_EQ(w.Scripts(w.hall)->Size(), 2u);
  // Undo of the paste frees the place again.
  w.app.Undo()->Undo();
  // The size falls to 1 only if the paste was the latest step, so this also shows that the refused
  // Add left no step behind.
  EXPECT_EQ(w.Scripts(w.hall)->Size(), 1u);
  EXPECT_TRUE(list->IsActionEnabled(1));
}

TEST(ReviewScriptLuaEditor, AKeptTextOpensModifiedAndSaveWritesItAsOneStep) {
  ReviewScriptsWorld w;
  Mpd_ns::TScriptLUA* script = w.Lua(w.hall);
  ASSERT_NE(script, nullptr);
  // Read before anything is changed, to compare with after the undo.
  const std::wstring saved = script->GetPropertyText(L"Script", nullptr, L"");
  const std::wstring kept = L"function kept() end\n";
  // "ScriptTmp" holds text that was typed but not saved. It must be set before the editor is made,
  // because the editor takes it up when it gets its context.
  script->SetPropertyText(L"ScriptTmp", kept);
  auto editor = w.Make<TEditControllerScriptLUA>(script);
  IQRBEC_Text* text = ReviewTextOf(*editor);
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(editor->IsModified());
  // Index 0 gives the edited text. Index 1, used further down, gives the parser's message and is
  // empty when the text parses.
  EXPECT_EQ(text->GetText(0), kept);
  EXPECT_TRUE(editor->IsActionEnabled(kActionScriptLUASave));
  EXPECT_TRUE(editor->IsActionEnabled(kActionScriptLUASend));
  // Loading another text keeps the flag as it is (never cleared here).
  EXPECT_TRUE(text->SetText(L"-- loading\n", true));
  // The second argument false marks the text as typed, not loaded. It differs from the saved
  // script, so the result, the modified state, is true; it also puts back the text that the save
  // below must write.
  ASSERT_TRUE(text->SetText(kept, false));

  const std::size_t steps = w.app.Undo()->GetStepCount();
  ASSERT_TRUE(editor->ExecuteAction(kActionScriptLUASave, nullptr));
  EXPECT_EQ(script->GetPropertyText(L"Script", nullptr, L""), kept);
  // The save empties the kept text as well. If it stayed, the next editor on this script would
  // open as modified again.
  EXPECT_EQ(script->GetPropertyText(L"ScriptTmp", nullptr, L""), L"");
  EXPECT_FALSE(editor->IsModified());
  EXPECT_FALSE(editor->IsActionEnabled(kActionScriptLUASave));
  EXPECT_EQ(text->GetText(1), L"") << "the saved text parses";
  ASSERT_EQ(w.app.Undo()->GetStepCount(), steps + 1);
  // The save changed two properties, "Script" and "ScriptTmp", in one step, so one undo must bring
  // back both and the unsaved text is not lost.
  w.app.Undo()->Undo();
  EXPECT_EQ(script->GetPropertyText(L"Script", nullptr, L""), saved);
  EXPECT_EQ(script->GetPropertyText(L"ScriptTmp", nullptr, L""), kept);
}

TEST(ReviewScriptLuaEditor, TheSameTextIsNoEditAndAnUnmodifiedEditorKeepsNothing) {
  ReviewScriptsWorld w;
  Mpd_ns::TScriptLUA* script = w.Lua(w.hall);
  ASSERT_NE(script, nullptr);
  const std::wstring saved = L"function same() end\n";
  script->SetPropertyText(L"Script", saved);
  {
    auto editor = w.Make<TEditControllerScriptLUA>(script);
    IQRBEC_Text* text = ReviewTextOf(*editor);
    EXPECT_FALSE(editor->IsModified());
    EXPECT_EQ(text->GetText(0), saved);
    // The saved text typed again is not modified; loading a different one neither.
    EXPECT_FALSE(text->SetText(saved, false));
    EXPECT_FALSE(text->SetText(L"-- other\n", true));
    EXPECT_FALSE(editor->IsActionEnabled(kActionScriptLUASave));
    EXPECT_TRUE(editor->IsActionEnabled(kActionScriptLUASend));
    // Leaving the edit mode is the moment when an unsaved text is kept. The editor now holds "--
    // other\n", which differs from the script but was loaded, so the modified flag decides and not
    // a comparison of the texts.
    editor->SetEditMode(cmOff);
  }
  EXPECT_EQ(script->GetPropertyText(L"ScriptTmp", nullptr, L""), L"");
  {
    auto editor = w.Make<TEditControllerScriptLUA>(script);
    IQRBEC_Text* text = ReviewTextOf(*editor);
    EXPECT_FALSE(editor->IsModified());
    // An emptied editor: modified, but nothing to send.
    EXPECT_TRUE(text->SetText(L"", false));
    // Save follows the modified flag and Send needs a text, so an empty text can be saved but not
    // sent.
    EXPECT_TRUE(editor->IsActionEnabled(kActionScriptLUASave));
    EXPECT_FALSE(editor->IsActionEnabled(kActionScriptLUASend));
    // Saved empty, the script is empty: one step, undone.
    const std::size_t steps = w.app.Undo()->GetStepCount();
    ASSERT_TRUE(editor->ExecuteAction(kActionScriptLUASave, nullptr));
    EXPECT_EQ(script->GetPropertyText(L"Script", nullptr, L""), L"");
    EXPECT_EQ(w.app.Undo()->GetStepCount(), steps + 1);
    // The check above does not end the test. If the save had made no step, an unconditional undo
    // would take back an earlier one and mislead the checks that follow.
    if (w.app.Undo()->GetStepCount() > steps) w.app.Undo()->Undo();
    ASSERT_EQ(script->GetPropertyText(L"Script", nullptr, L""), saved);
    // A text typed and left: kept, "Script" untouched.
    EXPECT_TRUE(text->SetText(L"-- left\n", false));
    // The same switch as in the first block, but now with a typed text: "-- left\n" goes to
    // "ScriptTmp", and the script changes only through a save.
    editor->SetEditMode(cmOff);
    EXPECT_EQ(script->GetPropertyText(L"ScriptTmp", nullptr, L""), L"-- left\n");
    EXPECT_EQ(script->GetPropertyText(L"Script", nullptr, L""), saved);
  }
}

// The path runs from the Lua text through the editor's save, which fills the script's triggers, to
// the table that shows them. Drops then go the other way and change a trigger's logic ID.
TEST(ReviewScriptLuaTriggerTable, RowsDoubleClicksAndLogicIDsDroppedFromEitherDevice) {
  ReviewScriptsWorld w;
  Mpd_ns::TScriptLUA* script = w.Lua(w.hall);
  ASSERT_NE(script, nullptr);
  // Declared before the two controllers, so the recording window is still there while they are
  // destroyed.
  ReviewTriggerMessages messages(w.app);
  auto editor = w.Make<TEditControllerScriptLUA>(script);
  IQRBEC_Text* text = ReviewTextOf(*editor);
  ASSERT_TRUE(text->SetText(L"function on_a() end\n"
                            L"trigger={{id=0, func=on_a}, {id=0, func=on_a, comment=\"noted\"}, {id=0}}\n",
                            false));
  ASSERT_TRUE(editor->ExecuteAction(kActionScriptLUASave, nullptr));
  ASSERT_EQ(script->Triggers().Size(), 3u) << Platform::ToUtf8(text->GetText(1));
  auto triggers = w.Make<TEditControllerScriptLUATrigger>(nullptr);
  // The table was made without a context. It gets its rows from the editor's script, through the
  // master set here and the update that follows.
  triggers->SetContextMaster(editor.get());
  triggers->UpdateContext(editor.get());
  ASSERT_EQ(triggers->GetElementCount(nullptr, false, false), 3u);
  // Column 1 shows the comment if the entry has one, else the function's name, else a fixed text.
  // The three entries cover these cases in the order name, comment, neither.
  const wchar_t* column1[] = {L"on_a", L"noted", L"(unknown function)"};
  for (std::uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(triggers->GetElementText(triggers->GetElementAt(nullptr, i), 0), std::to_wstring(i + 1));
    EXPECT_EQ(triggers->GetElementText(triggers->GetElementAt(nullptr, i), 1), column1[i]);
    EXPECT_EQ(triggers->GetElementText(triggers->GetElementAt(nullptr, i), 3), L"");
  }
  // Nothing selected: no pick; a double click only on the logic column asks for the window.
  triggers->ClearSelection(true);
  EXPECT_FALSE(triggers->IsActionEnabled(kActionTriggerSource));
  ASSERT_TRUE(ReviewSelectRows(*triggers, {0}));
  // Building the controllers and saving may already have sent messages; from here on just the
  // double clicks count.
  messages.sent.clear();
  messages.dropProperties.clear();
  for (std::int32_t column : {0, 1, 3}) triggers->DoDropProperty(0, column);
  EXPECT_TRUE(messages.sent.empty());
  triggers->DoDropProperty(0, 2);
  ASSERT_EQ(messages.sent, std::vector<std::uint32_t>{1128u});
  EXPECT_EQ(messages.dropProperties[0], L"LogicID");

  // A logic function's output from each device dropped on the first trigger.
  const struct {
    Mpd_ns::IBaseDevice* device;
    // True when the source lies in another device than the script. The expected display name is
    // then the one that includes the device.
    bool withDevice;
  } drops[] = {{w.hall, false}, {w.studio, true}};
  for (const auto& d : drops) {
    SCOPED_TRACE(d.withDevice ? "from the other device" : "from the same device");
    auto* function = dynamic_cast<Mpd_ns::TLogicFct*>(d.device->GetLogic()->GetLogicFcts()->InsertNew(-1));
    ASSERT_NE(function, nullptr);
    Mpd_ns::ILogicProviderID* provider = function->GetLogicProvider(0, 0);
    auto* output = provider ? dynamic_cast<Mpd_ns::TLogicID*>(provider->GetFirstLogicID()) : nullptr;
    ASSERT_NE(output, nullptr);
    // A local copy of the output, whose address goes into the drag object. The copy must stay
    // alive while the drag is used, which is why the drag is reset at the end of the pass, before
    // the copy goes out of scope.
    Mpd_ns::TLogicID source(*output);
    ASSERT_TRUE(ReviewSelectRows(*triggers, {0}));
    TQRBEditCtrlDragObject* drag = triggers->CreateActionParams(55, nullptr, false, true);
    ASSERT_NE(drag, nullptr);
    drag->SrcObjects().Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(&source), 0, L""));
    drag->TargetColumn = 2;
    // Writes its answer to drag->Accept, which the checks and the choice of branch below read, so
    // it must run before the drop.
    triggers->CanAcceptDrag(drag);
    // The trigger's logic ID decides; its own device's output it takes.
    auto* held = dynamic_cast<Mpd_ns::TLogicID*>(
        ReviewRowPM(*triggers, 0)->GetPropertyObject(L"LogicID", false));
    ASSERT_NE(held, nullptr);
    // The table must pass on the answer of the trigger's own logic ID. For the other device the
    // test fixes no answer but records it, and then checks the drop that fits it.
    EXPECT_EQ(drag->Accept, held->IsAcceptedFrom(&source, false));
    if (!d.withDevice) {
      EXPECT_TRUE(drag->Accept);
    } else {
      ::testing::Test::RecordProperty("otherDeviceOutputAccepted", drag->Accept ? "yes" : "no");
    }
    if (!drag->Accept) {
      const std::size_t steps = w.app.Undo()->GetStepCount();
      // The drop is called although it was refused: it must hold to the refusal by itself and
      // leave no undo step.
      triggers->DropOwnObjects(drag);
      EXPECT_EQ(w.app.Undo()->GetStepCount(), steps);
    } else {
      const std::size_t steps = w.app.Undo()->GetStepCount();
      EXPECT_TRUE(triggers->DropOwnObjects(drag));
      EXPECT_EQ(w.app.Undo()->GetStepCount(), steps + 1);
      EXPECT_EQ(triggers->GetElementText(triggers->GetElementAt(nullptr, 0), 2),
                source.GetDisplayName(d.withDevice, false));
      if (d.withDevice) {
        // Shows that the two forms of the name differ, so the comparison above would notice a
        // missing device name.
        EXPECT_NE(source.GetDisplayName(true, false), source.GetDisplayName(false, false));
      }
      // Takes the drop back so that the next pass starts from the same trigger; the cell must then
      // no longer show the source's name.
      w.app.Undo()->Undo();
      EXPECT_NE(triggers->GetElementText(triggers->GetElementAt(nullptr, 0), 2),
                source.GetDisplayName(d.withDevice, false));
    }
    drag->Reset();
  }
  // A drag that carries no logic ID changes nothing.
  TQRBEditCtrlDragObject* empty = triggers->CreateActionParams(55, nullptr, false, true);
  // The column is the one that takes a logic ID, so the missing object is the only reason left for
  // a refusal.
  empty->TargetColumn = 2;
  triggers->CanAcceptDrag(empty);
  EXPECT_FALSE(empty->Accept);
  const std::size_t steps = w.app.Undo()->GetStepCount();
  triggers->DropOwnObjects(empty);
  EXPECT_EQ(w.app.Undo()->GetStepCount(), steps);
  empty->Reset();
}
