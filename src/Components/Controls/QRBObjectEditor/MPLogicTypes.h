#pragma once
// The edit-object class of a flexible key position's button info node, registered with the
// class broker at start so that its objects can be made by class ID. The node shows one
// button-info reference as a tree node: its source is the property that names the reference on
// its owner, and its caption names the source and the referenced item.
#include <string>

#include "QRBData/EditObject.h"
#include "QRBData/QrbClassBroker.h"

namespace Bo_ns {
class IItemIDRefBase;
class IQRBProperty;
}  // namespace Bo_ns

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
  // Another node: takes its source and updates the caption; other objects are ignored.
  bool AssignFrom(Bo_ns::IQRBEditObject* other) override;
  // Two nodes are the same when they have the same source.
  bool IsSameObject(Bo_ns::IQRBEditObject* other) override;
  bool Assign(Bo_ns::IQRBClass* other) override;
  // A node of the same class, made through the class broker, with this node's source.
  Bo_ns::IQRBClass* Clone() override;

  void SetSource(Bo_ns::IQRBProperty* source);
  Bo_ns::IQRBProperty* GetSource() const { return source_; }
  // The reference that the source names on its owner; null when there is none.
  Bo_ns::IItemIDRefBase* GetReference() const { return reference_; }
  // "<NO Prop.Data>" without a source, else "Node <source>(<referenced item>)".
  void UpdateText();

 private:
  Bo_ns::IItemIDRefBase* reference_ = nullptr;
  Bo_ns::IQRBProperty* source_ = nullptr;
  std::wstring text_;
};

// Registers the class once per process; a later call does nothing.
void RegisterMPLogicTypes();

}  // namespace Qrbobjedit
