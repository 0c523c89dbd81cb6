// The part view: the sample's Frame-4 with two Fader-4 modules mounted, the part type alone,
// the commands client's calls, the nesting limit and the storage's groups.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawer.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "support/ProtocolLog.h"
#include "HWDB/XMLParser/DrawingTestSupport.h"
#include "support/SampleNetDevice.h"

namespace Unitpainter_ns {
namespace {

using Mpd_ns::TUnitItemIdent;

// A client that writes down every call, in order, and numbers the data nodes it hands out.
class TRecordingClient : public IQRBUnitPainterCmdsClient {
 public:
  std::int32_t QueryInterface(const Platform::Guid& iid, void** object) override {
    *object = iid == IID_IQRBUnitPainterCmdsClient ? this : nullptr;
    return *object ? 0 : -1;
  }
  std::int32_t AddRef() override { return ++refs; }
  std::int32_t Release() override { return --refs; }
  void AttachPainter(TQRBUnitPainter*) override { calls.push_back(L"Attach"); }
  void DetachPainter(TQRBUnitPainter*) override { calls.push_back(L"Detach"); }
  void BeginCmdsUpdate(TQRBUnitPainter*) override { calls.push_back(L"Begin"); }
  void ClearCmds(TQRBUnitPainter*) override { calls.push_back(L"Clear"); }
  void EndCmdsUpdate(TQRBUnitPainter*) override { calls.push_back(L"End"); }
  std::int32_t AddCmd(TPaintCmd* command) override {
    calls.push_back(L"Add");
    added.push_back(command);
    return next++;
  }
  void RemoveCmd(std::int32_t node, TPaintCmd*) override {
    calls.push_back(L"Remove");
    removed.push_back(node);
  }

  std::vector<std::wstring> calls;
  std::vector<TPaintCmd*> added;
  std::vector<std::int32_t> removed;
  std::int32_t refs = 0;
  std::int32_t next = 100;
};

struct UnitPainterFrame : ::testing::Test {
  void SetUp() override {
    device = scope.AddSampleDevice(L"Hall");
    ASSERT_NE(device, nullptr);
    frame = device->GetIOUnit(20);
    faderA = device->GetIOUnit(21);
    faderB = device->GetIOUnit(22);
    ASSERT_TRUE(frame && faderA && faderB);
    ASSERT_TRUE(frame->ConnectPart(1, faderA, 1, false));
    ASSERT_TRUE(frame->ConnectPart(3, faderB, 1, false));
    painter.SetDataBase(Mpd_ns::GetModelHWInfoDB());
  }
  Bo_ns::IBlockObject* BO(Mpd_ns::IIOUnit* unit) { return unit->AsMPO()->AsBO(); }
  bool Show(Mpd_ns::IIOUnit* unit) {
    return painter.SetPartView(BO(unit), nullptr, false, {}, 1.0f, 1);
  }

  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* frame = nullptr;
  Mpd_ns::IIOUnit* faderA = nullptr;
  Mpd_ns::IIOUnit* faderB = nullptr;
  TQRBUnitPainter painter;
};

TEST_F(UnitPainterFrame, ConsoleWithTwoModulesEmbedsTheirViewsAtTheirSlots) {
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  ASSERT_TRUE(Show(frame));
  EXPECT_EQ(painter.GetShowKind(), UPSK_UNIT);
  EXPECT_EQ(painter.GetDrawUnit(), BO(frame));
  EXPECT_EQ(painter.GetViewTypeID(), 1u);
  EXPECT_EQ(painter.GetCmdMoveKind(), 4);
  const Qrbpaint_ns::TQRBRect box{0, 0, 5000, 3200};
  EXPECT_EQ(painter.GetDiagramRect(), box);
  TPaintCmdStorage& storage = painter.GetStorage();
  const std::uint8_t device = storage.Cmds.front().ItemIdent.device;
  const TUnitItemIdent frameIdent(device, 20, 0);
  TPaintCmdsGroup* root = storage.FindOwnerGroup(frameIdent.GetWord());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Kind, static_cast<std::uint32_t>(PCG_OWNER));
  EXPECT_EQ(root->Unit, BO(frame));
  EXPECT_EQ(root->Bounds, box);

