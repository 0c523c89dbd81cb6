// Buttons, button grids, meters and containers of a sample device's TFT view checked from the
// outside through the GL drawer on a real renderer window: what the renderer is handed, as the
// window's call recording shows it; then the designer control of a running application showing
// such a view while a key is relabelled, undone, and the view saved and reopened.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTest>
#include <QImage>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/QRBMPControls/QRBTFTGui/QRBMPGLElemManager.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTConfigCtrl.h"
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
#include "QRBData/UndoManager.h"
#include "QRBMPData/Project/MPObjectVec.h"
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

// The program's QApplication comes from the environment the drawer tests of this program
// register.

const Qrbsvc_ogl::TTFTLibrary kRtedLibrary{&Qrbtft::SetD3DCompilerDll, &Qrbtft::CreateTFTOffScreen,
                                          &Qrbtft::DestroyTFTWindow};

// Takes a size where TTFTRect takes edges: (10, 10, 60, 40) becomes left 10, top 10, right 70,
// bottom 50.
TTFTRect RtedRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  return TTFTRect{left, top, left + width, top + height};
}

// A drawer on a designer stand-in with the GL renderer of an OpenGL service, the first palette
// of the sample project, and a sample device with one empty view.
struct RtedRig {
  // Members are initialised in the order they are declared, so the test library is in place before
  // the service is constructed. ASSERT macros cannot be used in a constructor; a missing device,
  // scheme or view therefore ends as a null view, which each test asserts first.
  RtedRig() : before(Qrbsvc_ogl::SetTFTLibrary(&kRtedLibrary)), service(&app) {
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
    device = sample.AddSampleDevice();
    auto* scheme = device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
    view = scheme ? dynamic_cast<TTFTView*>(scheme->AddView()) : nullptr;
    Mpd_ns::IGlobalData* global = sample.Project()->GetGlobalData();
    Bo_ns::IBOBaseVector* palettes = global ? global->GetColorPalettes() : nullptr;
    if (palettes && palettes->Size() > 0) drawer->SetPalette(global, palettes->GetByIndex(0)->GetID());
    // Called for what it sets up in the drawer before a control is drawn; the returned root is not
    // needed here.
    if (view) drawer->GetViewRoot(view);
  }
  ~RtedRig() {
    // The drawer was built on the control and its renderer, so it goes before the control. Both
    // are gone before the previous library is put back.
    drawer.reset();
    control.reset();
    Qrbsvc_ogl::SetTFTLibrary(before);
  }
  RtedRig(const RtedRig&) = delete;
  RtedRig& operator=(const RtedRig&) = delete;

