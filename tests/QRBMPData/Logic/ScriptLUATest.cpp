// The Lua custom functions of a real network device of the sample database: the script object
// its logic container owns, the triggers read from the script's "trigger" table (the script
// running in the sandboxed environment), the table written back from the triggers, and what
// each file format keeps of them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BinaryFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/XMLFilter.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Logic/ScriptLUA.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBUtil/SyncObject.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"
#include "QRBUtil/Sanitizers.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

// The sanitizer builds run a script several times slower.
#if defined(QRB_ASAN) || defined(QRB_TSAN)
constexpr long long kParseTimeSlack = 4;
#else
// This factor stretches the time limit of the bounded-reading test: the limit is 1500 ms times the
// slack, so 1500 ms in a plain build and 6000 ms under a sanitizer.
constexpr long long kParseTimeSlack = 1;
#endif

// A fixed clock makes the header of a generated table the same text in each run. Month 12, day 17,
// year 2026 and 5:06:07 have to come out as "12/17/26 05:06:07" in kLuaTableHeader, so change the
// two together.
Platform::LocalDateTime LuaTableTime() {
  Platform::LocalDateTime time;
  time.year = 2026;
  time.month = 12;
  time.day = 17;
  time.hour = 5;
  time.minute = 6;
  time.second = 7;
  time.dayOfWeek = 4;
  return time;
}
// The header opens the table's brace and does not close it. The tests append either "}" for an
// empty table or the entry lines and then "}".
constexpr const wchar_t* kLuaTableHeader = L"{\n\t-- table generated at 12/17/26 05:06:07\n";

// Each test gets its own project with the device "Hall" and its script object. The member order
// matters: s must be declared before device, because device is initialised from it. The destructor
// puts back the clock that the constructor got from SetTriggerTableClock, so the fixed time does
// not leak into tests that run later in the process.
struct LuaScriptScope {
  LuaScriptScope() : device(s.AddSampleDevice(L"Hall")), clock(SetTriggerTableClock(&LuaTableTime)) {
    // A failed step in this chain leaves script null. A constructor cannot end the test that uses
    // it, which is why each test asserts that script is not null before it goes on; a script that
    // is not null implies that logic is not null either.
    logic = device ? dynamic_cast<TLogic*>(device->GetLogic()) : nullptr;
    script = logic ? dynamic_cast<TScriptLUA*>(logic->GetScriptLUA()) : nullptr;
    EXPECT_NE(script, nullptr) << "the device's logic container has no Lua script object";
    if (!logic) return;
    // Two logic functions whose signals the triggers name.
    for (std::uint32_t id : {1u, 2u}) {
      // The elements are fetched or made by their ids 1 and 2, and the first logic ID of provider
      // (0, 0) is kept for each. So signals[0] belongs to function 1 and signals[1] to function 2.
      auto* function = dynamic_cast<TLogicFct*>(GetOrAddElement(
          dynamic_cast<TMPObjectVec*>(logic->GetLogicFcts()), id, -1));
      EXPECT_NE(function, nullptr);
      if (function) signals.push_back(function->GetLogicProvider(0, 0)->GetFirstLogicID()->GetValue());
    }
  }
  ~LuaScriptScope() { SetTriggerTableClock(clock); }
  // Eight hexadecimal digits after "0x" is the form in which the generated table writes an id. The
  // same text can therefore be spliced into a script, compared with LuaTriggersText and searched
  // for in generated code.
  std::wstring Signal(int index) { return Platform::FormatW(L"0x%08X", signals[index]); }

  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
  TTriggerTableClock clock;
  TLogic* logic = nullptr;
  TScriptLUA* script = nullptr;
  std::vector<std::uint32_t> signals;
};

