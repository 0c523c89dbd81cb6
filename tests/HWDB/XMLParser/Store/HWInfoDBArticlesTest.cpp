// The article data import: which lines change which function block, the conversions of the
// fields, a second import of the same file, and the failures that change nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/PartsTestSupport.h"
#include "Platform/Text.h"

using namespace Hwinfo_ns;
using QrbTest::ScopedHWDB;

namespace {

// Two parts: article 123 on the default block of the first, 124 on block 1 of the second.
const char* const kArticles = R"(
<PART typeid="20" name="Stagebox"><DEFINES><RESOURCE Name="ArtikelNummer" Value="123"/></DEFINES></PART>
<PART typeid="21" name="Fader"><FUNCTIONBLOCK ID="1" NAME="Motor">
<DEFINES><RESOURCE Name="ArtikelNummer" Value="124"/><RESOURCE Name="ItemStatus" Value="0"/></DEFINES>
</FUNCTIONBLOCK></PART>)";

// Gives each test a fresh database holding the two parts. A constructor cannot use the ASSERT
// macros, so the result of the import is kept in a flag that the tests check before they go on.
struct ArticleScope {
  ArticleScope() { imported = QrbTest::ImportPartsXML(db, kArticles); }
  // Writes the file's bytes and imports it.
  bool Import(const std::string& bytes) {
    // Binary mode keeps line ends and UTF-16 bytes exactly as given. The stream is a temporary
    // that ends with this statement, so the file is written out and closed before the import opens
    // it.
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;
    return db->ImportEKS(File().wstring());
  }
  std::filesystem::path File() const { return db.Folder() / "articles.txt"; }
  THWFctBlock* Block(std::uint32_t part, std::uint32_t block) {
    return QrbTest::ImportedPart(db, part)->FindFctBlock(block);
  }
  // The constant's value; 0x7FFFFFFF when the block has none.
  std::int32_t Const(THWFctBlock* block, const wchar_t* name) {
    // An unknown name still gives a result object, whose Value is then the "no value" number.
    return block->GetDefineByName(name).Value;
  }
  // Collects every power resource of the block instead of the first one, so a second import that
  // added another instead of replacing it would show up as a second element.
  std::vector<std::int32_t> Power(THWFctBlock* block) {
    std::vector<std::int32_t> values;
    THWDBObjectVector* resources = block->GetMemberList(HWMT_RESOURCE);
    for (std::uint32_t i = 0; i < resources->Size(); ++i) {
      Bo_ns::TQRBPropertyManager* pm = resources->GetInfoAt(i)->GetPropertyManager();
      // The name is compared in upper case, the form in which the property holds it.
      if (pm->GetPropertyText(L"Name", nullptr, L"") == L"RESOURCE.POWER48V")
        values.push_back(pm->GetPropertyInt32(L"Value"));
    }
    return values;
  }
  ScopedHWDB db;
  bool imported = false;
};

}  // namespace

