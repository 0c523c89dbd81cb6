// What the TFT views are drawn with, on a project of two real devices of the built-in sample: a
// PNG added through the resource files controller's "Add...", a user font stored through its
// "Select ..." and a colour code added through the colour codes controller, each the user's one
// edit that undoes to the byte-equal project and comes out the same when made again; saved,
// reopened and compared; every edit undone at the end, and the log free of errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#if QRB_SCENARIO_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/BlockStream.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlColorCodes.h"
#include "QRBMPLogic/CtrlFiles.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;

// Named, as the scenario's sources are compiled together.
namespace ScenarioResourceFilesCase {

// Gives null for a null project, for one without extra data and for a file manager of another
// class, so callers can chain it and test only the result.
TMPFileManager* ResFilesOf(IMPProject* project) {
  IExtraData* extra = project ? project->GetExtraData() : nullptr;
  return extra ? dynamic_cast<TMPFileManager*>(extra->GetFileManager()) : nullptr;
}

// The palettes interface is reached from the vector's block object by a cast, and a missing step
// on the way gives null instead of a crash.
IColorPalettes* ResPalettesOf(IMPProject* project) {
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  Bo_ns::IBOBaseVector* vector = global ? global->GetColorPalettes() : nullptr;
  return vector ? dynamic_cast<IColorPalettes*>(vector->GetBlockObject()) : nullptr;
}

// Writes the resources as text so that two project states can be compared as strings. Its
// signature is the one the save-and-open check calls. With blockIDs false only the files' IDs are
// left out; the colour codes keep theirs, as they name the entries.
std::wstring ResRecord(IMPProject* project, bool blockIDs) {
  std::wstring text;
  TMPFileManager* files = ResFilesOf(project);
  for (std::uint32_t i = 0; files && i < files->GetFileCount(); ++i) {
    TMPFileRessourceInfo* item = files->GetFile(i);
    text += Platform::FormatW(L"file %s type %u size %u", item->GetName().c_str(), item->GetFileType(),
                              item->GetFileSize());
    if (blockIDs) text += Platform::FormatW(L" id %u", item->GetID());
    text += L"\n";
  }
  // The font has its own info object besides its entry in the file list, so both are recorded and
  // a loss of either one shows.
  if (IMPObject* info = files ? files->GetFontInfo() : nullptr)
    text += L"font '" + info->AsPM()->GetPropertyText(L"Name", nullptr, std::wstring()) +
            Platform::FormatW(L"' size %u\n", info->AsPM()->GetPropertyUInt32(L"Filesize"));
  IColorPalettes* palettes = ResPalettesOf(project);
  for (std::uint32_t s = 0; palettes && s < palettes->GetVector()->Size(); ++s) {
    auto* scheme = dynamic_cast<IColorPalette*>(palettes->GetVector()->GetByIndex(s));
    Bo_ns::IBOBaseVector* codes = scheme ? scheme->GetColorCodes() : nullptr;
    // The count covers all codes of the scheme, while the loop below prints only those above the
    // fixed range, so an added code shows with its ID and colour. A scheme without a code vector
    // counts 0.
    text += Platform::FormatW(L"scheme %u codes %u", s, codes ? codes->Size() : 0);
    for (std::uint32_t i = 0; codes && i < codes->Size(); ++i)
      if (codes->GetByIndex(i)->GetID() > Qrbobjedit::kLastFixedColorCode)
        text += Platform::FormatW(L" %u=%08x", codes->GetByIndex(i)->GetID(),
                                  scheme->GetColor(codes->GetByIndex(i)->GetID()));
    text += L"\n";
  }
  return text;
}

// The resource files list as the general settings make it for one edit.
struct TResFiles {
  // The context comes last, when edit mode and undo manager are already set. A project without a
  // file manager gives a null context.
  explicit TResFiles(IMPProject* project) : controller(nullptr, nullptr) {
    controller.Initialize();
    controller.SetEditMode(Qrbobjedit::cmEdit);
    controller.SetUndoManager(project ? project->GetUndoManager() : nullptr);
    TMPFileManager* files = ResFilesOf(project);
    controller.SetContext(files ? files->AsBO() : nullptr, true, nullptr);
  }
  // Leaves edit mode while the controller still exists, on every way out of an edit.
  ~TResFiles() { controller.SetEditMode(Qrbobjedit::cmOff); }
  Qrbobjedit::TEditControllerFiles controller;
};

TEST(ScenarioResourceFiles, APictureAUserFontAndAColourCodeSurviveTheSaveAndUndo) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
#if QRB_SCENARIO_CONTROL_TYPES
  Qrb_ctrls::RegisterControlTypes();
#endif
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  // The edits below need the file manager, so the test ends here if there is none.
  ASSERT_NE(ResFilesOf(build.Project()), nullptr);

