// The GL drawer of the TFT designer on a real GL renderer window, drawing views of a device of
// the built-in sample database: its colour state, the dispatch by type code, the view drawing
// with selection, drags, insert previews and the rubber band, and the text elements.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBTFTGui/QRBMPGLElemManager.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTControlDrawer.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTDrawerTestSupport.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Global/MPFileRessourceContainer.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/Colors.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBTFT/TFTRender.h"
#include "services/QRBAppBase.h"
#include "services/QRBServiceOpenGL.h"
#include "support/ProtocolLog.h"
#include "support/QtApplicationEnvironment.h"
#include "support/SampleNetDevice.h"

namespace {

using Mpd_ns::TTFTControl;
using Mpd_ns::TTFTRect;
using Mpd_ns::TTFTView;
using Qrbmpgl::MakeElemID;
using Qrbmpgl::TGLElemInfo;
using Qrbmpgl::TTFTControlGLDrawer;

// Registered during static initialisation, so that the Qt application exists before the first test
// runs. GoogleTest takes over the environment and deletes it, hence the plain new.
const auto* const kDrawerEnvironment =
    ::testing::AddGlobalTestEnvironment(new QrbTest::TQtApplicationEnvironment("qrbtftgui_tests"));

// Passed by address to SetTFTLibrary, so it has to live longer than any rig that installs it.
const Qrbsvc_ogl::TTFTLibrary kDrawerTestLibrary{&Qrbtft::SetD3DCompilerDll, &Qrbtft::CreateTFTOffScreen,
                                                 &Qrbtft::DestroyTFTWindow};

// Turns a corner and a size in cells into edges: DrawerRect(10, 20, 30, 40) gives right 40 and
// bottom 60.
TTFTRect DrawerRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  return TTFTRect{left, top, left + width, top + height};
}

// The OpenGL service of an application, the designer stand-in with its GL renderer, a drawer on
// it and a sample device with an empty TFT view.
struct DrawerRig {
  DrawerRig() : before(Qrbsvc_ogl::SetTFTLibrary(&kDrawerTestLibrary)), service(&app) {
    Qrbapp::TQRBAppServiceInfo info;
    info.name = L"QRBSvcOpenGL";
    info.service = &service;
    info.interfaceID = Qrbsvc_ogl::IID_IQRBServiceOpenGL;
    EXPECT_TRUE(app.AddService(info));
    control = std::make_unique<QrbTest::TTFTDrawerTestControl>();
    control->resize(900, 900);
    control->AfterConstruction();
    window = control->Window();
    if (window) window->SetSize(900, 900);
    drawer = std::make_unique<TTFTControlGLDrawer>(control.get(), control->GetRenderer());
    drawer->SetViewportSize(900, 900);
    // Pure red and pure lime are easy to tell from the greys and navy the drawer uses itself. The
    // colours are given with red in the low byte, while the elements hold ARGB, so 0x0000FF shows
    // up as 0xFFFF0000.
    Qrbmpgl::TTFTDrawColors colors;
    colors.colors[Qrbmpgl::kTFTColorSelect] = 0x0000FF;  // red
    colors.colors[Qrbmpgl::kTFTColorDrop] = 0x00FF00;    // lime
    drawer->SetColors(colors);
    device = sample.AddSampleDevice();
    auto* scheme = device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
    view = scheme ? dynamic_cast<TTFTView*>(scheme->AddView()) : nullptr;
    if (view) view->SetLabel(L"Main");
  }
  ~DrawerRig() {
    drawer.reset();
    control.reset();
    Qrbsvc_ogl::SetTFTLibrary(before);
  }
  DrawerRig(const DrawerRig&) = delete;
  DrawerRig& operator=(const DrawerRig&) = delete;

  // Needs an existing view. The element goes into the data alone; nothing is drawn until the test
  // calls DrawView or DrawControl.
  TTFTControl* Add(std::uint16_t type, TTFTRect rect) {
    return dynamic_cast<TTFTControl*>(view->AddControl(type, rect, -1));
  }
  static std::uint32_t ItemOf(TTFTControl* control) { return control->GetID(); }
  // Drawn elements are registered under a pair of item and part. The item is the ID of the control
  // or one of the drawer's own numbers from 4096 on, and part 0 is the main element.
  TGLElemInfo* Find(std::uint32_t item, std::uint32_t part) {
    return drawer->GetElemManager()->FindElem(MakeElemID(item, part));
  }
  // Null stands for a part that isn't registered, which many tests use to show that something was
  // not drawn.
  Qrbtft::ITFTRenderElement* Element(std::uint32_t item, std::uint32_t part) {
    TGLElemInfo* info = Find(item, part);
    return info ? info->GetElement() : nullptr;
  }
  std::string Text(std::uint32_t item, std::uint32_t part) {
    Qrbtft::ITFTRenderElement* element = Element(item, part);
    return element && element->GetTextFacet() ? element->GetTextFacet()->GetText() : std::string("<none>");
  }

  // The application stands before the service that takes its address, and the former table before
  // the service too, since its initialiser does the swap.
  QrbTest::ProtocolMask mask;
  QrbTest::SampleNetDeviceScope sample;
  Qrbapp::TQRBAppBase app;
  const Qrbsvc_ogl::TTFTLibrary* before;
  Qrbsvc_ogl::TQRBServiceOpenGL service;
  std::unique_ptr<QrbTest::TTFTDrawerTestControl> control;
  Qrbtft::ITFTRenderWindow* window = nullptr;
  std::unique_ptr<TTFTControlGLDrawer> drawer;
  Mpd_ns::IBaseDevice* device = nullptr;
  TTFTView* view = nullptr;
};

}  // namespace

