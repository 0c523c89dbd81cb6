// The project's fonts on the real classes with the sample database: the font object and its
// key, the order of font choices, the 13 built-in fonts put back in place with references
// following their fonts, and the two-pass import of another project's fonts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/ExpressionEvaluator.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Global/ColorCode.h"
#include "QRBMPData/Global/FontInfo.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProject.h"
#include "support/FrameEditorsShown.h"
#include "support/ProtocolLog.h"
#include "services/ParserEvaluator.h"
#include "support/SampleDatabaseScope.h"
#include "support/TestObjects.h"

using namespace Mpd_ns;

namespace FontsCase {

using FontScope = QrbTest::SampleDatabaseScope;

// An object that refers to a font by number, as TFT elements and keys do.
class TFontUser : public TMPObject {
 public:
  // The property has the type named MP5_FONT, not a plain number, which makes its value a font
  // reference. The initialisation tests rely on this when they move a font and read the new number
  // back through Font().
  explicit TFontUser(Bo_ns::IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {
    Bo_ns::TQRBPropertyInfoTypesEx font(L"Font", Bo_ns::ttyp(L"MP5_FONT", this, this),
                                        Bo_ns::tstorValue, Bo_ns::taccReadWrite,
                                        &Bo_ns::tpresPlain);
    AddProperty(font, Bo_ns::PROP_GROUP_FIXED_NAME);
  }
  // The first property is taken out until the count is zero. The index stays 0 because the rest
  // move up, and the loop ends only because each call removes one.
  ~TFontUser() override {
    while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  }
  std::uint32_t Font() { return GetPropertyUInt32(L"Font"); }
};

// A fresh project with shortcuts to its global node and font list. The initialisers run in
// declaration order, so node and fonts must stay below project. Both become null if the node is of
// another class, and the helpers use them unchecked, so a test that doubts them asserts first. A
// database scope has to be declared before this struct and so outlive it.
struct Project {
  TMPProject project{nullptr, BID_Project_Temp, nullptr};
  TGlobalData* node = dynamic_cast<TGlobalData*>(project.GetGlobalData());
  Bo_ns::IBOBaseVector* fonts = node ? node->GetFonts() : nullptr;

