#pragma once
// TEditControllerScriptLUA: the Lua custom-function script of a device's logic in a text editor.
// It holds the text being edited, keeps an unsaved edit in the script's "ScriptTmp" while the
// frame is off, saves the text into "Script" as one undo step (the script then parses itself,
// in its sandbox under a deadline), and sends the edited text to the device as the file
// "/tmp/lua/script.lua" through a communication client of its own. The editor reaches it through
// IQRBEC_Text (and the plain text provider of the text visualizer).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Components/Controls/QRBObjectEditor/ECText.h"
#include "Components/Controls/QRBObjectEditor/ECTextProvider.h"
#include "QRBMPLogic/CtrlMPBOBase.h"

class TQRBCommunicationClient;

namespace Mpd_ns {
class IScriptLUA;
}

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeScriptLUA = 0x1120081;
inline constexpr std::uint32_t kActionScriptLUASave = 100;
inline constexpr std::uint32_t kActionScriptLUASend = 101;
inline constexpr const char* kScriptLUADeviceFile = "/tmp/lua/script.lua";

// Enters the class in the controller factory's table.
bool RegisterScriptLUAController();

// The Lua script of the logic at or above an object (the script, a trigger, the logic, its
// device); null for anything else.
Bo_ns::IBlockObject* ScriptLUAContextOf(Bo_ns::IBlockObject* object);

class TEditControllerScriptLUA : public TEditControllerMPBOBase,
                                 public IQRBEC_Text,
                                 public IQRBECTextProvider {
 public:
  TEditControllerScriptLUA(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerScriptLUA() override;

  void* GetInterface(const Platform::Guid& id) override;
  // Kind 0 the edited text, shown as the saved "Script" while it is empty; 1 "ErrorMsg".
  std::wstring GetText(std::int32_t kind) override;
  // Without a script false and nothing changed; not loading, a text that differs from "Script"
  // marks the text modified. Answers the modified flag.
  bool SetText(const std::wstring& text, bool loading) override;
  // The text visualizer's edits: tag 0 the edited text, as typed.
  void SetText(const std::wstring& text, std::int32_t tag) override;

  std::wstring GetCaption() override { return L"QRB Script"; }
  std::wstring GetElementTypeName() override { return L"ScriptLUA"; }
  std::uint32_t GetControllerTypeID() override { return kCtrlTypeScriptLUA; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  void DoCreateActions() override;
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  void InitOptions() override;
  // The script alone, parsed first so that its triggers and "ErrorMsg" follow its text.
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, std::uint16_t level) override;
  void DoEditModeChange(std::uint8_t& newMode, std::uint8_t oldMode) override;
  void DoOnNotifyActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender,
                             std::uint32_t actionID, std::uint32_t state,
                             TQRBEditCtrlDragObject* parameters) override;

  // Writes the script's "Enabled"; true when it changed.
  bool SetEnabled(bool on);
  // The same as one undo step ("Enable QRB Script"), for the frame's switch.
  bool SetScriptEnabled(bool on);
  // The script's "Enabled"; false without a script.
  bool GetScriptEnabled() { return IsEnabled(); }
  // The script's "Enabled" (true when it has none); false without a script.
  bool IsEnabled();
  // Action 101: the edited text to the device chosen in the connection dialog; an empty text
  // is not sent.
  void Send();

  Mpd_ns::IScriptLUA* GetScript() const { return script_; }
  bool IsModified() const { return modified_; }
  // The text that Save writes and Send sends: the typed one while modified (empty when the
  // editor was emptied), else the saved "Script".
  std::wstring EditedText();
  const std::wstring& GetEditedText() const { return edited_; }
  // The controller's client, made at its first use: device generation LM9900, timer 20 ms.
  TQRBCommunicationClient* GetCommClient();

 protected:
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;

 private:
  void Save();
  Bo_ns::IQRBPropertyManager* ScriptProperties();

  Mpd_ns::IScriptLUA* script_ = nullptr;
  bool modified_ = false;
  std::wstring edited_;
  std::unique_ptr<TQRBCommunicationClient> client_;
};

}  // namespace Qrbobjedit
