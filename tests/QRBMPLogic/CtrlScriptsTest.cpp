// The scripts list, the Lua script editor and its trigger table on real network devices of the
// built-in sample database: the factory's classes, the script limits on Add and Paste, the
// verification (the test text, the rating of answers, one undo step, a failed begin), the Lua
// script's edited text through its text interface, Save as one undo step, the unsaved text kept
// in "ScriptTmp", a Send that no device was chosen for, and the triggers' rows, picks and drops.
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
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/AppMessageTable.h"
#include "services/MessageWindow.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

// Runs the script controllers against a live application with two sample network devices and
// checks each result on the controller, in the model's properties and in the undo manager's step
// count. Every test but the one for the answer ratings starts by creating this scope, which owns
// the application and the clipboard. Controllers made by one scope share that clipboard and undo
// manager, so a cut in one list can be judged by another. Tests declare the scope first and their
// controllers after it, so the controllers are destroyed while application and model still exist.
// Step counts are compared with a value read after the setup, because the setup records a step
// itself.
struct ScriptsScope {
  ScriptsScope() {
#if QRB_MPLOGIC_CONTROL_TYPES
    // Compiled only where the build sets QRB_MPLOGIC_CONTROL_TYPES; the include of the declaring
    // header depends on the same condition, so the two have to change together.
    Qrb_ctrls::RegisterControlTypes();
#endif
    RegisterModelParamTypes();
    // Both inserts lie between BeginEdit and EndEdit, so the two devices form one named step and
    // not two.
    app.Undo()->BeginEdit();
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    other = QrbTest::AddSampleNetDevice(*app.Manager(), L"Studio");
    app.Undo()->EndEdit(L"Add devices");
    Qrbinfo_ns::InfoFormatter().SetInteractive(true);
    Qrbapp::RegisterAppMessageTable(L"");
  }
  // Appends a name and value pair to the device's override list. The tests call it before they
  // make the list controller, which then reports the overridden value, such as 3 from
  // GetMaxScripts.
  void Override(Mpd_ns::IBaseDevice* on, const wchar_t* name, std::int32_t value) {
    Mpd_ns::IMPObject* item = on->GetOverrideValues()->InsertNewObject(-1);
    item->AsPM()->SetPropertyText(L"Label", name);
    item->AsPM()->SetPropertyInt32(L"Value", value);
  }
  static Bo_ns::IBOBaseVector* Scripts(Mpd_ns::IBaseDevice* on) { return on->GetLogic()->GetScripts(); }
  // Gives null if the logic or its script is of another class, so callers assert the result before
  // they use it. The script belongs to the device's model and is not deleted here.
  static Mpd_ns::TScriptLUA* Lua(Mpd_ns::IBaseDevice* on) {
    auto* logic = dynamic_cast<Mpd_ns::TLogic*>(on->GetLogic());
    return logic ? dynamic_cast<Mpd_ns::TScriptLUA*>(logic->GetScriptLUA()) : nullptr;
  }

  // Brings a controller up in one fixed order: initialize, clipboard, edit mode, context, undo
  // manager. A null context is allowed and gives a controller without a model, which several tests
  // use for the empty case.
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
  // Adds scripts with texts through the vector.
  static Bo_ns::IQRBPropertyManager* AddScript(Mpd_ns::IBaseDevice* on, const std::wstring& text) {
    auto* made = dynamic_cast<Mpd_ns::IMPObject*>(Scripts(on)->InsertNew(-1));
    if (!made) return nullptr;
    // The size already counts the script just inserted, so the first one gets ID 1 and the fifth
    // ID 5.
    made->AsBO()->SetID(Scripts(on)->Size(), 0);
    made->AsPM()->SetPropertyText(L"Script", text);
    return made->AsPM();
  }

  // As the first member the application is up before the constructor's body runs and is destroyed
  // last, after the clipboard. The two device pointers below only refer to objects of its model.
  QrbTest::RunningApp app;
  TQRBEditClipboard clipboard{nullptr, nullptr};
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IBaseDevice* other = nullptr;
};

// Gives null for a row whose element is no model object. The tests use the result without a check,
// so they may pass only rows that exist.
Bo_ns::IQRBPropertyManager* ScriptRowProperties(TQRBEditControllerBase& controller, std::uint32_t row) {
  auto* model = dynamic_cast<Mpd_ns::IMPObject*>(controller.GetElementAt(nullptr, row));
  return model ? model->AsPM() : nullptr;
}

