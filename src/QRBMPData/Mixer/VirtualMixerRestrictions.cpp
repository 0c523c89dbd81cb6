// A virtual mixer's user restrictions: per feature the user groups (bits 0-7) or anyone (bit 15)
// that may use it. Saving mixer snapshots and channel setups are kept by their targets instead.
#include <cstdint>

#include "HWDB/XMLParser/Store/ConstValue.h"
#include "Platform/Format.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

namespace {

// Features at or above this number are no position of the table; the number itself asks for
// any feature.
constexpr std::uint32_t kSpecialFeatures = 0xFFFF;
// Also the bit number of kAnyoneBit: 1 << 15 is 0x8000. The two constants must change together.
constexpr std::int32_t kGroupAnyone = 15;
constexpr std::uint16_t kAnyoneBit = 0x8000;
constexpr std::uint16_t kNamedGroupBits = 0x00FF;
constexpr std::uint32_t kChannelSetupType = 1;
constexpr std::uint32_t kLoadedSnapshot = 1;

// Gives the group bits kept in an object's AuthGroup property. The answer is null for a null
// object, a missing property or a value of another kind, so callers have to check it.
Bo_ns::IItemIDBits* AuthGroupOf(Bo_ns::IBlockObject* object) {
  auto* target = object ? dynamic_cast<IMPObject*>(object) : nullptr;
  if (!target || !target->AsPM()->GetProperty(L"AuthGroup", false)) return nullptr;
  Bo_ns::IQRBClass* value = target->AsPM()->GetPropertyObject(L"AuthGroup", false);
  return value ? dynamic_cast<Bo_ns::IItemIDBits*>(value) : nullptr;
}

// Whether the group's bit changed.
bool SetAuthGroupBit(Bo_ns::IItemIDBits* bits, std::uint32_t group, bool on) {
  if (!bits) return false;
  // The bit is read before and after, so setting a bit that is already set reports no change.
  const bool before = bits->TestBit(&group);
  if (on) bits->SetBit(&group);
  else bits->ClearBit(&group);
  return bits->TestBit(&group) != before;
}

}  // namespace

// Answers 0 for a constant that is undefined or lies in the table's range. As 0 is also a valid
// table feature, callers must deal with table features before they compare with this result.
std::uint32_t TVirtualMixer::GetSpecialFeature(const wchar_t* name) {
  const std::int32_t value = GetConst(name);
  if (value == Hwinfo_ns::HWI_UNDEFINED) return 0;
  // Negative constants turn into large unsigned numbers and pass the test below: -2 becomes
  // 0xFFFFFFFE.
  const auto feature = static_cast<std::uint32_t>(value);
  return feature >= kSpecialFeatures ? feature : 0;
}

Bo_ns::IBlockObject* TVirtualMixer::GetChannelSetupType() {
  IMPProject* project = GetProject();
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  Bo_ns::IBOBaseVector* types = global ? global->GetSnapshotTypes() : nullptr;
  return types ? types->GetByID(kChannelSetupType) : nullptr;
}

