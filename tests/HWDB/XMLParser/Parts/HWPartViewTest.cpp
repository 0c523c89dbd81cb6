// Part views and their paint commands: the import of DRAW elements, the hashes, the shared
// command store, pictures through the commands, and the stored form of a view.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "HWDB/XMLParser/DrawingTestSupport.h"
#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "HWDB/XMLParser/Parts/HWMetafile.h"
#include "HWDB/XMLParser/Parts/HWMetafiles.h"
#include "HWDB/XMLParser/Parts/HWPaintCmd.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Parts/HWPartView.h"
#include "HWDB/XMLParser/PartsTestSupport.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/PropertyDescription.h"
#include "QRBUtil/Crc32.h"
#include "support/ProtocolLog.h"

using namespace Hwinfo_ns;
using QrbTest::AnyContains;
using QrbTest::CaptureLog;

namespace {

// A data set with the defines of the drawing namespaces and a list of views.
struct ViewSet {
  // Declared before views, so it is destroyed after it: the view list goes away while the database
  // it refers to still exists.
  QrbTest::ScopedHWDB db;
  THWInfoRoot* root = nullptr;
  std::unique_ptr<THWDBObjectVector> views;

  ViewSet() {
    root = QrbTest::AddDataSet(*db, 9, L"views");
    for (auto [name, value] :
         std::initializer_list<std::pair<const wchar_t*, int>>{{L"PAINTCMD.Rect", 2},
                                                               {L"PAINTCMD.ToolLine", 20},
                                                               {L"PAINTCMD.view", 24},
                                                               {L"PAINTCMD.Image", 23},
                                                               {L"PAINTCMD.Metafile", 100},
                                                               {L"COLORCODE.CC_RED", 0xFF},
                                                               {L"REMOTECONTROL.Knob", 9},
                                                               {L"ENCODERSTYLE.esFader", 6},
                                                               {L"FADERLEDID.LED_ONAIR", 15}})
      QrbTest::AddDefine(*root, name, value);
    // Runs after the defines above are in place, so that a name such as '$Rect' in a DRAW element
    // resolves to its number, here 2.
    root->GetConsts().BuildNamespaces();
    db->SelectDataSet(9);
    views = std::make_unique<THWDBObjectVector>(&ClassID_THWPartView, root, 77, L"View");
  }
  // The destructor body runs before the members are destroyed, so the list is emptied while root
  // and db are still alive.
  ~ViewSet() { views->ClearWithoutNotify(); }

  // The tests use the returned pointer without deleting it. An empty name is accepted too, for a
  // view whose name is to come from a stream.
  THWPartView* NewView(const std::wstring& name) {
    auto* view = dynamic_cast<THWPartView*>(views->InsertNewInfo(-1));
    view->SetPropertyText(L"Name", name);
    return view;
  }
  // Imports every DRAW element of the document into the view; the commands in order.
  std::vector<THWPaintCmd*> Draw(THWPartView& view, const std::string& draws) {
    // The VIEW wrapper gives the sibling DRAW elements the single root that a well-formed document
    // needs. The document is gone once Draw returns, while the commands are used long after.
    QrbTest::XMLElement xml("<VIEW>" + draws + "</VIEW>");
    std::vector<THWPaintCmd*> cmds;
    // Text nodes between elements are skipped, so cmds[i] belongs to the DRAW element at position
    // i. A later call returns its own new commands, not those added to the view before.
    for (xmlNode* node = xml.Get()->children; node; node = node->next)
      if (node->type == XML_ELEMENT_NODE) cmds.push_back(view.AddPaintCmd(node));
    return cmds;
  }
  std::vector<std::wstring> Messages() {
    Bo_ns::TObjectsList list;
    db->GetMessages(list);
    return QrbTest::Captions(list);
  }
  Bo_ns::IBOBaseVector& Store() { return *root->GetPaintCmds(); }
};

// Expected hashes are written as the text they are built from. The CRC runs over the narrow
// characters without the terminating zero.
std::uint32_t Crc(const std::string& text) {
  return Qrbutil_ns::CalcCrc32(text.data(), text.size());
}

// A view's command list holds content hashes, the keys under which the shared store finds the
// commands, and not pointers. Order and repeats are preserved here.
std::vector<std::uint32_t> Hashes(THWPartView& view) {
  std::vector<std::uint32_t> hashes;
  for (std::uint32_t i = 0; i < view.GetCmdList().Size(); ++i)
    hashes.push_back(view.GetCmdList()[i]);
  return hashes;
}

}  // namespace