// One line per trigger: its logic ID's value (or none), function, comment and parameter.
std::wstring LuaTriggersText(TScriptLUA* script) {
  std::wstring text;
  for (std::uint32_t i = 0; i < script->Triggers().Size(); ++i) {
    auto* trigger = dynamic_cast<TLUAScriptTrigger*>(script->Triggers().GetByIndex(i));
    // An object of another type gets a line of its own instead of being skipped, so that it makes
    // the comparison with the expected text fail.
    if (!trigger) {
      text += L"<not a trigger>\n";
      continue;
    }
    // A missing logic ID and an unassigned one both print "none". An id that the parser could not
    // resolve thus looks the same as an entry without an id.
    TLogicID* id = GetLogicIDProperty(trigger, L"LogicID");
    text += (id && id->IsAssigned() ? Platform::FormatW(L"0x%08X", id->GetValue()) : L"none") +
            L" func=" + trigger->GetPropertyText(L"Function", nullptr, L"?") +
            L" comment=" + trigger->GetPropertyText(L"Comment", nullptr, L"?") +
            L" param=" + trigger->GetPropertyText(L"Param", nullptr, L"?") + L"\n";
  }
  return text;
}

std::wstring LuaScriptText(TScriptLUA* script) {
  return script->GetPropertyText(L"Script", nullptr, L"");
}

// Appends a trigger and fills it, or returns null when the list makes no trigger. The logic ID is
// set last, and a changed logic ID writes the trigger table into the script. A test that needs an
// exact script text after adding triggers has to set that text after this call.
TLUAScriptTrigger* LuaAddTrigger(TScriptLUA* script, std::uint32_t signal, const wchar_t* function,
                                 const wchar_t* comment, const wchar_t* param) {
  auto* trigger = dynamic_cast<TLUAScriptTrigger*>(script->Triggers().InsertNewObject(-1));
  if (!trigger) return nullptr;
  trigger->SetPropertyText(L"function", function);
  trigger->SetPropertyText(L"comment", comment);
  trigger->SetPropertyText(L"param", param);
  TLogicID value(signal, 0);
  GetLogicIDProperty(trigger, L"logicid")->AssignFrom(static_cast<ILogicID*>(&value));
  return trigger;
}

std::string LuaXMLText(IBlockObject* object) {
  Platform::MemoryStream stream;
  {
    // The inner block ends the filter's life before the bytes are read, so the text is taken from
    // a stream that nobody writes to any more.
    TXMLFilter filter(&stream, 0x42, nullptr);
    filter.Write(L"Object", object);
  }
  std::string text;
  // Leaving out the zero bytes gives a narrow string that can be searched for ASCII names, whether
  // a character takes one byte or two: an "A" stored as 41 00 becomes "A".
  for (std::uint8_t byte : stream.Bytes())
    if (byte != 0) text += static_cast<char>(byte);
  return text;
}

}  // namespace

TEST(ScriptLUA, ANewScriptHasItsStartingTextNoOptionsAndNoTriggers) {
  LuaScriptScope scope;
  ASSERT_NE(scope.script, nullptr);
  TScriptLUA* script = scope.script;
  EXPECT_EQ(LuaScriptText(script), L"-- type your script here:\n");
  EXPECT_EQ(script->GetPropertyUInt32(L"Options"), 0u);
  EXPECT_EQ(script->Triggers().Size(), 0u);
  EXPECT_EQ(script->GetName(), L"QRB Script");
  EXPECT_EQ(script->GetID(), 11u);
  // "Enabled" is bit 0 of "Options".
  script->SetPropertyUInt32(L"Enabled", 1);
  EXPECT_EQ(script->GetPropertyUInt32(L"Options"), 1u);
  script->SetPropertyUInt32(L"Options", 6);
  // 6 is binary 110, so bit 0 is clear and "Enabled" reads 0 although other options are set.
  // Writing "Options" replaces the bit that "Enabled" set before.
  EXPECT_EQ(script->GetPropertyUInt32(L"Enabled"), 0u);

  TLUAScriptTrigger* trigger = LuaAddTrigger(script, scope.signals[0], L"OnKey", L"", L"");
  ASSERT_NE(trigger, nullptr);
  EXPECT_EQ(trigger->GetTypeName(), L"Custom Function");
  // With an empty comment the trigger is named after its function. Once the comment is set below,
  // it takes precedence. Setting it as "COMMENT" also shows that property names are found whatever
  // their case, unlike the keys of the Lua table.
  EXPECT_EQ(trigger->GetName(), L"OnKey");
  trigger->SetPropertyText(L"COMMENT", L"Door");
  EXPECT_EQ(trigger->GetName(), L"Door");
  TObjectsList search;
  EXPECT_TRUE(trigger->GetSearchProperties(search));
}