// Replaces the selection by the given rows. It stops at the first row that cannot be selected and
// leaves the earlier ones selected; the final count also catches rows that were taken but did not
// add to the selection.
bool SelectScriptRows(TQRBEditControllerBase& controller, const std::vector<std::uint32_t>& rows) {
  controller.ClearSelection(true);
  for (std::uint32_t row : rows)
    if (!controller.Select(controller.GetElementAt(nullptr, row), true)) return false;
  return controller.GetSelectedCount() == rows.size();
}

// The messages the trigger table sends to the application window.
struct TriggerAppMessages {
  // The window and the list of received messages are built before this body runs, so the handle is
  // valid when it is registered. The test creates this object after the scope and before its
  // controllers, so that messages sent while a controller is destroyed still arrive.
  explicit TriggerAppMessages(QrbTest::RunningApp& app) : app_(app) {
    for (std::uint32_t message : {1127u, 1128u, 1141u})
      EXPECT_TRUE(app.App().SetMessageDispatching(message, window.Handle(), true, true));
  }
  // Members are destroyed only after this body, so the window still exists while its registration
  // is taken back.
  ~TriggerAppMessages() { app_.App().SetMessageDispatching(0, window.Handle(), false, false); }
  struct Sent {
    std::uint32_t message;
    // Stays empty for messages other than 1128.
    std::wstring dropProperty;
    Platform::LParam lParam;
  };
  std::vector<Sent> sent;
  // Takes wParam as a drag object for 1128 only, since the other messages need not carry one. The
  // parameter is copied to a string at once, so a record does not depend on the drag object after
  // the message returns. The window is declared after the list it writes to and is therefore
  // destroyed before it.
  Qrbapp::MessageWindow window{[this](std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
    std::wstring property;
    if (message == 1128)
      if (auto* params = reinterpret_cast<TQRBEditCtrlDragObject*>(wParam)) property = params->GetParamStr(L"DropProperty");
    sent.push_back({message, property, lParam});
    return Platform::LResult{0};
  }};

 private:
  QrbTest::RunningApp& app_;
};

}  // namespace

TEST(CtrlScripts, TheFactoryMakesTheThreeClassesAndTheScriptActions) {
  ScriptsScope s;
  TMPCtrlFactory factory;
  for (std::uint32_t kind : {kCtrlTypeScript, kCtrlTypeScriptLUA, kCtrlTypeScriptLUATrigger}) {
    // The test owns what the factory returns. A missing object and one of an unrelated class both
    // end as null here, and the assertion stops before the pointer is used.
    std::unique_ptr<TQRBEditControllerBase> made(
        dynamic_cast<TQRBEditControllerBase*>(factory.CreateControllerByKind(nullptr, kind, nullptr)));
    ASSERT_NE(made, nullptr) << std::hex << kind;
    EXPECT_EQ(made->GetControllerTypeID(), kind);
  }
  auto list = s.List(s.device);
  // Name and caption are joined by a bar so that one comparison covers the names, the captions and
  // their order, and a failure prints the whole list.
  std::vector<std::wstring> names;
  TQRBECActionList* actions = list->GetActionList();
  for (std::size_t i = 0; i < actions->Count(); ++i) names.push_back(actions->At(i)->Name + L"|" + actions->At(i)->Caption);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"ECA_ADD|Add", L"ECA_DEL|Remove", L"ECA_DUMMMY|-", L"ECA_CUT|Cut",
                                              L"ECA_COPY|Copy", L"ECA_PASTE|Paste", L"ECA_SOURCE_SEL|Source...",
                                              L"ECA_VERIFY|Verify", L"ECA_VERIFY_OVERRIDE|Verify (QRB)"}));
  // No override was set on this device, so these are the limits that hold without one.
  EXPECT_EQ(list->GetMaxScripts(), 100u);
  EXPECT_EQ(list->GetMaxScriptLength(), 4096u);
  // The caption: model, quoted description, the list's word.
  const std::wstring caption = list->GetCaption();
  EXPECT_NE(caption.find(L"\""), std::wstring::npos);
  // The expected ending has 9 characters, a comma, a blank and the 7 letters of the word, hence
  // the 9 in the subtraction.
  EXPECT_EQ(caption.substr(caption.size() - 9), L", Scripts");
  // Without a logic container no caption, no limits.
  auto none = s.Make<TEditControllerScript>(nullptr);
  EXPECT_EQ(none->GetCaption(), L"");
  EXPECT_FALSE(none->IsActionEnabled(1));
}

