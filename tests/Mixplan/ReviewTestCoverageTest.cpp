// The "Test coverage" view on the real model and the built-in sample database: the dump of an
// object and its CRC, the value texts and possible values by value type, the variants of a
// class, the rows of the window, and the window in the running program reached from the Expert
// Tools menu.
#include <gtest/gtest.h>

#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/ValidationForm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlValidation.h"
#include "QRBUtil/Crc32.h"
#include "support/SampleNetDevice.h"

namespace {

// Drives the coverage dump, its nodes and its window against sample projects and checks the
// results as plain text. The helpers flatten tree rows into lines, look rows up by caption and
// compute the CRC independently, so failures print readable lists instead of widget pointers. The
// tests climb from single dumps and value texts, through the variants of a class or key function,
// to the window and the running program. A tree is a snapshot, so after an edit the tests refresh
// before reading it, and they look up row pointers again after a rebuild they depend on.
QTreeWidgetItem* RvCovClassRowOf(QTreeWidget* tree, const QString& className) {
  // The class list is the third root. A tree with any other number of roots, such as the empty one
  // shown without a project, leaves the pointer null, and the loop condition then stops before the
  // first dereference. A name listed twice, like TLocationName, gives its first row.
  QTreeWidgetItem* classes = tree->topLevelItemCount() == 3 ? tree->topLevelItem(2) : nullptr;
  for (int i = 0; classes && i < classes->childCount(); ++i)
    if (classes->child(i)->text(0) == className) return classes->child(i);
  return nullptr;
}

// Opens the rows down to the first variant of the class and its first property, for a picture.
void RvCovOpenClass(QTreeWidget* tree, const QString& className) {
  QTreeWidgetItem* row = RvCovClassRowOf(tree, className);
  if (!row) return;
  tree->expandItem(tree->topLevelItem(2));
  tree->expandItem(row);
  // A class without objects has no variants, and a variant built with details off has no
  // properties, so both levels are checked before their first child is taken. Scrolling comes last
  // because expanding rows changes the layout, and placing the row at the top leaves the opened
  // rows below it in view.
  if (row->childCount() > 0) tree->expandItem(row->child(0));
  if (row->childCount() > 0 && row->child(0)->childCount() > 0) tree->expandItem(row->child(0)->child(0));
  tree->scrollToItem(row, QAbstractItemView::PositionAtTop);
}

// The class list as the coverage view must show it.
const std::vector<std::wstring>& RvCovExpectedClasses() {
  // Order and repetition count here: the list is compared as a whole vector and also by index. It
  // has 49 entries, with TLocationName at index 9 and again at index 12. The static vector is
  // built once, so the returned reference stays valid.
  static const std::vector<std::wstring> names = {
      L"TSnapshotLogic", L"TAuthGroup", L"TDeviceUser", L"TDeviceLink", L"TTalkbackMember",
      L"TGlobalLogic", L"TGlobalResource", L"TMixerSnapshotChannel", L"TSnapshotType",
      L"TLocationName", L"CLASS_MP5_FONT", L"CLASS_MP5_COLOR", L"TLocationName", L"TSubScriber",
      L"TGlobalPot", L"TNetDevice", L"TIOChannel", L"TInputLogic", L"TOutputLogic",
      L"TVirtualMixer", L"TFaderCh", L"TSumBus", L"TOutputFct", L"TOFCondition",
      L"TSuperOutputFct", L"TSOFSource", L"TFader", L"TLayer", L"TSelector", L"TPGMRoutingRule",
      L"TMixerTimer", L"TFixedProc", L"TFixedProcFct", L"TDownmix", L"TLogicFct",
      L"TLevelDetect", L"TLogicDelay", L"TClockLogic", L"TSelectorLogic", L"TScript",
      L"TPotControl", L"TTFTView", L"TSelSource", L"TSelSourceList", L"TInputPool", L"TSoftPot",
      L"TSwitchInsert", L"TMuteLogic", L"TCombinedLogic"};
  return names;
}

// CRC-32 of the text as UTF-16 little-endian bytes, two a character.
std::uint32_t RvCovUtf16Crc(const std::wstring& text) {
  std::vector<unsigned char> bytes;
  for (wchar_t c : text) {
    // The low byte is stored first, so L"A" (0x41) becomes the bytes 41 00. Only the low 16 bits
    // of a character enter the result, which suits texts whose characters are all at most 0xFFFF.
    const auto unit = static_cast<std::uint32_t>(c);
    bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
    bytes.push_back(static_cast<unsigned char>((unit >> 8) & 0xFF));
  }
  return Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size());
}

// A null device or a device without an audio part gives null. Callers assert on the result, and
// RvCovAt also accepts a null vector.
Bo_ns::IBOBaseVector* RvCovChannels(Mpd_ns::IBaseDevice* device) {
  return device && device->GetAudio() ? device->GetAudio()->GetFaderChannels() : nullptr;
}

// Null stands for three cases: no vector, an index at or past the size, and an element that is not
// an IMPObject. The index is compared before GetByIndex is called, so that call never sees one out
// of range.
Mpd_ns::IMPObject* RvCovAt(Bo_ns::IBOBaseVector* vector, std::uint32_t index) {
  return vector && index < vector->Size() ? dynamic_cast<Mpd_ns::IMPObject*>(vector->GetByIndex(index))
                                          : nullptr;
}

// The controller's text and image methods take the edit interface by pointer, while the tests hold
// nodes as local objects. The cast follows the class hierarchy known to the compiler and adjusts
// the address if the base lies at an offset; the node keeps its owner.
Bo_ns::IQRBEditObject* RvCovEO(Qrbobjedit::TValidationBaseNode& node) {
  return static_cast<Bo_ns::IQRBEditObject*>(&node);
}

// Compares the whole text of column 0, case included, and returns the first match. A null parent
// gives null, so a failed lookup can be passed on and asserted once at the end.
QTreeWidgetItem* RvCovChild(QTreeWidgetItem* parent, const QString& text) {
  for (int i = 0; parent && i < parent->childCount(); ++i)
    if (parent->child(i)->text(0) == text) return parent->child(i);
  return nullptr;
}

QTreeWidgetItem* RvCovClassRow(QTreeWidget* tree, const QString& className) {
  return tree->topLevelItemCount() == 3 ? RvCovChild(tree->topLevelItem(2), className) : nullptr;
}

using RvCovLines = std::vector<std::string>;

// Writes a row before its children, so the lines follow the order on screen. The depth in front
// makes a row that moved to another level differ even when its texts are the same. The three texts
// go into one arg call, which fills all the places in a single pass; a percent sign with a digit
// inside a dump text is therefore not taken for a place marker.
void RvCovFlatten(QTreeWidgetItem* item, RvCovLines& rows, int depth) {
  rows.push_back(QStringLiteral("%1 %2|%3|%4").arg(depth).arg(item->text(0), item->text(1), item->text(2)).toStdString());
  for (int i = 0; i < item->childCount(); ++i) RvCovFlatten(item->child(i), rows, depth + 1);
}

