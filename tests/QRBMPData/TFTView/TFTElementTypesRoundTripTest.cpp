// Every TFT element class of the sample hardware database, added to a view of a sample device,
// comes back from a saved and reopened project with its type, its name and its display groups;
// a button's key comes back with its label, function and colours in every form of the project.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "JSON/QRB/JSONFilter.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/ExpressionEvaluator.h"
#include "QRBData/XMLFilter.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "services/ParserEvaluator.h"
#include "support/SampleNetDevice.h"
#include "support/ScratchFolder.h"

namespace {

struct TFTElementTypeCase {
  const char* define;
  std::uint16_t type;
};

// The sample's element classes with the values of their defines.
const TFTElementTypeCase kTFTElementTypeCases[] = {
    {"GENERIC", 0},           {"TET_TRANSPARENT", 1},     {"TET_BUTTON", 2},
    {"TET_ANALOGCLOCK", 3},   {"TET_PPM", 4},             {"TET_TIMER8800", 5},
    {"TET_DISPLAYAUTO", 7},   {"TET_FILTER", 8},          {"TET_DYNAMIC", 9},
    {"TET_PARAMDISPLAY", 10}, {"TET_ENCODER", 11},        {"TET_AUXDISPLAY", 12},
    {"TET_COMPRESSOR", 13},   {"TET_UPDOWN", 14},         {"TET_PARAMDISPLAYEXT", 16},
    {"TET_ENCODEREXT", 17},   {"TET_AUXDISPLAYEXT", 18},  {"TET_BUTTONLIST", 19},
    {"TET_LISTCONTROLBUTTON", 20}, {"TET_DISPLAYBUTTON", 21}, {"TET_LOUDNESSMETER", 22},
    {"TET_PPM51", 23},        {"TET_BUTTONLIST2", 24},    {"TET_FADER", 25},
    {"TET_SLIDER", 26},       {"TET_PICTURE", 27},        {"TET_CONTAINER", 28},
    {"TET_VUMETER", 29},      {"TET_FP_ENCODER", 30},     {"TET_MIXER_CTRL", 31},
    {"TET_FP_FILTER", 32},    {"TET_FP_DYNAMIC", 33},
};

struct TFTElementTypesEvaluatorScope {
  TFTElementTypesEvaluatorScope()
      : previous(Bo_ns::SetExpressionEvaluator(&Qrbparser::ParserExpressionEvaluator())) {}
  ~TFTElementTypesEvaluatorScope() { Bo_ns::SetExpressionEvaluator(previous); }
  Bo_ns::IQRBExpressionEvaluator* previous;
};

std::set<std::string> TFTElementClassesOfTheSample() {
  std::ifstream file(std::string(QRB_HWDB_DIR) + "/classes_tft.xml");
  std::stringstream text;
  text << file.rdbuf();
  const std::string xml = text.str();
  std::set<std::string> names;
  const std::regex pattern("classname=\"TFT_ELEMENT_TYPE\\.(\\w+)\"");
  for (std::sregex_iterator it(xml.begin(), xml.end(), pattern), end; it != end; ++it)
    names.insert((*it)[1].str());
  return names;
}

// A new labelled view of a new sample device of the project.
Mpd_ns::TTFTView* TFTElementTypesNewView(QrbTest::SampleNetDeviceScope& s, const wchar_t* label) {
  Mpd_ns::TNetDevice* device = s.AddSampleDevice();
  auto* scheme = device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
  auto* view = scheme ? dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView()) : nullptr;
  if (view) view->SetLabel(label);
  return view;
}

Mpd_ns::TTFTView* TFTElementTypesFirstView(Mpd_ns::IBaseDevice* device) {
  auto* scheme = device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
  Bo_ns::IBOBaseVector* views = scheme ? scheme->GetViews() : nullptr;
  return views && views->Size() > 0 ? dynamic_cast<Mpd_ns::TTFTView*>(views->GetByIndex(0)) : nullptr;
}

constexpr std::uint16_t kTFTButtonKeyUserDefined = 1;

