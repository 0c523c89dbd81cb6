/*
 * Keeps a LUA script and its list of triggers in step in both directions. ParseScript runs the
 * text and fills the list from it; GenerateTriggerTable writes the list back as the table behind
 * "TRIGGER=" and is called when a trigger's logic ID changes. The flags parsing_ and generating_
 * keep one direction from starting inside the other, as filling the list would otherwise rewrite
 * the text being parsed. The table is found by a small scanner that steps over comments and
 * strings, so a "TRIGGER=" inside them does not count.
 */
#include "QRBMPData/Logic/ScriptLUA.h"

#include <ctime>
#include <exception>
#include <memory>

#include "LuaEnv/LUAExecEnv.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/VarStringDef.h"
#include "QRBMPData/Logic/LUAParser.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint32_t kParseTimeoutMs = 1000;
constexpr std::uint32_t kScriptMessage = 553779215;
constexpr std::size_t kScriptMaxLength = kScriptLUAMaxLength;
// A LUA comment, so a new script is valid and does nothing.
constexpr const wchar_t* kNewScript = L"-- type your script here:\n";

// One type object shared by "Script", "ScriptTmp" and "ErrorMsg"; it is static because the tables
// take its address.
ttyp_u& LuaScriptTextType() {
  static ttyp_u type(&VarString2ClassID, MakeVarStringParams(L"", kScriptMaxLength, 16, nullptr));
  return type;
}

// Null stands for the local system time. Atomic, so it can be exchanged while another thread
// builds a table.
std::atomic<TTriggerTableClock> tableClock{nullptr};

bool DeveloperMode() {
  Qrbapp::IQRBApp* app = GetProcessQRBApp();
  // Without an application object the developer mode counts as off.
  return app && app->GetQRBMode() > 0;
}

// A fault of the parse: a box for the developer, else a log line.
void ReportParseFault(const wchar_t* boxPrefix, const wchar_t* logFormat, const std::wstring& text) {
  auto& log = Qrbinfo_ns::InfoFormatter();
  // The log gets the text as an argument, so a percent sign in it is not taken for a format code;
  // logFormat must hold exactly one %s.
  if (DeveloperMode())
    log.ShowMessageBox(kScriptMessage, boxPrefix + text, L"O");
  else
    log.PrintMessage(0x2002, logFormat, text.c_str());
}

// The table header's time: the locale's short date and long time.
std::wstring TableTimeText() {
  // Loaded once, so the test and the call see the same clock even if it is exchanged in between.
  const TTriggerTableClock clock = tableClock.load();
  const Platform::LocalDateTime now = clock ? clock() : Platform::NowLocal();
  std::tm tm{};
  // The tm structure counts years from 1900 and months from 0: March 2024 becomes 124 and 2.
  tm.tm_year = now.year - 1900;
  tm.tm_mon = now.month - 1;
  tm.tm_mday = now.day;
  tm.tm_hour = now.hour;
  tm.tm_min = now.minute;
  tm.tm_sec = now.second;
  tm.tm_wday = now.dayOfWeek;
  wchar_t text[80];
  // Gives 0 when the text does not fit the buffer, and the result is then an empty string.
  const std::size_t length = std::wcsftime(text, std::size(text), L"%x %X", &tm);
  return std::wstring(text, length);
}

// Plain ASCII whatever the locale. Digits count, so "TRIGGER2" is read as one word and not as
// "TRIGGER".
bool IsNameChar(wchar_t ch) {
  return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9') ||
         ch == L'_';
}

// The level of a long bracket "[", "=" * level, "[" at i; -1 when there is none.
int LongBracketLevel(const std::wstring& s, std::size_t i) {
  if (i >= s.size() || s[i] != L'[') return -1;
  std::size_t j = i + 1;
  while (j < s.size() && s[j] == L'=') ++j;
  // For "[==[" at 0, j stops at 3 and the level is 2; "[[" gives 0, and an index such as "[1]"
  // gives -1.
  return j < s.size() && s[j] == L'[' ? static_cast<int>(j - i - 1) : -1;
}

