#pragma once
// TEditControllerScript: the scripts of one device's logic. It keeps their number below the
// device's "RESOURCE.MAX_SCRIPTS" (Add, Paste), numbers them from 1 by position, and verifies
// the selected scripts: each one, wrapped in a small PHP test function, is run on the device
// through the callbacks of its init record and the answer rated by keywords into the script's
// "Tested" and "Status"; "Verify (QRB)" marks them verified without a run. Every verification is
// one undo step.
#include <cstdint>
#include <functional>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class ILogic;
class TLogicID;
}  // namespace Mpd_ns

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeScript = 0x112002A;
inline constexpr std::uint32_t kMsgMaxScripts = 0xA0020022;
inline constexpr std::uint32_t kMsgScriptError = 0xA0020032;
inline constexpr std::uint32_t kActionScriptSource = 100;
inline constexpr std::uint32_t kActionScriptVerify = 101;
inline constexpr std::uint32_t kActionScriptVerifyOverride = 102;

// Enters the class in the controller factory's table.
bool RegisterScriptController();

// The scripts vector of the logic at or above an object (a script, the vector, the logic, its
// device); null for anything else.
Bo_ns::IBlockObject* ScriptsContextOf(Bo_ns::IBlockObject* object);

class TEditControllerScript;

// The logic-source picker "Source..." opens for the first selected script: set up with the
// device's number, the destination, a mode and the script's "Source", then shown.
class IScriptSourcePicker {
 public:
  virtual void Setup(std::uint32_t deviceID, void* destination, std::int32_t mode,
                     Mpd_ns::TLogicID* logicID) = 0;
  virtual void ShowPopupForm() = 0;

 protected:
  ~IScriptSourcePicker() = default;
};

// The scripts frame's part of a verification: begin (connect; false with an error text), run one
// test text (8-bit; false with an error text in answer) and end (disconnect).
struct TQRBEditCtrlInitScript : TQRBEditCtrlBaseInit {
  IScriptSourcePicker* logicFrame = nullptr;
  void* logicDestination = nullptr;
  std::function<bool(TEditControllerScript* sender, std::wstring& error)> OnVerifyBegin;
  std::function<void(TEditControllerScript* sender)> OnVerifyEnd;
  std::function<bool(TEditControllerScript* sender, const std::string& text, std::wstring& answer)>
      OnVerifyRun;
};

class TEditControllerScript : public TEditControllerMPBOBase {
 public:
  TEditControllerScript(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerScript() override;

  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetCaption() override;
  std::wstring GetElementTypeName() override { return L"Script"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  std::int32_t GetImageIndex(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // Only scripts.
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  void DoCreateActions() override;
  // Numbered from 1 by position after every add, removal, move and paste.
  void SortByOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  std::uint32_t GetControllerTypeID() override { return kCtrlTypeScript; }

  // The handler of "Add": Add below the limit, else the limit message.
  void OnAdd(TQRBECAction* sender);
  void OnSourceSelect(TQRBECAction* sender);
  void OnVerify(TQRBECAction* sender);
  void OnVerifyOverride(TQRBECAction* sender);

  // 0 and 1 tested (1 with warnings), 2 failed, 3 not tested (no script, no runner, an answer
  // without any keyword), 4 too long; answer is what the status shows.
  std::int32_t VerifyScript(Bo_ns::IQRBEditObject* script, std::wstring& answer);
  // The highest level of the keywords the answer holds, any letter case; 3 without any.
  static std::int32_t RateAnswer(const std::wstring& answer);
  // The text a script is tested with, 8-bit, every carriage return a blank.
  static std::string BuildTestText(const std::wstring& script);

  Mpd_ns::ILogic* GetLogic() const { return logic_; }
  Bo_ns::IBOBaseVector* GetScripts() const { return scripts_; }
  // The script-editing permission: the scripts frame takes a typed text only with it.
  void SetEditable(bool on) { editable_ = on; }
  bool IsEditable() const { return editable_; }
  std::uint32_t GetMaxScripts() const { return maxScripts_; }
  std::uint32_t GetMaxScriptLength() const { return maxScriptLength_; }

 protected:
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;

 private:
  // The clipboard's scripts fit below the limit.
  bool PasteFits();

  Mpd_ns::ILogic* logic_ = nullptr;
  Bo_ns::IBOBaseVector* scripts_ = nullptr;
  std::uint32_t maxScripts_ = 0;
  std::uint32_t maxScriptLength_ = 0;
  IScriptSourcePicker* logicFrame_ = nullptr;
  void* logicDestination_ = nullptr;
  bool editable_ = false;
  std::function<bool(TEditControllerScript*, std::wstring&)> onVerifyBegin_;
  std::function<void(TEditControllerScript*)> onVerifyEnd_;
  std::function<bool(TEditControllerScript*, const std::string&, std::wstring&)> onVerifyRun_;
};

}  // namespace Qrbobjedit