TEST(HWPartView, ADrawElementSetsEveryField) {
  ViewSet set;
  THWPartView* view = set.NewView(L"Top");
  const auto cmds = set.Draw(*view,
                             "<DRAW Type='$Rect' X1='10' Y1='-20' X2='300' Y2='400' text='Label' "
                             "pcolor='$CC_RED' facing='2' embed='1' style='6' LEDID='15' "
                             "porttype='aes' condition='mode=1' remoteElemID='9'/>");
  ASSERT_EQ(cmds.size(), 1u);
  THWPaintCmd& cmd = *cmds[0];
  // Command ids count from 1 within the view, and GetPaintCmd takes that id rather than an index.
  EXPECT_EQ(cmd.GetID(), 1u);
  EXPECT_EQ(cmd.GetCommand(), 2u);
  EXPECT_EQ(cmd.GetPropertyInt32(L"Y1"), -20);
  // The label keeps its case, while the port type and the condition below come back in upper case.
  EXPECT_EQ(cmd.GetPropertyText(L"TEXT", nullptr, L""), L"Label");
  EXPECT_EQ(cmd.GetPropertyUInt32(L"PColor"), 0xFFu);
  EXPECT_EQ(cmd.GetPropertyText(L"PortType", nullptr, L""), L"AES");
  EXPECT_EQ(cmd.GetPropertyText(L"Condition", nullptr, L""), L"MODE=1");
  // One word packs several attributes: style 6 in the low bits, LEDID 15 from bit 8 (0xF00),
  // facing 2 from bit 29 (0x40000000) and embed in bit 31, together 0xC0000F06. Facing has two
  // bits before it would run into embed.
  EXPECT_EQ(cmd.GetPropertyUInt32(L"OptionsAll"), 6u | 15u << 8 | 2u << 29 | 1u << 31);
  EXPECT_EQ(cmd.GetPropertyUInt8(L"Facing"), 2u);
  EXPECT_EQ(cmd.GetPropertyUInt32(L"RemoteElemID"), 9u);
  // Coordinates enter the hash text as unsigned 32-bit numbers, so Y1 = -20 becomes 4294967296 -
  // 20 = 4294967276. Text, colour and embed are absent from the text of a Rect.
  EXPECT_EQ(cmd.GetPropertyUInt32(L"Hash"), Crc("C(2)_X1(10)_Y1(4294967276)_X2(300)_Y2(400)"));
  EXPECT_EQ(cmd.GetClassName(), L"PaintCmd");
  EXPECT_EQ(view->GetPaintCmd(1), &cmd);
  EXPECT_EQ(set.Messages(), std::vector<std::wstring>());
}

TEST(HWPartView, CoordinatesBeyondTheLimitStayAndAreReported) {
  ViewSet set;
  THWPartView* view = set.NewView(L"Top");
  const auto cmds = set.Draw(*view,
                             "<DRAW Type='$Rect' X1='-100000' Y1='100000' X2='0' Y2='0'/>"
                             "<DRAW Type='$Rect' X1='100001' Y1='0' X2='0' Y2='-100001'/>");
  // The value out of range is reported but neither clamped nor reset.
  EXPECT_EQ(cmds[1]->GetPropertyInt32(L"X1"), 100001);
  const auto messages = set.Messages();
  // The limit is inclusive: -100000 and 100000 in the first command pass. One step beyond, X1 and
  // Y2 of the second command give one message each.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(AnyContains(messages,
                          L"Specified size is invalid: Part: V0.0.9 (views) view Top "
                          L"cmd 2 Value X1!"));
  EXPECT_TRUE(AnyContains(messages, L"cmd 2 Value Y2!"));
}