  TTFTControl* Add(std::uint16_t type, TTFTRect rect) {
    return view ? dynamic_cast<TTFTControl*>(view->AddControl(type, rect, -1)) : nullptr;
  }
  // Finds the main part, part 0, of an item. Null means that the item has not been drawn or has
  // been removed.
  Qrbtft::ITFTRenderElement* Element(std::uint32_t item) {
    TGLElemInfo* info = drawer->GetElemManager()->FindElem(MakeElemID(item, 0));
    return info ? info->GetElement() : nullptr;
  }
  // The calls on elements while one control (or preview) is drawn afresh, each without its
  // element number, keeping those whose name is listed.
  std::vector<std::string> Calls(TTFTControl* drawn, std::uint32_t type, std::initializer_list<const char*> names,
                                 std::uint32_t mode = 0x280) {
    // A null control stands for the preview, which is drawn under an item number of its own.
    const std::uint32_t item = drawn ? drawn->GetID() : Qrbmpgl::kTFTItemNoControl;
    // Removing the element first forces a new one, so the recording holds its whole setup and not
    // just what changed since the last draw. The removal comes before the recording starts and so
    // stays out of it.
    drawer->GetElemManager()->RemoveElem(MakeElemID(item, 0));
    QrbTest::TFTCallRecording recording(window);
    const TTFTRect rect = drawn ? drawn->GetRect(0) : RtedRect(10, 10, 60, 40);
    drawer->DrawControl(rect, type, drawn, mode);
    // The drawn element is the one placed at the rectangle.
    const std::string placed = ".SetPos(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + ")";
    // The prefix runs up to and including the dot: a line "12.SetPos(10,10)" gives "12.". The dot
    // keeps element 1 from matching the lines of element 12. The first matching line wins, so a
    // later element at the same position does not replace it.
    std::string serial;
    for (const std::string& line : recording.lines)
      if (serial.empty() && line[0] != 'W' && line[0] != 'R' && line.find(placed) != std::string::npos)
        serial = line.substr(0, line.find('.') + 1);
    std::vector<std::string> calls;
    // A second pass from the start is needed because calls made on the element before its SetPos
    // count too. If no element was placed at the rectangle, the result is empty.
    for (const std::string& line : recording.lines) {
      if (serial.empty() || line.compare(0, serial.size(), serial) != 0) continue;
      const std::string call = line.substr(serial.size());
      // The opening bracket is part of the comparison, so a listed name does not match a longer
      // one that begins with it. Calls stay in the order they were recorded, not the order of the
      // names.
      for (const char* name : names)
        if (call.compare(0, std::strlen(name) + 1, std::string(name) + "(") == 0) calls.push_back(call);
    }
    return calls;
  }
  // Expected colours come from the drawer's own palette, so the tests pin down which index is used
  // and not what colour the sample project happens to give it.
  std::string Color(std::uint32_t index) { return std::to_string(drawer->GetPaletteColor(index, 255)); }

  QrbTest::ProtocolMask mask;
  // Destruction runs in reverse of this order: the service, which was given the address of app,
  // goes before app does.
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

// An 8-bit property the sample's type definitions do not give the object, added with the value.
void RtedSetByte(Bo_ns::IQRBPropertyManager* properties, const wchar_t* name, std::uint8_t value) {
  // A failed ASSERT leaves just this helper, and the test that called it goes on.
  ASSERT_NE(properties, nullptr);
  if (!properties->HasProperty(name, false)) {
    // The description is given a raw pointer to its type, and the property manager receives the
    // description by reference. Static storage keeps both alive beyond the rig, and the unique_ptr
    // elements keep their addresses when the vectors grow.
    static std::vector<std::unique_ptr<Bo_ns::ttyp>> types;
    static std::vector<std::unique_ptr<Bo_ns::TQRBPropertyInfoTypesEx>> descriptions;
    types.push_back(std::make_unique<Bo_ns::ttyp>(Bo_ns::VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255}));
    descriptions.push_back(std::make_unique<Bo_ns::TQRBPropertyInfoTypesEx>(
        name, types.back().get(), &Bo_ns::tstorValue, &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain));
    properties->AddProperty(*descriptions.back(), Bo_ns::PROP_GROUP_FIXED_NAME);
  }
  properties->SetPropertyUInt8(name, value);
  // Reading the value back catches a property that exists but did not take it; a drawing test
  // would otherwise fail far from the cause.
  ASSERT_EQ(properties->GetPropertyUInt8(name), value) << Platform::ToUtf8(name);
}

// The key's properties, not those of the button's own control. Null for a null button or one
// without a key.
Bo_ns::IQRBPropertyManager* RtedKeyProperties(TTFTControl* button) {
  Mpd_ns::IKey* key = button ? button->GetKey() : nullptr;
  return key ? key->AsMPO()->AsPM() : nullptr;
}

// A line break follows each call, the last one included, so expected texts must end with one as
// well. An empty list gives an empty string.
std::string RtedJoin(const std::vector<std::string>& calls) {
  std::string text;
  for (const std::string& call : calls) text += call + "\n";
  return text;
}

}  // namespace