  // Gives null when no font has that number; the tests use this to see that a font was deleted or
  // moved away.
  TFontInfo* At(std::uint32_t number) {
    return dynamic_cast<TFontInfo*>(fonts->GetByID(number));
  }
  // A font of that size and flags at the number, made anew or changed in place.
  TFontInfo* Put(std::uint32_t number, std::uint32_t points, std::uint32_t flags = 1) {
    // An existing font is changed in place: it keeps its number, its label and whatever refers to
    // it, while its key changes with the new size. This is how the tests below disturb the
    // built-in fonts.
    TFontInfo* font = At(number);
    if (!font) {
      font = dynamic_cast<TFontInfo*>(fonts->InsertNew(-1));
      // InsertNew picks a number of its own, so the wanted one is set afterwards through the ID
      // provider.
      font->GetItemIDProvider()->ChangeID(number);
    }
    font->SetPropertyUInt32(L"Points", points);
    font->SetPropertyUInt32(L"Flags", flags);
    return font;
  }
  // The caller owns the user object, whose parent is this project. Declare the result after the
  // Project so that it is destroyed first.
  std::unique_ptr<TFontUser> UserOf(std::uint32_t number) {
    auto user = std::make_unique<TFontUser>(&project);
    user->SetPropertyUInt32(L"Font", number);
    return user;
  }
  std::wstring Label(std::uint32_t number) {
    TFontInfo* font = At(number);
    // The placeholder keeps a missing font apart from a font whose label is empty.
    return font ? font->GetPropertyText(L"Label", nullptr, L"") : L"(none)";
  }
  // InitNewProject is the way in to the font initialisation, as the TGlobalData::InitFonts log
  // lines caught below show. The constructor has already supplied the thirteen fonts, so this is a
  // repeat run over whatever the test has disturbed.
  void InitFonts() { node->InitNewProject(); }
};

TEST(Fonts, ANewFontAndTheBitsOfItsOptionsAndFlags) {
  FontScope scope;
  Project p;
  ASSERT_NE(p.fonts, nullptr);
  auto* font = dynamic_cast<TFontInfo*>(p.fonts->InsertNew(-1));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetPropertyUInt32(L"Points"), 10u);
  EXPECT_EQ(font->GetPropertyText(L"Type", nullptr, L""), L"Arial");
  EXPECT_EQ(font->GetPropertyUInt32(L"fontbold"), 0u);
  EXPECT_EQ(font->GetPropertyUInt32(L"fontitalic"), 0u);
  EXPECT_EQ(font->GetTypeName(), L"Font Type");
  // Flags is cleared first so that the 2 read back below can come from Intention alone: it is bit
  // 1, next to the fixed bit 0.
  font->SetPropertyUInt32(L"Flags", 0);
  font->SetPropertyUInt32(L"Intention", 1);
  EXPECT_EQ(font->GetPropertyUInt32(L"Flags"), 2u);
  // Bold is bit 0x8000 of the options word and italic 0x4000, so both together give 0xC000.
  // Setting the second must not disturb the first.
  font->SetPropertyUInt32(L"fontbold", 1);
  EXPECT_EQ(font->GetPropertyUInt32(L"__fontoptions"), 0x8000u);
  font->SetPropertyUInt32(L"fontitalic", 1);
  EXPECT_EQ(font->GetPropertyUInt32(L"__fontoptions"), 0xC000u);
  // The key is the text of size, typeface, bold, italic and flags; the label plays no part.
  font->SetPropertyUInt32(L"fontitalic", 0);
  // Intention left Flags at 2, so it is cleared again for the key. Bold is still on, which gives
  // size 10, Arial, bold 1, italic 0, flags 0.
  font->SetPropertyUInt32(L"Flags", 0);
  EXPECT_EQ(font->GetFontCRC(), TextIdentity(L"10_Arial_1_0_0"));
  font->SetPropertyText(L"Label", L"Headline");
  EXPECT_EQ(font->GetFontCRC(), TextIdentity(L"10_Arial_1_0_0"));
}

// The font editor of the sample database: the label panel only for a font that is not fixed,
// the size and style panel always.
TEST(Fonts, TheFontEditorHidesTheLabelOfAFixedFont) {
  FontScope scope;
  Project p;
  TFontInfo* font = p.Put(30, 12, 0);
  ASSERT_NE(font, nullptr);
  // The four values are every combination of bits 0 and 1. Flags 0 and 2 show the label, 1 and 3
  // hide it, so Intention has no say in it.
  for (std::uint32_t flags : {0u, 1u, 2u, 3u}) {
    SCOPED_TRACE(flags);
    font->SetPropertyUInt32(L"Flags", flags);
    const bool fixed = (flags & 1) != 0;
    // Names and order are compared exactly, with the trailing space of the panels. The first panel
    // and the label edit depend on the fixed bit; the five entries after them are expected for
    // each flags value.
    const QrbTest::TEditorsShown expected = {
        {L"Panel ", !fixed},          {L"LabelEdit Label", !fixed},   {L"Panel ", true},
        {L"UpDown Points", true},     {L"CheckBox fontbold", true},   {L"CheckBox fontitalic", true},
        {L"CheckBox Intention", true}};
    const QrbTest::TEditorsShown shown =
        QrbTest::FrameEditorsShown(L"CLASS_MP5_FONT", L"GENERIC_GUI_FRAME", font);
    EXPECT_EQ(shown, expected);
  }
}

TEST(Fonts, ChoicesSortByPointsWithTheDefaultFirst) {
  FontScope scope;
  Project p;
  TObjectIDSortFont sort;
  // A provider holding the scheme's noneID stands for the default choice, which has no font behind
  // it and so no size to compare.
  Bo_ns::TItemIDProvider empty(IDSchemeFontType.noneID, nullptr, &IDSchemeFontType);
  Bo_ns::IItemIDProvider* nine = p.Put(30, 9)->GetItemIDProvider();
  Bo_ns::IItemIDProvider* fourteen = p.Put(31, 14)->GetItemIDProvider();
  EXPECT_EQ(sort.Compare(nine, fourteen, nullptr), -1);
  EXPECT_EQ(sort.Compare(fourteen, nine, nullptr), 1);
  // The default goes before any size from either side, and two defaults are equal. Both argument
  // orders are checked because a sort needs mirrored answers.
  EXPECT_EQ(sort.Compare(&empty, nine, nullptr), -1);
  EXPECT_EQ(sort.Compare(nine, &empty, nullptr), 1);
  EXPECT_EQ(sort.Compare(&empty, &empty, nullptr), 0);
}

TEST(Fonts, ANewProjectHasTheThirteenBuiltInFonts) {
  FontScope scope;
  Project p;
  ASSERT_NE(p.fonts, nullptr);
  ASSERT_EQ(p.fonts->Size(), 13u);
  const wchar_t* const labels[] = {L"TFT 6Pt",         L"TFT 7Pt",        L"TFT 9Pt",
                                   L"TFT 10Pt",        L"TFT 11Pt",       L"TFT 14Pt",
                                   L"TFT 21Pt",        L"TFT 30Pt",       L"Cons. Small Key",
                                   L"Cons. Big Key",   L"Cons. Fader Key", L"TFT 60Pt",
                                   L"TFT 90Pt"};
  // Font numbers start at 1 and the array at 0, so font 9 is checked against labels[8], the small
  // console key font.
  for (std::uint32_t n = 1; n <= 13; ++n) EXPECT_EQ(p.Label(n), labels[n - 1]) << n;
  struct Row {
    std::uint32_t number, points, flags;
  } const rows[] = {{1, 6, 1}, {4, 10, 1}, {9, 7, 3}, {11, 11, 3}, {13, 90, 1}};
  // A sample of both kinds: the TFT fonts checked here carry flags 1, fixed only, and the console
  // key fonts 9 and 11 carry 3, fixed with Intention.
  for (const Row& row : rows) {
    EXPECT_EQ(p.At(row.number)->GetPropertyUInt32(L"Points"), row.points) << row.number;
    EXPECT_EQ(p.At(row.number)->GetPropertyUInt32(L"Flags"), row.flags) << row.number;
  }
}

// Projects whose fonts were disturbed come back to the built-in set; what referred to a font
// follows it, and user fonts leave the built-in numbers.
TEST(Fonts, InitialisationPutsTheBuiltInFontsBackAndReferencesFollow) {
  FontScope scope;
  {
    SCOPED_TRACE("fonts 1 and 2 swapped");
    Project p;
    // Put gives flags 1 by default, like the built-in TFT fonts, so changing the size is enough to
    // give each font the other's key. The labels stay where they were and are wrong until the
    // initialisation.
    p.Put(1, 7);
    p.Put(2, 6);
    auto was1 = p.UserOf(1), was2 = p.UserOf(2);
    p.InitFonts();
    EXPECT_EQ(p.At(1)->GetPropertyUInt32(L"Points"), 6u);
    EXPECT_EQ(p.Label(1), L"TFT 6Pt");
    EXPECT_EQ(p.At(2)->GetPropertyUInt32(L"Points"), 7u);
    // The reference follows the font, not the number: the user of the 7 point font at 1 ends at 2,
    // where that font belongs. The size of 13 shows that the swap needed no additional font.
    EXPECT_EQ(was1->Font(), 2u);
    EXPECT_EQ(was2->Font(), 1u);
    EXPECT_EQ(p.fonts->Size(), 13u);
  }
  {
    SCOPED_TRACE("a user font at 5");
    Project p;
    // No built-in font has 33 points, so this one counts as a user font. It moves to 20, not to
    // 14, the first number after the built-in ones.
    p.Put(5, 33);
    auto user = p.UserOf(5);
    p.InitFonts();
    EXPECT_EQ(p.At(5)->GetPropertyUInt32(L"Points"), 11u);
    EXPECT_EQ(p.Label(5), L"TFT 11Pt");
    ASSERT_NE(p.At(20), nullptr);
    EXPECT_EQ(p.At(20)->GetPropertyUInt32(L"Points"), 33u);
    EXPECT_EQ(user->Font(), 20u);
  }
  {
    SCOPED_TRACE("two equal user fonts");
    Project p;
    // Both have size 12 and flags 1, hence one key. The font at 30 survives, the one at 31 goes,
    // and its user is pointed at 30.
    p.Put(30, 12);
    p.Put(31, 12);
    auto user = p.UserOf(31);
    const std::vector<std::wstring> lines = QrbTest::CaptureLog([&] { p.InitFonts(); });
    int equal = 0;
    for (const std::wstring& line : lines)
      if (line.find(L"TGlobalData::InitFonts -> Equal fonts found!") != std::wstring::npos) ++equal;
    // One pair gives one log line, so the pair is not reported again from its other side.
    EXPECT_EQ(equal, 1);
    EXPECT_EQ(p.At(31), nullptr);
    ASSERT_NE(p.At(30), nullptr);
    EXPECT_EQ(user->Font(), 30u);
  }
  {
    SCOPED_TRACE("font 13 lost");
    Project p;
    // With the object gone there is nothing to move back, so font 13 has to be made anew with its
    // label and size.
    p.fonts->DeleteObject(p.At(13));
    p.InitFonts();
    EXPECT_EQ(p.Label(13), L"TFT 90Pt");
    EXPECT_EQ(p.At(13)->GetPropertyUInt32(L"Points"), 90u);
  }
  {
    SCOPED_TRACE("a foreign font on the number its built-in font left");
    Project p;
    p.Put(1, 7);   // the key of built-in font 2
    p.Put(2, 40);  // a user font where font 1 will come back to
    auto foreign = p.UserOf(2);
    // Two moves depend on each other here. The 7 point font at 1 belongs at 2, where the 40 point
    // font sits, so that one must leave for 20 with its reference before its place is taken.
    p.InitFonts();
    EXPECT_EQ(p.At(1)->GetPropertyUInt32(L"Points"), 6u);
    EXPECT_EQ(p.At(2)->GetPropertyUInt32(L"Points"), 7u);
    EXPECT_EQ(p.Label(2), L"TFT 7Pt");
    ASSERT_NE(p.At(20), nullptr);
    EXPECT_EQ(p.At(20)->GetPropertyUInt32(L"Points"), 40u);
    EXPECT_EQ(foreign->Font(), 20u);
    EXPECT_EQ(p.At(237), nullptr);
  }
}

// The sample database with another "MAX_FONT_TYPES", for the cases of the font limit.
struct FontLimitScope {
  // Members are initialised before this body runs, so the evaluator is set and the framework and
  // database exist already. The body then registers the types, patches a copy of the sample, loads
  // it and hands it to the model, in that order.
  explicit FontLimitScope(int limit) {
    Mpd_ns::RegisterMPTypes();
    const std::filesystem::path source(QRB_HWDB_DIR);
    const std::filesystem::path xml = db.Folder() / "xml";
    // The whole folder is copied into the test database's own folder, so the patch never touches
    // the sample sources.
    std::filesystem::copy(source, xml, std::filesystem::copy_options::recursive);
    std::ifstream in(source / "defines.xml", std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string line = "<DEFINE Name=\"MAX_FONT_TYPES\" Value=\"64\"/>";
    const std::size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos);
    // If the line is not found, the check above has already failed the test; the guard avoids the
    // exception that replace throws for a position past the end.
    if (at != std::string::npos)
      text.replace(at, line.size(),
                   "<DEFINE Name=\"MAX_FONT_TYPES\" Value=\"" + std::to_string(limit) + "\"/>");
    // A copy takes over the permissions of its source, so a read-only sample would refuse the
    // write. Removing it lets the next line create a new file.
    std::filesystem::remove(xml / "defines.xml");
    // The stream is a temporary and closes at the end of the statement, so the text is complete on
    // disk before InitXML reads it.
    std::ofstream(xml / "defines.xml", std::ios::binary) << text;
    EXPECT_TRUE(db->InitXML());
    Mpd_ns::SetModelHWInfoDB(db.Get());
  }
  // The model lets go of the database before the members, among them the database itself, are
  // destroyed after this body.
  ~FontLimitScope() {
    Mpd_ns::SetModelHWInfoDB(nullptr);
    Mpd_ns::UnregisterMPTypes();
    Bo_ns::SetExpressionEvaluator(previousEvaluator);
  }
  // This initialiser has an effect: it installs the parser's evaluator and keeps the one it
  // replaces. It stands first so that the framework and the database are made with the evaluator
  // in place.
  Bo_ns::IQRBExpressionEvaluator* previousEvaluator =
      Bo_ns::SetExpressionEvaluator(&Qrbparser::ParserExpressionEvaluator());
  QrbTest::TFrameworkScope framework;
  QrbTest::ScopedHWDB db;
};

// A user font on built-in number 5 leaves for a user number below the font limit and is deleted,
// with the log's text, at it (22 as the initialisation counts the fonts there); either way the
// built-in font comes back to 5.
TEST(Fonts, AUserFontOnABuiltInNumberMovesBelowTheFontLimitAndIsDeletedAtIt) {
  struct Row {
    int limit;
    bool kept;
  };
  for (const Row& row : {Row{23, true}, Row{22, false}}) {
    SCOPED_TRACE(row.limit);
    // Each row gets a database with its own limit. The scope is declared before the project so
    // that the project goes first.
    FontLimitScope scope(row.limit);
    Project p;
    p.Put(5, 33);
    const std::vector<std::wstring> lines = QrbTest::CaptureLog([&] { p.InitFonts(); });
    bool deleted = false;
    for (const std::wstring& line : lines)
      deleted = deleted ||
                line.find(L"TGlobalData::InitFonts -> To many user fonts in project, delete user "
                          L"font!") != std::wstring::npos;
    EXPECT_EQ(deleted, !row.kept);
    EXPECT_EQ(p.Label(5), L"TFT 11Pt");
    EXPECT_EQ(p.At(5)->GetPropertyUInt32(L"Points"), 11u);
    ASSERT_EQ(p.At(20) != nullptr, row.kept);
    if (row.kept) {
      EXPECT_EQ(p.At(20)->GetPropertyUInt32(L"Points"), 33u);
    }
    // Thirteen built-in fonts plus the moved one make 14 at limit 23. At 22 the user font is lost,
    // but font 5 is restored all the same, leaving 13.
    EXPECT_EQ(p.fonts->Size(), row.kept ? 14u : 13u);
  }
}

// A scripted import control: the test fills planned, the import asks GetElem for each font and
// reports through SetResult. Both maps use the kind in the upper 16 bits and the number in the
// lower, so a number must stay below 65536.
class TScriptedFontImport : public ITFTImportExportControl {
 public:
  int pass = 0;
  std::map<std::uint32_t, std::uint32_t> planned;
  std::map<std::uint32_t, std::pair<std::uint32_t, IMPObject*>> results;
  std::int32_t GetMode() override { return pass; }
  bool GetElem(std::uint32_t kind, std::uint32_t number, std::uint32_t& action) override {
    auto it = planned.find(kind << 16 | number);
    // False tells the import that nothing is planned for this font, and action stays as it was.
    if (it == planned.end()) return false;
    action = it->second;
    return true;
  }
  bool SetResult(std::uint32_t kind, std::uint32_t number, std::uint32_t action,
                 IMPObject* object) override {
    // A later pass overwrites the entry of an earlier one, so the checks after both passes see the
    // last report. The object pointer is borrowed and not owned.
    results[kind << 16 | number] = {action, object};
    return true;
  }
};

TEST(Fonts, ImportingFontsUsesEqualFontsAndAddsOnlyInTheImportPass) {
  FontScope scope;
  Project own, other;
  TFontInfo* big = other.Put(40, 48);
  big->SetPropertyText(L"Label", L"Big");
  TScriptedFontImport control;
  control.planned[TFT_IMPORT_FONT << 16 | 4] = TFT_IMPORT_USE_EQUAL;
  control.planned[TFT_IMPORT_FONT << 16 | 40] = TFT_IMPORT_ADD;
  control.planned[TFT_IMPORT_FONT << 16 | 41] = TFT_IMPORT_USE_SAME_NUMBER;
  other.Put(41, 50);
  // Pass 0 must leave the font list at 13; pass 1 adds font 40 and nothing else, which makes 14.
  for (int pass : {0, 1}) {
    control.pass = pass;
    own.node->ImportFonts(other.fonts, &control);
    EXPECT_EQ(own.fonts->Size(), pass == 0 ? 13u : 14u);
  }
  EXPECT_EQ(control.results[TFT_IMPORT_FONT << 16 | 4].first, TFT_IMPORT_USE_EQUAL);
  // Both projects have the built-in 10 point font, so font 4 is resolved to this project's own
  // object and no copy is made.
  EXPECT_EQ(control.results[TFT_IMPORT_FONT << 16 | 4].second, own.At(4));
  auto added = control.results[TFT_IMPORT_FONT << 16 | 40];
  EXPECT_EQ(added.first, TFT_IMPORT_ADD);
  ASSERT_NE(added.second, nullptr);
  EXPECT_EQ(added.second->AsPM()->GetPropertyUInt32(L"Points"), 48u);
  EXPECT_EQ(added.second->AsPM()->GetPropertyText(L"Label", nullptr, L""), L"Big");
  // Nothing of that number here: reported as an addition, nothing made.
  EXPECT_EQ(control.results[TFT_IMPORT_FONT << 16 | 41].first, TFT_IMPORT_ADD);
  EXPECT_EQ(control.results[TFT_IMPORT_FONT << 16 | 41].second, nullptr);
  // Fonts the control does not plan are left alone.
  EXPECT_EQ(control.results.count(TFT_IMPORT_FONT << 16 | 1), 0u);
}

}  // namespace FontsCase