// Checks the state a drawer has before any view or palette was given to it, and how its simple
// settings are stored.
TEST(TFTControlDrawer, TheSharedStateStartsWithTheGreysAndTheCellsAndMapsGroupsToMasks) {
  DrawerRig rig;
  ASSERT_NE(rig.window, nullptr);
  ASSERT_NE(rig.drawer->GetElemManager(), nullptr);
  TTFTControlGLDrawer& d = *rig.drawer;
  EXPECT_EQ(d.GetPaletteMap().at(0), 0xFF8D9194u);
  EXPECT_EQ(d.GetPaletteMap().at(16), 0xFF808080u);
  EXPECT_EQ(d.GetCellWidth(), 4);
  EXPECT_EQ(d.GetCellHeight(), 4);
  EXPECT_EQ(d.GetCellThird(), 5);
  // Group 255 means no group and gives an empty mask. Any other number selects the bit group
  // modulo 32: 35 gives bit 3, and 31 is the highest bit.
  const struct { std::uint32_t group, mask; } groups[] = {{255, 0}, {0, 1}, {35, 1u << 3}, {31, 1u << 31}};
  for (const auto& g : groups) {
    d.SetPreviewGroup(g.group);
    EXPECT_EQ(d.GetPreviewGroupMask(), g.mask) << g.group;
  }
  // SetZoomFixed changes the float value alone, so the double stays at 1.0, whereas SetZoom
  // carries the new value over to the double as well.
  d.SetZoomFixed(1.5f);
  EXPECT_EQ(d.GetZoom(), 1.5f);
  EXPECT_EQ(d.GetZoomDouble(), 1.0);
  d.SetZoom(0.5f);
  EXPECT_EQ(d.GetZoomDouble(), 0.5);
  // GetPaintMode hands out a pointer into the drawer, so a write through it changes the mode just
  // as SetPaintMode does.
  d.SetPaintMode(1);
  EXPECT_EQ(*d.GetPaintMode(), 1);
  *d.GetPaintMode() = 0;
  EXPECT_EQ(*d.GetPaintMode(), 0);
}

// Several mode bits can be set at once, so the table fixes which one wins: 0x002 before 0x040, and
// that before 0x080.
TEST(TFTControlDrawer, FrameColoursAndTheirShadesFollowTheModeBitsInOrder) {
  DrawerRig rig;
  TTFTControlGLDrawer& d = *rig.drawer;
  // The expected shades fit 1.3 and 0.7 times each channel, rounded and capped at 255. For 0x80
  // that is 128 x 1.3 = 166.4, so 0xA6, and 128 x 0.7 = 89.6, so 0x5A. Bit 0x200 lowers the alpha
  // of the frame colour to 196 = 0xC4, but both shades stay opaque.
  const struct {
    std::uint32_t mode, type, frame, light, dark;
    std::uint8_t alpha;
  } cases[] = {
      {0x002, 1, 0xFFFF0000u, 0xFFFF0000u, 0xFFB30000u, 255},        // ColorSelect before all
      {0x0C2, 2, 0xFFFF0000u, 0xFFFF0000u, 0xFFB30000u, 255},
      {0x040, 1, 0xFF000080u, 0xFF0000A6u, 0xFF00005Au, 255},        // navy
      {0x0C0, 2, 0xFF000080u, 0xFF0000A6u, 0xFF00005Au, 255},
      {0x080, 2, 0xFF00FF00u, 0xFF00FF00u, 0xFF00B300u, 255},        // ColorDrop
      {0x000, 2, 0xFFC0C0C0u, 0xFFFAFAFAu, 0xFF868686u, 255},        // silver for a button
      {0x000, 1, 0xFF808080u, 0xFFA6A6A6u, 0xFF5A5A5Au, 255},        // palette 16
      {0x200, 1, 0xC4808080u, 0xFFA6A6A6u, 0xFF5A5A5Au, 196},        // alpha 196
  };
  for (const auto& c : cases) {
    // The call overwrites the frame colour, both shades and the alpha in the drawer, so no reset
    // is needed between the rows.
    d.SetupFrameColors(c.mode, c.type);
    EXPECT_EQ(d.GetFrameColor(), c.frame) << std::hex << c.mode << " " << c.type;
    EXPECT_EQ(d.GetFrameLight(), c.light) << std::hex << c.mode;
    EXPECT_EQ(d.GetFrameDark(), c.dark) << std::hex << c.mode;
    EXPECT_EQ(d.GetAlpha(), c.alpha);
  }
  // Black shades as 0x010101 both ways.
  Qrbmpgl::TTFTDrawColors black;
  black.colors[Qrbmpgl::kTFTColorSelect] = 0;
  d.SetColors(black);
  // Scaling black would leave it black, so it gets a fixed shade of its own, the same for light
  // and dark.
  d.SetupFrameColors(0x002, 1);
  EXPECT_EQ(d.GetFrameColor(), 0xFF000000u);
  EXPECT_EQ(d.GetFrameLight(), 0xFF010101u);
  EXPECT_EQ(d.GetFrameDark(), 0xFF010101u);
}

TEST(TFTControlDrawer, GreyedAndPaletteColours) {
  // The grey fits the middle between the largest and the smallest channel: (255 + 0) / 2 gives 127
  // = 0x7F for red, and (0x20 + 0x60) / 2 = 0x40 for the second row. The alpha is halved and
  // rounded up at one half, so 3 becomes 2 and 0 stays 0.
  const struct { std::uint32_t in, out; } greys[] = {
      {0xFFFF0000u, 0x807F7F7Fu},  // 127.5 rounds away from zero to 128
      {0xFF204060u, 0x80404040u},
      {0x00FFFFFFu, 0x00FFFFFFu},
      {0x01000000u, 0x01000000u},  // alpha 0.5 gives 1
      {0x03102030u, 0x02202020u},
  };
  for (const auto& g : greys) EXPECT_EQ(TTFTControlGLDrawer::GreyedColor(g.in), g.out) << std::hex << g.in;
  DrawerRig rig;
  TTFTControlGLDrawer& d = *rig.drawer;
  // An index that isn't in the map gives the fixed colour 0xFFFFCCCC and not an error.
  EXPECT_EQ(d.GetPaletteColor(99, 255), 0xFFFFCCCCu);
  // Without ShowZ the alpha passed in is ignored; with it, 62 = 0x3E takes the place of the top
  // byte.
  EXPECT_EQ(d.GetPaletteColor(0, 62), 0xFF8D9194u);
  d.SetShowZ(true);
  EXPECT_EQ(d.GetPaletteColor(0, 62), 0x3E8D9194u);
  EXPECT_EQ(d.GetPaletteColor(0, 255), 0xFF8D9194u);
  // A missing entry keeps its own colour.
  EXPECT_EQ(d.GetPaletteColor(99, 62), 0xFFFFCCCCu);
}