  // The frame's border and its two empty slots; the filled slots' view commands give way to
  // the modules they show.
  TPaintCmdsGroup* own = storage.FindEmbedKeyGroup(frameIdent.GetWord());
  ASSERT_NE(own, nullptr);
  ASSERT_EQ(own->Cmds.size(), 3u);
  EXPECT_EQ(own->Cmds[0]->Command, PCK_RECT);
  EXPECT_EQ(own->Cmds[0]->ItemIdent, frameIdent);
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(own->Cmds[i]->Command, PCK_VIEW);
    EXPECT_EQ(own->Cmds[i]->Options & 0x80000000u, 0x80000000u);
  }
  EXPECT_EQ(own->Cmds[1]->ItemIdent, TUnitItemIdent(device, 20, 2));
  EXPECT_EQ(own->Cmds[2]->ItemIdent, TUnitItemIdent(device, 20, 4));

  // Each module's view under its own owner, embedded at its slot, moved to the slot's place,
  // its items numbered in the module, an item 0 standing for the module's mount port.
  const struct {
    std::uint16_t unit, slot;
    float x;
  } modules[] = {{21, 1, 0}, {22, 3, 2500}};
  for (const auto& m : modules) {
    SCOPED_TRACE(m.unit);
    const TUnitItemIdent ownerIdent(device, m.unit, 1);
    TPaintCmdsGroup* owner = storage.FindOwnerGroup(ownerIdent.GetWord());
    ASSERT_NE(owner, nullptr);
    // The view's 42 commands and the 24 controls the view shows: 16 keys, 4 displays, 4 encoders.
    ASSERT_EQ(owner->Cmds.size(), 66u);
    TPaintCmd* border = owner->Cmds.front();
    EXPECT_EQ(border->Command, PCK_RECT);
    EXPECT_FLOAT_EQ(border->X1, m.x);
    EXPECT_FLOAT_EQ(border->Y1, 100);
    EXPECT_FLOAT_EQ(border->X2, 1200);
    EXPECT_EQ(border->ItemIdent, TUnitItemIdent(device, m.unit, 1));
    int keys = 0;
    for (TPaintCmd* command : owner->Cmds) {
      EXPECT_EQ(command->OwnerIdent, ownerIdent);
      EXPECT_EQ(command->EmbedIdent, TUnitItemIdent(device, 20, m.slot));
      // The view's commands know the port they are embedded by.
      if (command->Source) {
        EXPECT_EQ(command->EmbedPort, 1);
      }
      EXPECT_EQ(command->ItemIdent.unit, m.unit);
      if (command->Command == PCK_KEY) ++keys;
    }
    EXPECT_EQ(keys, 32);
    EXPECT_EQ(storage.FindEmbedKeyGroup(ownerIdent.GetWord())->Cmds.size(), 66u);
  }
  // Keys of the second strip of module B: its own numbers, nothing of module A's.
  TPaintCmdsGroup* key6 = storage.FindItemGroup(TUnitItemIdent(device, 22, 6).GetWord());
  ASSERT_NE(key6, nullptr);
  // The view's key command and the key the view shows, which alone is drawn with a cap.
  ASSERT_EQ(key6->Cmds.size(), 2u);
  EXPECT_EQ(key6->Cmds[0]->Command, PCK_KEY);
  // It stands at the key's own place.
  EXPECT_FLOAT_EQ(key6->Cmds[0]->X1, 2500 + 450);
  EXPECT_FLOAT_EQ(key6->Cmds[0]->X1, key6->Cmds[1]->X1);
  EXPECT_FLOAT_EQ(key6->Cmds[0]->Y1, key6->Cmds[1]->Y1);
  EXPECT_EQ(key6->Cmds[0]->GetKeyDrawInfo(), nullptr);
  EXPECT_EQ(key6->Cmds[1]->Command, PCK_KEY);
  EXPECT_NE(key6->Cmds[1]->GetKeyDrawInfo(), nullptr);
  EXPECT_EQ(storage.FindCmd(TUnitItemIdent(device, 22, 6), 0, TUnitItemIdent(),
                            TUnitItemIdent(device, 20, 3)),
            key6->Cmds[0]);
  EXPECT_EQ(storage.FindCmd(TUnitItemIdent(device, 22, 6), PCT_KEY, TUnitItemIdent(),
                            TUnitItemIdent(device, 20, 3)),
            key6->Cmds[1]);

