#include "Components/Controls/QRBObjectEditor/MPLogicTypes.h"

#include <new>

#include "Platform/DebugSink.h"

namespace Qrbobjedit {

TFlexKeyPosButtonInfoNode::TFlexKeyPosButtonInfoNode(void*, Bo_ns::TQRBClassInfo* info)
    : Bo_ns::TQRBEditObject(), Bo_ns::IQRBClass(info) {}

namespace {

Bo_ns::IQRBClass* CreateFlexKeyPosButtonInfoNode(Bo_ns::IBlockObject*, Bo_ns::TQRBClassInfo*& info) {
  auto* node = new (std::nothrow) TFlexKeyPosButtonInfoNode(nullptr, info);
  return node ? static_cast<Bo_ns::IQRBClass*>(node) : nullptr;
}

}  // namespace

void RegisterMPLogicTypes() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
  if (!broker) {
    Platform::DebugOutput(L"Class Broker need to be initialized before register MPLogic types!");
    return;
  }
  broker->Register(&CLSID_TFlexKeyPosButtonInfoNode, &CreateFlexKeyPosButtonInfoNode,
                   kFlexKeyPosButtonInfoNodeClassName);
}

}  // namespace Qrbobjedit
