// The GL drawer's buttons, button grids, level meters and analogue clock on a real renderer
// window, for elements of a sample device's TFT view and for the insert previews: what each
// hands the renderer, in order, as the window's call recording shows it.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBTFTGui/QRBMPGLElemManager.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTControlDrawer.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTDrawerTestSupport.h"
#include "Platform/Clock.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "Platform/Streams.h"
#include "QRBInstaller/FileDB.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBTFT/TFTRender.h"
#include "services/QRBAppBase.h"
#include "services/QRBServiceOpenGL.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"

namespace {

using Mpd_ns::TTFTControl;
using Mpd_ns::TTFTRect;
using Mpd_ns::TTFTView;
using Qrbmpgl::MakeElemID;
using Qrbmpgl::TGLElemInfo;
using Qrbmpgl::TTFTControlGLDrawer;

// The program's QApplication comes from the environment the drawer tests of this program
// register.

const Qrbsvc_ogl::TTFTLibrary kBmeLibrary{&Qrbtft::SetD3DCompilerDll, &Qrbtft::CreateTFTOffScreen,
                                          &Qrbtft::DestroyTFTWindow};

// Width and height become right and bottom edges, so BmeRect(10, 10, 40, 20) gives the edges 10,
// 10, 50, 30. Passing a right edge as the third argument would make the control too wide.
TTFTRect BmeRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  return TTFTRect{left, top, left + width, top + height};
}

// A drawer on a designer stand-in with the GL renderer of an OpenGL service, the first palette
// of the sample project, and a sample device with one empty view.
struct BmeRig {
  // The members are built in the order they are declared, not in the order written here, so the
  // library is swapped in through "before" ahead of the service's construction. A constructor
  // cannot use the ASSERT macros, which return from the function; a failed step therefore leaves
  // null pointers behind, and each test asserts rig.view before it goes on.
  BmeRig() : before(Qrbsvc_ogl::SetTFTLibrary(&kBmeLibrary)), service(&app) {
    Qrbapp::TQRBAppServiceInfo info;
    info.name = L"QRBSvcOpenGL";
    info.service = &service;
    info.interfaceID = Qrbsvc_ogl::IID_IQRBServiceOpenGL;
    EXPECT_TRUE(app.AddService(info));
    control = std::make_unique<QrbTest::TTFTDrawerTestControl>();
    control->resize(900, 900);
    // The window and the renderer are asked for only after this call, and the drawer is built last
    // because it takes the control and its renderer as raw arguments.
    control->AfterConstruction();
    window = control->Window();
    if (window) window->SetSize(900, 900);
    drawer = std::make_unique<TTFTControlGLDrawer>(control.get(), control->GetRenderer());
    drawer->SetViewportSize(900, 900);
    device = sample.AddSampleDevice();
    // Each step of this chain tolerates a null from the step before, so a sample without a device
    // or scheme ends as a null view instead of a crash inside the constructor.
    auto* scheme = device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
    view = scheme ? dynamic_cast<TTFTView*>(scheme->AddView()) : nullptr;
    Mpd_ns::IGlobalData* global = sample.Project()->GetGlobalData();
    Bo_ns::IBOBaseVector* palettes = global ? global->GetColorPalettes() : nullptr;
    // Both the drawing and Color() go through this palette. The expected strings are built from
    // the same drawer, so the tests check which colour index was used and not what the palette
    // holds.
    if (palettes && palettes->Size() > 0) drawer->SetPalette(global, palettes->GetByIndex(0)->GetID());
    if (view) drawer->GetViewRoot(view);
  }
  // The drawer goes first because it was built on the control's pointer and renderer. The previous
  // library is put back after both are gone. The service, the application and the sample are
  // destroyed after this body as members, in reverse order of declaration, so the sample's view
  // outlives the drawer that drew it.
  ~BmeRig() {
    drawer.reset();
    control.reset();
    Qrbsvc_ogl::SetTFTLibrary(before);
  }
  // A copy would put the library back a second time and would share the raw window, device and
  // view pointers, so copying is ruled out.
  BmeRig(const BmeRig&) = delete;
  BmeRig& operator=(const BmeRig&) = delete;

  // Gives null when the rig has no view or when the new object is not a TTFTControl; the tests
  // assert the result before they use it. The control lands in the rig's own view, so controls of
  // a second view have to be added through that view.
  TTFTControl* Add(std::uint16_t type, TTFTRect rect) {
    return view ? dynamic_cast<TTFTControl*>(view->AddControl(type, rect, -1)) : nullptr;
  }
  // Looks up part 0 of the item, the control's main element, and gives null if it has not been
  // drawn. Fetch it again after each Calls(), which removes part 0 of the item it draws. Other
  // parts, such as 5 and 7 in the tests below, are looked up with MakeElemID directly.
  Qrbtft::ITFTRenderElement* Element(std::uint32_t item) {
    TGLElemInfo* info = drawer->GetElemManager()->FindElem(MakeElemID(item, 0));
    return info ? info->GetElement() : nullptr;
  }
  // The calls on elements while one control (or preview) is drawn afresh, each without its
  // element number, keeping those whose name is listed.
  std::vector<std::string> Calls(TTFTControl* drawn, std::uint32_t type, std::initializer_list<const char*> names,
                                 std::uint32_t mode = 0x280) {
    // A null control means a preview. All previews share the one item kTFTItemNoControl, so
    // Element(kTFTItemNoControl) shows whichever preview was drawn last.
    const std::uint32_t item = drawn ? drawn->GetID() : Qrbmpgl::kTFTItemNoControl;
    // Only part 0 is asked to go, which lets the tests watch what a redraw does with a marker or
    // placeholder at another part. The recording starts after the removal, so nothing the removal
    // sends can appear among the lines.
    drawer->GetElemManager()->RemoveElem(MakeElemID(item, 0));
    QrbTest::TFTCallRecording recording(window);
    // A preview has no rectangle of its own and gets 10, 10 with a size of 60 x 40. The
    // placeholder's width and height expected in the picture test are derived from this size.
    const TTFTRect rect = drawn ? drawn->GetRect(0) : BmeRect(10, 10, 60, 40);
    drawer->DrawControl(rect, type, drawn, mode);
    // The drawn element is the one placed at the rectangle.
    const std::string placed = ".SetPos(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + ")";
    std::string serial;
    // The first line that places an element at the rectangle names the element: "X.SetPos(10,10)"
    // makes the serial "X.". Keeping the dot stops element 1 from matching the lines of element
    // 12, and the closing bracket in "placed" stops (10,10) from matching (10,100). Without such a
    // line the serial stays empty and the result is an empty list.
    for (const std::string& line : recording.lines)
      if (serial.empty() && line[0] != 'W' && line[0] != 'R' && line.find(placed) != std::string::npos)
        serial = line.substr(0, line.find('.') + 1);
    std::vector<std::string> calls;
    // A second pass from the first line on, because calls on the element may have been recorded
    // before its SetPos. The result keeps the order of the recording; the order in which the names
    // are listed has no effect.
    for (const std::string& line : recording.lines) {
      if (serial.empty() || line.compare(0, serial.size(), serial) != 0) continue;
      // What is left after the serial may still hold a facet, as in "text.SetText(...)". The name
      // is compared together with its opening bracket, so asking for "Operation" does not bring in
      // "OperationFloats".
      const std::string call = line.substr(serial.size());
      for (const char* name : names)
        if (call.compare(0, std::strlen(name) + 1, std::string(name) + "(") == 0) calls.push_back(call);
    }
    return calls;
  }
  // The colour with alpha 255, written as a decimal number because that is how the recorded calls
  // show their colours.
  std::string Color(std::uint32_t index) { return std::to_string(drawer->GetPaletteColor(index, 255)); }

  QrbTest::ProtocolMask mask;
  QrbTest::SampleNetDeviceScope sample;
  Qrbapp::TQRBAppBase app;
  // Holds the library that was installed before the rig, as returned by SetTFTLibrary. It must
  // stay declared above the service: its initialiser is what installs the test's library, and
  // moving it below would build the service with the previous one in place.
  const Qrbsvc_ogl::TTFTLibrary* before;
  Qrbsvc_ogl::TQRBServiceOpenGL service;
  std::unique_ptr<QrbTest::TTFTDrawerTestControl> control;
  // A raw pointer taken from the control, so it must not be used once the control has been reset.
  Qrbtft::ITFTRenderWindow* window = nullptr;
  std::unique_ptr<TTFTControlGLDrawer> drawer;
  Mpd_ns::IBaseDevice* device = nullptr;
  TTFTView* view = nullptr;
};

