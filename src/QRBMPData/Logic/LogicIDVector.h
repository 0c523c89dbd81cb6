#pragma once
// A list of logic IDs that a model object owns (the sources of a logic function, the signals of
// a monitor set): every element is the owner's, entered in the project's register of logic IDs
// and named by the list's label, however it got into the list (insert, resize, read).
#include <cstdint>
#include <string>

#include "QRBData/BVVector.h"
#include "QRBData/PropertyDescription.h"
#include "QRBMPData/Logic/LogicID.h"

namespace Mpd_ns {

class IMPObject;

// The property type of a logic ID of owner: the project's register of logic IDs, the caption
// and the logic-ID flags, in the order the logic ID reads them.
Bo_ns::ttyp LogicIDPropertyType(IMPObject* owner, const wchar_t* caption, std::int32_t flags);

class TLogicIDVector : public Bo_ns::TBVIVector<TLogicID> {
 public:
  TLogicIDVector(Bo_ns::IBlockObject* owner, std::uint32_t id, const wchar_t* elemName,
                 TRegister* registry, const std::wstring& label, std::uint32_t flags);

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TLogicIDVector"; }
  void Resize(std::uint32_t count, const TLogicID* fill) override;
  // The element takes the value of value (0 without one), never its owner or register.
  TLogicID* Insert(std::uint32_t index, const TLogicID* value) override;
  TLogicID* Insert(iterator position, const TLogicID* value) override;
  TLogicID GetDefaultValue() override;

  // The element at index, null past the end (no log line, unlike the index operator).
  TLogicID* At(std::uint32_t index);
  // Gives every element the label text, the name of the reference within its owner.
  void LabelLogicIDs(const std::wstring& label);
  // Takes the values of another list, element by element; the elements stay this list's own.
  void CopyValues(TLogicIDVector& source);

 private:
  Bo_ns::IBlockObject* owner_;
  std::wstring label_;
  std::uint32_t flags_;
};

}  // namespace Mpd_ns

namespace Bo_ns {
extern template class TBVBaseVector<Mpd_ns::TLogicID>;
extern template class TBVIVector<Mpd_ns::TLogicID>;
}  // namespace Bo_ns
