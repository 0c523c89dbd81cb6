// A TFT button of a real sample device, named through the element as the tree names it and its
// key given a function, a second colour and a label entry, each step undone and made again:
// the binary file opened in a fresh project manager and the JSON file read on its own give the
// button back with its key's label, number, function and entries, and the log stays free of
// errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

namespace {

// Shows up again as "function 1" in the expected record further down.
constexpr std::uint32_t kButtonKeyUserDefined = 1;

// Walks from the project to the first view of its first device and gives null as soon as a link is
// missing or of another type. Callers can therefore pass a null project. The size tests come
// before GetByIndex(0), so an empty list ends the walk.
Mpd_ns::TTFTView* ButtonKeyView(Mpd_ns::IMPProject* project) {
  auto* devices = project ? project->GetNetDevices() : nullptr;
  auto* device = devices && devices->Size() > 0
                     ? dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(0))
                     : nullptr;
  auto* scheme = device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
  Bo_ns::IBOBaseVector* views = scheme ? scheme->GetViews() : nullptr;
  return views && views->Size() > 0 ? dynamic_cast<Mpd_ns::TTFTView*>(views->GetByIndex(0))
                                    : nullptr;
}

// The button of the view that is not the first element.
Mpd_ns::TTFTControl* ButtonKeyButton(Mpd_ns::IMPProject* project) {
  Mpd_ns::TTFTView* view = ButtonKeyView(project);
  Bo_ns::IBOBaseVector* controls = view ? view->GetControls() : nullptr;
  // The index follows from the order in which the test adds its elements: the picture is 0, the
  // button 1. Adding another element before the button would make the cast or the expected record
  // fail.
  return controls && controls->Size() > 1
             ? dynamic_cast<Mpd_ns::TTFTControl*>(controls->GetByIndex(1))
             : nullptr;
}

Mpd_ns::TKey* ButtonKeyKey(Mpd_ns::IMPProject* project) {
  Mpd_ns::TTFTControl* button = ButtonKeyButton(project);
  return button ? dynamic_cast<Mpd_ns::TKey*>(button->GetKey()) : nullptr;
}

// Puts the button and its key into one line, so that a live project and a reopened one are
// compared as text. A missing button or key gives a placeholder instead of a crash; the literal
// check in the test rules out two placeholders passing as equal.
std::wstring ButtonKeyRecord(Mpd_ns::IMPProject* project) {
  Mpd_ns::TTFTControl* button = ButtonKeyButton(project);
  Mpd_ns::TKey* key = ButtonKeyKey(project);
  if (!button || !key) return L"<no button with a key>";
  std::wstring text = Platform::FormatW(
      L"button %u '%s' key '%s' number %u function %u labels %u colours %u:", button->GetID(),
      button->GetName().c_str(), key->GetName().c_str(), key->GetKeyNumber(),
      static_cast<unsigned>(key->GetFunctionID()), key->GetLabelCount(), key->GetColorCount());
  // A flashing colour gets a plus sign: index 1 steady and index 3 flashing give " 1 3+".
  for (std::uint32_t i = 0; i < key->GetColorCount(); ++i)
    text += Platform::FormatW(L" %u%s", key->GetColorIndex(i), key->GetColorFlash(i) ? L"+" : L"");
  for (std::uint32_t i = 0; i < key->GetLabelCount(); ++i)
    text += L" '" + key->GetPropertyText(Platform::FormatW(L"KeyLabel%u", i).c_str(), nullptr, L"?") +
            L"'";
  return text;
}

}  // namespace