// One call of SetPalette has to reach two places, the map inside the drawer and the colours
// defined in the render window, so both are compared with the value stored in the project.
TEST(TFTControlDrawer, ThePaletteOfTheProjectFillsTheMapAndTheWindowsColours) {
  DrawerRig rig;
  Mpd_ns::IGlobalData* global = rig.sample.Project()->GetGlobalData();
  ASSERT_NE(global, nullptr);
  Bo_ns::IBOBaseVector* palettes = global->GetColorPalettes();
  ASSERT_NE(palettes, nullptr);
  ASSERT_GT(palettes->Size(), 0u);
  Bo_ns::IBlockObject* palette = palettes->GetByIndex(0);
  auto* codes = dynamic_cast<Mpd_ns::IColorPalette*>(palette)->GetColorCodes();
  ASSERT_GT(codes->Size(), 0u);
  Bo_ns::IBlockObject* code = codes->GetByIndex(0);
  // The value is read from the project itself, so the test doesn't depend on which colours the
  // sample palette holds.
  const std::uint32_t value = dynamic_cast<Bo_ns::IQRBPropertyManager*>(code)->GetPropertyUInt32(L"RGBValue");
  rig.drawer->SetPalette(global, palette->GetID());
  EXPECT_EQ(rig.drawer->GetPaletteMap().at(code->GetID()), value);
  std::uint32_t defined = 0;
  // The window gives the colour back through the pointer, and its result tells whether that index
  // was defined at all.
  ASSERT_TRUE(rig.window->GetDefinedColor(code->GetID(), &defined));
  EXPECT_EQ(defined, value);
  // Click-order mode defines the greyed colours; an unknown palette changes nothing.
  rig.control->designMode = 4;
  // The palette has to be set again after the change of mode, because the greying is applied while
  // the colours are being defined.
  rig.drawer->SetPalette(global, palette->GetID());
  ASSERT_TRUE(rig.window->GetDefinedColor(code->GetID(), &defined));
  EXPECT_EQ(defined, TTFTControlGLDrawer::GreyedColor(value));
  const auto before = rig.drawer->GetPaletteMap();
  // No palette with this ID is expected, and the map must keep its entries and not be emptied by
  // the failed lookup.
  rig.drawer->SetPalette(global, 0xFFFF);
  EXPECT_EQ(rig.drawer->GetPaletteMap(), before);
  // The colour-code table of the designer: IDs below 128, as screen colours.
  Qrbmpgl::TTFTDrawColors colors;
  // A stale value, planted to show that filling the table clears entries for which the palette has
  // no code.
  colors.codes[127] = 5;
  TTFTControlGLDrawer::FillColorCodeTable(colors, codes);
  EXPECT_EQ(colors.codes[code->GetID()], Qrbpaint_ns::ARGBToColor(value));
  // If the palette does have a code 127, the entry is compared with itself and the check passes
  // without saying anything.
  EXPECT_EQ(colors.codes[127], codes->GetByID(127) ? colors.codes[127] : 0);
}

// Calls DrawControl directly with type codes, so that each drawing operation is reached without
// going through DrawView. Then it checks what a container context changes.
TEST(TFTControlDrawer, TheDispatchDrawsEachTypeCodeByItsOperation) {
  DrawerRig rig;
  TTFTControlGLDrawer& d = *rig.drawer;
  ASSERT_TRUE(rig.view);
  // DrawView, which would normally prepare the root, isn't called here, so the root is requested
  // before the first control is drawn.
  d.GetViewRoot(rig.view);
  // The codes 0, 15, 34 and 200 have no operation of their own here and end in the general element
  // with the text "TFT Element". The kind mostly stays 1, but the button and the up-down have
  // their own.
  const struct {
    std::uint32_t type;
    const char* text;
    std::uint32_t kind;
  } cases[] = {
      {0, "TFT Element", 1},   {15, "TFT Element", 1}, {34, "TFT Element", 1}, {200, "TFT Element", 1},
      {1, "", 1},              {5, "LM8800 Timer\\(obsolete)", 1},             {7, "(none)", 1},
      {14, "(Updown)", 14},    {2, "Button", 2},       {28, "TFT View Container", 1},
  };
  for (const auto& c : cases) {
    // All rows draw into the same item, so the element of the row before is removed first.
    // Otherwise a type that draws nothing would seem to have drawn.
    d.GetElemManager()->RemoveElem(MakeElemID(4102, 0));
    // With a null control the element is registered under the preview item 4102. The mode 0x280
    // joins the bits 0x200 and 0x080.
    d.DrawControl(DrawerRect(10, 10, 30, 20), c.type, nullptr, 0x280);
    ASSERT_NE(rig.Find(4102, 0), nullptr) << c.type;
    EXPECT_EQ(rig.Text(4102, 0), c.text) << c.type;
    EXPECT_EQ(rig.Find(4102, 0)->GetKind(), c.kind) << c.type;
    EXPECT_EQ(rig.Element(4102, 0)->GetDepth(), 999.0f);
    EXPECT_EQ(rig.Find(4102, 0)->GetMode() & 0x280, 0x280u);
  }
  // Type 6 draws no main element and so no frame.
  d.GetElemManager()->RemoveElem(MakeElemID(4102, 0));
  // Mode 0x002 would normally ask for a selection frame, part 6. The frame hangs on the main
  // element, and with none there it must be left out too.
  d.DrawControl(DrawerRect(10, 10, 30, 20), 6, nullptr, 0x002);
  EXPECT_EQ(rig.Find(4102, 0), nullptr);
  EXPECT_EQ(rig.Find(4102, 6), nullptr);
  // Inside a container nothing is selected and no frame is drawn.
  TTFTControl* container = rig.Add(28, DrawerRect(0, 0, 100, 100));
  TTFTControl* label = rig.Add(1, DrawerRect(5, 5, 20, 10));
  ASSERT_TRUE(container && label);
  // While this context is set, drawn controls count as content of the container, until
  // ClearSubViewContext is called.
  d.SetSubViewContext(container, d.GetViewRoot(rig.view), 0);
  d.DrawControl(label->GetRect(0), 1, label, 0x002);
  // The container's ID fills the upper 16 bits and the control's ID the lower ones: container 3
  // and control 5 give 3 x 65536 + 5 = 196613. This keeps the content apart from the same control
  // drawn directly.
  const std::uint32_t inner = (container->GetID() << 16) + label->GetID();
  ASSERT_NE(rig.Find(inner, 0), nullptr);
  // The selection bit was passed in but has to be stripped, because what lies inside a container
  // can't be selected.
  EXPECT_EQ(rig.Find(inner, 0)->GetMode() & 0x002, 0u);
  EXPECT_EQ(rig.Find(inner, 6), nullptr);
  d.ClearSubViewContext();
  EXPECT_FALSE(d.HasSubViewContext());
  // Outside it the selected label gets its frame around it.
  d.DrawControl(label->GetRect(0), 1, label, 0x002);
  Qrbtft::ITFTRenderElement* frame = rig.Element(label->GetID(), 6);
  ASSERT_NE(frame, nullptr);
  // Positions of parts are relative to their main element: starting one cell before it and being
  // two wider, the frame sticks out by one cell on each side.
  EXPECT_EQ(frame->GetX(), -1.0f);
  EXPECT_EQ(frame->GetWidth(), rig.Element(label->GetID(), 0)->GetWidth() + 2);
  EXPECT_EQ(frame->GetColorFacet()->GetColor(2), 0xFFFF0000u);
  EXPECT_EQ(frame->GetDepth(), -1.0f);
  // Without bit 0x002 the frame of the last call is removed. Bit 0x020 brings part 5 instead, in
  // the selection colour with alpha 0x40.
  d.DrawControl(label->GetRect(0), 1, label, 0x020);
  EXPECT_EQ(rig.Find(label->GetID(), 6), nullptr);
  ASSERT_NE(rig.Element(label->GetID(), 5), nullptr);
  EXPECT_EQ(rig.Element(label->GetID(), 5)->GetColorFacet()->GetColor(2), 0x40FF0000u);
}

