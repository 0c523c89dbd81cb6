// The keys of the sample Fader-4 as the painter draws them, seen from outside: every key's cap
// is its hardware key type's "PKWidth", "PKHeight", "PKInnerWidth" and "PKInnerHeight", drawn
// as frame, body and face around the key's centre; label lines stand in the face at the line
// height, centred on it; a console drawing on a Qt surface logs no error at any zoom, and a
// pass with nothing changed puts the same picture back, also when passes run on a thread of
// their own.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawer.h"
#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawerHelpers.h"
#include "Components/QRBMPControls/QRBUnitPainter/PaintCmdListContext.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPGraphics.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "HWDB/XMLParser/Parts/HWGraphics.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDBGui/QtPictureCodec.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/XMLClassDef.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "support/LogCapture.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"

namespace Unitpainter_ns {
namespace {

using RPKOp = TUPGraphicsOp;
using RPKCap = std::tuple<float, float, float, float>;

// The sample frame with Fader-4 modules in slots 1 and 3.
struct ReviewPainterKeysFixture : ::testing::Test {
  void SetUp() override {
    device = scope.AddSampleDevice(L"Hall");
    ASSERT_NE(device, nullptr);
    frame = device->GetIOUnit(20);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->ConnectPart(1, device->GetIOUnit(21), 1, false));
    ASSERT_TRUE(frame->ConnectPart(3, device->GetIOUnit(22), 1, false));
    for (std::uint32_t unit : {21u, 22u})
      if (auto* fader = dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(unit))) fader->SetMixer(0);
    painter.SetDataBase(Mpd_ns::GetModelHWInfoDB());
    ASSERT_TRUE(painter.SetPartView(frame->AsMPO()->AsBO(), nullptr, false, {}, 1.0f, 1));
    painter.SetFitToView(false);
    painter.SetCenterViewOn(false);
  }
  // The value of the property as the key type's class ("PANELKEYTYPE.<name>") in the database
  // gives it; -1 without.
  static float TypeValue(const std::wstring& typeName, const wchar_t* property) {
    Bo_ns::IXMLClass* type =
        Mpd_ns::GetModelHWInfoDB()->GetXMLDefinitionProvider()->GetXMLClass(typeName);
    Bo_ns::IQRBPropertyManager* value = type ? type->FindProperty(property) : nullptr;
    if (!value) return -1;
    return std::stof(value->GetPropertyText(L"Value", nullptr, L"-1"));
  }
  // The project key of each drawn key command of the modules, with the command.
  std::vector<std::pair<Mpd_ns::IKey*, const TPaintCmd*>> FaderKeys() {
    std::vector<std::pair<Mpd_ns::IKey*, const TPaintCmd*>> keys;
    for (const TPaintCmd& command : painter.GetStorage().Cmds) {
      if (command.Command != PCK_KEY || !command.GetKeyDrawInfo() || command.Source) continue;
      auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(command.ItemIdent.unit));
      Mpd_ns::IKeyCarrier* carrier = unit ? unit->GetKeyCarrier() : nullptr;
      Mpd_ns::IKey* key = carrier ? carrier->GetOrInsertKey(command.ItemIdent.port, true) : nullptr;
      keys.emplace_back(key, &command);
    }
    return keys;
  }

  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* frame = nullptr;
  TQRBUnitPainter painter;
};

std::string RPKNarrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

