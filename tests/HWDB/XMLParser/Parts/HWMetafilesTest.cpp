// The pictures of a data set: entering files once, the rendered-bitmap cache and its reference
// counts, the rendering failures, and the stored form.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "HWDB/XMLParser/DrawingTestSupport.h"
#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "HWDB/XMLParser/Parts/HWMetafile.h"
#include "HWDB/XMLParser/Parts/HWMetafiles.h"
#include "Platform/Text.h"
#include "QRBData/BinaryFilter32.h"
#include "support/ProtocolLog.h"

using namespace Hwinfo_ns;
using QrbTest::AnyContains;
using QrbTest::CaptureLog;

namespace {

struct PictureSet {
  QrbTest::ScopedHWDB db;
  THWInfoRoot* root = nullptr;
  THWMetafiles* pictures = nullptr;
  QrbTest::FakeCodec codec;
  // Declared after codec and so destroyed before it: the fake codec outlives the scope that refers
  // to it.
  QrbTest::CodecScope scope{&codec};
  QrbTest::FakeGraphics graphics;

  // Creates data set 7 and selects it, then takes its picture list. The cast gives null if the
  // list is of another class, which the first test checks.
  PictureSet() {
    root = QrbTest::AddDataSet(*db, 7, L"pictures");
    db->SelectDataSet(7);
    pictures = dynamic_cast<THWMetafiles*>(root->GetMetafiles());
  }
  // A picture file in the data folder, entered in the list.
  IHWMetafile* Add(const std::wstring& name, const std::string& bytes = "PIC-data") {
    QrbTest::WriteFile(db.Folder() / std::filesystem::path(name), bytes);
    return pictures->AddMetafile(name);
  }
  // The name must already be in the list, because the looked-up picture is used without a null
  // check.
  std::int32_t RefCount(const std::wstring& name) {
    return dynamic_cast<THWMetafile*>(pictures->GetMetafile(name))->GetCacheRefCount();
  }
};

}  // namespace

TEST(HWMetafiles, ANameInOtherLetterCaseFindsThePictureAndTheFileIsReadOnce) {
  PictureSet set;
  ASSERT_NE(set.pictures, nullptr);
  IHWMetafile* first = set.Add(L"pics/Meter.wmf", "PIC-first");
  ASSERT_NE(first, nullptr);
  // The file changes; a second entry must not read it again.
  QrbTest::WriteFile(set.db.Folder() / "pics/Meter.wmf", "PIC-second-longer");
  EXPECT_EQ(set.pictures->AddMetafile(L"PICS/METER.WMF"), first);
  EXPECT_EQ(set.pictures->Size(), 1u);
  auto* picture = dynamic_cast<THWMetafile*>(first);
  // The list keeps the spelling of the first entry for display, while the ID is a key that comes
  // out the same for any letter case.
  EXPECT_EQ(picture->Filename.GetText(), L"pics/Meter.wmf");
  EXPECT_EQ(picture->GetID(), THWMetafiles::GetKey(L"PICS/METER.WMF"));
  // Nine bytes are the length of PIC-first; reading the file again would have given the 17 bytes
  // of PIC-second-longer.
  EXPECT_EQ(set.pictures->GetMetafileData(L"pics/meter.wmf")->GetStream()->Size(), 9);
  EXPECT_NE(set.pictures->GetMetafileStream(L"pics/meter.wmf"), nullptr);
}