// Past the long bracket of that level opened at i (or the end of the text).
std::size_t SkipLongBracket(const std::wstring& s, std::size_t i, int level) {
  const std::wstring close = L"]" + std::wstring(static_cast<std::size_t>(level), L'=') + L"]";
  // The search starts behind the opening bracket, which is level + 2 characters long. In
  // "[==[a]==]" it starts at 4, finds the end at 5 and returns 9.
  const std::size_t end = s.find(close, i + static_cast<std::size_t>(level) + 2);
  return end == std::wstring::npos ? s.size() : end + close.size();
}

// Past the comment or string that starts at i; i itself when none starts there.
std::size_t SkipCommentOrString(const std::wstring& s, std::size_t i) {
  // The index must lie inside the text. A long bracket directly after the dashes makes a block
  // comment and is tested first; otherwise the comment ends with its line.
  if (s.compare(i, 2, L"--") == 0) {
    const int level = LongBracketLevel(s, i + 2);
    if (level >= 0) return SkipLongBracket(s, i + 2, level);
    const std::size_t end = s.find(L'\n', i);
    return end == std::wstring::npos ? s.size() : end + 1;
  }
  if (s[i] == L'"' || s[i] == L'\'') {
    const wchar_t quote = s[i];
    // A backslash takes the next character with it, so an escaped quote does not close the string.
    // An unclosed string ends at the line break.
    std::size_t j = i + 1;
    while (j < s.size() && s[j] != quote && s[j] != L'\n') j += s[j] == L'\\' ? 2 : 1;
    // A backslash as the last character carries j one past the size, so the result is held to the
    // size.
    return j < s.size() ? j + 1 : s.size();
  }
  const int level = LongBracketLevel(s, i);
  if (level >= 0) return SkipLongBracket(s, i, level);
  return i;
}

// The position right after the "=" of the first "TRIGGER=" that starts a name in code.
std::size_t FindTriggerAssignment(const std::wstring& s) {
  std::size_t i = 0;
  while (i < s.size()) {
    // Must come before the name test, so that words in comments and strings are never looked at.
    const std::size_t skipped = SkipCommentOrString(s, i);
    if (skipped != i) {
      i = skipped;
      continue;
    }
    if (!IsNameChar(s[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < s.size() && IsNameChar(s[end])) ++end;
    // Upper and lower case are alike here, but the "=" must follow the name at once. "TRIGGER=="
    // is a comparison and is passed over; "TRIGGER={}" at the start of the text gives 8.
    if (end - i == 7 && Platform::ToUpper(s.substr(i, 7)) == L"TRIGGER" && end < s.size() &&
        s[end] == L'=' && (end + 1 >= s.size() || s[end + 1] != L'='))
      return end + 1;
    // Jumps the whole word, so the end of "MYTRIGGER=" is not mistaken for a match.
    i = end;
  }
  return std::wstring::npos;
}

// The length from p through the "}" of the brace block that opens first after p (blanks and
// comments before it allowed); 0 when no complete block opens there.
std::size_t BraceBlockLength(const std::wstring& s, std::size_t p) {
  // The result counts from p and so includes the blanks and comments passed here: " {a={}}" from 0
  // gives 7.
  std::size_t i = p;
  while (i < s.size()) {
    if (s[i] == L' ' || s[i] == L'\t' || s[i] == L'\r' || s[i] == L'\n') {
      ++i;
    } else if (s.compare(i, 2, L"--") == 0) {
      i = SkipCommentOrString(s, i);
    } else {
      break;
    }
  }
  if (i >= s.size() || s[i] != L'{') return 0;
  int depth = 0;
  while (i < s.size()) {
    // Braces inside strings and comments must not change the depth.
    const std::size_t skipped = SkipCommentOrString(s, i);
    if (skipped != i) {
      i = skipped;
      continue;
    }
    if (s[i] == L'{') ++depth;
    // The scan begins on a "{", so the depth is at least 1 at the first "}" and reaches 0 at the
    // matching one.
    if (s[i] == L'}' && --depth == 0) return i + 1 - p;
    ++i;
  }
  return 0;
}

}  // namespace

// In "TRIGGER={1}" the position is 8 and the length 3, so the table "{2}" gives "TRIGGER={2}". A
// length of 0 removes nothing and puts the table right behind the "=". A script without the
// assignment comes back unchanged.
std::wstring ReplaceTriggerTable(const std::wstring& script, const std::wstring& table) {
  const std::size_t p = FindTriggerAssignment(script);
  if (p == std::wstring::npos) return script;
  const std::size_t length = BraceBlockLength(script, p);
  return script.substr(0, p) + table + script.substr(p + length);
}

// Returns the clock used before, so the caller can put it back; null returns to the system time.
TTriggerTableClock SetTriggerTableClock(TTriggerTableClock clock) {
  return tableClock.exchange(clock);
}

IQRBClass* CreateScriptLUA(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TScriptLUA(parent, 0));
}

