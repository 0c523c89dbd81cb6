// The command storage: the maps a stored command is filed in, tool commands, lookups and what
// the commands client hears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBUnitPainter/UPPaintCmdStorage.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "support/ProtocolLog.h"

namespace Unitpainter_ns {
namespace {

using Mpd_ns::TUnitItemIdent;

// SetCommand runs before the idents are written. It fills the defaults of the kind, and the
// command starts at category 0 so that the kind can supply its own category.
TPaintCmd Command(std::uint32_t kind, TUnitItemIdent item, TUnitItemIdent owner) {
  TPaintCmd command(0u);
  command.SetCommand(kind);
  command.ItemIdent = item;
  command.OwnerIdent = owner;
  return command;
}

// An ident packs into a word with the second number in the high half and the third in the low
// half, so (0, 20, 3) is looked up as 0x00140003 and (0, 21, 1) as 0x00150001.
TEST(PaintCmdStorage, StoredCopiesAreFiledByKeyOwnerItemRemoteAndEmbedding) {
  QrbTest::ProtocolMask mask;
  TPaintCmdStorage storage;
  const TUnitItemIdent owner(0, 20, 0);
  TPaintCmd plain = Command(PCK_RECT, TUnitItemIdent(0, 20, 0), owner);
  TPaintCmd port = Command(PCK_CONNECTOR, TUnitItemIdent(0, 20, 3), owner);
  port.RemoteIdent = TUnitItemIdent(0, 21, 1);
  TPaintCmd embedded = Command(PCK_RECT, TUnitItemIdent(0, 21, 1), TUnitItemIdent(0, 21, 1));
  embedded.EmbedIdent = TUnitItemIdent(0, 20, 3);

  TPaintCmd* a = storage.StoreCmd(owner.GetWord(), plain, true);
  TPaintCmd* b = storage.StoreCmd(owner.GetWord(), port, true);
  TPaintCmd* c = storage.StoreCmd(owner.GetWord(), embedded, false);
  ASSERT_EQ(storage.Cmds.size(), 3u);
  // The storage keeps its own copy, so later changes have to go through the returned pointer and
  // not through the local command.
  EXPECT_NE(a, &plain);
  EXPECT_EQ(b->PaintData.size(), 1u);
  TPaintCmdsGroup* key = storage.FindEmbedKeyGroup(owner.GetWord());
  ASSERT_NE(key, nullptr);
  // The group key is the first argument of StoreCmd, not the command's OwnerIdent. That is why c
  // is listed here, in storing order, although its owner is 0x00150001.
  EXPECT_EQ(key->Cmds, (std::vector<TPaintCmd*>{a, b, c}));
  EXPECT_EQ(key->ItemIdents, (std::set<std::uint32_t>{0x00140003u, 0x00150001u}));
  EXPECT_EQ(storage.FindOwnerGroup(owner.GetWord())->Cmds, (std::vector<TPaintCmd*>{a, b}));
  EXPECT_EQ(storage.FindOwnerGroup(0x00150001u)->Cmds, (std::vector<TPaintCmd*>{c}));
  EXPECT_EQ(storage.FindOwnerGroup(owner.GetWord())->Kind, static_cast<std::uint32_t>(PCG_PLAIN));
  // Only the commands stored with the item maps are in them.
  EXPECT_EQ(storage.FindRemoteItemGroup(0x00140003u)->Cmds, (std::vector<TPaintCmd*>{b}));
  EXPECT_EQ(storage.FindItemGroup(0x00150001u), nullptr);
  EXPECT_EQ(storage.FindItemGroup(0x00140003u)->Kind, static_cast<std::uint32_t>(PCG_ITEM));
  // The embedded command does carry an EmbedIdent, but it was stored with false and so never
  // reached this map.
  EXPECT_TRUE(storage.ByEmbedItem.empty());
  EXPECT_EQ(storage.FindCmd(TUnitItemIdent(0, 20, 3), PCT_CONNECTOR, TUnitItemIdent(0, 21, 1),
                            TUnitItemIdent()),
            b);
  // A default remote ident is not a wildcard: the port has a remote, so it does not match. A miss
  // returns the address of the shared empty command, never null in these cases, and callers
  // compare against that address.
  EXPECT_EQ(storage.FindCmd(TUnitItemIdent(0, 20, 3), PCT_CONNECTOR, TUnitItemIdent(),
                            TUnitItemIdent()),
            &EmptyPaintCmd());
  EXPECT_EQ(storage.FindCmd(TUnitItemIdent(0, 9, 9), 0, TUnitItemIdent(), TUnitItemIdent()),
            &EmptyPaintCmd());

  // An owner group asked for with its unit becomes an owner group and keeps what it holds.
  TPaintCmdsGroup* group = storage.GetOrAddOwnerGroup(owner, nullptr);
  EXPECT_EQ(group->Kind, static_cast<std::uint32_t>(PCG_OWNER));
  EXPECT_EQ(group->Cmds.size(), 2u);
  // Groups are numbered from zero as they are created. Owners 0x00140000 and 0x00150001 exist
  // already, so the third gets index 2.
  EXPECT_EQ(storage.GetOrAddOwnerGroup(TUnitItemIdent(0, 30, 0), nullptr)->Index, 2u);

  storage.Clear();
  EXPECT_TRUE(storage.Cmds.empty());
  EXPECT_TRUE(storage.ByOwner.empty());
  EXPECT_EQ(storage.FindEmbedKeyGroup(owner.GetWord()), nullptr);
}

TEST(PaintCmdStorage, KindsWithoutPaintDataLogWhenStoredNotWhenBuilt) {
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  TPaintCmd export26(0u);
  export26.SetCommand(26);
  EXPECT_FALSE(log.Contains(L"TextExport"));
  TPaintCmdStorage storage;
  storage.StoreCmd(0, export26, true);
  int lines = 0;
  // Counting the lines, rather than only looking for one, also catches paint data being
  // initialised twice during one store.
  for (const std::wstring& line : log.Texts())
    if (line.find(L"TPaintCmd - cmd-type(TextExport) not handled for paintdata init!") !=
        std::wstring::npos)
      ++lines;
  EXPECT_EQ(lines, 1);
  TPaintCmd net(0u);
  net.SetCommand(PCK_NETCONNECTION);
  EXPECT_TRUE(net.PaintData.empty());
  // The two entries appear on the stored copy only, since StoreCmd runs the paint data step that
  // SetCommand leaves out for this kind.
  EXPECT_EQ(storage.StoreCmd(0, net, false)->PaintData.size(), 2u);
}

TEST(PaintCmdStorage, RectCommandsGoToTheToolsOrTheItemMaps) {
  TQRBUnitPainter painter;
  TPaintCmdStorage storage;
  const Qrbpaint_ns::TQRBRect rect{10, 20, 110, 70};
  // The category PCT_DRAWING sends the command to ToolCmds and ToolsGroup and leaves Cmds
  // untouched, even though an item ident is given.
  TPaintCmd* tool = painter.AddRectCmd(storage, rect, 0x80FF0000, {5, 6}, 30.0f, 2, 7,
                                       TUnitItemIdent(0, 1, 2), PCT_DRAWING, 0xFF000000);
  EXPECT_EQ(storage.ToolsGroup.Cmds, (std::vector<TPaintCmd*>{tool}));
  EXPECT_TRUE(storage.Cmds.empty());
  EXPECT_EQ(tool->Command, PCK_RECT);
  // X2 and Y2 hold a size for a rectangle, not the far corner: 110 - 10 = 100 and 70 - 20 = 50.
  EXPECT_FLOAT_EQ(tool->X2, 100);
  EXPECT_FLOAT_EQ(tool->Y2, 50);
  EXPECT_EQ(tool->BColor, 0x80FF0000u);
  EXPECT_FLOAT_EQ(tool->Angle, 30);
  EXPECT_FLOAT_EQ(tool->RotationCenter.x, 5);
  EXPECT_EQ(tool->DrawOrder, 7);
  TPaintCmd* normal = painter.AddRectCmd(storage, rect, 0, {}, 0, 1, 3, TUnitItemIdent(0, 1, 2),
                                         0x20, 0);
  EXPECT_EQ(storage.FindItemGroup(0x00010002u)->Cmds, (std::vector<TPaintCmd*>{normal}));
  // The category passed in wins over the 1 that a rectangle gets when it starts from category 0.
  EXPECT_EQ(normal->Category, 0x20u);
  // Tool commands can be dropped on their own; the one normal command has to survive this.
  storage.ClearTools();
  EXPECT_TRUE(storage.ToolCmds.empty());
  EXPECT_EQ(storage.Cmds.size(), 1u);
}

}  // namespace
}  // namespace Unitpainter_ns
