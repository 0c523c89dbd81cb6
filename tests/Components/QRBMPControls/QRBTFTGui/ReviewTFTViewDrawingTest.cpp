// The GL drawer of the TFT designer checked from the outside: on a real renderer window of the
// OpenGL service it draws views of devices of the built-in sample database. Frame colours and
// their shades, greyed and palette colours, the dispatch by type code, selection frames, the
// position hint and click-order badge, the rubber band, insert previews, and the text elements;
// then a whole project of the data side as the program starts it: drawn, renamed, undone, saved,
// reopened and drawn again.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBTFTGui/QRBMPGLElemManager.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTControlDrawer.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTDrawerTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBTFT/TFTRender.h"
#include "QRBUtil/Colors.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/QRBAppBase.h"
#include "services/QRBServiceOpenGL.h"
#include "support/LogCapture.h"
#include "support/ProtocolLog.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

namespace {

using Mpd_ns::TTFTControl;
using Mpd_ns::TTFTRect;
using Mpd_ns::TTFTView;
using Qrbmpgl::MakeElemID;
using Qrbmpgl::TGLElemInfo;
using Qrbmpgl::TTFTControlGLDrawer;

// The program's one QApplication comes from the environment that the drawer tests of this
// program register; a second one would be made over the first.

const Qrbsvc_ogl::TTFTLibrary kReviewDrawingLibrary{&Qrbtft::SetD3DCompilerDll, &Qrbtft::CreateTFTOffScreen,
                                                    &Qrbtft::DestroyTFTWindow};

// Takes a size but stores edges: RvwRect(10, 20, 30, 40) has right 40 and bottom 60. The width and
// height of a drawn element are therefore right - left and bottom - top.
TTFTRect RvwRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  return TTFTRect{left, top, left + width, top + height};
}

// Screen colours of the designer's block, 0x00BBGGRR.
constexpr Qrbmpgl::TTFTColor kRvwSelect = 0x00336699;  // ARGB 0xFF996633
constexpr Qrbmpgl::TTFTColor kRvwDrop = 0x00C8A064;    // ARGB 0xFF64A0C8

// The drawer on a designer stand-in whose renderer is the GL renderer of an OpenGL service,
// and a sample device with one view.
struct RvwDrawer {
  // With an application passed in, the drawer works on that one and ownApp stays null; otherwise
  // it makes its own. The initialisers run in the order the members are declared, so ownApp exists
  // before host reads it, and the library is switched before the service is constructed.
  explicit RvwDrawer(Qrbapp::TQRBAppBase* into = nullptr)
      : ownApp(into ? nullptr : std::make_unique<Qrbapp::TQRBAppBase>()),
        before(Qrbsvc_ogl::SetTFTLibrary(&kReviewDrawingLibrary)),
        host(into ? into : ownApp.get()),
        service(host) {
    Qrbapp::TQRBAppServiceInfo info;
    info.name = L"QRBSvcOpenGL";
    info.service = &service;
    info.interfaceID = Qrbsvc_ogl::IID_IQRBServiceOpenGL;
    // A constructor cannot use the ASSERT macros, since they return a value-less result from the
    // function; a failed registration is reported and the construction goes on.
    EXPECT_TRUE(host->AddService(info));
    control = std::make_unique<QrbTest::TTFTDrawerTestControl>();
    control->resize(900, 900);
    // Window() is read only after AfterConstruction(), and the drawer comes last because it takes
    // the control and its renderer as raw pointers.
    control->AfterConstruction();
    window = control->Window();
    // The window can be null here, so users of the struct have to check it before drawing into it.
    // The 900 x 900 size is also what the tests rely on for the length of the guide lines and the
    // size of the pictures.
    if (window) window->SetSize(900, 900);
    drawer = std::make_unique<TTFTControlGLDrawer>(control.get(), control->GetRenderer());
    drawer->SetViewportSize(900, 900);
    // Just the select and drop slots are set; the others keep the defaults of TTFTDrawColors.
    Qrbmpgl::TTFTDrawColors colors;
    colors.colors[Qrbmpgl::kTFTColorSelect] = kRvwSelect;
    colors.colors[Qrbmpgl::kTFTColorDrop] = kRvwDrop;
    drawer->SetColors(colors);
  }
  // The drawer goes before the control whose pointer it was given, and the earlier library comes
  // back once both are gone. The remaining members follow in reverse order of declaration, so the
  // service is destroyed before an application owned here.
  ~RvwDrawer() {
    drawer.reset();
    control.reset();
    Qrbsvc_ogl::SetTFTLibrary(before);
  }
  // A copy would restore the library a second time, and the application was given the address of
  // this object's own service member.
  RvwDrawer(const RvwDrawer&) = delete;
  RvwDrawer& operator=(const RvwDrawer&) = delete;

  // Null stands both for no element manager and for an element that is not there, so the tests can
  // use it to check that something was removed or never drawn. Item and part together make the
  // key: part 0 is the main element, higher parts are its additions.
  TGLElemInfo* Find(std::uint32_t item, std::uint32_t part) {
    return drawer->GetElemManager() ? drawer->GetElemManager()->FindElem(MakeElemID(item, part)) : nullptr;
  }
  Qrbtft::ITFTRenderElement* Element(std::uint32_t item, std::uint32_t part) {
    TGLElemInfo* info = Find(item, part);
    return info ? info->GetElement() : nullptr;
  }
  std::string Text(std::uint32_t item, std::uint32_t part) {
    Qrbtft::ITFTRenderElement* element = Element(item, part);
    return element && element->GetTextFacet() ? element->GetTextFacet()->GetText() : std::string("<none>");
  }

  // The declaration order of these members matters: host is taken from ownApp, service is built on
  // host, and destruction runs the other way round.
  std::unique_ptr<Qrbapp::TQRBAppBase> ownApp;
  // The library that was set before this drawer, put back by the destructor so that nested or
  // later drawers find it unchanged.
  const Qrbsvc_ogl::TTFTLibrary* before;
  Qrbapp::TQRBAppBase* host;
  Qrbsvc_ogl::TQRBServiceOpenGL service;
  std::unique_ptr<QrbTest::TTFTDrawerTestControl> control;
  // Belongs to the control, not to this struct; it must not be used after the control is gone.
  Qrbtft::ITFTRenderWindow* window = nullptr;
  std::unique_ptr<TTFTControlGLDrawer> drawer;
};

// Sample project, drawer and one view for a single test. A failed step in the setup leaves view
// null instead of crashing, and the tests notice it through their assertions on the controls they
// add.
struct RvwRig {
  // Each step passes a null on: no device gives no scheme, and no scheme gives no view.
  RvwRig() {
    device = sample.AddSampleDevice();
    auto* scheme = device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
    view = scheme ? dynamic_cast<TTFTView*>(scheme->AddView()) : nullptr;
    if (view) view->SetLabel(L"Review");
  }
  // Returns null when there is no view, when AddControl gives nothing, or when the result is not a
  // TTFTControl. Callers assert on the result before they use it. The label is set even when it is
  // empty.
  TTFTControl* Add(std::uint16_t type, TTFTRect rect, const std::wstring& label) {
    auto* control = view ? dynamic_cast<TTFTControl*>(view->AddControl(type, rect, -1)) : nullptr;
    if (control) control->SetLabel(label);
    return control;
  }
  // The project's first colour palette into the drawer.
  void SetFirstPalette() {
    // Without global data or without a palette nothing is called, and the drawer goes on with the
    // colours it already has.
    Mpd_ns::IGlobalData* global = sample.Project()->GetGlobalData();
    Bo_ns::IBOBaseVector* palettes = global ? global->GetColorPalettes() : nullptr;
    if (palettes && palettes->Size() > 0) d.drawer->SetPalette(global, palettes->GetByIndex(0)->GetID());
  }

  // The sample is declared before the drawer, so at the end of a test the drawer is destroyed
  // first, while the project whose views it drew still exists.
  QrbTest::ProtocolMask mask;
  QrbTest::SampleNetDeviceScope sample;
  RvwDrawer d;
  Mpd_ns::IBaseDevice* device = nullptr;
  TTFTView* view = nullptr;
};

// Colours are compared as text so that a failure prints them in hexadecimal. The result has 10
// characters plus the terminator, which fits the 16 bytes.
std::string RvwHex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

}  // namespace

