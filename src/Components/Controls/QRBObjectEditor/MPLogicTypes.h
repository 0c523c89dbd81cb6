#pragma once
// The edit-object class of a flexible key position's button info node, registered with the
// class broker at start so that its objects can be made by class ID. What the node does belongs
// to the controller of flexible key positions.
#include <string>

#include "QRBData/EditObject.h"
#include "QRBData/QrbClassBroker.h"

namespace Qrbobjedit {

inline constexpr Bo_ns::TQRBClassID CLSID_TFlexKeyPosButtonInfoNode = Bo_ns::MakeClassID(
    0xEFCFB00B, 0x0898, 0x416E, {0xB1, 0xB4, 0x1C, 0x73, 0x99, 0x06, 0xCE, 0x06});
inline constexpr const char* kFlexKeyPosButtonInfoNodeClassName = "\"\"::TFlexKeyPosButtonInfoNode";

class TFlexKeyPosButtonInfoNode : public Bo_ns::TQRBEditObject, public Bo_ns::IQRBClass {
 public:
  TFlexKeyPosButtonInfoNode(void* ignored, Bo_ns::TQRBClassInfo* info);
  ~TFlexKeyPosButtonInfoNode() override = default;
  TFlexKeyPosButtonInfoNode(const TFlexKeyPosButtonInfoNode&) = delete;
  TFlexKeyPosButtonInfoNode& operator=(const TFlexKeyPosButtonInfoNode&) = delete;

  std::wstring GetName() override { return text_; }
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(Bo_ns::IQRBEditObject*) override { return false; }

  void* GetFirst() const { return first_; }
  void* GetSecond() const { return second_; }

 private:
  void* first_ = nullptr;
  void* second_ = nullptr;
  std::wstring text_;
};

// Registers the class once per process; a later call does nothing.
void RegisterMPLogicTypes();

}  // namespace Qrbobjedit
