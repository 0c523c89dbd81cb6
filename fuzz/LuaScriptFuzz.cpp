// Feeds arbitrary text to the custom-functions script of a Lua script object: the text runs in
// the sandboxed environment with a deadline of 100 ms and its "trigger" table becomes triggers,
// the triggers are written back into the text, and the written text is parsed again. Nothing
// may crash or hang; a table that was written must parse again, with as many triggers where
// the script builds its table from the text alone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FuzzTarget.h"

#include "LuaEnv/LUAExecEnv.h"
#include "ModelFuzz.h"
#include "Platform/Text.h"
#include "QRBMPData/Logic/LUAParser.h"
#include "QRBMPData/Logic/ScriptLUA.h"

namespace {

constexpr std::uint32_t kDeadlineMs = 100;

std::int32_t Parse(Mpd_ns::TScriptLUA& script) {
  script.Triggers().Clear();
  Mpd_ns::TLUAParser parser(&script.Triggers(),
                            Platform::ToUtf8(script.GetPropertyText(L"Script", nullptr, L"")));
  return parser.Run(kDeadlineMs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartModel();
  Mpd_ns::TScriptLUA script(nullptr, 11);
  script.SetPropertyText(L"Script",
                         Platform::FromUtf8(std::string(reinterpret_cast<const char*>(data), size)));
  const std::int32_t first = Parse(script);
  const std::uint32_t made = script.Triggers().Size();
  const std::wstring before = script.GetPropertyText(L"Script", nullptr, L"");
  const bool generated = script.GenerateTriggerTable();
  FuzzCheck(!script.IsGenerating() && !script.IsParsing());
  const std::wstring after = script.GetPropertyText(L"Script", nullptr, L"");
  if (!generated) FuzzCheck(after == before);
  const std::int32_t second = Parse(script);
  // A script that only assigns its table parses the same after the table was written.
  if (generated && first == Luaenv_ns::LUA_RUN_OK && after != before &&
      Mpd_ns::ReplaceTriggerTable(before, L"") == L"trigger=")
    FuzzCheck(second == Luaenv_ns::LUA_RUN_OK && script.Triggers().Size() == made);
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  return {
      {"seed-empty-table", "trigger={}"},
      {"seed-entries",
       "function OnKey() end\ntrigger={\n\t{id=0x40000027, func=OnKey, param={1, \"x\", sub={true}}, "
       "comment=\"say \\\"hi\\\" }\"},\n\t{id=5, func=function() end, param='cue'},\n}\n"},
      {"seed-one-line", "trigger={{func='F', comment='a', param=2.5}, {foo=1}, 7}"},
      {"seed-comments", "-- trigger={x}\nMYTRIGGER={1}\ns='trigger={}'\ntrigger={}"},
      {"seed-no-block", "trigger="},
      {"seed-self-table", "local t = {}\nt[1] = t\ntrigger={{param=t}}"},
      {"seed-syntax-error", "trigger={{func=F}\n"},
      {"seed-runtime-error", "trigger={{func='F'}}\nerror('late')"},
      {"seed-loop", "trigger={{func='F'}}\nwhile true do end"},
      {"seed-coroutine-loop",
       "local co = coroutine.create(function() while true do end end)\ncoroutine.resume(co)"},
      {"seed-sandbox", "os.execute('true') io.open('x') require('os') load('x=1') dofile('x')"},
      {"seed-memory", "local s = string.rep('x', 1 << 30)"},
      {"seed-finalizer", "setmetatable({}, {__gc = function() while true do end end})"},
      {"seed-globals-metatable",
       "setmetatable(_G, {__index = function() while true do end end})\ntrigger=nil"},
      {"seed-backtracking-pattern", "return string.rep('a', 40000):find('.-.-.-.-.-b')"},
      {"seed-empty-repeat", "trigger={{comment=string.rep('', 1e15)}}"},
      {"seed-plain-near-miss",
       "local s = string.rep('a', 1 << 24)\n"
       "return s:find(string.rep('a', 1 << 23) .. 'b', 1, true)"},
      {"seed-long-move", "table.move({}, 1, 1e15, 2)"},
      {"seed-looping-handler",
       "xpcall(function() while true do end end, function() while true do end end)"},
      {"seed-sort-loop",
       "local t = {} for i = 1, 100 do t[i] = i end\n"
       "table.sort(t, function(a, b) while true do end end)"},
      {"seed-shared-subtables",
       "local t = {1} for i = 1, 30 do t = {t, t} end trigger = {{param = t}}"},
      {"seed-long-texts", "trigger = {{comment = string.rep('x', 1 << 24)}}"},
  };
}