// The hint is a single item, 4099, whose text changes with the situation and which goes away as
// soon as there is something to show.
TEST(TFTViewDrawing, HintsOfNoViewAndOfAnEmptyViewGoWhenAControlComes) {
  DrawerRig rig;
  TTFTControlGLDrawer& d = *rig.drawer;
  EXPECT_TRUE(d.DrawView(nullptr));
  EXPECT_EQ(rig.Text(4099, 0), "No TFT View selected. Please add or select one using the list control on the left side.");
  Qrbtft::ITFTRenderElement* hint = rig.Element(4099, 0);
  // 125 is the middle of the 250 cells of the display, both across and down.
  EXPECT_EQ(hint->GetX(), 125.0f);
  EXPECT_EQ(hint->GetY(), 125.0f);
  EXPECT_EQ(hint->GetTextFacet()->GetAlign(), 4u);
  EXPECT_EQ(hint->GetKind(), 1001u);
  ASSERT_NE(rig.Element(4096, 0), nullptr);
  // The item 4096 spans all 250 cells and is drawn even when there is no view.
  EXPECT_EQ(rig.Element(4096, 0)->GetWidth(), 250.0f);
  EXPECT_EQ(rig.Element(4096, 0)->GetColorFacet()->GetColor(2), 0xFF808080u);
  EXPECT_EQ(rig.Element(4097, 0)->GetDepth(), 1.0f);
  d.DrawView(rig.view);
  EXPECT_EQ(rig.Text(4099, 0),
            "This TFT View is empty. Drag elements from the List on the right side and place them here.");
  TTFTControl* label = rig.Add(1, DrawerRect(10, 20, 30, 40));
  ASSERT_NE(label, nullptr);
  // This is the third frame on one drawer, so it has to remove the hint left by the frame before
  // and not merely skip drawing it.
  d.DrawView(rig.view);
  EXPECT_EQ(rig.Find(4099, 0), nullptr);
  ASSERT_NE(rig.Find(label->GetID(), 0), nullptr);
}

