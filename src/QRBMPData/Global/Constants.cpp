#include "QRBMPData/Global/Constants.h"

#include <fstream>

#include "Platform/MemIniFile.h"
#include "Platform/Text.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

TConstants& TConstants::Instance() {
  static TConstants constants;
  return constants;
}

TConstants::TConstants() : ini_(std::make_unique<Platform::MemIniFile>()) {}
TConstants::~TConstants() = default;

void TConstants::SetLines(const std::vector<std::wstring>& lines) {
  std::lock_guard<std::mutex> guard(mutex_);
  ini_->SetStrings(lines);
  loaded_ = true;
}

const std::vector<std::wstring>& TConstants::GetBuiltInText() {
  static const std::vector<std::wstring> lines = {
      L"[Default]",
      L"MAX_LOGIC_PROVIDER_IDS_PER_DEVICE=4000",
      L"LEVEL_DETECT_PROVIDERID_COUNT=2",
      L"TFT_MASTERVIEW_PROVIDERID_COUNT=96",
      L"FADER_CH_PROVIDERID_COUNT=4",
      L"CLEANFEED_PROVIDERID_COUNT=5",
      L"MIXER_PROVIDERID_COUNT=30",
  };
  return lines;
}

void TConstants::LoadOnce() {
  if (loaded_) return;
  loaded_ = true;
  std::ifstream file("Consts.ini");
  if (!file) {
    ini_->SetStrings(GetBuiltInText());
    return;
  }
  std::vector<std::wstring> lines;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(Platform::FromUtf8(line));
  }
  ini_->SetStrings(lines);
}

std::int32_t TConstants::Lookup(const std::wstring& name, IMPObject* object) {
  // The device is asked before the lock is taken: it looks at its units, and a unit asks for
  // constants while it holds its own locks.
  IBaseDevice* device = object ? object->GetDevice() : nullptr;
  const std::wstring typeSection =
      device ? std::to_wstring(device->GetCoreTypeNumber()) : std::wstring();
  std::lock_guard<std::mutex> guard(mutex_);
  LoadOnce();
  const std::size_t dot = name.find(L'.');
  const std::wstring key = dot == std::wstring::npos ? name : name.substr(dot + 1);
  std::wstring section = L"Default";
  std::int32_t value = ini_->ReadInteger(section, key, 0);
  if (device) {
    if (ini_->ValueExists(typeSection, key)) {
      section = typeSection;
      value = ini_->ReadInteger(section, key, 0);
    }
  }
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x2006, L"GetConst: <%s.%s> source=INI value=%d",
                                           section.c_str(), key.c_str(), value);
  return value;
}

}  // namespace Mpd_ns
