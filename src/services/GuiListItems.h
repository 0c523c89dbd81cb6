#pragma once
// Shared operations of the editors' GUI side beside the object lists: list items that carry a
// frame class (editor frames list the classes of their sub-frames so), the text of a named
// property, and safe access to the block object a tree node stores.
#include <cstdint>
#include <string>

#include "QRBData/ObjectsList.h"
#include "services/MPFrameInfo.h"

namespace Bo_ns {
class IBlockObject;
class IQRBPropertyManager;
class TTreeObject;

// A frame class has no class part: an item holding one is never owned and converts nothing.
template <>
struct TListObjectConversion<Qrbapp::FrameClass> {
  static constexpr TListToClass ToClass = nullptr;
  static constexpr TListFromClass FromClass = nullptr;
};
}  // namespace Bo_ns

namespace Qrbapp {

// An item holding a frame class, added as that type, not owned.
Bo_ns::TListObject MakeClassRefItem(FrameClass* frameClass, std::uint32_t value,
                                    const wchar_t* caption, std::uint32_t subValue);
// The frame class an item holds; an item added as another type logs that and still answers
// its pointer.
FrameClass* GetClassRef(const Bo_ns::TListObject& item);

// The named property's value as text, read with the type-lock flag as given; the text of
// 0x7FFFFFFF when there is no such property.
std::wstring GetPropertyText(Bo_ns::IQRBPropertyManager* manager, const wchar_t* name,
                             bool typeLock);

// In place of a tree-view node: the node data the item models keep, one block object or none.
struct TreeNode {
  Bo_ns::IBlockObject* data = nullptr;
};

// The node's data slot, cleared when what it holds is no longer a live block object; for no
// node an empty slot of the process.
Bo_ns::IBlockObject** GetNodeObjectSlot(TreeNode* node);
// The stored object as a tree object, or none (also when it is gone or no tree object).
Bo_ns::TTreeObject* GetNodeTreeObject(TreeNode* node);

}  // namespace Qrbapp