  const std::filesystem::path png = std::filesystem::path(app.File("logo.png"));
  {
    // The lengths are given explicitly because the pieces that follow hold zero bytes, at which a
    // string built from a plain literal would end.
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR" + std::string("\0\0\0\x10\0\0\0\x10", 8);
    bytes += std::string("\x08\x06\x00\x00\x00", 5) + std::string("\x12\x34\x56\x78", 4) + "IDATpixels";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the controller is given its path.
    std::ofstream(png, std::ios::binary) << bytes;
  }
  EXPECT_TRUE(build.Edit(L"Add a picture", [&] {
    // Lives only inside the edit: the action's result is taken first, then the destructor ends
    // edit mode, and only then does the builder go on.
    TResFiles files(build.Project());
    Qrbobjedit::TQRBEditCtrlDragObject* add = files.controller.CreateActionParams(100, nullptr, false, true);
    add->SrcObjects().Add(Bo_ns::TListObject(0, png.wstring()));
    return files.controller.ExecuteAction(100, add);
  }));
  EXPECT_TRUE(build.Edit(L"Select the user font", [&] {
    TResFiles files(build.Project());
    Qrbobjedit::TQRBEditCtrlDragObject* font = files.controller.CreateActionParams(101, nullptr, false, true);
    // The first piece has 8 bytes, zeros included, and the text 27, which makes the size 35
    // expected in the record below.
    const std::string bytes = std::string("\0\1\0\0\0\x0c\0\x80", 8) + "glyf of the scenario's font";
    Bo_ns::TBlockStream stream(nullptr);
    stream.GetStream()->Write(bytes.data(), bytes.size());
    Bo_ns::TListObject entry(0, L"Scenario Sans");
    // The entry refers to a stream on this lambda's stack, so the action has to run before the
    // lambda returns.
    entry.SetBlockStream(&stream, false);
    font->SrcObjects().Add(std::move(entry));
    return files.controller.ExecuteAction(101, font);
  }));
  EXPECT_TRUE(build.Edit(L"Add a colour code", [&] {
    Qrbobjedit::TEditControllerColorCodes colors(nullptr, nullptr);
    colors.Initialize();
    colors.SetEditMode(Qrbobjedit::cmEdit);
    colors.SetUndoManager(build.Project()->GetUndoManager());
    IColorPalettes* palettes = ResPalettesOf(build.Project());
    colors.SetContext(palettes ? palettes->GetVector()->GetBlockObject() : nullptr, true, nullptr);
    colors.UpdateObjectsList();
    // The result is kept in a variable because edit mode must be switched off by hand here before
    // returning; no wrapper does it as for the files.
    const bool added = colors.ExecuteAction(1, nullptr);
    colors.SetEditMode(Qrbobjedit::cmOff);
    return added;
  }));
  // A fatal assertion inside a called helper ends only that helper, so the test has to stop itself
  // before it compares a half-made project.
  if (HasFatalFailure()) return;

  const std::wstring record = ResRecord(build.Project(), true);
  // The closing space and line break make the matches exact: "type 1 " does not accept type 10,
  // nor " id 1000" with its line break an ID of 10000.
  for (const std::wstring& line : {std::wstring(L"file logo.png type 1 "), std::wstring(L"file User Font File type 2 "),
                                   std::wstring(L" id 1000\n"), std::wstring(L"font 'Scenario Sans' size 35\n"),
                                   std::wstring(L"=ff000000")})
    EXPECT_NE(record.find(line), std::wstring::npos) << Platform::ToUtf8(line) << "\n" << Platform::ToUtf8(record);

  app.ExpectTheSameAfterSaveAndOpen(*manager, "ResourceFiles", ResRecord);

  Bo_ns::TUndoManager* undo = build.Project()->GetUndoManager();
  // One undo for each step the builder recorded, the added devices included. An edit that left
  // more than one undo entry would leave something behind for the checks below.
  for (std::size_t i = 0; i < build.Steps().size(); ++i) undo->Undo();
  EXPECT_EQ(build.Project()->GetNetDevices()->Size(), 0u);
  EXPECT_EQ(ResFilesOf(build.Project())->GetFileCount(), 0u);
  // Checked last, so that errors logged by the reopening and the undos count too.
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

}  // namespace ScenarioResourceFilesCase