TEST(ReviewTFTButtonDraw, AuthGroupsOnTheKeySetsTheOverlayBitAndNoKeyDrawsTheDefaults) {
  RtedRig rig;
  ASSERT_NE(rig.view, nullptr);
  TTFTControl* button = rig.Add(2, RtedRect(10, 10, 40, 20));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->GetKey(), nullptr);
  // 200 has its lowest bit clear, so the last row would fail if the marker depended on that bit
  // and not on the value being nonzero.
  const struct {
    std::uint8_t groups;
    bool marked;
  } cases[] = {{0, false}, {1, true}, {200, true}};
  for (const auto& c : cases) {
    RtedSetByte(RtedKeyProperties(button), L"AuthGroups", c.groups);
    // Passed by reference: DrawCtrlButton reports the overlay by setting a bit in it, so it starts
    // at 0 for each case.
    std::uint32_t mode = 0;
    rig.drawer->GetElemManager()->RemoveElem(MakeElemID(button->GetID(), 0));
    ASSERT_NE(rig.drawer->DrawCtrlButton(button, button->GetRect(0), mode, L"Button"), nullptr);
    EXPECT_EQ((mode & Qrbmpgl::kTFTModeAuthOverlay) != 0, c.marked) << int(c.groups);
    // Through the dispatch the marker draws the overlay part.
    rig.drawer->GetElemManager()->RemoveElem(MakeElemID(button->GetID(), 5));
    // The empty name list makes this a plain draw through DrawControl, with the returned calls
    // ignored. Part 5 was removed just before, so an overlay left by the previous case cannot
    // satisfy the check.
    rig.Calls(button, 2, {}, 0);
    EXPECT_EQ(rig.drawer->GetElemManager()->FindElem(MakeElemID(button->GetID(), 5)) != nullptr, c.marked)
        << int(c.groups);
  }
  // Without a control: the default text, colour index 1, background on, kind 2.
  EXPECT_EQ(RtedJoin(rig.Calls(nullptr, 2, {"text.SetText", "SetColor", "background.SetFlag", "colorEnable.SetFlag"})),
            "text.SetText(\"Button\")\nSetColor(" + rig.Color(1) +
                ",2)\nbackground.SetFlag(true)\ncolorEnable.SetFlag(true)\n");
  EXPECT_EQ(rig.Element(Qrbmpgl::kTFTItemNoControl)->GetKind(), 2u);
  // The list and display buttons without a control.
  EXPECT_EQ(RtedJoin(rig.Calls(nullptr, 20, {"text.SetText", "SetColor", "background.SetFlag"})),
            "text.SetText(\"(ListCtrl)\")\nSetColor(" + rig.Color(17) + ",2)\nbackground.SetFlag(false)\n");
  // The element's kind need not equal the control type: type 20 is drawn with an element of kind
  // 2, while type 21 below gets kind 21.
  EXPECT_EQ(rig.Element(Qrbmpgl::kTFTItemNoControl)->GetKind(), 2u);
  EXPECT_EQ(RtedJoin(rig.Calls(nullptr, 21, {"text.SetText", "background.SetFlag"})),
            "text.SetText(\"Meter\")\nbackground.SetFlag(true)\n");
  EXPECT_EQ(rig.Element(Qrbmpgl::kTFTItemNoControl)->GetKind(), 21u);
}