TEST(ReviewFrameColours, EachModeBitPicksItsColourAndTheShadesKeepEachChannel) {
  RvwRig rig;
  TTFTControlGLDrawer& d = *rig.d.drawer;
  // ColorSelect 0xFF996633: R 153, G 102, B 51; x 1.30 gives 199, 133, 66; x 0.70 gives 107, 71, 36.
  // ColorDrop 0xFF64A0C8: x 1.30 gives 130, 208, 255 (capped); x 0.70 gives 70, 112, 140.
  const struct {
    // The columns light and dark are given without alpha. The column alpha repeats the top byte of
    // frame: 196 is 0xC4, expected in the rows whose mode holds 0x200.
    std::uint32_t mode, type, frame, light, dark;
    std::uint8_t alpha;
  } cases[] = {
      {0x002, 1, 0xFF996633u, 0xC78542u, 0x6B4724u, 255},
      {0x2C2, 2, 0xC4996633u, 0xC78542u, 0x6B4724u, 196},  // select before navy, drop and button
      {0x0C0, 2, 0xFF000080u, 0x0000A6u, 0x00005Au, 255},  // navy before drop; R and G stay 0
      {0x080, 2, 0xFF64A0C8u, 0x82D0FFu, 0x46708Cu, 255},  // drop before the button's silver
      {0x000, 2, 0xFFC0C0C0u, 0xFAFAFAu, 0x868686u, 255},
      {0x020, 1, 0xFF808080u, 0xA6A6A6u, 0x5A5A5Au, 255},  // the overlay bit is no colour bit
      {0x200, 14, 0xC4808080u, 0xA6A6A6u, 0x5A5A5Au, 196},
  };
  for (const auto& c : cases) {
    // The call stores its results in the drawer, and the getters below read what the latest call
    // left. The rows can therefore run on one drawer in any order.
    d.SetupFrameColors(c.mode, c.type);
    const std::string what = RvwHex(c.mode) + " type " + std::to_string(c.type);
    EXPECT_EQ(RvwHex(d.GetFrameColor()), RvwHex(c.frame)) << what;
    // The shades are compared by their colour channels alone; the mask cuts off the top byte,
    // about which the test makes no statement.
    EXPECT_EQ(RvwHex(d.GetFrameLight() & 0xFFFFFFu), RvwHex(c.light)) << what;
    EXPECT_EQ(RvwHex(d.GetFrameDark() & 0xFFFFFFu), RvwHex(c.dark)) << what;
    EXPECT_EQ(d.GetAlpha(), c.alpha) << what;
  }
  // Black is shaded as 0x010101 both ways, also for the drop colour of a button.
  Qrbmpgl::TTFTDrawColors black;
  // Default colours leave select and drop at 0. Mode 0x002 then takes black from the select slot
  // and mode 0x080 from the drop slot; plain multiplication would leave both shades at 0.
  d.SetColors(black);
  for (std::uint32_t mode : {0x002u, 0x080u}) {
    d.SetupFrameColors(mode, 2);
    EXPECT_EQ(RvwHex(d.GetFrameColor()), RvwHex(0xFF000000u)) << RvwHex(mode);
    EXPECT_EQ(RvwHex(d.GetFrameLight() & 0xFFFFFFu), RvwHex(0x010101u)) << RvwHex(mode);
    EXPECT_EQ(RvwHex(d.GetFrameDark() & 0xFFFFFFu), RvwHex(0x010101u)) << RvwHex(mode);
  }
}

TEST(ReviewGreyedAndPaletteColours, GreyIsTheMeanOfTheExtremesAtHalfAlphaAndShowZReplacesTheAlpha) {
  // Each result is (largest + smallest channel) >> 1 in all three channels, with the alpha halved
  // and rounded up at .5. For 0x7F102030 that is (0x30 + 0x10) >> 1 = 0x20. For 0xFFFF00FF it is
  // 255 >> 1 = 127, or 0x7F. Alpha 1 gives 0.5 and stays 1, so a barely visible colour does not
  // vanish, while alpha 0 stays 0.
  const struct { std::uint32_t in, out; } greys[] = {
      {0xFF996633u, 0x80666666u},  // (153 + 51) >> 1 = 102; 127.5 rounds to 128
      {0x7F102030u, 0x40202020u},  // 63.5 rounds to 64
      {0xFE010203u, 0x7F020202u},
      {0xFFFF00FFu, 0x807F7F7Fu},
      {0x01000000u, 0x01000000u},
      {0x00FFFFFFu, 0x00FFFFFFu},
  };
  for (const auto& g : greys)
    EXPECT_EQ(RvwHex(TTFTControlGLDrawer::GreyedColor(g.in)), RvwHex(g.out)) << RvwHex(g.in);

  RvwRig rig;
  TTFTControlGLDrawer& d = *rig.d.drawer;
  // No palette is set in this test. Indices 0 and 16 come from the built-in entries, and index 200
  // has no entry and gives the fallback 0xFFFFCCCC. The alpha argument counts only with showZ: 125
  // becomes 0x7D and 20 becomes 0x14 in the top byte.
  const struct { bool showZ; std::uint32_t index; std::uint8_t alpha; std::uint32_t out; } reads[] = {
      {false, 16, 125, 0xFF808080u}, {true, 16, 125, 0x7D808080u}, {true, 16, 255, 0xFF808080u},
      {true, 0, 20, 0x148D9194u},    {false, 200, 255, 0xFFFFCCCCu},
  };
  for (const auto& r : reads) {
    // The flag stays in the drawer between calls, so every row sets it afresh.
    d.SetShowZ(r.showZ);
    EXPECT_EQ(d.GetShowZ(), r.showZ);
    EXPECT_EQ(RvwHex(d.GetPaletteColor(r.index, r.alpha)), RvwHex(r.out))
        << "index " << r.index << " alpha " << int(r.alpha) << " showZ " << r.showZ;
  }
}

TEST(ReviewGreyedAndPaletteColours, TheProjectsPaletteIsDefinedGreyedOnlyInClickOrderModesAndFillsTheCodeSlots) {
  RvwRig rig;
  Mpd_ns::IGlobalData* global = rig.sample.Project()->GetGlobalData();
  ASSERT_NE(global, nullptr);
  Bo_ns::IBOBaseVector* palettes = global->GetColorPalettes();
  ASSERT_TRUE(palettes && palettes->Size() > 0);
  Bo_ns::IBlockObject* palette = palettes->GetByIndex(0);
  Bo_ns::IBOBaseVector* codes = dynamic_cast<Mpd_ns::IColorPalette*>(palette)->GetColorCodes();
  ASSERT_TRUE(codes && codes->Size() > 0);
  auto valueOf = [](Bo_ns::IBlockObject* code) {
    return dynamic_cast<Bo_ns::IQRBPropertyManager*>(code)->GetPropertyUInt32(L"RGBValue");
  };
  // Design modes: only the value-2 and value-4 bits grey the defined colours.
  for (std::uint8_t mode : {1, 2, 4, 8, 6}) {
    // The mode has to be set before SetPalette, because the colours are handed to the window,
    // greyed or not, during that call. Mode 6 covers both greying bits at once.
    rig.d.control->designMode = mode;
    rig.d.drawer->SetPalette(global, palette->GetID());
    const bool greyed = (mode & 6) != 0;
    for (std::uint32_t i = 0; i < codes->Size(); ++i) {
      Bo_ns::IBlockObject* code = codes->GetByIndex(i);
      const std::uint32_t value = valueOf(code);
      // The drawer's own map keeps the plain value in every mode; only the colour defined in the
      // window is greyed.
      EXPECT_EQ(RvwHex(rig.d.drawer->GetPaletteMap().at(code->GetID())), RvwHex(value)) << code->GetID();
      std::uint32_t defined = 0;
      // A failed lookup would leave the variable at 0 and make the comparison below meaningless,
      // so the test stops here.
      ASSERT_TRUE(rig.d.window->GetDefinedColor(code->GetID(), &defined)) << code->GetID();
      EXPECT_EQ(RvwHex(defined), RvwHex(greyed ? TTFTControlGLDrawer::GreyedColor(value) : value))
          << "design mode " << int(mode) << " code " << code->GetID();
    }
  }
  // The two built-in entries stay unless the palette has codes of those IDs.
  if (!codes->GetByID(0)) {
    EXPECT_EQ(rig.d.drawer->GetPaletteMap().at(0), 0xFF8D9194u);
  }
  if (!codes->GetByID(16)) {
    EXPECT_EQ(rig.d.drawer->GetPaletteMap().at(16), 0xFF808080u);
  }
  // The designer's slots: every slot is rewritten, those without a code to 0.
  Qrbmpgl::TTFTDrawColors colors;
  // A mark that is neither 0 nor expected from the table: a slot that FillColorCodeTable skipped
  // would still show it and fail the comparison below.
  for (Qrbmpgl::TTFTColor& slot : colors.codes) slot = 0x123456;
  colors.colors[Qrbmpgl::kTFTColorBG] = 0x654321;
  TTFTControlGLDrawer::FillColorCodeTable(colors, codes);
  for (std::uint32_t id = 0; id < 128; ++id) {
    Bo_ns::IBlockObject* code = codes->GetByID(id);
    // The slots hold 0x00BBGGRR while "RGBValue" is ARGB, so the expected value is converted
    // first. IDs from 0 to 127 have a slot here.
    EXPECT_EQ(colors.codes[id], code ? Qrbpaint_ns::ARGBToColor(valueOf(code)) : 0) << "slot " << id;
  }
  EXPECT_EQ(colors.colors[Qrbmpgl::kTFTColorBG], 0x654321) << "the seven designer colours stay";
}

