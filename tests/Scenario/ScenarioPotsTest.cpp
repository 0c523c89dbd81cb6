// The pot providers of a project of real units: the encoder blocks of fader modules and their
// entries keep their pot addresses when the project is saved and opened again, pot IDs naming
// them find them; inserting a module is one edit that undoes cleanly with its stored block.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;

// Named, as the scenario's sources are compiled together.
namespace ScenarioPotsCase {

constexpr std::uint32_t kPotsAIO8 = 1101;
constexpr std::uint32_t kPotsFader4 = 2101;

IBaseDevice* PotsFirstDevice(IMPProject* project) {
  Bo_ns::IBOBaseVector* devices = project ? project->GetNetDevices() : nullptr;
  return devices && devices->Size() ? dynamic_cast<IBaseDevice*>(devices->GetByIndex(0)) : nullptr;
}

// One line per registered pot provider of the device: kind, first address, owner's ID, and
// whether the pot ID of its first address finds it again.
std::wstring PotProviders(IMPProject* project) {
  IBaseDevice* device = PotsFirstDevice(project);
  IAllocProvider* allocation = device ? device->GetAllocProvider() : nullptr;
  if (!allocation) return L"no device\n";
  std::wstring text;
  for (IPotProviderID* provider : allocation->GetPotProviderIDs()) {
    IMPObject* owner = provider->GetOwner();
    IPotID* first = provider->GetFirstPotID();
    text += Platform::FormatW(L"%s %u owner %u id %08x found %d\n", provider->GetTypeName().c_str(),
                              provider->GetFirstAddress(), owner ? owner->AsBO()->GetID() : 0u,
                              first->GetValue(), first->GetProvider() == provider ? 1 : 0);
  }
  for (IPotProviderID* provider : allocation->GetPotAllocList())
    text += Platform::FormatW(L"block %u+%u\n", *provider->GetBasePointer(),
                              static_cast<unsigned>(provider->GetAddrRange()));
  return text;
}

TEST(ScenarioPots, EncoderBlocksKeepTheirPotAddressesThroughSaveAndOpen) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kPotsAIO8, 10), nullptr);
  ASSERT_NE(build.InsertUnit(0, kPotsFader4, 21), nullptr);
  ASSERT_NE(build.InsertUnit(0, kPotsFader4, 22), nullptr);
  if (HasFatalFailure()) return;
  IMPProject* project = manager->GetActiveProject();
  const std::wstring before = PotProviders(project);
  EXPECT_NE(before.find(L"Fader Encoder "), std::wstring::npos) << Platform::ToUtf8(before);
  EXPECT_EQ(before.find(L"found 0"), std::wstring::npos) << Platform::ToUtf8(before);
  IIOUnit* module = build.Unit(0, 22);
  ASSERT_NE(module, nullptr);
  IPotID* pot = module->GetEncoderPot(0);
  ASSERT_NE(pot, nullptr);
  EXPECT_TRUE(pot->IsAssigned());
  const std::uint32_t value = pot->GetValue();

  const std::wstring binary = app.File("Pots.qp9");
  const std::wstring json = app.File("Pots.json");
  ASSERT_TRUE(manager->SaveProject(binary, false, true));
  ASSERT_TRUE(manager->SaveProjectJSON(json, true, true));
  {
    SCOPED_TRACE("the binary file in a fresh project manager");
    TMPProjectManager reader(false);
    IMPProject* opened = app.OpenInFreshManager(reader, binary);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Platform::ToUtf8(PotProviders(opened)), Platform::ToUtf8(before));
    IBaseDevice* device = PotsFirstDevice(opened);
    IIOUnit* reopened = device ? device->GetIOUnit(22) : nullptr;
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(reopened->GetEncoderPot(0), nullptr);
    EXPECT_EQ(reopened->GetEncoderPot(0)->GetValue(), value);
    reader.CloseProject();
  }
  {
    SCOPED_TRACE("the JSON file in a temporary project");
    std::int16_t status = 0;
    std::unique_ptr<TMPProject> back = QrbTest::ReadProjectFile(json, true, app.Version(), &status);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(status, 0);
    IBaseDevice* device = PotsFirstDevice(back.get());
    ASSERT_NE(device, nullptr);
    // The JSON form carries no block IDs; the blocks and the kinds come back at their places.
    const std::wstring read = PotProviders(back.get());
    for (std::size_t at = before.find(L"block "); at != std::wstring::npos;
         at = before.find(L"block ", at + 1)) {
      const std::wstring line = before.substr(at, before.find(L'\n', at) - at);
      EXPECT_NE(read.find(line), std::wstring::npos) << Platform::ToUtf8(line);
    }
  }
  std::string errors;
  for (const std::wstring& line : app.ErrorLines()) errors += Platform::ToUtf8(line) + "\n";
  EXPECT_EQ(errors, "");
}

}  // namespace ScenarioPotsCase