TEST(TFTViewDrawing, ControlsOfTheViewAreDrawnBySelectionDragAndGroup) {
  DrawerRig rig;
  TTFTControlGLDrawer& d = *rig.drawer;
  TTFTControl* a = rig.Add(1, DrawerRect(10, 20, 30, 40));
  TTFTControl* b = rig.Add(7, DrawerRect(60, 20, 30, 20));
  TTFTControl* c = rig.Add(14, DrawerRect(100, 20, 20, 20));
  ASSERT_TRUE(a && b && c);
  {
    // The recording counts the calls that reach the render window during its lifetime, so it gets
    // a block of its own around a single frame.
    QrbTest::TFTCallRecording first(rig.window);
    d.DrawView(rig.view);
    EXPECT_GT(first.Count("CreateElement"), 3u);
  }
  for (TTFTControl* control : {a, b, c}) ASSERT_NE(rig.Find(control->GetID(), 0), nullptr);
  EXPECT_EQ(rig.Find(a->GetID(), 0)->GetMode(), 0u);
  EXPECT_EQ(rig.Element(a->GetID(), 0)->GetDepth(), 100.0f);
  {
    // A second frame of the same view creates nothing and marks nothing moved.
    QrbTest::TFTCallRecording second(rig.window);
    // The elements are found again in the registry and updated, so an unchanged frame creates
    // none. Bit 0x080 would mark the control as moved.
    d.DrawView(rig.view);
    EXPECT_EQ(second.Count("CreateElement"), 0u);
    EXPECT_EQ(rig.Find(a->GetID(), 0)->GetMode() & 0x080, 0u);
  }
  // Selected, after a click.
  rig.control->selected = {a};
  // The flag marks a click since the last frame. It adds 0x200 and 0x080 to the selection bit
  // 0x002, which makes 0x282, and the frame that uses it clears it.
  rig.control->GetRenderer()->SetRenderFlag(Qrbmpgl::kTFTRenderFlagClicked, true);
  d.DrawView(rig.view);
  EXPECT_EQ(rig.Find(a->GetID(), 0)->GetMode() & 0x282, 0x282u);
  EXPECT_FALSE(rig.control->GetRenderer()->HasRenderFlag(Qrbmpgl::kTFTRenderFlagClicked));
  EXPECT_NE(rig.Find(a->GetID(), 6), nullptr);
  d.DrawView(rig.view);
  // In the next frame the control is still selected, but the click has been used up, so 0x200 is
  // gone.
  EXPECT_EQ(rig.Find(a->GetID(), 0)->GetMode() & 0x202, 0x002u);
  // Not selected in click-order mode.
  rig.control->designMode = 4;
  d.DrawView(rig.view);
  EXPECT_EQ(rig.Find(a->GetID(), 0)->GetMode() & 0x002, 0u);
  EXPECT_EQ(rig.Find(a->GetID(), 6), nullptr);
  rig.control->designMode = 1;
  rig.control->selected.clear();
  // A move of b marks it dragged; a resize of c draws it larger.
  rig.control->dragging = true;
  rig.control->drag.kind = 4;
  // The first field names the edit object being dragged; no ID provider or logic ID is needed for
  // a move. The drawer compares it with the controls of the view, which is why c stays unmarked.
  rig.control->drag.sources = {{b->AsEO(), nullptr, nullptr}};
  rig.control->drag.dropPoint = {200, 200};
  d.DrawView(rig.view);
  EXPECT_EQ(rig.Find(b->GetID(), 0)->GetMode() & 0x280, 0x280u);
  EXPECT_EQ(rig.Find(c->GetID(), 0)->GetMode() & 0x280, 0u);
  rig.control->drag.kind = 5;
  rig.control->drag.sources = {{c->AsEO(), nullptr, nullptr}};
  // In a resize these are growths added to the size of the control: 20 + 5 = 25 across and 20 + 7
  // = 27 down.
  rig.control->drag.dropW = 5;
  rig.control->drag.dropH = 7;
  d.DrawView(rig.view);
  EXPECT_EQ(rig.Element(c->GetID(), 0)->GetWidth(), 25.0f);
  EXPECT_EQ(rig.Element(c->GetID(), 0)->GetHeight(), 27.0f);
  EXPECT_EQ(rig.Find(c->GetID(), 0)->GetMode() & 0x280, 0x280u);
  rig.control->dragging = false;
  // A display group shared with the preview group's mask removes the control.
  b->SetPropertyUInt32(L"DisplayGroupFilter", 1u << 3);
  // The filter is a set of bits. Group 35 gives bit 3 and so removes b alone; group 2 gives bit 2,
  // which removes a and lets b come back.
  a->SetPropertyUInt32(L"DisplayGroupFilter", 1u << 2);
  c->SetPropertyUInt32(L"DisplayGroupFilter", 1u << 2);
  d.SetPreviewGroup(35);
  d.DrawView(rig.view);
  EXPECT_EQ(rig.Find(b->GetID(), 0), nullptr);
  EXPECT_NE(rig.Find(a->GetID(), 0), nullptr);
  d.SetPreviewGroup(2);
  d.DrawView(rig.view);
  EXPECT_NE(rig.Find(b->GetID(), 0), nullptr);
  EXPECT_EQ(rig.Find(a->GetID(), 0), nullptr);
}

// A drag over the view may show a preview of the element a drop would create. The cases vary what
// is dragged and what lies under the mouse.
TEST(TFTViewDrawing, InsertPreviewsFollowTheDropTargetAndTheRubberBandIsNormalised) {
  DrawerRig rig;
  TTFTControlGLDrawer& d = *rig.drawer;
  TTFTControl* button = rig.Add(2, DrawerRect(10, 10, 40, 20));
  TTFTControl* label = rig.Add(1, DrawerRect(100, 10, 40, 20));
  ASSERT_TRUE(button && label);
  // The providers and the logic ID live on the stack for the whole test, since the drag sources
  // hold just their addresses.
  Bo_ns::TItemIDProvider keyFunction(7, nullptr, &Mpd_ns::IDSchemeKeyFunction);
  Bo_ns::TItemIDProvider palette(1, nullptr, &Mpd_ns::IDSchemeColorPalette);
  Mpd_ns::TLogicID logic;
  struct Case {
    const char* what;
    Qrbmpgl::TTFTDragSource source;
    bool withTemplate;
    Mpd_ns::TTFTPoint drop;
    bool preview;
    const char* text;
  };
  // The point (15, 15) lies in the button, (105, 15) in the label and (200, 200) on empty space. A
  // key function previews a new button on empty space alone, a logic ID shows a preview over the
  // button but not over the label, and a provider of another scheme shows none. A template from
  // the list shows its preview even over an existing element.
  const Case cases[] = {
      {"key function onto the button", {nullptr, &keyFunction, nullptr}, false, {15, 15}, false, ""},
      {"key function onto empty space", {nullptr, &keyFunction, nullptr}, false, {200, 200}, true, "Button"},
      {"logic ID onto the label", {nullptr, nullptr, &logic}, false, {105, 15}, false, ""},
      {"logic ID onto the button", {nullptr, nullptr, &logic}, false, {15, 15}, true, ""},
      {"another provider", {nullptr, &palette, nullptr}, false, {200, 200}, false, ""},
      {"a new up-down from the list", {}, true, {15, 15}, true, "(Updown)"},
  };
  for (const Case& c : cases) {
    rig.control->dragging = true;
    // A fresh drag info clears the sources and the template of the case before.
    rig.control->drag = Qrbmpgl::TTFTDragInfo();
    rig.control->drag.kind = c.withTemplate ? 1 : 4;
    rig.control->drag.hasTemplate = c.withTemplate;
    // The type is filled in for each case, but counts just where hasTemplate is set.
    rig.control->drag.templateType = 14;
    if (!c.withTemplate) rig.control->drag.sources = {c.source};
    rig.control->drag.dropPoint = c.drop;
    rig.control->drag.dropX = c.drop.x;
    rig.control->drag.dropY = c.drop.y;
    // For an insert these are the size of the new element itself, hence the expected width of 20,
    // and not a growth as in a resize.
    rig.control->drag.dropW = 20;
    rig.control->drag.dropH = 10;
    // Removed before the frame, so that a preview found afterwards was drawn by this case.
    d.GetElemManager()->RemoveElem(MakeElemID(4102, 0));
    d.DrawView(rig.view);
    EXPECT_EQ(rig.Find(4102, 0) != nullptr, c.preview) << c.what;
    if (c.preview) {
      EXPECT_EQ(rig.Text(4102, 0), c.text) << c.what;
      EXPECT_EQ(rig.Element(4102, 0)->GetX(), static_cast<float>(c.drop.x)) << c.what;
      EXPECT_EQ(rig.Element(4102, 0)->GetWidth(), 20.0f) << c.what;
    }
  }
  rig.control->dragging = false;
  // The last case left its preview on screen, so this frame has to remove it now that the drag is
  // over.
  d.DrawView(rig.view);
  EXPECT_EQ(rig.Find(4102, 0), nullptr);
  // The band from bottom right to top left is drawn normalised, then removed.
  rig.control->tracking = true;
  // Left 50 and right 20 are swapped, as are top 60 and bottom 30. Normalised, the band starts at
  // (20, 30) and is 50 - 20 = 30 wide and 60 - 30 = 30 high.
  rig.control->band = TTFTRect{50, 60, 20, 30};
  d.DrawView(rig.view);
  Qrbtft::ITFTRenderElement* band = rig.Element(4103, 0);
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->GetX(), 20.0f);
  EXPECT_EQ(band->GetY(), 30.0f);
  EXPECT_EQ(band->GetWidth(), 30.0f);
  EXPECT_EQ(band->GetHeight(), 30.0f);
  EXPECT_EQ(band->GetColorFacet()->GetColor(2), 0x806FC0FFu);
  EXPECT_EQ(band->GetDepth(), 999.0f);
  ASSERT_NE(rig.Element(4103, 2), nullptr);
  // Relative to the band this part starts 0.3 before its right edge, at 30 - 0.3 = 29.7, which
  // keeps it within the band.
  EXPECT_FLOAT_EQ(rig.Element(4103, 2)->GetX(), 29.7f);
  EXPECT_EQ(rig.Element(4103, 4)->GetColorFacet()->GetColor(2), 0xC04080FFu);
  rig.control->tracking = false;
  d.DrawView(rig.view);
  // The band consists of part 0 and the parts 1 to 4 drawn with it, and none may be left over once
  // tracking ends.
  for (std::uint32_t part = 0; part <= 4; ++part) EXPECT_EQ(rig.Find(4103, part), nullptr) << part;
}