// Depth starts at 0 with the row itself, wherever it sits in the tree, so the rows of two classes
// can be compared directly. A null row gives an empty list.
RvCovLines RvCovRows(QTreeWidgetItem* item) {
  RvCovLines rows;
  if (item) RvCovFlatten(item, rows, 0);
  return rows;
}

RvCovLines RvCovAllRows(QTreeWidget* tree) {
  RvCovLines rows;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) RvCovFlatten(tree->topLevelItem(i), rows, 0);
  return rows;
}

// The roots and the class rows with their counts.
RvCovLines RvCovTopRows(QTreeWidget* tree) {
  // Variants are left out on purpose: their dumps may change, for instance through a device's
  // change stamp, while the counts in these rows stay the same.
  RvCovLines rows;
  for (int r = 0; r < tree->topLevelItemCount(); ++r) {
    QTreeWidgetItem* root = tree->topLevelItem(r);
    rows.push_back(QStringLiteral("%1|%2|%3").arg(root->text(0), root->text(1), root->text(2)).toStdString());
    for (int c = 0; c < root->childCount(); ++c)
      rows.push_back(QStringLiteral("  %1|%2|%3").arg(root->child(c)->text(0), root->child(c)->text(1), root->child(c)->text(2)).toStdString());
  }
  return rows;
}

// The rows of one list that the other lacks, each with a sign.
std::vector<std::string> RvCovDiff(const std::vector<std::string>& now, const std::vector<std::string>& before) {
  // set_difference needs sorted ranges, so copies are sorted and the caller's lists keep their
  // order. Repeated rows are counted: a row found three times now and twice before gives one line
  // with a plus sign.
  std::vector<std::string> a = now, b = before, out;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  std::vector<std::string> onlyNow, onlyBefore;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyNow));
  std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyBefore));
  for (const std::string& row : onlyNow) out.push_back("+ " + row.substr(0, 300));
  for (const std::string& row : onlyBefore) out.push_back("- " + row.substr(0, 300));
  // Sorting hides a pure change of order: {x, y} against {y, x} leaves both difference lists
  // empty. This line reports that case, so an empty result means the two lists are equal in
  // content and order. The cut to 300 characters comes after the comparison and only shortens the
  // message.
  if (out.empty() && now != before) out.push_back("same rows in another order");
  return out;
}

// How many rows at the depth of the variants (root, class, variant) have children.
int RvCovVariantsWithChildren(QTreeWidget* tree, int* variants) {
  int withChildren = 0;
  *variants = 0;
  for (int r = 0; r < tree->topLevelItemCount(); ++r) {
    QTreeWidgetItem* root = tree->topLevelItem(r);
    for (int c = 0; c < root->childCount(); ++c)
      for (int v = 0; v < root->child(c)->childCount(); ++v) {
        // Variants under all roots are counted, key functions and TFT elements as well as classes.
        // The total lets a caller tell "no variant has children" from "there are no variants at
        // all".
        ++*variants;
        if (root->child(c)->child(v)->childCount() > 0) ++withChildren;
      }
  }
  return withChildren;
}

// The variant rows that list no property although their dump holds a property's text, or
// list properties although it holds none (a dump of only child-vector counts or empty).
std::vector<std::string> RvCovDetailMismatches(QTreeWidget* tree) {
  // Matches a vector's name together with its count. From a dump such as "Units(4 Elems)(7)" it
  // takes "Units(4 Elems)" and leaves "(7)", the text of a property. Because the name part may not
  // contain brackets, a match cannot reach back over the property text before it.
  static const QRegularExpression vectorCount(QStringLiteral("[^()]*\\(\\d+ Elems\\)"));
  std::vector<std::string> mismatches;
  for (int r = 0; r < tree->topLevelItemCount(); ++r) {
    QTreeWidgetItem* root = tree->topLevelItem(r);
    for (int c = 0; c < root->childCount(); ++c)
      for (int v = 0; v < root->child(c)->childCount(); ++v) {
        QTreeWidgetItem* variant = root->child(c)->child(v);
        QString properties = variant->text(1);
        properties.remove(vectorCount);
        // Both sides are turned into yes or no and must agree, so the check catches missing
        // property rows as well as superfluous ones. A variant whose dump is empty or holds only
        // vector counts is right to have no children.
        if ((variant->childCount() > 0) != !properties.isEmpty())
          mismatches.push_back((root->child(c)->text(0) + QStringLiteral(" / ") + variant->text(0) +
                                QStringLiteral(" | ") + variant->text(1).left(120))
                                   .toStdString());
      }
  }
  return mismatches;
}

// The property rows below the variants of a class row whose coverage text is the text.
std::vector<QTreeWidgetItem*> RvCovPropertyRows(QTreeWidgetItem* classRow, const QString& coverage) {
  std::vector<QTreeWidgetItem*> rows;
  // Properties lie two levels below the class row, so the result is empty for a null row, for a
  // class without variants and for a tree built with details off. The coverage text must match
  // completely.
  for (int v = 0; classRow && v < classRow->childCount(); ++v)
    for (int p = 0; p < classRow->child(v)->childCount(); ++p)
      if (classRow->child(v)->child(p)->text(2) == coverage) rows.push_back(classRow->child(v)->child(p));
  return rows;
}

}  // namespace

