#include "HWDB/XMLParser/Parts/HWSignal.h"

#include <iterator>

#include "HWDB/XMLParser/Parts/HWChannel.h"
#include "HWDB/XMLParser/Parts/HWMemberClasses.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "HWDB/XMLParser/Store/XMLImport.h"
#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"

namespace Hwinfo_ns {

namespace {

Bo_ns::ttyp& RangeType() {
  static Bo_ns::ttyp type(Bo_ns::VT_UI2, std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{0x3FFF});
  return type;
}

void ReportChannelImport(const std::wstring& text, xmlNode* node) {
  if (IHWInfoDB* db = GetHWInfoDB()) db->AddMessage(text, node);
}

}  // namespace

THWSignal::THWSignal(Bo_ns::IBlockObject* parent)
    : THWMemberInfo(parent), channels_(&ClassID_THWChannel, this, 2, L"HWChannel") {
  using Bo_ns::tstor;
  Bo_ns::TQRBPropertyInfoTypesEx descriptions[] = {
      {L"Range", &RangeType(), tstor(&word_, 0, 14), &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain},
      {L"StaticRange", &Bo_ns::ttypBits1, tstor(&word_, 14, 1), &Bo_ns::taccReadWrite,
       &Bo_ns::tpresPlain},
      {L"IOFlag", &Bo_ns::ttypBits1, tstor(&word_, 15, 1), &Bo_ns::taccReadWrite,
       &Bo_ns::tpresPlain},
      {L"Type", &Bo_ns::ttypBits6, tstor(&word_, 16, 6), &Bo_ns::taccReadWrite,
       &Bo_ns::tpresPlain}};
  AddFixedDescriptions(descriptions, std::size(descriptions));
}

THWSignal::~THWSignal() = default;

std::wstring THWSignal::GetClassName() {
  return Platform::FormatW(L"Signal Type %d Range %d", GetPropertyInt32(L"Type"),
                           GetPropertyInt32(L"Range"));
}

std::vector<THWChildListRow> THWSignal::GetChildLists() { return {{L"&Channels", &channels_, 2}}; }

bool THWSignal::ContainsOffset(std::uint32_t offset) {
  if (offset >= GetPropertyUInt32(L"Range")) return false;
  for (std::uint32_t i = 0;; ++i) {
    IHWInfo* info = channels_.GetInfoAt(i);
    if (!info) return false;
    Bo_ns::TQRBPropertyManager* pm = info->GetPropertyManager();
    const std::uint32_t first = pm->GetPropertyUInt32(L"Offset");
    if (first <= offset && offset < first + pm->GetPropertyUInt32(L"Range")) return true;
  }
}

THWChannel* THWSignal::AddChannel(xmlNode* node) {
  auto* channel = dynamic_cast<THWChannel*>(channels_.InsertNewInfo(-1));
  if (!channel) return nullptr;
  channel->SetID(channels_.GetHighestUniqueID(1, 0x7FFF), 0);
  channel->SetPropertyText(L"Label", GetXMLAttributeText(channel, node, L"Name", L"", 0));
  channel->SetPropertyUInt8(L"IOFlag", GetPropertyUInt8(L"IOFlag"));
  auto readInt = [&](const wchar_t* name, std::int32_t defaultValue, const wchar_t* ns) {
    return GetXMLAttributeInt(channel, node, name, defaultValue, ns);
  };
  channel->SetPropertyUInt16(L"Offset",
                             static_cast<std::uint16_t>(readInt(L"Offset", HWI_UNDEFINED, L"")));
  // Without a format the channel is mono: the undefined marker does not fit the 2-bit field.
  std::int32_t format = readInt(L"Format", HWI_UNDEFINED, L"AudioFormat");
  if (format == HWI_UNDEFINED) {
    ReportChannelImport(L"Warning: <CHANNEL> without 'Format', taken as mono", node);
    format = 0;
  }
  channel->SetPropertyUInt8(L"Format", static_cast<std::uint8_t>(format));
  channel->SetPropertyUInt8(L"IOType", static_cast<std::uint8_t>(readInt(L"Type", 0, L"IOType")));
  channel->SetPropertyUInt16(L"Assoc", static_cast<std::uint16_t>(readInt(L"Assoc", 0, L"")));
  channel->SetPropertyUInt16(L"Range", static_cast<std::uint16_t>(readInt(L"Range", 2, L"")));
  channel->SetPropertyInt8(L"Headroom", static_cast<std::int8_t>(readInt(L"Headroom", -9, L"")));
  channel->SetPropertyInt8(L"MaxLevel", static_cast<std::int8_t>(readInt(L"MaxLevel", 18, L"")));
  channel->SetPropertyUInt8(L"ChGroup", static_cast<std::uint8_t>(readInt(L"chgroup", 0, L"")));
  // Read without a context: with the channel as context its own field names would be replaced
  // by their values before the assignments could run.
  const std::wstring options = GetXMLAttributeText(nullptr, node, L"Options", L"", 0);
  if (!options.empty()) TStringParser::Evaluate(channel, options, L"", 0);
  if (GetPropertyUInt8(L"StaticRange") == 0) {
    const std::uint16_t o = channel->GetPropertyUInt16(L"Offset");
    const std::uint16_t r = channel->GetPropertyUInt16(L"Range");
    if (r == 0) {
      // No block size: the signal keeps its range.
      ReportChannelImport(L"Warning: <CHANNEL> with 'Range' 0 leaves the signal's range unchanged",
                          node);
    } else {
      SetPropertyUInt16(L"Range", static_cast<std::uint16_t>(o + r - (o % r)));
    }
  }
  return channel;
}

}  // namespace Hwinfo_ns