TEST(CtrlScripts, AddAndPasteKeepBelowTheLimit) {
  ScriptsScope s;
  s.Override(s.device, L"RESOURCE.MAX_SCRIPTS", 3);
  s.Override(s.other, L"RESOURCE.MAX_SCRIPTS", 3);
  QrbTest::MessageBoxRecorder boxes;
  auto list = s.List(s.device);
  ASSERT_EQ(list->GetMaxScripts(), 3u);
  // Actions are called by number: 1 adds, 3 copies, 4 pastes and 5 cuts.
  ASSERT_TRUE(list->ExecuteAction(1, nullptr));
  ASSERT_TRUE(list->ExecuteAction(1, nullptr));
  // Numbered from 1, the columns from 1 too.
  ASSERT_EQ(list->GetElementCount(nullptr, false, false), 2u);
  EXPECT_EQ(s.Scripts(s.device)->GetByIndex(0)->GetID(), 1u);
  EXPECT_EQ(s.Scripts(s.device)->GetByIndex(1)->GetID(), 2u);
  EXPECT_EQ(list->GetElementText(list->GetElementAt(nullptr, 1), 0), L"2");
  // Untested: image 1 in column 2 only.
  EXPECT_EQ(list->GetImageIndex(list->GetElementAt(nullptr, 0), 2), 1);
  EXPECT_EQ(list->GetImageIndex(list->GetElementAt(nullptr, 0), 1), -1);

  // Two copied scripts do not fit into the one free place.
  ASSERT_TRUE(SelectScriptRows(*list, {0, 1}));
  ASSERT_TRUE(list->ExecuteAction(3, nullptr));
  // Two scripts in the list and two on the clipboard would make 4, one more than the limit of 3.
  EXPECT_FALSE(list->IsActionEnabled(4));
  // With one copied script the sum is 2 + 1 = 3, so a paste may fill the list up to the limit but
  // not pass it.
  ASSERT_TRUE(SelectScriptRows(*list, {0}));
  ASSERT_TRUE(list->ExecuteAction(3, nullptr));
  EXPECT_TRUE(list->IsActionEnabled(4));

  // A cut from this list cannot come back into it; another device's list takes it.
  ASSERT_TRUE(SelectScriptRows(*list, {1}));
  ASSERT_TRUE(list->ExecuteAction(5, nullptr));
  // A single copied script could be pasted a moment ago, so the refusal comes from the cut and its
  // source list, not from the number of scripts.
  EXPECT_FALSE(list->IsActionEnabled(4));
  auto otherList = s.List(s.other);
  EXPECT_TRUE(otherList->IsActionEnabled(4));

  // At the limit: Add off, a direct Add shows the message and adds nothing.
  auto full = s.List(s.other);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(full->ExecuteAction(1, nullptr));
  EXPECT_FALSE(full->IsActionEnabled(1));
  EXPECT_FALSE(full->IsActionEnabled(4));
  // Messages recorded so far are dropped, so that the comparison below covers the direct call
  // alone.
  boxes.codes.clear();
  full->OnAdd(nullptr);
  EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kMsgMaxScripts});
  EXPECT_FALSE(full->ExecuteAction(1, nullptr));
  EXPECT_EQ(s.Scripts(s.other)->Size(), 3u);
}