TEST(HWPartView, PortAndViewReferencesFillThePortWord) {
  struct Case {
    const char* attributes;
    std::uint32_t portInfo;
  };
  // A ViewID 'a.b' packs b into the high and a into the low 16 bits, so '2.5' gives 5 * 65536 + 2
  // = 0x00050002. A plain PortID is stored as it is and wins when both are given. A PortID of
  // three parts leaves 0, the same as no reference.
  const Case cases[] = {
      {"PortID='3'", 3},
      {"ViewID='2.5'", 0x00050002},
      {"PortID='1.2.3'", 0},
      {"PortID='7' ViewID='2.5'", 7},
      {"", 0},
  };
  ViewSet set;
  THWPartView* view = set.NewView(L"Top");
  for (const Case& c : cases) {
    // Each round adds another command to the same view, and cmds[0] is the one just imported.
    const auto cmds = set.Draw(*view, std::string("<DRAW Type='$Rect' ") + c.attributes + "/>");
    EXPECT_EQ(cmds[0]->GetPropertyUInt32(L"PortInfo"), c.portInfo) << c.attributes;
  }
}

TEST(HWPartView, AnUnknownTypeIsReported) {
  ViewSet set;
  THWPartView* view = set.NewView(L"Top");
  // '/' is neither a number nor the name of a define. The message places it by view name and
  // command id.
  set.Draw(*view, "<DRAW Type='/'/>");
  EXPECT_TRUE(AnyContains(set.Messages(),
                          L"Unrecognized paint command: Part: V0.0.9 (views) view Top cmd 1!"));
}

TEST(HWPartView, ShapeHashesCoverTheirCodesOnly) {
  ViewSet set;
  THWPartView* view = set.NewView(L"Top");
  std::vector<THWPaintCmd*> cmds;
  // The missing hash of a shape is reported in the log, so the import runs inside the capture.
  // cmds is declared outside to outlive the lambda.
  const auto log = CaptureLog([&] {
    cmds = set.Draw(*view,
                    "<DRAW Type='$ToolLine' X1='1'/><DRAW Type='$view' X1='1'/>"
                    "<DRAW Type='0' X1='1' X2='2' ViewID='3.4' embed='1'/>");
  });
  // ToolLine and view have no hash text of their own, so their hash stays 0 even though X1 is set.
  EXPECT_EQ(cmds[0]->GetPropertyUInt32(L"Hash"), 0u);
  EXPECT_EQ(cmds[1]->GetPropertyUInt32(L"Hash"), 0u);
  EXPECT_TRUE(
      AnyContains(log, L"Failed to create hash for hw-paintcommand, type(ToolLine) is UNKNOWN!"));
  EXPECT_TRUE(AnyContains(log, L"type(view) is UNKNOWN!"));
  // Code 0 also hashes its view reference and the embed flag, which a Rect leaves out: ViewID
  // '3.4' appears as UNITID 3 and LINKID 4.
  EXPECT_EQ(cmds[2]->GetPropertyUInt32(L"Hash"),
            Crc("C(0)_X1(1)_Y1(0)_X2(2)_Y2(0)_UNITID(3)LINKID(4)_EMBED(1)"));
  // Two different answers for codes without a name: 50 lies below the Metafile code 100 and gives
  // a placeholder, 101 lies above it and gives UNKNOWN.
  EXPECT_STREQ(GetPaintCmdName(50), L"_NO_");
  EXPECT_STREQ(GetPaintCmdName(101), L"UNKNOWN");
}