TEST(ReviewTFTButtonGridDraw, EveryButtonGetsBackgroundFontAndEnabledTheFirstSixTheirPreview) {
  RtedRig rig;
  ASSERT_NE(rig.view, nullptr);
  // The preview: six buttons, each its flag, size 9 and enabled, then 1-6 colour, enabled n<=3, text.
  const std::vector<std::string> preview =
      rig.Calls(nullptr, 24, {"SetButtonBackgroundFlag", "SetButtonFontSize", "SetButtonEnabled", "SetButtonText"});
  // rfind with position 0 tests whether the call begins with the name. The comparison gives a
  // bool, which adds 0 or 1 to the count.
  std::size_t flags = 0, sizes = 0, texts = 0;
  std::vector<std::string> disabled;
  for (const std::string& call : preview) {
    flags += call.rfind("SetButtonBackgroundFlag(", 0) == 0 && call.find(",false)") != std::string::npos;
    sizes += call.rfind("SetButtonFontSize(", 0) == 0 && call.find(",9)") != std::string::npos;
    texts += call.rfind("SetButtonText(", 0) == 0;
    // Buttons are enabled first and some switched off afterwards, so just the calls that pass
    // false are kept, in order.
    if (call.rfind("SetButtonEnabled(", 0) == 0 && call.find(",false)") != std::string::npos) disabled.push_back(call);
  }
  EXPECT_EQ(flags, 6u) << RtedJoin(preview);
  EXPECT_EQ(sizes, 6u) << RtedJoin(preview);
  EXPECT_EQ(texts, 6u) << RtedJoin(preview);
  EXPECT_EQ(RtedJoin(disabled), "SetButtonEnabled(4,false)\nSetButtonEnabled(5,false)\nSetButtonEnabled(6,false)\n");
  Qrbtft::ITFTButtonGridFacet* facet = rig.Element(Qrbmpgl::kTFTItemNoControl)->GetButtonGridFacet();
  ASSERT_NE(facet, nullptr);
  static const char* const kRtedTexts[6] = {"ON", "OFF", "IN USE", "   ON   disabled", "  OFF   disabled",
                                           " IN USE disabled"};
  // Buttons are numbered from 1 and the texts from 0. These checks read the state the element
  // ended with, where the ones above looked at the calls that led to it.
  for (std::uint32_t n = 1; n <= 6; ++n) {
    // Constructing a std::string from a null pointer is undefined, so a missing text is turned
    // into a visible word.
    const char* text = facet->GetButtonText(n);
    EXPECT_EQ(std::string(text ? text : "<null>"), kRtedTexts[n - 1]) << n;
    EXPECT_EQ(facet->GetButtonEnabled(n), n <= 3) << n;
  }
  // A grid whose "colorforbackground" is set: every button of a 4 x 2 grid has its flag on.
  TTFTControl* grid = rig.Add(24, RtedRect(10, 40, 85, 25));
  ASSERT_NE(grid, nullptr);
  Bo_ns::IQRBPropertyManager* properties = grid->AsMPO()->AsPM();
  RtedSetByte(properties, L"colorforbackground", 1);
  const std::vector<std::string> calls = rig.Calls(grid, 24, {"SetButtonBackgroundFlag", "SetGrid"});
  std::uint32_t x = properties->GetPropertyUInt8(L"buttoncount_x"), y = properties->GetPropertyUInt8(L"buttoncount_Y");
  // With six buttons or fewer the last loop would have nothing to check, and the preview's six
  // could not be told from the grid's own count. A 4 x 2 grid has 8.
  ASSERT_GT(x * y, 6u) << RtedJoin(calls);
  std::size_t on = 0;
  for (const std::string& call : calls) on += call.find(",true)") != std::string::npos;
  EXPECT_EQ(on, std::size_t{x} * y) << RtedJoin(calls);
  // Buttons 7 and up lie beyond the six that the preview fills, so this shows that the enabling
  // loop runs to the grid's real size.
  for (std::uint32_t n = 7; n <= x * y; ++n) EXPECT_TRUE(facet && rig.Element(grid->GetID())->GetButtonGridFacet()->GetButtonEnabled(n)) << n;
}