TEST(CtrlScripts, AnswersRateByTheirKeywords) {
  // Case does not matter, and the worst keyword decides when an answer holds several: "PHP
  // Warning" together with "OK" gives 1, "WARNING" together with "PARSE ERROR" gives 2. A content
  // type line counts as success even without "OK".
  const struct {
    const wchar_t* answer;
    std::int32_t rating;
  } cases[] = {
      {L"OK", 0},
      {L"ok", 0},
      {L"Content-type: text/html\n", 0},
      {L"warning: x", 1},
      {L"PHP Warning: undefined variable\nOK", 1},
      {L"WARNING ... PARSE ERROR", 2},
      {L"Fatal error: call to undefined function", 2},
      // No keyword: the test function did not show that it ran.
      {L"", 3},
      {L"xyz", 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TEditControllerScript::RateAnswer(c.answer), c.rating) << Platform::ToUtf8(c.answer);
  // The carriage return turns into a blank while the line feed stays, so "a\r\nb" becomes "a \nb",
  // and a further line feed ends the script's last line. The logging call follows the script's
  // lines inside the same function.
  EXPECT_EQ(TEditControllerScript::BuildTestText(L"a\r\nb"),
            "<?php\nfunction qrb_test_function()\n{\na \nb\n error_log(\"OK\", 0);\n}\n?>");
}

TEST(CtrlScripts, VerifyRatesEachSelectedScriptAsOneStep) {
  ScriptsScope s;
  // A script has to be shorter than this value: 9 characters are sent, 10 are refused.
  s.Override(s.device, L"RESOURCE.MAX_SCRIPT_LENGTH", 10);
  QrbTest::MessageBoxRecorder boxes;
  std::vector<std::string> sent;
  std::vector<std::wstring> answers;
  int begins = 0;
  int ends = 0;
  bool beginFails = false;
  TQRBEditCtrlInitScript init;
  init.OnVerifyBegin = [&](TEditControllerScript*, std::wstring& error) {
    ++begins;
    if (beginFails) error = L"Could not connect to device";
    return !beginFails;
  };
  init.OnVerifyEnd = [&](TEditControllerScript*) { ++ends; };
  // Stands in for the device. Each call records the text and takes the answer with the same index,
  // so there must be an answer for every script that is sent. The word "fail" makes the run itself
  // report failure, yet its text still reaches the script's status.
  init.OnVerifyRun = [&](TEditControllerScript*, const std::string& text, std::wstring& answer) {
    sent.push_back(text);
    answer = answers[sent.size() - 1];
    return answer != L"fail";
  };
  // Scripts of 10 (the maximum, refused), 9, and three more.
  for (const wchar_t* text : {L"0123456789", L"012345678", L"a\r\nb", L"c", L"d"}) ASSERT_NE(s.AddScript(s.device, text), nullptr);
  auto list = s.List(s.device, &init);
  ASSERT_EQ(list->GetElementCount(nullptr, false, false), 5u);
  // Four answers serve five scripts, because the first script is refused before it is sent. The
  // first answer therefore belongs to row 1 and "fail" to row 4.
  answers = {L"OK", L"PHP WARNING: x", L"xyz", L"fail"};
  ASSERT_TRUE(SelectScriptRows(*list, {0, 1, 2, 3, 4}));
  const std::size_t steps = s.app.Undo()->GetStepCount();
  list->OnVerify(nullptr);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 1);
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0], TEditControllerScript::BuildTestText(L"012345678"));
  EXPECT_NE(sent[1].find("{\na \nb\n"), std::string::npos);
  // A warning still counts as tested, as its rating is 1. An answer without a keyword, a failed
  // run and a text that is too long leave the script untested, each with its reason in the status.
  const struct {
    std::uint8_t tested;
    const wchar_t* status;
  } expected[] = {
      {0, L"Script exeeds maximum size of 10 bytes!"},
      {1, L"OK"},
      {1, L"PHP WARNING: x"},
      {0, L"xyz"},
      {0, L"fail"},
  };
  for (std::uint32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ScriptRowProperties(*list, i)->GetPropertyUInt8(L"Tested", true), expected[i].tested);
    EXPECT_EQ(ScriptRowProperties(*list, i)->GetPropertyText(L"Status", nullptr, L""), expected[i].status);
    EXPECT_EQ(list->GetImageIndex(list->GetElementAt(nullptr, i), 2), expected[i].tested ? 0 : 1);
  }
  // Five scripts were rated, yet the count grows by one, so a single undo takes the whole run
  // back.
  ASSERT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  EXPECT_EQ(s.app.Undo()->GetLastUndoStep()->GetName(), L"Verify Script");
  s.app.Undo()->Undo();
  // The undo takes back every rating and every answer with it.
  for (std::uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(ScriptRowProperties(*list, i)->GetPropertyUInt8(L"Tested", true), 0) << i;
    EXPECT_EQ(ScriptRowProperties(*list, i)->GetPropertyText(L"Status", nullptr, L""), L"") << i;
  }

  // A begin that fails shows its text and changes nothing, without a step.
  beginFails = true;
  boxes.codes.clear();
  const std::size_t before = s.app.Undo()->GetStepCount();
  list->OnVerify(nullptr);
  EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kMsgScriptError});
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_NE(boxes.texts[0].find(L"Could not connect to device"), std::wstring::npos);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), before);
  // Still the one call from the first run: after a begin that failed, the end callback is not
  // called.
  EXPECT_EQ(ends, 1);
  // A begin that chose no device (an empty text) has nothing to tell.
  init.OnVerifyBegin = [&](TEditControllerScript*, std::wstring&) { return false; };
  // The changed callback needs a new controller. The first list keeps the callbacks it was made
  // with, which is why its later run still gets past its begin and reaches the answers.
  auto cancelled = s.List(s.device, &init);
  ASSERT_TRUE(SelectScriptRows(*cancelled, {0}));
  boxes.codes.clear();
  cancelled->OnVerify(nullptr);
  EXPECT_TRUE(boxes.codes.empty());
  EXPECT_EQ(s.app.Undo()->GetStepCount(), before);

  // "Verify (QRB)": tested, "OK", one step.
  ASSERT_TRUE(SelectScriptRows(*list, {3, 4}));
  list->OnVerifyOverride(nullptr);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), before + 1);
  for (std::uint32_t i : {3u, 4u}) {
    EXPECT_EQ(ScriptRowProperties(*list, i)->GetPropertyUInt8(L"Tested", true), 1);
    EXPECT_EQ(ScriptRowProperties(*list, i)->GetPropertyText(L"Status", nullptr, L""), L"OK");
  }
  // A failed run after it, undone: tested again as "Verify (QRB)" left it, with no failure text.
  answers = {L"fail", L"fail"};
  // The run callback picks its answer by the number of texts sent, so the record has to be emptied
  // whenever the answers are replaced.
  sent.clear();
  beginFails = false;
  list->OnVerify(nullptr);
  ASSERT_EQ(ScriptRowProperties(*list, 3)->GetPropertyText(L"Status", nullptr, L""), L"fail");
  ASSERT_EQ(ScriptRowProperties(*list, 3)->GetPropertyUInt8(L"Tested", true), 0);
  s.app.Undo()->Undo();
  for (std::uint32_t i : {3u, 4u}) {
    EXPECT_EQ(ScriptRowProperties(*list, i)->GetPropertyUInt8(L"Tested", true), 1) << i;
    // Only the tested flag returns to its earlier value. The status was "OK" before the failed run
    // but comes back empty, so an undo clears the text and does not restore it.
    EXPECT_EQ(ScriptRowProperties(*list, i)->GetPropertyText(L"Status", nullptr, L""), L"") << i;
    EXPECT_EQ(list->GetImageIndex(list->GetElementAt(nullptr, i), 2), 0) << i;
  }
  // "Verify (QRB)" undone: not tested, and not "OK".
  s.app.Undo()->Undo();
  for (std::uint32_t i : {3u, 4u}) {
    EXPECT_EQ(ScriptRowProperties(*list, i)->GetPropertyUInt8(L"Tested", true), 0) << i;
    EXPECT_EQ(ScriptRowProperties(*list, i)->GetPropertyText(L"Status", nullptr, L""), L"") << i;
  }

  // A controller the factory made has no runner: Verify changes nothing; Source... is off.
  auto plain = s.List(s.device);
  ASSERT_TRUE(SelectScriptRows(*plain, {0}));
  plain->OnVerify(nullptr);
  EXPECT_EQ(ScriptRowProperties(*plain, 0)->GetPropertyUInt8(L"Tested", true), 0);
  EXPECT_FALSE(plain->IsActionEnabled(kActionScriptSource));
  // Verify stays enabled without a runner, so an enabled action does not tell that a run can
  // happen; the call above simply left the script as it was.
  EXPECT_TRUE(plain->IsActionEnabled(kActionScriptVerify));
}