// An 8-bit property the sample's type definitions do not give the object, added with the value.
void BmeSetByte(Bo_ns::IQRBPropertyManager* properties, const wchar_t* name, std::uint8_t value) {
  // A failed ASSERT in a helper returns from the helper only. The calling test is marked as failed
  // but runs on, so lines after a call must cope with the property not having been set.
  ASSERT_NE(properties, nullptr);
  if (!properties->HasProperty(name, false)) {
    // The property description refers to its type by raw pointer and is itself handed on by
    // reference, so both are kept until the program ends and outlive any rig. They sit behind
    // unique_ptr so that a growing vector does not move objects whose addresses have been given
    // out.
    static std::vector<std::unique_ptr<Bo_ns::ttyp>> types;
    static std::vector<std::unique_ptr<Bo_ns::TQRBPropertyInfoTypesEx>> descriptions;
    types.push_back(std::make_unique<Bo_ns::ttyp>(Bo_ns::VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255}));
    descriptions.push_back(std::make_unique<Bo_ns::TQRBPropertyInfoTypesEx>(
        name, types.back().get(), &Bo_ns::tstorValue, &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain));
    properties->AddProperty(*descriptions.back(), Bo_ns::PROP_GROUP_FIXED_NAME);
  }
  properties->SetPropertyUInt8(name, value);
  // Reading the value back makes a write that was dropped or altered fail here, with the
  // property's name, and not later as a puzzling difference between recorded calls.
  ASSERT_EQ(properties->GetPropertyUInt8(name), value) << Platform::ToUtf8(name);
}

// The key's properties are not the button's: "ColorBG" and "AuthGroups" are set here,
// "Displayonly" and "DelegateColor" on the button itself. A button without a key gives null, which
// the first assertion in BmeSetByte reports.
Bo_ns::IQRBPropertyManager* BmeKeyProperties(TTFTControl* button) {
  Mpd_ns::IKey* key = button ? button->GetKey() : nullptr;
  return key ? key->AsMPO()->AsPM() : nullptr;
}

// Each call ends in a newline, the last one too, so expected texts must end in "\n" and an empty
// list gives an empty text. Comparing one joined text checks content, number and order of the
// calls together.
std::string BmeJoin(const std::vector<std::string>& calls) {
  std::string text;
  for (const std::string& call : calls) text += call + "\n";
  return text;
}

}  // namespace

TEST(TFTButtonElements, AKeysButtonTakesTextColourBackgroundAndMarkerFromItsKey) {
  BmeRig rig;
  ASSERT_NE(rig.view, nullptr);
  TTFTControl* button = rig.Add(2, BmeRect(10, 10, 40, 20));
  ASSERT_NE(button, nullptr);
  Mpd_ns::IKey* key = button->GetKey();
  ASSERT_NE(key, nullptr) << "the sample's button holds a key in \"KeyData\"";
  // The label is set through the concrete key class, so the test first makes sure the button's key
  // is a TKey.
  auto* ownKey = dynamic_cast<Mpd_ns::TKey*>(key);
  ASSERT_NE(ownKey, nullptr);
  ownKey->SetLabel(L"");
  // An empty label draws the default text; the key's state-0 index without a colour entry is 0.
  EXPECT_EQ(BmeJoin(rig.Calls(button, 2, {"text.SetText", "text.SetFontSize", "SetColor", "SetRadius",
                                          "background.SetFlag", "colorEnable.SetFlag"})),
            "text.SetFontSize(9)\ntext.SetText(\"Button\")\nSetColor(" + rig.Color(key->GetColorIndex(0)) +
                ",2)\nSetRadius(1.2)\nbackground.SetFlag(false)\ncolorEnable.SetFlag(" +
                (key->GetColorIndex(0) != 0 ? "true" : "false") + ")\n");
  EXPECT_EQ(rig.Element(button->GetID())->GetKind(), 2u);
  ownKey->SetLabel(L"Talk \u00e4");
  // An empty list of names: the call is made only to redraw the button, and the result is then
  // read from the element.
  rig.Calls(button, 2, {});
  // The label is a wide string, but the element holds UTF-8, where the one character U+00E4 takes
  // the two bytes C3 A4.
  EXPECT_EQ(std::string(rig.Element(button->GetID())->GetTextFacet()->GetText()), "Talk \xc3\xa4");

  // Display-only against normal, with and without the delegated colour, the key's "ColorBG" 1.
  BmeSetByte(BmeKeyProperties(button), L"ColorBG", 1);
  Bo_ns::IQRBPropertyManager* properties = button->AsMPO()->AsPM();
  // "ColorBG" is 1 in all four rows, yet the background is expected only for the normal button of
  // kind 2; display-only gives kind 1 and no background. The delegated colour, index 16, is
  // expected only when both switches are 1. A normal button keeps its key's colour even with
  // "DelegateColor" 1.
  const struct {
    std::uint8_t displayOnly, delegate;
    std::uint32_t kind;
    std::uint32_t index;
    bool background;
  } cases[] = {
      {0, 0, 2, key->GetColorIndex(0), true},
      {0, 1, 2, key->GetColorIndex(0), true},
      {1, 0, 1, key->GetColorIndex(0), false},
      {1, 1, 1, 16, false},
  };
  // The rows run on one button and set both properties each time, so a row does not depend on the
  // one before it. The message names the pair, as the expected strings alone would not tell the
  // rows apart.
  for (const auto& c : cases) {
    BmeSetByte(properties, L"Displayonly", c.displayOnly);
    BmeSetByte(properties, L"DelegateColor", c.delegate);
    const std::vector<std::string> calls = rig.Calls(button, 2, {"SetColor", "background.SetFlag"});
    const std::string what = "display-only " + std::to_string(c.displayOnly) + " delegate " + std::to_string(c.delegate);
    EXPECT_EQ(rig.Element(button->GetID())->GetKind(), c.kind) << what;
    EXPECT_EQ(BmeJoin(calls), "SetColor(" + rig.Color(c.index) + ",2)\nbackground.SetFlag(" +
                                  (c.background ? "true" : "false") + ")\n")
        << what;
  }
  // "DelegateColor" stays 1 from the last row. According to the second row that changes nothing
  // for a button that is not display-only.
  BmeSetByte(properties, L"Displayonly", 0);

  // A key kept to authorisation groups brings the authorisation marker; 0 takes it away.
  BmeSetByte(BmeKeyProperties(button), L"AuthGroups", 1);
  // The marker is a separate element, part 5 of the button's item. The mode passed here is the
  // default 0x280, which does not contain the bit 0x20, so finding that bit on part 0 afterwards
  // shows that drawing the marker put it there.
  rig.Calls(button, 2, {});
  ASSERT_NE(rig.drawer->GetElemManager()->FindElem(MakeElemID(button->GetID(), 5)), nullptr);
  EXPECT_TRUE(rig.drawer->GetElemManager()->FindElem(MakeElemID(button->GetID(), 0))->GetMode() & 0x20u);
  BmeSetByte(BmeKeyProperties(button), L"AuthGroups", 0);
  // This redraw passes mode 0 instead of 0x280. Calls() asks only for part 0 to be removed, so the
  // check below tells whether the marker at part 5 goes away as well.
  rig.Calls(button, 2, {}, 0);
  EXPECT_EQ(rig.drawer->GetElemManager()->FindElem(MakeElemID(button->GetID(), 5)), nullptr);

  // The preview of a button has no key: index 1, the default text, the background on.
  EXPECT_EQ(BmeJoin(rig.Calls(nullptr, 2, {"text.SetText", "SetColor", "background.SetFlag", "colorEnable.SetFlag"})),
            "text.SetText(\"Button\")\nSetColor(" + rig.Color(1) +
                ",2)\nbackground.SetFlag(true)\ncolorEnable.SetFlag(true)\n");
}