TEST(HWPartView, IdenticalCommandsOfTwoViewsAreStoredOnce) {
  ViewSet set;
  const std::string draws =
      "<DRAW Type='$Rect' X1='0' Y1='0' X2='10' Y2='10'/>"
      "<DRAW Type='$Rect' X1='5' Y1='5' X2='10' Y2='10' text='other'/>";
  THWPartView* a = set.NewView(L"A");
  THWPartView* b = set.NewView(L"B");
  const auto cmdsA = set.Draw(*a, draws);
  // Taken before the move, because MoveCmdsToDataSet empties the view's own list and the pointers
  // from Draw are not relied on after it.
  const std::uint32_t first = cmdsA[0]->GetContentHash(), second = cmdsA[1]->GetContentHash();
  // The third command of B repeats its first, which tests a duplicate within one view as well as
  // between two views.
  set.Draw(*b, draws + "<DRAW Type='$Rect' X1='0' Y1='0' X2='10' Y2='10'/>");
  EXPECT_NE(first, second);
  // The result tells whether anything was moved and is not a count: A has two commands and B
  // three, yet both calls return 1.
  EXPECT_EQ(a->MoveCmdsToDataSet(), 1);
  EXPECT_EQ(b->MoveCmdsToDataSet(), 1);
  EXPECT_EQ(a->GetOwnPaintCmds().Size(), 0u);
  // Five imported commands leave two in the store, one for each distinct content.
  EXPECT_EQ(set.Store().Size(), 2u);
  EXPECT_EQ(Hashes(*a), std::vector<std::uint32_t>({first, second}));
  // The list keeps one entry for each drawn command, repeats included, so sharing does not change
  // the drawing order.
  EXPECT_EQ(Hashes(*b), std::vector<std::uint32_t>({first, second, first}));
  auto* stored = dynamic_cast<THWPaintCmd*>(set.Store().GetByID(first));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetPropertyInt32(L"X2"), 10);
  // A stored command reaches the data set through its root, no matter which view it came from.
  EXPECT_EQ(stored->GetDSRoot(), static_cast<IHWInfoRoot*>(set.root));
  // Nothing left to move: the command list stays as it is.
  EXPECT_EQ(a->MoveCmdsToDataSet(), 0);
  EXPECT_EQ(Hashes(*a).size(), 2u);
}

TEST(HWPartView, TheViewHashCoversBoxOptionsAndOwnCommands) {
  ViewSet set;
  THWPartView* view = set.NewView(L"Top");
  view->SetPropertyUInt32(L"BBoxWidth", 500);
  view->SetPropertyUInt32(L"BBoxHeight", 300);
  view->SetPropertyUInt32(L"ShowControls", 1);
  // ShowControls sits in bit 31 of the options, hence 2^31 = 2147483648 in the hash text.
  EXPECT_EQ(view->CalcHash(), Crc("O(2147483648)_BBW(500)_BBH(300)"));
  const auto cmds = set.Draw(*view, "<DRAW Type='$Rect' X2='4'/>");
  const std::uint32_t shape = cmds[0]->GetPropertyUInt32(L"Hash");
  char expected[128];
  // A command contributes its shape hash, not its attributes. A change that the shape hash
  // ignores, such as another label on a Rect, therefore leaves this text the same.
  std::snprintf(expected, sizeof expected, "O(2147483648)_BBW(500)_BBH(300)_Cmd1(%u)", shape);
  EXPECT_EQ(view->CalcHash(), Crc(expected));
  EXPECT_EQ(view->GetPropertyUInt32(L"Hash"), Crc(expected));
}

TEST(HWPartView, HiddenSubPartsComeFromTheViewsKeyValues) {
  ViewSet set;
  THWPartView* view = set.NewView(L"Top");
  // The terms are a comma-separated list of sub-part ids. The key is given in lower case here and
  // in upper case in the test that writes and reads a view, and both are recognised.
  QrbTest::XMLElement xml("<RELATION key='hidden_subparts' terms='1,3'/>");
  view->AddKeyValue(xml.Get());
  EXPECT_TRUE(view->IsSubPartHidden(1));
  EXPECT_TRUE(view->IsSubPartHidden(3));
  EXPECT_FALSE(view->IsSubPartHidden(2));
}