IQRBClass* CreateLUAScriptTrigger(IBlockObject* parent, TQRBClassInfo*&) {
  return new TLUAScriptTrigger(parent);
}

// ---- trigger

TLUAScriptTrigger::TLUAScriptTrigger(IBlockObject* owner) : TMPObject(owner, 0, 0, 2) {
  SetClassInfo(&CLSID_TLUAScriptTrigger);
  // The callback hangs on "logicid" alone; a change of the other three properties does not rebuild
  // the table from here.
  const tacc idAccess(1, 1, TQRBChangeCallback{},
                      TQRBChangeCallback{&TLUAScriptTrigger::AfterLogicIDChange, this});
  TQRBPropertyInfoTypesEx d[] = {
      {L"logicid", LogicIDPropertyType(this, L"logicid", 2), tstorValue, idAccess, &tpresPlain},
      {L"function", &ttypString127, tstorValue, &taccReadWrite, &tpresPlain},
      {L"comment", &ttypString127, tstorValue, &taccReadWrite, &tpresPlain},
      {L"param", &ttypString127, tstorValue, &taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  RefreshCachedValues();
}

TLUAScriptTrigger::~TLUAScriptTrigger() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TLUAScriptTrigger::DoIOObject(TBlockFilter* filter) {
  // The properties go straight into the given filter, without a "Values" block around them.
  filter->DoIOProperties(this);
  if (filter->GetDirection() == BF_DIR_READ) RefreshCachedValues();
}

// The comment wins over the function name; with both empty the name is empty.
std::wstring TLUAScriptTrigger::GetName() {
  const std::wstring comment = GetPropertyText(L"comment", nullptr, L"");
  return comment.empty() ? GetPropertyText(L"function", nullptr, L"") : comment;
}

bool TLUAScriptTrigger::GetSearchProperties(TObjectsList& list) {
  list.Add(TListObject(L"logicid, function, comment, param"));
  return true;
}

// Empty values keep their place, as in "function=open, comment=, param=5".
std::wstring TLUAScriptTrigger::GetPropertiesText() {
  std::wstring text;
  for (const wchar_t* name : {L"logicid", L"function", L"comment", L"param"}) {
    if (!text.empty()) text += L", ";
    text += std::wstring(name) + L"=" + GetPropertyText(name, nullptr, L"");
  }
  return text;
}

void TLUAScriptTrigger::AfterLogicIDChange(void* self, IQRBProperty*, const TQRBPropertyData&,
                                           TQRBPropertyData&, int kind) {
  if (kind != PROP_EVENT_AFTER_CHANGE) return;
  // The parent is the trigger vector and its parent the script. A trigger outside a script does
  // nothing, and a refused rebuild leaves the script text as it was.
  IBlockObject* vector = static_cast<TLUAScriptTrigger*>(self)->GetParent();
  if (auto* script = dynamic_cast<IScriptLUA*>(vector ? vector->GetParent() : nullptr))
    script->GenerateTriggerTable();
}

// The first 2 is the block ID under which TScriptLUA writes this list.
TLUAScriptTriggers::TLUAScriptTriggers(IBlockObject* owner)
    : TMPObjectVec(&CLSID_TLUAScriptTrigger, owner, 2, L"trigger", 2) {
  SetNumbersNewElements(true);
}

// ---- script

TScriptLUA::TScriptLUA(IBlockObject* owner, std::uint32_t id)
    : TMPObject(owner, id, 0, 2), triggers_(static_cast<TMPObject*>(this)) {
  SetClassInfo(&CLSID_TScriptLUA);
  // "Options" covers the 32 bits of options_ and "Enabled" its bit 0, so a change of one shows in
  // the other.
  TQRBPropertyInfoTypesEx d[] = {
      {L"Options", ttypUInt32, tstor(&options_, 0, 32), taccReadWrite, &tpresPlain},
      {L"Script", &LuaScriptTextType(), tstorValue, &taccReadWrite, &tpresPlain},
      {L"ScriptTmp", &LuaScriptTextType(), tstorValue, &taccReadWrite, &tpresPlain},
      {L"Enabled", ttypUInt32, tstor(&options_, 0, 1), taccReadWrite, &tpresPlain},
      // A run-time text: no storage, so it is never saved.
      {L"ErrorMsg", &LuaScriptTextType(), tstorNone, &taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  // A new script therefore starts with "Enabled" at 0.
  options_ = 0;
  SetPropertyText(L"Script", kNewScript);
  RefreshCachedValues();
}

TScriptLUA::~TScriptLUA() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TScriptLUA::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOProperties(this);
  EndIO(values);
  if (filter->GetDirection() == BF_DIR_READ) RefreshCachedValues();
  // Other formats rebuild the triggers from the script.
  if (filter->GetFilterType() == BF_TYPE_XML && filter->GetDirection() == BF_DIR_WRITE &&
      !(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
    IBlockObject* list = &triggers_;
    filter->DoIONamedBO(L"&Triggers.AsBO()", &list, 2);
  }
}

bool TScriptLUA::ParseScript() {
  // Raised before the list is touched: a logic ID set during the parse calls GenerateTriggerTable,
  // which then returns at once. It has to be lowered again on each way out, or no table could be
  // generated any more.
  parsing_ = true;
  if (generating_.load()) {
    parsing_ = false;
    return false;
  }
  const std::wstring script = GetPropertyText(L"Script", nullptr, L"");
  bool parsed = false;
  std::wstring error;
  try {
    // The old triggers go before the run, so a failed parse does not bring them back.
    triggers_.Clear();
    TLUAParser parser(&triggers_, Platform::ToUtf8(script));
    // Anything but LUA_RUN_OK counts as a failure, and the parser's status text becomes the
    // message.
    parsed = parser.Run(kParseTimeoutMs) == Luaenv_ns::LUA_RUN_OK;
    if (!parsed) error = Platform::FromUtf8(parser.GetStatusText());
    // The worker only keeps the fault; a box shown there would wait for a main thread that
    // sleeps until the worker ends.
    if (!parser.GetParseError().empty()) {
      ReportParseFault(L"Error parsing LUA script:\n\n", L"Error parsing LUA script: %s",
                       parser.GetParseError());
      // The triggers are incomplete: not a success.
      if (parsed) error = parser.GetParseError();
      // Set after the line above, which still needs to know whether the run itself succeeded: a
      // failed run keeps its status text as the error.
      parsed = false;
    }
  } catch (const std::exception& fault) {
    // An exception ends like a failed run, with its text in "ErrorMsg", and control still reaches
    // the lowering of parsing_ below.
    parsed = false;
    error = Platform::FromUtf8(fault.what());
    ReportParseFault(L"Critical error while parsing LUA script:\n\n",
                     L"Critical error while parsing LUA script: %s", error);
  } catch (...) {
    parsed = false;
    error = L"unknown error";
    ReportParseFault(L"Critical error while parsing LUA script:\n\n",
                     L"Critical error while parsing LUA script: %s", error);
  }
  // Also written on success, when the empty text removes the message of an earlier parse.
  SetPropertyText(L"ErrorMsg", error);
  if (!parsed)
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x2002, L"Error parsing Custom functions script:\n\n %s",
                                             error.c_str());
  parsing_ = false;
  return parsed;
}

// The new text is built and checked in full before it is stored, so a return of false leaves
// "Script" unchanged.
bool TScriptLUA::GenerateTriggerTable() {
  if (parsing_.load()) return false;
  generating_ = true;
  // Lowers the flag on every return below and on an exception, so that ParseScript is not locked
  // out.
  struct Reset {
    std::atomic<bool>& flag;
    ~Reset() { flag = false; }
  } reset{generating_};

  std::wstring table = L"{\n\t-- table generated at " + TableTimeText() + L"\n";
  for (std::uint32_t i = 0; i < triggers_.Size(); ++i) {
    auto* trigger = dynamic_cast<TLUAScriptTrigger*>(triggers_.GetByIndex(i));
    if (!trigger) continue;
    TLogicID* id = GetLogicIDProperty(trigger, L"logicid");
    std::string function = Platform::ToUtf8(trigger->GetPropertyText(L"function", nullptr, L""));
    // A trigger without a function yet reads back as one without.
    if (function.empty()) function = "nil";
    else if (!Luaenv_ns::IsLUAName(function)) return false;
    // Written into the table as it stands because it is a LUA expression, whereas the comment is
    // quoted as a string.
    const std::string param = Platform::ToUtf8(trigger->GetPropertyText(L"param", nullptr, L""));
    // One expression in parentheses inside a table constructor: a list ("1, 2") fails, and so
    // does a comment, which would swallow the rest of the entry.
    if (!param.empty() && !Luaenv_ns::CheckLUASyntax("return {x=(" + param + ")}")) return false;
    const std::wstring comment = trigger->GetPropertyText(L"comment", nullptr, L"");
    // An ID of 18 with the function "open" starts the entry "{id=0x00000012, func=open"; a missing
    // ID property gives 0.
    table += Platform::FormatW(L"\t{id=0x%08X, func=%s", id ? id->GetValue() : 0u,
                               Platform::FromUtf8(function).c_str());
    if (!param.empty()) table += L", param=" + Platform::FromUtf8(param);
    if (!comment.empty())
      table += L", comment=" + Platform::FromUtf8(Luaenv_ns::QuoteLUAString(Platform::ToUtf8(comment)));
    // The comma after the last entry is allowed in a LUA table, so it needs no special case.
    table += L"},\n";
  }
  table += L"}";

  const std::wstring script = GetPropertyText(L"Script", nullptr, L"");
  const std::wstring rewritten = ReplaceTriggerTable(script, table);
  // Equal when the script has no "TRIGGER=" assignment; the call then succeeds without having
  // placed the table.
  if (rewritten != script) {
    if (rewritten.size() > kScriptMaxLength) return false;
    // Refused when the new text fails the check and the old one passes it. A script that already
    // had a syntax error elsewhere still gets its table.
    if (!Luaenv_ns::CheckLUASyntax(Platform::ToUtf8(rewritten)) &&
        Luaenv_ns::CheckLUASyntax(Platform::ToUtf8(script)))
      return false;
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x2005, L"Generated LUA Trigger Table: %s",
                                             table.c_str());
  }
  SetPropertyText(L"Script", rewritten);
  return true;
}

}  // namespace Mpd_ns
