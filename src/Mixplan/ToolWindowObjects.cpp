/*
 * Answers questions about a model object by casting it to the interface that knows the answer or
 * by climbing its parents. ModelOwner is the base of the lookups: DeviceOf and ProjectOf ask the
 * model object it finds, and the clipboard lookup for an object goes on from ProjectOf. A null
 * object gives an empty text, false or null, so results can be passed from one function to the
 * next unchecked.
 */
#include "Mixplan/ToolWindowObjects.h"

#include "Mixplan/ToolPageQuery.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockObject.h"
#include "QRBData/EditObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/Clipboard.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mixplan {

// With the caption "Used", a count of 0 gives "Used (0)", 99 gives "Used (99)" and 100 gives the
// infinity sign in the brackets.
std::wstring ToolTabCaption(const std::wstring& caption, std::uint32_t count) {
  if (count > 99) return caption + L" (\u221E)";
  return caption + L" (" + std::to_wstring(count) + L")";
}

namespace ToolObjects {

std::wstring ObjectText(Bo_ns::IBlockObject* object) {
  if (auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(object)) return edit->GetName();
  return std::wstring();
}

std::wstring ClassNameOf(Bo_ns::IBlockObject* object) {
  if (auto* block = dynamic_cast<Bo_ns::TBlockObject*>(object)) return block->GetClassName();
  return std::wstring();
}

std::wstring UniquePath(Bo_ns::IBlockObject* object) {
  return object ? object->GetUniquePath() : std::wstring();
}

Bo_ns::IBlockObject* ModelOwner(Bo_ns::IBlockObject* object) {
  for (Bo_ns::IBlockObject* walk = object; walk; walk = walk->GetParent())
    if (dynamic_cast<Mpd_ns::IMPObject*>(walk)) return walk;
  return nullptr;
}

// The device is reached through the model owner and handed back as a block object by way of its
// own model object; a gap at either step gives null.
Bo_ns::IBlockObject* DeviceOf(Bo_ns::IBlockObject* object) {
  auto* mpo = dynamic_cast<Mpd_ns::IMPObject*>(ModelOwner(object));
  Mpd_ns::IBaseDevice* device = mpo ? mpo->GetDevice() : nullptr;
  return device && device->AsMPO() ? device->AsMPO()->AsBO() : nullptr;
}

// The walk tests the object itself first, so the clipboard counts as lying in itself.
bool InProjectClipboard(Bo_ns::IBlockObject* object) {
  for (Bo_ns::IBlockObject* walk = object; walk; walk = walk->GetParent())
    if (dynamic_cast<Mpd_ns::TClipboard*>(walk)) return true;
  return false;
}

Mpd_ns::IMPProject* ProjectOf(Bo_ns::IBlockObject* object) {
  auto* mpo = dynamic_cast<Mpd_ns::IMPObject*>(ModelOwner(object));
  return mpo ? mpo->GetProject() : nullptr;
}

Mpd_ns::TClipboard* ProjectClipboard(Mpd_ns::IMPProject* project) {
  Mpd_ns::IExtraData* extra = project ? project->GetExtraData() : nullptr;
  return extra ? dynamic_cast<Mpd_ns::TClipboard*>(extra->GetClipboard()) : nullptr;
}

Mpd_ns::TClipboard* ProjectClipboard(Bo_ns::IBlockObject* object) {
  return ProjectClipboard(ProjectOf(object));
}

}  // namespace ToolObjects
}  // namespace Mixplan