TEST(HWPartView, PictureCommandsNeedAFileThatCanBeRead) {
  ViewSet set;
  THWPartView* view = set.NewView(L"Top");
  // The content is nine characters long, which is the size expected in the log line below. The
  // codec is not needed, since reading the file does not decode it.
  QrbTest::WriteFile(set.db.Folder() / "xml/pics/meter.wmf", "PIC-meter");
  std::vector<THWPaintCmd*> cmds;
  const auto log = CaptureLog([&] {
    cmds = set.Draw(*view,
                    "<DRAW Type='$Metafile' X2='100' Y2='50'/>"
                    "<DRAW Type='$Metafile' text='xml/pics/none.wmf'/>"
                    "<DRAW Type='$Image' text='xml/pics/none.png'/>"
                    "<DRAW Type='$Metafile' X2='100' Y2='50' text='xml/pics/meter.wmf'/>");
  });
  const auto messages = set.Messages();
  EXPECT_TRUE(
      AnyContains(messages, L"Paint command METAFILE requires file name in 'Text' attribute"));
  EXPECT_TRUE(AnyContains(messages, L"METAFILE not found: xml/pics/none.wmf"));
  EXPECT_TRUE(AnyContains(messages, L"IMAGE not found: xml/pics/none.png"));
  // A file that cannot be found leaves the picture name empty and the hash 0, but the command
  // itself remains in the view.
  EXPECT_EQ(cmds[1]->GetPropertyText(L"MFName", nullptr, L""), L"");
  EXPECT_EQ(cmds[1]->GetPropertyUInt32(L"Hash"), 0u);
  EXPECT_EQ(cmds[3]->GetPropertyText(L"MFName", nullptr, L""), L"xml/pics/meter.wmf");
  // The hash text of a picture has code and box but no file name, so two pictures of the same size
  // at the same place share this hash.
  EXPECT_EQ(cmds[3]->GetPropertyUInt32(L"Hash"), Crc("C(100)_X1(0)_Y1(0)_X2(100)_Y2(50)"));
  EXPECT_TRUE(AnyContains(log, L"METAFILE read: xml/pics/meter.wmf (Size = 9 bytes)"));
  EXPECT_NE(cmds[3]->GetImageLock(), nullptr);
  // The command and the data set's collection hand out the same object, and the collection finds
  // it regardless of the case of the path.
  EXPECT_EQ(cmds[3]->GetImageLock(), set.root->GetMetafiles()->GetMetafile(L"XML/PICS/METER.WMF"));
}