TEST(CtrlScriptLUA, TheEditedTextItsFlagsAndSave) {
  ScriptsScope s;
  Mpd_ns::TScriptLUA* script = s.Lua(s.device);
  ASSERT_NE(script, nullptr);
  const std::wstring saved = script->GetPropertyText(L"Script", nullptr, L"");
  auto editor = s.Make<TEditControllerScriptLUA>(script);
  // The text interface is part of the editor, not an object of its own, so it must not be used
  // after the editor is gone.
  auto* text = static_cast<IQRBEC_Text*>(editor->GetInterface(IID_IQRBEC_Text));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(editor->GetCaption(), L"QRB Script");
  EXPECT_EQ(editor->GetElementTypeName(), L"ScriptLUA");
  // The argument selects the kind of text: 0 is the script, 1 the error, and an unused kind such
  // as 7 gives an empty text.
  EXPECT_EQ(text->GetText(0), saved);
  EXPECT_FALSE(editor->IsModified());
  // The list holds the script alone, selected.
  EXPECT_EQ(editor->GetElementCount(nullptr, false, false), 1u);
  EXPECT_EQ(editor->GetSelectedCount(), 1u);
  // Save is off until the text differs; Send is on for any text.
  EXPECT_FALSE(editor->IsActionEnabled(kActionScriptLUASave));
  EXPECT_TRUE(editor->IsActionEnabled(kActionScriptLUASend));
  // Loading marks nothing, even with another text.
  EXPECT_FALSE(text->SetText(L"-- loaded\n", true));
  EXPECT_FALSE(editor->IsActionEnabled(kActionScriptLUASave));
  const std::wstring typed = L"function f() end\ntrigger={}\n";
  EXPECT_TRUE(text->SetText(typed, false));
  EXPECT_TRUE(editor->IsActionEnabled(kActionScriptLUASave));
  EXPECT_EQ(text->GetText(0), typed);
  EXPECT_EQ(text->GetText(7), L"");

  const std::size_t steps = s.app.Undo()->GetStepCount();
  // Save has several effects at once: it writes the script, leaves no unsaved text behind, clears
  // the modified state and keeps the script selected, all within one step.
  ASSERT_TRUE(editor->ExecuteAction(kActionScriptLUASave, nullptr));
  EXPECT_EQ(script->GetPropertyText(L"Script", nullptr, L""), typed);
  EXPECT_EQ(script->GetPropertyText(L"ScriptTmp", nullptr, L""), L"");
  EXPECT_EQ(text->GetText(1), L"");
  EXPECT_FALSE(editor->IsModified());
  EXPECT_EQ(editor->GetSelectedCount(), 1u);
  ASSERT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  s.app.Undo()->Undo();
  EXPECT_EQ(script->GetPropertyText(L"Script", nullptr, L""), saved);

  // An emptied editor shows the saved script but holds nothing: not sent, saved empty as a step.
  ASSERT_FALSE(saved.empty());
  EXPECT_TRUE(text->SetText(L"", false));
  // The held text and the shown text differ here, which is why the saved script must not be empty
  // for this check. The actions go by the held text: Send is off because it is empty, Save is on
  // because it differs from the saved script.
  EXPECT_EQ(editor->EditedText(), L"");
  EXPECT_EQ(text->GetText(0), saved);
  EXPECT_FALSE(editor->IsActionEnabled(kActionScriptLUASend));
  EXPECT_TRUE(editor->IsActionEnabled(kActionScriptLUASave));
  ASSERT_TRUE(editor->ExecuteAction(kActionScriptLUASave, nullptr));
  EXPECT_EQ(script->GetPropertyText(L"Script", nullptr, L""), L"");
  // The undo of the first save brought the count back to its starting value, so this second save
  // makes it one more again and not two.
  ASSERT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  s.app.Undo()->Undo();
  EXPECT_EQ(script->GetPropertyText(L"Script", nullptr, L""), saved);

  // A text that does not run gives its error as kind 1.
  ASSERT_TRUE(text->SetText(L"this is no lua", false));
  // A faulty script is saved all the same: the action succeeds and the error is only reported as
  // text.
  ASSERT_TRUE(editor->ExecuteAction(kActionScriptLUASave, nullptr));
  EXPECT_NE(text->GetText(1), L"");
  // Without a script: nothing.
  auto none = s.Make<TEditControllerScriptLUA>(nullptr);
  auto* noText = static_cast<IQRBEC_Text*>(none->GetInterface(IID_IQRBEC_Text));
  // With no script to edit, a new text is refused and reported as no change.
  EXPECT_FALSE(noText->SetText(L"x", false));
  EXPECT_EQ(noText->GetText(1), L"");
  EXPECT_FALSE(none->IsActionEnabled(kActionScriptLUASend));
  EXPECT_FALSE(none->IsEnabled());
}