TEST(TFTButtonElements, ListAndDisplayButtonsPassTheirNamesColoursAndFacetSteps) {
  BmeRig rig;
  ASSERT_NE(rig.view, nullptr);
  // Previews: the fixed texts and indices.
  EXPECT_EQ(BmeJoin(rig.Calls(nullptr, 20, {"text.SetText", "SetColor", "SetRadius", "background.SetFlag"})),
            "text.SetText(\"(ListCtrl)\")\nSetColor(" + rig.Color(17) + ",2)\nSetRadius(1.2)\nbackground.SetFlag(false)\n");
  // A type 20 control is drawn with the ordinary button's kind 2, while the display button below
  // has kind 21. The type passed to the drawer and the kind of the element must not be taken for
  // the same number.
  EXPECT_EQ(rig.Element(Qrbmpgl::kTFTItemNoControl)->GetKind(), 2u);
  EXPECT_EQ(BmeJoin(rig.Calls(nullptr, 21, {"text.SetText", "SetColor", "Operation", "background.SetFlag"})),
            "text.SetText(\"Meter\")\nSetColor(" + rig.Color(26) +
                ",2)\nOperation(0,0,1)\nOperation(0,1,1)\nOperation(0,2,1)\nOperation(1,-2300,600)\n"
                "background.SetFlag(true)\n");
  EXPECT_EQ(rig.Element(Qrbmpgl::kTFTItemNoControl)->GetKind(), 21u);
  // Elements of the view: their names; the display button reads its background directly.
  TTFTControl* listButton = rig.Add(20, BmeRect(10, 10, 30, 15));
  TTFTControl* display = rig.Add(21, BmeRect(50, 10, 30, 15));
  ASSERT_TRUE(listButton && display);
  listButton->SetLabel(L"Page up");
  display->SetLabel(L"Level");
  // Only the list button gets this property. The display button is left without it on purpose of
  // the last check, where its background is false although the preview of the same type has it on.
  BmeSetByte(listButton->AsMPO()->AsPM(), L"colorforbackground", 1);
  EXPECT_EQ(BmeJoin(rig.Calls(listButton, 20, {"text.SetText", "SetColor", "background.SetFlag"})),
            "text.SetText(\"Page up\")\nSetColor(" + rig.Color(listButton->GetColorIndex(L"coloron")) +
                ",2)\nbackground.SetFlag(true)\n");
  EXPECT_EQ(BmeJoin(rig.Calls(display, 21, {"text.SetText", "background.SetFlag"})),
            "text.SetText(\"Level\")\nbackground.SetFlag(false)\n")
      << "without \"colorforbackground\" the direct read gives 0";
}

TEST(TFTButtonElements, ButtonGridsLabelTheFirstSixButtonsAndEnableOnlyTheFirstThree) {
  BmeRig rig;
  ASSERT_NE(rig.view, nullptr);
  // The preview: 3 x 2 buttons of 20 x 10, spacing 1, grey state colours.
  const std::vector<std::string> preview = rig.Calls(nullptr, 24, {"SetButtonSize", "SetSpacing", "SetGrid", "SetPageMarker", "text.SetText", "SetColor"});
  // "SetPageMarker" was asked for too, so its absence from the expected text shows that a preview
  // sets no page marker. The grey is written as the decimal form of 0xFF808080, as the recording
  // has it.
  EXPECT_EQ(BmeJoin(preview), "text.SetText(\"ButtonList\")\nSetColor(" + rig.Color(17) + ",4)\nSetColor(" +
                                  std::to_string(0xFF808080u) + ",0)\nSetButtonSize(20,10)\nSetSpacing(1,1)\nSetGrid(3,2)\n");
  EXPECT_EQ(rig.Element(Qrbmpgl::kTFTItemNoControl)->GetKind(), 24u);
  // Grids of the view: 2 x 2 and 4 x 2 buttons of 20 x 10, counted by the model from the
  // grid's size when a count is written.
  TTFTControl* grid = rig.Add(24, BmeRect(10, 40, 45, 25));
  ASSERT_NE(grid, nullptr);
  grid->SetLabel(L"");
  Bo_ns::IQRBPropertyManager* properties = grid->AsMPO()->AsPM();
  // Indexed by button number minus one. The 2 x 2 grid reaches only the first four entries; the 4
  // x 2 grid reaches all eight, where buttons 7 and 8 have no text.
  static const char* const texts[8] = {"ON", "OFF", "IN USE", "   ON   disabled", "  OFF   disabled", " IN USE disabled",
                                       "", ""};
  for (std::uint8_t columns : {2, 4}) {
    // A width of 45 has room for two buttons of 20, a width of 85 for four, and a height of 25 for
    // two of 10. The resize comes before the count is written, because that write makes the model
    // count from the current size.
    grid->MoveAndResize(BmeRect(10, 40, columns == 2 ? 45 : 85, 25));
    // The 0 is not kept: it reads back as 2 below, which shows that the write led to a recount.
    properties->SetPropertyUInt8(L"buttoncount_Y", 0);
    ASSERT_EQ(properties->GetPropertyUInt8(L"buttoncount_x"), columns);
    ASSERT_EQ(properties->GetPropertyUInt8(L"buttoncount_Y"), 2);
    rig.Calls(grid, 24, {});
    Qrbtft::ITFTButtonGridFacet* facet = rig.Element(grid->GetID())->GetButtonGridFacet();
    ASSERT_NE(facet, nullptr);
    // Both start at 0, so a GetGrid that left them untouched would fail the comparisons below.
    std::uint32_t x = 0, y = 0;
    facet->GetGrid(&x, &y);
    EXPECT_EQ(x, columns);
    EXPECT_EQ(y, 2u);
    // Buttons are numbered from 1, up to 4 in the first pass and up to 8 in the second.
    for (std::uint32_t n = 1; n <= 2u * columns; ++n) {
      const char* text = facet->GetButtonText(n);
      EXPECT_EQ(std::string(text ? text : ""), texts[n - 1]) << columns << " x 2, button " << n;
      // Buttons 4 to 6, the ones whose texts say "disabled", are expected to be off. Buttons 7 and
      // 8 have no text and are expected to be on, which is why the condition has a second half;
      // the 2 x 2 grid never gets that far.
      EXPECT_EQ(facet->GetButtonEnabled(n), n <= 3 || n > 6) << columns << " x 2, button " << n;
    }
  }
  // The colours of buttons 1 to 6 repeat on, off, in use; buttons 7 and 8 get none.
  const std::vector<std::string> colours = rig.Calls(grid, 24, {"SetButtonColor", "SetPageMarker"});
  // The grid still has 4 x 2 buttons from the loop's last pass. Exactly six calls also means that
  // no "SetPageMarker" was recorded while "ShowPageNr" was not set.
  ASSERT_EQ(colours.size(), 6u) << BmeJoin(colours);
  for (std::size_t n = 0; n < 3; ++n) {
    // Only the part from the comma on is compared, so the button numbers drop out: button 1 must
    // have the colour of button 4, 2 that of 5 and 3 that of 6.
    EXPECT_EQ(colours[n].substr(colours[n].find(',')), colours[n + 3].substr(colours[n + 3].find(','))) << n;
    EXPECT_EQ(colours[n], "SetButtonColor(" + std::to_string(n + 1) + "," + std::to_string(0xFF808080u) + ")")
        << "the sample's grid has no state colours: grey";
  }
  // "ShowPageNr" set: the page marker.
  BmeSetByte(properties, L"ShowPageNr", 1);
  EXPECT_EQ(rig.Calls(grid, 24, {"SetPageMarker"}), std::vector<std::string>{"SetPageMarker(1,2)"});
  // The sample's button size and spacing are passed as they are stored.
  BmeSetByte(properties, L"buttonwidth", 24);
  // Only the width and the horizontal spacing are changed. The height 10 and the vertical spacing
  // 0 in the expected text are the stored values, which shows that the two directions are passed
  // separately.
  BmeSetByte(properties, L"SpaceX", 3);
  EXPECT_EQ(BmeJoin(rig.Calls(grid, 24, {"SetButtonSize", "SetSpacing"})), "SetButtonSize(24,10)\nSetSpacing(3,0)\n");
}