// The sources name a file in any letter case and with either separator, as the list's key
// does; a name that leaves the data folder finds nothing.
TEST(HWMetafiles, FilesAreFoundInAnyLetterCaseInsideTheDataFolderOnly) {
  PictureSet set;
  QrbTest::WriteFile(set.db.Folder() / "xml/pics/a.wmf", "PIC-a");
  const std::filesystem::path file = set.db.Folder() / "xml/pics/a.wmf";
  for (const wchar_t* name : {L"xml/pics/a.wmf", L"XML/PICS/A.WMF", L"Xml\\Pics\\a.Wmf"}) {
    SCOPED_TRACE(Platform::ToUtf8(name));
    EXPECT_EQ(THWMetafiles::ResolveFile(name), file);
  }
  const std::wstring absolute = file.wstring();
  // The first two names climb out of the data folder, the second by way of xml. The absolute path
  // names the existing file and is refused all the same. The name b.wmf stays inside but has no
  // file, and an empty name also gives an empty path.
  for (const std::wstring& name : {std::wstring(L"../outside.wmf"),
                                   std::wstring(L"xml/../../outside.wmf"), absolute,
                                   std::wstring(L"xml/pics/b.wmf"), std::wstring()}) {
    SCOPED_TRACE(Platform::ToUtf8(name));
    EXPECT_TRUE(THWMetafiles::ResolveFile(name).empty());
  }
  IHWMetafile* picture = set.pictures->AddMetafile(L"XML/PICS/A.WMF");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetData()->GetStream()->Size(), 5);
  // A name that does not resolve cannot be entered either.
  EXPECT_EQ(set.pictures->AddMetafile(L"../outside.wmf"), nullptr);
}

TEST(HWMetafiles, AFileThatCannotBeReadLeavesNoPictureBehind) {
  PictureSet set;
  IHWMetafile* added = nullptr;
  const auto log = CaptureLog([&] { added = set.pictures->AddMetafile(L"pics/missing.wmf"); });
  EXPECT_EQ(added, nullptr);
  // The log speaks of removing the picture from the list, so a failed load must leave the size at
  // 0 and not an entry without data.
  EXPECT_EQ(set.pictures->Size(), 0u);
  EXPECT_TRUE(
      AnyContains(log, L"Failed to load new metafile(pics/missing.wmf), remove it from list."));
}

TEST(HWMetafiles, UnknownNamesGiveNothing) {
  PictureSet set;
  EXPECT_EQ(set.pictures->GetMetafileData(L"none.wmf"), nullptr);
  EXPECT_EQ(set.pictures->GetMetafileStream(L"none.wmf"), nullptr);
  EXPECT_EQ(set.pictures->GetMetafile(L"none.wmf"), nullptr);
  // Even a cached request must not create an entry for an unknown name, and the two count
  // functions answer 0.
  EXPECT_EQ(set.pictures->GetFileImage(L"none.wmf", &set.graphics, 10, 10, true), nullptr);
  EXPECT_EQ(set.pictures->AcquireCachedImage(L"none.wmf"), 0);
  EXPECT_EQ(set.pictures->ReleaseCachedImage(L"none.wmf"), 0);
}

TEST(HWMetafiles, ACachedRequestReturnsTheFirstBitmapWhateverSizeIsAsked) {
  PictureSet set;
  set.Add(L"meter.wmf");
  IHWBitmap* first = set.pictures->GetFileImage(L"meter.wmf", &set.graphics, 200, 100, true);
  ASSERT_NE(first, nullptr);
  // The cache holds one bitmap for each picture and does not look at the size, so the request for
  // 50 by 50 gets the 200 by 100 one. Each cached request also takes a reference, hence the count
  // of 2 with only one decoding and one rendering.
  IHWBitmap* second = set.pictures->GetFileImage(L"meter.wmf", &set.graphics, 50, 50, true);
  EXPECT_EQ(second, first);
  EXPECT_EQ(first->GetWidth(), 200);
  EXPECT_EQ(set.RefCount(L"meter.wmf"), 2);
  EXPECT_EQ(set.graphics.made, 1);
  EXPECT_EQ(set.codec.decoded, 1);
}

TEST(HWMetafiles, AnUncachedBitmapBelongsToTheCaller) {
  PictureSet set;
  set.Add(L"cap.png");
  // With the last argument false the bitmap is rendered at the requested size and handed over. The
  // unique_ptr has to delete it, since the picture neither counts nor caches it.
  std::unique_ptr<IHWBitmap> own(
      set.pictures->GetBitmapFileImage(L"cap.png", &set.graphics, 8, 16, false));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetHeight(), 16);
  EXPECT_EQ(set.RefCount(L"cap.png"), 0);
  EXPECT_EQ(dynamic_cast<THWMetafile*>(set.pictures->GetMetafile(L"cap.png"))->GetCachedBitmap(),
            nullptr);
}