// Switches one group's bit for a feature, in the mixer's table or at the target objects. For the
// table, 1 means the feature exists, even if the bit was already as wanted; for the special
// features, 1 means that a bit really changed.
std::uint32_t TVirtualMixer::SetRestriction(std::uint32_t feature, std::int32_t& group, bool on) {
  IMPProject* project = GetProject();
  Bo_ns::IItemRegister* items = project ? project->AsIR() : nullptr;
  const auto groupID = static_cast<std::uint32_t>(group);
  // Serves only the text of the undo entry; the restriction is set even when no provider is found.
  Bo_ns::IItemIDProvider* item = nullptr;
  if (items)
    item = group == kGroupAnyone ? items->FindProvider(&IDSchemeAuthgroupany, nullptr, &groupID)
                                 : items->FindProvider(&IDSchemeAuthGroup, nullptr, &groupID);
  if (feature < kSpecialFeatures) {
    // The table does not grow here; a feature past its end is refused.
    if (feature >= userRestrictions_.Size()) return 0;
    // The undo entry has to come before the write below, while the table still holds the old
    // masks.
    if (Bo_ns::IUndoManager* undo = GetProjectUndoManager())
      undo->SaveObject(&userRestrictions_, L"Set Restriction",
                       Platform::FormatW(L"FeatureID_%u", feature) +
                           (item ? item->GetIDText(nullptr) : std::wstring()),
                       on ? L"1" : L"0");
    // Masking with 31 keeps the shift defined. Groups 16 to 31 give a bit that the 16-bit cast
    // drops, leaving 0.
    const auto bit = static_cast<std::uint16_t>(1u << (groupID & 31u));
    std::uint16_t mask = userRestrictions_[feature];
    if (!on) {
      mask = static_cast<std::uint16_t>(mask & ~bit);
    } else {
      // Example: group 15 on mask 0x0005 gives 0x8005, then 0x8000. Group 3 on 0x8000 gives
      // 0x8008, then 0x0008.
      mask = static_cast<std::uint16_t>(mask | bit);
      // A named group replaces anyone; anyone replaces the named groups.
      if (group < kGroupAnyone && (mask & kAnyoneBit)) mask = static_cast<std::uint16_t>(mask & ~kAnyoneBit);
      else if (group == kGroupAnyone) mask = static_cast<std::uint16_t>(mask & ~kNamedGroupBits);
    }
    userRestrictions_[feature] = mask;
    return 1;
  }
  // Only numbers from kSpecialFeatures up get here, so the 0 of an undefined constant cannot
  // match.
  if (feature == GetSpecialFeature(L"UserRestrictionFeature.urcSaveMX")) {
    IBaseDevice* device = GetDevice();
    TMPObjectVec* snapshots = device ? device->GetMixerSnapshots() : nullptr;
    // Collected with |=, which does not short-circuit, so the remaining snapshots are still
    // written after the first change.
    bool changed = false;
    for (std::uint32_t i = 0; snapshots && i < snapshots->Size(); ++i)
      changed |= SetAuthGroupBit(AuthGroupOf(snapshots->GetByIndex(i)), groupID, on);
    return changed ? 1 : 0;
  }
  if (feature == GetSpecialFeature(L"UserRestrictionFeature.urcSaveCh")) {
    Bo_ns::IItemIDBits* bits = AuthGroupOf(GetChannelSetupType());
    return bits && SetAuthGroupBit(bits, groupID, on) ? 1 : 0;
  }
  return 0;
}

// Tells whether the group's bit is set for the feature. The group must exist first: a bit left in
// the table for a group that is gone counts as false.
bool TVirtualMixer::IsRestricted(std::uint32_t feature, std::int32_t& group) {
  IMPProject* project = GetProject();
  const auto groupID = static_cast<std::uint32_t>(group);
  // Anyone is looked up in the item register under its own ID scheme, the other groups in the
  // administration's list.
  if (group == kGroupAnyone) {
    Bo_ns::IItemRegister* items = project ? project->AsIR() : nullptr;
    if (!items || !items->FindProvider(&IDSchemeAuthgroupany, nullptr, &groupID)) return false;
  } else {
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    Bo_ns::IBlockObject* block = global ? global->GetAdministration() : nullptr;
    auto* administration = block ? dynamic_cast<IAdministration*>(block) : nullptr;
    Bo_ns::IBOBaseVector* groups = administration ? administration->GetAuthGroups() : nullptr;
    if (!groups || !groups->GetByID(groupID)) return false;
  }
  const auto bit = static_cast<std::uint16_t>(1u << (groupID & 31u));
  if (feature < kSpecialFeatures && feature < userRestrictions_.Size())
    return (userRestrictions_[feature] & bit) != 0;
  // The bare number asks about the whole table, and the first feature with the group's bit settles
  // it.
  if (feature == kSpecialFeatures) {
    for (std::uint32_t i = 0; i < userRestrictions_.Size(); ++i)
      if (userRestrictions_[i] & bit) return true;
    return false;
  }
  // A feature of the table's numbers is never a special one, also past the table's end: an
  // undefined constant answers 0 and would match feature 0.
  if (feature < kSpecialFeatures) return false;
  Bo_ns::IBlockObject* target = nullptr;
  if (feature == GetSpecialFeature(L"UserRestrictionFeature.urcSaveMX")) {
    IBaseDevice* device = GetDevice();
    TMPObjectVec* snapshots = device ? device->GetMixerSnapshots() : nullptr;
    // One snapshot answers for the rest, as SetRestriction writes the bit to each snapshot of the
    // device.
    IMPObject* snapshot = snapshots ? snapshots->GetByID(kLoadedSnapshot) : nullptr;
    target = snapshot ? snapshot->AsBO() : nullptr;
  } else if (feature == GetSpecialFeature(L"UserRestrictionFeature.urcSaveCh")) {
    target = GetChannelSetupType();
  } else {
    return false;
  }
  // A target that was not found gives null bits here and so the answer false.
  Bo_ns::IItemIDBits* bits = AuthGroupOf(target);
  return bits && bits->TestBit(&groupID);
}

}  // namespace Mpd_ns