// The dump text: child vectors first with their element counts, then the search properties'
// value texts; every text goes once into the catalogue; the CRC is that of the UTF-16 bytes.
TEST(ReviewCoverageDump, ChildVectorCountsSettingTextsCatalogueAndUtf16Crc) {
  // Declared first and therefore destroyed last, after the caches and the dump that were built
  // from its objects.
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  auto* deviceObject = dynamic_cast<Mpd_ns::IMPObject*>(static_cast<Mpd_ns::IBaseDevice*>(device));
  ASSERT_NE(deviceObject, nullptr);
  Qrbobjedit::TValidationCaches caches;
  Qrbobjedit::TObjectValidationDump dump;
  // This one call produces everything checked below: the text, its CRC, the list in DumpVars and
  // the entries in the caches. The caches start empty, so what they hold afterwards comes from
  // this device alone.
  dump.BuildText(deviceObject, caches);
  const std::wstring text = dump.GetText();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(dump.GetCRC(), RvCovUtf16Crc(text)) << "CRC-32 of the text's UTF-16 bytes";

  // The unit vector with its count, and the count in the catalogue under "class:vector class".
  Mpd_ns::TMPObjectVec* units = device->GetIOUnits();
  ASSERT_NE(units, nullptr);
  const std::wstring vectorClass = static_cast<Bo_ns::IBlockObject*>(units)->GetClassName();
  // With 24 units this is "(24 Elems)". In the dump it follows the vector's class name directly,
  // while the catalogue stores it without the name, because there the name is already part of the
  // key.
  const std::wstring countText = L"(" + std::to_wstring(units->Size()) + L" Elems)";
  EXPECT_NE(text.find(vectorClass + countText), std::wstring::npos) << Platform::ToUtf8(text);
  const std::wstring deviceClass = deviceObject->AsBO()->GetClassName();
  const std::vector<std::wstring>* vectorCounts = caches.SettingsOf(deviceClass + L":" + vectorClass);
  ASSERT_NE(vectorCounts, nullptr) << Platform::ToUtf8(deviceClass + L":" + vectorClass);
  EXPECT_EQ(std::count(vectorCounts->begin(), vectorCounts->end(), countText), 1);

  // Every property of DumpVars has a non-empty value text, catalogued under its key, and the
  // texts follow the vector part in DumpVars order.
  ASSERT_GT(dump.DumpVars.Count(), 0u);
  // Collects the value texts in DumpVars order. The finished string is compared with the tail of
  // the dump, which proves both the order of the properties and that no vector count follows them.
  std::wstring propertyPart;
  for (std::uint32_t i = 0; i < dump.DumpVars.Count(); ++i) {
    const std::wstring name = dump.DumpVars.GetItem(i).GetCaption();
    SCOPED_TRACE(Platform::ToUtf8(name));
    Bo_ns::IQRBProperty* property = deviceObject->AsPM()->GetProperty(name.c_str(), true);
    ASSERT_NE(property, nullptr);
    const std::wstring value = Qrbobjedit::FormatSettingText(deviceObject->AsPM(), property);
    EXPECT_FALSE(value.empty());
    propertyPart += value;
    const std::vector<std::wstring>* settings = caches.SettingsOf(deviceClass + L":" + name);
    // The comparison ignores case because the catalogue keeps one entry for texts that differ only
    // in case, and that entry may carry the spelling of an earlier text. If the key was never
    // catalogued, the list is null and held stays false.
    bool held = false;
    for (std::size_t k = 0; settings && k < settings->size(); ++k)
      held = held || QString::fromStdWString((*settings)[k]).compare(QString::fromStdWString(value),
                                                                   Qt::CaseInsensitive) == 0;
    EXPECT_TRUE(held);
  }
  // Without this check a dump shorter than the property part would wrap the unsigned subtraction
  // below, and substr would throw instead of reporting a failed comparison.
  ASSERT_GE(text.size(), propertyPart.size());
  EXPECT_EQ(text.substr(text.size() - propertyPart.size()), propertyPart);

  // A text that differs only in case is catalogued once; another one is added after it.
  caches.Catalogue(L"TReview:Probe", L"(Abc)");
  caches.Catalogue(L"TReview:Probe", L"(ABC)");
  caches.Catalogue(L"TReview:Probe", L"(abd)");
  const std::vector<std::wstring>* probe = caches.SettingsOf(L"TReview:Probe");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(*probe, (std::vector<std::wstring>{L"(Abc)", L"(abd)"}));
  EXPECT_EQ(caches.SettingsOf(L"TReview:Never"), nullptr);
}

