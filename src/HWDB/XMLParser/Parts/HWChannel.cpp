/*
 * Describes an audio channel block whose numeric properties are bit fields in three 32-bit words.
 * The constructor presets the third word and joins the channel to a description table that is made
 * once for the class. MakeDescriptions ties each numeric property to a word, a start bit and a
 * width, so this layout, the preset word and the value types have to be changed together.
 */
#include "HWDB/XMLParser/Parts/HWChannel.h"

#include <iterator>
#include <utility>

#include "QRBData/CharFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/VarStringDef.h"

namespace Hwinfo_ns {

// The header's extern declaration gives this constant external linkage; without it a const at
// namespace scope would be local to this unit.
const Bo_ns::TCharFilter CharsIOChannel(L"IOChannel", Bo_ns::CF_PURPOSE_SET, nullptr);

namespace {

// The value types with defaults of their own, made once for the process.
Bo_ns::ttyp& OffsetType() {
  // The upper limit of 32767 is the largest number that the 15 bits of "Offset" hold.
  static Bo_ns::ttyp type(Bo_ns::VT_UI2, std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{32767});
  return type;
}
Bo_ns::ttyp& HeadroomType() {
  // The default of -9 appears again in kDefaultWord3, which must follow any change here.
  static Bo_ns::ttyp type(Bo_ns::VT_I1, std::int8_t{-9}, std::int8_t{-127}, std::int8_t{127});
  return type;
}
Bo_ns::ttyp& MaxLevelType() {
  // The default of 18 is likewise repeated in kDefaultWord3.
  static Bo_ns::ttyp type(Bo_ns::VT_I1, std::int8_t{18}, std::int8_t{-127}, std::int8_t{127});
  return type;
}
Bo_ns::ttyp& LabelType() {
  static Bo_ns::ttyp_u type(&Bo_ns::VarString2ClassID,
                            Bo_ns::MakeVarStringParams(L"", 255, 0, &CharsIOChannel));
  return type;
}

// As a signed byte -9 is 0xF7, and 18 goes into the next byte, which makes 0x12F7. The remaining
// bits, among them Audiogroup, QRBHidden and ChGroup, start at 0.
constexpr std::uint32_t kDefaultWord3 = 0xF7u | (18u << 8);  // Headroom -9, MaxLevel 18

}  // namespace

THWChannel::THWChannel(Bo_ns::IBlockObject* parent) : THWMemberInfo(parent), word3_(kDefaultWord3) {
  // Being static, the table is set up with the address of the first channel constructed; later
  // channels share it.
  static const Bo_ns::TQRBClassDescriptions table(this, this, &MakeDescriptions);
  // The label and the three words: the channel holds them until its table is first used.
  static const THWPlainFields fields(table);
  AddClassFields(table, fields);
}

std::vector<Bo_ns::TQRBPropertyInfoTypesEx> THWChannel::MakeDescriptions(void* object) {
  using Bo_ns::tstor;
  // The storage entries below take the addresses of the words of this one object. Bits 27, 30 and
  // 31 of the first word and 18 to 23 of the third belong to no property. With Offset 5 and IOFlag
  // 1 the first word reads 0x8005.
  auto* channel = static_cast<THWChannel*>(object);
  std::uint32_t* word1 = &channel->word1_;
  std::uint32_t* word2 = &channel->word2_;
  std::uint32_t* word3 = &channel->word3_;
  Bo_ns::TQRBPropertyInfoTypesEx descriptions[] = {
      {L"Label", &LabelType(), &Bo_ns::tstorValue, &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain},
      {L"Offset", &OffsetType(), tstor(word1, 0, 15), &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain},
      {L"IOFlag", &Bo_ns::ttypBits1, tstor(word1, 15, 1), &Bo_ns::taccReadWrite,
       &Bo_ns::tpresPlain},
      {L"Format", &Bo_ns::ttypBits3, tstor(word1, 16, 2), &Bo_ns::taccReadWrite,
       &Bo_ns::tpresPlain},
      {L"IOType", &Bo_ns::ttypBits6, tstor(word1, 18, 6), &Bo_ns::taccReadWrite,
       &Bo_ns::tpresPlain},
      {L"Dither", &Bo_ns::ttypBits3, tstor(word1, 24, 2), &Bo_ns::taccReadWrite,
       &Bo_ns::tpresPlain},
      {L"AES", &Bo_ns::ttypBits1, tstor(word1, 26, 1), &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain},
      {L"OutputMode", &Bo_ns::ttypBits1, tstor(word1, 28, 1), &Bo_ns::taccReadWrite,
       &Bo_ns::tpresPlain},
      {L"SRC", &Bo_ns::ttypBits1, tstor(word1, 29, 1), &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain},
      {L"Assoc", &Bo_ns::ttypUInt16, tstor(word2, 0, 16), &Bo_ns::taccReadWrite,
       &Bo_ns::tpresPlain},
      {L"Range", &Bo_ns::ttypUInt16, tstor(word2, 16, 16), &Bo_ns::taccReadWrite,
       &Bo_ns::tpresPlain},
      {L"Headroom", &HeadroomType(), tstor(word3, 0, 8), &Bo_ns::taccReadWrite,
       &Bo_ns::tpresPlain},
      {L"MaxLevel", &MaxLevelType(), tstor(word3, 8, 8), &Bo_ns::taccReadWrite,
       &Bo_ns::tpresPlain},
      {L"Audiogroup", &Bo_ns::ttypBits1, tstor(word3, 16, 1), &Bo_ns::taccReadWrite,
       &Bo_ns::tpresPlain},
      {L"QRBHidden", &Bo_ns::ttypBits1, tstor(word3, 17, 1), &Bo_ns::taccReadWrite,
       &Bo_ns::tpresPlain},
      {L"ChGroup", &Bo_ns::ttypUInt8, tstor(word3, 24, 8), &Bo_ns::taccReadWrite,
       &Bo_ns::tpresPlain}};
  std::vector<Bo_ns::TQRBPropertyInfoTypesEx> made;
  made.reserve(std::size(descriptions));
  // Moved one by one, because a vector built from an initializer list would copy each description.
  for (Bo_ns::TQRBPropertyInfoTypesEx& description : descriptions)
    made.push_back(std::move(description));
  return made;
}

std::wstring THWChannel::GetClassName() { return GetPropertyValueText(L"Label", 0, L""); }

}  // namespace Hwinfo_ns
