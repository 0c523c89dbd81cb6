// The project-wide data on the real classes: a project's global data node with its network
// settings, categories and a device link, a tag of the documentation data and the history keep
// their state through a save and an open in every format, each edit undone to the byte-equal
// project; a device exported with its global data and imported into a project without
// categories brings its categories along.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "JSON/QRB/JSONFilter.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectTag.h"
#include "QRBData/VarString2.h"
#include "QRBData/XMLFilter.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

// Named, as the scenario's sources are compiled together.
namespace ScenarioGlobalDataCase {

// Gives the device a unit, so that the project that is saved, and the device file exported from
// it, hold more than a bare device.
constexpr std::uint32_t kAIO8 = 1101;

// Reads the string object behind the property instead of its display text. A property without such
// an object gives "(none)", which keeps a missing string apart from an empty one.
std::wstring StoredText(Bo_ns::IQRBPropertyManager* pm, const wchar_t* name) {
  auto* text = dynamic_cast<Bo_ns::TBBaseStringIntf*>(pm->GetPropertyObject(name));
  return text ? text->GetText() : L"(none)";
}

// What of the project-wide data must survive a save and an open, one line per item.
std::wstring GlobalRecord(IMPProject* project, bool withHistory = true) {
  std::wstring text;
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  // A null project ends here as well, so the code below can rely on both the project and its
  // global data.
  if (!global) return L"no global data\n";
  Bo_ns::IQRBPropertyManager* pm = global->AsPM();
  // The values are read as display text, so a switch appears as "On" rather than as a number.
  for (const wchar_t* name : {L"multicast_addr", L"multicast_enable", L"cloud_enable",
                              L"cloud_interval", L"cloud_addr"})
    text += Platform::FormatW(L"%s = %s\n", name, pm->GetPropertyText(name, nullptr, L"").c_str());
  Bo_ns::IBOBaseVector* categories = global->GetCategories();
  // Here, as for the links, palettes, fonts and history, the loop condition checks the list for
  // null, so a missing list adds no lines and shows as a difference from a filled one.
  for (std::uint32_t i = 0; categories && i < categories->Size(); ++i) {
    auto* category = dynamic_cast<IMPObject*>(categories->GetByIndex(i));
    text += Platform::FormatW(L"category %s\n", StoredText(category->AsPM(), L"Label").c_str());
  }
  auto* links = dynamic_cast<Bo_ns::IBOBaseVector*>(global->GetDeviceLinks());
  for (std::uint32_t i = 0; links && i < links->Size(); ++i) {
    auto* link = dynamic_cast<TDeviceLink*>(links->GetByIndex(i));
    // Both ends are written as eight hex digits, so the link added by the test reads "link
    // 40008001 -> 41000001 type 2".
    text += Platform::FormatW(L"link %08x -> %08x type %d\n", link->GetSource(), link->GetTarget(),
                              link->GetLinkType());
  }
  // Both schemes with every code's number, colour, name and export ID; the fonts.
  Bo_ns::IBOBaseVector* palettes = global->GetColorPalettes();
  for (std::uint32_t i = 0; palettes && i < palettes->Size(); ++i) {
    auto* palette = dynamic_cast<IColorPalette*>(palettes->GetByIndex(i));
    Bo_ns::IQRBPropertyManager* ppm = palette->AsMPO()->AsPM();
    // The ID is written from the object and not taken from the loop index, so a palette that comes
    // back at its place with another number is noticed.
    text += Platform::FormatW(L"palette %u %s %s\n", palette->AsMPO()->AsBO()->GetID(),
                              ppm->GetPropertyText(L"Label", nullptr, L"").c_str(),
                              ppm->GetPropertyText(L"ExportID", nullptr, L"").c_str());
    Bo_ns::IBOBaseVector* codes = palette->GetColorCodes();
    for (std::uint32_t c = 0; c < codes->Size(); ++c) {
      auto* code = dynamic_cast<IMPObject*>(codes->GetByIndex(c));
      Bo_ns::IQRBPropertyManager* cpm = code->AsPM();
      // The colour stands right after the code's number, which lets the test search for "code 16
      // ff101418" without fixing the name that follows.
      text += Platform::FormatW(L"  code %u %08x %s %s %u\n", code->AsBO()->GetID(),
                                cpm->GetPropertyUInt32(L"RGBValue"),
                                cpm->GetPropertyText(L"Label", nullptr, L"").c_str(),
                                cpm->GetPropertyText(L"FunctionTag", nullptr, L"").c_str(),
                                cpm->GetPropertyUInt32(L"Preferred"));
    }
  }
  // The palette the colour codes resolve to.
  Bo_ns::IBlockObject* preview = global->FindChildByName(L"TFTPreviewPalette");
  // This asks for the object the reference leads to, not for the stored number. A reference that
  // no longer resolves gives -1, even if its value came through unharmed.
  text += Platform::FormatW(L"preview palette %d\n",
                            preview ? static_cast<int>(preview->GetID()) : -1);
  Bo_ns::IBOBaseVector* fonts = global->GetFonts();
  for (std::uint32_t i = 0; fonts && i < fonts->Size(); ++i) {
    auto* font = dynamic_cast<IMPObject*>(fonts->GetByIndex(i));
    Bo_ns::IQRBPropertyManager* fpm = font->AsPM();
    // The options and the flags are written as plain numbers, so a change in either of them shows
    // although the test sets just one style property by name.
    text += Platform::FormatW(L"font %u %s %u %s %u %u\n", font->AsBO()->GetID(),
                              fpm->GetPropertyText(L"Label", nullptr, L"").c_str(),
                              fpm->GetPropertyUInt32(L"Points"),
                              fpm->GetPropertyText(L"Type", nullptr, L"").c_str(),
                              fpm->GetPropertyUInt32(L"__fontoptions"),
                              fpm->GetPropertyUInt32(L"Flags"));
  }
  Bo_ns::IObjectTagManager* tags = project->GetTagManager();
  // Without a tag manager both counts are 0, which cannot match the "tags 1 groups 5" the test
  // looks for.
  text += Platform::FormatW(L"tags %u groups %u\n", tags ? tags->GetTags()->Size() : 0u,
                            tags ? tags->GetGroups()->Size() : 0u);
  Bo_ns::IBOBaseVector* history = project->GetHistoryItems();
  // The history has to stay the last part of the text: the test compares an opened project by the
  // start of its record, and later entries may only lengthen the end. Callers pass false to leave
  // it out.
  for (std::uint32_t i = 0; withHistory && history && i < history->Size(); ++i) {
    auto* entry = dynamic_cast<IMPObject*>(history->GetByIndex(i));
    Bo_ns::IQRBPropertyManager* item = entry->AsPM();
    // The time stamp and the user name are part of the line, so an entry that was written anew
    // instead of being read back would normally differ.
    text += Platform::FormatW(L"history %s %s hidden %d: %s\n", StoredText(item, L"TimeStamp").c_str(),
                              StoredText(item, L"UserName").c_str(),
                              item->GetPropertyBool(L"Hidden") ? 1 : 0,
                              StoredText(item, L"Message").c_str());
  }
  return text;
}

// Writes the whole project into memory and returns the bytes. The block name, the 0x42 and the
// version must match those in ReadIn, which is the counterpart.
std::vector<std::uint8_t> WrittenIn(bool xml, IMPProject* project, std::uint32_t version) {
  Platform::MemoryStream stream;
  Bo_ns::TBlockFilterVersion versions;
  versions.fileVersion = version;
  // The filter is a temporary that is gone at the end of the statement, before the bytes are taken
  // from the stream.
  if (xml) Bo_ns::TXMLFilter(&stream, 0x42, &versions).Write(L"QP9", project->AsMPO()->AsBO());
  else Bo_ns::TJSONFilter(&stream, 0x42, &versions).Write(L"QP9", project->AsMPO()->AsBO());
  return stream.Bytes();
}

// The XML form is UTF-16, the JSON form UTF-8.
bool HoldsName(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  // Puts a zero byte after each character, which is little-endian UTF-16 for plain ASCII: "De"
  // becomes 44 00 65 00. Names with other characters would not be found this way.
  std::string wide;
  for (char c : name) {
    wide += c;
    wide += '\0';
  }
  // The constructor takes the byte range with its length, so zero bytes inside the data do not cut
  // the text short.
  const std::string text(bytes.begin(), bytes.end());
  return text.find(name) != std::string::npos || text.find(wide) != std::string::npos;
}

// Reads into a project of its own that belongs to no manager; the caller owns it, and the live
// project stays untouched.
std::unique_ptr<TMPProject> ReadIn(bool xml, const std::vector<std::uint8_t>& bytes,
                                   std::uint32_t version) {
  Platform::MemoryStream stream(bytes);
  auto project = std::make_unique<TMPProject>(nullptr, BID_Project_Temp, nullptr);
  Bo_ns::TBlockFilterVersion versions;
  versions.fileVersion = version;
  // Sets the lower bound for the versions the filter accepts, next to the version the bytes were
  // written with.
  versions.lowestReadableVersion = MP_LOWEST_READABLE_VERSION;
  const std::int16_t status =
      xml ? Bo_ns::TXMLFilter(&stream, 0x42, &versions).Read(L"QP9", project.get())
          : Bo_ns::TJSONFilter(&stream, 0x42, &versions).Read(L"QP9", project.get());
  // Status values below the first error code pass. EXPECT is used because ASSERT returns without a
  // value and so cannot stand in a function that returns one. After an error the project is still
  // handed back, and the comparison shows what is missing.
  EXPECT_LT(status, Bo_ns::BF_FIRST_ERROR);
  return project;
}

// One project goes through four stages: the edits, the binary file, the XML and JSON forms in
// memory, and the device file. Each stage compares with a record of the same live project, so the
// edits must be complete before the first one.
TEST(ScenarioGlobalData, TheProjectWideDataSurvivesSaveAndOpenInEveryFormatAndADeviceFile) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  IMPProject* project = build.Project();
  // A new project has all its project-wide nodes.
  ASSERT_NE(project->GetGlobalData(), nullptr);
  ASSERT_NE(project->GetDocuData(), nullptr);
  ASSERT_NE(project->GetHistoryItems(), nullptr);
  ASSERT_NE(project->AsTreeObject()->GetTreeChild(0), nullptr);
  ASSERT_NE(project->GetGlobalData()->GetDeviceLinks(), nullptr);
  // Fixes the place in the tree as well: the global data is the second child, after the one
  // checked above.
  EXPECT_EQ(project->AsTreeObject()->GetTreeChild(1), project->GetGlobalData()->AsBO());

  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kAIO8, 10), nullptr);
  build.Edit(L"Switch multicast on", [&] {
    // The setter's result has to be other than 0 for the edit to count as done; the edits below
    // use the same test.
    return build.Project()->GetGlobalData()->AsPM()->SetPropertyBool(L"multicast_enable", true) !=
           0;
  });
  build.Edit(L"Set the cloud service", [&] {
    Bo_ns::IQRBPropertyManager* pm = build.Project()->GetGlobalData()->AsPM();
    // The calls are chained, so the first one that yields 0 ends the edit, and the later
    // properties are left as they were.
    return pm->SetPropertyBool(L"cloud_enable", true) != 0 &&
           pm->SetPropertyUInt32(L"cloud_interval", 60) != 0 &&
           pm->SetPropertyText(L"cloud_addr", L"cloud.mixplan.test") != 0;
  });
  build.Edit(L"Add categories", [&] {
    Bo_ns::IBOBaseVector* categories = build.Project()->GetGlobalData()->GetCategories();
    // The list as it was goes into the undo step, as the category frame saves it.
    build.Project()->GetUndoManager()->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(categories),
                                                  L"Add categories", L"", L"");
    // The order matters to the end of the test, where the second category taken over must be
    // "Vocals".
    for (const wchar_t* label : {L"Drums", L"Vocals"}) {
      auto* category = dynamic_cast<IMPObject*>(categories->InsertNew(-1));
      if (!category || !category->AsPM()->SetPropertyText(L"Label", label)) return false;
    }
    return true;
  });
  build.Edit(L"Add device link", [&] {
    auto* links = dynamic_cast<TDeviceLinks*>(build.Project()->GetGlobalData()->GetDeviceLinks());
    if (!links) return false;
    // The list is saved while it is still without the link, so that the undo removes the link with
    // all its values.
    build.Project()->GetUndoManager()->SaveObject(links, L"Add device link", L"", L"");
    auto* link = dynamic_cast<TDeviceLink*>(links->InsertNew(-1));
    if (!link) return false;
    // Plain numbers are enough here, as the test compares the stored ends and never follows them
    // to a device.
    link->SetSource(0x40008001);
    link->SetTarget(0x41000001);
    link->SetLinkType(DEVICELINK_MADI);
    return true;
  });
  build.Edit(L"Add a user colour", [&] {
    auto* palettes = dynamic_cast<IColorPalettes*>(build.Project()->GetGlobalData()->GetColorPalettes());
    if (!palettes) return false;
    // The interface is not itself the object to save; its vector is, so that is what goes into the
    // undo step before the colour is added.
    build.Project()->GetUndoManager()->SaveObject(
        dynamic_cast<Bo_ns::IBlockObject*>(palettes->GetVector()), L"Add a user colour", L"", L"");
    // The palettes choose the number of the new code, and the record is expected to show it as 37.
    IMPObject* code = palettes->AddColorCode(0xFF3A5F0B);
    return code && code->AsPM()->SetPropertyText(L"Label", L"Moss") != 0;
  });
  build.Edit(L"Darken the dark background", [&] {
    auto* palettes = dynamic_cast<IColorPalettes*>(build.Project()->GetGlobalData()->GetColorPalettes());
    // Index 1 is the dark scheme, which the record lists as "palette 1 QRB Dark". A missing list
    // gives null and fails the edit.
    auto* dark = palettes ? dynamic_cast<IColorPalette*>(palettes->GetVector()->GetByIndex(1)) : nullptr;
    return dark && dark->SetColor(16, 0xFF101418);
  });
  build.Edit(L"Preview the bright scheme", [&] {
    // The value is the number of a palette, and the record must then resolve the preview to
    // palette 0.
    return build.Project()->GetGlobalData()->AsPM()->SetPropertyUInt32(L"TFTPreviewPalette", 0) !=
           0;
  });
  build.Edit(L"Add a user font", [&] {
    Bo_ns::IBOBaseVector* fonts = build.Project()->GetGlobalData()->GetFonts();
    build.Project()->GetUndoManager()->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(fonts),
                                                  L"Add a user font", L"", L"");
    auto* font = dynamic_cast<IMPObject*>(fonts->InsertNew(-1));
    // Name, size and weight are set one after the other on the new font; the record is searched
    // for the name and the size together, as "Stage Big 44".
    return font && font->AsPM()->SetPropertyText(L"Label", L"Stage Big") != 0 &&
           font->AsPM()->SetPropertyUInt32(L"Points", 44) != 0 &&
           font->AsPM()->SetPropertyUInt32(L"fontbold", 1) != 0;
  });
  build.Edit(L"Tag the device", [&] {
    Bo_ns::IObjectTagManager* tags = build.Project()->GetTagManager();
    return tags && tags->AddTag(build.Device(0)->AsMPO()->AsBO()) != nullptr;
  });
  // The history entries are added directly and not through an edit, so they are not part of the
  // undo checks.
  build.Project()->AddHistoryMessage(L"Checked the stage plan", false);
  build.Project()->AddHistoryMessage(L"Converted 0 Location names", true);
  if (HasFatalFailure()) return;
  project = build.Project();
  // Taken before the save. It is searched for definite lines first, so that the comparisons below
  // cannot succeed on two equally empty records.
  const std::wstring record = GlobalRecord(project);
  for (const wchar_t* line :
       {L"multicast_addr = 224.0.0.1\n", L"multicast_enable = On\n", L"cloud_interval = 60\n",
        L"cloud_addr = cloud.mixplan.test\n", L"category Drums\n", L"category Vocals\n",
        L"link 40008001 -> 41000001 type 2\n", L"tags 1 groups 5\n",
        L": Checked the stage plan\n", L"palette 0 QRB Bright Color_Scheme_1\n",
        L"palette 1 QRB Dark Color_Scheme_2\n", L"  code 16 ff101418 ", L"  code 37 ff3a5f0b Moss ",
        L"preview palette 0\n",
        L"font 1 TFT 6Pt 6 Arial 0 1\n", L" Stage Big 44 Arial 32768 2\n"})
    EXPECT_NE(record.find(line), std::wstring::npos) << Platform::ToUtf8(line) << "\n"
                                                     << Platform::ToUtf8(record);

  const std::wstring binary = app.File("Global.qp9");
  ASSERT_TRUE(manager->SaveProject(binary, false, true));
  // The save adds its own entry; the record is taken from here on.
  const std::wstring saved = GlobalRecord(project);
  {
    SCOPED_TRACE("the binary file in a fresh project manager");
    // A second manager reads the file, so nothing from the project in memory can make up for
    // something the file lacks.
    TMPProjectManager reader(false);
    IMPProject* opened = app.OpenInFreshManager(reader, binary);
    ASSERT_NE(opened, nullptr);
    // The open records itself in the history; what was saved comes first.
    EXPECT_EQ(Platform::ToUtf8(GlobalRecord(opened).substr(0, saved.size())),
              Platform::ToUtf8(saved));
    // Closes the project while its manager still exists. The opened pointer must not be used after
    // this.
    reader.CloseProject();
  }
  for (bool xml : {true, false}) {
    SCOPED_TRACE(xml ? "XML" : "JSON");
    // Written from the live project rather than from the saved file, so these two forms are tested
    // independently of the binary one.
    const std::vector<std::uint8_t> bytes = WrittenIn(xml, project, app.Version());
    // Looks into the raw bytes, so the links are known to be written and not merely to be rebuilt
    // by the reader.
    EXPECT_TRUE(HoldsName(bytes, "DeviceLinks"));
    std::unique_ptr<TMPProject> back = ReadIn(xml, bytes, app.Version());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Platform::ToUtf8(GlobalRecord(back.get(), false)),
              Platform::ToUtf8(GlobalRecord(project, false)));
  }

  // The device file carries the global data: a project without categories takes them over.
  Platform::MemoryStream deviceFile;
  // The export has to come before the new project, because build.Device(0) refers to the active
  // project and would give the new device afterwards.
  ASSERT_TRUE(manager->ExportDevice(build.Device(0), &deviceFile));
  ASSERT_TRUE(manager->NewProject(0));
  ASSERT_NE(build.AddNetDevice(), nullptr);
  IMPProject* fresh = build.Project();
  // Shows that the builder has moved on to the new project. From here on the old pointer is
  // compared but no longer followed.
  ASSERT_NE(fresh, project);
  // The new project must start without categories, or finding two of them later would not prove
  // that the device file brought them.
  ASSERT_EQ(fresh->GetGlobalData()->GetCategories()->Size(), 0u);
  // The export left the position at the end of the written data, so without going back the import
  // would find nothing to read.
  deviceFile.SetPosition(0);
  ASSERT_TRUE(manager->ReplaceDevice(&deviceFile, build.Device(0), false, L"device file", 0, false));
  Bo_ns::IBOBaseVector* taken = fresh->GetGlobalData()->GetCategories();
  // Ends the test on another count, so that index 1 exists when its label is read.
  ASSERT_EQ(taken->Size(), 2u);
  EXPECT_EQ(StoredText(dynamic_cast<IMPObject*>(taken->GetByIndex(1))->AsPM(), L"Label"),
            L"Vocals");

  std::string errors;
  // The lines are joined into one text, so a failure prints the messages themselves and not just
  // their number.
  for (const std::wstring& line : app.ErrorLines()) errors += Platform::ToUtf8(line) + "\n";
  EXPECT_EQ(errors, "");
}

}  // namespace ScenarioGlobalDataCase