// Each key's cap read from the key is its type class's four sizes (border 8, flags the type's
// "Flags"); the pass's key commands carry the caps of the modules' keys; and drawn,
// a cap's frame, body and face are the rectangles around the centre the sizes give.
TEST_F(ReviewPainterKeysFixture, EveryKeyCapIsItsTypeClassesSizesDrawnAroundItsCentre) {
  const auto keys = FaderKeys();
  ASSERT_EQ(keys.size(), 2u * 16);
  std::multiset<RPKCap> fromKeys;
  std::set<std::wstring> typeNames;
  std::size_t ownKeys = 0;
  for (const auto& [key, command] : keys) {
    ASSERT_NE(key, nullptr) << "unit " << command->ItemIdent.unit << " key " << command->ItemIdent.port;
    // The key type's name from its number, as the database defines it.
    const std::wstring name = Mpd_ns::GetModelHWInfoDB()->GetDefineName(L"PanelKeyType", key->GetKeyType());
    SCOPED_TRACE(testing::Message() << RPKNarrow(name) << " unit " << command->ItemIdent.unit << " key "
                                    << command->ItemIdent.port);
    typeNames.insert(name);
    TKeyDrawInfo info;
    info.Border = 1;
    ASSERT_TRUE(ReadKeyGeometry(key, info));
    EXPECT_EQ(info.PKWidth, TypeValue(name, L"PKWIDTH"));
    EXPECT_EQ(info.PKHeight, TypeValue(name, L"PKHEIGHT"));
    EXPECT_EQ(info.PKInnerWidth, TypeValue(name, L"PKINNERWIDTH"));
    EXPECT_EQ(info.PKInnerHeight, TypeValue(name, L"PKINNERHEIGHT"));
    const float flags = TypeValue(name, L"FLAGS");
    EXPECT_EQ(info.Flags, flags < 0 ? 0u : static_cast<std::uint32_t>(flags));
    EXPECT_EQ(info.Border, 8.0f);
    fromKeys.insert({info.PKWidth, info.PKHeight, info.PKInnerWidth, info.PKInnerHeight});
    // The pass draws the key's own cap; a key whose number the strip maps elsewhere (the "On"
    // keys) is not the project's key of that number.
    if (key->GetKeyNumber() != command->ItemIdent.port) continue;
    ++ownKeys;
    const TKeyDrawInfo* drawn = command->GetKeyDrawInfo();
    EXPECT_EQ(drawn->PKWidth, info.PKWidth);
    EXPECT_EQ(drawn->PKHeight, info.PKHeight);
    EXPECT_EQ(drawn->PKInnerWidth, info.PKInnerWidth);
    EXPECT_EQ(drawn->PKInnerHeight, info.PKInnerHeight);
    EXPECT_EQ(drawn->Flags, info.Flags);
  }
  EXPECT_GE(ownKeys, 2u * 12);
  EXPECT_GE(typeNames.size(), 2u) << "the Fader-4 holds keys of more than one type";

  // Drawn plainly at (40, -30): frame, body, face; the face colour forced red.
  for (const RPKCap& cap : std::set<RPKCap>(fromKeys.begin(), fromKeys.end())) {
    const auto [w, h, iw, ih] = cap;
    SCOPED_TRACE(testing::Message() << w << "x" << h << " face " << iw << "x" << ih);
    TKeyDrawInfo info;
    info.PKWidth = w;
    info.PKHeight = h;
    info.PKInnerWidth = iw;
    info.PKInnerHeight = ih;
    TKeyDrawOptions options;
    options.Flags = KDO_BODY | KDO_OVERRIDE | KDO_RED;
    TUPRecordingGraphics g;
    DrawKeyInfo(40, -30, g, info, options);
    const auto fills = g.Of(RPKOp::FillRect);
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[0]->Rect, QRectF(40 - (w + 8) / 2, -30 - (h + 8) / 2, w + 8, h + 8));
    EXPECT_EQ(fills[0]->BrushARGB(), info.FrameColor);
    EXPECT_EQ(fills[1]->Rect, QRectF(40 - w / 2, -30 - h / 2, w, h));
    EXPECT_EQ(fills[1]->BrushARGB(), info.EdgeColor);
    EXPECT_EQ(fills[2]->Rect, QRectF(40 - iw / 2, -30 - ih / 2, iw, ih));
    EXPECT_EQ(fills[2]->BrushARGB(), 0xFFFF0000u);
    EXPECT_TRUE(g.Of(RPKOp::Text).empty());
    // The dome only on a square face.
    options.Flags = KDO_BODY | KDO_DOME;
    TUPRecordingGraphics domed;
    DrawKeyInfo(40, -30, domed, info, options);
    const auto ellipses = domed.Of(RPKOp::FillEllipse);
    if (iw == ih) {
      ASSERT_EQ(ellipses.size(), 1u);
      EXPECT_EQ(ellipses[0]->Rect, QRectF(40 - 0.4 * iw, -30 - 0.4 * iw, 0.8 * iw, 0.8 * iw));
    } else {
      EXPECT_TRUE(ellipses.empty());
    }
  }
}

