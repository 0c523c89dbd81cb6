#pragma once
// TQRBEditControllerBlockValue: the controller of a context that is a vector of plain values
// (numbers, logic IDs). A value is no edit object of its own: each is listed through the one
// TQRBBlockValueEditObject that stands for its place in its vector. These stand-ins are shared
// by every controller and the edit clipboard and live for the process, so that a list entry, a
// selection or the clipboard never holds one that is gone; a stand-in whose value or vector went
// answers no value and is never read through.
#include <cstdint>
#include <functional>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "QRBData/QrbClassBroker.h"

namespace Bo_ns {
class IBlockValue;
class IBVBaseVector;
}  // namespace Bo_ns

namespace Qrbobjedit {

class TQRBBlockValueEditObject final : public Bo_ns::TQRBEditObject, public Bo_ns::IQRBClass {
 public:
  // The stand-in of the value at its place in the vector; null for a null vector or value.
  static TQRBBlockValueEditObject* For(Bo_ns::IBVBaseVector* vector, Bo_ns::IBlockValue* value);
  // The stand-ins made so far (each place once).
  static std::size_t Count();

  TQRBBlockValueEditObject(Bo_ns::IBVBaseVector* vector, Bo_ns::IBlockValue* value);
  ~TQRBBlockValueEditObject() override;
  TQRBBlockValueEditObject(const TQRBBlockValueEditObject&) = delete;
  TQRBBlockValueEditObject& operator=(const TQRBBlockValueEditObject&) = delete;

  // The value while its vector lives and still holds it at this place; null otherwise. Only
  // addresses are compared until both are known to be there.
  Bo_ns::IBlockValue* GetValue() const;
  // The value's class part (a logic ID's), null for a plain number or a gone value.
  Bo_ns::IQRBClass* GetValueClass() const;
  Bo_ns::IBVBaseVector* GetVector() const { return vector_; }
  // The value's position in its vector; -1 when it is gone.
  std::int32_t GetIndex() const;

  // ---- the edit-object part: the value's text; the value takes over another's value
  std::wstring GetName() override;
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(Bo_ns::IQRBEditObject* other) override;
  bool IsLogicRelated() override;

  // ---- the class part: that of the value, so that the clipboard names the value's class
  Bo_ns::TQRBClassInfo* GetClassInfo() override;
  bool Assign(Bo_ns::IQRBClass* other) override;
  bool IsValueType() override { return true; }

 private:
  Bo_ns::IBVBaseVector* vector_;
  Bo_ns::IBlockObject* vectorObject_;
  Bo_ns::IBlockValue* value_;
};

class TQRBEditControllerBlockValue : public TQRBEditControllerBase {
 public:
  // (controller, value vector, action id) -> false stops the action.
  using TActionHandlerEvent =
      std::function<bool(TQRBEditControllerBlockValue*, Bo_ns::IBVBaseVector*, std::uint32_t)>;

  TQRBEditControllerBlockValue(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
      : TQRBEditControllerBase(container, init) {}

  // The context as a value vector; null when it is none.
  Bo_ns::IBVBaseVector* GetContextValueVector();
  // The stand-in of an element, null for any other edit object (a drop row).
  static TQRBBlockValueEditObject* ValueElementOf(Bo_ns::IQRBEditObject* element);

  // One entry per value of the vector, in the vector's order.
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  void InitOptions() override;
  // A new value at the end of the vector, only while Add is enabled.
  bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                    Bo_ns::IQRBEditObject* source) override;
  // The entry lets go of the stand-in, then the vector deletes the value.
  bool DeleteElementFromContext(TListObjectInfo& entry) override;
  // Add and Delete are first offered to the installed action handler with the vector.
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  // For 1 and 7 with the handler installed: its answer; otherwise true.
  virtual bool QueryActionHandler(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters);

  TActionHandlerEvent OnActionHandler;
};

}  // namespace Qrbobjedit