// What a button's key is, as a reopened project must give it back: the button's name, the key's
// label, name, number, ID, type and function (and its class), its carrier, its colour entries
// and its label entries.
std::wstring TFTButtonKeyRecord(Mpd_ns::TTFTControl* button) {
  if (!button) return L"<no button>";
  auto* key = dynamic_cast<Mpd_ns::TKey*>(button->GetKey());
  if (!key) return L"<no key>";
  std::wstring text = Platform::FormatW(
      L"button %u '%s' key '%s' name '%s' number %u ID %u type %u function %u class %s "
      L"own carrier %d labels %u:",
      button->GetID(), button->GetName().c_str(), key->GetLabelText().c_str(),
      key->GetName().c_str(), key->GetKeyNumber(), key->GetID(), key->GetKeyType(),
      static_cast<unsigned>(key->GetFunctionID()), key->GetClassDefName(false).c_str(),
      key->GetCarrier() == static_cast<Mpd_ns::IKeyCarrier*>(button) ? 1 : 0,
      key->GetLabelCount());
  for (std::uint32_t i = 0; i < key->GetLabelCount(); ++i)
    text += L" '" + key->GetPropertyText(Platform::FormatW(L"KeyLabel%u", i).c_str(), nullptr, L"?") +
            L"'";
  text += Platform::FormatW(L" colours %u:", key->GetColorCount());
  for (std::uint32_t i = 0; i < key->GetColorCount(); ++i)
    text += Platform::FormatW(L" %u%s", key->GetColorIndex(i), key->GetColorFlash(i) ? L"+flash" : L"");
  return text;
}

// The buttons of the first view of each device of the project, one record a line.
std::wstring TFTButtonKeyRecords(Mpd_ns::IMPProject* project) {
  if (!project) return L"<no project>";
  std::wstring text;
  auto* devices = project->GetNetDevices();
  for (std::uint32_t d = 0; d < devices->Size(); ++d) {
    Mpd_ns::TTFTView* view =
        TFTElementTypesFirstView(dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(d)));
    Bo_ns::IBOBaseVector* controls = view ? view->GetControls() : nullptr;
    for (std::uint32_t i = 0; controls && i < controls->Size(); ++i) {
      auto* control = dynamic_cast<Mpd_ns::TTFTControl*>(controls->GetByIndex(i));
      if (control && control->GetElemType() == Mpd_ns::TFT_ELEM_BUTTON)
        text += TFTButtonKeyRecord(control) + L"\n";
    }
  }
  return text;
}

enum class TFTButtonKeyForm { Binary, XML, JSON };

// The project read on its own from the bytes of one form, as a read outside the manager reads it.
std::unique_ptr<Mpd_ns::TMPProject> TFTButtonKeyReadProject(TFTButtonKeyForm form,
                                                            Platform::MemoryStream& stream) {
  stream.SetPosition(0);
  auto project = std::make_unique<Mpd_ns::TMPProject>(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
  Bo_ns::TBlockFilterVersion versions;
  versions.fileVersion = QrbTest::SampleNetDeviceScope::kProgramVersion;
  versions.lowestReadableVersion = Mpd_ns::MP_LOWEST_READABLE_VERSION;
  std::int16_t status = Bo_ns::BF_GENERAL_ERROR;
  if (form == TFTButtonKeyForm::JSON)
    status = Bo_ns::TJSONFilter(&stream, 0x42, &versions).Read(L"QP9", project.get());
  else if (form == TFTButtonKeyForm::XML)
    status = Bo_ns::TXMLFilter(&stream, 0x42, &versions).Read(L"QP9", project.get());
  EXPECT_LT(status, Bo_ns::BF_FIRST_ERROR);
  return project;
}

}  // namespace