  ASSERT_EQ(storage.Cmds.size(), 135u);
  std::int32_t order = 0;
  // Numbered in the order stored; the shown controls draw 1000 above, over the view.
  for (const TPaintCmd& command : storage.Cmds) {
    ++order;
    EXPECT_EQ(command.DrawOrder, command.Source ? order : order + 1000);
  }
  EXPECT_EQ(storage.ByOwner.size(), 3u);
  EXPECT_EQ(storage.ByEmbedKey.size(), 3u);
  EXPECT_TRUE(storage.ByRemoteItem.empty());
  EXPECT_TRUE(log.Contains(L"UP::SetPartView - done."));
  // The modules' fader commands, which draw nothing, and the view commands of the two empty
  // slots say so as they are stored, as traces: the build logs no error.
  int traces = 0;
  for (const std::wstring& line : log.Texts()) {
    EXPECT_EQ(line.find(L"ERROR"), std::wstring::npos) << line;
    if (line.find(L"not handled for paintdata init!") != std::wstring::npos) ++traces;
  }
  EXPECT_EQ(traces, 2 * 4 * 3 + 2);
}

TEST_F(UnitPainterFrame, ClientHearsEveryCommandInItsBrackets) {
  TRecordingClient client;
  painter.SetCommandsClient(&client);
  EXPECT_EQ(client.refs, 1);
  ASSERT_TRUE(Show(frame));
  const std::size_t count = painter.GetStorage().Cmds.size();
  ASSERT_EQ(client.calls.size(), count + 4);
  EXPECT_EQ(client.calls[0], L"Attach");
  EXPECT_EQ(client.calls[1], L"Begin");
  EXPECT_EQ(client.calls[2], L"Clear");
  for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(client.calls[3 + i], L"Add");
  EXPECT_EQ(client.calls.back(), L"End");
  std::int32_t node = 100;
  for (const TPaintCmd& command : painter.GetStorage().Cmds) {
    EXPECT_EQ(command.DataNodeIndex, node);
    EXPECT_EQ(client.added[static_cast<std::size_t>(node - 100)], &command);
    ++node;
  }
  // A second build drops the first one's commands, each by its node, before it clears.
  client.calls.clear();
  ASSERT_TRUE(Show(faderA));
  ASSERT_GE(client.calls.size(), count + 3);
  EXPECT_EQ(client.calls[0], L"Begin");
  for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(client.calls[1 + i], L"Remove");
  EXPECT_EQ(client.calls[count + 1], L"Clear");
  ASSERT_EQ(client.removed.size(), count);
  EXPECT_EQ(client.removed.front(), 100);
  EXPECT_EQ(client.removed.back(), static_cast<std::int32_t>(99 + count));
  painter.SetCommandsClient(nullptr);
  EXPECT_EQ(client.calls.back(), L"Detach");
  EXPECT_EQ(client.refs, 0);
}