TEST(ReviewControlDispatch, EachTypeCodeDrawsItsDefaultTextAndAGivenControlsOwnTypeWins) {
  RvwRig rig;
  TTFTControlGLDrawer& d = *rig.d.drawer;
  ASSERT_NE(rig.view, nullptr);
  // DrawControl is called directly in this test, without DrawView. This call provides the view
  // area element that the previews are expected to hang on.
  d.GetViewRoot(rig.view);
  // The first four type codes have no drawing of their own and share the text "TFT Element". Only
  // the up-down, type 14, is drawn with an element of another kind than 1.
  const struct {
    std::uint32_t type;
    const char* text;
    std::uint32_t kind;
  } cases[] = {
      {0, "TFT Element", 1},  {15, "TFT Element", 1}, {34, "TFT Element", 1},
      {255, "TFT Element", 1}, {1, "", 1},            {5, "LM8800 Timer\\(obsolete)", 1},
      {7, "(none)", 1},       {14, "(Updown)", 14},
  };
  for (const auto& c : cases) {
    // Every row uses the same element ID. Without the removal, a type that draws nothing would
    // pass on the element of the row before.
    d.GetElemManager()->RemoveElem(MakeElemID(Qrbmpgl::kTFTItemNoControl, 0));
    d.DrawControl(RvwRect(10, 12, 30, 20), c.type, nullptr, 0x280);
    Qrbtft::ITFTRenderElement* preview = rig.d.Element(Qrbmpgl::kTFTItemNoControl, 0);
    ASSERT_NE(preview, nullptr) << c.type;
    EXPECT_EQ(rig.d.Text(Qrbmpgl::kTFTItemNoControl, 0), c.text) << c.type;
    EXPECT_EQ(preview->GetKind(), c.kind) << c.type;
    EXPECT_EQ(preview->GetX(), 10.0f) << c.type;
    EXPECT_EQ(preview->GetY(), 12.0f) << c.type;
    EXPECT_EQ(preview->GetWidth(), 30.0f) << c.type;
    EXPECT_EQ(preview->GetDepth(), 999.0f) << c.type;
    EXPECT_EQ(preview->GetParent(), rig.d.Element(Qrbmpgl::kTFTItemViewArea, 0)) << c.type;
    // The mode bits given to DrawControl are stored with the element, which is how the other tests
    // read back what DrawView decided.
    EXPECT_EQ(rig.d.Find(Qrbmpgl::kTFTItemNoControl, 0)->GetMode() & 0x280u, 0x280u) << c.type;
  }
  // Type code 6 makes no element and so no frame, also when selected.
  d.GetElemManager()->RemoveElem(MakeElemID(Qrbmpgl::kTFTItemNoControl, 0));
  d.DrawControl(RvwRect(10, 12, 30, 20), 6, nullptr, 0x022);
  // Part 0 is the main element, 5 the overlay and 6 the selection frame; mode 0x022 asks for both
  // additions, but they need a main element to hang on.
  for (std::uint32_t part : {0u, 5u, 6u}) EXPECT_EQ(rig.d.Find(Qrbmpgl::kTFTItemNoControl, part), nullptr) << part;
  // With a control its own type is drawn, whatever code the caller passes.
  TTFTControl* timer = rig.Add(5, RvwRect(20, 40, 80, 35), L"");
  ASSERT_NE(timer, nullptr);
  d.DrawControl(timer->GetRect(0), 6, timer, 0);
  ASSERT_NE(rig.d.Find(timer->GetID(), 0), nullptr) << "type 5 of the control, not the 6 passed";
  EXPECT_EQ(rig.d.Text(timer->GetID(), 0), "LM8800 Timer\\(obsolete)");
  // Controls of the view lie from depth 100 up to below 999, the depth at which previews and the
  // rubber band are drawn.
  EXPECT_GE(rig.d.Element(timer->GetID(), 0)->GetDepth(), 100.0f);
  EXPECT_LT(rig.d.Element(timer->GetID(), 0)->GetDepth(), 999.0f);
}

TEST(ReviewSelectionFrame, TheFrameAndTheOverlayHangOnTheMainElementAndGoWithTheirBits) {
  RvwRig rig;
  TTFTControlGLDrawer& d = *rig.d.drawer;
  TTFTControl* label = rig.Add(1, RvwRect(30, 40, 50, 20), L"Framed");
  ASSERT_NE(label, nullptr);
  d.GetViewRoot(rig.view);
  const std::uint32_t item = label->GetID();
  // Both rounds draw the same control, so the second one also shows that existing frame and
  // overlay elements take the new colour.
  for (bool showZ : {false, true}) {
    d.SetShowZ(showZ);
    d.DrawControl(label->GetRect(0), 1, label, 0x022);
    Qrbtft::ITFTRenderElement* main = rig.d.Element(item, 0);
    Qrbtft::ITFTRenderElement* frame = rig.d.Element(item, 6);
    Qrbtft::ITFTRenderElement* overlay = rig.d.Element(item, 5);
    ASSERT_TRUE(main && frame && overlay) << showZ;
    EXPECT_EQ(rig.d.Find(item, 0)->GetMode() & 0x022u, 0x022u);
    EXPECT_EQ(frame->GetParent(), main);
    EXPECT_EQ(frame->GetKind(), 1000u);
    // Positions are relative to the main element of 50 x 20. The frame stands out by 1 on each
    // side, giving -1, -1 and 52 x 22; the overlay is drawn in by 1, giving 1, 1 and 48 x 18.
    EXPECT_EQ(frame->GetX(), -1.0f);
    EXPECT_EQ(frame->GetY(), -1.0f);
    EXPECT_EQ(frame->GetWidth(), 52.0f);
    EXPECT_EQ(frame->GetHeight(), 22.0f);
    EXPECT_EQ(frame->GetDepth(), -1.0f);
    // With ShowZ the frame is half transparent, alpha 0x80. The overlay further down keeps its
    // alpha 0x40 in both rounds.
    EXPECT_EQ(RvwHex(frame->GetColorFacet()->GetColor(2)), RvwHex(showZ ? 0x80996633u : 0xFF996633u)) << showZ;
    EXPECT_EQ(overlay->GetParent(), main);
    EXPECT_EQ(overlay->GetKind(), 1000u);
    EXPECT_EQ(overlay->GetX(), 1.0f);
    EXPECT_EQ(overlay->GetY(), 1.0f);
    EXPECT_EQ(overlay->GetWidth(), 48.0f);
    EXPECT_EQ(overlay->GetHeight(), 18.0f);
    EXPECT_EQ(overlay->GetDepth(), 2.0f);
    EXPECT_EQ(RvwHex(overlay->GetColorFacet()->GetColor(2)), RvwHex(0x40FF0000u));
  }
  // Each goes with its own bit.
  d.DrawControl(label->GetRect(0), 1, label, 0x020);
  EXPECT_EQ(rig.d.Find(item, 6), nullptr);
  EXPECT_NE(rig.d.Find(item, 5), nullptr);
  d.DrawControl(label->GetRect(0), 1, label, 0x002);
  EXPECT_NE(rig.d.Find(item, 6), nullptr);
  EXPECT_EQ(rig.d.Find(item, 5), nullptr);
  d.DrawControl(label->GetRect(0), 1, label, 0);
  EXPECT_EQ(rig.d.Find(item, 6), nullptr);
  // A control drawn inside a container: offset item, never selected, no frame.
  TTFTControl* container = rig.Add(28, RvwRect(100, 100, 100, 100), L"Box");
  ASSERT_NE(container, nullptr);
  // From here on DrawControl treats what it draws as content of the container, until the context
  // is cleared at the end of the test.
  d.SetSubViewContext(container, d.GetViewRoot(rig.view), 0);
  ASSERT_TRUE(d.HasSubViewContext());
  d.DrawControl(label->GetRect(0), 1, label, 0x022);
  // The container's ID fills the upper 16 bits, so the same label drawn directly and inside a
  // container has two separate elements. For example, container 2 and label 1 give (2 << 16) + 1 =
  // 131073.
  const std::uint32_t inner = (container->GetID() << 16) + item;
  ASSERT_NE(rig.d.Find(inner, 0), nullptr);
  // The caller passed 0x022, but the select bit is dropped inside a container, and with it the
  // frame.
  EXPECT_EQ(rig.d.Find(inner, 0)->GetMode() & 0x002u, 0u);
  EXPECT_EQ(rig.d.Find(inner, 6), nullptr);
  EXPECT_EQ(rig.d.Find(inner, 9), nullptr) << "no position hint inside a container";
  d.ClearSubViewContext();
}

