/*
 * Keeps the wizard state of a device and answers the wizard calls made on the device.
 * RefreshWizardData makes the data and its helper as a pair, runs the helper's checks and puts the
 * data back when one fails. LoadWizardLists fills two lists from the hardware database, and the
 * two query methods read them afterwards. The TBaseDevice methods at the end pass their calls on
 * to the device's wizard_ object.
 */
#include "QRBMPData/Device/DeviceWizard.h"

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Device/DeviceAfterLoadTarget.h"
#include "QRBMPData/Wizard/WizardData.h"
#include "QRBMPData/Wizard/WizardDataIntf.h"
#include "QRBMPData/Wizard/WizardsConfigHelper.h"

namespace Mpd_ns {

using namespace Bo_ns;

TDeviceWizard::TDeviceWizard(TBaseDevice& device) : device_(device) {}

TDeviceWizard::~TDeviceWizard() { ReleaseWizardData(); }

// ---- wizard data

void TDeviceWizard::RefreshWizardData() {
  if (!data_) {
    auto* data = new TWizardData(device_.AsMPO());
    data->Reset();
    data_ = data;
    delete config_;
    auto* config = new TWizardsConfigHelper(data, device_.GetHWInfoDB(), &device_);
    data->SetChangeOperations(config);
    config_ = config;
  }
  // The members are interface pointers, while the copy and the checks need the concrete classes.
  // If either cast fails, the data stays untouched.
  auto* data = dynamic_cast<TWizardData*>(data_);
  auto* config = dynamic_cast<TWizardsConfigHelper*>(config_);
  if (!data || !config) return;
  const bool suspended = data->IsSuspended();
  // Copied before the checks run, so that whatever they change before one of them fails can be
  // taken back.
  const TWizardData snapshot(*data);
  const std::uint32_t version = device_.GetPropertyUInt8(L"WizardsConfigVersion", false);
  const std::uint32_t mode = device_.GetPropertyUInt8(L"WizMode", false);
  // The chain stops at the first failure, so the global configuration is set up only for a version
  // and mode that passed both earlier checks.
  const bool done = config->CanUpdateWizardProject(version, mode) &&
                    config->CheckWizardMode(version, mode) && config->InitWizardGlobalConfig();
  if (done) return;
  data->CopyWizardData(snapshot);
  // The restored data is as it was before the refresh, suspension included: a data left
  // suspended would ignore every later wizard change.
  data->SetSuspended(suspended);
}

// The helper was built on a pointer to the data, so it goes first. Nulling both pointers makes a
// second call harmless and lets the next refresh build a new pair.
void TDeviceWizard::ReleaseWizardData() {
  delete config_;
  config_ = nullptr;
  delete data_;
  data_ = nullptr;
}

// ---- wizard lists

void TDeviceWizard::LoadWizardLists() {
  if (!hiddenLogicIDs_) hiddenLogicIDs_ = std::make_unique<TObjectsList>(nullptr, L"HiddenIDs");
  if (!tftKeyLogics_) tftKeyLogics_ = std::make_unique<TObjectsList>(nullptr, L"TFTKeyLogics");
  hiddenLogicIDs_->Clear();
  tftKeyLogics_->Clear();
  Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB();
  // Leaving here keeps both lists empty, which the queries take as no restriction.
  if (device_.GetPropertyUInt8(L"WizType") == 0 || !database) return;
  database->ListKeyTerms(L"WIZARD_CACV_HIDE_LOGICIDS", *hiddenLogicIDs_, nullptr);
  database->ListKeyTerms(L"WIZARD_CACV_ALLOW_TFTKEYLOGICS", *tftKeyLogics_, nullptr);
}

bool TDeviceWizard::IsLogicIDVisible(std::uint32_t value) {
  if (!hiddenLogicIDs_) return true;
  for (std::uint32_t i = 0; i < hiddenLogicIDs_->Count(); ++i)
    if (static_cast<std::uint32_t>(hiddenLogicIDs_->GetItemConst(i).GetValue()) == value)
      return false;
  return true;
}

bool TDeviceWizard::IsTFTKeyLogicAllowed(std::uint32_t value, std::uint32_t subValue) {
  if (!tftKeyLogics_ || tftKeyLogics_->Count() == 0) return true;
  for (std::uint32_t i = 0; i < tftKeyLogics_->Count(); ++i) {
    const TListObject& entry = tftKeyLogics_->GetItemConst(i);
    // Both numbers must match in one entry: with the single entry (5, 2), the call (5, 2) is
    // allowed and (5, 3) is not.
    if (static_cast<std::uint32_t>(entry.GetValue()) == value &&
        static_cast<std::uint32_t>(entry.GetSubValue()) == subValue)
      return true;
  }
  return false;
}

// ---- the device's wizard operations

IWizardData* TBaseDevice::GetWizardData() { return wizard_->GetWizardData(); }

IWizardConfigHelper* TBaseDevice::GetWizardConfigHelper() {
  return wizard_->GetWizardConfigHelper();
}

void TBaseDevice::RefreshWizardData() { wizard_->RefreshWizardData(); }

void TBaseDevice::RefreshWizardDataProc(TALProcTarget* target) {
  // The cast is not checked at run time, so this procedure may only be queued with a
  // TAfterLoadTarget.
  auto* own = static_cast<TAfterLoadTarget*>(target);
  if (own && own->device) own->device->RefreshWizardData();
}

void TBaseDevice::LoadWizardLists() { wizard_->LoadWizardLists(); }

bool TBaseDevice::IsLogicIDVisible(std::uint32_t value) {
  return wizard_->IsLogicIDVisible(value);
}

bool TBaseDevice::IsTFTKeyLogicAllowed(std::uint32_t value, std::uint32_t subValue) {
  return wizard_->IsTFTKeyLogicAllowed(value, subValue);
}

}  // namespace Mpd_ns
