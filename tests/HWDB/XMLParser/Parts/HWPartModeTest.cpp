// Part modes and patches: defaults, texts, the patch reader and their stored form.
#include <gtest/gtest.h>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "HWDB/XMLParser/Parts/HWPartMode.h"
#include "HWDB/XMLParser/Parts/HWPatch.h"
#include "HWDB/XMLParser/PartsTestSupport.h"

using namespace Hwinfo_ns;
using QrbTest::ScopedHWDB;

// The mode is built without a parent, so these are the values of the constructor and not those of
// an import.
TEST(HWPartMode, ANewModeEnablesTheDefaultBlockAndDecidesEveryBit) {
  ScopedHWDB db;
  THWPartMode mode(nullptr);
  EXPECT_EQ(mode.GetPropertyUInt32(L"ActiveFctBlockBits"), 1u);
  EXPECT_EQ(mode.GetPropertyUInt32(L"BitFilter"), 0xFFFFFFFFu);
  // The fallback "?" is not returned, so the name property exists and is empty; its lookup ignores
  // case.
  EXPECT_EQ(mode.GetPropertyText(L"name", nullptr, L"?"), L"");
  EXPECT_EQ(mode.GetHWInfo(), static_cast<IHWInfo*>(&mode));
  mode.SetPropertyText(L"Name", L"Stage");
  // The displayed text is the mode's name.
  EXPECT_EQ(mode.GetClassName(), L"Stage");
  // Without a part above it a mode has no alternative texts.
  std::wstring text = L"unchanged";
  // The methods report failure and leave the caller's string alone, so a caller can put its
  // fallback text there beforehand.
  EXPECT_FALSE(mode.GetAltName(text));
  EXPECT_FALSE(mode.GetAltDescription(text));
  EXPECT_EQ(text, L"unchanged");
}

// Each format writes a mode, reads it into a fresh one and compares the values.
TEST(HWPartMode, TheFiveValuesComeBackFromEveryBinaryFormat) {
  ScopedHWDB db;
  for (QrbTest::BinaryFormat format : QrbTest::kBinaryFormats) {
    SCOPED_TRACE(QrbTest::FormatName(format));
    THWPartMode written(nullptr);
    written.SetPropertyText(L"Name", L"Split");
    written.SetPropertyText(L"Description", L"Two halves");
    // Bit 31 is set on purpose: the value has to come back as unsigned 32 bits, so 0x80000005 must
    // not be changed by a signed conversion on the way.
    written.SetPropertyUInt32(L"ActiveFctBlockBits", 0x80000005u);
    written.SetPropertyText(L"Condition", L"$STRIPS>2");
    written.SetPropertyUInt32(L"BitFilter", 0x0Fu);
    const auto bytes = QrbTest::WriteBlock(format, written);
    ASSERT_FALSE(bytes.empty());
    THWPartMode read(nullptr);
    ASSERT_TRUE(QrbTest::ReadBlock(format, bytes, read));
    EXPECT_EQ(read.GetClassName(), L"Split");
    EXPECT_EQ(read.GetPropertyText(L"Description", nullptr, L""), L"Two halves");
    EXPECT_EQ(read.GetPropertyUInt32(L"ActiveFctBlockBits"), 0x80000005u);
    EXPECT_EQ(read.GetPropertyText(L"Condition", nullptr, L""), L"$STRIPS>2");
    EXPECT_EQ(read.GetPropertyUInt32(L"BitFilter"), 0x0Fu);
    // Writing the copy again must give the same bytes, so no stored value is lost or altered in
    // reading.
    EXPECT_EQ(QrbTest::WriteBlock(format, read), bytes);
  }
}

// Loads the patch straight from an element, without a part or an import around it.
TEST(HWPatch, TheReaderTakesSevenAttributesWithTheirImportDefaults) {
  ScopedHWDB db;
  struct Case {
    const char* xml;
    std::uint32_t type, oldValue, newValue, fromRev, toRev, time, buffer;
  };
  // This is the number an undefined value reads as. An absent attribute and the text "/" both give
  // it, while "*" gives 0x7FFFFFFE. The last case also shows that attribute names match in any
  // case.
  const std::uint32_t u = 0x7FFFFFFA;
  const Case cases[] = {
      {"<PATCH ID=\"1\" type=\"3\" OldValue=\"0\" NewValue=\"1\" FromRev=\"0x01000000\" "
       "ToRev=\"0x01010000\" Time=\"77\" BufferID=\"2\"/>",
       3, 0, 1, 0x01000000, 0x01010000, 77, 2},
      // Absent attributes read as undefined, except the time, which reads 0.
      {"<PATCH ID=\"2\" type=\"4\"/>", 4, u, u, u, u, 0, u},
      {"<PATCH oldvalue=\"/\" NEWVALUE=\"*\"/>", u, u, 0x7FFFFFFE, u, u, 0, u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    QrbTest::XMLElement element(c.xml);
    THWPatch patch(nullptr);
    patch.LoadFromXML(element);
    EXPECT_EQ(patch.GetPropertyUInt32(L"Type"), c.type);
    EXPECT_EQ(patch.GetPropertyUInt32(L"OldValue"), c.oldValue);
    EXPECT_EQ(patch.GetPropertyUInt32(L"NewValue"), c.newValue);
    EXPECT_EQ(patch.GetPropertyUInt32(L"FromRev"), c.fromRev);
    EXPECT_EQ(patch.GetPropertyUInt32(L"ToRev"), c.toRev);
    EXPECT_EQ(patch.GetPropertyUInt32(L"PatchTime"), c.time);
    EXPECT_EQ(patch.GetPropertyUInt32(L"BufferID"), c.buffer);
  }
}

TEST(HWPatch, TextShowsTheRevisionsInEightHexDigitsAndValuesRoundTrip) {
  ScopedHWDB db;
  THWPatch patch(nullptr);
  // A new patch starts with the revisions 0. After LoadFromXML without FromRev and ToRev they
  // would be undefined instead.
  EXPECT_EQ(patch.GetClassName(), L"Patch from 00000000 - 00000000");
  patch.SetPropertyUInt32(L"FromRev", 0x1A2B);
  patch.SetPropertyUInt32(L"ToRev", 0xFFFFFFFF);
  // Short values are filled with zeros on the left and the full 32 bits are shown unsigned: 0x1A2B
  // becomes 00001A2B.
  EXPECT_EQ(patch.GetClassName(), L"Patch from 00001A2B - FFFFFFFF");
  patch.SetPropertyUInt32(L"BufferID", 9);
  for (QrbTest::BinaryFormat format : QrbTest::kBinaryFormats) {
    SCOPED_TRACE(QrbTest::FormatName(format));
    const auto bytes = QrbTest::WriteBlock(format, patch);
    THWPatch read(nullptr);
    ASSERT_TRUE(QrbTest::ReadBlock(format, bytes, read));
    // The text contains both revisions, so comparing it checks the two values at once.
    EXPECT_EQ(read.GetClassName(), patch.GetClassName());
    EXPECT_EQ(read.GetPropertyUInt32(L"BufferID"), 9u);
  }
}
