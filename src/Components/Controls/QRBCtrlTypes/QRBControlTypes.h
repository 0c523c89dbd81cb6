#pragma once
// The list-object value type, which lets one entry of an objects list travel as a registrable
// value, and the control type map: the default property description of each plain value type,
// which the object editor takes as the parameter description of that type.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"

namespace Qrb_ctrls {

inline constexpr Bo_ns::TQRBClassID ClassID_TEcListObject = Bo_ns::MakeClassID(
    0xA7019113, 0xD2E8, 0x46C6, {0x8A, 0xF0, 0x0F, 0x4F, 0x57, 0xE4, 0xD2, 0x00});
inline constexpr const char* kEcListObjectClassName = "Qrb_ctrls::TEcListObject";

class TEcListObject : public Bo_ns::IQRBClass, public Bo_ns::TQRBEditObject {
 public:
  explicit TEcListObject(const Bo_ns::TListObject& entry);
  // The class broker's form: an empty entry; the parent is not kept.
  explicit TEcListObject(Bo_ns::IBlockObject* parent);
  ~TEcListObject() override = default;
  TEcListObject(const TEcListObject&) = delete;
  TEcListObject& operator=(const TEcListObject&) = delete;

  bool IsValueType() override { return true; }
  // Copies the entry of another list object; false when the other is no edit object.
  bool Assign(Bo_ns::IQRBClass* other) override;
  // A new object made by the class broker from this one's class, with this one's entry.
  Bo_ns::IQRBClass* Clone() override;
  using Bo_ns::IQRBClass::Clone;

  std::wstring GetText() const { return entry_.GetCaption(); }
  const Bo_ns::TListObject& GetEntry() const { return entry_; }

  std::wstring GetName() override { return GetText(); }
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(Bo_ns::IQRBEditObject* other) override;
  // Against another list object: the entries compared; else the edit object's own comparison.
  bool IsSameObject(Bo_ns::IQRBEditObject* other) override;

  // The one class info that every instance shares.
  static Bo_ns::TQRBClassInfo* SharedClassInfo();

 private:
  Bo_ns::TListObject entry_;
};

// The default property description per run-time value type, in the order the entries were made.
class TQRBPropertyInfoTypes {
 public:
  using TEntry = std::pair<const std::type_info*, std::unique_ptr<Bo_ns::TQRBPropertyInfoTypesEx>>;

  void Add(const std::type_info& type, std::unique_ptr<Bo_ns::TQRBPropertyInfoTypesEx> description);
  // The first description entered for the type, null when none.
  Bo_ns::TQRBPropertyInfoTypesEx* Find(const std::type_info& type) const;
  std::size_t Count() const { return entries_.size(); }
  const TEntry& At(std::size_t index) const { return entries_.at(index); }
  bool IsEmpty() const { return entries_.empty(); }

 private:
  std::vector<TEntry> entries_;
};

// Registers TEcListObject with the class broker, fills the control type map and hands each of
// its entries to the object editor as the parameter description of its type. A second call
// keeps what the first made.
void RegisterControlTypes();
// Frees the string object that the class-pointer entries store into.
void ReleaseControlTypes();
const TQRBPropertyInfoTypes& GetControlTypes();

}  // namespace Qrb_ctrls