TEST(TFTElementTypes, EveryElementClassOfTheSampleKeepsItsTypeNameAndGroupsSavedAndReopened) {
  std::set<std::string> listed;
  for (const auto& c : kTFTElementTypeCases) listed.insert(c.define);
  ASSERT_EQ(listed, TFTElementClassesOfTheSample()) << "the table names every class of the sample";

  TFTElementTypesEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  QrbTest::ScratchFolder scratch;
  Mpd_ns::TTFTView* view = TFTElementTypesNewView(s, L"Every type");
  ASSERT_NE(view, nullptr);
  std::int32_t top = 0;
  std::vector<std::wstring> names;
  for (const auto& c : kTFTElementTypeCases) {
    auto* control = dynamic_cast<Mpd_ns::TTFTControl*>(
        view->AddControl(c.type, Mpd_ns::TTFTRect{0, top, 40, top + 20}, -1));
    ASSERT_NE(control, nullptr) << c.define;
    top += 24;
    EXPECT_EQ(control->GetElemType(), c.type) << c.define;
    // A new element is hidden in no display group.
    EXPECT_EQ(control->GetPropertyUInt32(L"DisplayGroupFilter"), 0u) << c.define;
    control->SetLabel(Platform::FormatW(L"Element %u", c.type));
    // A button is named by its key; every other element by its label.
    names.push_back(control->GetName());
    EXPECT_EQ(Platform::ToUtf8(names.back()), Platform::ToUtf8(Platform::FormatW(L"Element %u", c.type)))
        << c.define;
  }
  // One element hidden in groups 0 and 2, to see a value other than the default come back.
  auto* hidden = dynamic_cast<Mpd_ns::TTFTControl*>(view->GetControls()->GetByIndex(1));
  ASSERT_NE(hidden, nullptr);
  hidden->SetPropertyUInt32(L"DisplayGroupFilter", 0x80000005u);

  const std::wstring file = scratch.WPath() + L"/EveryType.qp9";
  ASSERT_TRUE(s.manager.SaveProject(file, false, true));
  Mpd_ns::TMPProjectManager reader(false);
  reader.SetVersion(QrbTest::SampleNetDeviceScope::kProgramVersion);
  ASSERT_TRUE(reader.BeginOpenProject(file, Bo_ns::TBlockFilterProgress{}));
  reader.FinishOpenProject(0);
  ASSERT_NE(reader.GetActiveProject(), nullptr);
  auto* opened =
      dynamic_cast<Mpd_ns::IBaseDevice*>(reader.GetActiveProject()->GetNetDevices()->GetByIndex(0));
  Mpd_ns::TTFTView* reopened = TFTElementTypesFirstView(opened);
  ASSERT_NE(reopened, nullptr);
  ASSERT_EQ(reopened->GetControls()->Size(), std::size(kTFTElementTypeCases));
  for (std::uint32_t i = 0; i < std::size(kTFTElementTypeCases); ++i) {
    const auto& c = kTFTElementTypeCases[i];
    auto* control = dynamic_cast<Mpd_ns::TTFTControl*>(reopened->GetControls()->GetByIndex(i));
    ASSERT_NE(control, nullptr) << c.define;
    EXPECT_EQ(control->GetElemType(), c.type) << c.define;
    EXPECT_EQ(control->GetControlType(), c.type) << c.define;
    // A button is named by the label of its key, every other element by its own label.
    EXPECT_EQ(Platform::ToUtf8(control->GetName()), Platform::ToUtf8(names[i])) << c.define;
    EXPECT_EQ(control->GetPropertyUInt32(L"DisplayGroupFilter"), i == 1 ? 0x80000005u : 0u) << c.define;
  }
  reader.CloseProject();
}

