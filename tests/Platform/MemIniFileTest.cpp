/*
 * Checks an ini text held in memory as a list of lines: reading strings, integers and booleans,
 * listing sections and names, and asking whether they exist. Most tests load the shared lines with
 * SetStrings and then query them. Reads pass a default that differs from the stored value, which
 * shows whether the answer came from the text.
 */
#include <gtest/gtest.h>

#include "Platform/MemIniFile.h"

using Platform::MemIniFile;
using Platform::StringList;

namespace {

// Shared by most tests, with one oddity per line: a key before any section, spaces around names, a
// repeated key, a commented key, a line without an equals sign, and a last section with no lines.
// The listing test expects exact contents and order, so a line added or moved here changes its
// results.
const StringList kLines = {
    L"orphan=before any section",
    L"; a comment",
    L"",
    L"  [ Main ]  ",
    L"  Name  =  Value with spaces  ",
    L"empty=",
    L"number = 42",
    L"plain line",
    L";hidden=1",
    L"name=second of the same key",
    L"[Limits]",
    L"Max=0x10",
    L"[Limits\\Audio]",
    L"Max=7",
    L"[LIMITS\\Logic]",
    L"[Other]",
};

}  // namespace

TEST(MemIniFile, ReadStringTrimsAndMatchesWithoutCase) {
  MemIniFile ini;
  ini.SetStrings(kLines);
  struct Case {
    const wchar_t* section;
    const wchar_t* ident;
    const wchar_t* value;
  };
  // The last case must give 0x10 from Limits and not 7 from Limits\Audio, so a section name has to
  // match as a whole.
  const Case cases[] = {
      {L"Main", L"Name", L"Value with spaces"},
      {L"MAIN", L"NAME", L"Value with spaces"},  // first of two lines with the same key
      {L"main", L"number", L"42"},
      {L"Main", L"empty", L""},  // present but empty: not the default
      {L"Main", L"missing", L"default"},
      {L"Main", L"plain line", L"default"},  // a line without '=' has no value
      {L"Main", L";hidden", L"default"},
      {L"Main", L"orphan", L"default"},
      {L"Nowhere", L"Name", L"default"},
      {L"limits", L"max", L"0x10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.section) + L"/" + c.ident));
    EXPECT_EQ(ini.ReadString(c.section, c.ident, L"default"), c.value);
  }
}

TEST(MemIniFile, CaseSensitiveMatchingWhenSwitchedOn) {
  MemIniFile ini;
  ini.SetStrings(kLines);
  // Switched on after the lines were loaded, so it has to affect text already held.
  ini.SetCaseSensitive(true);
  EXPECT_EQ(ini.ReadString(L"Main", L"Name", L"d"), L"Value with spaces");
  // The exact spelling passes over Name and reaches the later line, which the matching without
  // case does not return.
  EXPECT_EQ(ini.ReadString(L"Main", L"name", L"d"), L"second of the same key");
  EXPECT_EQ(ini.ReadString(L"MAIN", L"Name", L"d"), L"d");
  EXPECT_FALSE(ini.SectionExists(L"main"));
}

TEST(MemIniFile, ReadIntegerAndBool) {
  struct Case {
    const wchar_t* text;
    std::int32_t value;  // with default -99
  };
  // Hexadecimal text may fill all 32 bits, so 0xFFFFFFFF reads as -1, while decimal 2147483648 is
  // one above the largest value and gives the default. Trailing characters refuse the whole text:
  // 12a gives -99, not 12.
  const Case cases[] = {
      {L"12", 12},
      {L"-5", -5},
      {L"+8", 8},
      {L"0x1F", 31},
      {L"0X1f", 31},
      {L"$FF", 255},
      {L"0xFFFFFFFF", -1},
      {L"2147483647", 2147483647},
      {L"-2147483648", INT32_MIN},
      {L"2147483648", -99},
      {L"0x100000000", -99},
      {L"abc", -99},
      {L"", -99},
      {L"12a", -99},
      {L"0x", -99},
      {L"1.5", -99},
      {L"-", -99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    MemIniFile ini;
    // The empty case yields the line k=, a key that is present but still gives the default.
    ini.SetStrings({L"[S]", std::wstring(L"k=") + c.text});
    EXPECT_EQ(ini.ReadInteger(L"S", L"k", -99), c.value);
  }
  MemIniFile ini;
  ini.SetStrings({L"[S]", L"one=1", L"zero=0", L"word=true", L"hex=0x2"});
  EXPECT_TRUE(ini.ReadBool(L"S", L"one", false));
  EXPECT_FALSE(ini.ReadBool(L"S", L"zero", true));
  // Any integer other than zero counts as true, here 2.
  EXPECT_TRUE(ini.ReadBool(L"S", L"hex", false));
  EXPECT_TRUE(ini.ReadBool(L"S", L"word", true));  // no integer: the default
  EXPECT_FALSE(ini.ReadBool(L"S", L"word", false));
  EXPECT_FALSE(ini.ReadBool(L"S", L"missing", false));
  EXPECT_EQ(ini.ReadInteger(L"S", L"missing", 7), 7);
}

TEST(MemIniFile, ListsSectionsNamesAndLinesInTextOrder) {
  MemIniFile ini;
  ini.SetStrings(kLines);
  // The stale entry proves that a listing replaces the list's contents instead of appending.
  StringList list = {L"stale"};
  ini.ReadSections(list);
  EXPECT_EQ(list, (StringList{L"Main", L"Limits", L"Limits\\Audio", L"LIMITS\\Logic", L"Other"}));

  list = {L"stale"};
  // With a parent given, only sections below it are listed, in their stored spelling and without
  // Limits itself.
  ini.ReadSections(L"limits", list);
  EXPECT_EQ(list, (StringList{L"Limits\\Audio", L"LIMITS\\Logic"}));
  // An empty parent stands for the top, so all five sections are listed.
  ini.ReadSections(L"", list);
  EXPECT_EQ(list.size(), 5u);
  ini.ReadSections(L"Main", list);
  EXPECT_TRUE(list.empty());

  list = {L"stale"};
  ini.ReadSection(L"main", list);
  // Names that differ only in case are both listed; the comment and the line without an equals
  // sign are not.
  EXPECT_EQ(list, (StringList{L"Name", L"empty", L"number", L"name"}));
  ini.ReadSectionValues(L"Main", list);
  // Spaces around the equals sign are gone, and the line without one is kept, unlike in the list
  // of names. The blank line and the comment are left out.
  EXPECT_EQ(list, (StringList{L"Name=Value with spaces", L"empty=", L"number=42", L"plain line",
                              L"name=second of the same key"}));
  ini.ReadSection(L"Nowhere", list);
  EXPECT_TRUE(list.empty());
}

TEST(MemIniFile, ExistenceQueries) {
  MemIniFile ini;
  ini.SetStrings(kLines);
  EXPECT_TRUE(ini.SectionExists(L"other"));  // a section without lines exists
  EXPECT_FALSE(ini.SectionExists(L"Nowhere"));
  EXPECT_TRUE(ini.ValueExists(L"Main", L"EMPTY"));
  EXPECT_FALSE(ini.ValueExists(L"Main", L"plain line"));
  EXPECT_FALSE(ini.ValueExists(L"Other", L"Name"));
  EXPECT_FALSE(ini.ValueExists(L"Nowhere", L"Name"));
}

TEST(MemIniFile, SetStringsReplacesEverything) {
  MemIniFile ini;
  ini.SetStrings(kLines);
  ini.SetStrings({L"[New]", L"a=b"});
  StringList sections;
  ini.ReadSections(sections);
  EXPECT_EQ(sections, StringList{L"New"});
  EXPECT_FALSE(ini.SectionExists(L"Main"));
  ini.Clear();
  ini.ReadSections(sections);
  EXPECT_TRUE(sections.empty());
}