TEST(TFTMeterElements, EachMeterPassesItsColoursAndStepsInOrder) {
  BmeRig rig;
  ASSERT_NE(rig.view, nullptr);
  const std::initializer_list<const char*> calls = {"text.SetText", "SetColor", "Operation"};
  // The previews: the defaults of each kind, in the drawer's order.
  const struct {
    // Also the kind expected of the element: each of these four types is drawn with a kind of the
    // same number.
    std::uint32_t type;
    // The role of the first colour, which is 2 for type 23 and 4 for the other three. The second
    // and third colours go to roles 101 and 102 in each row.
    std::uint32_t mainRole;
    std::uint32_t indices[3];
    // The "Operation" calls in recorded order, which is not the order of their numbers: type 4
    // sends operation 6 second. Sorting them would break the comparison.
    const char* steps;
  } previews[] = {
      {4, 4, {17, 33, 34}, "Operation(0,0)\nOperation(6,0)\nOperation(1,31)\nOperation(2,500,-1000)\nOperation(3,200)\nOperation(4,0)\nOperation(5,0)\n"},
      {29, 4, {17, 24, 27}, "Operation(6,0)\nOperation(2,500,-1000)\n"},
      {23, 2, {17, 33, 34}, "Operation(0,0)\nOperation(4,0)\nOperation(1,0,-900)\nOperation(1,1,-1000)\nOperation(1,4,-850)\n"
                            "Operation(1,5,-950)\nOperation(1,2,666)\nOperation(1,3,-888)\nOperation(2,0)\nOperation(3,0)\n"},
      {22, 4, {17, 35, 36}, "Operation(2,0)\nOperation(0,666)\nOperation(3,888)\nOperation(1,-128)\nOperation(4,0)\nOperation(5,0)\n"},
  };
  for (const auto& p : previews) {
    const std::string expected = "text.SetText(\"Meter\")\nSetColor(" + rig.Color(p.indices[0]) + "," +
                                 std::to_string(p.mainRole) + ")\nSetColor(" + rig.Color(p.indices[1]) + ",101)\nSetColor(" +
                                 rig.Color(p.indices[2]) + ",102)\n" + p.steps;
    EXPECT_EQ(BmeJoin(rig.Calls(nullptr, p.type, calls)), expected) << "type " << p.type;
    EXPECT_EQ(rig.Element(Qrbmpgl::kTFTItemNoControl)->GetKind(), p.type);
  }
  // Meters of the view: a colour property without stored index reads index 1; the name is the text.
  TTFTControl* vu = rig.Add(29, BmeRect(10, 10, 20, 60));
  ASSERT_NE(vu, nullptr);
  vu->SetLabel(L"Main VU");
  // The preview of this type uses the indices 17, 24 and 27. A control of the view reads its own
  // properties instead, so the preview's defaults do not appear here.
  EXPECT_EQ(BmeJoin(rig.Calls(vu, 29, {"text.SetText", "SetColor"})),
            "text.SetText(\"Main VU\")\nSetColor(" + rig.Color(1) + ",4)\nSetColor(" + rig.Color(1) + ",101)\nSetColor(" +
                rig.Color(1) + ",102)\n");
  TTFTControl* loudness = rig.Add(22, BmeRect(40, 10, 20, 60));
  ASSERT_NE(loudness, nullptr);
  // Compared with the preview of type 22, only the first and the last operation change: (2,0)
  // becomes (2,2) through "scaleLU" and (5,0) becomes (5,1) through "fct_triangle".
  BmeSetByte(loudness->AsMPO()->AsPM(), L"scaleLU", 2);
  BmeSetByte(loudness->AsMPO()->AsPM(), L"fct_triangle", 1);
  EXPECT_EQ(BmeJoin(rig.Calls(loudness, 22, {"Operation"})),
            "Operation(2,2)\nOperation(0,666)\nOperation(3,888)\nOperation(1,-128)\nOperation(4,0)\nOperation(5,1)\n");
}

TEST(TFTMeterElements, ThePPMOptionByteCountsEachSwitchOnlyWhenPresentAndSet) {
  BmeRig rig;
  ASSERT_NE(rig.view, nullptr);
  TTFTControl* ppm = rig.Add(4, BmeRect(10, 10, 20, 60));
  ASSERT_NE(ppm, nullptr);
  Bo_ns::IQRBPropertyManager* properties = ppm->AsMPO()->AsPM();
  // Redraws the meter on each call and picks operation 1 out of its steps. The prefix
  // "Operation(1," is 12 characters long, and stoi stops at the closing bracket, so
  // "Operation(1,31)" gives 31. The -1 stands for no such call and cannot be mistaken for one of
  // the expected bytes.
  auto optionByte = [&]() {
    for (const std::string& call : rig.Calls(ppm, 4, {"Operation"}))
      if (call.compare(0, 12, "Operation(1,") == 0) return std::stoi(call.substr(12));
    return -1;
  };
  EXPECT_EQ(optionByte(), 0x1F) << "the sample's \"showmono\" 0 and the other two absent";
  // Each switch that is set takes one bit away from 0x1F: "showmono" 0x02, "nocorrelation" 0x04
  // and "noscale" 0x08. All three set leave 0x1F - 0x0E = 0x11. The last row shows that 7 counts
  // as set just like 1, giving 0x1D.
  const struct {
    std::uint8_t showMono, noCorrelation, noScale;
    int byte;
  } cases[] = {{1, 1, 1, 0x11}, {1, 1, 0, 0x19}, {0, 1, 1, 0x13}, {1, 0, 1, 0x15}, {0, 0, 0, 0x1F}, {7, 0, 0, 0x1D}};
  // The first pass adds the properties that are absent, and they stay. The row of three zeros
  // therefore covers switches that are present but 0, and expects the same 0x1F as the absent ones
  // above.
  for (const auto& c : cases) {
    BmeSetByte(properties, L"showmono", c.showMono);
    BmeSetByte(properties, L"nocorrelation", c.noCorrelation);
    BmeSetByte(properties, L"noscale", c.noScale);
    // Cast to int because a std::uint8_t would be streamed as a character, leaving unreadable
    // bytes in the message.
    EXPECT_EQ(optionByte(), c.byte) << int(c.showMono) << int(c.noCorrelation) << int(c.noScale);
  }
  // "scale", "toprange" and "zerooffset" (the sample spells it "ZeroOffset") are passed as stored.
  properties->SetPropertyUInt8(L"scale", 3);
  properties->SetPropertyUInt8(L"toprange", 12);
  properties->SetPropertyUInt8(L"ZeroOffset", 5);
  const std::vector<std::string> steps = rig.Calls(ppm, 4, {"Operation"});
  // Asserted before indexing. The steps come in the order 0, 6, 1, 2, 3, 4, 5, so index 1 holds
  // operation 6, and the last two hold operations 4 and 5.
  ASSERT_EQ(steps.size(), 7u);
  EXPECT_EQ(steps[1], "Operation(6,3)");
  EXPECT_EQ(steps[5], "Operation(4,12)");
  EXPECT_EQ(steps[6], "Operation(5,5)");
}

namespace {

// A fixed time in place of the wall clock, so that the expected calls can be written out. The day
// of the week is a field of its own, 0 for Sunday, and must be kept in step with the date by hand
// when the date is changed.
Platform::LocalDateTime BmeSunday() {
  Platform::LocalDateTime t;
  t.year = 2026;
  t.month = 5;
  t.day = 3;
  t.hour = 23;
  t.minute = 59;
  t.second = 58;
  t.dayOfWeek = 0;
  return t;
}

// Takes year and month from the Sunday and moves on to the 9th, day 6 of the week. The one-digit
// hour, minute and second show that the numbers are passed without padding: 7, 5, 0.
Platform::LocalDateTime BmeSaturday() {
  Platform::LocalDateTime t = BmeSunday();
  t.day = 9;
  t.hour = 7;
  t.minute = 5;
  t.second = 0;
  t.dayOfWeek = 6;
  return t;
}

// Puts the wall clock back when a test ends.
struct BmeClockScope {
  // Takes a plain function pointer, so a source cannot carry state of its own. Scopes must not be
  // nested: the destructor sets null and not the previous source, so the end of an inner scope
  // would also end the outer one's time.
  explicit BmeClockScope(TTFTControlGLDrawer::TLocalTimeSource source) { TTFTControlGLDrawer::SetLocalTimeSource(source); }
  ~BmeClockScope() { TTFTControlGLDrawer::SetLocalTimeSource(nullptr); }
  // A copy's destructor would put the wall clock back while the original scope is still in use.
  BmeClockScope(const BmeClockScope&) = delete;
  BmeClockScope& operator=(const BmeClockScope&) = delete;
};

}  // namespace