// Bit 0x400 asks for the click-order badge, made of a disc (part 10) and its text (part 11). The
// position hint is part 9.
TEST(TFTViewDrawing, TheClickOrderBadgeAndThePositionHint) {
  DrawerRig rig;
  TTFTControlGLDrawer& d = *rig.drawer;
  TTFTControl* a = rig.Add(1, DrawerRect(10, 20, 30, 40));
  ASSERT_NE(a, nullptr);
  d.GetViewRoot(rig.view);
  d.DrawControl(a->GetRect(0), 1, a, 0x402);
  Qrbtft::ITFTRenderElement* disc = rig.Element(a->GetID(), 10);
  ASSERT_NE(disc, nullptr);
  // The disc takes the smaller side of the 30 x 40 element as its width and is centred, so it
  // starts at (30 - 30) / 2 = 0.
  EXPECT_EQ(disc->GetWidth(), 30.0f);
  EXPECT_EQ(disc->GetX(), 0.0f);
  EXPECT_EQ(disc->GetColorFacet()->GetColor(2), 0xFFFF0000u);
  // A control that isn't in the click order has no number yet and shows a dash.
  EXPECT_EQ(rig.Text(a->GetID(), 11), "-");
  Qrbtft::ITFTRenderElement* text = rig.Element(a->GetID(), 9);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text->GetTextFacet()->GetText()), "Pos.: 10 x 20\\Size: 30 x 40");
  // The click order gives the badge its number.
  rig.view->ToggleClickOrder(a);
  // The text of the badge is set at drawing time, so the control has to be drawn again after the
  // order has changed.
  d.DrawControl(a->GetRect(0), 1, a, 0x402);
  EXPECT_EQ(rig.Text(a->GetID(), 11), Platform::ToUtf8(a->GetPropertyText(L"ClickOrderID", nullptr, L"")));
  EXPECT_NE(rig.Text(a->GetID(), 11), "-");
  // A small element gets a badge of at least 4.
  TTFTControl* small = rig.Add(1, DrawerRect(100, 100, 5, 5));
  ASSERT_NE(small, nullptr);
  // The rectangle passed in decides, not the control's own 5 x 5. The smaller side, 2, is raised
  // to 4, and centring gives (3 - 4) / 2 = -0.5, which ends up as -1.
  d.DrawControl(DrawerRect(100, 100, 3, 2), 1, small, 0x400);
  ASSERT_NE(rig.Element(small->GetID(), 10), nullptr);
  EXPECT_EQ(rig.Element(small->GetID(), 10)->GetWidth(), 4.0f);
  EXPECT_EQ(rig.Element(small->GetID(), 10)->GetX(), -1.0f);
  // Without 0x400 no badge is drawn.
  d.GetElemManager()->RemoveElem(MakeElemID(small->GetID(), 10));
  // The old disc was removed by hand, so this checks that a call without the bit creates no badge,
  // not that it clears one.
  d.DrawControl(DrawerRect(100, 100, 3, 2), 1, small, 0);
  EXPECT_EQ(rig.Find(small->GetID(), 10), nullptr);
}

