#pragma once
// The object model's containers over the project model's element types: name lists keyed by a
// number (interface, encoder-bus and location names), the DSP channel list, and the object
// vectors that the model's child lists build on (of model objects and of DSP plug-ins). Only
// what depends on the element type is specialised here; everything else is the generic
// templates' behaviour.
#include <cstdint>

#include "QRBData/BVVector.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/IBString.h"
#include "QRBMPData/Project/MPObjectIntf.h"

namespace Mpd_ns {
class IDSPPlugin;
}  // namespace Mpd_ns

namespace Bo_ns {

class TQRBVarParam;

// Name lists find an entry by its ID number, not by its position.
template <>
IBlockValue* TBVBaseVector<TIBString<std::uint16_t, 16>>::GetByID(std::uint32_t id);
template <>
const IBlockValue* TBVBaseVector<TIBString<std::uint16_t, 16>>::GetByID(std::uint32_t id) const;
template <>
IBlockValue* TBVBaseVector<TIBString<std::uint32_t, 16>>::GetByID(std::uint32_t id);
template <>
const IBlockValue* TBVBaseVector<TIBString<std::uint32_t, 16>>::GetByID(std::uint32_t id) const;
template <>
IBlockValue* TBVBaseVector<TIBString<std::uint32_t, 32>>::GetByID(std::uint32_t id);
template <>
const IBlockValue* TBVBaseVector<TIBString<std::uint32_t, 32>>::GetByID(std::uint32_t id) const;

// The number of a name entry is its text read as a decimal integer (a location named "12"
// counts as 12 whatever its ID); a text that is no such number gives 0x80000000.
template <>
std::uint32_t TBVBaseVector<TIBString<std::uint16_t, 16>>::GetValueAt(std::uint32_t index);
template <>
std::uint32_t TBVBaseVector<TIBString<std::uint16_t, 16>>::GetValueAt(std::uint32_t index) const;
template <>
std::uint32_t TBVBaseVector<TIBString<std::uint32_t, 16>>::GetValueAt(std::uint32_t index);
template <>
std::uint32_t TBVBaseVector<TIBString<std::uint32_t, 16>>::GetValueAt(std::uint32_t index) const;
template <>
std::uint32_t TBVBaseVector<TIBString<std::uint32_t, 32>>::GetValueAt(std::uint32_t index);
template <>
std::uint32_t TBVBaseVector<TIBString<std::uint32_t, 32>>::GetValueAt(std::uint32_t index) const;

// The first entry whose ID number equals id, or the end. A 16-bit ID number is compared as an
// unsigned 32-bit number, so no ID above 0xFFFF is found in a 16-bit list.
template <typename T, int N>
typename TBVBaseVector<TIBString<T, N>>::iterator GetIteratorByID(
    TBVBaseVector<TIBString<T, N>>& vector, std::uint32_t id);

extern template class TBVBaseVector<THexNum<std::uint16_t>>;
extern template class TBVVector<THexNum<std::uint16_t>>;
extern template class TBVBaseVector<TIBString<std::uint16_t, 16>>;
extern template class TBVBaseVector<TIBString<std::uint32_t, 16>>;
extern template class TBVBaseVector<TIBString<std::uint32_t, 32>>;
extern template class TBVVector<TIBString<std::uint16_t, 16>>;
extern template class TBVVector<TIBString<std::uint32_t, 16>>;
extern template class TBVVector<TIBString<std::uint32_t, 32>>;

extern template TBVBaseVector<TIBString<std::uint16_t, 16>>::iterator GetIteratorByID(
    TBVBaseVector<TIBString<std::uint16_t, 16>>&, std::uint32_t);
extern template TBVBaseVector<TIBString<std::uint32_t, 16>>::iterator GetIteratorByID(
    TBVBaseVector<TIBString<std::uint32_t, 16>>&, std::uint32_t);
extern template TBVBaseVector<TIBString<std::uint32_t, 32>>::iterator GetIteratorByID(
    TBVBaseVector<TIBString<std::uint32_t, 32>>&, std::uint32_t);

// The four values of an object vector's parameter list: entry 0 the element class ID text,
// 1 the child ID, 2 the element name, 3 the options (16 bits). The vector keeps pointers to
// its class ID and name, so both are kept here for the whole run, one copy per distinct value.
struct ObjectVectorParams {
  const TQRBClassID* elemClassID;
  std::uint32_t id;
  const wchar_t* elemName;
  std::uint16_t options;
};
// A class ID text that is no GUID gives the empty class ID, with a log line.
ObjectVectorParams ReadObjectVectorParams(const TQRBVarParam& params);

template <>
TBaseObjectVector<Mpd_ns::IMPObject>::TBaseObjectVector(IBlockObject* parent,
                                                        const TQRBVarParam& params);

extern template class TBOVector<IBlockObject, 0, 0>;
extern template class TBaseObjectVector<IBlockObject>;
extern template class TBOVector<Mpd_ns::IMPObject, 0, 0>;
extern template class TBaseObjectVector<Mpd_ns::IMPObject>;
extern template class TBOVector<Mpd_ns::IDSPPlugin, 0, 0>;
extern template class TBaseObjectVector<Mpd_ns::IDSPPlugin>;

}  // namespace Bo_ns