TEST(TFTClockElement, TheClockShowsTheDayOfWeekFromSundayAndTheSchemesNamesAndFormats) {
  BmeRig rig;
  ASSERT_NE(rig.view, nullptr);
  const std::initializer_list<const char*> calls = {"SetColor",       "SetDate",       "SetTime",   "SetDayName",
                                                    "SetClockFormat", "SetDateFormat", "SetOptions"};
  {
    // The preview on a Sunday: its colours, date and time, no names, formats or options.
    BmeClockScope sunday(&BmeSunday);
    // The inner block ends before the Saturday scope is opened, so the two time sources do not
    // overlap. The last number of SetDate is the day of the week, 0 here.
    EXPECT_EQ(BmeJoin(rig.Calls(nullptr, 3, calls)), "SetColor(" + rig.Color(17) + ",4)\nSetColor(" + rig.Color(0) +
                                                         ",1)\nSetColor(" + rig.Color(17) +
                                                         ",2)\nSetDate(2026,5,3,0)\nSetTime(23,59,58)\n");
    EXPECT_EQ(rig.Element(Qrbmpgl::kTFTItemNoControl)->GetKind(), 3u);
  }
  // A clock of the view on a Saturday, its scheme's "wed" empty and its formats set.
  BmeClockScope saturday(&BmeSaturday);
  TTFTControl* clock = rig.Add(3, BmeRect(10, 10, 40, 40));
  ASSERT_NE(clock, nullptr);
  auto* scheme = dynamic_cast<Mpd_ns::TTFTScheme*>(rig.device->GetTFTScheme());
  ASSERT_NE(scheme, nullptr);
  scheme->SetPropertyText(L"wed", L"");
  scheme->SetPropertyText(L"sun", L"So \u00fc");
  scheme->SetPropertyUInt32(L"CLOCKFORMAT", 1);
  scheme->SetPropertyUInt32(L"DATEFORMAT", 2);
  const std::vector<std::string> drawn = rig.Calls(clock, 3, calls);
  // Three colours, the date, the time, seven day names, the options and two formats make 15. The
  // check guards the fixed indices used below.
  ASSERT_EQ(drawn.size(), 15u) << BmeJoin(drawn);
  EXPECT_EQ(drawn[3], "SetDate(2026,5,9,6)");
  EXPECT_EQ(drawn[4], "SetTime(7,5,0)");
  const std::string mon = Platform::ToUtf8(scheme->GetPropertyText(L"mon", nullptr, L""));
  // Without this check an empty default name would agree with an empty recorded name, and the
  // comparison after it would prove nothing.
  EXPECT_FALSE(mon.empty()) << "the scheme's default names";
  EXPECT_EQ(drawn[5], "SetDayName(1,\"" + mon + "\")");
  EXPECT_EQ(drawn[7], "SetDayName(3,\"\")") << "an empty \"wed\" is an empty name";
  // The names are sent for days 1 to 6 and then for day 0, starting at index 5, so Saturday is at
  // index 10 and Sunday at 11.
  EXPECT_EQ(drawn[10], "SetDayName(6,\"" + Platform::ToUtf8(scheme->GetPropertyText(L"sat", nullptr, L"")) + "\")");
  EXPECT_EQ(drawn[11], "SetDayName(0,\"So \xc3\xbc\")") << "Sunday last, as UTF-8";
  EXPECT_EQ(drawn[12], "SetOptions(0)");
  EXPECT_EQ(drawn[13], "SetClockFormat(1)");
  EXPECT_EQ(drawn[14], "SetDateFormat(2)");
  // The preview lies at 10, 10 with 60 x 40 and shares that corner with the clock of 40 x 40. It
  // is removed so that the picture shows the clock alone.
  rig.drawer->GetElemManager()->RemoveElem(MakeElemID(Qrbmpgl::kTFTItemNoControl, 0));
  const QImage picture = QrbTest::TFTWindowPicture(rig.window);
  ASSERT_FALSE(picture.isNull());
  // The file is written to the working directory for looking at. Its content is not compared, and
  // a failed save does not fail the test.
  picture.save(QStringLiteral("tft-clock-element.png"));
}

namespace {

// A text property the sample's type definitions do not give the object, added with the text.
void BmeSetText(Bo_ns::IQRBPropertyManager* properties, const wchar_t* name, const std::wstring& text) {
  ASSERT_NE(properties, nullptr);
  // Works like BmeSetByte, with vectors of its own for the types and descriptions. An object that
  // already has the property keeps its definition and only gets the new text.
  if (!properties->HasProperty(name, false)) {
    static std::vector<std::unique_ptr<Bo_ns::ttyp>> types;
    static std::vector<std::unique_ptr<Bo_ns::TQRBPropertyInfoTypesEx>> descriptions;
    types.push_back(std::make_unique<Bo_ns::ttyp>(L"VARSTRING255", nullptr, properties));
    descriptions.push_back(std::make_unique<Bo_ns::TQRBPropertyInfoTypesEx>(
        name, types.back().get(), &Bo_ns::tstorValue, &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain));
    properties->AddProperty(*descriptions.back(), Bo_ns::PROP_GROUP_FIXED_NAME);
  }
  properties->SetPropertyText(name, text);
  ASSERT_EQ(properties->GetPropertyText(name, nullptr, L""), text) << Platform::ToUtf8(name);
}

}  // namespace

TEST(TFTGraphElements, EqualiserDynamicsParameterDisplaysAndCompressorPassTheirPreviewValues) {
  BmeRig rig;
  ASSERT_NE(rig.view, nullptr);
  // The seven band words are the same for the preview and for an equaliser of the view. They are
  // compared as whole decimal numbers, without taking them apart.
  static const std::uint32_t words[7] = {0x11C500F4u, 0x108501F4u, 0x114503E8u, 0x1F4509C4u,
                                         0x1011007Du, 0x10011F40u, 0x10000032u};
  // Builds the expected text band by band, each colour directly followed by its word, since the
  // drawer sends them in pairs. The list must hold seven colours, as it is indexed from 0 to 6
  // without a check.
  auto bands = [&](const std::vector<std::string>& colours) {
    std::string text;
    for (int band = 0; band < 7; ++band)
      text += "SetBandColor(" + std::to_string(band) + "," + colours[band] + ")\nSetBand(" + std::to_string(band) + "," +
              std::to_string(words[band]) + ")\n";
    return text;
  };
  const std::initializer_list<const char*> eqCalls = {"SetColor", "SetBandColor", "SetBand", "SetDisplayOnly"};
  // The equaliser's preview: band colours 0, display-only; type 32 draws the same kind.
  for (std::uint32_t type : {8u, 32u}) {
    // The band colours of the preview are the plain number 0 and not palette index 0, so the text
    // "0" is used and not rig.Color(0).
    EXPECT_EQ(BmeJoin(rig.Calls(nullptr, type, eqCalls)),
              "SetColor(" + rig.Color(17) + ",2)\n" + bands(std::vector<std::string>(7, "0")) + "SetDisplayOnly(true)\n")
        << type;
    EXPECT_EQ(rig.Element(Qrbmpgl::kTFTItemNoControl)->GetKind(), 8u) << type;
  }
  // An equaliser of the view with "displayonly" 0 and "EQ3color" without stored index (1): band 2
  // keeps its word; the others read index 1 too.
  TTFTControl* eq = rig.Add(8, BmeRect(10, 10, 60, 40));
  ASSERT_NE(eq, nullptr);
  BmeSetByte(eq->AsMPO()->AsPM(), L"displayonly", 0);
  EXPECT_EQ(BmeJoin(rig.Calls(eq, 8, eqCalls)),
            "SetColor(" + rig.Color(1) + ",2)\n" + bands(std::vector<std::string>(7, rig.Color(1))) +
                "SetDisplayOnly(false)\n");
  // Dynamics: the colour only.
  EXPECT_EQ(BmeJoin(rig.Calls(nullptr, 33, {"SetColor", "Operation", "SetBand"})), "SetColor(" + rig.Color(17) + ",2)\n");
  EXPECT_EQ(rig.Element(Qrbmpgl::kTFTItemNoControl)->GetKind(), 9u);
  // The two parameter displays: kind 10 both, told apart by operation 1.
  TTFTControl* plain = rig.Add(10, BmeRect(80, 10, 40, 20));
  TTFTControl* touch = rig.Add(16, BmeRect(80, 40, 40, 20));
  ASSERT_TRUE(plain && touch);
  // Only the touch display gets a function, which shows up as the 7 in its operation 2. The plain
  // display keeps 0 there and differs in operation 1 as well.
  BmeSetByte(touch->AsMPO()->AsPM(), L"function", 7);
  const std::initializer_list<const char*> displayCalls = {"Operation", "SetOperationText"};
  EXPECT_EQ(BmeJoin(rig.Calls(plain, 10, displayCalls)), "Operation(1,0)\nOperation(2,0,0)\nSetOperationText(2,\"\")\n");
  EXPECT_EQ(rig.Element(plain->GetID())->GetKind(), 10u);
  EXPECT_EQ(BmeJoin(rig.Calls(touch, 16, displayCalls)), "Operation(1,1)\nOperation(2,7,0)\nSetOperationText(2,\"\")\n");
  EXPECT_EQ(rig.Element(touch->GetID())->GetKind(), 10u);
  // The compressor: its preview colours 24, 17 and 27 in roles 2, 4, 3; "opt7" 5 gives true.
  const std::initializer_list<const char*> compressorCalls = {"SetColor", "Operation"};
  EXPECT_EQ(BmeJoin(rig.Calls(nullptr, 13, compressorCalls)), "SetColor(" + rig.Color(24) + ",2)\nSetColor(" + rig.Color(17) +
                                                                  ",4)\nSetColor(" + rig.Color(27) +
                                                                  ",3)\nOperation(0,-666)\nOperation(1,0)\n");
  TTFTControl* compressor = rig.Add(13, BmeRect(130, 10, 40, 40));
  ASSERT_NE(compressor, nullptr);
  // The value 5 is expected to arrive as 1 in operation 1: the property is passed as a yes or no,
  // not as its number.
  BmeSetByte(compressor->AsMPO()->AsPM(), L"opt7", 5);
  const std::vector<std::string> drawn = rig.Calls(compressor, 13, {"Operation"});
  EXPECT_EQ(BmeJoin(drawn), "Operation(0,-666)\nOperation(1,1)\n");
}