TEST(HWInfoDBArticles, ALineSetsStatusPowerAndWeightOfTheBlockOfItsArticle) {
  struct Case {
    const char* name;
    std::string line;
    std::int32_t status, weight;
    std::vector<std::int32_t> power;
  };
  const std::int32_t none = 0x7FFFFFFF;
  // Counting from 1, field 1 is the article, field 4 the power, field 6 the status text and field
  // 7 the weight. In the first row 0.5 becomes -500, Lieferzeit becomes 1 and 0.75 becomes 750.
  // Standard is 0, anfrage 2 and other text 3. The unquoted "Big Unit" makes two fields, so field
  // 4 is "x", field 6 is "x" and field 7 is "standard": no power, status 3, no weight. For the cut
  // values, 0.0019 gives 1.9, stored as -1, and -1.0009 gives -1000.
  const Case cases[] = {
      {"the example line", "123|Unit|x|0.5|x|Lieferzeit|0.75", 1, 750, {-500}},
      {"status in another case", "123|Unit|x|2|x|STANDARD|1", 0, 1000, {-2000}},
      {"request", "123|Unit|x|2|x|anfrage|1", 2, 1000, {-2000}},
      {"an empty status", "123|Unit|x|0|x||0", 3, 0, {0}},
      {"fields that are no numbers", "123|Unit|x|n/a|x|standard|heavy", 0, none, {}},
      {"a text with a space shifts the fields", "123|Big Unit|x|7|x|standard|2", 3, none, {}},
      {"a quoted text keeps its space", "123|\"Big Unit\"|x|7|x|standard|2", 0, 2000, {-7000}},
      {"values are cut toward zero", "123|Unit|x|0.0019|x|standard|-1.0009", 0, -1000, {-1}},
      {"a value whose thousandths do not fit", "123|Unit|x|9e9|x|standard|1", 0, 1000, {}},
      {"six fields change nothing", "123|Unit|x|0.5|x|Lieferzeit", none, none, {}},
      {"an article number that is no number", "12a|Unit|x|0.5|x|Lieferzeit|1", none, none, {}},
      {"an article without block", "999|Unit|x|0.5|x|Lieferzeit|1", none, none, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new database for each row, so the values set by one line cannot pass for the result of the
    // next.
    ArticleScope scope;
    ASSERT_TRUE(scope.imported);
    // The import answers true even for the rows that change nothing: a line that cannot be used is
    // passed over and is not a failure of the file.
    EXPECT_TRUE(scope.Import(c.line + "\r\n"));
    THWFctBlock* block = scope.Block(20, 0);
    EXPECT_EQ(scope.Const(block, L"RESOURCE.ITEMSTATUS"), c.status);
    EXPECT_EQ(scope.Const(block, L"RESOURCE.WEIGHT"), c.weight);
    EXPECT_EQ(scope.Power(block), c.power);
    // No row names article 124, so the other part keeps the status 0 from its own XML.
    EXPECT_EQ(scope.Const(scope.Block(21, 1), L"RESOURCE.ITEMSTATUS"), 0);
  }
}

TEST(HWInfoDBArticles, TheSameFileReadTwiceReplacesWhatItSet) {
  ArticleScope scope;
  ASSERT_TRUE(scope.imported);
  // Article 124 comes twice with 123 between, so the later line must replace the earlier: 1.5 and
  // anfrage give way to 2 and lieferzeit, which leaves -2000, status 1 and weight 1000.
  const std::string file =
      "124|Fader|x|1.5|x|anfrage|0.25\n123|Box|x|3|x|standard|2\n124|Again|x|2|x|lieferzeit|1\n";
  EXPECT_TRUE(scope.Import(file));
  // The second pass meets blocks that already hold a power resource. It has to replace that value,
  // or the vectors below would grow.
  EXPECT_TRUE(scope.Import(file));
  THWFctBlock* fader = scope.Block(21, 1);
  // The last line of an article wins; each block keeps one power resource.
  EXPECT_EQ(scope.Power(fader), (std::vector<std::int32_t>{-2000}));
  EXPECT_EQ(scope.Const(fader, L"RESOURCE.ITEMSTATUS"), 1);
  EXPECT_EQ(scope.Const(fader, L"RESOURCE.WEIGHT"), 1000);
  EXPECT_EQ(scope.Power(scope.Block(20, 0)), (std::vector<std::int32_t>{-3000}));
  // The part answers the constants it now has.
  EXPECT_EQ(scope.db->GetPartConst(21, 0x2, L"RESOURCE.ITEMSTATUS"), TConstValue(1, 4));
}

TEST(HWInfoDBArticles, FilesInOtherEncodingsAndLineEnds) {
  ArticleScope scope;
  ASSERT_TRUE(scope.imported);
  // The two bytes are the mark of little-endian UTF-16. In the loop each ASCII character then gets
  // a zero as its high byte.
  std::string utf16("\xFF\xFE", 2);
  // The lines are parted by a carriage return alone, and the last one has no line end at all; both
  // must still be read.
  for (char c : std::string("123|Box|x|1|x|anfrage|2\r124|Fader|x|2|x|lieferzeit|3"))
    utf16 += std::string{c, '\0'};
  EXPECT_TRUE(scope.Import(utf16));
  EXPECT_EQ(scope.Const(scope.Block(20, 0), L"RESOURCE.ITEMSTATUS"), 2);
  // The weight 3000 comes from the second line, which proves that the lone carriage return ended
  // the first.
  EXPECT_EQ(scope.Const(scope.Block(21, 1), L"RESOURCE.WEIGHT"), 3000);
}

TEST(HWInfoDBArticles, AMissingFileOrDataSetIsReportedAndChangesNothing) {
  ArticleScope scope;
  ASSERT_TRUE(scope.imported);
  const std::filesystem::path missing = scope.db.Folder() / "none.txt";
  EXPECT_FALSE(scope.db->ImportEKS(missing.wstring()));
  EXPECT_FALSE(scope.db->ImportEKS(scope.db.Folder().wstring()));  // a folder is no file
  // Both failed imports have left a message in the database, and the messages are read together.
  const auto lines = QrbTest::ImportMessages(*scope.db);
  EXPECT_EQ(QrbTest::CountLinesWith(
                lines, L"EKS import failed: data file does not exist: " + missing.wstring()),
            1u);
  // The text without a path matches both failures, the missing file and the folder, while the full
  // line above matches just one.
  EXPECT_EQ(QrbTest::CountLinesWith(lines, L"EKS import failed: data file does not exist: "), 2u);

  // A database without a data set. The file does exist here, so the import can only stop for want
  // of a data set.
  ScopedHWDB empty;
  std::ofstream(empty.Folder() / "articles.txt") << "123|Unit|x|0.5|x|Lieferzeit|0.75\n";
  EXPECT_FALSE(empty->ImportEKS((empty.Folder() / "articles.txt").wstring()));
  EXPECT_EQ(QrbTest::CountLinesWith(QrbTest::ImportMessages(*empty),
                                    L"EKS import failed: no HWINFO dataset selected/present"),
            1u);
}

TEST(DelimitedText, FieldsSplitAsAStringListsDelimitedText) {
  // A blank ends an unquoted field, and a delimiter that follows it belongs to the same break: "
  // a |b c|" gives a, b, c and an empty field after the last delimiter. Inside quotes a blank is
  // kept and a doubled quote stands for one. A closing quote ends the field, so "ab"cd makes two,
  // and a quote left open runs to the end of the text.
  const struct {
    const wchar_t* text;
    std::vector<std::wstring> fields;
  } cases[] = {
      {L"a|b||c", {L"a", L"b", L"", L"c"}},
      {L"  a |b c|", {L"a", L"b", L"c", L""}},
      {L"\"x \"\"y\"\"\"|\"open", {L"x \"y\"", L"open"}},
      {L"\"ab\"cd|e", {L"ab", L"cd", L"e"}},
      {L"", {}},
      {L"   ", {}},
      {L"|", {L"", L""}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Platform::SplitDelimitedText(c.text, L'|'), c.fields) << Platform::ToUtf8(c.text);
}
