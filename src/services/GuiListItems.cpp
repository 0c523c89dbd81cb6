/*
 * Packs frame classes into list items, turns a named property into text and hands out the block
 * object a tree node stores. Both node functions run the block-object check before using the
 * pointer; the slot function also clears a pointer that fails it.
 */
#include "services/GuiListItems.h"

#include <typeinfo>

#include "QRBData/BlockObject.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/TreeObject.h"

namespace Qrbapp {

namespace {
constexpr std::uint16_t kTypeLockFlag = 0x0001;
constexpr std::uint32_t kNoValue = 0x7FFFFFFF;
}  // namespace

Bo_ns::TListObject MakeClassRefItem(FrameClass* frameClass, std::uint32_t value,
                                    const wchar_t* caption, std::uint32_t subValue) {
  return Bo_ns::TListObject(frameClass, static_cast<std::int32_t>(value), caption,
                            static_cast<std::int32_t>(subValue));
}

FrameClass* GetClassRef(const Bo_ns::TListObject& item) {
  // The typed getter logs the mismatch; the pointer is answered whatever it was added as.
  if (item.GetObjectPointer() && !item.IsAddedAs(typeid(FrameClass)))
    (void)item.GetObject<FrameClass>();
  return static_cast<FrameClass*>(item.GetObjectPointer());
}

std::wstring GetPropertyText(Bo_ns::IQRBPropertyManager* manager, const wchar_t* name,
                             bool typeLock) {
  Bo_ns::TQRBPropertyData value;
  value.SetFlag(kTypeLockFlag, typeLock);
  // The value is read first, with the lock flag already set, and then formatted. A null manager, a
  // null name or a failed read falls through to "2147483647".
  if (manager && name && manager->GetPropertyValue(name, value))
    return manager->GetPropertyText(name, &value, L"");
  return std::to_wstring(kNoValue);
}

Bo_ns::IBlockObject** GetNodeObjectSlot(TreeNode* node) {
  // This slot is shared by the calls without a node and emptied each time, since an earlier caller
  // may have stored something through the pointer.
  static Bo_ns::IBlockObject* emptySlot = nullptr;
  if (!node) {
    emptySlot = nullptr;
    return &emptySlot;
  }
  if (node->data && !Bo_ns::IBlockObject::IsBlockObject(node->data, "GetNodeObjectSlot"))
    node->data = nullptr;
  return &node->data;
}

Bo_ns::TTreeObject* GetNodeTreeObject(TreeNode* node) {
  if (!node || !node->data || !Bo_ns::IBlockObject::IsBlockObject(node->data, "GetNodeTreeObject"))
    return nullptr;
  return dynamic_cast<Bo_ns::TTreeObject*>(node->data);
}

}  // namespace Qrbapp