// Goes through the text elements one type at a time, changing the label and drawing the same view
// again, to see what each shows with and without a label of its own.
TEST(TFTTextElements, LabelsDisplaysTimersAndUpDownsTakeTheirTextsColoursAndFlags) {
  DrawerRig rig;
  TTFTControlGLDrawer& d = *rig.drawer;
  TTFTControl* label = rig.Add(1, DrawerRect(10, 10, 40, 20));
  TTFTControl* display = rig.Add(7, DrawerRect(60, 10, 40, 20));
  TTFTControl* timer = rig.Add(5, DrawerRect(10, 40, 80, 35));
  TTFTControl* updown = rig.Add(14, DrawerRect(100, 40, 20, 20));
  ASSERT_TRUE(label && display && timer && updown);
  d.DrawView(rig.view);
  // A label without "__color" is drawn in palette index 24; its own label is its text.
  Qrbtft::ITFTRenderElement* l = rig.Element(label->GetID(), 0);
  ASSERT_NE(l, nullptr);
  // Colours are compared through GetPaletteColor and not as numbers, so the test holds whichever
  // palette the project has.
  EXPECT_EQ(l->GetColorFacet()->GetColor(2), d.GetPaletteColor(24, 255));
  EXPECT_TRUE(l->GetColorEnableFacet()->GetFlag());
  EXPECT_FALSE(l->GetBackgroundFlagFacet()->GetFlag());
  EXPECT_FLOAT_EQ(l->GetShapeFacet()->GetRadius(), 1.2f);
  EXPECT_EQ(l->GetTextFacet()->GetFontSize(), 9u);
  // A new label may come with a default text. Both cases are accepted, but if there is one it must
  // read "Transparent".
  EXPECT_EQ(rig.Text(label->GetID(), 0), label->GetLabel()->Length() > 0 ? "Transparent" : "");
  label->SetLabel(L"Studio A");
  // The changed label must show up in the element already registered, simply by drawing the view
  // again.
  d.DrawView(rig.view);
  EXPECT_EQ(rig.Text(label->GetID(), 0), "Studio A");
  // The automatic display: its built text while its label is empty, its background inverted.
  display->SetLabel(L"");
  d.DrawView(rig.view);
  EXPECT_EQ(rig.Text(display->GetID(), 0), "");
  EXPECT_TRUE(rig.Element(display->GetID(), 0)->GetBackgroundFlagFacet()->GetFlag());
  display->SetLabel(L"Clock");
  d.DrawView(rig.view);
  EXPECT_EQ(rig.Text(display->GetID(), 0), "Clock");
  // The timer.
  timer->SetLabel(L"");
  d.DrawView(rig.view);
  // With an empty label the timer falls back to a fixed text, unlike the display above, which
  // stays empty here.
  EXPECT_EQ(rig.Text(timer->GetID(), 0), "LM8800 Timer\\(obsolete)");
  timer->SetLabel(L"T1");
  d.DrawView(rig.view);
  EXPECT_EQ(rig.Text(timer->GetID(), 0), "T1");
  // The up-down: kind 14, its name, its colour index.
  ASSERT_NE(rig.Find(updown->GetID(), 0), nullptr);
  EXPECT_EQ(rig.Find(updown->GetID(), 0)->GetKind(), 14u);
  EXPECT_EQ(rig.Text(updown->GetID(), 0), Platform::ToUtf8(updown->GetName()));
  // The index comes from the control's own "__color" property, whereas the label above had none
  // and fell back to index 24.
  EXPECT_EQ(rig.Element(updown->GetID(), 0)->GetColorFacet()->GetColor(2),
            d.GetPaletteColor(updown->GetColorIndex(L"__color"), 255));
  // The insert preview of a new label: empty text in index 24 at full alpha.
  d.DrawControl(DrawerRect(0, 0, 20, 10), 1, nullptr, 0x280);
  // No control is passed, so there is no label to take a text or colour from, and the defaults of
  // the type have to serve.
  EXPECT_EQ(rig.Text(4102, 0), "");
  EXPECT_EQ(rig.Element(4102, 0)->GetColorFacet()->GetColor(2), d.GetPaletteColor(24, 255));
  // In click-order mode a control outside the order is greyed.
  rig.control->designMode = 4;
  d.DrawView(rig.view);
  // No control has a click-order number in this test, so the last one drawn leaves the drawer
  // greyed.
  EXPECT_TRUE(d.IsGreyed());
  // The greyed form of opaque black is 0x80000000: the grey stays 0 and the alpha drops from 255
  // to 128.
  EXPECT_EQ(rig.Element(label->GetID(), 0)->GetColorFacet()->GetColor(4),
            TTFTControlGLDrawer::GreyedColor(0xFF000000u));
}

// Covers the function that turns a level into an alpha, and then its use on a drawn label.
TEST(TFTViewDrawing, ZLevelsGiveTheAlphaOfTheColoursWithShowZ) {
  // From level 1 on the alpha is halved and cut off, 125, 62, 31, but it doesn't fall below 20, so
  // deep levels stay visible.
  const struct { std::uint32_t level; std::uint8_t alpha; } levels[] = {{0, 255}, {1, 125}, {2, 62}, {3, 31}, {4, 20}, {7, 20}};
  for (const auto& l : levels) EXPECT_EQ(Qrbmpgl::AlphaByZLevel(l.level), l.alpha) << l.level;
  DrawerRig rig;
  TTFTControlGLDrawer& d = *rig.drawer;
  TTFTControl* label = rig.Add(1, DrawerRect(10, 10, 40, 20));
  ASSERT_NE(label, nullptr);
  d.SetShowZ(true);
  d.GetViewRoot(rig.view);
  label->SetZLevel(2);
  d.DrawControl(label->GetRect(0), 1, label, 0);
  const std::uint32_t colour = rig.Element(label->GetID(), 0)->GetColorFacet()->GetColor(2);
  // The level shows in the alpha just where the palette has index 24; the colour for a missing
  // entry stays opaque at any level.
  if (d.GetPaletteMap().count(24)) EXPECT_EQ(colour >> 24, 62u);
  else EXPECT_EQ(colour, 0xFFFFCCCCu);
  // The Z level is added to the base depth of 100 for controls, so level 2 gives 102.
  EXPECT_EQ(rig.Element(label->GetID(), 0)->GetDepth(), 102.0f);
}