TEST(ReviewSelectionFrame, AnElementIsMarkedMovedOnlyWhenItHasASizeAndTheRectangleDiffers) {
  RvwRig rig;
  TTFTControlGLDrawer& d = *rig.d.drawer;
  TTFTControl* label = rig.Add(1, RvwRect(30, 40, 50, 20), L"Moved");
  ASSERT_NE(label, nullptr);
  d.GetViewRoot(rig.view);
  // A bare element without a size is left alone.
  TGLElemInfo* bare = d.GetElemManager()->CreateElem(MakeElemID(3000, 0), nullptr, 1000, 0);
  ASSERT_NE(bare, nullptr);
  std::uint32_t mode = 0;
  // The size is still 0 x 0, which is the state of an element just created. The rectangle differs,
  // yet no bit is set, so the first drawing of a control does not count as a move.
  d.MarkIfMoved(bare, RvwRect(1, 2, 3, 4), mode);
  EXPECT_EQ(mode, 0u);
  bare->GetElement()->SetPos(1, 2);
  bare->GetElement()->SetSize(3, 4);
  d.MarkIfMoved(bare, RvwRect(1, 2, 3, 4), mode);
  EXPECT_EQ(mode, 0u);
  // Each rectangle differs from 1, 2 with 3 x 4 in exactly one of x, y, width and height, so
  // leaving out one of the four comparisons would fail one row.
  const TTFTRect moved[] = {RvwRect(2, 2, 3, 4), RvwRect(1, 3, 3, 4), RvwRect(1, 2, 4, 4), RvwRect(1, 2, 3, 5)};
  for (const TTFTRect& r : moved) {
    // The mode starts with a bit already set to show that 0x080 is added to it and does not
    // replace it: 0x002 becomes 0x082.
    mode = 0x002;
    d.MarkIfMoved(bare, r, mode);
    EXPECT_EQ(mode, 0x082u) << r.left << "," << r.top << " " << r.right << "," << r.bottom;
  }
  // Through the drawing: first frame and a repeat keep 0x080 clear, a moved control sets it.
  d.DrawControl(label->GetRect(0), 1, label, 0);
  d.DrawControl(label->GetRect(0), 1, label, 0);
  EXPECT_EQ(rig.d.Find(label->GetID(), 0)->GetMode() & 0x080u, 0u);
  // The label itself still stands at x 30. The comparison is made with the element as last drawn,
  // not with the rectangle in the model.
  d.DrawControl(RvwRect(31, 40, 50, 20), 1, label, 0);
  EXPECT_EQ(rig.d.Find(label->GetID(), 0)->GetMode() & 0x080u, 0x080u);
  EXPECT_EQ(rig.d.Element(label->GetID(), 0)->GetX(), 31.0f);
}

TEST(ReviewPositionHint, GuideLinesBoxAndTextOfASelectedControl) {
  RvwRig rig;
  TTFTControlGLDrawer& d = *rig.d.drawer;
  TTFTControl* label = rig.Add(1, RvwRect(10, 20, 30, 40), L"Hinted");
  ASSERT_NE(label, nullptr);
  rig.d.control->selected = {label};
  d.DrawView(rig.view);
  const std::uint32_t item = label->GetID();
  Qrbtft::ITFTRenderElement* area = rig.d.Element(Qrbmpgl::kTFTItemViewArea, 0);
  Qrbtft::ITFTRenderElement* main = rig.d.Element(item, 0);
  ASSERT_TRUE(area && main);
  const struct { std::uint32_t part; float x, y, w, h; } lines[] = {
      {1, 0, 20, 900, 0.3f}, {2, 0, 59.7f, 900, 0.3f}, {3, 10, 0, 0.3f, 900}, {4, 39.7f, 0, 0.3f, 900}};
  for (const auto& l : lines) {
    Qrbtft::ITFTRenderElement* line = rig.d.Element(item, l.part);
    ASSERT_NE(line, nullptr) << l.part;
    // The lines carry the control's item ID but are children of the view area, so their
    // coordinates count from the view's corner and not from the control's.
    EXPECT_EQ(line->GetParent(), area) << l.part;
    EXPECT_EQ(line->GetKind(), 1000u) << l.part;
    EXPECT_FLOAT_EQ(line->GetX(), l.x) << l.part;
    EXPECT_FLOAT_EQ(line->GetY(), l.y) << l.part;
    EXPECT_FLOAT_EQ(line->GetWidth(), l.w) << l.part;
    EXPECT_FLOAT_EQ(line->GetHeight(), l.h) << l.part;
    EXPECT_EQ(line->GetDepth(), 1000.0f) << l.part;
  }
  Qrbtft::ITFTRenderElement* box = rig.d.Element(item, 8);
  Qrbtft::ITFTRenderElement* text = rig.d.Element(item, 9);
  ASSERT_TRUE(box && text);
  // The box is a child of the main element and covers it from 0, 0. The text is in turn a child of
  // the box and sits at half its size: 30 / 2 = 15 and 40 / 2 = 20.
  EXPECT_EQ(box->GetParent(), main);
  EXPECT_EQ(box->GetX(), 0.0f);
  EXPECT_EQ(box->GetWidth(), 30.0f);
  EXPECT_EQ(box->GetHeight(), 40.0f);
  EXPECT_EQ(box->GetDepth(), 1000.0f);
  EXPECT_EQ(text->GetParent(), box);
  EXPECT_EQ(text->GetKind(), 1001u);
  EXPECT_EQ(text->GetX(), 15.0f);
  EXPECT_EQ(text->GetY(), 20.0f);
  EXPECT_EQ(text->GetTextFacet()->GetAlign(), 4u);
  EXPECT_EQ(text->GetTextFacet()->GetFontSize(), 9u);
  EXPECT_EQ(std::string(text->GetTextFacet()->GetText()), "Pos.: 10 x 20\\Size: 30 x 40");
  // Moved, the hint follows on the next frame.
  label->SetPosition(12, 25);
  // Position and text are taken from the model anew on each drawing; the size part of the text
  // stays because only the position changed.
  d.DrawView(rig.view);
  EXPECT_EQ(rig.d.Text(item, 9), "Pos.: 12 x 25\\Size: 30 x 40");
  EXPECT_FLOAT_EQ(rig.d.Element(item, 1)->GetY(), 25.0f);
}

TEST(ReviewClickOrderBadge, TheDiscSitsInTheTopRightCornerAndTheTextInItsMiddle) {
  RvwRig rig;
  TTFTControlGLDrawer& d = *rig.d.drawer;
  d.GetViewRoot(rig.view);
  // The diameter dd is the smaller side, but at least 4: 30 x 40 gives 30, 40 x 12 gives 12, and 3
  // x 2 gives 4 instead of 2. In that last case the disc begins at 3 - 4 = -1, to the left of the
  // control.
  const struct { std::int32_t w, h; float dd; } sizes[] = {{30, 40, 30}, {40, 12, 12}, {3, 2, 4}, {6, 5, 5}};
  std::int32_t x = 0;
  for (const auto& s : sizes) {
    TTFTControl* label = rig.Add(1, RvwRect(x, 100, 10, 10), L"");
    ASSERT_NE(label, nullptr);
    x += 45;
    // The label was added as 10 x 10 and is drawn with the size of the row; the badge follows the
    // rectangle that is passed. The step of 45 keeps the labels apart, as the widest row is 40.
    d.DrawControl(RvwRect(label->GetRect(0).left, 100, s.w, s.h), 1, label, 0x400);
    Qrbtft::ITFTRenderElement* main = rig.d.Element(label->GetID(), 0);
    Qrbtft::ITFTRenderElement* disc = rig.d.Element(label->GetID(), 10);
    Qrbtft::ITFTRenderElement* text = rig.d.Element(label->GetID(), 11);
    ASSERT_TRUE(main && disc && text) << s.w << "x" << s.h;
    const std::string what = std::to_string(s.w) + "x" + std::to_string(s.h);
    EXPECT_EQ(disc->GetParent(), main) << what;
    EXPECT_EQ(disc->GetKind(), 1000u) << what;
    EXPECT_FLOAT_EQ(disc->GetX(), s.w - s.dd) << what;
    EXPECT_FLOAT_EQ(disc->GetY(), 0.0f) << what;
    EXPECT_FLOAT_EQ(disc->GetWidth(), s.dd) << what;
    EXPECT_FLOAT_EQ(disc->GetHeight(), s.dd) << what;
    // A radius of half the side turns the square element into a disc.
    EXPECT_FLOAT_EQ(disc->GetShapeFacet()->GetRadius(), s.dd * 0.5f) << what;
    EXPECT_EQ(disc->GetDepth(), 1.0f) << what;
    EXPECT_EQ(RvwHex(disc->GetColorFacet()->GetColor(2)), RvwHex(0xFFFF0000u)) << what;
    EXPECT_EQ(text->GetParent(), main) << what;
    EXPECT_EQ(text->GetKind(), 1001u) << what;
    EXPECT_FLOAT_EQ(text->GetX(), s.w - s.dd * 0.5f) << what;
    EXPECT_FLOAT_EQ(text->GetY(), s.dd * 0.5f) << what;
    EXPECT_EQ(text->GetTextFacet()->GetAlign(), 4u) << what;
    EXPECT_EQ(text->GetTextFacet()->GetFontSize(), 9u) << what;
    EXPECT_EQ(text->GetDepth(), 2.0f) << what;
    // Bit 0x400 is forced here by the direct call. The label has no place in the click order, so
    // the badge shows a dash instead of a number.
    EXPECT_EQ(std::string(text->GetTextFacet()->GetText()), "-") << what;
    EXPECT_EQ(RvwHex(text->GetColorFacet()->GetColor(4)), RvwHex(0xFF000000u)) << what;
  }
  // In click-order mode the sample's labels take no part in the order: no badge, greyed colours.
  TTFTControl* plain = rig.Add(1, RvwRect(10, 10, 40, 20), L"Plain");
  ASSERT_NE(plain, nullptr);
  rig.d.control->designMode = 2;
  // DrawView chooses the mode bits itself, unlike the direct calls above, and leaves 0x400 out for
  // this label.
  d.DrawView(rig.view);
  EXPECT_TRUE(d.IsGreyed());
  ASSERT_NE(rig.d.Find(plain->GetID(), 0), nullptr);
  EXPECT_EQ(rig.d.Find(plain->GetID(), 0)->GetMode() & 0x400u, 0u);
  EXPECT_EQ(rig.d.Find(plain->GetID(), 10), nullptr);
  // GetPaletteColor gives the plain colour even while the drawer is greyed, so the expected value
  // is greyed here by hand.
  EXPECT_EQ(RvwHex(rig.d.Element(plain->GetID(), 0)->GetColorFacet()->GetColor(2)),
            RvwHex(TTFTControlGLDrawer::GreyedColor(d.GetPaletteColor(24, 255))));
  rig.d.control->designMode = 1;
  // Greying follows the design mode at each drawing; the element that was grey a moment ago gets
  // its plain colour back.
  d.DrawView(rig.view);
  EXPECT_FALSE(d.IsGreyed());
  EXPECT_EQ(RvwHex(rig.d.Element(plain->GetID(), 0)->GetColorFacet()->GetColor(2)),
            RvwHex(d.GetPaletteColor(24, 255)));
}