TEST_F(UnitPainterFrame, PainterDestroyedWithAClientDropsEveryCommandAndDetaches) {
  TRecordingClient client;
  std::size_t count = 0;
  {
    TQRBUnitPainter own;
    own.SetDataBase(Mpd_ns::GetModelHWInfoDB());
    own.SetCommandsClient(&client);
    ASSERT_TRUE(own.SetPartView(BO(frame), nullptr, true, {}, 1.0f, 1));
    own.AfterConstruction();
    own.resize(300, 200);
    own.show();
    QCoreApplication::processEvents();
    count = own.GetStorage().Cmds.size();
    client.calls.clear();
  }
  ASSERT_EQ(client.calls.size(), count + 1);
  EXPECT_EQ(client.removed.size(), count);
  EXPECT_EQ(client.calls.back(), L"Detach");
  EXPECT_EQ(client.refs, 0);
}

TEST_F(UnitPainterFrame, ModuleAloneNumbersItsOwnItemsAndItsBackgroundAsPortZero) {
  ASSERT_TRUE(Show(faderA));
  TPaintCmdStorage& storage = painter.GetStorage();
  ASSERT_EQ(storage.Cmds.size(), 66u);
  const TPaintCmd& border = storage.Cmds.front();
  EXPECT_EQ(border.ItemIdent.unit, 21);
  EXPECT_EQ(border.ItemIdent.port, 0);
  EXPECT_FLOAT_EQ(border.Y1, 0);
  EXPECT_EQ(storage.ByOwner.size(), 1u);
}

// An export's visitor: every view it enters and leaves, every command before and after storing.
class TRecordingVisitor : public TPaintCmdPersistProvIntf {
 public:
  void PrepareCmd(TPaintCmd*) override { calls.push_back(L"Prepare"); }
  void VisitView(Hwinfo_ns::IHWPartView*, Hwinfo_ns::IHWPartInfo* part, Bo_ns::IBlockObject*,
                 const TEmbedOffsets*, std::int32_t phase,
                 const Qrbpaint_ns::TQRBPoint& position) override {
    calls.push_back(L"View" + std::to_wstring(phase) + L":" + std::to_wstring(part->GetTypeID()) +
                    L"@" + std::to_wstring(position.x));
  }
  void VisitCmd(Hwinfo_ns::IHWPartView*, Bo_ns::IBlockObject*, TPaintCmd* command,
                const TEmbedOffsets*, std::int32_t) override {
    calls.push_back(L"Cmd");
    stored.push_back(command);
  }
  std::vector<std::wstring> calls;
  std::vector<TPaintCmd*> stored;
};

TEST_F(UnitPainterFrame, VisitorSeesEveryViewAndEveryStoredCommand) {
  TPaintCmdStorage storage;
  TEmbedViewContext context(&storage, Mpd_ns::GetModelHWInfoDB(), 1, std::wstring(), nullptr);
  TRecordingVisitor visitor;
  context.Visitor = &visitor;
  const TUnitItemIdent root(0, 20, 0);
  painter.EmbedView(context, BO(frame), nullptr, nullptr, root, 0, root, 0, 0);
  ASSERT_EQ(storage.Cmds.size(), 135u);
  EXPECT_EQ(context.CmdCounter, 135u);
  EXPECT_EQ(context.Visitor, &visitor);
  std::vector<std::wstring> views;
  std::size_t prepares = 0;
  for (const std::wstring& call : visitor.calls) {
    if (call.starts_with(L"View")) views.push_back(call);
    if (call == L"Prepare") ++prepares;
  }
  const std::vector<std::wstring> expected = {L"View1:2001@0",    L"View1:2101@0",
                                              L"View4:2101@0",    L"View1:2101@2500",
                                              L"View4:2101@2500", L"View4:2001@0"};
  EXPECT_EQ(views, expected);
  // Each stored view command was prepared first; every stored command, the shown controls
  // too, is visited after.
  EXPECT_EQ(prepares, 87u);
  ASSERT_EQ(visitor.stored.size(), 135u);
  for (std::size_t i = 0; i < 135; ++i) EXPECT_EQ(visitor.stored[i], &storage.Cmds[i]);
}

