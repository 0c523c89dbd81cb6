// The project's item IDs that no object provides and its devices' constants on the real classes:
// a project of a large and a small core, saved in the binary and the JSON form and opened
// again, provides the same built-in and value-list IDs, made again from the database rather
// than read from the file, and its devices answer the same constants.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/IDProviderCollectionIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

// Named, as the scenario's sources are compiled together.
namespace ScenarioIDProvidersCase {

constexpr std::uint32_t kCoreS = 186;
constexpr std::uint32_t kAIO8 = 1101;

// Types of value lists of every kind, and the ID-type numbers of built-in providers.
const wchar_t* const kListTypes[] = {L"ONOFF",
                                     L"MP5_ACCESS_GROUP",
                                     L"QRB_HW_KEYTYPE",
                                     L"MP5_KEY_FUNCTION",
                                     L"MP5_BUS_FORMAT",
                                     L"MP5_LV_FORMAT",
                                     L"MP5_TFT_VIEWGROUP_PREVIEW",
                                     L"MP_WIZ_ALL_PARTTYPES",
                                     L"MP_WIZ_FADER_COUNT",
                                     L"MP5_RESFILETYPE",
                                     L"MP5_MIXER",
                                     L"MP5_FADER"};
const std::uint32_t kStaticTypes[] = {0, 9, 27, 30, 90, 97, 110, 122, 139, 4711};

// One line per provided ID of the list types and per built-in provider asked for.
std::wstring ProvidedIDs(IMPProject* project) {
  std::wstring text;
  Bo_ns::IItemRegister* reg = project->AsIR();
  for (const wchar_t* type : kListTypes) {
    auto* definition =
        dynamic_cast<Bo_ns::IQRBItemIDDef*>(Bo_ns::FindQRBClassBroker()->FindTypeDef(type));
    if (!definition) {
      text += std::wstring(type) + L" unknown\n";
      continue;
    }
    Bo_ns::TObjectsList list;
    reg->ListProviders(definition->GetSchema(), list);
    for (std::uint32_t i = 0; i < list.Count(); ++i) {
      auto id = static_cast<std::uint32_t>(list.GetItemConst(i).GetValue());
      Bo_ns::IItemIDProvider* provider = reg->FindProviderByTypeName(type, &id);
      text +=
          Platform::FormatW(L"%s %u \"%s\" at %d\n", type, id, list.GetItemConst(i).GetCaption(),
                            provider ? provider->GetSortKey() : 99);
    }
  }
  IIDProviderCollection* collection = project->GetIDProviderCollection();
  for (std::uint32_t number : kStaticTypes) {
    Bo_ns::IItemIDProvider* provider = collection ? collection->GetStaticProvider(number) : nullptr;
    text += provider ? Platform::FormatW(L"static %u: %s %u\n", number, provider->GetSchema()->name,
                                         provider->GetID())
                     : Platform::FormatW(L"static %u: none\n", number);
  }
  return text;
}

// The constants every device and one of its units answer.
std::wstring DeviceConstants(IMPProject* project) {
  const wchar_t* const names[] = {L"MAX_FADERS",    L"MAX_USERS",       L"RESOURCE.MAX_MIXERS",
                                  L"MAX_TFT_VIEWS", L"ALLOW_BUS_TYPES", L"DSP_PLUGIN_MASK",
                                  L"NO_SUCH_LIMIT"};
  std::wstring text;
  Bo_ns::IBOBaseVector* devices = project->GetNetDevices();
  for (std::uint32_t d = 0; devices && d < devices->Size(); ++d) {
    auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(d));
    if (!device) continue;
    IIOUnit* unit = device->GetIOUnit(10);
    text += Platform::FormatW(L"device %u core %u\n", d, device->GetCoreTypeNumber());
    for (const wchar_t* name : names) {
      text += Platform::FormatW(L"  %s %d", name, device->AsMPO()->GetConst(name));
      if (unit) text += Platform::FormatW(L" unit %d", unit->AsMPO()->GetConst(name));
      text += L"\n";
    }
  }
  return text;
}