TEST(HWPartView, ALockedPictureStaysCachedUntilEveryLockIsUndone) {
  ViewSet set;
  QrbTest::FakeCodec codec;
  // The codec is declared before the scope that installs it and so outlives it.
  QrbTest::CodecScope scope(&codec);
  QrbTest::FakeGraphics graphics;
  THWPartView* view = set.NewView(L"Top");
  QrbTest::WriteFile(set.db.Folder() / "xml/pics/meter.wmf", "PIC-meter");
  THWPaintCmd* cmd =
      set.Draw(*view, "<DRAW Type='$Metafile' X2='100' Y2='50' text='xml/pics/meter.wmf'/>")[0];
  // The codec's screen has 254 pixels per inch: one pixel per database unit.
  IHWBitmap* bitmap = cmd->GetImage(&graphics, true, nullptr);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->GetWidth(), 100);
  // The second call takes a second lock on the cached bitmap and makes no new one, so
  // graphics.made stays at 1.
  EXPECT_EQ(cmd->GetImage(&graphics, true, nullptr), bitmap);
  EXPECT_EQ(graphics.made, 1);
  auto* picture = dynamic_cast<THWMetafile*>(cmd->GetImageLock());
  EXPECT_EQ(picture->GetCacheRefCount(), 1);  // the command holds one reference for all its users
  // Two GetImage calls with locking raised the count to 2, and GetImageLock did not add to it. The
  // first unlock leaves 1, which makes ReleaseImage refuse, and the second leaves 0.
  EXPECT_EQ(cmd->UnlockImage(), 1);
  EXPECT_FALSE(cmd->ReleaseImage());
  EXPECT_EQ(cmd->UnlockImage(), 0);
  // The database releases the stored commands' images, then the unreferenced bitmaps.
  view->MoveCmdsToDataSet();
  EXPECT_TRUE(set.db->ReleaseImages());
  EXPECT_EQ(picture->GetCacheRefCount(), 0);
  EXPECT_EQ(picture->GetCachedBitmap(), nullptr);  // released and cleared
  // A target rectangle scales by the larger factor; an unlocked image is the caller's own.
  THWRect target{0, 0, 300, 100};
  // The picture is 100 by 50, so the factors are 300 / 100 = 3 and 100 / 50 = 2. The larger one
  // gives 300 by 150, higher than the target. The unique_ptr deletes the bitmap, as no cache holds
  // it.
  std::unique_ptr<IHWBitmap> own(cmd->GetImage(&graphics, false, &target));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetWidth(), 300);
  EXPECT_EQ(own->GetHeight(), 150);
  EXPECT_EQ(picture->GetCachedBitmap(), nullptr);
}

TEST(HWPartView, AViewWrittenAndReadBackKeepsItsDrawing) {
  ViewSet set;
  THWPartView* view = set.NewView(L"Front");
  view->SetPropertyUInt32(L"BBoxWidth", 1200);
  set.Draw(*view, "<DRAW Type='$Rect' X2='10'/><DRAW Type='$Rect' X2='20'/>");
  QrbTest::XMLElement xml("<RELATION key='HIDDEN_SUBPARTS' terms='2'/>");
  view->AddKeyValue(xml.Get());
  Platform::MemoryStream stream;
  {
    // The inner scope ends the writing filter before the stream is rewound for reading.
    Bo_ns::TBinaryFilter32 filter(&stream, 0, nullptr);
    ASSERT_EQ(filter.Write(L"VIEW", view), 0);
  }
  // Writing moved the commands into the store first.
  EXPECT_EQ(view->GetOwnPaintCmds().Size(), 0u);
  EXPECT_EQ(set.Store().Size(), 2u);
  // The copy lives in the same data set, so the hashes it reads refer to commands already in the
  // store. Its empty name shows that 'Front' comes from the stream.
  THWPartView* copy = set.NewView(L"");
  stream.SetPosition(0);
  {
    Bo_ns::TBinaryFilter32 filter(&stream, 0, nullptr);
    ASSERT_EQ(filter.Read(L"VIEW", copy), 0);
  }
  EXPECT_EQ(copy->GetClassName(), L"Front");
  EXPECT_EQ(copy->GetPropertyUInt32(L"BBoxWidth"), 1200u);
  EXPECT_EQ(Hashes(*copy), Hashes(*view));
  EXPECT_TRUE(copy->IsSubPartHidden(2));
}