TEST(HWMetafiles, RenderingFailuresAreLoggedAndGiveNothing) {
  struct Case {
    const char* bytes;
    bool graphicsOk;
    bool drawable;
    bool withGraphics;
    const wchar_t* line;  // null: no line expected
  };
  // An invalid graphics object and a missing one share one message, and a failed drawing has its
  // own. The last case passes no graphics on purpose: if they were checked before decoding, the
  // graphics line would appear in the log.
  const Case cases[] = {
      {"PIC", false, true, true,
       L"Failed to create Bitmap from WMF m.wmf, got none or invalid state gdi-graphics instance!"},
      {"PIC", true, true, false,
       L"Failed to create Bitmap from WMF m.wmf, got none or invalid state gdi-graphics instance!"},
      {"PIC", true, false, true, L"Failed to create Bitmap from WMF m.wmf, DRAW-image failed!"},
      // Data the codec cannot decode fails before the graphics are looked at.
      {"XYZ", false, true, false, nullptr},
  };
  for (const Case& c : cases) {
    PictureSet set;
    // Even bytes the codec rejects are entered in the list; the failure shows only when a bitmap
    // is requested.
    set.Add(L"m.wmf", c.bytes);
    QrbTest::FakeGraphics graphics(c.graphicsOk, c.drawable);
    // Starts as a non-null dummy that is never dereferenced, so the check for null proves that the
    // call itself returned null.
    IHWBitmap* bitmap = reinterpret_cast<IHWBitmap*>(1);
    const auto log = CaptureLog([&] {
      bitmap =
          set.pictures->GetFileImage(L"m.wmf", c.withGraphics ? &graphics : nullptr, 20, 20, true);
    });
    EXPECT_EQ(bitmap, nullptr) << c.bytes;
    if (c.line) {
      EXPECT_TRUE(AnyContains(log, c.line)) << c.bytes;
    } else {
      EXPECT_FALSE(AnyContains(log, L"gdi-graphics")) << c.bytes;
    }
    // A failed rendering takes no reference, and freeing a picture that has nothing cached counts
    // as success.
    EXPECT_EQ(set.RefCount(L"m.wmf"), 0);
    EXPECT_TRUE(set.pictures->GetMetafile(L"m.wmf")->FreeCachedImage());
  }
}

TEST(HWMetafiles, AReferencedBitmapIsFreedOnlyAfterItsLastRelease) {
  PictureSet set;
  IHWMetafile* picture = set.Add(L"meter.wmf");
  EXPECT_EQ(picture->LockCachedImage(), 0);  // nothing cached yet: no count
  ASSERT_NE(set.pictures->GetFileImage(L"meter.wmf", &set.graphics, 10, 10, true), nullptr);
  EXPECT_EQ(set.RefCount(L"meter.wmf"), 1);
  // The cached request above holds one reference, which makes the picture refuse to free its
  // bitmap.
  EXPECT_FALSE(picture->FreeCachedImage());
  // Release returns the count that is left. Reaching 0 does not drop the bitmap; it only allows
  // FreeCachedImage to do so.
  EXPECT_EQ(set.pictures->ReleaseCachedImage(L"meter.wmf"), 0);
  EXPECT_TRUE(picture->FreeCachedImage());
  EXPECT_EQ(dynamic_cast<THWMetafile*>(picture)->GetCachedBitmap(), nullptr);
}

TEST(HWMetafiles, ClearingStopsAtTheFirstReferencedPicture) {
  PictureSet set;
  for (const wchar_t* name : {L"a.wmf", L"b.wmf", L"c.wmf"}) {
    set.Add(name);
    ASSERT_NE(set.pictures->GetFileImage(name, &set.graphics, 10, 10, true), nullptr);
  }
  // Each picture got one reference from its request, so now a and c stand at 0 and b still at 1.
  set.pictures->ReleaseCachedImage(L"a.wmf");
  set.pictures->ReleaseCachedImage(L"c.wmf");
  bool cleared = true;
  const auto log = CaptureLog([&] { cleared = set.pictures->ClearCachedImages(); });
  EXPECT_FALSE(cleared);
  auto cached = [&](const wchar_t* name) {
    return dynamic_cast<THWMetafile*>(set.pictures->GetMetafile(name))->GetCachedBitmap() !=
           nullptr;
  };
  // The sweep goes through the list in order: a is freed, b stops it, and c stays cached although
  // nobody references it.
  EXPECT_FALSE(cached(L"a.wmf"));
  EXPECT_TRUE(cached(L"b.wmf"));
  EXPECT_TRUE(cached(L"c.wmf"));
  // The text searched for ends at 0x because the address that follows differs from run to run.
  EXPECT_TRUE(AnyContains(log, L"THWMetafiles::ClearCachedImages - image(b.wmf/0x"));
  EXPECT_TRUE(AnyContains(log, L"cache could not be cleared, RefCnt(1)"));
  set.pictures->ReleaseCachedImage(L"b.wmf");
  EXPECT_TRUE(set.pictures->ClearCachedImages());
  EXPECT_FALSE(cached(L"c.wmf"));
}

