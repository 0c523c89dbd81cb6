#pragma once
// TEditControllerLogicFct: the logic functions of one device, in the order of their vector.
// It adds a function after asking the device for a free logic address, removes, cuts, copies
// and pastes them within the device's limit, and lets only its own rows be dragged, which
// reorders them. As a logic tree destination it hands a source tree the logic ID against which
// the sources of a logic function are tested.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"
#include "QRBMPLogic/LogicTreeDest.h"

namespace Mpd_ns {
class IAllocProvider;
class ILogic;
class TLogicID;
}  // namespace Mpd_ns

namespace Qrbobjedit {

// Enters the class in the controller factory's table.
bool RegisterLogicFctController();

inline constexpr std::uint32_t kCtrlTypeLogicFct = 0x112001A;
inline constexpr std::uint32_t kMsgNoLogicAddress = 553779237;
inline constexpr std::uint32_t kMsgMaxLogicFcts = 0xA0020018;

// A new element at the end of the vector under the lowest ID no other element holds; null when
// none was made. Numbered by the count, an element added after a removal would share the ID of
// the last one, and an undo that finds elements by their IDs would take the wrong one.
Bo_ns::IQRBEditObject* InsertUnderFreeID(Bo_ns::IBOBaseVector* vector);

// The logic-function vector that lists an object: the vector itself, or the vector that holds
// a logic function; null for anything else.
Bo_ns::IBlockObject* LogicFctContextOf(Bo_ns::IBlockObject* object);

class TEditControllerLogicFct : public TEditControllerMPBOBase, public IQRBLogicTreeDest {
 public:
  TEditControllerLogicFct(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerLogicFct() override;

  void* GetInterface(const Platform::Guid& id) override;
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetCaption() override;
  std::wstring GetElementTypeName() override { return L"Logic Function"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // Only logic functions, and only when the target device has room for their ID ranges.
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  void DoCreateActions() override;
  // The handler of "Add": the logic-address check, the count check, then Add.
  void OnAdd(TQRBECAction* sender);
  // A drag is accepted only from this controller's own rows; always answered.
  bool CanAcceptDrop(TQRBEditCtrlDragObject* dragObject);
  void InitOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  // A new function at the end of the vector under the lowest ID no other function holds.
  bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                    Bo_ns::IQRBEditObject* source) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeLogicFct); }

  // The destination logic ID, made on first use after a context change; null without a vector.
  Mpd_ns::ILogicID* GetLogicID() override;
  // Tells the logic source window to let go, then deletes the destination logic ID.
  void ReleaseLogicID();

  // The destination logic ID without making one.
  Mpd_ns::ILogicID* GetLogicIDIfMade() const;
  Mpd_ns::ILogic* GetLogicNode() const { return logicNode_; }
  Bo_ns::IBOBaseVector* GetFunctionVector() const { return functions_; }
  std::uint32_t GetMaximum() const { return maximum_; }

 protected:
  // The allocation provider the address check asks: the device's.
  virtual Mpd_ns::IAllocProvider* FindAllocProvider();

 private:
  std::uint32_t FunctionCount();

  Mpd_ns::TLogicID* destination_ = nullptr;
  Mpd_ns::ILogic* logicNode_ = nullptr;
  Bo_ns::IBOBaseVector* functions_ = nullptr;
  std::uint32_t maximum_ = 0;
};

}  // namespace Qrbobjedit