TEST(ScenarioTFTButtonKey, AButtonsKeyKeepsItsLabelFunctionAndEntriesSavedAndOpenedAgain) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  Mpd_ns::TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);

  // Later edits need this button, so a failure here ends the test. Each edit looks its objects up
  // again, so no pointer is carried from one undo step to the next.
  ASSERT_TRUE(build.Edit(L"Add a TFT view with a picture and a button", [&] {
    auto* scheme = dynamic_cast<Mpd_ns::TTFTScheme*>(build.Device(0)->GetTFTScheme());
    if (!scheme) return false;
    // The view list goes to the undo manager before AddView changes it; saved afterwards, it would
    // already hold the new view.
    build.Project()->GetUndoManager()->SaveObject(
        dynamic_cast<Bo_ns::IBlockObject*>(scheme->GetViews()), L"Add", L"", L"");
    auto* view = dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView());
    return view && view->SetLabel(L"Talk") &&
           view->AddControl(Mpd_ns::TFT_ELEM_PICTURE, Mpd_ns::TTFTRect{30, 0, 60, 20}, -1) &&
           view->AddControl(Mpd_ns::TFT_ELEM_BUTTON, Mpd_ns::TTFTRect{0, 0, 20, 10}, -1);
  }));
  // The test never creates a key itself: it has to come with the button.
  ASSERT_NE(ButtonKeyKey(build.Project()), nullptr);
  EXPECT_TRUE(build.Edit(L"Give the button's key a function", [&] {
    Mpd_ns::TKey* key = ButtonKeyKey(build.Project());
    return key && key->SetFunction(kButtonKeyUserDefined);
  }));
  // Only the button is labelled, yet the record expects 'Presenter' as the key's name too, so this
  // also checks that the key follows its button.
  EXPECT_TRUE(build.Edit(L"Name the button", [&] {
    Mpd_ns::TTFTControl* button = ButtonKeyButton(build.Project());
    return button && button->SetLabel(L"Presenter");
  }));
  EXPECT_TRUE(build.Edit(L"A second colour and a label entry for the button's key", [&] {
    Mpd_ns::TKey* key = ButtonKeyKey(build.Project());
    // The additions come first because the calls below address colour index 1 and KeyLabel0. The
    // key starts with one colour, so the added one is index 1 and the record counts two.
    if (!key || !key->AddColor() || !key->AddLabel()) return false;
    std::uint32_t palette = 3;
    bool flash = true;
    return key->SwapColor(1, palette, flash) &&
           key->SetPropertyText(L"KeyLabel0", L"Talk on") == 1;
  }));
  // Failed EXPECTs do not stop the test here; only fatal failures do, including one raised inside
  // a called helper, which would not end this function by itself.
  if (HasFatalFailure()) return;
  Mpd_ns::IMPProject* project = manager->GetActiveProject();
  const std::wstring saved = ButtonKeyRecord(project);
  // Pins the baseline to literal values. Without it, a value lost before saving would be missing
  // on both sides of the later comparisons and go unnoticed.
  EXPECT_EQ(Platform::ToUtf8(saved),
            "button 2 'Presenter' key 'Presenter' number 2 function 1 labels 1 colours 2: 1 3+ "
            "'Talk on'");
  const QrbTest::TProjectRecord record = QrbTest::TProjectRecord::Of(project);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  const std::wstring binary = app.File("ButtonKey.qp9");
  const std::wstring json = app.File("ButtonKey.json");
  ASSERT_TRUE(manager->SaveProject(binary, false, true));
  ASSERT_TRUE(manager->SaveProjectJSON(json, true, true));
  // The result is dropped on purpose: it clears what was counted so far, so that the check after
  // the open sees the fixes of that open alone.
  app.TakeDataFixes();
  {
    SCOPED_TRACE("the binary file in a fresh project manager");
    Mpd_ns::TMPProjectManager reader(false);
    Mpd_ns::IMPProject* opened = app.OpenInFreshManager(reader, binary);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(app.TakeDataFixes(), 0) << "the open had to fix the data";
    EXPECT_EQ(Platform::ToUtf8(ButtonKeyRecord(opened)), Platform::ToUtf8(saved));
    EXPECT_EQ(QrbTest::TProjectRecord::Of(opened).Text(), record.Text());
    // Comes after the last use of the opened project, which belongs to this reader.
    reader.CloseProject();
  }
  {
    SCOPED_TRACE("the JSON file in a temporary project");
    std::int16_t status = 0;
    // If the read gives null, the record becomes the placeholder and the comparison fails without
    // a crash. Only the button's record is compared here, not the whole project as for the binary
    // file.
    std::unique_ptr<Mpd_ns::TMPProject> back =
        QrbTest::ReadProjectFile(json, true, app.Version(), &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Platform::ToUtf8(ButtonKeyRecord(back.get())), Platform::ToUtf8(saved));
  }
  // Checked last, so that it covers the edits, both saves and both reads.
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}