// The drawer uses item numbers from 4096 on for its own elements. A control with such an ID would
// overwrite one of them, so it is left out and reported.
TEST(TFTViewDrawing, AControlIDFromTheReservedItemsIsNotDrawnAndLoggedOnce) {
  DrawerRig rig;
  QrbTest::LogCapture log;
  TTFTControlGLDrawer& d = *rig.drawer;
  TTFTControl* label = rig.Add(1, DrawerRect(10, 10, 40, 20));
  ASSERT_NE(label, nullptr);
  label->SetID(4097, 0);
  // Two frames are drawn, because the message must not be repeated with each one.
  d.DrawView(rig.view);
  d.DrawView(rig.view);
  // Log messages may still be waiting in the formatter, so they are flushed before the texts are
  // counted.
  Qrbinfo_ns::InfoFormatter().Flush();
  std::size_t lines = 0;
  // The comparison adds 1 for a line that contains the message and 0 for any other.
  for (const std::wstring& text : log.Texts()) lines += text.find(L"TFT element ID 4097 is not drawn") != std::wstring::npos;
  EXPECT_EQ(lines, 1u);
  // The view area stays the view's.
  ASSERT_NE(rig.Find(4097, 0), nullptr);
  // Kind 1000 shows that the element under item 4097 is still the drawer's own and wasn't replaced
  // by the label.
  EXPECT_EQ(rig.Find(4097, 0)->GetKind(), 1000u);
}

// A rebuild has to destroy the registered elements and create them anew within the same frame, so
// that no empty picture comes between.
TEST(TFTViewDrawing, ARebuildRequestEmptiesTheRegistryAndTheNextFrameDrawsAgain) {
  DrawerRig rig;
  TTFTControlGLDrawer& d = *rig.drawer;
  TTFTControl* label = rig.Add(1, DrawerRect(10, 10, 40, 20));
  ASSERT_NE(label, nullptr);
  d.DrawView(rig.view);
  TGLElemInfo* first = rig.Find(label->GetID(), 0);
  ASSERT_NE(first, nullptr);
  // Set after a first complete frame, so that there is something in the registry to destroy.
  rig.control->GetRenderer()->SetRenderFlag(Qrbmpgl::kTFTRenderFlagRebuild, true);
  QrbTest::TFTCallRecording recording(rig.window);
  d.DrawView(rig.view);
  // The frame that carries out the rebuild clears the request; otherwise each later frame would
  // rebuild again.
  EXPECT_FALSE(rig.control->GetRenderer()->HasRenderFlag(Qrbmpgl::kTFTRenderFlagRebuild));
  EXPECT_GT(recording.Count("Destroyed()"), 0u);
  EXPECT_GT(recording.Count("CreateElement"), 0u);
  // The entry is looked up again, since the one in first was removed together with the old
  // registry.
  EXPECT_NE(rig.Find(label->GetID(), 0), nullptr);
  EXPECT_EQ(recording.Count("W.SetScale(1,1)"), 1u);
}

// The font is handled by SetPalette, which compares the file in the project's resources with what
// the renderer has. The test changes the file and calls it after each change.
TEST(TFTControlDrawer, TheFontFileOfTheResourcesIsAddedOnceRemovedWhenEmptyAndNeverAddedEmpty) {
  const std::filesystem::path fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // The test needs a real font file, so it is skipped and not failed on a machine that lacks this
  // one.
  if (!std::filesystem::exists(fontPath)) GTEST_SKIP() << "no font file on this machine";
  std::ifstream in(fontPath, std::ios::binary);
  const std::vector<std::uint8_t> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DrawerRig rig;
  QrbTest::LogCapture log;
  Mpd_ns::IGlobalData* global = rig.sample.Project()->GetGlobalData();
  Bo_ns::IBOBaseVector* palettes = global->GetColorPalettes();
  ASSERT_GT(palettes->Size(), 0u);
  const std::uint32_t palette = palettes->GetByIndex(0)->GetID();
  Mpd_ns::IMPFileManager* files = rig.sample.Project()->GetExtraData()->GetFileManager();
  auto* set = dynamic_cast<Mpd_ns::TMPFileSet*>(files->FindFileSet(0));
  ASSERT_NE(set, nullptr);
  // Gives the stream with this number or adds an empty one, which is why the first check can run
  // before any bytes are loaded.
  Mpd_ns::TMPFileRessourceStream* file = set->GetOrAddStream(1000);
  ASSERT_NE(file, nullptr);
  // Counts the success messages without flushing the log itself, so said has to be called before
  // it.
  auto added = [&] {
    std::size_t n = 0;
    for (const std::wstring& text : log.Texts()) n += text.find(L"Font added to OGL Renderer") != std::wstring::npos;
    return n;
  };
  // Flushes first, so that a message written just before the question is already in the captured
  // log.
  auto said = [&](const wchar_t* what) {
    Qrbinfo_ns::InfoFormatter().Flush();
    return log.Contains(what);
  };
  // No bytes: never added.
  rig.drawer->SetPalette(global, palette);
  // A handle of 0 means that the renderer holds no font of this drawer.
  EXPECT_EQ(rig.drawer->GetFontHandle(), 0u);
  // Bytes that are no font: refused.
  Platform::MemoryStream junk(std::vector<std::uint8_t>(64, 0x5A));
  // 64 equal bytes are enough to count as a file that isn't empty, but not as a font.
  ASSERT_TRUE(file->LoadFromStream(&junk));
  rig.drawer->SetPalette(global, palette);
  EXPECT_EQ(rig.drawer->GetFontHandle(), 0u);
  // The refusal is logged, and the handle stays 0, so the next call can try again with other
  // bytes.
  EXPECT_TRUE(said(L"Font could not be added to OGL Renderer"));
  // The font: added once, kept on the next frames.
  Platform::MemoryStream bytes(font);
  ASSERT_TRUE(file->LoadFromStream(&bytes));
  rig.drawer->SetPalette(global, palette);
  EXPECT_NE(rig.drawer->GetFontHandle(), 0u);
  // The second call finds the same font in place and must not add it again; the count of 1 below
  // proves it.
  rig.drawer->SetPalette(global, palette);
  EXPECT_TRUE(said(L"Font added to OGL Renderer"));
  EXPECT_EQ(added(), 1u);
  // Emptied: removed.
  file->Empty();
  // The file is now empty, so the same call that added the font has to take it out of the renderer
  // and set the handle back to 0.
  rig.drawer->SetPalette(global, palette);
  EXPECT_EQ(rig.drawer->GetFontHandle(), 0u);
  EXPECT_TRUE(said(L"Font removed from OGL Renderer"));
}