TEST(TFTKnobElements, EncodersAuxSlidersAndFadersPassStyleTextsAndValues) {
  BmeRig rig;
  ASSERT_NE(rig.view, nullptr);
  const std::initializer_list<const char*> knobCalls = {"text.SetText", "name.SetText", "value.SetText", "unit.SetText",
                                                       "OperationFloats", "Operation", "SetColor"};
  // The encoder's preview; types 30, 31 and the touch form 17 draw the same.
  for (std::uint32_t type : {11u, 30u, 31u, 17u}) {
    const std::vector<std::string> calls = rig.Calls(nullptr, type, knobCalls);
    EXPECT_EQ(BmeJoin(calls), "SetColor(" + rig.Color(17) +
                                  ",2)\nname.SetText(\"None\")\nvalue.SetText(\"5\")\nunit.SetText(\"dB\")\n"
                                  "OperationFloats(8,0.7,0.5,0)\n")
        << type;
    EXPECT_EQ(rig.Element(Qrbmpgl::kTFTItemNoControl)->GetKind(), 2000u) << type;
  }
  // The style: "newstyle" 1 or none gives 2000, 0 gives 2001.
  TTFTControl* encoder = rig.Add(11, BmeRect(10, 10, 30, 40));
  ASSERT_NE(encoder, nullptr);
  Bo_ns::IQRBPropertyManager* properties = encoder->AsMPO()->AsPM();
  // Drawn before "newstyle" is added. BmeSetByte leaves the property on the encoder, so the case
  // without it has to come first.
  rig.Calls(encoder, 11, {});
  EXPECT_EQ(rig.Element(encoder->GetID())->GetKind(), 2000u) << "without \"newstyle\"";
  for (const auto& style : {std::pair<std::uint8_t, std::uint32_t>{1, 2000}, {0, 2001}}) {
    BmeSetByte(properties, L"newstyle", style.first);
    rig.Calls(encoder, 11, {});
    EXPECT_EQ(rig.Element(encoder->GetID())->GetKind(), style.second) << "newstyle " << int(style.first);
  }
  // The function's name through code page 1252: a character outside it becomes "?".
  BmeSetText(properties, L"function", L"Gain \u00e9\u0100");
  // U+00E9 exists in code page 1252 and comes out as the UTF-8 bytes C3 A9. U+0100 does not, so it
  // is replaced by the question mark.
  const std::vector<std::string> named = rig.Calls(encoder, 11, {"name.SetText"});
  EXPECT_EQ(BmeJoin(named), "name.SetText(\"Gain \xc3\xa9?\")\n");
  // The aux: "AuxBusNr" 3 shows "Aux 4" on both texts; its preview "Aux 1" and "Aux".
  EXPECT_EQ(BmeJoin(rig.Calls(nullptr, 12, knobCalls)),
            "text.SetText(\"Aux 1\")\nSetColor(" + rig.Color(17) +
                ",2)\nOperation(0,1)\nOperation(3,1)\nOperation(1,-2300)\nOperation(2,0)\nname.SetText(\"Aux\")\n"
                "value.SetText(\"-5\")\nunit.SetText(\"dB\")\nOperationFloats(8,0.3,0.5,0)\n");
  TTFTControl* aux = rig.Add(18, BmeRect(50, 10, 30, 40));
  ASSERT_NE(aux, nullptr);
  // The stored bus number counts from 0 and the shown one from 1: 3 gives "Aux 4" and operation
  // (3,4). The preview has "Aux 1" in its first text but "Aux" without a number as its name.
  BmeSetByte(aux->AsMPO()->AsPM(), L"AuxBusNr", 3);
  const std::vector<std::string> auxCalls = rig.Calls(aux, 18, {"text.SetText", "name.SetText", "Operation"});
  EXPECT_EQ(BmeJoin(auxCalls), "text.SetText(\"Aux 4\")\nOperation(0,1)\nOperation(3,4)\nOperation(1,-2300)\n"
                               "Operation(2,0)\nname.SetText(\"Aux 4\")\n");
  // The slider without a pot: "(none)"; "hidelabel" takes the unit away, the value stays.
  EXPECT_EQ(BmeJoin(rig.Calls(nullptr, 26, {"text.SetText", "name.SetText", "value.SetText", "unit.SetText", "SetColor"})),
            "text.SetText(\"(none)\")\nSetColor(" + rig.Color(28) +
                ",2)\nname.SetText(\"(none)\")\nvalue.SetText(\"5\")\nunit.SetText(\"dB\")\n");
  TTFTControl* slider = rig.Add(26, BmeRect(90, 10, 30, 40));
  ASSERT_NE(slider, nullptr);
  BmeSetByte(slider->AsMPO()->AsPM(), L"hidelabel", 1);
  EXPECT_EQ(BmeJoin(rig.Calls(slider, 26, {"value.SetText", "unit.SetText"})), "value.SetText(\"5\")\nunit.SetText(\"\")\n");
  // "hidelabel" is still 1 from the step before, so value and unit are both empty now. On its own,
  // as checked above, "hidelabel" empties only the unit.
  BmeSetByte(slider->AsMPO()->AsPM(), L"hidevalue", 1);
  EXPECT_EQ(BmeJoin(rig.Calls(slider, 26, {"value.SetText", "unit.SetText"})), "value.SetText(\"\")\nunit.SetText(\"\")\n");
  // The fader: kind 25, colour 6 without a control, no text.
  EXPECT_EQ(BmeJoin(rig.Calls(nullptr, 25, {"SetColor", "text.SetText"})), "SetColor(" + rig.Color(6) + ",2)\n");
  EXPECT_EQ(rig.Element(Qrbmpgl::kTFTItemNoControl)->GetKind(), 25u);
}

