// The reference export lists every streamed value of a tree, one section per object, with
// unique upper-cased line names; the file is written when the filter goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BlockFilterRefExport.h"
#include "QRBData/BlockObject.h"
#include "QRBData/VarString2.h"

using namespace Bo_ns;

namespace {

// The names are fixed, so each test passes one of its own; two runs at the same time on one
// machine would share the files.
std::filesystem::path TempFile(const char* name) {
  return std::filesystem::temp_directory_path() / (std::string("h15_refexport_") + name + ".txt");
}

std::string ReadAll(const std::filesystem::path& path) {
  // Binary mode keeps the carriage returns, which the comparison with Lines depends on.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Ends each entry with CR LF, so an empty string in the list stands for a blank line in the file.
std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

class TIOUnit : public TBlockObject {
 public:
  TIOUnit(IBlockObject* parent, std::uint32_t id)
      : TBlockObject(parent, id, false, 0), label(L"In 1", 16, VS_IS_OBJECT_LABEL) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TIOUnit"; }
  void DoIOObject(TBlockFilter* filter) override {
    TBlockFilter* f = filter;
    BeginIO(f, L"Values", 1, 0, -1, false);
    f->DoIOUInt16(L"Gain", &gain);
    f->DoIOValue(L"Label", &label, nullptr);
    EndIO(f);
  }
  std::uint16_t gain = 300;
  TBVarString2 label;
};

class ExportRoot : public TBlockObject {
 public:
  // The unit has ID 3 below a root with ID 1, which gives its section the name "[UID <    1     3
  // >]".
  ExportRoot() : TBlockObject(nullptr, 1, false, 0), unit(this, 3) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::ExportRoot"; }
  void DoIOObject(TBlockFilter* filter) override {
    TBlockFilter* f = filter;
    BeginIO(f, L"Values", 1, 0, -1, false);
    f->DoIOUInt8(L"Mode", &mode);
    EndIO(f);
    IBlockObject* child = &unit;
    filter->DoIONamedBO(L"&Unit", &child, 0);
  }
  std::uint8_t mode = 5;
  TIOUnit unit;
};

}  // namespace

TEST(RefExport, ExampleTreeGivesExactlyItsLines) {
  const auto path = TempFile("example");
  {
    ExportRoot root;
    // Declared after the root and in an inner block: the filter goes first when the block ends,
    // and the file is complete before ReadAll opens it.
    TBlockFilterRefExport filter(path.wstring());
    EXPECT_EQ(filter.GetFilterName(), L"RefExport");
    EXPECT_EQ(filter.GetFilterType(), 12);
    EXPECT_EQ(filter.Write(L"Project", &root), 0);
  }
  // The four items are MODE, GAIN, LABEL and CLASSTYPE. The root's values stand in the section
  // with the empty name, while the unit has its own section, closed by its class name without the
  // namespace. Gain 300 is shown as 0x012c.
  EXPECT_EQ(
      ReadAll(path),
      Lines({"[__STATS__]", "SectionCount = 2", "ItemCount = 4", "[]", "MODE = uint8_t 5 0x05", "",
             "[UID <    1     3 >]", "GAIN = uint16_t 300 0x012c",
             "LABEL = \"In 1\" Flags(0x00040010)", "CLASSTYPE = TIOUnit", ""}));
  std::filesystem::remove(path);
}

TEST(RefExport, NamesAreCleanedUpperCasedAndMadeUnique) {
  const auto path = TempFile("names");
  // Names are compared after upper-casing, so "Gain", "gain" and "GAIN" collide and become GAIN,
  // GAIN_1 and GAIN_2, the later two with a note in the value. The space and the percent sign turn
  // into underscores, while the characters of "~/\$.:#()-" stay.
  TBlockFilterRefExport filter(path.wstring());
  filter.AddEntry(L"", L"Gain", L"a");
  filter.AddEntry(L"", L"gain", L"b");
  filter.AddEntry(L"", L"GAIN", L"c");
  filter.AddEntry(L"", L"Out Level%", L"d");
  filter.AddEntry(L"", L"P\u00e4rm~/\\$.:#()-", L"e");
  filter.AddEntry(L"Other", L"Gain", L"f");
  std::map<std::wstring, std::wstring> seen;
  // Collected by the printed name, so the comparison does not depend on how the section keys its
  // entries.
  for (const auto& [key, entry] : filter.GetData().sections.at(L"")) seen[entry.name] = entry.value;
  EXPECT_EQ(seen, (std::map<std::wstring, std::wstring>{{L"GAIN", L"a"},
                                                        {L"GAIN_1", L"b (Name not unique)"},
                                                        {L"GAIN_2", L"c (Name not unique)"},
                                                        {L"OUT_LEVEL_", L"d"},
                                                        {L"P\u00c4RM~/\\$.:#()-", L"e"}}));
  // A name has to be unique within its section only: "Gain" in another section keeps its plain
  // form.
  EXPECT_EQ(filter.GetData().sections.at(L"Other").begin()->second.name, L"GAIN");
  EXPECT_EQ(filter.GetData().itemCount, 6u);
  ASSERT_TRUE(filter.WriteListing());
  std::filesystem::remove(path);
}

TEST(RefExport, NumbersAndStreamsAreShownInFull) {
  const auto path = TempFile("numbers");
  TBlockFilterRefExport filter(path.wstring());
  // Negative values of the narrow types are widened to 32 bits before they are shown in hex, so
  // the int8_t -1 appears as 0xffffffff. The int64_t -1 is expected in its unsigned decimal form.
  std::int8_t i8 = -1;
  std::int16_t i16 = -2;
  std::int32_t i32 = 65536;
  std::int64_t i64 = -1;
  std::uint32_t u32 = 255;
  wchar_t wc = L'A';
  double d = 1.5;
  bool b = true;
  filter.DoIOInt8(L"A", &i8);
  filter.DoIOInt16(L"B", &i16);
  filter.DoIOInt32(L"C", &i32);
  filter.DoIOInt64(L"D", &i64);
  filter.DoIOUInt32(L"E", &u32);
  filter.DoIOWChar(L"F", &wc);
  filter.DoIODouble(L"G", &d);
  filter.DoIOBool(L"H", &b);
  Platform::MemoryStream stream(
      std::vector<std::uint8_t>{'x', '1', '2', '3', '4', '5', '6', '7', '8', '9'});
  // The stream starts at position 1, past the 'x'. The reported size is that of the whole stream,
  // 10 bytes, but the checksum covers the nine digits from the position on, and the position is
  // back at 1 afterwards.
  stream.Seek(1, Platform::SeekOrigin::Begin);
  filter.DoIOStream(L"S", &stream);
  EXPECT_EQ(stream.Position(), 1);
  std::map<std::wstring, std::wstring> seen;
  for (const auto& [key, entry] : filter.GetData().sections.at(L"")) seen[entry.name] = entry.value;
  EXPECT_EQ(seen, (std::map<std::wstring, std::wstring>{
                      {L"A", L"int8_t -1 0xffffffff"},
                      {L"B", L"int16_t -2 0xfffffffe"},
                      {L"C", L"int32_t 65536 0x00010000"},
                      {L"D", L"int64_t 18446744073709551615 0xffffffffffffffff"},
                      {L"E", L"uint32_t 255 0x000000ff"},
                      {L"F", L"wchar_t 65 0x41"},
                      {L"G", L"double 1.500000"},
                      {L"H", L"bool TRUE"},
                      // CRC-32 of "123456789" is the standard check value
                      {L"S", L"Stream 10 Bytes, CRC32=0xcbf43926"}}));
  filter.WriteListing();
  std::filesystem::remove(path);
}

// A filter that was given nothing still writes its statistics, with both counts at 0 and no blank
// line after them.
TEST(RefExport, EmptyFilterWritesTheStatisticsAndCallerSectionsSortByCodeUnits) {
  const auto empty = TempFile("empty");
  { TBlockFilterRefExport filter(empty.wstring()); }
  EXPECT_EQ(ReadAll(empty), Lines({"[__STATS__]", "SectionCount = 0", "ItemCount = 0"}));
  std::filesystem::remove(empty);

  const auto path = TempFile("sections");
  {
    ExportRoot root;
    TBlockFilterRefExport filter(path.wstring());
    // Added before the tree is written, so the expected order can come only from sorting: the
    // empty name first, then "AudioProviders", then "UID <", as 'A' comes before 'U'.
    filter.AddEntry(L"AudioProviders", L"One", L"1");
    filter.Write(L"Project", &root);
  }
  std::string text = ReadAll(path);
  auto at = [&text](const char* s) { return text.find(s); };
  EXPECT_LT(at("[]"), at("[AudioProviders]"));
  EXPECT_LT(at("[AudioProviders]"), at("[UID <"));
  std::filesystem::remove(path);
}

TEST(RefExport, ListingThatCannotBeCreatedIsReportedAsFailure) {
  // The directory does not exist, so the file cannot be created. The caller learns it from the
  // return value and not from an exception.
  TBlockFilterRefExport filter(L"/nonexistent-dir-h15/listing.txt");
  filter.AddEntry(L"", L"A", L"1");
  EXPECT_FALSE(filter.WriteListing());
}