// A text longer than a script holds is refused with a message: nothing is saved or cut, and the
// editor keeps the text; one at the limit is saved whole.
TEST(CtrlScriptLUA, ATextLongerThanAScriptHoldsIsRefusedAndKeptInTheEditor) {
  ScriptsScope s;
  QrbTest::MessageBoxRecorder boxes;
  Mpd_ns::TScriptLUA* script = s.Lua(s.device);
  ASSERT_NE(script, nullptr);
  const std::wstring saved = script->GetPropertyText(L"Script", nullptr, L"");
  auto editor = s.Make<TEditControllerScriptLUA>(script);
  auto* text = static_cast<IQRBEC_Text*>(editor->GetInterface(IID_IQRBEC_Text));
  ASSERT_NE(text, nullptr);
  // The first line has 11 characters, so the whole text is 11 over the limit.
  const std::wstring tooLong = L"trigger={}\n" + std::wstring(Mpd_ns::kScriptLUAMaxLength, L'-');
  // The editor takes the long text without complaint; the length is judged only on Save.
  ASSERT_TRUE(text->SetText(tooLong, false));
  const std::size_t steps = s.app.Undo()->GetStepCount();
  editor->ExecuteAction(kActionScriptLUASave, nullptr);
  EXPECT_EQ(script->GetPropertyText(L"Script", nullptr, L""), saved) << "nothing saved";
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps) << "no step";
  EXPECT_TRUE(editor->IsModified());
  EXPECT_EQ(editor->EditedText(), tooLong) << "the editor keeps the whole text";
  ASSERT_EQ(boxes.codes.size(), 1u);
  EXPECT_EQ(boxes.codes[0], kMsgScriptError);
  EXPECT_NE(boxes.texts[0].find(L"at most 32767"), std::wstring::npos);
  // At the limit: saved whole.
  const std::wstring atLimit = L"-- " + std::wstring(Mpd_ns::kScriptLUAMaxLength - 3, L'x');
  // The prefix takes 3 characters and the filler the rest, which meets the limit exactly. As a Lua
  // comment the text also runs without an error.
  ASSERT_TRUE(text->SetText(atLimit, false));
  editor->ExecuteAction(kActionScriptLUASave, nullptr);
  EXPECT_EQ(script->GetPropertyText(L"Script", nullptr, L"").size(), Mpd_ns::kScriptLUAMaxLength);
  EXPECT_EQ(boxes.codes.size(), 1u);
}