// The value text and the number of possible values of real properties, by value type.
TEST(ReviewCoverageValueTexts, PossibleValuesAndTextsFollowTheValueType) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  Bo_ns::IBOBaseVector* channels = RvCovChannels(device);
  ASSERT_NE(channels, nullptr);
  // The table below needs a channel to read from, so one is added if the sample device has none.
  // The count is not otherwise important in this test.
  if (channels->Size() == 0) {
    ASSERT_NE(channels->InsertNew(-1), nullptr);
  }
  Mpd_ns::IMPObject* channel = RvCovAt(channels, 0);
  ASSERT_NE(channel, nullptr);
  auto* deviceObject = dynamic_cast<Mpd_ns::IMPObject*>(static_cast<Mpd_ns::IBaseDevice*>(device));

  // The pattern is anchored at both ends, so an additional or missing part of the text fails. The
  // type name is left open, since it depends on the source that is assigned; the format and the
  // two flags are limited to the listed values.
  const QString audio = QStringLiteral(
      "^Type\\(.+\\)Format\\((Mono|Stereo|Surround 5\\.1|BaseAddrRange)\\)HasPreAmp\\([01]\\)OwnDev\\([01]\\)$");
  const QString logic = QStringLiteral("^Type\\(.+\\)Flank\\((On|Off|Raising|Falling|\\?)\\)OwnDev\\([01]\\)$");
  // One property with its expected number of values and its expected text. In integer rows the
  // number is derived from the type's range and a figure other than 0 is checked against it as
  // well. In the other rows the figure is used as written and the text must match the pattern.
  struct Row {
    Mpd_ns::IMPObject* object;
    const wchar_t* property;
    std::uint64_t possible;  // 0 with integer: max - min + 1 of its type
    QString pattern;         // empty: "(" + the property's text + ")"
    bool integer;
  };
  // The products follow the parts of the text. An audio source has 21 types, 4 formats and two
  // flags with 4 combinations: 21 * 4 * 4 = 336. A logic source has 32 types, 4 flanks and one
  // flag: 32 * 4 * 2 = 256. Properties reported only as set or not set have 2.
  const Row rows[] = {
      {channel, L"DefaultAnalogGain", 0, {}, true},
      {channel, L"Stereo", 0, {}, true},
      {channel, L"AMXWeight", 0, {}, true},
      {deviceObject, L"CONSOLETYPE", 0, {}, true},
      {deviceObject, L"LEVELDIGT", 0, {}, true},
      {deviceObject, L"LASTCHANGE", 4294967296ull, {}, true},
      {channel, L"MixerID", 2, QStringLiteral("^ValueAssigned\\([01]\\)$"), false},
      {channel, L"Label", 2, QStringLiteral("^Length>0\\(0\\)$"), false},
      {channel, L"CombinedLogic", 2, QStringLiteral("^AnyBitSet\\([01]\\)$"), false},
      {channel, L"MicSource", 21 * 4 * 4, audio, false},
      {channel, L"Source", 21 * 4 * 4, audio, false},
      {channel, L"OnStart", 32 * 4 * 2, logic, false},
      {channel, L"LamPSource", 32 * 4 * 2, logic, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Platform::ToUtf8(row.property));
    ASSERT_NE(row.object, nullptr);
    Bo_ns::IQRBProperty* property = row.object->AsPM()->GetProperty(row.property, true);
    ASSERT_NE(property, nullptr);
    const std::wstring text = Qrbobjedit::FormatSettingText(row.object->AsPM(), property);
    std::uint64_t possible = row.possible;
    if (row.integer) {
      Bo_ns::ttyp* type = property->GetType();
      ASSERT_TRUE(type->HasRange());
      const std::uint16_t code = type->GetTypeCode();
      // For these type codes the limits are read as signed 32-bit numbers before they are widened.
      // Otherwise a negative minimum would count as a huge positive one: the bits 0xFFFFFFFF mean
      // -1 when signed and 4294967295 when not.
      const bool isSigned = code == 2 || code == 3 || code == 16;
      const std::int64_t minimum = isSigned ? static_cast<std::int32_t>(type->GetMinimum())
                                            : static_cast<std::int64_t>(type->GetMinimum());
      const std::int64_t maximum = isSigned ? static_cast<std::int32_t>(type->GetMaximum())
                                            : static_cast<std::int64_t>(type->GetMaximum());
      // Both ends belong to the range, hence the added one. A range from 0 to 4294967295 gives
      // 4294967296, which no longer fits in 32 bits, so the calculation is done in 64.
      const std::uint64_t expected = static_cast<std::uint64_t>(maximum - minimum + 1);
      // A row without its own figure takes the computed one, and the comparison after it then
      // passes trivially. It has meaning for LASTCHANGE, whose figure is written out in the table.
      // The call to CountPossibleValues at the end of the loop is checked for every row.
      if (possible == 0) possible = expected;
      EXPECT_EQ(possible, expected);
      EXPECT_EQ(text, L"(" + row.object->AsPM()->GetPropertyText(row.property, nullptr, L"") + L")");
    } else {
      EXPECT_TRUE(QRegularExpression(row.pattern).match(QString::fromStdWString(text)).hasMatch())
          << Platform::ToUtf8(text);
    }
    EXPECT_EQ(Qrbobjedit::CountPossibleValues(property), possible);
  }

  // A limited text with content says so.
  channel->AsEO()->SetLabel(L"Presenter");
  // The label is set only after the loop, because the table's Label row expects the text for an
  // empty label. The new text reports just that there is content, not the content or its length.
  Bo_ns::IQRBProperty* label = channel->AsPM()->GetProperty(L"Label", true);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(Qrbobjedit::FormatSettingText(channel->AsPM(), label), L"Length>0(1)");

  // The name tables and what stands beyond them.
  EXPECT_EQ(Qrbobjedit::kValAudioTypeCount, 21u);
  EXPECT_EQ(Qrbobjedit::kValLogicTypeCount, 32u);
  EXPECT_EQ(Qrbobjedit::kValPotTypeCount, 26u);
  EXPECT_EQ(Qrbobjedit::ValidationAudioTypeName(0), L"Unassigned");
  // The 21 audio names have indexes 0 to 20, and anything from 21 on is answered with "CardIO".
  // The logic and pot names behave differently: the first index past their tables, 32 and 26,
  // gives "?". Logic index 31 is still inside its table and has the text "(unknown)".
  EXPECT_EQ(Qrbobjedit::ValidationAudioTypeName(20), L"Downmix");
  EXPECT_EQ(Qrbobjedit::ValidationAudioTypeName(21), L"CardIO");
  EXPECT_EQ(Qrbobjedit::ValidationAudioTypeName(200), L"CardIO");
  EXPECT_EQ(Qrbobjedit::ValidationLogicTypeName(0), L"Unassigned");
  EXPECT_EQ(Qrbobjedit::ValidationLogicTypeName(31), L"(unknown)");
  EXPECT_EQ(Qrbobjedit::ValidationLogicTypeName(32), L"?");
  EXPECT_EQ(Qrbobjedit::ValidationPotTypeName(26), L"?");
  EXPECT_FALSE(Qrbobjedit::ValidationPotTypeName(25).empty());
  EXPECT_NE(Qrbobjedit::ValidationPotTypeName(25), L"?");
}

