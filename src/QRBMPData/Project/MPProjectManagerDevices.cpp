// The manager's operations whose units come with device files, base configurations, sub-project
// streams and adding devices. Until those arrive they refuse and say so in the log.
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBUtil/InfoFormatter.h"

using Qrbinfo_ns::InfoFormatter;

namespace Mpd_ns {

namespace {

void NotAvailable(const wchar_t* operation) {
  InfoFormatter().PrintMessage(0x2003, L"TMPProjectManager::%s - not available in this build",
                               operation);
}

}  // namespace

IMPProject* TMPProjectManager::OpenSubProjectFromStream(Platform::MemoryStream*,
                                                        const Bo_ns::TBlockFilterProgress&) {
  NotAvailable(L"OpenSubProjectFromStream");
  return nullptr;
}

bool TMPProjectManager::ExportDevice(IBaseDevice*, const std::wstring&) {
  NotAvailable(L"ExportDevice");
  return false;
}

bool TMPProjectManager::ExportDevice(IBaseDevice*, Platform::Stream*) {
  NotAvailable(L"ExportDevice");
  return false;
}

bool TMPProjectManager::ImportDevice(IBaseDevice*, const std::wstring&) {
  NotAvailable(L"ImportDevice");
  return false;
}

bool TMPProjectManager::ExportCAConfig(IBaseDevice*, const std::wstring&) {
  NotAvailable(L"ExportCAConfig");
  return false;
}

bool TMPProjectManager::ExportCVConfig(IBaseDevice*, const std::wstring&) {
  NotAvailable(L"ExportCVConfig");
  return false;
}

bool TMPProjectManager::ReplaceDevice(Platform::Stream*, IBaseDevice*, bool, const std::wstring&,
                                      std::uint32_t, bool) {
  NotAvailable(L"ReplaceDevice");
  return false;
}

bool TMPProjectManager::RunProjectImport(std::uint32_t, IMPProjectImport*) {
  NotAvailable(L"RunProjectImport");
  return false;
}

void TMPProjectManager::ExportDeviceIDLists(const std::wstring&) {
  NotAvailable(L"ExportDeviceIDLists");
}

void TMPProjectManager::ExportGlobalLogics(const std::wstring&) {
  NotAvailable(L"ExportGlobalLogics");
}

IBaseDevice* TMPProjectManager::AddDevice(std::int32_t, IMPProject*,
                                          const Bo_ns::TBlockFilterProgress&) {
  NotAvailable(L"AddDevice");
  return nullptr;
}

IBaseDevice* TMPProjectManager::DuplicateDevice(IBaseDevice*) {
  NotAvailable(L"DuplicateDevice");
  return nullptr;
}

bool TMPProjectManager::AddCloneDevices(IBaseDevice*, std::uint32_t) {
  NotAvailable(L"AddCloneDevices");
  return true;
}

}  // namespace Mpd_ns
