/*
 * Builds the caption of a button info node from its source property and makes such nodes through
 * the class broker. Every change of source goes through SetSource, which runs UpdateText, so
 * reference and caption are derived together. The caption is a snapshot: a later change in the
 * property or the item shows only after another UpdateText. The source is borrowed and must stay
 * valid while the node may still read it.
 */
#include "Components/Controls/QRBObjectEditor/MPLogicTypes.h"

#include <new>

#include "Platform/DebugSink.h"
#include "Platform/Format.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyManager.h"

namespace Qrbobjedit {

TFlexKeyPosButtonInfoNode::TFlexKeyPosButtonInfoNode(void*, Bo_ns::TQRBClassInfo* info)
    : Bo_ns::TQRBEditObject(), Bo_ns::IQRBClass(info) {
  UpdateText();
}

void TFlexKeyPosButtonInfoNode::SetSource(Bo_ns::IQRBProperty* source) {
  source_ = source;
  UpdateText();
}

void TFlexKeyPosButtonInfoNode::UpdateText() {
  SetClassInfo(&CLSID_TFlexKeyPosButtonInfoNode);
  // Cleared first, so that the early return below leaves no reference of an earlier source.
  reference_ = nullptr;
  if (!source_) {
    text_ = L"<NO Prop.Data>";
    return;
  }
  const std::wstring name = source_->GetName();
  Bo_ns::IQRBPropertyManager* owner = source_->GetOwner();
  // The source only supplies the name; the object that holds the reference is looked up under that
  // name on the source's owner.
  Bo_ns::IQRBClass* object = owner ? owner->GetPropertyObject(name) : nullptr;
  reference_ = object ? dynamic_cast<Bo_ns::IItemIDRefBase*>(object) : nullptr;
  if (!reference_) {
    text_ = Platform::FormatW(L"Node %s(%s)", name.c_str(), L"<NO IDRef.Data>");
    return;
  }
  Bo_ns::IItemIDProvider* provider = reference_->GetProvider(nullptr);
  // With a source named Key and an item text of Start the caption becomes "Node Key(Start)";
  // without a provider it is "Node Key(<NO IDProvider>)".
  const std::wstring item =
      provider ? provider->GetIDText(dynamic_cast<Bo_ns::IQRBClass*>(owner)) : std::wstring(L"<NO IDProvider>");
  text_ = Platform::FormatW(L"Node %s(%s)", name.c_str(), item.c_str());
}

bool TFlexKeyPosButtonInfoNode::AssignFrom(Bo_ns::IQRBEditObject* other) {
  auto* node = other ? dynamic_cast<TFlexKeyPosButtonInfoNode*>(other) : nullptr;
  if (!node) return false;
  SetSource(node->source_);
  return true;
}

bool TFlexKeyPosButtonInfoNode::IsSameObject(Bo_ns::IQRBEditObject* other) {
  auto* node = other ? dynamic_cast<TFlexKeyPosButtonInfoNode*>(other) : nullptr;
  // Compares the property pointers, not the captions; two nodes without a source are the same.
  return node && node->source_ == source_;
}

bool TFlexKeyPosButtonInfoNode::Assign(Bo_ns::IQRBClass* other) {
  auto* node = other ? dynamic_cast<TFlexKeyPosButtonInfoNode*>(other) : nullptr;
  if (!node) return false;
  SetSource(node->source_);
  return true;
}

Bo_ns::IQRBClass* TFlexKeyPosButtonInfoNode::Clone() {
  // Registers on demand, so that cloning does not depend on an earlier registration. Without a
  // broker the answer is null.
  RegisterMPLogicTypes();
  Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
  Bo_ns::TQRBClassInfo* info = nullptr;
  Bo_ns::IQRBClass* copy = broker && broker->IsRegistered(&CLSID_TFlexKeyPosButtonInfoNode)
                               ? broker->Create(&CLSID_TFlexKeyPosButtonInfoNode, nullptr, info, false)
                               : nullptr;
  // The broker makes a node without a source; Assign gives it this node's source and caption.
  if (copy) copy->Assign(this);
  return copy;
}

namespace {

Bo_ns::IQRBClass* CreateFlexKeyPosButtonInfoNode(Bo_ns::IBlockObject*, Bo_ns::TQRBClassInfo*& info) {
  auto* node = new (std::nothrow) TFlexKeyPosButtonInfoNode(nullptr, info);
  return node ? static_cast<Bo_ns::IQRBClass*>(node) : nullptr;
}

}  // namespace

void RegisterMPLogicTypes() {
  static bool registered = false;
  if (registered) return;
  Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
  if (!broker) {
    // The flag is still false here, so a later call can register once the broker exists.
    Platform::DebugOutput(L"Class Broker need to be initialized before register MPLogic types!");
    return;
  }
  registered = true;
  broker->Register(&CLSID_TFlexKeyPosButtonInfoNode, &CreateFlexKeyPosButtonInfoNode,
                   kFlexKeyPosButtonInfoNodeClassName);
}

}  // namespace Qrbobjedit
