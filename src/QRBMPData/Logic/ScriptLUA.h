#pragma once
// The Lua custom functions of a device: the script text and its triggers, each tying a logic
// signal to a Lua function of the script with an optional parameter and comment. The triggers
// live as objects and as the table assigned to "trigger" in the script text; ParseScript reads
// the table into objects, GenerateTriggerTable writes the objects back into the text.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Platform/Clock.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace Mpd_ns {

// The most characters a script's text ("Script", "ScriptTmp") holds.
inline constexpr std::size_t kScriptLUAMaxLength = 32767;

// {64DF2F76-D7D2-43C3-8EC1-3D8FC035FC1C}
inline constexpr Bo_ns::TQRBClassID CLSID_TLUAScriptTrigger = Bo_ns::MakeClassID(
    0x64DF2F76, 0xD7D2, 0x43C3, {0x8E, 0xC1, 0x3D, 0x8F, 0xC0, 0x35, 0xFC, 0x1C});

class ILUAScriptTrigger {
 public:
  virtual IMPObject* AsMPO() = 0;

 protected:
  ~ILUAScriptTrigger() = default;
};

class IScriptLUA {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual bool ParseScript() = 0;
  virtual bool GenerateTriggerTable() = 0;
  virtual Bo_ns::IQRBEditObject* GetTriggersEO() = 0;
  virtual ~IScriptLUA() = default;
};

class TLUAScriptTrigger : public TMPObject, public ILUAScriptTrigger {
 public:
  explicit TLUAScriptTrigger(Bo_ns::IBlockObject* owner);
  ~TLUAScriptTrigger() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TLUAScriptTrigger"; }

  IMPObject* AsMPO() override { return this; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"Custom Function"; }
  // The comment, else the function.
  std::wstring GetName() override;
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
  // "logicid=..., function=..., comment=..., param=...", for the log.
  std::wstring GetPropertiesText();

 private:
  static void AfterLogicIDChange(void* self, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                                 Bo_ns::TQRBPropertyData&, int kind);
};

// The trigger list of a script: elements TLUAScriptTrigger, child 2, element name "trigger".
class TLUAScriptTriggers : public TMPObjectVec {
 public:
  explicit TLUAScriptTriggers(Bo_ns::IBlockObject* owner);
};

class TScriptLUA : public IScriptLUA, public TMPObject {
 public:
  TScriptLUA(Bo_ns::IBlockObject* owner, std::uint32_t id);
  ~TScriptLUA() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TScriptLUA"; }

  IMPObject* AsMPO() override { return this; }
  // Rebuilds the triggers from the script's "trigger" table (the script runs with a deadline
  // of 1000 ms); false with the reason in "ErrorMsg" when the script failed.
  bool ParseScript() override;
  // Writes the triggers into the script as the table after "TRIGGER="; false, and the script
  // left as it was, when a trigger's function is not a Lua name, its parameter is not a Lua
  // expression, or the rewritten script would not compile where it did before.
  bool GenerateTriggerTable() override;
  Bo_ns::IQRBEditObject* GetTriggersEO() override { return &triggers_; }

  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetName() override { return L"QRB Script"; }
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return true; }

  TLUAScriptTriggers& Triggers() { return triggers_; }
  bool IsParsing() const { return parsing_.load(); }
  bool IsGenerating() const { return generating_.load(); }

 private:
  TLUAScriptTriggers triggers_;
  std::uint32_t options_ = 0;
  // Guards against the two operations calling each other (a parse creates triggers on the
  // script's worker thread, whose logic IDs would regenerate the table).
  std::atomic<bool> parsing_{false};
  std::atomic<bool> generating_{false};
};

// The new script text for a trigger table text: the first "TRIGGER=" (any case) that starts a
// name outside comments and strings, and the brace block right after it (else the table goes in
// right after the "="). Unchanged when there is none.
std::wstring ReplaceTriggerTable(const std::wstring& script, const std::wstring& table);

// The clock whose time the table header carries; answers the previous one (null: wall clock).
using TTriggerTableClock = Platform::LocalDateTime (*)();
TTriggerTableClock SetTriggerTableClock(TTriggerTableClock clock);

Bo_ns::IQRBClass* CreateScriptLUA(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);
Bo_ns::IQRBClass* CreateLUAScriptTrigger(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
