/*
 * Sets up the properties of a part's operating mode and finds the alternative texts that a mode
 * takes from its function blocks. The constructor attaches one shared field table to each mode.
 * Both alternative-text getters run the same search, which climbs from the mode through its list
 * to the part and asks the hardware database for the blocks set in the mode's bit mask.
 */
#include "HWDB/XMLParser/Parts/HWPartMode.h"

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"

namespace Hwinfo_ns {

namespace {

// A new mode enables the default block and decides every block bit.
Bo_ns::ttyp modeActiveBitsType(Bo_ns::VT_UI4, std::uint32_t{1}, std::uint32_t{0},
                               std::uint32_t{0xFFFFFFFFu});
Bo_ns::ttyp modeBitFilterType(Bo_ns::VT_UI4, std::uint32_t{0xFFFFFFFFu}, std::uint32_t{0},
                              std::uint32_t{0xFFFFFFFFu});

const THWPropertyRow kPartModeRows[] = {
    {L"Name", &Bo_ns::ttypString127},
    {L"Description", &Bo_ns::ttypString127},
    {L"ActiveFctBlockBits", &modeActiveBitsType},
    {L"Condition", &Bo_ns::ttypString127},
    {L"BitFilter", &modeBitFilterType},
};

}  // namespace

THWPartMode::THWPartMode(Bo_ns::IBlockObject* parent) : THWMemberInfo(parent) {
  // Built when the first mode is constructed and shared by later ones.
  static const THWPlainFields fields(kPartModeRows, std::size(kPartModeRows));
  AddFixedFields(fields);
}

std::wstring THWPartMode::GetClassName() { return GetPropertyText(L"Name", nullptr, L""); }

bool THWPartMode::GetAltDescription(std::wstring& text) {
  return GetAltText(L"altdescription", text);
}

bool THWPartMode::GetAltName(std::wstring& text) { return GetAltText(L"altname", text); }

bool THWPartMode::GetAltText(const wchar_t* property, std::wstring& text) {
  const std::uint32_t bits = GetPropertyUInt32(L"ActiveFctBlockBits");
  Bo_ns::IBlockObject* list = GetParent();
  auto* part = dynamic_cast<IHWPartInfo*>(list ? list->GetParent() : nullptr);
  IHWInfoDB* db = GetHWDB();
  // This exit leaves text as the caller passed it, while a search without a hit can leave it
  // empty.
  if (!part || !db) return false;
  // Bit n selects block ID n, so a mask of 5 tries block 0 and then block 2.
  for (std::uint32_t n = 0; n < 32; ++n) {
    if (!(bits & (1u << n))) continue;
    IHWFctBlock* block = db->GetFctBlock(part, n);
    IHWInfo* info = block ? block->GetInfo() : nullptr;
    if (!info) continue;
    text = info->GetPropertyManager()->GetPropertyText(property, nullptr, L"");
    if (!text.empty()) return true;
  }
  return false;
}

}  // namespace Hwinfo_ns
