/*
 * Describes, for each kind of value class, the settings that a property type adds to a bare class
 * ID. Each definition passes the address of its class ID and TYPE_OBJECT to the common base, takes
 * its settings in the constructor and offers them through getters only, so a definition does not
 * change once it is built. RegisterMPDataTypes creates the definitions with new and hands them to
 * the class broker under a type name. Pointers among the settings are borrowed: no class here
 * frees them.
 */
#pragma once
// The data-type definitions of the model's value classes (logic, audio, pot and provider IDs,
// stream names) and the class IDs that the definitions name.
#include <cstdint>

#include "QRBData/QrbClassBroker.h"
#include "QRBDSPData/DSPClassIDs.h"

namespace Bo_ns {
class IItemIDConverter;
class TCharFilter;
}  // namespace Bo_ns

namespace Mpd_ns {

// The definitions pass on the address of these constants, not a copy. Being inline, each constant
// is one object for all source files that include the header, so its address is the same in each
// of them.
inline constexpr Bo_ns::TQRBClassID CLSID_TAudioID = Bo_ns::MakeClassID(
    0x79344FFD, 0x4B82, 0x4E16, {0xBF, 0x72, 0xFF, 0x0F, 0xA0, 0x0C, 0xC3, 0xFA});
inline constexpr Bo_ns::TQRBClassID CLSID_TLogicID = Bo_ns::MakeClassID(
    0x78672BFA, 0x9C5B, 0x412D, {0x8A, 0x58, 0x59, 0xA1, 0x01, 0x53, 0x52, 0x7D});
inline constexpr Bo_ns::TQRBClassID CLSID_TPotID = Bo_ns::MakeClassID(
    0x4138F25F, 0x7C80, 0x4321, {0x87, 0xEA, 0xF8, 0x01, 0xCC, 0xA5, 0x9C, 0x0C});
inline constexpr Bo_ns::TQRBClassID CLSID_TLogicProviderID = Bo_ns::MakeClassID(
    0x4A0B62E4, 0xDCCE, 0x4799, {0xB4, 0x4F, 0x6D, 0x92, 0xB6, 0x28, 0x00, 0xF6});
inline constexpr Bo_ns::TQRBClassID CLSID_TPotProviderID = Bo_ns::MakeClassID(
    0x453C25B1, 0xD049, 0x4AC5, {0xB4, 0xBD, 0xDA, 0xB3, 0x27, 0x34, 0x67, 0xF4});
using Qrbdspinfo_ns::CLSID_TDSPPluginIDs;
// Has no definition class of its own here; its registration uses the base definition directly with
// this ID.
inline constexpr Bo_ns::TQRBClassID CLSID_TColorRef = Bo_ns::MakeClassID(
    0x7A560B0D, 0x9471, 0x4AAA, {0xA6, 0x27, 0x19, 0x40, 0xB7, 0xE4, 0xD7, 0xFA});
inline constexpr Bo_ns::TQRBClassID CLSID_TStreamNameID = Bo_ns::MakeClassID(
    0x1D49838E, 0x0AE3, 0x4D6F, {0xAA, 0xB6, 0x1C, 0x4D, 0x08, 0x1E, 0x3F, 0x5C});
inline constexpr Bo_ns::TQRBClassID CLSID_TMPFlexKeyPosButtonRefs = Bo_ns::MakeClassID(
    0xA36054D5, 0xAD2B, 0x403D, {0x93, 0x99, 0xB5, 0xB6, 0x52, 0xE8, 0xF6, 0xEC});

// The options are kept as given, without a mask such as the one TQRBStreamNameIDDef applies.
class TQRBLogicIDDef : public Bo_ns::TBaseQRBDataTypeDef {
 public:
  explicit TQRBLogicIDDef(std::int32_t defaultOptions)
      : TBaseQRBDataTypeDef(&CLSID_TLogicID, TYPE_OBJECT), defaultOptions_(defaultOptions) {}
  std::int32_t GetDefaultOptions() const { return defaultOptions_; }

