#pragma once
// The texts of logic IDs (the names of the fixed system and mixer functions) and the two small
// records with which the logic source browser decides quickly whether a candidate source may be
// offered for a destination: the source's pattern and the destination's profile.
#include <cstdint>
#include <string>

namespace Mpd_ns {

class ILogicID;

// The name of system function offset 0-27 and of mixer function offset 0-17; null outside.
const wchar_t* GetSystemFunctionName(std::uint32_t offset);
const wchar_t* GetMixerFunctionName(std::uint32_t offset);

// Flags of a source pattern.
constexpr std::uint32_t LSP_NOT_OFFERED = 0x01;
constexpr std::uint32_t LSP_GENERIC_LOGIC = 0x02;
constexpr std::uint32_t LSP_GLOBAL_LOGIC = 0x04;
constexpr std::uint32_t LSP_MIXER_FUNCTION = 0x08;
constexpr std::uint32_t LSP_SNAPSHOT_LOGIC = 0x20;
constexpr std::uint32_t LSP_PULSE = 0x40;
constexpr std::uint32_t LSP_EXCHANGEABLE = 0x80;
constexpr std::uint32_t LSP_CHANNEL_OFF = 0x100;

// Capability bits of a destination profile.
constexpr std::uint32_t LDI_GENERIC_ACCEPT = 0x01;
constexpr std::uint32_t LDI_GLOBAL_LOGIC = 0x02;
constexpr std::uint32_t LDI_SNAPSHOT_LOGIC = 0x04;
constexpr std::uint32_t LDI_LOGIC_EXCHANGE = 0x40;
constexpr std::uint32_t LDI_GENERIC_LOGIC = 0x80;
constexpr std::uint32_t LDI_FADER_CH_OFF = 0x100;

// What the browser needs of one candidate source.
class TLogicSourcePattern {
 public:
  TLogicSourcePattern() = default;
  explicit TLogicSourcePattern(ILogicID* source);
  const std::wstring& GetText() const { return Text; }

  std::uint32_t Flags = 0;
  std::wstring Text;
  std::uint8_t ProviderType = 0;
  // The provider offset of system and mixer functions, the address of a global logic.
  std::uint32_t Number = 0;
  std::uint16_t DeviceNumber = 0;
  // The source device's "RESOURCE.MAX_DEVICE_SEND_GLOBAL_LOGICS_CNW".
  std::uint16_t SendLimit = 0;
};

// What the browser needs of one destination.
class TLogicDestInfo {
 public:
  TLogicDestInfo() = default;
  // withoutDevice leaves the device number 0.
  TLogicDestInfo(ILogicID* destination, bool withoutDevice);
  std::wstring GetText() const;

  std::uint32_t Capabilities = 0;
  std::uint16_t DeviceNumber = 0;
  std::uint16_t GlobalLogicNumber = 0;
  // The owner device's "RESOURCE.MAX_DEVICE_GLOBAL_LOGICS_CNW".
  std::uint16_t GlobalLogicLimit = 0;
  std::uint32_t Flags = 0;
};

// Whether the browser offers the source of the pattern for the destination of the profile.
bool Matches(const TLogicSourcePattern& pattern, const TLogicDestInfo& profile);

}  // namespace Mpd_ns
