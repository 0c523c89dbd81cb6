/*
 * Tests the file database manager with a small item class of its own: adding, finding and deleting
 * items by ID, streaming, size, and creation through the class broker. The fixture registers the
 * item class first, because the manager is given only a class ID and its items come from the
 * creator registered for it. Streamed data goes through a binary filter into memory and is read
 * back into a second manager for comparison.
 */
#include <gtest/gtest.h>

#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/VarString2.h"
#include "QRBInstaller/FileDB.h"
#include "support/TestObjects.h"

using namespace Filedb;
using namespace Bo_ns;

namespace {

const TQRBClassID kItemClass = MakeClassID(0x5A17E001, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8});

// A file item as a creator would give one: a label and its own item-ID provider.
class TTestFileItem : public IQRBClass,
                      public TBlockObject,
                      public IQRBFileDBItem,
                      public IItemIDProviding {
 public:
  explicit TTestFileItem(IBlockObject* parent)
      : IQRBClass(&kItemClass),
        TBlockObject(parent, 0, false, 0),
        label_(this, 64, L"", 0, nullptr),
        provider_(this, nullptr, nullptr, GetFileItemSchema(), nullptr) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TTestFileItem"; }
  // The same routine serves writing and reading, with the filter deciding the direction. The round
  // trip below relies on this to bring the label back.
  void DoIOObject(TBlockFilter* filter) override {
    TBlockFilter* values = filter;
    BeginIO(values, GetValuesTag(), 1, 0, -1, false);
    values->DoIOValue(L"Label", &label_);
    EndIO(values);
  }
  IBlockObject* GetBlockObject() override { return this; }
  bool SetLabel(const std::wstring& label) override { return label_.SetText(label); }
  IItemIDProviding* GetItemIDProviding() override { return this; }
  IItemIDProvider* GetItemIDProvider() override { return &provider_; }
  std::wstring Label() { return label_.GetText(); }

 private:
  TBVarString2 label_;
  TItemIDProvider provider_;
};

IQRBClass* CreateItem(IBlockObject* parent, TQRBClassInfo*&) { return new TTestFileItem(parent); }

class FileDB : public ::testing::Test {
 protected:
  void SetUp() override {
    GetQRBClassBroker()->Register(&kItemClass, &CreateItem, "QrbTest::TTestFileItem");
    RegisterFileDBManagerClass(*GetQRBClassBroker());
  }
  // Members are destroyed in reverse order, so db goes before its owner and the owner before the
  // framework scope. db exists before SetUp registers the item class, which is early enough
  // because items are first created inside the tests.
  QrbTest::TFrameworkScope scope;
  QrbTest::TTestNode owner{nullptr, 1};
  TQRBFileDBManager db{&owner, 2, nullptr, nullptr, &kItemClass};
};

TEST_F(FileDB, ItemsAreAddedFoundAndDeletedByID) {
  // With ID 0 each call makes a new item, so a and b differ. A nonzero ID is looked up first: 40
  // creates an item once and then returns the same one.
  IQRBFileDBItem* a = db.GetOrAddFileItem(L"ignored", 0);
  IQRBFileDBItem* b = db.GetOrAddFileItem(L"", 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(db.GetFiles()->Size(), 2u);
  IQRBFileDBItem* c = db.GetOrAddFileItem(L"", 40);
  EXPECT_EQ(c->GetBlockObject()->GetID(), 40u);
  EXPECT_EQ(db.GetOrAddFileItem(L"", 40), c);
  EXPECT_EQ(c->GetBlockObject()->GetID(), 40u);
  EXPECT_EQ(db.GetFiles()->Size(), 3u);
  EXPECT_FALSE(db.DeleteFileItem(41));
  EXPECT_EQ(db.GetFiles()->Size(), 3u);
  // Deleting ends the life of the item, so c must not be used after this line.
  EXPECT_TRUE(db.DeleteFileItem(40));
  EXPECT_EQ(db.GetFiles()->Size(), 2u);
  EXPECT_EQ(db.GetFiles()->GetByID(40), nullptr);
}

TEST_F(FileDB, StreamsWithItsItemsAndAValuesOnlyCopyCarriesNone) {
  db.SetLastChange(1765800123);
  db.GetOrAddFileItem(L"", 7)->SetLabel(L"font.ttf");
  db.GetOrAddFileItem(L"", 9)->SetLabel(L"logo.png");
  Platform::MemoryStream stream;
  ASSERT_LT(TBinaryFilter32(&stream, 0x42, nullptr).Write(L"QDB", &db), 999);

  QrbTest::TTestNode other{nullptr, 1};
  TQRBFileDBManager read{&other, 2, nullptr, nullptr, &kItemClass};
  // Writing leaves the position at the end; reading has to start from the beginning.
  stream.SetPosition(0);
  ASSERT_LT(TBinaryFilter32(&stream, 0x42, nullptr).Read(L"QDB", &read), 999);
  EXPECT_EQ(read.GetLastChange(), 1765800123u);
  ASSERT_EQ(read.GetFiles()->Size(), 2u);
  // The cast holds because the registered creator makes nothing but TTestFileItem. Checking ID 9
  // shows that each label came back with its own ID.
  EXPECT_EQ(static_cast<TTestFileItem*>(read.GetFiles()->GetByID(9))->Label(), L"logo.png");
  EXPECT_TRUE(read.IsEqualTo(&db));

  Platform::MemoryStream values;
  // The skip flag is set for writing only. The plain read below therefore finds no items because
  // the stream holds none, while the last change still arrives.
  ASSERT_LT(
      TBinaryFilter32(&values, 0x42 | BF_MODE_SKIP_NAMED_CHILDREN, nullptr).Write(L"QDB", &db),
      999);
  TQRBFileDBManager copy{&other, 3, nullptr, nullptr, &kItemClass};
  values.SetPosition(0);
  ASSERT_LT(TBinaryFilter32(&values, 0x42, nullptr).Read(L"QDB", &copy), 999);
  EXPECT_EQ(copy.GetLastChange(), 1765800123u);
  EXPECT_EQ(copy.GetFiles()->Size(), 0u);
}

TEST_F(FileDB, SizeGrowsWithWhatTheItemsCarry) {
  const std::uint32_t empty = db.GetDBSize();
  EXPECT_GE(empty, 20u);
  db.GetOrAddFileItem(L"", 0)->SetLabel(L"abcdef");
  EXPECT_GT(db.GetDBSize(), empty);
}

TEST_F(FileDB, TheBrokerCreatesItByItsClassID) {
  TQRBClassInfo* info = nullptr;
  IQRBClass* created = GetQRBClassBroker()->Create(&ClassID_TQRBFileDBManager, &owner, info, false);
  auto* made = dynamic_cast<TQRBFileDBManager*>(created);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetParent(), &owner);
  // The broker passes only a parent, so a manager made this way has no item register.
  EXPECT_EQ(made->GetItemRegister(), nullptr);
  // The test deletes the created object itself, and the deletion is announced while the object is
  // still whole.
  AnnounceDelete(made);
  delete made;
}

}  // namespace