TEST(ReviewRubberBand, TheBandIsNormalisedWithFourEdgeLinesAndGoesWhenTrackingEnds) {
  RvwRig rig;
  TTFTControlGLDrawer& d = *rig.d.drawer;
  ASSERT_NE(rig.Add(1, RvwRect(5, 5, 20, 10), L"Under"), nullptr);
  rig.d.control->tracking = true;
  // Left is greater than right here, as after dragging to the left. Normalised, the band starts at
  // x 20 with width 60 - 20 = 40 and height 75 - 15 = 60.
  rig.d.control->band = TTFTRect{60, 15, 20, 75};  // right to left, top to bottom
  d.DrawView(rig.view);
  Qrbtft::ITFTRenderElement* band = rig.d.Element(Qrbmpgl::kTFTItemRubberBand, 0);
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->GetKind(), 1u);
  EXPECT_EQ(band->GetParent(), rig.d.Element(Qrbmpgl::kTFTItemViewArea, 0));
  EXPECT_EQ(band->GetX(), 20.0f);
  EXPECT_EQ(band->GetY(), 15.0f);
  EXPECT_EQ(band->GetWidth(), 40.0f);
  EXPECT_EQ(band->GetHeight(), 60.0f);
  EXPECT_EQ(band->GetDepth(), 999.0f);
  EXPECT_EQ(RvwHex(band->GetColorFacet()->GetColor(2)), RvwHex(0x806FC0FFu));
  EXPECT_EQ(RvwHex(band->GetColorFacet()->GetColor(4)), RvwHex(0xFF000000u));
  EXPECT_EQ(band->GetTextFacet()->GetFontSize(), 9u);
  EXPECT_EQ(band->GetTextFacet()->GetLayout(), 0u);
  EXPECT_EQ(band->GetShapeFacet()->GetRadius(), 0.0f);
  EXPECT_TRUE(band->GetColorEnableFacet()->GetFlag());
  // The edges are children of the band, so they count from its corner: top, right, left, bottom.
  // Right and bottom lie inside by their thickness, at 40 - 0.3 = 39.7 and 60 - 0.3 = 59.7.
  const struct { std::uint32_t part; float x, y, w, h; } edges[] = {
      {1, 0, 0, 40, 0.3f}, {2, 39.7f, 0, 0.3f, 60}, {3, 0, 0, 0.3f, 60}, {4, 0, 59.7f, 40, 0.3f}};
  for (const auto& e : edges) {
    Qrbtft::ITFTRenderElement* edge = rig.d.Element(Qrbmpgl::kTFTItemRubberBand, e.part);
    ASSERT_NE(edge, nullptr) << e.part;
    EXPECT_EQ(edge->GetParent(), band) << e.part;
    EXPECT_EQ(edge->GetKind(), 1000u) << e.part;
    EXPECT_FLOAT_EQ(edge->GetX(), e.x) << e.part;
    EXPECT_FLOAT_EQ(edge->GetY(), e.y) << e.part;
    EXPECT_FLOAT_EQ(edge->GetWidth(), e.w) << e.part;
    EXPECT_FLOAT_EQ(edge->GetHeight(), e.h) << e.part;
    EXPECT_EQ(edge->GetDepth(), 1000.0f) << e.part;
    EXPECT_EQ(RvwHex(edge->GetColorFacet()->GetColor(2)), RvwHex(0xC04080FFu)) << e.part;
  }
  // Dragged on, the same elements follow.
  rig.d.control->band = TTFTRect{10, 10, 30, 20};
  {
    // The recording covers just the drawing inside this block. No CreateElement call in it means
    // that the five elements were changed in place and not made again on each mouse move.
    QrbTest::TFTCallRecording again(rig.d.window);
    d.DrawView(rig.view);
    EXPECT_EQ(again.Count("CreateElement"), 0u);
  }
  EXPECT_EQ(rig.d.Element(Qrbmpgl::kTFTItemRubberBand, 0)->GetWidth(), 20.0f);
  // The new width is 30 - 10 = 20, so the right edge moves to 20 - 0.3 = 19.7.
  EXPECT_FLOAT_EQ(rig.d.Element(Qrbmpgl::kTFTItemRubberBand, 2)->GetX(), 19.7f);
  rig.d.control->tracking = false;
  d.DrawView(rig.view);
  for (std::uint32_t part = 0; part <= 4; ++part) EXPECT_EQ(rig.d.Find(Qrbmpgl::kTFTItemRubberBand, part), nullptr);
}

TEST(ReviewViewItems, SelectionClicksMovesResizesAndGroupsOfTheViewsControls) {
  RvwRig rig;
  TTFTControlGLDrawer& d = *rig.d.drawer;
  TTFTControl* a = rig.Add(1, RvwRect(10, 10, 30, 20), L"A");
  TTFTControl* b = rig.Add(7, RvwRect(50, 10, 30, 20), L"B");
  TTFTControl* c = rig.Add(14, RvwRect(90, 10, 20, 20), L"C");
  ASSERT_TRUE(a && b && c);
  // Two selected after a click: both 0x282, the unselected one 0; the click is used up.
  rig.d.control->selected = {a, b};
  // The flag works once: DrawView adds 0x280 to the mode of the selected controls and clears it.
  // The next drawing leaves just the select bit 0x002.
  rig.d.control->GetRenderer()->SetRenderFlag(Qrbmpgl::kTFTRenderFlagClicked, true);
  d.DrawView(rig.view);
  EXPECT_EQ(RvwHex(rig.d.Find(a->GetID(), 0)->GetMode() & 0x282u), RvwHex(0x282u));
  EXPECT_EQ(RvwHex(rig.d.Find(b->GetID(), 0)->GetMode() & 0x282u), RvwHex(0x282u));
  EXPECT_EQ(RvwHex(rig.d.Find(c->GetID(), 0)->GetMode() & 0x282u), RvwHex(0u));
  EXPECT_FALSE(rig.d.control->GetRenderer()->HasRenderFlag(Qrbmpgl::kTFTRenderFlagClicked));
  d.DrawView(rig.view);
  EXPECT_EQ(RvwHex(rig.d.Find(a->GetID(), 0)->GetMode() & 0x282u), RvwHex(0x002u));
  // The selection is emptied so that the bits checked during the drags below can come from the
  // drag alone.
  rig.d.control->selected.clear();
  d.DrawView(rig.view);
  // A resize draws the dragged control larger; its model keeps its size; another is untouched.
  rig.d.control->dragging = true;
  // Kind 5 is a resize. In it dropW and dropH are changes, not sizes: 30 - 4 = 26 and 20 + 6 = 26.
  // The drop point at 200, 200 does not shift the control, whose x stays 10.
  rig.d.control->drag.kind = 5;
  rig.d.control->drag.sources = {{a->AsEO(), nullptr, nullptr}};
  rig.d.control->drag.dropPoint = {200, 200};
  rig.d.control->drag.dropW = -4;
  rig.d.control->drag.dropH = 6;
  d.DrawView(rig.view);
  EXPECT_EQ(rig.d.Element(a->GetID(), 0)->GetWidth(), 26.0f);
  EXPECT_EQ(rig.d.Element(a->GetID(), 0)->GetHeight(), 26.0f);
  EXPECT_EQ(rig.d.Element(a->GetID(), 0)->GetX(), 10.0f);
  // The model still ends at 10 + 30 = 40; the new size exists only in the drawing while the drag
  // runs.
  EXPECT_EQ(a->GetRect(0).right, 40);
  EXPECT_EQ(rig.d.Element(b->GetID(), 0)->GetWidth(), 30.0f);
  EXPECT_EQ(RvwHex(rig.d.Find(a->GetID(), 0)->GetMode() & 0x280u), RvwHex(0x280u));
  EXPECT_EQ(RvwHex(rig.d.Find(b->GetID(), 0)->GetMode() & 0x280u), RvwHex(0u));
  // A move marks the dragged one without changing its size.
  rig.d.control->drag.kind = 4;
  rig.d.control->drag.sources = {{c->AsEO(), nullptr, nullptr}};
  d.DrawView(rig.view);
  EXPECT_EQ(RvwHex(rig.d.Find(c->GetID(), 0)->GetMode() & 0x280u), RvwHex(0x280u));
  EXPECT_EQ(rig.d.Element(c->GetID(), 0)->GetWidth(), 20.0f);
  EXPECT_EQ(rig.d.Element(a->GetID(), 0)->GetWidth(), 30.0f);
  rig.d.control->dragging = false;
  // Groups: the mask 0 of group 255 hides nothing; a shared bit hides, and drawing comes back.
  a->SetPropertyUInt32(L"DisplayGroupFilter", 0xFFFFFFFEu);
  b->SetPropertyUInt32(L"DisplayGroupFilter", 1u << 5);
  c->SetPropertyUInt32(L"DisplayGroupFilter", 0);
  // A control is hidden when its filter has the bit of the previewed group. A has every bit but 0,
  // so it shows in group 0 and is hidden in 3 and 5. B has bit 5 alone, and C has none. Group 37
  // acts like 5, as 37 - 32 = 5. Group 255 hides nothing, although A also has bit 31.
  const struct { std::uint32_t group; bool a, b, c; } groups[] = {
      {255, true, true, true}, {5, false, false, true}, {37, false, false, true}, {0, true, true, true},
      {3, false, true, true}};
  for (const auto& g : groups) {
    d.SetPreviewGroup(g.group);
    d.DrawView(rig.view);
    EXPECT_EQ(rig.d.Find(a->GetID(), 0) != nullptr, g.a) << "group " << g.group;
    EXPECT_EQ(rig.d.Find(b->GetID(), 0) != nullptr, g.b) << "group " << g.group;
    EXPECT_EQ(rig.d.Find(c->GetID(), 0) != nullptr, g.c) << "group " << g.group;
  }
}