TEST(CtrlScriptLUA, AnUnsavedTextIsKeptInScriptTmpAndOpensModified) {
  ScriptsScope s;
  Mpd_ns::TScriptLUA* script = s.Lua(s.device);
  ASSERT_NE(script, nullptr);
  const std::wstring saved = script->GetPropertyText(L"Script", nullptr, L"");
  {
    auto editor = s.Make<TEditControllerScriptLUA>(script);
    auto* text = static_cast<IQRBEC_Text*>(editor->GetInterface(IID_IQRBEC_Text));
    text->SetText(L"-- not saved\n", false);
    // The first editor leaves edit mode and then goes out of scope, so the text found afterwards
    // can only have come from the model and not from a living editor.
    editor->SetEditMode(cmOff);
  }
  EXPECT_EQ(script->GetPropertyText(L"ScriptTmp", nullptr, L""), L"-- not saved\n");
  EXPECT_EQ(script->GetPropertyText(L"Script", nullptr, L""), saved);
  auto editor = s.Make<TEditControllerScriptLUA>(script);
  EXPECT_TRUE(editor->IsModified());
  EXPECT_EQ(editor->GetEditedText(), L"-- not saved\n");
  EXPECT_TRUE(editor->IsActionEnabled(kActionScriptLUASave));
  // Enabled: written and read back.
  const bool enabled = editor->IsEnabled();
  EXPECT_EQ(enabled, script->GetPropertyUInt32(L"Enabled", true) != 0);
  EXPECT_TRUE(editor->SetEnabled(!enabled));
  // The wanted value is already set by the call before, and setting it again reports no change.
  EXPECT_FALSE(editor->SetEnabled(!enabled));
  EXPECT_EQ(editor->IsEnabled(), !enabled);
  EXPECT_EQ(script->GetPropertyUInt32(L"Enabled", true) != 0, !enabled);

}