TEST(ScriptLUA, ParsingReadsEachEntryOfTheTriggerTable) {
  LuaScriptScope scope;
  ASSERT_NE(scope.script, nullptr);
  const std::wstring a = scope.Signal(0);
  // The last field is the expected LuaTriggersText. An entry whose id, key or type cannot be used
  // still yields a trigger, only with that field empty. Keys are matched by exact case, so 'Func'
  // is ignored while 'comment' is read. A parameter is kept as Lua source text, so a string comes
  // back with its quotes and escapes.
  struct TCase {
    const char* name;
    std::wstring script;
    std::wstring triggers;
  } cases[] = {
      {"an empty table", L"trigger={}", L""},
      {"no table", L"function OnKey() end", L""},
      {"a table of another name", L"triggers={{func=OnKey}}", L""},
      {"a known signal and a global function",
       L"function OnKey() end\ntrigger={{id=" + a + L", func=OnKey}}",
       a + L" func=OnKey comment= param=\n"},
      {"a signal nobody provides", L"trigger={{id=0x00000FFF, func=OnKey}}",
       L"none func= comment= param=\n"},
      {"an id that is not an integer", L"trigger={{id=1.5}}", L"none func= comment= param=\n"},
      {"an anonymous function", L"trigger={{func=function() end}}",
       L"none func=function() {} comment= param=\n"},
      {"a function given as text", L"trigger={{func='OnKey'}}", L"none func=OnKey comment= param=\n"},
      {"an unknown key and keys of another case", L"trigger={{foo=1, Func='X', comment='a'}}",
       L"none func= comment=a param=\n"},
      {"a string, a number and a boolean parameter",
       L"trigger={{param='on \"air\"'}, {param=2.5}, {param=true}}",
       L"none func= comment= param=\"on \\\"air\\\"\"\nnone func= comment= param=2.5\n"
       L"none func= comment= param=true\n"},
      {"nested parameter tables",
       L"function OnKey() end\ntrigger={{param={1, 2, 'x', false, sub={4, {5}}}}, {param={on=OnKey}}}",
       L"none func= comment= param={1, 2, \"x\", false, sub={4, {5}}}\n"
       L"none func= comment= param={on=OnKey}\n"},
      {"a table that holds itself", L"local t = {}\nt[1] = t\ntrigger={{param=t}}", L""},
      {"an entry that is no table", L"trigger={5, {func='F'}}",
       L"none func= comment= param=\nnone func=F comment= param=\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one script object. A case with an empty expectation, or with fewer triggers
    // than the one before, passes only if the parse drops the triggers of the previous case.
    scope.script->SetPropertyText(L"Script", c.script);
    EXPECT_TRUE(scope.script->ParseScript());
    EXPECT_EQ(scope.script->GetPropertyText(L"ErrorMsg", nullptr, L"?"), L"");
    // The nested text of this case is too long to spell out, so its row carries an empty
    // expectation and is checked here by its beginning. Since t[1] is t, each level opens one more
    // brace, and four levels are enough to show that the nesting was followed.
    if (std::string(c.name) == "a table that holds itself") {
      ASSERT_EQ(scope.script->Triggers().Size(), 1u);
      const std::wstring param =
          dynamic_cast<TLUAScriptTrigger*>(scope.script->Triggers().GetByIndex(0))
              ->GetPropertyText(L"param", nullptr, L"");
      EXPECT_EQ(param.substr(0, 4), L"{{{{") << "the nesting is cut, not followed for ever";
      continue;
    }
    EXPECT_EQ(LuaTriggersText(scope.script), c.triggers);
    // Parsing never rewrites the script, even where a trigger took a logic ID.
    EXPECT_EQ(LuaScriptText(scope.script), c.script);
  }
}

TEST(ScriptLUA, AFailedParseAnswersFalseKeepsWhatItMadeAndLogsTheReason) {
  LuaScriptScope scope;
  ASSERT_NE(scope.script, nullptr);
  // The expected count tells how far the script got. A syntax error keeps the chunk from running,
  // so there is no table and no trigger. In the other rows the first line has assigned the table
  // before the second line fails, so its one entry is still read. The error is searched for as a
  // part of the message, because the message holds more than the reason.
  struct TCase {
    const char* name;
    std::wstring script;
    std::size_t triggers;
    std::wstring error;
  } cases[] = {
      {"a syntax error", L"trigger={{func=F}\n", 0, L"'}' expected"},
      {"a run-time error", L"trigger={{func='F'}}\nerror('late')", 1, L"late"},
      {"a loop", L"trigger={{func='F'}}\nwhile true do end", 1,
       L"Script may be stuck in a loop. Please check your code around line 2"},
      {"os", L"trigger={{func='F'}}\nos.remove('x')", 1, L"global 'os'"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    scope.script->SetPropertyText(L"Script", c.script);
    // The flag starts as true, so the check for false can pass only if the lambda ran and the
    // parse itself answered false. CaptureLog returns the log lines, which is why the result
    // leaves the lambda through this variable.
    bool parsed = true;
    const auto lines = QrbTest::CaptureLog([&] { parsed = scope.script->ParseScript(); });
    EXPECT_FALSE(parsed);
    EXPECT_EQ(scope.script->Triggers().Size(), c.triggers);
    const std::wstring error = scope.script->GetPropertyText(L"ErrorMsg", nullptr, L"");
    EXPECT_NE(error.find(c.error), std::wstring::npos) << Platform::ToUtf8(error);
    EXPECT_TRUE(QrbTest::AnyContains(lines, L"Error parsing Custom functions script:"));
    // The parsing state has to be reset on the failing paths too, including the one where a loop
    // is broken off.
    EXPECT_FALSE(scope.script->IsParsing());
  }
  // Past the most triggers a script may hold the rest is left out, and said so.
  scope.script->SetPropertyText(L"Script", L"trigger={}\nfor i = 1, 10001 do trigger[i] = {func='F'} end");
  bool whole = true;
  const auto overflow = QrbTest::CaptureLog([&] { whole = scope.script->ParseScript(); });
  // The script itself runs without an error here. The parse answers false only because the table
  // has 10001 entries, one more than is read, and the first 10000 triggers are kept.
  EXPECT_FALSE(whole);
  EXPECT_EQ(scope.script->Triggers().Size(), 10000u);
  EXPECT_TRUE(QrbTest::AnyContains(
      overflow, L"Error parsing LUA script: only the first 10000 entries of the trigger table were read"));
  EXPECT_NE(scope.script->GetPropertyText(L"ErrorMsg", nullptr, L"").find(L"only the first 10000"),
            std::wstring::npos);
  // A good parse afterwards clears the error and logs no error line.
  scope.script->SetPropertyText(L"Script", L"trigger={}");
  bool parsed = false;
  const auto lines = QrbTest::CaptureLog([&] { parsed = scope.script->ParseScript(); });
  EXPECT_TRUE(parsed);
  EXPECT_EQ(scope.script->GetPropertyText(L"ErrorMsg", nullptr, L"?"), L"");
  EXPECT_FALSE(QrbTest::AnyContains(lines, L"Error parsing"));
}

TEST(ScriptLUA, AnInvalidTypeOfAFieldGoesToTheDebuggerOutput) {
  LuaScriptScope scope;
  ASSERT_NE(scope.script, nullptr);
  scope.script->SetPropertyText(L"Script", L"trigger={{comment=true, func='F'}}");
  // The capture has to exist before the parse, as it can hold only what is put out during its
  // life. The parse still succeeds: the boolean comment is dropped and the function of the same
  // entry is kept.
  QrbTest::LogCapture debug;
  EXPECT_TRUE(scope.script->ParseScript());
  EXPECT_TRUE(debug.Contains(L"Invalid Type found while parsing: 1"));
  EXPECT_EQ(LuaTriggersText(scope.script), L"none func=F comment= param=\n");
}

TEST(ScriptLUA, GeneratingWritesTheTableAfterTheAssignmentOnly) {
  LuaScriptScope scope;
  ASSERT_NE(scope.script, nullptr);
  // No trigger is added in this test, so each table that gets written is the header and a closing
  // brace.
  const std::wstring none = std::wstring(kLuaTableHeader) + L"}";
  // Generation looks for the name directly followed by the equals sign, in either case, as a whole
  // word and outside strings and comments. The end of the old table is found the same way, so a
  // brace in a string or a comment does not end it. Where no such assignment exists, as in "x=1"
  // or "trigger = {}" with blanks, the script stays as it is and the call still answers true. What
  // the old table held, such as func=Old, is lost, because the trigger list is the source.
  struct TCase {
    const char* name;
    std::wstring script;
    std::wstring generated;
  } cases[] = {
      {"no triggers leave only the header", L"x=1\ntrigger={{func=Old}}\ny=2",
       L"x=1\ntrigger=" + none + L"\ny=2"},
      {"lower and upper case", L"TRIGGER={}", L"TRIGGER=" + none},
      {"no assignment", L"x=1", L"x=1"},
      {"blanks around the sign", L"trigger = {}", L"trigger = {}"},
      {"a longer name", L"MYTRIGGER={1}\ntrigger={}", L"MYTRIGGER={1}\ntrigger=" + none},
      {"a table in a comment", L"-- trigger={x}\n--[[ trigger={y} ]]\ntrigger={}",
       L"-- trigger={x}\n--[[ trigger={y} ]]\ntrigger=" + none},
      {"an assignment in a string", L"s='trigger={}'\ntrigger={}", L"s='trigger={}'\ntrigger=" + none},
      {"braces in strings and comments of the old table",
       L"trigger={{comment='}'}, -- }\n{comment=\"{\"}}\nz=1", L"trigger=" + none + L"\nz=1"},
      {"no complete block", L"trigger=", L"trigger=" + none},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    scope.script->SetPropertyText(L"Script", c.script);
    EXPECT_TRUE(scope.script->GenerateTriggerTable());
    EXPECT_EQ(LuaScriptText(scope.script), c.generated);
    EXPECT_FALSE(scope.script->IsGenerating());
  }
}

TEST(ScriptLUA, GeneratedEntriesReadBackAsTheSameTriggers) {
  LuaScriptScope scope;
  ASSERT_NE(scope.script, nullptr);
  TScriptLUA* script = scope.script;
  // Both functions are defined as globals so that func=OnKey and func=OnFader have values when the
  // generated script runs; only then can the parse find their names again.
  script->SetPropertyText(L"Script", L"function OnKey() end\nfunction OnFader() end\ntrigger={}\n");
  // The comment holds quotes and a closing brace, which must stay inside the generated string, or
  // the table would end too early when it is read back.
  ASSERT_TRUE(LuaAddTrigger(script, scope.signals[0], L"OnKey", L"say \"hi\" }", L"\"on\""));
  ASSERT_TRUE(LuaAddTrigger(script, scope.signals[1], L"OnFader", L"", L"{1, true, \"x\", sub={2}}"));
  // A trigger without signal and function is still written, as id 0x00000000 and func=nil, so the
  // number and order of the entries survive. An empty comment is left out of the entry altogether.
  ASSERT_TRUE(LuaAddTrigger(script, 0, L"", L"", L"false"));
  const std::wstring before = LuaTriggersText(script);
  ASSERT_TRUE(script->GenerateTriggerTable());
  EXPECT_EQ(LuaScriptText(script),
            L"function OnKey() end\nfunction OnFader() end\ntrigger=" + std::wstring(kLuaTableHeader) +
                L"\t{id=" + scope.Signal(0) + L", func=OnKey, param=\"on\", comment=\"say \\\"hi\\\" }\"},\n"
                L"\t{id=" + scope.Signal(1) + L", func=OnFader, param={1, true, \"x\", sub={2}}},\n"
                L"\t{id=0x00000000, func=nil, param=false},\n}\n");
  ASSERT_TRUE(script->ParseScript()) << Platform::ToUtf8(script->GetPropertyText(L"ErrorMsg", nullptr, L""));
  EXPECT_EQ(LuaTriggersText(script), before);

  // A logic ID changed on a trigger writes the table again.
  auto* first = dynamic_cast<TLUAScriptTrigger*>(script->Triggers().GetByIndex(0));
  ASSERT_NE(first, nullptr);
  // The first trigger takes the signal of the second. GenerateTriggerTable is not called after
  // this, so the new id can reach the script only through the change itself.
  TLogicID other(scope.signals[1], 0);
  GetLogicIDProperty(first, L"logicid")->AssignFrom(static_cast<ILogicID*>(&other));
  EXPECT_NE(LuaScriptText(script).find(L"\t{id=" + scope.Signal(1) + L", func=OnKey"),
            std::wstring::npos);
}

TEST(ScriptLUA, ATriggerThatCannotBeWrittenAsLuaLeavesTheScript) {
  LuaScriptScope scope;
  ASSERT_NE(scope.script, nullptr);
  // Each row would break the table if it were pasted in. "function() {}" is the text that an
  // anonymous function reads back as, "a b" is no single name and "end" is a reserved word. As a
  // parameter, "1, 2" would add a second value, "1 -- rest" would turn the remainder of the line
  // into a comment, "x y" is no expression and "{" is never closed.
  struct TCase {
    const wchar_t* function;
    const wchar_t* param;
  } cases[] = {
      {L"function() {}", L""}, {L"a b", L""}, {L"end", L""}, {L"F", L"1, 2"},
      {L"F", L"1 -- rest"}, {L"F", L"x y"}, {L"F", L"{"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(Platform::ToUtf8(std::wstring(c.function) + L" / " + c.param));
    // Nothing in this loop parses the script, so the trigger of the previous case goes away only
    // by this call. Left in the list, it would make the next case fail for the wrong reason.
    scope.script->Triggers().Clear();
    scope.script->SetPropertyText(L"Script", L"trigger={}");
    ASSERT_TRUE(LuaAddTrigger(scope.script, scope.signals[0], c.function, L"", c.param));
    EXPECT_FALSE(scope.script->GenerateTriggerTable());
    EXPECT_EQ(LuaScriptText(scope.script), L"trigger={}");
    EXPECT_FALSE(scope.script->IsGenerating());
  }
  // An assignment that is followed by something other than a table would not compile.
  scope.script->Triggers().Clear();
  scope.script->SetPropertyText(L"Script", L"trigger=nil");
  // The trigger list is empty here, so the refusal comes from the script alone.
  EXPECT_FALSE(scope.script->GenerateTriggerTable());
  EXPECT_EQ(LuaScriptText(scope.script), L"trigger=nil");
}

TEST(ScriptLUA, BinaryFilesKeepTheTextsAndOptionsAndOnlyXMLCarriesTheTriggers) {
  LuaScriptScope scope;
  ASSERT_NE(scope.script, nullptr);
  TScriptLUA* script = scope.script;
  // 0x81 sets bit 0 and bit 7. After loading, the whole value has to be back, and bit 0 has to
  // read as "Enabled" again.
  script->SetPropertyUInt32(L"Options", 0x81);
  ASSERT_TRUE(LuaAddTrigger(script, scope.signals[0], L"OnKey", L"", L""));
  // After the trigger, whose logic ID wrote its own table into the script.
  script->SetPropertyText(L"Script", L"function OnKey() end\ntrigger={{func=OnKey}}");
  script->SetPropertyText(L"ScriptTmp", L"-- being edited");
  script->SetPropertyText(L"ErrorMsg", L"stale");

  Platform::MemoryStream stream;
  {
    TBinaryFilter writer(&stream, 0x42, scope.s.manager.GetVersionRecord());
    ASSERT_EQ(writer.Write(L"QP9", scope.s.Project()->AsMPO()->AsBO()), 0);
  }
  // Reading starts from a second stream made of the written bytes, and with the same version
  // record as the writer used.
  Platform::MemoryStream in(stream.Bytes());
  TMPProject read(nullptr, BID_Project_Temp, nullptr);
  TBinaryFilter reader(&in, 0x42, scope.s.manager.GetVersionRecord());
  EXPECT_LT(reader.Read(L"QP9", &read), 999);
  auto* device = dynamic_cast<IBaseDevice*>(read.GetNetDevices()->GetByIndex(0));
  ASSERT_NE(device, nullptr);
  auto* logic = dynamic_cast<TLogic*>(device->GetLogic());
  auto* back = logic ? dynamic_cast<TScriptLUA*>(logic->GetScriptLUA()) : nullptr;
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetPropertyUInt32(L"Options"), 0x81u);
  EXPECT_EQ(back->GetPropertyUInt32(L"Enabled"), 1u);
  EXPECT_EQ(LuaScriptText(back), L"function OnKey() end\ntrigger={{func=OnKey}}");
  EXPECT_EQ(back->GetPropertyText(L"ScriptTmp", nullptr, L""), L"-- being edited");
  // The error text is the result of a parse and not part of the project, so "stale" does not come
  // back, while the script and the text being edited do.
  EXPECT_EQ(back->GetPropertyText(L"ErrorMsg", nullptr, L"?"), L"");
  EXPECT_EQ(back->Triggers().Size(), 0u);
  // The triggers come back from the script.
  EXPECT_TRUE(back->ParseScript());
  // The original trigger had a signal, but the script text names only the function. The answer
  // "none" shows that this trigger was made from the text and not taken from the file.
  EXPECT_EQ(LuaTriggersText(back), L"none func=OnKey comment= param=\n");

  // The XML is written from the original script object, whose trigger list is still filled; the
  // one read back has just been parsed and holds other triggers.
  const std::string xml = LuaXMLText(script);
  // The list's name "&Triggers.AsBO()" as an XML element name.
  const std::size_t list = xml.find("<TriggersAsBO>");
  ASSERT_NE(list, std::string::npos) << xml;
  EXPECT_NE(xml.find("<FUNCTION>OnKey</FUNCTION>", list), std::string::npos) << xml;
  EXPECT_EQ(xml.find("ERRORMSG"), std::string::npos);
  // The binary form carries no trigger list.
  const std::string binary(stream.Bytes().begin(), stream.Bytes().end());
  EXPECT_EQ(binary.find("stale"), std::string::npos);
}

// The walk of the trigger table after the run is bounded like the run: a table met again is
// read once, texts are cut to what a property keeps before they are widened, and a table with
// more entries than a walk reads fails with its reason, each within the parse's second.
TEST(ScriptLUA, ReadingTheTriggerTableIsBoundedInTimeAndMemory) {
  LuaScriptScope scope;
  ASSERT_NE(scope.script, nullptr);
  // The sizes are chosen so that an unbounded walk could not finish in time. Thirty doublings
  // would give 2^30, over a thousand million, visits if shared tables were followed each time, and
  // 5000 entries with a table of 200000 would give the same order. In the last row the entry holds
  // 1500000 numbers against a limit of 1000000; its trigger is kept although the parse fails.
  struct TCase {
    const char* name;
    std::wstring script;
    bool parses;
    std::size_t triggers;
    std::wstring error;
  } cases[] = {
      {"a subtable shared thirty times over",
       L"local t = {1} for i = 1, 30 do t = {t, t} end trigger = {{param = t}}", true, 1, L""},
      {"long texts",
       L"trigger = {{comment = string.rep('x', 16 * 1024 * 1024), "
       L"param = string.rep('y', 16 * 1024 * 1024)}}",
       true, 1, L""},
      {"a large table shared by many entries",
       L"local big = {} for i = 1, 200000 do big[i] = i end\n"
       L"trigger = {} for i = 1, 5000 do trigger[i] = {param = big} end",
       true, 5000, L""},
      {"more entries than a walk reads",
       L"local t = {} for i = 1, 1500000 do t[i] = i end trigger = {t}", false, 1,
       L"the trigger table has more than 1000000 entries to read"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    scope.script->SetPropertyText(L"Script", c.script);
    const auto start = std::chrono::steady_clock::now();
    // Starting from the opposite of the expected result makes the check below fail if the lambda
    // does not run.
    bool parsed = !c.parses;
    QrbTest::CaptureLog([&] { parsed = scope.script->ParseScript(); });
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    EXPECT_EQ(parsed, c.parses);
    EXPECT_LE(took.count(), 1500 * kParseTimeSlack);
    EXPECT_EQ(scope.script->Triggers().Size(), c.triggers);
    const std::wstring error = scope.script->GetPropertyText(L"ErrorMsg", nullptr, L"?");
    if (c.error.empty()) {
      EXPECT_EQ(error, L"");
    } else {
      EXPECT_NE(error.find(c.error), std::wstring::npos) << Platform::ToUtf8(error);
    }
    // The first three triggers stand for the rest. Their texts must be cut to at most 127
    // characters, even where the script built one of 16777216.
    for (std::uint32_t i = 0; i < scope.script->Triggers().Size() && i < 3; ++i) {
      auto* trigger = dynamic_cast<TLUAScriptTrigger*>(scope.script->Triggers().GetByIndex(i));
      ASSERT_NE(trigger, nullptr);
      EXPECT_LE(trigger->GetPropertyText(L"param", nullptr, L"").size(), 127u);
      EXPECT_LE(trigger->GetPropertyText(L"comment", nullptr, L"").size(), 127u);
    }
  }
  // A shared subtable reads as it would written out twice.
  scope.script->SetPropertyText(L"Script", L"local a = {1, 'x'} trigger = {{param = {a, a}}}");
  EXPECT_TRUE(scope.script->ParseScript());
  EXPECT_EQ(LuaTriggersText(scope.script), L"none func= comment= param={{1, \"x\"}, {1, \"x\"}}\n");
}

// The script's worker reads the table into records and makes no model object: the triggers, the
// logic IDs they take and their entries in the providers' user sets are made on the thread that
// parses, under the device's locks. Parses beside edits of the same device on another thread
// (under the device's lock) leave ThreadSanitizer nothing to report.
TEST(ScriptLUA, TheTriggersAreMadeOnTheParsingThread) {
  LuaScriptScope scope;
  ASSERT_NE(scope.script, nullptr);
  const std::wstring a = scope.Signal(0);
  // Both entries name the same signal, so two triggers enter themselves as users of one provider.
  // That is the shared data which the other thread's edits could collide with.
  scope.script->SetPropertyText(L"Script", L"trigger={{id=" + a + L", func='F'}, {id=" + a + L"}}");
  ASSERT_TRUE(scope.script->ParseScript());
  ASSERT_EQ(scope.script->Triggers().Size(), 2u);
  auto* made = dynamic_cast<TLUAScriptTrigger*>(scope.script->Triggers().GetByIndex(0));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(GetLogicIDProperty(made, L"LogicID")->GetValue(), scope.signals[0]);

  std::atomic<bool> stop{false};
  std::thread edits([&] {
    auto* functions = dynamic_cast<TMPObjectVec*>(scope.logic->GetLogicFcts());
    while (!stop.load()) {
      // The lock is taken anew in each round and released at its end, which gives the parsing
      // thread its turn. Inserting and deleting happen under one lock, so the extra function is
      // gone whenever the lock is free.
      Qrbutil_ns::TBAutoLock lock(scope.device, true, QRB_LOCK_SITE("ScriptLUATest edits"));
      IMPObject* added = functions->InsertNewObject(-1);
      if (added) functions->DeleteObject(added->AsBO());
    }
  });
  for (int i = 0; i < 20; ++i) {
    EXPECT_TRUE(scope.script->ParseScript());
    EXPECT_EQ(scope.script->Triggers().Size(), 2u);
  }
  // The flag has to be set before the join, or the thread would loop for ever. Between starting
  // and joining the thread there are only EXPECT checks: an ASSERT would return early, and
  // destroying a thread that is still joinable ends the process.
  stop = true;
  edits.join();
}