TEST(ReviewViewItems, AControlJustAddedFromTheSampleTypesIsDrawnInEveryGroupPreview) {
  RvwRig rig;
  TTFTControlGLDrawer& d = *rig.d.drawer;
  TTFTControl* label = rig.Add(1, RvwRect(10, 10, 30, 20), L"Fresh");
  ASSERT_NE(label, nullptr);
  // The sample's element types give "DisplayGroupFilter" the value 0: hidden in no group.
  EXPECT_EQ(RvwHex(label->GetPropertyUInt32(L"DisplayGroupFilter")), RvwHex(0u));
  // A filter of 0 shares no bit with any group, whichever is previewed; 255 is the value that
  // switches the preview off.
  for (std::uint32_t group : {255u, 0u, 3u, 30u}) {
    d.SetPreviewGroup(group);
    d.DrawView(rig.view);
    EXPECT_NE(rig.d.Find(label->GetID(), 0), nullptr) << "group " << group;
  }
}

TEST(ReviewInsertPreview, TheDropDrawsThePreviewOfWhatItWouldInsert) {
  RvwRig rig;
  TTFTControlGLDrawer& d = *rig.d.drawer;
  TTFTControl* button = rig.Add(2, RvwRect(10, 10, 40, 20), L"Btn");
  TTFTControl* label = rig.Add(1, RvwRect(100, 10, 40, 20), L"Lbl");
  TTFTControl* updown = rig.Add(14, RvwRect(160, 10, 20, 20), L"UD");
  ASSERT_TRUE(button && label && updown);
  Bo_ns::TItemIDProvider keyFunction(9, nullptr, &Mpd_ns::IDSchemeKeyFunction);
  Mpd_ns::TLogicID logic;
  Mpd_ns::TLogicID secondLogic;
  // One drag over the view and the preview it should give. templateType counts only together with
  // withTemplate, and elementKind only when text is not null.
  struct Case {
    const char* what;
    std::uint32_t kind;
    bool withTemplate;
    std::uint16_t templateType;
    // Each source has three pointers, of which these rows fill one: a placed control, an item ID
    // provider such as the key function, or a logic ID.
    std::vector<Qrbmpgl::TTFTDragSource> sources;
    Mpd_ns::TTFTPoint drop;
    const char* text;  // null: no preview
    std::uint32_t elementKind;
  };
  // The drop point decides what lies underneath: the button covers x 10 to 50, the label 100 to
  // 140 and the up-down 160 to 180, each with y 10 to 30. So 105, 15 hits the label, and 200, 200
  // hits nothing. Kind 4 serves for moved controls and for dropped IDs alike, so the sources and
  // the target, not the kind, settle whether a preview appears.
  const Case cases[] = {
      {"new display from the list", 1, true, 7, {}, {200, 150}, "(none)", 1},
      {"new label onto the label", 1, true, 1, {}, {105, 15}, "", 1},
      {"key function onto the label", 4, false, 0, {{nullptr, &keyFunction, nullptr}}, {105, 15}, "Button", 2},
      {"key function onto the button", 4, false, 0, {{nullptr, &keyFunction, nullptr}}, {15, 15}, nullptr, 0},
      {"logic ID onto the up-down", 4, false, 0, {{nullptr, nullptr, &logic}}, {165, 15}, "", 1},
      {"logic ID onto empty space", 4, false, 0, {{nullptr, nullptr, &logic}}, {200, 200}, "", 1},
      {"logic ID onto the label", 4, false, 0, {{nullptr, nullptr, &logic}}, {105, 15}, nullptr, 0},
      {"two logic IDs", 4, false, 0, {{nullptr, nullptr, &logic}, {nullptr, nullptr, &secondLogic}}, {200, 200}, nullptr, 0},
      {"a moved control", 4, false, 0, {{label->AsEO(), nullptr, nullptr}}, {200, 200}, nullptr, 0},
  };
  for (const Case& c : cases) {
    rig.d.control->dragging = true;
    // A fresh drag description for every row, so that no template or source of the row before is
    // left in it.
    rig.d.control->drag = Qrbmpgl::TTFTDragInfo();
    rig.d.control->drag.kind = c.kind;
    rig.d.control->drag.hasTemplate = c.withTemplate;
    rig.d.control->drag.templateType = c.templateType;
    rig.d.control->drag.sources = c.sources;
    rig.d.control->drag.dropPoint = c.drop;
    // The corner is kept different from the drop point on purpose: the point finds the target,
    // dropX and dropY place the preview. A drop at 200, 150 puts the preview at 198, 147. Here
    // dropW and dropH are the full size, unlike in a resize.
    rig.d.control->drag.dropX = c.drop.x - 2;
    rig.d.control->drag.dropY = c.drop.y - 3;
    rig.d.control->drag.dropW = 24;
    rig.d.control->drag.dropH = 14;
    // Removed before each drawing so that a preview found afterwards was made by this row.
    d.GetElemManager()->RemoveElem(MakeElemID(Qrbmpgl::kTFTItemNoControl, 0));
    d.DrawView(rig.view);
    Qrbtft::ITFTRenderElement* preview = rig.d.Element(Qrbmpgl::kTFTItemNoControl, 0);
    EXPECT_EQ(preview != nullptr, c.text != nullptr) << c.what;
    // Rows without a preview end here; so does a row whose preview is missing, after the failure
    // above has been recorded.
    if (!preview || !c.text) continue;
    EXPECT_EQ(rig.d.Text(Qrbmpgl::kTFTItemNoControl, 0), c.text) << c.what;
    EXPECT_EQ(preview->GetKind(), c.elementKind) << c.what;
    EXPECT_EQ(preview->GetX(), float(c.drop.x - 2)) << c.what;
    EXPECT_EQ(preview->GetY(), float(c.drop.y - 3)) << c.what;
    EXPECT_EQ(preview->GetWidth(), 24.0f) << c.what;
    EXPECT_EQ(preview->GetHeight(), 14.0f) << c.what;
    EXPECT_EQ(preview->GetDepth(), 999.0f) << c.what;
    EXPECT_EQ(rig.d.Find(Qrbmpgl::kTFTItemNoControl, 0)->GetMode() & 0x280u, 0x280u) << c.what;
  }
  // The drag ends: the preview goes.
  rig.d.control->dragging = false;
  d.DrawView(rig.view);
  for (std::uint32_t part = 0; part <= 4; ++part) EXPECT_EQ(rig.d.Find(Qrbmpgl::kTFTItemNoControl, part), nullptr);
}