TEST_F(UnitPainterFrame, PortsOutsideTheInterfaceTypeFilterAreLeftOut) {
  painter.IFTypeFilter = L"NO_SUCH_TYPE";
  ASSERT_TRUE(Show(frame));
  // Only the border: the four slots fail the filter, with the modules they would show.
  ASSERT_EQ(painter.GetStorage().Cmds.size(), 1u);
  EXPECT_EQ(painter.GetStorage().Cmds[0].Command, PCK_RECT);
  painter.IFTypeFilter.clear();
  ASSERT_TRUE(Show(frame));
  EXPECT_EQ(painter.GetStorage().Cmds.size(), 135u);
}

TEST_F(UnitPainterFrame, PartTypeAloneAndNothingAtAll) {
  QrbTest::ProtocolMask mask;
  Hwinfo_ns::IHWPartInfo* part = Mpd_ns::GetModelHWInfoDB()->GetPartInfo(QrbTest::kSampleFrame4);
  ASSERT_TRUE(painter.SetPartView(nullptr, part, false, {}, 1.0f, 1));
  EXPECT_EQ(painter.GetShowKind(), UPSK_PART);
  EXPECT_EQ(painter.GetDrawPartInfo(), part);
  EXPECT_EQ(painter.GetDrawUnit(), nullptr);
  EXPECT_EQ(painter.GetCmdMoveKind(), 1);
  // Without units the slots show their view commands; the frame's controller sub-part has no
  // slot of its own.
  ASSERT_EQ(painter.GetStorage().Cmds.size(), 5u);
  EXPECT_EQ(painter.GetStorage().Cmds[4].ItemIdent, TUnitItemIdent(0, 0, 4));

  EXPECT_FALSE(painter.SetPartView(nullptr, part, false, {}, 1.0f, 77));
  EXPECT_EQ(painter.GetShowKind(), UPSK_PART);
  EXPECT_EQ(painter.GetDiagramRect(), Qrbpaint_ns::TQRBRect{});
  EXPECT_TRUE(painter.GetStorage().Cmds.empty());

  QrbTest::LogCapture log;
  EXPECT_FALSE(painter.SetPartView(nullptr, nullptr, false, {}, 1.0f, 1));
  EXPECT_EQ(painter.GetShowKind(), UPSK_NOTHING);
  EXPECT_TRUE(painter.GetStorage().Cmds.empty());
  EXPECT_TRUE(painter.GetStorage().ByOwner.empty());
  EXPECT_TRUE(log.Contains(L"UP::SetPartView - done."));
}

}  // namespace
}  // namespace Unitpainter_ns