// Objects of a class equal in every search property form one variant; one changed property
// makes a second, in the order found, the first object the sample; rows show images and counts.
TEST(ReviewCoverageClassVariants, EqualChannelsOneVariantAChangedGainTwoWithImagesAndCounts) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  Bo_ns::IBOBaseVector* channels = RvCovChannels(device);
  ASSERT_NE(channels, nullptr);
  while (channels->Size() < 3) {
    // The assertion also ends the loop: if an insert failed, the size would not grow and the
    // condition would stay true.
    ASSERT_NE(channels->InsertNew(-1), nullptr);
  }
  // The window gets no project and is not shown. It is needed only for its controller, which
  // supplies texts and images for nodes that the test builds itself.
  Mixplan::TValidationForm window(nullptr);
  Qrbobjedit::TEditControllerValidation* controller = window.Controller();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->GetControllerTypeID(), 0x1120079u);
  EXPECT_EQ(controller->GetElementTypeName(), L"Validation");
  EXPECT_EQ(Qrbobjedit::ValidationClassNames(), RvCovExpectedClasses());

  {
    // The block has caches of its own, so the settings catalogued while all channels are equal do
    // not enter the second build, which starts with empty ones.
    Qrbobjedit::TValidationCaches caches;
    Qrbobjedit::TValNodeClassDef none(scope.Project(), L"TScript", caches);
    EXPECT_EQ(none.GetKind(), 2u);
    EXPECT_EQ(none.GetChildCount(), 0u);
    // The image in column 0 depends on the number of variants: 3 for none, 1 for exactly one and 2
    // for the two variants further down. Column 1 has no image, which is -1.
    EXPECT_EQ(controller->GetImageIndex(RvCovEO(none), 0), 3);
    EXPECT_EQ(controller->GetImageIndex(RvCovEO(none), 1), -1);
    EXPECT_EQ(controller->GetElementText(RvCovEO(none), 0), L"TScript");
    EXPECT_EQ(controller->GetElementText(RvCovEO(none), 2), L"0 Config Variants");

    Qrbobjedit::TValNodeClassDef equal(scope.Project(), L"TFaderCh", caches);
    EXPECT_EQ(equal.GetChildCount(), 1u) << "fresh channels are equal in every search property";
    EXPECT_EQ(controller->GetImageIndex(RvCovEO(equal), 0), 1);
    EXPECT_EQ(controller->GetElementText(RvCovEO(equal), 2), L"1 Config Variants");
  }

  Mpd_ns::IMPObject* changed = RvCovAt(channels, 1);
  ASSERT_NE(changed, nullptr);
  ASSERT_EQ(changed->AsPM()->SetPropertyInt8(L"DefaultAnalogGain", 33) >= 0, true);
  // Reading the gain back makes sure that 33 was really stored. If the value had been refused or
  // altered, the channels might still be equal and the variant count below would fail for a
  // misleading reason.
  ASSERT_EQ(changed->AsPM()->GetPropertyInt8(L"DefaultAnalogGain"), 33);
  Qrbobjedit::TValidationCaches caches;
  Qrbobjedit::TValNodeClassDef two(scope.Project(), L"TFaderCh", caches);
  ASSERT_EQ(two.GetChildCount(), 2u);
  EXPECT_EQ(controller->GetImageIndex(RvCovEO(two), 0), 2);
  EXPECT_EQ(controller->GetElementText(RvCovEO(two), 2), L"2 Config Variants");
  // The children come in the order in which the configurations were met. Channel 0 keeps its gain
  // and is met first, channel 1 brings the second configuration, and the remaining channels still
  // equal channel 0, so there are two entries and no more.
  Bo_ns::TListObject* first = two.GetChild(0);
  Bo_ns::TListObject* second = two.GetChild(1);
  ASSERT_TRUE(first && second);
  const std::wstring firstText = first->GetCaption();
  const std::wstring secondText = second->GetCaption();
  EXPECT_NE(firstText, secondText);
  // A child carries its dump text as caption and the CRC of that text as value. The cast brings
  // the value to the 32 unsigned bits in which the test's own CRC is computed.
  EXPECT_EQ(static_cast<std::uint32_t>(first->GetValue()), RvCovUtf16Crc(firstText));
  EXPECT_EQ(static_cast<std::uint32_t>(second->GetValue()), RvCovUtf16Crc(secondText));
  Bo_ns::IQRBProperty* gain = changed->AsPM()->GetProperty(L"DefaultAnalogGain", true);
  ASSERT_NE(gain, nullptr);
  EXPECT_NE(secondText.find(Qrbobjedit::FormatSettingText(changed->AsPM(), gain)), std::wstring::npos);

  // The variant rows: the sample is the first object found with the configuration.
  Qrbobjedit::TValNodeObjectVariant firstVariant(*first, caches);
  Qrbobjedit::TValNodeObjectVariant secondVariant(*second, caches);
  EXPECT_EQ(firstVariant.GetKind(), 3u);
  // The comparison is by pointer: the sample must be the very channel in the project, not an equal
  // one. Since channels 0 and 2 are equal, this also proves that the earlier one was kept.
  EXPECT_EQ(firstVariant.GetSample(), RvCovAt(channels, 0));
  EXPECT_EQ(secondVariant.GetSample(), changed);
  EXPECT_EQ(secondVariant.GetDumpText(), secondText);
  EXPECT_EQ(controller->GetElementText(RvCovEO(secondVariant), 1), secondText);
  EXPECT_EQ(controller->GetElementText(RvCovEO(secondVariant), 2), L"");
  EXPECT_EQ(controller->GetImageIndex(RvCovEO(secondVariant), 0), -1);
  // The node is built directly from the list entry and takes no controller, so it has its property
  // children although nobody switched details on in the window.
  EXPECT_GT(secondVariant.GetChildCount(), 0u);

  // The property item keeps "class:property".
  Qrbobjedit::TValNodeObjectVariantItem item(L"DefaultAnalogGain", changed);
  EXPECT_EQ(item.GetKind(), 4u);
  EXPECT_EQ(item.GetKey(), changed->AsBO()->GetClassName() + L":DefaultAnalogGain");
  EXPECT_EQ(changed->AsBO()->GetClassName(), L"TFaderCh");
}

// Keys given a key function are the configurations of that function's row: equal keys one,
// a key that differs a second, the first key found the sample.
TEST(ReviewCoverageProviderVariants, KeysOfAFunctionAreItsVariantsEqualOnesOnce) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  auto* fader = dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(21));
  ASSERT_NE(fader, nullptr);
  fader->SetMixer(0);
  // The keys are cleared, fetched and changed on the unit returned here, not on the fader unit it
  // was obtained from, so all the steps below go through this pointer.
  auto* shared = dynamic_cast<Mpd_ns::TIOUnit*>(fader->GetDefaultUnit(true));
  ASSERT_NE(shared, nullptr);
  // The sample's fader module gives its keys default functions (user defined, PFL, talkback):
  // here they start without one.
  Mpd_ns::IKeyCarrier* carrier = shared->AsKeyCarrier();
  ASSERT_NE(carrier, nullptr);
  // A key left with a default function would give that function's row a variant too, and the later
  // check that exactly one function has variants would fail. Reading the function back confirms
  // that each key was cleared.
  for (std::uint32_t i = 0; i < carrier->GetKeyCount(); ++i) {
    ASSERT_TRUE(carrier->GetKeyByIndex(i)->SetFunction(0)) << i;
    ASSERT_EQ(carrier->GetKeyByIndex(i)->GetFunctionID(), 0) << i;
  }
  // Its keys 1, 5 and 9 are of one key type with two colours (the keys in between differ).
  std::vector<Mpd_ns::TKey*> keys;
  // The order of the numbers sets the meaning of the indexes used below: keys[0] is key 1, keys[1]
  // is key 5 and keys[2] is key 9. The pointer is stored before it is checked, so a failed cast
  // stops the test at the number concerned.
  for (std::uint32_t number : {1u, 5u, 9u}) {
    keys.push_back(dynamic_cast<Mpd_ns::TKey*>(shared->GetOrInsertKey(number, false)));
    ASSERT_NE(keys.back(), nullptr) << number;
    ASSERT_TRUE(keys.back()->SetFunction(1)) << number;
  }
  // Function 1 is the sample's user-defined function.
  const std::wstring functionText = L"User defined";

  Mixplan::TValidationForm window(nullptr);
  window.SetProject(scope.Project());
  // The handler is called directly, so the window needs neither to be shown nor to receive mouse
  // events in this test.
  window.RefreshClick();
  QTreeWidget* tree = window.Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  QTreeWidgetItem* functions = tree->topLevelItem(0);
  int withVariants = 0;
  QTreeWidgetItem* row = nullptr;
  // "(None)" holds the keys without a function.
  for (int i = 0; i < functions->childCount(); ++i)
    if (functions->child(i)->childCount() > 0 && functions->child(i)->text(0) != QStringLiteral("(None)")) {
      // Remembers the last matching row and counts all of them. Only the assertion that the count
      // is 1 makes that row the one meant.
      ++withVariants;
      row = functions->child(i);
    }
  ASSERT_EQ(withVariants, 1) << "only the keys' function has configurations";
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->text(0).toStdWString(), functionText);
  const int equalVariants = row->childCount();
  EXPECT_EQ(equalVariants, 1) << "three fresh keys of one function are one configuration";
  EXPECT_EQ(row->text(2), QStringLiteral("%1 Config Variants").arg(equalVariants));
  if (equalVariants >= 1) {
    EXPECT_EQ(row->child(0)->text(0).toStdWString(), keys[0]->AsMPO()->AsEO()->GetName());
  }

  // The third key's label differs: a label counts as set or not, so it is emptied.
  ASSERT_EQ(keys[2]->SetPropertyText(L"Label", L""), 1);
  window.RefreshClick();
  // The refresh has rebuilt the rows, so the root and the function's row are looked up again
  // instead of using the earlier pointers.
  functions = tree->topLevelItem(0);
  row = nullptr;
  for (int i = 0; i < functions->childCount(); ++i)
    if (functions->child(i)->text(0).toStdWString() == functionText) row = functions->child(i);
  ASSERT_NE(row, nullptr);
  // Keys 1 and 5 still agree and keep sharing the first variant, with key 1 as its sample. Key 9,
  // now without a label, forms the second and is its own sample.
  EXPECT_EQ(row->childCount(), equalVariants + 1);
  if (row->childCount() == 2) {
    EXPECT_EQ(row->child(0)->text(0).toStdWString(), keys[0]->AsMPO()->AsEO()->GetName());
    EXPECT_EQ(row->child(1)->text(0).toStdWString(), keys[2]->AsMPO()->AsEO()->GetName());
  }
}