TEST(ReviewViewBackground, TheRootTheAreaAndTheHintsOfNoViewAndOfAnEmptyView) {
  RvwRig rig;
  TTFTControlGLDrawer& d = *rig.d.drawer;
  // Drawing without a view counts as success. Root and area then take a size of 250 x 250, and a
  // hint is drawn on the area.
  EXPECT_TRUE(d.DrawView(nullptr));
  Qrbtft::ITFTRenderElement* root = rig.d.Element(Qrbmpgl::kTFTItemDisplayRoot, 0);
  Qrbtft::ITFTRenderElement* area = rig.d.Element(Qrbmpgl::kTFTItemViewArea, 0);
  ASSERT_TRUE(root && area);
  EXPECT_EQ(root->GetKind(), 1000u);
  EXPECT_EQ(root->GetParent(), rig.d.window->GetRootElement());
  EXPECT_EQ(root->GetWidth(), 250.0f);
  EXPECT_EQ(root->GetHeight(), 250.0f);
  EXPECT_EQ(root->GetDepth(), 0.0f);
  EXPECT_EQ(RvwHex(root->GetColorFacet()->GetColor(2)), RvwHex(0xFF808080u));
  EXPECT_EQ(area->GetParent(), root);
  EXPECT_EQ(area->GetKind(), 1000u);
  EXPECT_EQ(area->GetDepth(), 1.0f);
  EXPECT_EQ(area->GetWidth(), 250.0f);
  EXPECT_EQ(area->GetHeight(), 250.0f);
  Qrbtft::ITFTRenderElement* hint = rig.d.Element(Qrbmpgl::kTFTItemHint, 0);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->GetParent(), area);
  EXPECT_EQ(rig.d.Text(Qrbmpgl::kTFTItemHint, 0),
            "No TFT View selected. Please add or select one using the list control on the left side.");
  EXPECT_EQ(hint->GetTextFacet()->GetFontSize(), 9u);
  EXPECT_EQ(RvwHex(hint->GetColorFacet()->GetColor(4)), RvwHex(0xFF000000u));
  // The view: the area takes its size and the palette's index 16 on every call.
  ASSERT_NE(rig.view, nullptr);
  // The palette is set after the first drawing, so the area that already exists has to pick up the
  // new colour on the next call.
  rig.SetFirstPalette();
  d.DrawView(rig.view);
  // The elements are looked up again after DrawView; the pointers from the drawing before are not
  // relied on.
  area = rig.d.Element(Qrbmpgl::kTFTItemViewArea, 0);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(RvwHex(area->GetColorFacet()->GetColor(2)), RvwHex(d.GetPaletteColor(16, 255)));
  EXPECT_EQ(rig.d.Text(Qrbmpgl::kTFTItemHint, 0),
            "This TFT View is empty. Drag elements from the List on the right side and place them here.");
  hint = rig.d.Element(Qrbmpgl::kTFTItemHint, 0);
  EXPECT_FLOAT_EQ(hint->GetX(), area->GetWidth() * 0.5f);
  EXPECT_FLOAT_EQ(hint->GetY(), area->GetHeight() * 0.5f);
  TTFTControl* label = rig.Add(1, RvwRect(10, 10, 30, 20), L"First");
  ASSERT_NE(label, nullptr);
  // One control is enough to make the view non-empty, and the hint goes with the next drawing.
  d.DrawView(rig.view);
  EXPECT_EQ(rig.d.Find(Qrbmpgl::kTFTItemHint, 0), nullptr);
  EXPECT_EQ(rig.d.Find(Qrbmpgl::kTFTItemBackground, 0), nullptr) << "no background picture without \"BGImage\"";
}

TEST(ReviewTextElements, LabelsDisplaysTimersAndUpDownsOfTheSampleTypes) {
  RvwRig rig;
  TTFTControlGLDrawer& d = *rig.d.drawer;
  rig.SetFirstPalette();
  TTFTControl* label = rig.Add(1, RvwRect(10, 10, 40, 20), L"");
  TTFTControl* display = rig.Add(7, RvwRect(60, 10, 40, 20), L"");
  TTFTControl* timer = rig.Add(5, RvwRect(10, 40, 80, 35), L"");
  TTFTControl* updown = rig.Add(14, RvwRect(100, 40, 20, 20), L"");
  ASSERT_TRUE(label && display && timer && updown);
  // The layout is set on the label alone, to a value other than the 0 that the rubber band uses,
  // so a fixed layout would be noticed.
  label->SetPropertyUInt32(L"textlayout", 2);
  d.DrawView(rig.view);
  // The label: an empty own label draws the empty default text, in index 24, radius 1.2,
  // layout from "textlayout", no background.
  Qrbtft::ITFTRenderElement* l = rig.d.Element(label->GetID(), 0);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->GetKind(), 1u);
  EXPECT_EQ(rig.d.Text(label->GetID(), 0), "");
  EXPECT_EQ(RvwHex(l->GetColorFacet()->GetColor(2)), RvwHex(d.GetPaletteColor(24, 255)));
  EXPECT_EQ(RvwHex(l->GetColorFacet()->GetColor(4)), RvwHex(0xFF000000u));
  EXPECT_EQ(l->GetTextFacet()->GetLayout(), 2u) << "\"textlayout\" 2";
  EXPECT_EQ(l->GetTextFacet()->GetFontSize(), 9u);
  EXPECT_FLOAT_EQ(l->GetShapeFacet()->GetRadius(), 1.2f);
  EXPECT_FALSE(l->GetBackgroundFlagFacet()->GetFlag());
  EXPECT_TRUE(l->GetColorEnableFacet()->GetFlag());
  // The automatic display inverts the background flag; without "functionid" its text is empty.
  Qrbtft::ITFTRenderElement* shown = rig.d.Element(display->GetID(), 0);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetKind(), 1u);
  EXPECT_TRUE(shown->GetBackgroundFlagFacet()->GetFlag());
  EXPECT_EQ(rig.d.Text(display->GetID(), 0), "");
  // The timer's fixed text while its label is empty, and the up-down's name and colour.
  EXPECT_EQ(rig.d.Text(timer->GetID(), 0), "LM8800 Timer\\(obsolete)");
  ASSERT_NE(rig.d.Find(updown->GetID(), 0), nullptr);
  EXPECT_EQ(rig.d.Find(updown->GetID(), 0)->GetKind(), 14u);
  EXPECT_EQ(rig.d.Text(updown->GetID(), 0), Platform::ToUtf8(updown->GetName()));
  EXPECT_EQ(RvwHex(rig.d.Element(updown->GetID(), 0)->GetColorFacet()->GetColor(2)),
            RvwHex(d.GetPaletteColor(updown->GetColorIndex(L"__color"), 255)));
  EXPECT_FALSE(rig.d.Element(updown->GetID(), 0)->GetBackgroundFlagFacet()->GetFlag());
  // Named: each shows its name, the timer and the display too.
  for (TTFTControl* control : {label, display, timer, updown}) control->SetLabel(L"Named \u00e4");
  // The same elements are drawn a second time, so this also shows that the texts of existing
  // elements are renewed. The character U+00E4 becomes the two bytes C3 A4.
  d.DrawView(rig.view);
  for (TTFTControl* control : {label, display, timer, updown})
    EXPECT_EQ(rig.d.Text(control->GetID(), 0), Platform::ToUtf8(control->GetName())) << control->GetControlType();
  EXPECT_EQ(rig.d.Text(label->GetID(), 0), "Named \xc3\xa4") << "texts go to the renderer as UTF-8";
  // "ZLevel" gives the alpha of the colours with ShowZ.
  d.SetShowZ(true);
  // Level 0 is opaque, and the higher levels fade: 125, 62, 31. Level 4 gives 20, and level 7
  // gives no less than that. Index 24 on level 1 thus has 0x7D as its top byte.
  const struct { std::uint8_t level, alpha; } levels[] = {{0, 255}, {1, 125}, {2, 62}, {3, 31}, {4, 20}, {7, 20}};
  for (const auto& z : levels) {
    label->SetZLevel(z.level);
    d.DrawView(rig.view);
    EXPECT_EQ(RvwHex(rig.d.Element(label->GetID(), 0)->GetColorFacet()->GetColor(2)),
              RvwHex(d.GetPaletteColor(24, z.alpha)))
        << "ZLevel " << int(z.level);
    EXPECT_EQ(Qrbmpgl::AlphaByZLevel(z.level), z.alpha);
  }
  // Previews without a control: the label's empty text in index 24 at full alpha; the
  // up-down in index 7.
  d.DrawControl(RvwRect(0, 0, 20, 10), 1, nullptr, 0x280);
  EXPECT_EQ(rig.d.Text(Qrbmpgl::kTFTItemNoControl, 0), "");
  EXPECT_EQ(RvwHex(rig.d.Element(Qrbmpgl::kTFTItemNoControl, 0)->GetColorFacet()->GetColor(2)),
            RvwHex(d.GetPaletteColor(24, 255)));
  // The up-down uses the same element ID as the label preview, so the old element is removed
  // before the type changes.
  d.GetElemManager()->RemoveElem(MakeElemID(Qrbmpgl::kTFTItemNoControl, 0));
  d.DrawControl(RvwRect(0, 0, 20, 10), 14, nullptr, 0x280);
  EXPECT_EQ(RvwHex(rig.d.Element(Qrbmpgl::kTFTItemNoControl, 0)->GetColorFacet()->GetColor(2)),
            RvwHex(d.GetPaletteColor(7, 255)));
}