// The label's lines on each of the module's caps: line i of n in the box (F.x, centre - n*h/2
// + i*h, F.width, h) cut to the face F, h the font's line height; at most nine lines, the
// ninth keeping the rest; a long label its first 63 characters.
TEST_F(ReviewPainterKeysFixture, LabelLinesStandInTheFaceAtTheLineHeightCentredOnIt) {
  std::set<RPKCap> caps;
  for (const auto& [key, command] : FaderKeys()) {
    TKeyDrawInfo info;
    ASSERT_TRUE(key && ReadKeyGeometry(key, info));
    caps.insert({info.PKWidth, info.PKHeight, info.PKInnerWidth, info.PKInnerHeight});
  }
  ASSERT_FALSE(caps.empty());
  const std::wstring eleven = L"a\\b\\c\\d\\e\\f\\g\\h\\i\\j\\k\\l";
  const std::wstring hundred(100, L'x');
  struct Row {
    const char* name;
    std::wstring label;
    std::vector<std::wstring> lines;
  };
  const std::vector<Row> rows = {
      {"one line", L"PFL", {L"PFL"}},
      {"three lines", L"Talk\\to\\Studio", {L"Talk", L"to", L"Studio"}},
      {"eleven separators", eleven, {L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"i\\j\\k\\l"}},
      {"100 characters", hundred, {std::wstring(63, L'x')}},
      {"empty", L"", {}},
  };
  for (const RPKCap& cap : caps) {
    const auto [w, h, iw, ih] = cap;
    for (const Row& row : rows) {
      SCOPED_TRACE(testing::Message() << row.name << " on a face " << iw << "x" << ih);
      TKeyDrawInfo info;
      info.PKWidth = w;
      info.PKHeight = h;
      info.PKInnerWidth = iw;
      info.PKInnerHeight = ih;
      info.Text.SetText(row.label, L'\\');
      info.TextColor = 0xFF123456;
      TKeyDrawOptions options;
      options.Flags = KDO_TEXT;
      options.Scale = 0.5f;
      TUPRecordingGraphics g;
      DrawKeyInfo(0, 0, g, info, options);
      const auto texts = g.Of(RPKOp::Text);
      ASSERT_EQ(texts.size(), row.lines.size());
      const QRectF face(-iw / 2, -ih / 2, iw, ih);
      for (std::size_t i = 0; i < texts.size(); ++i) {
        const TUPGraphicsRecord& text = *texts[i];
        EXPECT_EQ(text.Text.toStdWString(), row.lines[i]) << i;
        EXPECT_EQ(text.BrushARGB(), 0xFF123456u);
        EXPECT_TRUE(text.Flags & Qt::AlignHCenter) << i;
        EXPECT_TRUE(text.Flags & Qt::AlignVCenter) << i;
        const qreal lineHeight = g.LineHeight(text.Font);
        const QRectF expected =
            QRectF(face.x(), face.center().y() - texts.size() * lineHeight / 2 + i * lineHeight, face.width(), lineHeight)
                .intersected(face);
        EXPECT_NEAR(text.Rect.left(), expected.left(), 1e-3) << i;
        EXPECT_NEAR(text.Rect.top(), expected.top(), 1e-3) << i;
        EXPECT_NEAR(text.Rect.width(), expected.width(), 1e-3) << i;
        EXPECT_NEAR(text.Rect.height(), expected.height(), 1e-3) << i;
        EXPECT_TRUE(face.adjusted(-1e-3, -1e-3, 1e-3, 1e-3).contains(text.Rect)) << i;
      }
    }
  }
}