namespace {

// A PNG resource file of the sample project, for pictures to refer to.
Mpd_ns::TMPFileRessourceInfo* BmeAddPicture(BmeRig& rig, const wchar_t* label) {
  // Gives null as soon as one step from the project to the file item fails, and the tests assert
  // the result. The item is looked up or added by its label, so use a different label for each
  // picture within a test.
  Mpd_ns::IExtraData* extra = rig.sample.Project()->GetExtraData();
  Mpd_ns::IMPFileManager* files = extra ? extra->GetFileManager() : nullptr;
  Filedb::IQRBFileDBItem* added = files && files->GetFileDB() ? files->GetFileDB()->GetOrAddFileItem(label, 0) : nullptr;
  auto* item = added ? dynamic_cast<Mpd_ns::TMPFileRessourceInfo*>(added->GetBlockObject()) : nullptr;
  if (!item) return nullptr;
  item->SetLabel(label);
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(QColor(0, 160, 255));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The result of the encoding is not checked here. The picture test asserts that the file's
  // content is not empty before it compares sizes.
  image.save(&buffer, "PNG");
  Platform::MemoryStream stream;
  stream.Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  // Writing leaves the stream positioned behind the last byte. It is set back to the start so that
  // the load begins with the first byte of the PNG.
  stream.Seek(0, Platform::SeekOrigin::Begin);
  item->LoadContentFromStream(&stream);
  return item;
}

// The picture's "Image", a resource picture reference, set to the file's ID.
void BmeSetImage(TTFTControl* picture, std::uint32_t fileID) {
  // The picture refers to the file by its ID alone, so the file item has to exist first. The
  // property is added on first use only; later calls just change the ID.
  Bo_ns::IQRBPropertyManager* properties = picture->AsMPO()->AsPM();
  if (!properties->HasProperty(L"Image", false)) {
    static std::vector<std::unique_ptr<Bo_ns::ttyp>> types;
    static std::vector<std::unique_ptr<Bo_ns::TQRBPropertyInfoTypesEx>> descriptions;
    types.push_back(std::make_unique<Bo_ns::ttyp>(L"MP5_RES_PICTURE", picture->AsMPO()->AsBO(), properties));
    descriptions.push_back(std::make_unique<Bo_ns::TQRBPropertyInfoTypesEx>(
        L"Image", types.back().get(), &Bo_ns::tstorValue, &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain));
    properties->AddProperty(*descriptions.back(), Bo_ns::PROP_GROUP_FIXED_NAME);
  }
  properties->SetPropertyUInt32(L"Image", fileID);
}

}  // namespace

TEST(TFTPictureElements, APictureShowsItsResourceFileOrThePlaceholder) {
  BmeRig rig;
  ASSERT_NE(rig.view, nullptr);
  // The preview: the placeholder inside the picture, one cell in, two smaller.
  rig.Calls(nullptr, 27, {});
  EXPECT_EQ(rig.Element(Qrbmpgl::kTFTItemNoControl)->GetKind(), 27u);
  // The placeholder is an element of its own, part 7 of the picture's item, next to the picture at
  // part 0.
  TGLElemInfo* placeholder = rig.drawer->GetElemManager()->FindElem(MakeElemID(Qrbmpgl::kTFTItemNoControl, 7));
  ASSERT_NE(placeholder, nullptr);
  Qrbtft::ITFTRenderElement* text = placeholder->GetElement();
  EXPECT_EQ(std::string(text->GetTextFacet()->GetText()), "(No image selected)");
  EXPECT_EQ(text->GetParent(), rig.Element(Qrbmpgl::kTFTItemNoControl));
  // Relative to the parent: the picture lies at x 10, yet the text is at 1. Its size is the
  // preview's 60 x 40 less 2 in each direction, which gives 58 x 38.
  EXPECT_EQ(text->GetX(), 1.0f);
  EXPECT_EQ(text->GetWidth(), 58.0f);
  EXPECT_EQ(text->GetHeight(), 38.0f);
  EXPECT_EQ(text->GetColorFacet()->GetColor(2), 0xFFFFFFFFu);
  EXPECT_EQ(text->GetColorFacet()->GetColor(4), 0xFF000000u);
  // A picture of the view without "Image": the placeholder; with a PNG resource file: the bytes
  // and no placeholder.
  TTFTControl* picture = rig.Add(27, BmeRect(10, 10, 40, 30));
  ASSERT_NE(picture, nullptr);
  rig.Calls(picture, 27, {});
  EXPECT_NE(rig.drawer->GetElemManager()->FindElem(MakeElemID(picture->GetID(), 7)), nullptr);
  EXPECT_FALSE(rig.Element(picture->GetID())->GetImageFacet()->HasImage());
  Mpd_ns::TMPFileRessourceInfo* file = BmeAddPicture(rig, L"blue.png");
  ASSERT_NE(file, nullptr);
  BmeSetImage(picture, file->GetID());
  // With an empty file the expected call below would be "SetImageData(0)" and could pass without
  // any picture data.
  ASSERT_FALSE(file->GetStreamAdapter().empty());
  const std::vector<std::string> calls = rig.Calls(picture, 27, {"SetImagePosition", "SetImageData"});
  ASSERT_EQ(calls.size(), 2u) << BmeJoin(calls);
  EXPECT_EQ(calls[0], "SetImagePosition(0)");
  // The number is the size of the stored PNG file and not that of 16 x 16 decoded pixels: the
  // renderer is handed the file's bytes as they are.
  EXPECT_EQ(calls[1], "SetImageData(" + std::to_string(file->GetStreamAdapter().size()) + ")");
  EXPECT_TRUE(rig.Element(picture->GetID())->GetImageFacet()->HasImage());
  // The earlier draw left a placeholder, and Calls() asks only for part 0 to be removed. This
  // tells whether drawing the image clears part 7 too.
  EXPECT_EQ(rig.drawer->GetElemManager()->FindElem(MakeElemID(picture->GetID(), 7)), nullptr);
  // The reference taken away: the placeholder comes back.
  picture->AsMPO()->AsPM()->SetPropertyUInt32(L"Image", 0);
  rig.Calls(picture, 27, {});
  EXPECT_NE(rig.drawer->GetElemManager()->FindElem(MakeElemID(picture->GetID(), 7)), nullptr);
}