std::string FileText(const std::wstring& file) {
  std::ifstream in(Platform::ToUtf8(file), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ScenarioIDProviders, AReopenedProjectProvidesTheSameIDsAndItsDevicesTheSameConstants) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kAIO8, 10), nullptr);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  // The second device gets the small core in place of the large one it was made with. The
  // exchange is set up outside the undo history: undoing the removal of a device's master
  // core is not restored cleanly.
  {
    IBaseDevice* device = build.Device(1);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->DeleteIOUnit(1));
    Hwinfo_ns::IHWPartInfo* part = GetModelHWInfoDB()->GetPartInfo(kCoreS);
    ASSERT_NE(part, nullptr);
    ASSERT_NE(device->InsertIOUnit(kCoreS, 1, part->GetDefaultModeBits(), 0xFFFFFFFF), nullptr);
  }
  ASSERT_NE(build.InsertUnit(1, kAIO8, 10), nullptr);
  if (HasFatalFailure()) return;

  IMPProject* project = manager->GetActiveProject();
  ASSERT_EQ(project->GetNetDevices()->Size(), 2u);
  const std::wstring ids = ProvidedIDs(project);
  const std::wstring constants = DeviceConstants(project);
  // The new project's own answers: every term of a list, the fixed values, the cores' sections.
  for (const wchar_t* line :
       {L"MP5_ACCESS_GROUP 0 ", L"MP5_ACCESS_GROUP 2 ", L"MP5_MIXER 250 ", L"MP5_MIXER 255 ",
        L"MP5_FADER 252 ", L"MP5_FADER 254 ", L"MP5_FADER 255 ", L"QRB_HW_KEYTYPE ",
        L"MP_WIZ_ALL_PARTTYPES 4143 ", L"static 97: PFader 252", L"static 4711: NONE 0"})
    EXPECT_NE(ids.find(line), std::wstring::npos) << Platform::ToUtf8(line) << "\n"
                                                  << Platform::ToUtf8(ids);
  for (const wchar_t* line :
       {L"device 0 core 185", L"device 1 core 186", L"  MAX_FADERS 48 unit 48",
        L"  MAX_FADERS 24 unit 24", L"  MAX_TFT_VIEWS 10 unit 10", L"  NO_SUCH_LIMIT 0 unit 0"})
    EXPECT_NE(constants.find(line), std::wstring::npos) << Platform::ToUtf8(line) << "\n"
                                                        << Platform::ToUtf8(constants);

  const std::wstring binary = app.File("Providers.qp9");
  const std::wstring json = app.File("Providers.json");
  ASSERT_TRUE(manager->SaveProject(binary, false, true));
  ASSERT_TRUE(manager->SaveProjectJSON(json, true, true));
  // The providers are made from the database, never written.
  EXPECT_EQ(FileText(json).find("ACCESS_GROUPS.AG_ALL"), std::string::npos);
  {
    SCOPED_TRACE("the binary file in a fresh project manager");
    TMPProjectManager reader(false);
    IMPProject* opened = app.OpenInFreshManager(reader, binary);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Platform::ToUtf8(ProvidedIDs(opened)), Platform::ToUtf8(ids));
    EXPECT_EQ(Platform::ToUtf8(DeviceConstants(opened)), Platform::ToUtf8(constants));
    reader.CloseProject();
  }
  {
    SCOPED_TRACE("the JSON file in a temporary project");
    std::int16_t status = 0;
    std::unique_ptr<TMPProject> back = QrbTest::ReadProjectFile(json, true, app.Version(), &status);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Platform::ToUtf8(ProvidedIDs(back.get())), Platform::ToUtf8(ids));
    // The JSON form carries no block IDs, so its devices have no unit 1 to name their core.
  }
  // Loading the lists again on the saved project changes none of them.
  project->GetIDProviderCollection()->ReloadAll();
  EXPECT_EQ(Platform::ToUtf8(ProvidedIDs(project)), Platform::ToUtf8(ids));
  std::string errors;
  for (const std::wstring& line : app.ErrorLines()) errors += Platform::ToUtf8(line) + "\n";
  EXPECT_EQ(errors, "");
}

}  // namespace ScenarioIDProvidersCase