TEST(CtrlScriptLUA, TriggerRowsPicksAndDrops) {
  ScriptsScope s;
  Mpd_ns::TScriptLUA* script = s.Lua(s.device);
  ASSERT_NE(script, nullptr);
  TriggerAppMessages messages(s.app);
  auto editor = s.Make<TEditControllerScriptLUA>(script);
  auto* text = static_cast<IQRBEC_Text*>(editor->GetInterface(IID_IQRBEC_Text));
  // One trigger for each way a row gets its name: the comment comes first, then the function's
  // name, and a trigger with neither shows "(unknown function)".
  text->SetText(L"function a() end\nfunction b() end\ntrigger={{id=0, func=a, comment=\"first\"}, {id=0, func=b}, {id=0}}\n",
                false);
  ASSERT_TRUE(editor->ExecuteAction(kActionScriptLUASave, nullptr));
  // The table is filled by the save, which runs the script. If the count is wrong, the script's
  // error text is printed with the failure.
  ASSERT_EQ(script->Triggers().Size(), 3u) << Platform::ToUtf8(text->GetText(1));
  auto triggers = s.Make<TEditControllerScriptLUATrigger>(nullptr);
  // The table was made without a context and gets its rows from the editor: the editor becomes its
  // master, and the update then takes over the script's own trigger vector, not a copy, as the
  // pointer comparison shows.
  triggers->SetContextMaster(editor.get());
  triggers->UpdateContext(editor.get());
  ASSERT_EQ(triggers->GetTriggers(), dynamic_cast<Bo_ns::IBOBaseVector*>(script->GetTriggersEO()));
  ASSERT_EQ(triggers->GetElementCount(nullptr, false, false), 3u);
  EXPECT_EQ(triggers->GetCaption(), L"TriggerTable");
  EXPECT_EQ(triggers->GetElementTypeName(), L"LUA Trigger");
  EXPECT_EQ(triggers->GetElementText(triggers->GetElementAt(nullptr, 0), 0), L"1");
  EXPECT_EQ(triggers->GetElementText(triggers->GetElementAt(nullptr, 0), 1), L"first");
  EXPECT_EQ(triggers->GetElementText(triggers->GetElementAt(nullptr, 1), 1), L"b");
  EXPECT_EQ(triggers->GetElementText(triggers->GetElementAt(nullptr, 2), 1), L"(unknown function)");
  EXPECT_TRUE(triggers->GetUndoActions().Contains(101));

  // A double click off the logic column does nothing; on it the logic-source window is asked.
  ASSERT_TRUE(SelectScriptRows(*triggers, {1}));
  EXPECT_TRUE(triggers->IsActionEnabled(kActionTriggerSource));
  messages.sent.clear();
  // Column 1 holds the name and column 2 the logic ID, so only the second call may send a message.
  triggers->DoDropProperty(1, 1);
  EXPECT_TRUE(messages.sent.empty());
  triggers->DoDropProperty(1, 2);
  ASSERT_EQ(messages.sent.size(), 1u);
  EXPECT_EQ(messages.sent[0].message, 1128u);
  EXPECT_EQ(messages.sent[0].dropProperty, L"LogicID");

  // A logic ID of the device dropped on the trigger: one undoable step; the row shows it.
  // The output of a logic function of the device.
  auto* function = dynamic_cast<Mpd_ns::TLogicFct*>(s.device->GetLogic()->GetLogicFcts()->InsertNew(-1));
  ASSERT_NE(function, nullptr);
  Mpd_ns::ILogicProviderID* provider = function->GetLogicProvider(0, 0);
  auto* output = provider ? dynamic_cast<Mpd_ns::TLogicID*>(provider->GetFirstLogicID()) : nullptr;
  ASSERT_NE(output, nullptr);
  // A local copy that both drops below refer to by pointer, so it has to live until the last of
  // them is done.
  Mpd_ns::TLogicID source(*output);
  TQRBEditCtrlDragObject* drag = triggers->CreateActionParams(55, nullptr, false, true);
  ASSERT_NE(drag, nullptr);
  drag->SrcObjects().Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(&source), 0, L""));
  drag->TargetColumn = 2;
  ASSERT_TRUE(triggers->CanAcceptDrag(drag));
  // The returned true is not the verdict; whether the trigger takes the ID stands in the drag
  // object's Accept. If it does not, the test records a failure and still goes on to the cases
  // below.
  const bool accepted = drag->Accept;
  if (accepted) {
    const std::size_t steps = s.app.Undo()->GetStepCount();
    EXPECT_TRUE(triggers->DropOwnObjects(drag));
    EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
    EXPECT_NE(triggers->GetElementText(triggers->GetElementAt(nullptr, 1), 2), L"");
  } else {
    ADD_FAILURE() << "the trigger does not take the device's logic ID";
  }
  drag->Reset();

  // The logic-source window's answer names the ID it was opened for: the trigger that holds
  // it takes the drop; an ID that is none of the table's finds no trigger.
  auto* third = dynamic_cast<Mpd_ns::IMPObject*>(triggers->GetElementAt(nullptr, 2));
  ASSERT_NE(third, nullptr);
  for (bool stale : {true, false}) {
    SCOPED_TRACE(stale);
    // Belongs to no row of the table, so the first pass has to be refused. It runs before the
    // accepted one, and the third row gets its ID only in the second pass.
    Mpd_ns::TLogicID elsewhere;
    Bo_ns::IQRBClass* named = stale ? static_cast<Bo_ns::IQRBClass*>(&elsewhere)
                                    : third->AsPM()->GetPropertyObject(L"LogicID", false);
    TQRBEditCtrlDragObject* answer = triggers->CreateActionParams(0, nullptr, false, true);
    answer->SetParam(L"DropProperty", std::wstring(L"LogicID"));
    answer->SrcObjects().Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(&source), 0, L""));
    answer->HitObjects().Add(Bo_ns::TListObject(named, 0, L""));
    // No row is given by position, here or in the drop call, so the trigger can be found only
    // through the ID among the hit objects.
    answer->TargetIndex = -1;
    triggers->QueryDropHandler(answer);
    EXPECT_EQ(answer->Accept, !stale);
    if (answer->Accept) {
      EXPECT_TRUE(triggers->DoDragDrop(answer, -1, -1));
    }
    answer->Reset();
  }
  EXPECT_NE(triggers->GetElementText(triggers->GetElementAt(nullptr, 2), 2), L"");

  // Without a context the logic-source window follows nothing; the controller's end lets go.
  messages.sent.clear();
  auto loose = s.Make<TEditControllerScriptLUATrigger>(nullptr);
  ASSERT_FALSE(messages.sent.empty());
  EXPECT_EQ(messages.sent.back().message, 1127u);
  messages.sent.clear();
  // Destroys this controller alone while the other trigger table stays alive, so the one message
  // that follows comes from its end.
  loose.reset();
  ASSERT_EQ(messages.sent.size(), 1u);
  EXPECT_EQ(messages.sent[0].message, 1141u);
  EXPECT_EQ(messages.sent[0].lParam, 2);
}