// A button named through the element, as the tree renames it, and its key given a function, a
// colour and a label entry: the binary file the program saves and opens, the JSON file it saves
// and the project's XML form each bring the key back as it was saved.
TEST(TFTElementTypes, AButtonsKeyKeepsItsLabelFunctionAndColoursInEveryFormOfTheProject) {
  TFTElementTypesEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  QrbTest::ScratchFolder scratch;
  Mpd_ns::TTFTView* view = TFTElementTypesNewView(s, L"Talk view");
  ASSERT_NE(view, nullptr);
  auto* plain = dynamic_cast<Mpd_ns::TTFTControl*>(
      view->AddControl(Mpd_ns::TFT_ELEM_BUTTON, Mpd_ns::TTFTRect{0, 0, 20, 10}, -1));
  auto* picture = view->AddControl(Mpd_ns::TFT_ELEM_PICTURE, Mpd_ns::TTFTRect{30, 0, 60, 20}, -1);
  auto* button = dynamic_cast<Mpd_ns::TTFTControl*>(
      view->AddControl(Mpd_ns::TFT_ELEM_BUTTON, Mpd_ns::TTFTRect{0, 30, 20, 40}, -1));
  ASSERT_TRUE(plain && picture && button);
  auto* key = dynamic_cast<Mpd_ns::TKey*>(button->GetKey());
  ASSERT_NE(key, nullptr);
  // A key without a label is named by its default.
  EXPECT_EQ(Platform::ToUtf8(plain->GetName()), "(Key 0)");

  ASSERT_TRUE(key->SetFunction(kTFTButtonKeyUserDefined));
  EXPECT_TRUE(button->SetLabel(L"Stage talk"));
  // The element's name is its key's stored label, the one its key answers with.
  EXPECT_EQ(Platform::ToUtf8(key->GetLabelText()), "Stage talk");
  EXPECT_EQ(Platform::ToUtf8(key->GetName()), "Stage talk");
  EXPECT_EQ(Platform::ToUtf8(button->GetName()), "Stage talk");
  // The function's own colour comes with it; a second one flashes in palette colour 3.
  ASSERT_EQ(key->GetColorCount(), 1u);
  ASSERT_TRUE(key->AddColor());
  std::uint32_t palette = 3;
  bool flash = true;
  ASSERT_TRUE(key->SwapColor(1, palette, flash));
  ASSERT_TRUE(key->AddLabel());
  key->SetPropertyText(L"KeyLabel0", L"Talk on");
  const std::wstring saved = TFTButtonKeyRecords(s.Project());
  for (const wchar_t* part : {L"button 1 '(Key 0)' key '' name '(Key 0)' number 1 ID 0 type 8 function 0",
                              L"button 3 'Stage talk' key 'Stage talk' name 'Stage talk' number 3",
                              L"function 1 class KEYFUNCTION.USERDEFINED own carrier 1",
                              L"labels 1: 'Talk on' colours 2: 1 3+flash"})
    EXPECT_NE(saved.find(part), std::wstring::npos) << Platform::ToUtf8(part) << "\n"
                                                    << Platform::ToUtf8(saved);

  const std::wstring binary = scratch.WPath() + L"/TalkKey.qp9";
  const std::wstring json = scratch.WPath() + L"/TalkKey.json";
  ASSERT_TRUE(s.manager.SaveProject(binary, false, true));
  ASSERT_TRUE(s.manager.SaveProjectJSON(json, true, true));
  Platform::MemoryStream xml;
  {
    Bo_ns::TBlockFilterVersion versions;
    versions.fileVersion = QrbTest::SampleNetDeviceScope::kProgramVersion;
    ASSERT_LT(Bo_ns::TXMLFilter(&xml, 0x42, &versions).Write(L"QP9", s.Project()->AsMPO()->AsBO()),
              Bo_ns::BF_FIRST_ERROR);
  }
  {
    SCOPED_TRACE("the JSON file");
    Platform::MemoryStream stream;
    stream.LoadFromFile(Platform::ToUtf8(json));
    std::unique_ptr<Mpd_ns::TMPProject> back = TFTButtonKeyReadProject(TFTButtonKeyForm::JSON, stream);
    EXPECT_EQ(Platform::ToUtf8(TFTButtonKeyRecords(back.get())), Platform::ToUtf8(saved));
  }
  {
    SCOPED_TRACE("the XML form");
    std::unique_ptr<Mpd_ns::TMPProject> back = TFTButtonKeyReadProject(TFTButtonKeyForm::XML, xml);
    EXPECT_EQ(Platform::ToUtf8(TFTButtonKeyRecords(back.get())), Platform::ToUtf8(saved));
  }
  {
    SCOPED_TRACE("the binary file, opened by the program's manager");
    Mpd_ns::TMPProjectManager reader(false);
    reader.SetVersion(QrbTest::SampleNetDeviceScope::kProgramVersion);
    ASSERT_TRUE(reader.BeginOpenProject(binary, Bo_ns::TBlockFilterProgress{}));
    reader.FinishOpenProject(0);
    EXPECT_EQ(Platform::ToUtf8(TFTButtonKeyRecords(reader.GetActiveProject())),
              Platform::ToUtf8(saved));
    reader.CloseProject();
  }
}