 private:
  std::int32_t defaultOptions_;
};

// How the class broker makes a logic provider for a property: at the owner's device (device
// level not 0) or at the owner's project, of a type, over its own base word or an external one.
class TQRBLogicProviderIDDef : public Bo_ns::TBaseQRBDataTypeDef {
 public:
  // The external base and its offset come last so that they can be left out, although their fields
  // stand before the length. With (1, 1, 1, 0) the level is 1, so the provider sits at the owner's
  // device; type and length are 1, the flag is 0, and the null external base selects the
  // provider's own base word.
  TQRBLogicProviderIDDef(std::uint32_t deviceLevel, std::uint8_t type, std::uint16_t length,
                         std::uint8_t flag, std::uint16_t* externalBase = nullptr,
                         std::uint16_t offset = 0)
      : TBaseQRBDataTypeDef(&CLSID_TLogicProviderID, TYPE_OBJECT),
        deviceLevel_(deviceLevel),
        type_(type),
        externalBase_(externalBase),
        offset_(offset),
        length_(length),
        flag_(flag) {}
  std::uint32_t GetDeviceLevel() const { return deviceLevel_; }
  std::uint8_t GetProviderType() const { return type_; }
  std::uint16_t* GetExternalBase() const { return externalBase_; }
  std::uint16_t GetOffset() const { return offset_; }
  std::uint16_t GetLength() const { return length_; }
  std::uint8_t GetFlag() const { return flag_; }

 private:
  std::uint32_t deviceLevel_;
  std::uint8_t type_;
  // Null stands for the provider's own base word; otherwise the word must outlive this definition.
  std::uint16_t* externalBase_;
  std::uint16_t offset_;
  std::uint16_t length_;
  std::uint8_t flag_;
};

class TQRBAudioIDDef : public Bo_ns::TBaseQRBDataTypeDef {
 public:
  TQRBAudioIDDef() : TBaseQRBDataTypeDef(&CLSID_TAudioID, TYPE_OBJECT) {}
};

// Bits above 25 are dropped by the mask 0x03FFFFFF. The set of types 0 and 6, for instance,
// arrives as 0x41 and is kept whole.
class TQRBPotIDDef : public Bo_ns::TBaseQRBDataTypeDef {
 public:
  // Bit n of potTypes allows pot type n (0 to 25).
  TQRBPotIDDef(std::uint32_t potTypes, Bo_ns::IItemIDConverter* converter)
      : TBaseQRBDataTypeDef(&CLSID_TPotID, TYPE_OBJECT),
        potTypes_(potTypes & 0x03FFFFFF),
        converter_(converter) {}
  std::uint32_t GetPotTypes() const { return potTypes_; }
  Bo_ns::IItemIDConverter* GetConverter() const { return converter_; }

 private:
  std::uint32_t potTypes_;
  Bo_ns::IItemIDConverter* converter_;
};

class TQRBPotProviderIDDef : public Bo_ns::TBaseQRBDataTypeDef {
 public:
  TQRBPotProviderIDDef(std::uint32_t first, std::uint32_t second)
      : TBaseQRBDataTypeDef(&CLSID_TPotProviderID, TYPE_OBJECT), first_(first), second_(second) {}
  std::uint32_t GetFirst() const { return first_; }
  std::uint32_t GetSecond() const { return second_; }

 private:
  std::uint32_t first_;
  std::uint32_t second_;
};

// The three bits add up to 0x58, so options of 100 (0x64) would be kept as 0x40. The mask drops
// other bits silently.
class TQRBStreamNameIDDef : public Bo_ns::TBaseQRBDataTypeDef {
 public:
  // Only the option bits FixedSize, BigSize and UTF8 pass.
  TQRBStreamNameIDDef(std::int32_t maxLength, std::int32_t options,
                      const Bo_ns::TCharFilter* filter)
      : TBaseQRBDataTypeDef(&CLSID_TStreamNameID, TYPE_OBJECT),
        maxLength_(maxLength),
        options_(options & (0x08 | 0x10 | 0x40)),
        filter_(filter) {}
  std::int32_t GetMaxLength() const { return maxLength_; }
  std::int32_t GetOptions() const { return options_; }
  const Bo_ns::TCharFilter* GetFilter() const { return filter_; }

 private:
  std::int32_t maxLength_;
  std::int32_t options_;
  const Bo_ns::TCharFilter* filter_;
};

}  // namespace Mpd_ns