// With the program's picture codec, the console drawn on a Qt surface at zooms 0.3, 0.39, 0.4,
// 1 and 2 (the hit areas collected) logs no error; each picture shows something besides the
// background; a pass with nothing changed puts back the same picture, also when the passes run
// on a thread that is not the main thread.
TEST_F(ReviewPainterKeysFixture, AConsoleDrawingLogsNoErrorAtAnyZoomAndAnUnchangedPassPutsItBack) {
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  Hwinfo_ns::IHWPictureCodec* before = Hwinfo_ns::GetHWPictureCodec();
  Hwinfo_gui::InstallQtPictureCodec();
  ASSERT_TRUE(painter.SetPartView(frame->AsMPO()->AsBO(), nullptr, false, {}, 1.0f, 1));
  painter.SetRegisterAction(true);
  const auto draw = [&](QImage& image) {
    QPainter canvas(&image);
    TUPQtGraphics g(&canvas);
    painter.RenderPass(g, image.width(), image.height());
  };
  for (float zoom : {0.3f, 0.39f, 0.4f, 1.0f, 2.0f}) {
    SCOPED_TRACE(testing::Message() << "zoom " << zoom);
    painter.SetZoom(zoom);
    painter.MoveViewTo({0, 0});
    QImage first(800, 600, QImage::Format_ARGB32_Premultiplied);
    draw(first);
    std::set<QRgb> colours;
    for (int y = 0; y < first.height(); y += 7)
      for (int x = 0; x < first.width(); x += 7) colours.insert(first.pixel(x, y));
    EXPECT_GT(colours.size(), 3u);
    QImage second(800, 600, QImage::Format_ARGB32_Premultiplied);
    second.fill(Qt::magenta);
    draw(second);
    EXPECT_TRUE(painter.GetListContext().FrameReused);
    EXPECT_EQ(second, first);
  }
  // Passes from a thread of their own: the same pictures, no error.
  painter.SetZoom(1.0f);
  painter.MoveViewTo({-50, 0});
  QImage onThread(800, 600, QImage::Format_ARGB32_Premultiplied);
  QImage again(800, 600, QImage::Format_ARGB32_Premultiplied);
  bool reused = false;
  std::thread render([&] {
    draw(onThread);
    again.fill(Qt::magenta);
    draw(again);
    reused = painter.GetListContext().FrameReused;
  });
  render.join();
  EXPECT_TRUE(reused);
  EXPECT_EQ(again, onThread);
  QImage onMain(800, 600, QImage::Format_ARGB32_Premultiplied);
  painter.MoveViewTo({-50, 1});
  painter.MoveViewTo({-50, 0});
  draw(onMain);
  EXPECT_FALSE(painter.GetListContext().FrameReused);
  EXPECT_EQ(onMain, onThread);
  Hwinfo_ns::SetHWPictureCodec(before);
  log.Stop();
  std::size_t lines = 0;
  for (const std::wstring& line : log.Texts()) {
    ++lines;
    EXPECT_EQ(line.find(L"ERROR"), std::wstring::npos) << RPKNarrow(line);
    EXPECT_EQ(line.find(L"CRIT"), std::wstring::npos) << RPKNarrow(line);
    // The dispatcher's line for a kind without drawer.
    // The dispatcher names a kind without drawer; of a console's kinds only the empty slots'
    // views (24) are such.
    if (line.find(L"PaintCommand - commandtype") != std::wstring::npos) {
      EXPECT_NE(line.find(L"commandtype(24/"), std::wstring::npos) << RPKNarrow(line);
    }
  }
  EXPECT_GT(lines, 0u) << "the log was captured";
}

}  // namespace
}  // namespace Unitpainter_ns
