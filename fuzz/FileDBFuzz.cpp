// Feeds arbitrary bytes to the file database as a 32-bit binary block file, with an item class
// as its creators give one. What reads without an error writes back to the same bytes' meaning.
#include <cstddef>
#include <cstdint>

#include "FuzzTarget.h"
#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockStream.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/VarString2.h"
#include "QRBInstaller/FileDB.h"
#include "support/TestObjects.h"

namespace {

using namespace Bo_ns;

const TQRBClassID kItemClass = MakeClassID(0x5A17E002, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8});

class TFuzzFileItem : public IQRBClass,
                      public TBlockObject,
                      public Filedb::IQRBFileDBItem,
                      public IItemIDProviding {
 public:
  explicit TFuzzFileItem(IBlockObject* parent)
      : IQRBClass(&kItemClass),
        TBlockObject(parent, 0, false, 0),
        label_(this, 64, L"", 0, nullptr),
        content_(new TBlockStream(this, 1)),
        provider_(this, nullptr, nullptr, Filedb::GetFileItemSchema(), nullptr) {}
  // The item made content_ in its constructor and holds it by raw pointer, so it has to delete it
  // itself. AnnounceDelete goes first, while the stream is still a whole object.
  ~TFuzzFileItem() override {
    AnnounceDelete(content_);
    delete content_;
  }
  const wchar_t* GetQualifiedClassName() override { return L"Fuzz_ns::TFuzzFileItem"; }
  // Reading and writing both come through here, so the order of these calls is the stored layout:
  // a values block with Label and then Hash, closed by EndIO, followed by the content as a named
  // child outside that block.
  void DoIOObject(TBlockFilter* filter) override {
    TBlockFilter* values = filter;
    BeginIO(values, GetValuesTag(), 1, 0, -1, false);
    values->DoIOValue(L"Label", &label_);
    values->DoIOUInt32(L"Hash", &hash_);
    EndIO(values);
    // The call takes the address of an IBlockObject pointer, which &content_ is not, so a local of
    // the base type goes in. Whatever the filter stores there, content_ keeps its value.
    IBlockObject* content = content_;
    filter->DoIONamedBO(L"&Content", &content, 1);
  }
  IBlockObject* GetBlockObject() override { return this; }
  bool SetLabel(const std::wstring& label) override { return label_.SetText(label); }
  IItemIDProviding* GetItemIDProviding() override { return this; }
  IItemIDProvider* GetItemIDProvider() override { return &provider_; }
  TBlockStream* Content() { return content_; }

 private:
  TBVarString2 label_;
  std::uint32_t hash_ = 0;
  TBlockStream* content_;
  TItemIDProvider provider_;
};

IQRBClass* CreateItem(IBlockObject* parent, TQRBClassInfo*&) { return new TFuzzFileItem(parent); }

// The setup sits in a constructor so that a function-local static runs it on the first call only,
// before a database asks for kItemClass.
struct Framework {
  Framework() {
    InitQRBData();
    GetQRBClassBroker()->Register(&kItemClass, &CreateItem, "Fuzz_ns::TFuzzFileItem");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Framework framework;
  Platform::MemoryStream input(std::vector<std::uint8_t>(data, data + size));
  QrbTest::TTestNode owner(nullptr, 1);
  Filedb::TQRBFileDBManager db(&owner, 2, nullptr, nullptr, &kItemClass);
  // A status of 999 or more means the bytes were rejected, which is a normal end for an input;
  // only accepted bytes have to pass the checks below.
  if (TBinaryFilter32(&input, 0x42, nullptr).Read(L"QDB", &db) >= 999) return 0;
  db.GetDBSize();
  Platform::MemoryStream again;
  FuzzCheck(TBinaryFilter32(&again, 0x42, nullptr).Write(L"QDB", &db) < 999);
  Filedb::TQRBFileDBManager back(&owner, 3, nullptr, nullptr, &kItemClass);
  // Reading starts at the stream's position, which the write has moved, so it goes back to the
  // first byte.
  again.SetPosition(0);
  FuzzCheck(TBinaryFilter32(&again, 0x42, nullptr).Read(L"QDB", &back) < 999);
  FuzzCheck(back.GetFiles()->Size() == db.GetFiles()->Size());
  FuzzCheck(back.GetLastChange() == db.GetLastChange());
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  static Framework framework;
  QrbTest::TTestNode owner(nullptr, 1);
  Filedb::TQRBFileDBManager db(&owner, 2, nullptr, nullptr, &kItemClass);
  db.SetLastChange(1765800000);
  auto* item = static_cast<TFuzzFileItem*>(db.GetOrAddFileItem(L"", 7));
  item->SetLabel(L"font.ttf");
  // The length is given because the text holds zero bytes: the four bytes 0, 1, 0, 0 and four
  // letters make 8.
  item->Content()->GetStream()->WriteBuffer("\0\1\0\0font", 8);
  db.GetOrAddFileItem(L"", 0)->SetLabel(L"logo.png");
  Platform::MemoryStream stream;
  TBinaryFilter32(&stream, 0x42, nullptr).Write(L"QDB", &db);
  return {{"seed-filedb", std::string(stream.Bytes().begin(), stream.Bytes().end())}};
}