// The window's rows over a real project: the three roots and their counts, the class list in
// order with "TLocationName" twice alike, details only from the next refresh, the tree a
// snapshot, the coverage of an integer of 91 values and of a 32-bit one.
TEST(ReviewCoverageWindow, RootsClassListDetailsFromTheNextRefreshAndCoverageTexts) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  Bo_ns::IBOBaseVector* channels = RvCovChannels(device);
  ASSERT_NE(channels, nullptr);
  while (channels->Size() < 3) {
    ASSERT_NE(channels->InsertNew(-1), nullptr);
  }
  // Three distinct gains across the channels.
  for (std::uint32_t i = 0; i < channels->Size(); ++i)
    RvCovAt(channels, i)->AsPM()->SetPropertyInt8(L"DefaultAnalogGain", 0);
  // All channels were set to 0 first, so the values 0, 10 and 20 are the only gains present,
  // whatever the sample device brought along. Any channel beyond the third would join the first
  // variant.
  RvCovAt(channels, 1)->AsPM()->SetPropertyInt8(L"DefaultAnalogGain", 10);
  RvCovAt(channels, 2)->AsPM()->SetPropertyInt8(L"DefaultAnalogGain", 20);

  Mixplan::TValidationForm window(nullptr);
  window.resize(838, 512);
  window.show();
  // The mouse clicks below are sent to real buttons, so the window has to be on screen before the
  // first of them.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.SetProject(scope.Project());
  QTest::mouseClick(window.RefreshButton(), Qt::LeftButton);
  QrbTest::Pump();
  QTreeWidget* tree = window.Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  EXPECT_EQ(tree->headerItem()->text(0), QStringLiteral("Key"));
  EXPECT_EQ(tree->headerItem()->text(1), QStringLiteral("Value"));
  EXPECT_EQ(tree->headerItem()->text(2), QStringLiteral("Coverage"));
  const QString rootNames[2] = {QStringLiteral("Key Functions"), QStringLiteral("TFT Elements")};
  for (int r = 0; r < 2; ++r) {
    QTreeWidgetItem* root = tree->topLevelItem(r);
    SCOPED_TRACE(root->text(0).toStdString());
    // The number of rows is taken from the tree, because it depends on what is registered in the
    // program. The name, value and coverage texts must all repeat that same number.
    const int providers = root->childCount();
    EXPECT_EQ(root->text(0), QStringLiteral("%1 (%2)").arg(rootNames[r]).arg(providers));
    EXPECT_EQ(root->text(1), QString::number(providers));
    EXPECT_EQ(root->text(2), QStringLiteral("%1 known Types").arg(providers));
  }
  EXPECT_GT(tree->topLevelItem(0)->childCount(), 0) << "the sample registers key functions";
  QTreeWidgetItem* classes = tree->topLevelItem(2);
  EXPECT_EQ(classes->text(0), QStringLiteral("Classes (49)"));
  EXPECT_EQ(classes->text(2), QString());
  ASSERT_EQ(classes->childCount(), 49);
  for (int i = 0; i < 49; ++i)
    EXPECT_EQ(classes->child(i)->text(0).toStdWString(), RvCovExpectedClasses()[i]) << i;
  // Indexes 9 and 12 are the two TLocationName rows. The comparison covers everything below them,
  // so both must show the same variants in the same order.
  EXPECT_EQ(RvCovRows(classes->child(9)), RvCovRows(classes->child(12)));
  QTreeWidgetItem* script = RvCovClassRow(tree, QStringLiteral("TScript"));
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->childCount(), 0);
  EXPECT_EQ(script->text(2), QStringLiteral("0 Config Variants"));
  EXPECT_FALSE(script->icon(0).isNull());
  QTreeWidgetItem* faders = RvCovClassRow(tree, QStringLiteral("TFaderCh"));
  ASSERT_NE(faders, nullptr);
  EXPECT_EQ(faders->childCount(), 3);
  EXPECT_EQ(faders->text(2), QStringLiteral("%1 Config Variants").arg(faders->childCount()));

  // Details off: no variant has children; the button alone rebuilds nothing.
  int variants = 0;
  EXPECT_EQ(RvCovVariantsWithChildren(tree, &variants), 0);
  // Guards the check before it: in a tree without variants, none would have children either.
  EXPECT_GT(variants, 0);
  ASSERT_TRUE(window.DetailsButton()->isCheckable());
  const RvCovLines before = RvCovAllRows(tree);
  QTest::mouseClick(window.DetailsButton(), Qt::LeftButton);
  QrbTest::Pump();
  EXPECT_TRUE(window.DetailsButton()->isChecked());
  // The click changes the button and the controller's setting, while the rows stay as they are.
  // The setting takes effect when the next refresh builds the tree.
  EXPECT_TRUE(window.Controller()->GetShowDetails());
  EXPECT_EQ(RvCovAllRows(tree), before);

  QTest::mouseClick(window.RefreshButton(), Qt::LeftButton);
  QrbTest::Pump();
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  EXPECT_GT(RvCovVariantsWithChildren(tree, &variants), variants / 2);
  EXPECT_EQ(RvCovDetailMismatches(tree), std::vector<std::string>{})
      << "with details on a variant lists the properties its dump holds";
  faders = RvCovClassRow(tree, QStringLiteral("TFaderCh"));
  // The numbers are the three gains 0, 10 and 20 out of the 91 values the property's range allows.
  // The percentage is a whole number rounded down: 3 * 100 / 91 = 300 / 91 = 3.
  const QString gainCoverage = QStringLiteral("3 Diff. Settings in KeyFct (91 possible, 3% Coverage)");
  std::vector<QTreeWidgetItem*> gainRows = RvCovPropertyRows(faders, gainCoverage);
  EXPECT_EQ(gainRows.size(), 3u) << "one row in each of the three variants";
  for (QTreeWidgetItem* row : gainRows) {
    // The children are the settings found in the whole class, so each variant's gain row lists the
    // same three. What distinguishes the rows is the Value column, which holds the gain of that
    // variant's own sample.
    EXPECT_EQ(row->childCount(), 3);
    QStringList values;
    for (int i = 0; i < row->childCount(); ++i) values << row->child(i)->text(0);
    EXPECT_EQ(values.size(), 3);
    // removeDuplicates returns how many entries it took out, so 0 means that the three listed
    // values all differ.
    EXPECT_EQ(values.removeDuplicates(), 0);
    EXPECT_TRUE(values.contains(row->text(1))) << "the Value column holds the sample's own text";
  }
  QTreeWidgetItem* devices = RvCovClassRow(tree, QStringLiteral("TNetDevice"));
  ASSERT_NE(devices, nullptr);
  EXPECT_EQ(devices->childCount(), 1);
  // One setting out of 4294967296 gives 100 / 4294967296, which rounds down to 0 percent although
  // a value was found.
  EXPECT_FALSE(
      RvCovPropertyRows(devices, QStringLiteral("1 Diff. Settings in KeyFct (4294967296 possible, 0% Coverage)")).empty())
      << "a 32-bit counter's range is 4294967296 values";
  const QRegularExpression coverage(
      QStringLiteral("^(\\d+) Diff\\. Settings in KeyFct \\((\\d+) possible, (\\d+)% Coverage\\)$"));
  int propertyRows = 0;
  for (int v = 0; v < faders->childCount(); ++v)
    for (int p = 0; p < faders->child(v)->childCount(); ++p) {
      QTreeWidgetItem* row = faders->child(v)->child(p);
      const QRegularExpressionMatch match = coverage.match(row->text(2));
      ASSERT_TRUE(match.hasMatch()) << row->text(2).toStdString();
      ++propertyRows;
      const quint64 settings = match.captured(1).toULongLong();
      const quint64 possible = match.captured(2).toULongLong();
      // The number in the text must equal the number of value rows below the property, so the text
      // and the listed settings cannot drift apart unnoticed.
      EXPECT_EQ(static_cast<quint64>(row->childCount()), settings) << row->text(0).toStdString();
      // The percentage is recalculated from the two numbers in the same text, with multiplication
      // before division so that small shares are not lost at once. A property with 0 possible
      // values must show 0, and the condition also keeps the test from dividing by zero.
      EXPECT_EQ(match.captured(3).toULongLong(), possible ? settings * 100 / possible : 0)
          << row->text(0).toStdString();
      EXPECT_FALSE(row->text(0).isEmpty());
    }
  EXPECT_GT(propertyRows, 0);

  // A snapshot: an edit shows only after "Refresh".
  const RvCovLines snapshot = RvCovAllRows(tree);
  RvCovAt(channels, 0)->AsPM()->SetPropertyInt8(L"DefaultAnalogGain", 40);
  QrbTest::Pump();
  EXPECT_EQ(RvCovAllRows(tree), snapshot);
  QTest::mouseClick(window.RefreshButton(), Qt::LeftButton);
  QrbTest::Pump();
  // The old gain 0 must be gone, so the settings are collected afresh at each refresh and not
  // added to earlier ones. The count of three relies on there being exactly three channels: a
  // fourth would still hold 0 and make four distinct values.
  EXPECT_EQ(RvCovPropertyRows(RvCovClassRow(tree, QStringLiteral("TFaderCh")),
                              QStringLiteral("3 Diff. Settings in KeyFct (91 possible, 3% Coverage)"))
                .size(),
            3u)
      << "gains 40, 10, 20: still three distinct values";
  RvCovOpenClass(tree, QStringLiteral("TFaderCh"));
  QrbTest::Pump();
  EXPECT_TRUE(window.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-coverage-details.png")));

  // Details off again from the next refresh on.
  QTest::mouseClick(window.DetailsButton(), Qt::LeftButton);
  QTest::mouseClick(window.RefreshButton(), Qt::LeftButton);
  QrbTest::Pump();
  EXPECT_FALSE(window.Controller()->GetShowDetails());
  EXPECT_EQ(RvCovVariantsWithChildren(tree, &variants), 0);

  // Without a project the tree is empty.
  window.SetProject(nullptr);
  QTest::mouseClick(window.RefreshButton(), Qt::LeftButton);
  QrbTest::Pump();
  EXPECT_EQ(tree->topLevelItemCount(), 0);
}