TEST(ReviewTFTMeterDraw, EachMeterKindsColoursInRoleOrderWithItsDefaults) {
  RtedRig rig;
  ASSERT_NE(rig.view, nullptr);
  // Each meter sets three colours: the first role varies, 2 for type 23 and 4 for the others, and
  // the next two are 101 and 102 throughout. For type 29 the palette indexes 17, 24 and 27 go to
  // roles 4, 101 and 102.
  const struct {
    std::uint32_t type;
    std::uint32_t firstRole;
    std::uint32_t colours[3];
  } cases[] = {{4, 4, {17, 33, 34}}, {29, 4, {17, 24, 27}}, {23, 2, {17, 33, 34}}, {22, 4, {17, 35, 36}}};
  for (const auto& c : cases) {
    EXPECT_EQ(RtedJoin(rig.Calls(nullptr, c.type, {"text.SetText", "SetColor"})),
              "text.SetText(\"Meter\")\nSetColor(" + rig.Color(c.colours[0]) + "," + std::to_string(c.firstRole) +
                  ")\nSetColor(" + rig.Color(c.colours[1]) + ",101)\nSetColor(" + rig.Color(c.colours[2]) + ",102)\n")
        << c.type;
    EXPECT_EQ(rig.Element(Qrbmpgl::kTFTItemNoControl)->GetKind(), c.type);
  }
  // A PPM of the view: a "noscale" of 0 still adds the scale bit; the name is the meter's text.
  TTFTControl* ppm = rig.Add(4, RtedRect(10, 10, 20, 60));
  ASSERT_NE(ppm, nullptr);
  ppm->SetLabel(L"Main L");
  Bo_ns::IQRBPropertyManager* properties = ppm->AsMPO()->AsPM();
  RtedSetByte(properties, L"showmono", 1);
  RtedSetByte(properties, L"nocorrelation", 1);
  RtedSetByte(properties, L"noscale", 0);
  const std::vector<std::string> calls = rig.Calls(ppm, 4, {"text.SetText", "Operation"});
  // Guards the access to calls[3] below.
  ASSERT_GE(calls.size(), 4u) << RtedJoin(calls);
  EXPECT_EQ(calls[0], "text.SetText(\"Main L\")");
  // The recording writes arguments in decimal, so 0x19 is looked for as "Operation(1,25)".
  EXPECT_EQ(calls[3], "Operation(1," + std::to_string(0x19) + ")") << RtedJoin(calls);
}

