#include "QRBCSLib/BCDevice.h"

#include <algorithm>
#include <cstring>

#include "Platform/Format.h"
#include "QRBCSLib/CSDataConversions.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/QRBDataTImpl.h"

namespace Bo_ns {
template class TBOVector<Qrbcslib_ns::TBCModule, 0, 0>;
}

namespace Qrbcslib_ns {

namespace {

constexpr std::uint16_t kNameLength = 10;
// Devices of this firmware report it wrongly; they run what 5.99.0.0 stands for.
constexpr std::uint32_t kMisreportedFirmware = 0x02041B00u;
constexpr std::uint32_t kReportedFirmware = 0x05630000u;
constexpr TBCDeviceType kAnnouncedDeviceType = 88;

}  // namespace

std::wstring GetDeviceTypeName(TBCDeviceType type) {
  static const wchar_t* const kNames[] = {
      L"(Service)",      L"Q7/CD",         L"Q7/PD",
      L"LM880-015 (TFT)", L"Q7/CK",        L"Q7/CE",
      L"SSL Console",    L"Q7-7340 (TFT)", L"SeriesQ7/PA",
      L"SeriesQ7/PB",    L"SeriesQ7/PV",   L"(unknown)",
      L"QRB PB IP",      L"SeriesQ7/PA2",  L"SeriesQ7/PB2",
      L"SeriesQ7/PV2",   L"(Service IMX6)", L"BRUNVOLD Tessaline",
      L"Q7-0390",        L"(Service Controller 11)", L"SeriesQ7/PB3",
      L"SeriesQ7/PV3"};
  if (type < std::size(kNames)) return kNames[type];
  if (type == 88) return L"LM 8800D";
  if (type == 255) return L"(Conn. lost)";
  return L"(unknown)";
}

// ---- TBCModule ----

TBCModule::TBCModule(Bo_ns::IBlockObject* parent) : TBlockObject(parent, 0, false, 0) {}

void TBCModule::DoIOObject(Bo_ns::TBlockFilter* filter) {
  filter->DoIOUInt32(L"MacOrPN", &MacOrPN);
  filter->DoIOUInt8(L"Type", &Type);
}

// ---- TBCDevice ----

TBCDevice::TBCDevice(Bo_ns::IBlockObject* parent)
    : TBlockObject(parent, 0, false, 0),
      HardwareName(this, kNameLength, L"", Bo_ns::VS_FIXED_SIZE, nullptr),
      DeviceName(this, kNameLength, L"", Bo_ns::VS_FIXED_SIZE, nullptr),
      modules_(this, 1, L"Vector", 0) {
  ClearValues();
}

TBCDevice::~TBCDevice() = default;

void TBCDevice::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOUInt32(L"MAC", &MAC);
  values->DoIOUInt8(L"DID", &DID);
  values->DoIOUInt32(L"PID", &PID);
  values->DoIOUInt32(L"TS", &TS);
  values->DoIOValue(L"HardwareName", &HardwareName);
  values->DoIOValue(L"DeviceName", &DeviceName);
  values->DoIOUInt32(L"FirmwareVersion", &FirmwareVersion);
  values->DoIOUInt8(L"DeviceType", &DeviceType);
  EndIO(values);
  if (FirmwareVersion == kMisreportedFirmware) FirmwareVersion = kReportedFirmware;
}

void TBCDevice::FromAnnouncement(const std::uint8_t* bytes, std::size_t length) {
  ClearValues();
  auto word = [&](std::size_t offset) -> std::uint32_t {
    if (!bytes || offset + 4 > length) return 0;
    std::uint32_t value;
    std::memcpy(&value, bytes + offset, 4);
    return value;
  };
  MAC = word(4);
  DID = static_cast<std::uint8_t>(word(8));
  PID = word(12);
  TS = word(16);
  if (bytes && length > 20) {
    // Names shorter than the field are padded with zeros.
    const char* name = reinterpret_cast<const char*>(bytes + 20);
    const std::size_t room = std::min<std::size_t>(kNameLength, length - 20);
    const std::size_t used = std::find(name, name + room, '\0') - name;
    DeviceName.SetAnsi(name, static_cast<std::int32_t>(used));
  }
  FirmwareVersion = 0;
  DeviceType = kAnnouncedDeviceType;
}

std::wstring TBCDevice::GetPIDText() { return FourCCToText(PID); }

std::wstring TBCDevice::GetDisplayName() {
  return HardwareName.Length() != 0 ? HardwareName.GetText() : DeviceName.GetText();
}

std::wstring TBCDevice::GetDeviceTypeName() { return Qrbcslib_ns::GetDeviceTypeName(DeviceType); }

std::wstring TBCDevice::GetText() {
  const std::wstring type = GetDeviceTypeName();
  const std::wstring name = GetDisplayName();
  const std::wstring pid = GetPIDText();
  return Platform::FormatW(L"%s(%s) DID(%hhu) PID(%s)", type.c_str(), name.c_str(), DID,
                           pid.c_str());
}

}  // namespace Qrbcslib_ns