TEST(HWPartView, CommandsOnAPortTakeTheColoursOfItsInterfaceType) {
  // ViewSet is not enough here: a port's interface type is known only from a complete part, so
  // this test loads a master file into its own database.
  QrbTest::ScopedHWDB db;
  // The file has to exist before InitXML, which reads it. Port 3 has an interface of type AES,
  // which leads to the define Border_AES with the value 77. Port 4 is not declared at all.
  QrbTest::WriteFile(
      db.Folder() / "xml/master.xml",
      "<?xml version='1.0'?><XML><INFO Version='0x00010203'>colours</INFO>"
      "<DEFINE type='COLORCODE' Name='Border_AES' Value='77'/>"
      "<DEFINE type='PaintCmd' Name='Rect' Value='2'/><DEFINE type='PaintCmd' Name='view' "
      "Value='24'/>"
      "<part typeid='5' name='P' class='1'><PARTMODE ID='0' NAME='S' ACTIVEFCTBLOCKS='0'/>"
      "<FUNCTIONBLOCK ID='0' NAME='F'><INTERFACE PortID='3' Name='In' Type='AES'/></FUNCTIONBLOCK>"
      "<VIEW ID='1' NAME='V' boundingbox='10;10'>"
      "<DRAW Type='$Rect' PortID='3'/><DRAW Type='$Rect' PortID='3' pcolor='5'/>"
      "<DRAW Type='$view' PortID='3'/><DRAW Type='$Rect' PortID='4'/></VIEW></part></XML>");
  ASSERT_TRUE(db->InitXML());
  auto* root = dynamic_cast<THWInfoRoot*>(db->GetDSRoot());
  auto* part = dynamic_cast<IHWPartInfo*>(root->GetParts().GetInfoAt(0));
  ASSERT_NE(part, nullptr);
  IHWPartView* partView = part->GetView(1);
  ASSERT_NE(partView, nullptr);
  EXPECT_EQ(partView->GetPartInfo(), part);
  auto* view = dynamic_cast<THWPartView*>(partView->GetInfo());
  std::vector<std::pair<std::uint32_t, std::uint32_t>> colours;
  // After the import the commands are already in the store, so each is looked up by its hash. The
  // list follows the order of the DRAW elements, which lets the colours be compared by position.
  for (std::uint32_t hash : Hashes(*view)) {
    Bo_ns::IBlockObject* cmd = root->GetPaintCmds()->GetByID(hash);
    ASSERT_NE(cmd, nullptr);
    auto* pm = dynamic_cast<THWPaintCmd*>(cmd);
    colours.emplace_back(pm->GetPropertyUInt32(L"PColor"), pm->GetPropertyUInt32(L"BColor"));
  }
  // Border from the define of the port's type; no fill define; a colour given stays; a view
  // command and a port without interface get none.
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {
      {77, 0}, {5, 0}, {0, 0}, {0, 0}};
  EXPECT_EQ(colours, expected);
}

// Painter threads lock and unlock a command's picture while others draw it.
TEST(HWPartView, PainterThreadsLockOnePictureTogether) {
  ViewSet set;
  QrbTest::FakeCodec codec;
  QrbTest::CodecScope scope(&codec);
  QrbTest::FakeGraphics graphics;
  THWPartView* view = set.NewView(L"Top");
  QrbTest::WriteFile(set.db.Folder() / "xml/pics/meter.wmf", "PIC-meter");
  THWPaintCmd* cmd =
      set.Draw(*view, "<DRAW Type='$Metafile' X2='40' Y2='20' text='xml/pics/meter.wmf'/>")[0];
  std::vector<std::thread> threads;
  // Failures are counted in an atomic and checked after the join, so the threads need no
  // assertions of their own.
  std::atomic<int> missing{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        // The lock taken here is held until UnlockImage in the same round, so the picture asked
        // for in between has to be present.
        if (!cmd->GetImage(&graphics, true, nullptr)) ++missing;
        if (!cmd->GetImageLock()) ++missing;
        cmd->UnlockImage();
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(missing, 0);
  // 800 locks met 800 unlocks. A lost update in the count would leave it different from 0.
  EXPECT_EQ(cmd->GetImageLockCount(), 0);
  // The count may drop to 0 many times during the run, yet the bitmap is made once: unlocking
  // alone does not discard it.
  EXPECT_EQ(graphics.made, 1);
  // With no lock left the command gives up its reference, and after that the collection can clear
  // the cached bitmap. The order matters, since the cache counts that reference.
  EXPECT_TRUE(cmd->ReleaseImage());
  EXPECT_TRUE(set.root->GetMetafiles()->ClearCachedImages());
}