namespace Unitpainter_ns {
namespace {

// A database of the test's own: a host part whose slot 1 holds a module sub-part, the module
// showing its standard keys, displays and encoders (one encoder of style 100), a host whose
// view hides that sub-part, and a part that names itself as its own sub-part.
constexpr const char* kFixtureParts =
    "<?xml version='1.0'?><XML><INFO Version='0x00010203'>painter</INFO>"
    "<DEFINE type='PaintCmd' Name='Rect' Value='2'/><DEFINE type='PaintCmd' Name='view' Value='24'/>"
    "<DEFINE type='PaintCmd' Name='Sens' Value='1'/>"
    "<part typeid='5' name='Host' class='1'><PARTMODE ID='0' NAME='S' ACTIVEFCTBLOCKS='0'/>"
    "<FUNCTIONBLOCK ID='0' NAME='F'><KEY type='1' name='H1' Pos='5,5'/>"
    "<SUBPART type='6' ID='1' mode='0' PortID='1' OtherID='0' OtherPortID='1'/></FUNCTIONBLOCK>"
    "<VIEW ID='1' NAME='V' Options='-2147483648' boundingbox='100;100'>"
    "<DRAW Type='$Rect' X1='0' Y1='0' X2='100' Y2='100'/>"
    "<DRAW Type='$view' X1='10' Y1='20' X2='50' Y2='50' PortID='1'/></VIEW>"
    "<VIEW ID='2' NAME='Sens' Options='0' boundingbox='100;100'>"
    "<DRAW Type='$Sens' X1='10' Y1='20' X2='50' Y2='50' PortID='1'/></VIEW>"
    "<VIEW ID='3' NAME='Hidden' Options='0' boundingbox='100;100'>"
    "<DRAW Type='$view' X1='10' Y1='20' X2='50' Y2='50' PortID='1'/>"
    "<RELATION key='HIDDEN_SUBPARTS' terms='1'/></VIEW></part>"
    "<part typeid='6' name='Module' class='1'><PARTMODE ID='0' NAME='S' ACTIVEFCTBLOCKS='0'/>"
    "<FUNCTIONBLOCK ID='0' NAME='F'><KEY type='1' name='K1' Pos='1,2'/>"
    "<KEY type='1' name='K2' Pos='3,4'/>"
    "<DISPLAY type='1' Pos='5,6' Cols='8' Rows='2'/>"
    "<ENCODER type='22' Style='1' Pos='7,8'/><ENCODER type='22' Style='100' Pos='9,9'/>"
    "<ENCODER type='22' Style='2' Pos='11,12'/></FUNCTIONBLOCK>"
    "<VIEW ID='1' NAME='M' Options='-2147483648' boundingbox='50;50'>"
    "<DRAW Type='$Rect' X1='0' Y1='0' X2='50' Y2='50'/></VIEW>"
    "<VIEW ID='2' NAME='M' Options='-2147483648' boundingbox='50;50'/>"
    "<VIEW ID='3' NAME='M' Options='-2147483648' boundingbox='50;50'/></part>"
    "<part typeid='7' name='Loop' class='1'><PARTMODE ID='0' NAME='S' ACTIVEFCTBLOCKS='0'/>"
    "<FUNCTIONBLOCK ID='0' NAME='F'>"
    "<SUBPART type='7' ID='1' mode='0' PortID='1' OtherID='0' OtherPortID='1'/></FUNCTIONBLOCK>"
    "<VIEW ID='1' NAME='L' Options='0' boundingbox='10;10'>"
    "<DRAW Type='$Rect' X1='0' Y1='0' X2='10' Y2='10'/>"
    "<DRAW Type='$view' X1='1' Y1='1' X2='5' Y2='5' PortID='1'/></VIEW></part></XML>";

struct UnitPainterFixtureParts : ::testing::Test {
  void SetUp() override {
    QrbTest::WriteFile(db.Folder() / "xml/master.xml", kFixtureParts);
    ASSERT_TRUE(db->InitXML());
    painter.SetDataBase(db.Get());
  }
  QrbTest::ScopedHWDB db;
  TQRBUnitPainter painter;
};

std::uint32_t CombiValue(Hwinfo_ns::IHWInfoDB& db, std::uint32_t part, const wchar_t* name) {
  Hwinfo_ns::IHWPartCombi* combi = db.GetSubPartByPort2ID(db.GetPartInfo(part), 0xFFFFFFFFu, 1);
  return combi ? combi->GetInfo()->GetPropertyManager()->GetPropertyUInt32(name) : 0xFFFFFFFFu;
}

TEST_F(UnitPainterFixtureParts, SubPartItemsTakeTheCombinationsBasesAndStyle100IsLeftOut) {
  ASSERT_TRUE(painter.SetPartView(nullptr, db->GetPartInfo(5), false, {}, 1.0f, 1));
  const std::uint32_t keyBase = CombiValue(*db, 5, L"KeyOffset");
  const std::uint32_t displayBase = CombiValue(*db, 5, L"DisplayOffset") + 1;
  const std::uint32_t encoderBase = CombiValue(*db, 5, L"EncoderOffset") + 1;
  struct TExpect {
    std::uint32_t kind, category;
    std::int32_t order;
    std::uint16_t port, ownerPort;
    float x, y;
  };
  // The host's border, the module's border at the slot (its item 0 standing for the port it
  // sits at), the module's two keys, a display and the two encoders left of style 100, each
  // moved to the slot; then the host's own key at the top-level bases.
  const TExpect expected[] = {
      {PCK_RECT, 1, 1, 0, 0, 0, 0},
      {PCK_RECT, 1, 2, 1, 1, 10, 20},
      {PCK_KEY, 2, 1003, static_cast<std::uint16_t>(keyBase + 1), 1, 11, 22},
      {PCK_KEY, 2, 1004, static_cast<std::uint16_t>(keyBase + 2), 1, 13, 24},
      {PCK_DISPLAY, 4, 1005, static_cast<std::uint16_t>(displayBase + 0), 1, 15, 26},
      {PCK_ENCODER, 8, 1006, static_cast<std::uint16_t>(encoderBase + 0), 1, 17, 28},
      {PCK_ENCODER, 8, 1007, static_cast<std::uint16_t>(encoderBase + 2), 1, 21, 32},
      {PCK_KEY, 2, 1008, 1, 0, 5, 5},
  };
  const TPaintCmdStorage& storage = painter.GetStorage();
  ASSERT_EQ(storage.Cmds.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const TPaintCmd& c = storage.Cmds[i];
    EXPECT_EQ(c.Command, expected[i].kind);
    EXPECT_EQ(c.Category, expected[i].category);
    EXPECT_EQ(c.DrawOrder, expected[i].order);
    EXPECT_EQ(c.ItemIdent.port, expected[i].port);
    EXPECT_EQ(c.OwnerIdent.port, expected[i].ownerPort);
    EXPECT_FLOAT_EQ(c.X1, expected[i].x);
    EXPECT_FLOAT_EQ(c.Y1, expected[i].y);
  }
  EXPECT_NE(storage.Cmds[2].GetKeyDrawInfo(), nullptr);
  EXPECT_EQ(storage.Cmds[4].Text, L"Display");
  EXPECT_EQ(storage.Cmds[6].Options, 0x0202u);  // style 2, second of its type
  EXPECT_EQ(storage.ByOwner.size(), 2u);
}

TEST_F(UnitPainterFixtureParts, EmbeddingPortKeepsOnlyASensCommandAndAHiddenSubPartIsNotEmbedded) {
  ASSERT_TRUE(painter.SetPartView(nullptr, db->GetPartInfo(5), false, {}, 1.0f, 2));
  const TPaintCmdStorage& storage = painter.GetStorage();
  // The host's view shows no controls; the module's does. The Sens command that embeds it
  // stays, numbered after what it embedded.
  ASSERT_EQ(storage.Cmds.size(), 6u);
  EXPECT_EQ(storage.Cmds.back().Command, PCK_SENS);
  EXPECT_EQ(storage.Cmds.back().DrawOrder, 6);

  ASSERT_TRUE(painter.SetPartView(nullptr, db->GetPartInfo(5), false, {}, 1.0f, 3));
  ASSERT_EQ(storage.Cmds.size(), 1u);
  EXPECT_EQ(storage.Cmds[0].Command, PCK_VIEW);
  EXPECT_EQ(storage.Cmds[0].ItemIdent.port, 1);
}

TEST_F(UnitPainterFixtureParts, APartContainingItselfStopsAtTheLimitWithOneErrorLine) {
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  ASSERT_TRUE(painter.SetPartView(nullptr, db->GetPartInfo(7), false, {}, 1.0f, 1));
  int limitLines = 0;
  for (const std::wstring& line : log.Texts())
    if (line.find(L"views nest deeper than 8 levels") != std::wstring::npos) ++limitLines;
  EXPECT_EQ(limitLines, 1);
  // One border a level, the eight levels each one step further in.
  std::size_t borders = 0;
  for (const TPaintCmd& command : painter.GetStorage().Cmds)
    if (command.Command == PCK_RECT) {
      EXPECT_FLOAT_EQ(command.X1, static_cast<float>(borders));
      ++borders;
    }
  EXPECT_EQ(borders, TQRBUnitPainter::kMaxEmbedDepth);
  EXPECT_TRUE(log.Contains(L"UP::SetPartView - done."));
}

}  // namespace
}  // namespace Unitpainter_ns