TEST(ReviewTFTContainerDraw, ASubViewDrawsUnderTheContainerAndAViewInsideItselfShowsTheRecursionText) {
  RtedRig rig;
  ASSERT_NE(rig.view, nullptr);
  auto* scheme = dynamic_cast<Mpd_ns::TTFTScheme*>(rig.device->GetTFTScheme());
  ASSERT_NE(scheme, nullptr);
  auto* other = dynamic_cast<TTFTView*>(scheme->AddView());
  ASSERT_NE(other, nullptr);
  // The label belongs to the other view, so it can reach the screen here just through a container
  // that names that view.
  auto* inner = dynamic_cast<TTFTControl*>(other->AddControl(1, RtedRect(2, 2, 30, 10), -1));
  ASSERT_NE(inner, nullptr);
  inner->SetLabel(L"Inner");
  TTFTControl* container = rig.Add(28, RtedRect(100, 100, 200, 120));
  ASSERT_NE(container, nullptr);
  container->SetLabel(L"Box");
  Bo_ns::IQRBPropertyManager* properties = container->AsMPO()->AsPM();
  // Asserted before use because the later steps set this property directly and do not add it.
  ASSERT_TRUE(properties->HasProperty(L"ViewID", false));
  // No view named: the container's name.
  rig.drawer->DrawView(rig.view);
  Qrbtft::ITFTRenderElement* box = rig.Element(container->GetID());
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->GetTextFacet(), nullptr);
  EXPECT_EQ(std::string(box->GetTextFacet()->GetText()), "Box");
  // An element inside a container has the container's ID in the upper half of its item: container
  // 3 and inner 5 give 0x30005. The same view shown in two containers thus gets separate elements.
  // The inner ID has to stay below 65536 to keep the halves apart.
  EXPECT_EQ(rig.drawer->GetElemManager()->FindElem(MakeElemID((container->GetID() << 16) + inner->GetID(), 0)), nullptr);

  // The other view: its label under the container's element, at its own item, and no text.
  properties->SetPropertyUInt32(L"ViewID", other->GetID());
  rig.drawer->DrawView(rig.view);
  // Looked up again after each DrawView, since a redraw may have replaced the element.
  box = rig.Element(container->GetID());
  ASSERT_NE(box, nullptr);
  TGLElemInfo* drawnInner =
      rig.drawer->GetElemManager()->FindElem(MakeElemID((container->GetID() << 16) + inner->GetID(), 0));
  ASSERT_NE(drawnInner, nullptr);
  ASSERT_NE(drawnInner->GetElement(), nullptr);
  // Being a child of the container's element, the label is released along with it.
  EXPECT_EQ(drawnInner->GetElement()->GetParent(), box);
  ASSERT_NE(drawnInner->GetElement()->GetTextFacet(), nullptr);
  EXPECT_EQ(std::string(drawnInner->GetElement()->GetTextFacet()->GetText()), "Inner");
  // The container's name from the first draw must be cleared, or it would show through the
  // sub-view.
  EXPECT_EQ(std::string(box->GetTextFacet()->GetText()), "");

  // Its own view: the recursion text with the view's description.
  properties->SetPropertyUInt32(L"ViewID", rig.view->GetID());
  rig.drawer->DrawView(rig.view);
  box = rig.Element(container->GetID());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(std::string(box->GetTextFacet()->GetText()),
            "!!! Can NOT RECURSIVE render SubView/" + Platform::ToUtf8(rig.view->AsMPO()->GetDescriptionText()));
  // The preview's default text.
  EXPECT_EQ(RtedJoin(rig.Calls(nullptr, 28, {"text.SetText"})), "text.SetText(\"TFT View Container\")\n");
  // The container preview is an element of kind 1, not of the control type 28.
  EXPECT_EQ(rig.Element(Qrbmpgl::kTFTItemNoControl)->GetKind(), 1u);
}

namespace {

// A Sunday morning, so that every picture shows the same clock.
Platform::LocalDateTime RtedSunday() {
  Platform::LocalDateTime t;
  t.year = 2026;
  t.month = 5;
  t.day = 3;
  t.hour = 9;
  t.minute = 15;
  t.second = 0;
  // Set by hand, with 0 for Sunday, because nothing here derives it from the year, month and day;
  // the two have to agree.
  t.dayOfWeek = 0;
  return t;
}

// Walks from the project to the first view of device n and gives null as soon as a step is
// missing. The test calls it again after an undo or a reopening instead of keeping the old
// pointer.
TTFTView* RtedFirstView(QrbTest::RunningApp& app, std::uint32_t n) {
  Mpd_ns::TMPObjectVec* all = app.Project() ? app.Project()->GetNetDevices() : nullptr;
  auto* device = all && n < all->Size() ? dynamic_cast<Mpd_ns::IBaseDevice*>(all->GetByIndex(n)) : nullptr;
  auto* scheme = device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
  Bo_ns::IBOBaseVector* views = scheme ? scheme->GetViews() : nullptr;
  return views && views->Size() > 0 ? dynamic_cast<TTFTView*>(views->GetByIndex(0)) : nullptr;
}

QImage RtedShow(Qrbmpgl::TTFTConfigCtrl& control, TTFTView* view, const char* name) {
  // A view that is already shown is just repainted. To have one set up from the beginning, the
  // caller first sets a null view.
  if (control.GetTFTView() != view) control.SetTFTView(view);
  control.update();
  // Runs the event loop so that the pending repaint happens before the picture is taken.
  QTest::qWait(150);
  QImage picture = control.grab().toImage();
  // The saved picture is for looking at; the result of the save is not checked and has no bearing
  // on the test.
  picture.save(QString::fromStdString(std::string("/tmp/review-tft-elements-") + name + ".png"));
  return picture;
}

}  // namespace