TEST(HWMetafiles, AStoredPictureReadsBackByteForByte) {
  PictureSet set;
  // The length is given because the data contains a zero byte: 3 + 1 + 3 + 4 = 11. Without it the
  // string would end after PIC.
  const std::string bytes("PIC\0\x01\x02\xFFtail", 11);
  set.Add(L"pics/Bytes.wmf", bytes);
  Platform::MemoryStream stream;
  {
    // The inner block ends the writing filter before the stream is rewound and a second filter
    // reads it.
    Bo_ns::TBinaryFilter32 filter(&stream, 0, nullptr);
    ASSERT_EQ(filter.Write(L"MFL", set.pictures), 0);
  }
  THWMetafiles copy(set.root, 99, L"Metafiles");
  // Writing left the position at the end, so reading must start again from 0.
  stream.SetPosition(0);
  {
    Bo_ns::TBinaryFilter32 filter(&stream, 0, nullptr);
    ASSERT_EQ(filter.Read(L"MFL", &copy), 0);
  }
  // Finding the copy under another letter case shows that the key still works after reading, while
  // the file name below keeps its original spelling.
  Bo_ns::TBlockStream* data = copy.GetMetafileData(L"PICS/BYTES.WMF");
  ASSERT_NE(data, nullptr);
  const auto* memory = reinterpret_cast<const char*>(data->GetStream()->Memory());
  EXPECT_EQ(std::string(memory, static_cast<std::size_t>(data->GetStream()->Size())), bytes);
  EXPECT_EQ(dynamic_cast<THWMetafile*>(copy.GetMetafile(L"pics/bytes.wmf"))->Filename.GetText(),
            L"pics/Bytes.wmf");
  copy.ClearWithoutNotify();
}

// Render threads ask for one picture at once: it is rendered once and every reference given
// back leaves the count where it started.
TEST(HWMetafiles, ThreadsShareOneRenderedBitmap) {
  PictureSet set;
  set.Add(L"meter.wmf");
  std::vector<std::thread> threads;
  std::atomic<int> mismatches{0};
  // This reference is held during the whole run. It keeps the count at 1 or more, so no thread can
  // clear the bitmap and the comparison with first stays valid.
  IHWBitmap* first = set.pictures->GetFileImage(L"meter.wmf", &set.graphics, 30, 20, true);
  ASSERT_NE(first, nullptr);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        // Each round takes two references, one by the request and one by Acquire, and gives two
        // back. After 4 times 200 rounds only the reference taken before the threads started is
        // left.
        if (set.pictures->GetFileImage(L"meter.wmf", &set.graphics, 30, 20, true) != first)
          ++mismatches;
        set.pictures->AcquireCachedImage(L"meter.wmf");
        set.pictures->ReleaseCachedImage(L"meter.wmf");
        set.pictures->ReleaseCachedImage(L"meter.wmf");
        // Clearing runs against the other threads' requests and must fail every time; one success
        // would cause a second rendering, which the check of made would show.
        if (i % 50 == 0) set.pictures->ClearCachedImages();
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(set.graphics.made, 1);
  EXPECT_EQ(set.RefCount(L"meter.wmf"), 1);
  // Once the last reference is given back, the same clearing succeeds.
  set.pictures->ReleaseCachedImage(L"meter.wmf");
  EXPECT_TRUE(set.pictures->ClearCachedImages());
}