TEST(TFTContainerElements, AContainerDrawsItsSubViewUnderItsElementWithItemsOfItsOwn) {
  BmeRig rig;
  ASSERT_NE(rig.view, nullptr);
  auto* scheme = dynamic_cast<Mpd_ns::TTFTScheme*>(rig.device->GetTFTScheme());
  ASSERT_NE(scheme, nullptr);
  // The preview and a container with neither type nor view: the name.
  rig.Calls(nullptr, 28, {});
  EXPECT_EQ(std::string(rig.Element(Qrbmpgl::kTFTItemNoControl)->GetTextFacet()->GetText()), "TFT View Container");
  EXPECT_EQ(rig.Element(Qrbmpgl::kTFTItemNoControl)->GetKind(), 1u);
  EXPECT_EQ(rig.Element(Qrbmpgl::kTFTItemNoControl)->GetColorFacet()->GetColor(2), rig.drawer->GetPaletteColor(7, 255));
  // A second view with a label and a picture, shown by a container of the first through "ViewID".
  auto* second = dynamic_cast<TTFTView*>(scheme->AddView());
  ASSERT_NE(second, nullptr);
  // Added through the second view itself, since rig.Add() would put the controls into the first.
  auto* inner = dynamic_cast<TTFTControl*>(second->AddControl(1, BmeRect(2, 2, 30, 10), -1));
  auto* innerPicture = dynamic_cast<TTFTControl*>(second->AddControl(27, BmeRect(2, 14, 30, 20), -1));
  ASSERT_TRUE(inner && innerPicture);
  inner->SetLabel(L"Inner");
  TTFTControl* container = rig.Add(28, BmeRect(20, 20, 100, 60));
  ASSERT_NE(container, nullptr);
  container->SetLabel(L"Box");
  Bo_ns::IQRBPropertyManager* properties = container->AsMPO()->AsPM();
  ASSERT_TRUE(properties->HasProperty(L"ViewID", false));
  properties->SetPropertyUInt32(L"ViewID", second->GetID());
  // DrawView is used in place of Calls() because the container's content spreads over several
  // items, and their elements and parents are what is checked.
  rig.drawer->DrawView(rig.view);
  // Items of a sub-view are the container's ID in the upper 16 bits plus the control's own ID.
  // With container 5 and control 2 the item is 0x50002, apart from item 2 of the outer view. This
  // holds as long as control IDs stay below 0x10000.
  const std::uint32_t offset = container->GetID() << 16;
  Qrbtft::ITFTRenderElement* box = rig.Element(container->GetID());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(std::string(box->GetTextFacet()->GetText()), "") << "a drawn sub-view shows no text";
  Qrbtft::ITFTRenderElement* innerLabel = rig.Element(offset + inner->GetID());
  ASSERT_NE(innerLabel, nullptr);
  EXPECT_EQ(innerLabel->GetParent(), box);
  EXPECT_EQ(std::string(innerLabel->GetTextFacet()->GetText()), "Inner");
  // Whatever the view's own control of the same ID draws, it is not the sub-view's label.
  EXPECT_NE(rig.Element(inner->GetID()), innerLabel) << "the sub-view's items do not collide with the view's own";
  // The picture inside loses its placeholder once its image is there.
  EXPECT_NE(rig.drawer->GetElemManager()->FindElem(MakeElemID(offset + innerPicture->GetID(), 7)), nullptr);
  Mpd_ns::TMPFileRessourceInfo* file = BmeAddPicture(rig, L"inner.png");
  ASSERT_NE(file, nullptr);
  BmeSetImage(innerPicture, file->GetID());
  // Nothing is removed before this draw, so it checks that elements already there are brought up
  // to date, and not only that new ones are built correctly.
  rig.drawer->DrawView(rig.view);
  EXPECT_EQ(rig.drawer->GetElemManager()->FindElem(MakeElemID(offset + innerPicture->GetID(), 7)), nullptr);
  // The second view drawn on its own: the same controls at their own items.
  rig.drawer->DrawView(second);
  ASSERT_NE(rig.Element(inner->GetID()), nullptr);
  EXPECT_EQ(std::string(rig.Element(inner->GetID())->GetTextFacet()->GetText()), "Inner");
  // Empties the manager of what both views have left, then the first view is drawn again with its
  // sub-view. The recursion check that follows therefore starts with the sub-view's elements
  // present and can show that they go.
  rig.drawer->GetElemManager()->Clear();
  rig.drawer->DrawView(rig.view);
  // A container showing the view it is in: the recursion text.
  properties->SetPropertyUInt32(L"ViewID", rig.view->GetID());
  rig.drawer->DrawView(rig.view);
  // Fetched anew because the elements were cleared above; the earlier pointer must not be used any
  // more.
  box = rig.Element(container->GetID());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(std::string(box->GetTextFacet()->GetText()),
            "!!! Can NOT RECURSIVE render SubView/" + Platform::ToUtf8(rig.view->GetDescriptionText()));
  EXPECT_EQ(rig.drawer->GetElemManager()->FindElem(MakeElemID(offset + inner->GetID(), 0)), nullptr)
      << "the sub-view that is no longer shown is gone";
  // A container inside the sub-view shows its name, no sub-view of its own.
  auto* nested = dynamic_cast<TTFTControl*>(second->AddControl(28, BmeRect(40, 2, 40, 30), -1));
  ASSERT_NE(nested, nullptr);
  nested->SetLabel(L"Nested");
  // The nested container names the very view it sits in. The outer container is pointed back at
  // that view in the next line, so drawing has to stop at the nested one by itself.
  nested->AsMPO()->AsPM()->SetPropertyUInt32(L"ViewID", second->GetID());
  properties->SetPropertyUInt32(L"ViewID", second->GetID());
  rig.drawer->DrawView(rig.view);
  // The nested container is addressed with the outer container's offset, like any other control of
  // the sub-view.
  Qrbtft::ITFTRenderElement* nestedBox = rig.Element(offset + nested->GetID());
  ASSERT_NE(nestedBox, nullptr);
  EXPECT_EQ(std::string(nestedBox->GetTextFacet()->GetText()), "Nested");
  EXPECT_EQ(nestedBox->GetChildCount(), 0u);
  EXPECT_NE(rig.Element(offset + inner->GetID()), nullptr) << "the outer sub-view draws on after the nested container";
  EXPECT_EQ(rig.Element(offset + inner->GetID())->GetParent(), rig.Element(container->GetID()));
  const QImage picture = QrbTest::TFTWindowPicture(rig.window);
  picture.save(QStringLiteral("tft-container-element.png"));
}

TEST(TFTContainerElements, TheContainerTypesViewWinsWhileItsIntentionIsZero) {
  BmeRig rig;
  ASSERT_NE(rig.view, nullptr);
  auto* scheme = dynamic_cast<Mpd_ns::TTFTScheme*>(rig.device->GetTFTScheme());
  ASSERT_NE(scheme, nullptr);
  auto* named = dynamic_cast<TTFTView*>(scheme->AddView());
  auto* typed = dynamic_cast<TTFTView*>(scheme->AddView());
  ASSERT_TRUE(named && typed);
  Mpd_ns::ITFTContainerType* type = scheme->FindOrAddContainerType(0, 0, true);
  ASSERT_NE(type, nullptr);
  const std::uint32_t typeID = type->AsMPObject()->AsBO()->GetID();
  // The view is tied to the container type by its "viewtype", an 8-bit property, so the type's ID
  // is cut to a byte. The assertion below confirms that the type then finds this view.
  typed->SetPropertyUInt8(L"viewtype", static_cast<std::uint8_t>(typeID));
  ASSERT_EQ(type->GetFirstSubView(), typed);
  auto* namedLabel = dynamic_cast<TTFTControl*>(named->AddControl(1, BmeRect(2, 2, 30, 10), -1));
  auto* typedLabel = dynamic_cast<TTFTControl*>(typed->AddControl(1, BmeRect(2, 2, 30, 10), -1));
  ASSERT_TRUE(namedLabel && typedLabel);
  namedLabel->SetLabel(L"Named");
  typedLabel->SetLabel(L"Typed");
  TTFTControl* container = rig.Add(28, BmeRect(20, 20, 100, 60));
  ASSERT_NE(container, nullptr);
  ASSERT_TRUE(container->HasProperty(L"ContainerTypeID", false));
  container->SetPropertyUInt32(L"ContainerTypeID", typeID);
  // Names the other view on purpose, so that the type and "ViewID" disagree and the result tells
  // which one was followed. In each of the three set-ups below "ViewID" is written after the type.
  container->SetPropertyUInt32(L"ViewID", named->GetID());
  const std::uint32_t offset = container->GetID() << 16;
  auto shown = [&]() {
    rig.drawer->DrawView(rig.view);
    Qrbtft::ITFTRenderElement* box = rig.Element(container->GetID());
    if (!box || box->GetChildCount() == 0) return std::string(box ? box->GetTextFacet()->GetText() : "<none>");
    Qrbtft::ITFTRenderElement* label = rig.Element(offset + namedLabel->GetID());
    return std::string(label && label->GetParent() == box ? label->GetTextFacet()->GetText() : "<other>");
  };
  // Intention 0: the type's view, whatever "ViewID" names.
  EXPECT_EQ(shown(), "Typed");
  // A type of intention 1: the "ViewID" view; the other view's elements are gone.
  Mpd_ns::ITFTContainerType* other = scheme->FindOrAddContainerType(0, 1, true);
  // The second argument is what differs from the first type, 1 in place of 0, and it decides
  // whether the type's view or "ViewID" is followed.
  ASSERT_NE(other, nullptr);
  container->SetPropertyUInt32(L"ContainerTypeID", other->AsMPObject()->AsBO()->GetID());
  container->SetPropertyUInt32(L"ViewID", named->GetID());
  EXPECT_EQ(shown(), "Named");
  ASSERT_NE(rig.Element(container->GetID()), nullptr);
  // Its one label; a moved container's marker may hang beside it.
  std::uint32_t labels = 0;
  // Counts the children of kind 1, the kind of a label, by adding each comparison as 0 or 1.
  // Checking GetChildCount() for 1 would be too strict.
  for (std::uint32_t i = 0; i < rig.Element(container->GetID())->GetChildCount(); ++i)
    labels += rig.Element(container->GetID())->GetChild(i)->GetKind() == 1u;
  EXPECT_EQ(labels, 1u) << "only the named view's label";
  // Back to the type of intention 0.
  container->SetPropertyUInt32(L"ContainerTypeID", typeID);
  container->SetPropertyUInt32(L"ViewID", named->GetID());
  // Switching back runs with the named view's elements still in the manager, so it covers the
  // change in the other direction as well.
  EXPECT_EQ(shown(), "Typed");
}