// Two sample devices of a running application, each with a view of a button on a key, a grid,
// the four meters and a clock, shown in the designer control; the first button's key relabelled
// and the edit undone; a meter's "scale" changed, saved and reopened.
TEST(ReviewTFTElementsInTheDesigner, ARelabelledKeyAndItsUndoRedrawAndAReopenedViewDrawsTheSame) {
  QrbTest::ProtocolMask mask;
  QrbTest::RunningApp app;
  // The views contain a clock element, and pictures taken seconds apart are compared for equality,
  // so the time must stand still before the first draw. The source is static and therefore reset
  // at the end.
  Qrbmpgl::TTFTControlGLDrawer::SetLocalTimeSource(&RtedSunday);
  const Qrbsvc_ogl::TTFTLibrary* before = Qrbsvc_ogl::SetTFTLibrary(&kRtedLibrary);
  Qrbsvc_ogl::TQRBServiceOpenGL service(&app.App());
  Qrbapp::TQRBAppServiceInfo info;
  info.name = L"QRBSvcOpenGL";
  info.service = &service;
  info.interfaceID = Qrbsvc_ogl::IID_IQRBServiceOpenGL;
  ASSERT_TRUE(app.App().AddService(info));
  Qrb_ctrls::RegisterControlTypes();
  ASSERT_NE(app.AddNetDevice(), nullptr);
  ASSERT_NE(app.AddNetDevice(), nullptr);
  Bo_ns::TUndoManager* undo = app.Undo();
  ASSERT_NE(undo, nullptr);
  for (std::uint32_t n = 0; n < 2; ++n) {
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(app.Project()->GetNetDevices()->GetByIndex(n));
    auto* scheme = dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme());
    ASSERT_NE(scheme, nullptr);
    // One bracket around the view and its elements makes them a single undo step, so the later
    // Undo takes back the rename and leaves the view in place.
    undo->BeginEdit();
    auto* view = dynamic_cast<TTFTView*>(scheme->AddView());
    ASSERT_NE(view, nullptr);
    // The order matters: the test later fetches the button as index 0 and the type 4 meter as
    // index 2.
    const struct {
      std::uint16_t type;
      TTFTRect rect;
    } adds[] = {{2, RtedRect(5, 5, 60, 25)},    {24, RtedRect(5, 40, 85, 25)},  {4, RtedRect(100, 5, 20, 70)},
                {29, RtedRect(130, 5, 20, 70)}, {23, RtedRect(160, 5, 30, 70)}, {22, RtedRect(200, 5, 20, 70)},
                {3, RtedRect(100, 90, 50, 50)}};
    for (const auto& a : adds) {
      auto* element = dynamic_cast<TTFTControl*>(view->AddControl(a.type, a.rect, -1));
      ASSERT_NE(element, nullptr) << a.type;
      if (a.type == 2) {
        auto* key = dynamic_cast<Mpd_ns::TKey*>(element->GetKey());
        ASSERT_NE(key, nullptr);
        // The label is the one thing set differently between the two views, so a difference
        // between their pictures comes from the key.
        key->SetLabel(n == 0 ? L"North" : L"South");
      }
    }
    undo->EndEdit(L"Add TFT view");
  }
  {
    // The inner block destroys the control before the clock source and the library are put back.
    Qrbmpgl::TTFTConfigCtrl control(nullptr, false);
    control.resize(1000, 700);
    control.show();
    (void)QTest::qWaitForWindowExposed(&control);
    const QImage first = RtedShow(control, RtedFirstView(app, 0), "device-1");
    const QImage second = RtedShow(control, RtedFirstView(app, 1), "device-2");
    ASSERT_FALSE(first.isNull());
    EXPECT_NE(first, second) << "each device's button shows its own key's label";

    // The key relabelled as one edit, then undone.
    TTFTView* view = RtedFirstView(app, 0);
    // Going to the other device and back must reproduce the first picture exactly. Without that,
    // the later comparisons could not tell an edit from drawing noise.
    const QImage shown = RtedShow(control, view, "device-1-again");
    EXPECT_EQ(shown, first);
    auto* button = dynamic_cast<TTFTControl*>(view->GetControls()->GetByIndex(0));
    ASSERT_NE(button, nullptr);
    auto* key = dynamic_cast<Mpd_ns::TKey*>(button->GetKey());
    ASSERT_NE(key, nullptr);
    undo->BeginEdit();
    // Saved before the label changes, because Undo restores the state recorded here.
    undo->SaveObject(key, L"Rename", L"Key", L"");
    key->SetLabel(L"Renamed key");
    undo->EndEdit(L"Rename key");
    // A repaint of the shown view, as any expose of the window asks for.
    control.update();
    QTest::qWait(150);
    const QImage relabelled = control.grab().toImage();
    relabelled.save(QStringLiteral("/tmp/review-tft-elements-relabelled.png"));
    EXPECT_NE(relabelled, first) << "the next repaint of the shown view draws the relabelled key";
    // With no view set, the next RtedShow has to set the view again and cannot get by with a
    // repaint.
    control.SetTFTView(nullptr);
    EXPECT_NE(RtedShow(control, view, "relabelled-shown-afresh"), first) << "the view shown afresh draws the relabelled key";
    undo->Undo();
    // Fetched again because an undo may put other objects in place of the ones held so far.
    view = RtedFirstView(app, 0);
    ASSERT_NE(view, nullptr);
    const QImage undone = RtedShow(control, view, "undone");
    EXPECT_EQ(undone, first) << "the undone label draws as before";

    // A meter's "scale" changed, saved and reopened: the same picture.
    auto* ppm = dynamic_cast<TTFTControl*>(view->GetControls()->GetByIndex(2));
    ASSERT_NE(ppm, nullptr);
    // Confirms that index 2 is still the meter before its property is changed.
    ASSERT_EQ(ppm->GetElemType(), 4);
    undo->BeginEdit();
    undo->SaveObject(ppm, L"Scale", L"TFT Element", L"");
    ppm->AsMPO()->AsPM()->SetPropertyUInt8(L"scale", 2);
    undo->EndEdit(L"Change scale");
    // Taken after the change and before saving, so it is the picture the reopened project has to
    // match.
    const QImage scaled = RtedShow(control, view, "scaled");
    const std::wstring file = Platform::FromUtf8(app.Scratch().Path().string() + "/review-elements.qp9");
    ASSERT_TRUE(app.Manager()->SaveProject(file, false, true));
    // The control lets the view go before the project that owns it is closed.
    control.SetTFTView(nullptr);
    app.Manager()->CloseProject();
    ASSERT_TRUE(app.Manager()->BeginOpenProject(file, Bo_ns::TBlockFilterProgress{}));
    app.Manager()->FinishOpenProject(0);
    // The pointers view and ppm belong to the closed project, so the view and the meter are looked
    // up anew.
    TTFTView* reopened = RtedFirstView(app, 0);
    ASSERT_NE(reopened, nullptr);
    auto* reopenedPPM = dynamic_cast<TTFTControl*>(reopened->GetControls()->GetByIndex(2));
    ASSERT_NE(reopenedPPM, nullptr);
    // The stored value is checked apart from the picture, which tells a value lost in the file
    // from one that is merely drawn differently.
    EXPECT_EQ(reopenedPPM->AsMPO()->AsPM()->GetPropertyUInt8(L"scale"), 2);
    EXPECT_EQ(RtedShow(control, reopened, "reopened"), scaled) << "the reopened view draws as saved";
    control.SetTFTView(nullptr);
  }
  Qrbmpgl::TTFTControlGLDrawer::SetLocalTimeSource(nullptr);
  Qrbsvc_ogl::SetTFTLibrary(before);
}