namespace {

// Null for a device without a scheme or without views. The tests call it again after an undo or a
// reopening and do not keep the old pointer.
Mpd_ns::TTFTView* RvwFirstView(Mpd_ns::IBaseDevice* device) {
  auto* scheme = device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
  Bo_ns::IBOBaseVector* views = scheme ? scheme->GetViews() : nullptr;
  return views && views->Size() > 0 ? dynamic_cast<Mpd_ns::TTFTView*>(views->GetByIndex(0)) : nullptr;
}

// Entries that are no IBaseDevice are left out, and a missing project gives an empty list, so
// callers check the size before they index.
std::vector<Mpd_ns::IBaseDevice*> RvwDevices(Mpd_ns::IMPProject* project) {
  std::vector<Mpd_ns::IBaseDevice*> devices;
  Mpd_ns::TMPObjectVec* all = project ? project->GetNetDevices() : nullptr;
  for (std::uint32_t i = 0; all && i < all->Size(); ++i)
    if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(all->GetByIndex(i))) devices.push_back(device);
  return devices;
}

// The view drawn by a fresh drawer with the project's first palette, as the designer draws it.
QImage RvwPicture(Qrbapp::TQRBAppBase& app, Mpd_ns::TTFTView* view) {
  if (!view) return QImage();
  // A new drawer for each picture starts without elements, so nothing from an earlier drawing,
  // such as a moved mark, can get into the picture. Two pictures then differ only if the views do.
  RvwDrawer d(&app);
  if (!d.window) return QImage();
  Mpd_ns::IGlobalData* global = view->GetProject() ? view->GetProject()->GetGlobalData() : nullptr;
  Bo_ns::IBOBaseVector* palettes = global ? global->GetColorPalettes() : nullptr;
  if (palettes && palettes->Size() > 0) d.drawer->SetPalette(global, palettes->GetByIndex(0)->GetID());
  d.drawer->DrawView(view);
  // The picture is taken while the drawer and its window still exist; the image is returned by
  // value and outlives both. A null image stands for a missing view or window.
  return QrbTest::TFTWindowPicture(d.window);
}

}  // namespace

TEST(ReviewTFTViewInTheProgram, TwoSampleDevicesViewsAreDrawnRenamedUndoneSavedAndReopened) {
  // Declared before the application, so that it already listens while the application starts and
  // still does while it is destroyed.
  QrbTest::LogCapture log;
  QrbTest::RunningApp app;
  ASSERT_NE(app.AddNetDevice(), nullptr);
  ASSERT_NE(app.AddNetDevice(), nullptr);
  Bo_ns::TUndoManager* undo = app.Undo();
  ASSERT_NE(undo, nullptr);
  std::vector<Mpd_ns::IBaseDevice*> devices = RvwDevices(app.Project());
  ASSERT_EQ(devices.size(), 2u);
  for (std::size_t n = 0; n < devices.size(); ++n) {
    auto* scheme = dynamic_cast<Mpd_ns::TTFTScheme*>(devices[n]->GetTFTScheme());
    ASSERT_NE(scheme, nullptr);
    // BeginEdit and EndEdit join the view and its six controls into one step. The single Undo
    // further down then takes back the rename and not a part of this setup.
    undo->BeginEdit();
    auto* view = dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView());
    ASSERT_NE(view, nullptr);
    view->SetLabel(L"Review");
    const std::wstring tag = n == 0 ? L"North" : L"South";
    // The order is relied on later: the first entry is the label that gets renamed, and the list
    // of types after reopening follows the same sequence. Only the first label differs between the
    // two devices. The empty labels bring in the default texts of the display and the timer.
    const struct { std::uint16_t type; TTFTRect rect; std::wstring label; } adds[] = {
        {1, RvwRect(5, 5, 110, 30), tag + L" label"}, {1, RvwRect(5, 45, 110, 30), L"Second"},
        {7, RvwRect(125, 5, 110, 30), L"Display"},    {7, RvwRect(125, 45, 110, 30), L""},
        {5, RvwRect(5, 90, 110, 40), L""},             {14, RvwRect(125, 90, 40, 40), L"Gain"}};
    for (const auto& a : adds) {
      auto* control = dynamic_cast<TTFTControl*>(view->AddControl(a.type, a.rect, -1));
      ASSERT_NE(control, nullptr);
      control->SetLabel(a.label);
    }
    undo->EndEdit(L"Add TFT view");
  }
  std::vector<QImage> pictures;
  for (std::size_t n = 0; n < devices.size(); ++n) {
    QImage picture = RvwPicture(app.App(), RvwFirstView(devices[n]));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(900, 900));
    // The files go to the current directory for looking at; the test compares the images in memory
    // and does not check whether saving worked.
    picture.save(QString::fromStdString("review-tft-view-" + std::to_string(n + 1) + ".png"));
    pictures.push_back(picture);
  }
  EXPECT_NE(pictures[0], pictures[1]) << "each view shows its own label";
  // Rename the first label as one step: drawn renamed; undone: drawn as before.
  Mpd_ns::TTFTView* view = RvwFirstView(devices[0]);
  auto* label = dynamic_cast<TTFTControl*>(view->GetControls()->GetByIndex(0));
  ASSERT_NE(label, nullptr);
  undo->BeginEdit();
  // The object is saved before the label changes, since the undo step needs its earlier state.
  undo->SaveObject(label, L"Rename", L"TFT Element", L"");
  label->SetLabel(L"Renamed");
  undo->EndEdit(L"Rename TFT element");
  const QImage renamed = RvwPicture(app.App(), view);
  renamed.save("review-tft-view-renamed.png");
  EXPECT_NE(renamed, pictures[0]);
  undo->Undo();
  // View and label are fetched again after the undo instead of using the pointers from before it.
  view = RvwFirstView(devices[0]);
  ASSERT_NE(view, nullptr);
  label = dynamic_cast<TTFTControl*>(view->GetControls()->GetByIndex(0));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetName(), L"North label");
  EXPECT_EQ(RvwPicture(app.App(), view), pictures[0]) << "the undone rename draws the first picture";
  // Saved and reopened: the same pictures.
  const std::wstring file = Platform::FromUtf8(app.Scratch().Path().string() + "/review-tft.qp9");
  ASSERT_TRUE(app.Manager()->SaveProject(file, false, true));
  // The project is closed before the file is opened, so the pictures below can come only from what
  // was saved. The device, view and label pointers held so far belong to the closed project and
  // are not used again.
  app.Manager()->CloseProject();
  ASSERT_TRUE(app.Manager()->BeginOpenProject(file, Bo_ns::TBlockFilterProgress{}));
  app.Manager()->FinishOpenProject(0);
  // Opening takes two calls, begin and finish; the devices are read after the second one.
  devices = RvwDevices(app.Project());
  ASSERT_EQ(devices.size(), 2u);
  // The control types in the order in which they were added, so a changed order in the file would
  // show up here before the pictures are compared.
  const std::uint32_t types[] = {1, 1, 7, 7, 5, 14};
  for (std::size_t n = 0; n < devices.size(); ++n) {
    Mpd_ns::TTFTView* reopened = RvwFirstView(devices[n]);
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->GetControls()->Size(), 6u);
    for (std::uint32_t i = 0; i < 6; ++i) {
      auto* control = dynamic_cast<TTFTControl*>(reopened->GetControls()->GetByIndex(i));
      ASSERT_NE(control, nullptr);
      EXPECT_EQ(control->GetControlType(), types[i]) << "device " << n + 1 << " control " << i;
    }
    const QImage picture = RvwPicture(app.App(), reopened);
    picture.save(QString::fromStdString("review-tft-view-reopened-" + std::to_string(n + 1) + ".png"));
    // The comparison is exact, pixel by pixel. It works because both pictures come from
    // RvwPicture, with the same window size, colours and first palette.
    EXPECT_EQ(picture, pictures[n]) << "device " << n + 1;
  }
  Qrbinfo_ns::InfoFormatter().Flush();
  std::string errors;
  // All matching lines are gathered so that one failure message lists them together. The text
  // "Exception drawing view" is searched for as well, whatever its level, while the message about
  // the external HWDB is accepted.
  for (const std::wstring& text : log.Texts())
    if ((text.find(L"CRIT  ") != std::wstring::npos || text.find(L"ERROR ") != std::wstring::npos ||
         text.find(L"Exception drawing view") != std::wstring::npos) &&
        text.find(L"Error locating external HWDB") == std::wstring::npos)
      errors += Platform::ToUtf8(text) + "\n";
  EXPECT_TRUE(errors.empty()) << errors;
}