// In the running program: the Expert Tools entry opens the window; details and "Refresh"; an
// edit and its undo; a new project and the reopened one followed by "Refresh".
TEST(ReviewCoverageProgram, ExpertToolsEntryDetailsUndoNewProjectAndReopenedProject) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  // File dialogs are answered from the names in this object, so a name has to be added before the
  // action that opens the dialog is triggered.
  QrbTest::ScriptedDialogs dialogs;
  // The whole scenario runs inside this function while the program is up. A failed ASSERT leaves
  // only the function, not the test, so the exit code is still compared afterwards.
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*manager, 2, 2));
    Mpd_ns::IMPProject* project = manager->GetActiveProject();
    auto* first = dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(first, nullptr);
    Bo_ns::IBOBaseVector* channels = RvCovChannels(first);
    ASSERT_NE(channels, nullptr);
    Bo_ns::TUndoManager* undo = project->GetUndoManager();
    undo->BeginEdit();
    // The vector is saved before it is changed, since that is the state an undo returns to. Both
    // inserts lie between one BeginEdit and EndEdit and form a single step, separate from the gain
    // edit that is undone later.
    undo->SaveObject(dynamic_cast<Mpd_ns::TMPObjectVec*>(channels), L"Insert", L"", L"");
    for (int i = 0; i < 2; ++i) {
      ASSERT_NE(channels->InsertNew(-1), nullptr);
    }
    undo->EndEdit(L"Add fader channels");
    form.TreeFrame()->Refresh();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // Outside developer mode the Expert Tools menu is hidden; in it the entry is there.
    auto* expert = form.findChild<QMenu*>(QStringLiteral("ExpertTools1"));
    ASSERT_NE(expert, nullptr);
    form.App()->SetQRBMode(0);
    // The mode is applied to the form before the menu is read, here and again after switching to
    // mode 1. Starting from mode 0 shows that the entry's visibility follows the mode and was not
    // simply there from the start.
    form.ApplyDeveloperMode();
    EXPECT_FALSE(expert->menuAction()->isVisible());
    ASSERT_TRUE(form.App()->SetQRBMode(1));
    form.ApplyDeveloperMode();
    ASSERT_TRUE(expert->menuAction()->isVisible());
    QAction* entry = nullptr;
    for (QAction* action : expert->actions())
      if (action->text() == QStringLiteral("Test coverage")) entry = action;
    ASSERT_NE(entry, nullptr) << "Expert Tools holds \"Test coverage\"";
    EXPECT_TRUE(entry->isEnabled());
    entry->trigger();
    QrbTest::Pump();
    Mixplan::TValidationForm* window = form.ValidationWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    QTreeWidget* tree = window->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 3) << "opening takes a snapshot of the active project";
    QTreeWidgetItem* devices = RvCovClassRow(tree, QStringLiteral("TNetDevice"));
    ASSERT_NE(devices, nullptr);
    // Devices with equal configurations share one row and differing ones have a row each, so both
    // counts are accepted.
    EXPECT_GE(devices->childCount(), 1);
    EXPECT_LE(devices->childCount(), 2);

    // Details on from the next "Refresh".
    int variants = 0;
    EXPECT_EQ(RvCovVariantsWithChildren(tree, &variants), 0);
    QTest::mouseClick(window->DetailsButton(), Qt::LeftButton);
    QTest::mouseClick(window->RefreshButton(), Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_GT(RvCovVariantsWithChildren(tree, &variants), 0);
    EXPECT_EQ(RvCovDetailMismatches(tree), std::vector<std::string>{});
    QTreeWidgetItem* faders = RvCovClassRow(tree, QStringLiteral("TFaderCh"));
    ASSERT_NE(faders, nullptr);
    const int faderVariants = faders->childCount();
    // The state before the edit is kept as copied text and numbers, because the row items belong
    // to a tree that the next refresh rebuilds. Details are already on, so the later comparison
    // covers the property rows too.
    const RvCovLines faderRows = RvCovRows(faders);
    const RvCovLines topRows = RvCovTopRows(tree);

    // A gain no channel has: one more variant and one more setting after "Refresh".
    // The last of the two equal new channels.
    Mpd_ns::IMPObject* channel = RvCovAt(channels, channels->Size() - 1);
    ASSERT_NE(channel, nullptr);
    // Kept for two purposes: to choose a gain that differs from it, and to check after the undo
    // that exactly this value has returned.
    const std::int8_t gain = channel->AsPM()->GetPropertyInt8(L"DefaultAnalogGain");
    undo->BeginEdit();
    undo->SaveObject(channel->AsBO(), L"Set", L"DefaultAnalogGain", L"");
    // Sets 51, or 52 if the channel already has 51, so the edit changes something in either case.
    channel->AsPM()->SetPropertyInt8(L"DefaultAnalogGain", static_cast<std::int8_t>(gain == 51 ? 52 : 51));
    undo->EndEdit(L"Set DefaultAnalogGain");
    QTest::mouseClick(window->RefreshButton(), Qt::LeftButton);
    QrbTest::Pump();
    faders = RvCovClassRow(tree, QStringLiteral("TFaderCh"));
    ASSERT_NE(faders, nullptr);
    // The count grows by exactly one because the other new channel keeps the old configuration
    // alive. Had the edited channel been the only one with it, that variant would have been
    // replaced by the new one and the count would have stayed the same.
    EXPECT_EQ(faders->childCount(), faderVariants + 1);
    EXPECT_EQ(faders->text(2), QStringLiteral("%1 Config Variants").arg(faderVariants + 1));
    RvCovOpenClass(tree, QStringLiteral("TFaderCh"));
    QrbTest::Pump();
    EXPECT_TRUE(window->grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-coverage-program.png")));

    form.activateWindow();
    // The clicks went to the coverage window, but the undo key belongs to the main form. The form
    // must be active before the key is sent, or its shortcut might not respond.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    ASSERT_EQ(channel->AsPM()->GetPropertyInt8(L"DefaultAnalogGain"), gain);
    QTest::mouseClick(window->RefreshButton(), Qt::LeftButton);
    QrbTest::Pump();
    // The device's change stamp moves with every edit and stays after the undo; the channels
    // and the counts of every class are back.
    EXPECT_EQ(RvCovDiff(RvCovRows(RvCovClassRow(tree, QStringLiteral("TFaderCh"))), faderRows), std::vector<std::string>{})
        << "after the undo the channels' rows are the ones before the edit";
    EXPECT_EQ(RvCovDiff(RvCovTopRows(tree), topRows), std::vector<std::string>{});
    // Taken after the undo and compared twice: the new project's tree must differ from it, and the
    // reopened project's tree must equal it. The device's moved change stamp is included.
    const RvCovLines undone = RvCovAllRows(tree);

    // Saved, a new project, "Refresh": the new project's tree, not the old one's.
    const std::wstring file = Platform::FromUtf8(folders.File("review-coverage.qp9").string());
    // The name is queued before the action runs, because the save dialog asks for it while the
    // action is being triggered. Saving before the new project is created puts the undone state on
    // disk for the later reopening.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(folders.File("review-coverage.qp9")));
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    ASSERT_NE(manager->GetActiveProject(), nullptr);
    // A user clicks into the window: its activation takes a snapshot of the new project.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The main form was made active just before, so this is a real change of activation. No
    // refresh button is pressed up to the next checks, which therefore depend on the activation
    // alone.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QrbTest::Pump();
    EXPECT_EQ(window->GetProject(), manager->GetActiveProject()) << "activation follows the active project";
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_NE(RvCovAllRows(tree), undone) << "activation shows the new project, not the closed one";
    QTest::mouseClick(window->RefreshButton(), Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    devices = RvCovClassRow(tree, QStringLiteral("TNetDevice"));
    ASSERT_NE(devices, nullptr);
    // A new project may start with or without a device. Without one the class must have no
    // variant; with one it has at least one.
    if (manager->GetActiveProject()->GetNetDevices()->Size() == 0) {
      EXPECT_EQ(devices->childCount(), 0) << "the new project has no device";
    } else {
      EXPECT_GE(devices->childCount(), 1);
    }
    EXPECT_NE(RvCovAllRows(tree), undone);

    // The same name is queued again, this time for the open dialog.
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    QTest::mouseClick(window->RefreshButton(), Qt::LeftButton);
    QrbTest::Pump();
    // All rows are compared, change stamps included, so the saved file has to bring back every
    // dumped value and the order of the variants. RvCovDiff would report a different order even if
    // the rows were the same.
    EXPECT_EQ(RvCovDiff(RvCovAllRows(tree), undone), std::vector<std::string>{}) << "the reopened project gives the tree it gave before the save";
    RvCovOpenClass(tree, QStringLiteral("TNetDevice"));
    QrbTest::Pump();
    EXPECT_TRUE(window->grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-coverage-reopened.png")));
    // Leaving through the form's own exit handler ends the run, and RunProgram then returns the
    // exit code that is checked below.
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}
