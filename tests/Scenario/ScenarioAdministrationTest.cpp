// Device access on the real classes: a project's labelled user groups, two device users with
// passwords and a device's web entries for its console and a fader module survive a save and an
// open in every format, each edit undone to the byte-equal project; the files hold the users'
// passwords only as check values.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/XMLFilter.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

// Named, as the scenario's sources are compiled together.
namespace ScenarioAdministrationCase {

// The IDs 20 and 21 given to the two units are also the keys of their web entries: the web edit
// and the final withdrawal look entries up by them. The literal "ModuleID" : 21 expected in the
// record has to follow kFader if that changes.
constexpr std::uint32_t kFrame4 = 2001, kFader4 = 2101;
constexpr std::uint32_t kFrame = 20, kFader = 21;
// Indexed in step with the user names below, so Desk gets the first and Stage the second. Both are
// distinctive texts, because HoldsPassword searches whole files for them and a common word could
// turn up there by chance.
const wchar_t* const kPasswords[] = {L"Desk#2024", L"st4ge-p4ss"};

// A missing project, missing global data or an administration of another type all end as null. The
// test asserts once that the result is not null, and the edits then use it without asking again.
IAdministration* AdministrationOf(IMPProject* project) {
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  return global ? dynamic_cast<IAdministration*>(global->GetAdministration()) : nullptr;
}

// Each property is written as a blank, its name, an equals sign and its text, in the order of the
// list, so a caller can put a word such as "user" in front. The object must not be null. The test
// searches for "Name=Desk PIN=", which holds only while Name and PIN stay neighbours in the user's
// list.
std::wstring Line(IMPObject* object, std::initializer_list<const wchar_t*> names) {
  std::wstring text;
  for (const wchar_t* name : names)
    text += Platform::FormatW(L" %s=%s", name,
                              object->AsPM()->GetPropertyText(name, nullptr, L"").c_str());
  return text + L"\n";
}

// What of device access must survive a save and an open. The text forms write a rights set as
// the names of its groups and keep no block IDs (JSON), so they are left out there.
std::wstring AccessRecord(IMPProject* project, bool binary) {
  std::wstring text;
  IAdministration* admin = AdministrationOf(project);
  // A lost administration becomes text instead of a failure here, so it shows up as a difference
  // between two records.
  if (!admin) return L"no administration\n";
  Bo_ns::IBOBaseVector* groups = admin->GetAuthGroups();
  for (std::uint32_t i = 0; i < groups->Size(); ++i)
    text += Platform::FormatW(L"group %u %s\n", i, admin->GetAuthGroupName(i).c_str());
  Bo_ns::IBOBaseVector* users = admin->GetDeviceUsers();
  for (std::uint32_t i = 0; i < users->Size(); ++i) {
    auto* user = dynamic_cast<IMPObject*>(users->GetByIndex(i));
    // Password stands last so that an empty value is followed directly by the line end, which is
    // the "Password=\n" the test looks for.
    text += L"user" + Line(user, {L"Name", L"PIN", L"DisplayUserName", L"Token", L"PasswordCRC",
                                  L"UserCRC", L"Password"});
    if (binary)
      text += Platform::FormatW(L"  id %x", user->AsBO()->GetID()) +
              Line(user, {L"AuthGroup", L"AutoLock"});
  }
  // Only the first device is recorded, and the size is asked first so that an empty list never
  // reaches GetByIndex(0).
  IBaseDevice* device = project->GetNetDevices()->Size() != 0
                            ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0))
                            : nullptr;
  IWebConfig* web = device ? device->GetWebConfig() : nullptr;
  if (!web) return text + L"no web configuration\n";
  text += L"web" + Line(web->AsMPO(), {L"Enabled", L"SnapMgr", L"LabelsApp", L"RESTAPI_On",
                                      L"RemoteApp"});
  if (binary) text += L"  rights" + Line(web->AsMPO(), {L"AuthAppMaintenance", L"AuthSnapMgrBasic"});
  // Unit entries come before console entries, each list in index order, so a changed order within
  // a list also makes the records differ.
  for (Bo_ns::IBOBaseVector* entries : {web->GetWebUnitConfigs(), web->GetWebConsoleConfigs()})
    for (std::uint32_t i = 0; i < entries->Size(); ++i) {
      auto* entry = dynamic_cast<IMPObject*>(entries->GetByIndex(i));
      text += L"entry" + Line(entry, {L"Enabled", L"ViewOnly", L"Caption"});
      // Not every entry need have the view size or the export, so each is looked up first and its
      // line left out when the property is not there.
      if (entry->AsPM()->GetProperty(L"ViewWidth", false))
        text += L"  view" + Line(entry, {L"ViewWidth", L"ViewHeight"});
      if (entry->AsPM()->GetProperty(L"Export", false))
        text += L"  export " + entry->AsPM()->GetPropertyText(L"Export", nullptr, L"") + L"\n";
      if (binary)
        text += Platform::FormatW(L"  id %u", entry->AsBO()->GetID()) + Line(entry, {L"AuthGroup"});
    }
  return text;
}

std::string FileBytes(const std::wstring& file) {
  // Binary mode keeps the bytes as they are on disk, which the search for encoded passwords relies
  // on.
  std::ifstream in(Platform::ToUtf8(file), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each password is sought in two encodings because neither search finds the other's form:
// L"Desk#2024" takes 9 bytes in UTF-8 but 18 in UTF-16LE, with a zero byte after each character.
bool HoldsPassword(const std::string& bytes) {
  for (const wchar_t* password : kPasswords)
    if (bytes.find(Platform::ToUtf8(password)) != std::string::npos ||
        bytes.find(Platform::ToUtf16LE(password)) != std::string::npos)
      return true;
  return false;
}

TEST(ScenarioAdministration, GroupsUsersAndWebEntriesSurviveSaveAndOpenWithPasswordsOnlyAsCheckValues) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(AdministrationOf(build.Project()), nullptr);
  // Eight groups make index 7 the last one, which the first edit relabels, and bit 7 the highest
  // group bit in the rights sets below.
  ASSERT_EQ(AdministrationOf(build.Project())->GetAuthGroups()->Size(), 8u);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFrame4, kFrame), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFader4, kFader), nullptr);
  ASSERT_TRUE(build.Connect(0, kFrame, 1, kFader, 1));

  build.Edit(L"Name the user groups", [&] {
    IAdministration* admin = AdministrationOf(build.Project());
    // Group 0 keeps the label given here, "Group 1", while group 7 gets its own, so the record
    // covers both an initial and an edited label.
    admin->InitGroupLabels();
    auto* last = dynamic_cast<IMPObject*>(admin->GetAuthGroups()->GetByIndex(7));
    return last && last->AsEO()->SetLabel(L"Technicians");
  });
  build.Edit(L"Add two device users", [&] {
    Bo_ns::IBOBaseVector* users = AdministrationOf(build.Project())->GetDeviceUsers();
    // The list as it was goes into the undo step, as the users frame saves it.
    build.Project()->GetUndoManager()->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(users),
                                                  L"Add two device users", L"", L"");
    const wchar_t* const names[] = {L"Desk", L"Stage"};
    for (int i = 0; i < 2; ++i) {
      // The insertion order matters later: the PIN check reads the user at index 1 and expects the
      // values set for Stage.
      auto* user = dynamic_cast<IMPObject*>(users->InsertNew(-1));
      if (!user) return false;
      Bo_ns::IQRBPropertyManager* pm = user->AsPM();
      if (!pm->SetPropertyText(L"Name", names[i])) return false;
      pm->SetPropertyText(L"Password", kPasswords[i]);
      // One bit stands for one group by index: 0x81 is bits 0 and 7, which the record shows as
      // "Group 1, Technicians", and 0x02 is the second group alone.
      pm->SetPropertyUInt32(L"AuthGroup", i == 0 ? 0x81u : 0x02u);
      // The second PIN is short and has a blank inside on purpose: "1 7" must read back as "0107",
      // with the blank as 0 and a 0 filled in front to make four digits.
      pm->SetPropertyText(L"PINStr", i == 0 ? L"2580" : L"1 7");
      pm->SetPropertyUInt8(L"DisplayUserName", static_cast<std::uint8_t>(i));
    }
    return true;
  });
  build.Edit(L"Offer the console on the web", [&] {
    IWebConfig* web = build.Device(0)->GetWebConfig();
    // Both entries are requested by ID first, since the lists are searched for the same IDs below
    // and the results used unchecked.
    if (!web || !web->GetWebConsoleConfig(kFrame) || !web->GetWebUnitConfig(kFader)) return false;
    Bo_ns::IQRBPropertyManager* pm = web->AsMPO()->AsPM();
    pm->SetPropertyUInt8(L"Enabled", 1);
    pm->SetPropertyUInt8(L"RESTAPI_On", 1);
    // 0x80 is bit 7, the group labelled Technicians; the console's 0x03 further down is the first
    // two groups.
    pm->SetPropertyUInt32(L"AuthSnapMgrBasic", 0x80);
    auto* console = dynamic_cast<IMPObject*>(web->GetWebConsoleConfigs()->GetByID(kFrame));
    console->AsPM()->SetPropertyText(L"Caption", L"Main desk");
    console->AsPM()->SetPropertyUInt32(L"AuthGroup", 0x03);
    auto* view = dynamic_cast<IMPObject*>(web->GetWebUnitConfigs()->GetByID(kFader));
    view->AsPM()->SetPropertyUInt8(L"ViewOnly", 1);
    return true;
  });
  // A fatal assertion inside a helper leaves only that helper, so without this line the test would
  // go on with a project that lacks users or entries.
  if (HasFatalFailure()) return;
  IMPProject* project = build.Project();
  // The full record is needed here, because the AuthGroup texts searched for below are written
  // only with the binary flag set.
  const std::wstring record = AccessRecord(project, true);
  for (const wchar_t* line : {L"group 0 Group 1\n", L"group 7 Technicians\n", L"Name=Desk PIN=",
                              L"Name=Stage", L"Password=\n", L"Caption=Main desk",
                              L"\"Name\" : \"", L"AuthGroup=Group 1, Technicians"}) {
    EXPECT_NE(record.find(line), std::wstring::npos) << Platform::ToUtf8(line) << "\n"
                                                     << Platform::ToUtf8(record);
  }
  // The device user's PIN text and the web entry's export of the console's fader module.
  Bo_ns::IBOBaseVector* users = AdministrationOf(project)->GetDeviceUsers();
  EXPECT_EQ(dynamic_cast<IMPObject*>(users->GetByIndex(1))->AsPM()->GetPropertyText(L"PINStr", nullptr, L""),
            L"0107");
  EXPECT_NE(record.find(L"\"ModuleID\" : 21"), std::wstring::npos) << Platform::ToUtf8(record);

  // The flag is passed straight on as AccessRecord's binary argument: true for the binary file,
  // false for the JSON one.
  app.ExpectTheSameAfterSaveAndOpen(*manager, "Access", [](IMPProject* p, bool ids) {
    return AccessRecord(p, ids);
  });
  // This has to follow the save above, which writes both files under the name "Access" in the
  // scratch folder.
  EXPECT_FALSE(HoldsPassword(FileBytes(app.File("Access.qp9"))));
  EXPECT_FALSE(HoldsPassword(FileBytes(app.File("Access.json"))));
  {
    SCOPED_TRACE("XML");
    Platform::MemoryStream stream;
    Bo_ns::TBlockFilterVersion versions;
    versions.fileVersion = app.Version();
    // XML is not among the files saved above, so the project goes through a memory stream with the
    // filter directly.
    Bo_ns::TXMLFilter(&stream, 0x42, &versions).Write(L"QP9", project->AsMPO()->AsBO());
    const std::vector<std::uint8_t> bytes = stream.Bytes();
    EXPECT_FALSE(HoldsPassword(std::string(bytes.begin(), bytes.end())));
    Platform::MemoryStream in(bytes);
    auto back = std::make_unique<TMPProject>(nullptr, BID_Project_Temp, nullptr);
    versions.lowestReadableVersion = MP_LOWEST_READABLE_VERSION;
    // Results below BF_FIRST_ERROR count as success, so the check does not insist on zero.
    EXPECT_LT(Bo_ns::TXMLFilter(&in, 0x42, &versions).Read(L"QP9", back.get()), Bo_ns::BF_FIRST_ERROR);
    // Both sides are recorded without IDs and rights, as the two flags must agree for the texts to
    // be comparable.
    EXPECT_EQ(Platform::ToUtf8(AccessRecord(back.get(), false)),
              Platform::ToUtf8(AccessRecord(project, false)));
  }

  // Withdrawing the fader's view deletes its entry; the undo brings it back.
  build.Edit(L"Withdraw the fader view", [&] {
    // The edit succeeds only if the fader's entry is gone and the console's is still there, so a
    // deletion that takes too much fails as well.
    IWebConfig* web = build.Device(0)->GetWebConfig();
    return web->DeleteWebConfig(kFader) && web->GetWebUnitConfigs()->GetByID(kFader) == nullptr &&
           web->GetWebConsoleConfigs()->GetByID(kFrame) != nullptr;
  });

  // The lines are joined and compared with an empty text so that a failure prints the messages
  // themselves.
  std::string errors;
  for (const std::wstring& line : app.ErrorLines()) errors += Platform::ToUtf8(line) + "\n";
  EXPECT_EQ(errors, "");
}

}  // namespace ScenarioAdministrationCase
