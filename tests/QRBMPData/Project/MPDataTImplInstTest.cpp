/*
 * Exercises the container templates with the element types the model uses: value vectors of named
 * IDs and hex numbers, object vectors filled through the class broker, and list items that carry
 * interface pointers. Much of the access goes through the generic IBVBaseVector interface, where
 * the element type is checked at run time instead of by the compiler. Streaming is tested by
 * writing one container and reading the result into a second. All tests but the last open a
 * framework scope first, and the object vector test registers its node class there before a vector
 * can create elements.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "support/MPObjectStub.h"
#include "QRBMPData/Project/MPDataTImplInst.h"
#include "support/ProtocolLog.h"
#include "support/RecordingFilter.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using QrbTest::OpKind;
using QrbTest::RecordingFilter;

namespace {

using TInterfaceName = TIBString<std::uint16_t, 16>;
using TBusName = TIBString<std::uint32_t, 16>;
using TLocationName = TIBString<std::uint32_t, 32>;
using TDSPChannel = THexNum<std::uint16_t>;

// The unsigned form of -1, 0xFFFFFFFF, given as an index to mean the end of the vector.
constexpr std::uint32_t kAppend = static_cast<std::uint32_t>(-1);

// Builds the value through its text form, a hexadecimal ID, a space and then the text. Named(0x1A,
// L"Bus 1") sets "1A Bus 1", which reads back as ID 26 with the text "Bus 1".
template <typename S>
S Named(std::uint32_t id, const wchar_t* text) {
  S value;
  value.SetText(Platform::FormatW(L"%X ", id) + text);
  return value;
}

template <typename S>
void Append(TBVVector<S>& v, std::uint32_t id, const wchar_t* text) {
  // A local is enough, because the vector stores a copy of its own.
  S value = Named<S>(id, text);
  v.Insert(kAppend, &value);
}

// "id:text" per entry.
template <typename S>
std::vector<std::wstring> EntriesOf(TBVVector<S>& v) {
  // The ID is printed in decimal, so an entry with ID 0x1A appears as "26:...", unlike the
  // hexadecimal text form of the value itself.
  std::vector<std::wstring> out;
  for (std::uint32_t i = 0; i < v.Size(); ++i)
    out.push_back(std::to_wstring(v[i].GetID()) + L":" + v[i].TextRef());
  return out;
}

}  // namespace

TEST(ContainerInstances, ClassTextNamesTheElementTypeAndTheElementName) {
  QrbTest::TFrameworkScope scope;
  TBVVector<TInterfaceName> interfaces(nullptr, 13, L"InterfaceNames", 0);
  TBVVector<TBusName> buses(nullptr, 27, L"EncBusName", 0);
  TBVVector<TLocationName> locations(nullptr, 14, L"LocationName", 0);
  TBVVector<TDSPChannel> channels(nullptr, 11, L"DSPChannel", 0);
  // A null element name is allowed and leaves nothing after the slash in the class text.
  TBVVector<TInterfaceName> unnamed(nullptr, 0, nullptr, 0);
  struct Case {
    std::wstring actual;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {interfaces.GetClassName(), L"TBVVector<Bo_ns::TIBString<unsigned short,16>/InterfaceNames>"},
      {buses.GetClassName(), L"TBVVector<Bo_ns::TIBString<unsigned int,16>/EncBusName>"},
      {locations.GetClassName(), L"TBVVector<Bo_ns::TIBString<unsigned int,32>/LocationName>"},
      {channels.GetClassName(), L"TBVVector<Bo_ns::THexNum<unsigned short>/DSPChannel>"},
      {unnamed.GetClassName(), L"TBVVector<Bo_ns::TIBString<unsigned short,16>/>"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(ContainerInstances, NameListsFindEntriesByIDNumber) {
  QrbTest::TFrameworkScope scope;
  TBVVector<TInterfaceName> interfaces(nullptr, 13, L"InterfaceNames", 0);
  Append(interfaces, 3, L"Mic");
  Append(interfaces, 7, L"Line");
  Append(interfaces, 7, L"Line again");
  // The lookup has a const and a non-const form; going through both references covers each of
  // them.
  IBVBaseVector& generic = interfaces;
  const IBVBaseVector& constGeneric = interfaces;

  IBlockValue* found = generic.GetByID(7);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found, static_cast<IBlockValue*>(&interfaces[1]));  // the first of equal IDs
  // The ID is printed with the full width of its type: four hexadecimal digits for 16 bits, eight
  // for the 32-bit names further down.
  EXPECT_EQ(found->GetAsText(false), L"0x0007 Line");
  EXPECT_EQ(constGeneric.GetByID(3), static_cast<const IBlockValue*>(&interfaces[0]));
  EXPECT_EQ(GetIteratorByID(interfaces, 7), interfaces.begin() + 1);
  // 0x10007 cut to 16 bits would be 7, which is in the list. The lookup must therefore compare the
  // full number and not narrow it first.
  for (std::uint32_t missing : {0u, 9u, 0x10007u}) {
    EXPECT_EQ(generic.GetByID(missing), nullptr) << missing;
    EXPECT_EQ(constGeneric.GetByID(missing), nullptr) << missing;
    EXPECT_EQ(GetIteratorByID(interfaces, missing), interfaces.end()) << missing;
  }

  // A 32-bit ID number matches above 0xFFFF.
  TBVVector<TBusName> buses(nullptr, 27, L"EncBusName", 0);
  Append(buses, 0x10007, L"Bus");
  ASSERT_NE(static_cast<IBVBaseVector&>(buses).GetByID(0x10007), nullptr);
  // The low 16 bits of 0x10007 are 7, so a match here would mean that the stored ID had been
  // shortened.
  EXPECT_EQ(static_cast<IBVBaseVector&>(buses).GetByID(7), nullptr);

  // DSP channels have no ID numbers.
  TBVVector<TDSPChannel> channels(nullptr, 11, L"DSPChannel", 0);
  TDSPChannel seven(7);
  channels.Insert(kAppend, &seven);
  // The stored number is 7 as well, so this also shows that a value is not mistaken for an ID.
  EXPECT_EQ(static_cast<IBVBaseVector&>(channels).GetByID(7), nullptr);
  EXPECT_EQ(static_cast<IBVBaseVector&>(channels).GetByID(0), nullptr);
}

TEST(ContainerInstances, TheNumberOfAnEntryIsItsTextReadAsDecimal) {
  QrbTest::TFrameworkScope scope;
  struct Case {
    const wchar_t* text;
    std::uint32_t expected;
  };
  // Negative numbers come back in two's complement, so -4 gives 0xFFFFFFFC. Text that is not
  // wholly a decimal number, or that exceeds the signed 32-bit range, gives 0x80000000. The valid
  // text "-2147483648" gives the same result, so a caller cannot tell the two apart.
  const Case cases[] = {
      {L"12", 12},
      {L"-4", 0xFFFFFFFCu},
      {L"+8", 8},
      {L"2147483647", 0x7FFFFFFFu},
      {L"-2147483648", 0x80000000u},
      {L"2147483648", 0x80000000u},
      {L"Studio A", 0x80000000u},
      {L"", 0x80000000u},
      {L"-", 0x80000000u},
      {L"0x1A", 0x80000000u},
      {L"12a", 0x80000000u},
  };
  TBVVector<TLocationName> locations(nullptr, 14, L"LocationName", 0);
  // All entries share ID 5, so a result that came from the ID instead of the text would show.
  // Entry i matches cases[i] because each one is appended in order.
  for (const Case& c : cases) Append(locations, 5, c.text);
  const auto& constLocations = locations;
  for (std::uint32_t i = 0; i < locations.Size(); ++i) {
    EXPECT_EQ(locations.GetValueAt(i), cases[i].expected) << cases[i].text;
    EXPECT_EQ(constLocations.GetValueAt(i), cases[i].expected) << cases[i].text;
  }

  TBVVector<TDSPChannel> channels(nullptr, 11, L"DSPChannel", 0);
  TDSPChannel channel(0xBEEF);
  channels.Insert(kAppend, &channel);
  // A hex number answers with its value directly, without a detour through decimal text, and
  // 0xBEEF is widened without sign extension.
  EXPECT_EQ(channels.GetValueAt(0), 0xBEEFu);
}

TEST(ContainerInstances, ValuesGoInOnlyAsTheElementType) {
  QrbTest::TFrameworkScope scope;
  TBVVector<TInterfaceName> interfaces(nullptr, 13, L"InterfaceNames", 0);
  IBVBaseVector& generic = interfaces;

  // A new element is empty with ID 0, and the answer is the stored element itself.
  IBlockValue* added = generic.InsertNewValue(kAppend);
  // Stops the test before the element access below if nothing was inserted.
  ASSERT_EQ(interfaces.Size(), 1u);
  EXPECT_EQ(added, static_cast<IBlockValue*>(&interfaces[0]));
  EXPECT_EQ(added->GetAsText(false), L"0x0000 ");

  TInterfaceName mic = Named<TInterfaceName>(3, L"Mic");
  IBlockValue* inserted = generic.InsertValue(0, &mic);
  ASSERT_EQ(inserted, static_cast<IBlockValue*>(&interfaces[0]));
  // The answer must be the stored copy, not the caller's object, since later changes are meant for
  // the element in the vector.
  EXPECT_NE(inserted, static_cast<IBlockValue*>(&mic));
  // Inserting at index 0 moves the empty element to index 1.
  EXPECT_EQ(EntriesOf(interfaces), (std::vector<std::wstring>{L"3:Mic", L"0:"}));
  EXPECT_EQ(generic.GetValueObject(0), inserted);

  TDSPChannel channel(4);
  // Both carry the same ID and text as mic, so the element type alone can be the reason for the
  // refusal. TBusName differs from the vector's type in ID width, TLocationName in text length
  // too.
  TBusName bus = Named<TBusName>(3, L"Mic");
  TLocationName location = Named<TLocationName>(3, L"Mic");
  EXPECT_EQ(generic.InsertValue(kAppend, &channel), nullptr);
  EXPECT_EQ(generic.InsertValue(kAppend, &bus), nullptr);
  EXPECT_EQ(generic.InsertValue(kAppend, &location), nullptr);
  EXPECT_EQ(interfaces.Size(), 2u);

  TBVVector<TDSPChannel> channels(nullptr, 11, L"DSPChannel", 0);
  IBVBaseVector& hex = channels;
  IBlockValue* zero = hex.InsertNewValue(kAppend);
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(channels.GetValueAt(0), 0u);
  EXPECT_EQ(hex.InsertValue(kAppend, &mic), nullptr);
  IBlockValue* four = hex.InsertValue(kAppend, &channel);
  // Index 1, because the zero element holds index 0 and the refused name added nothing.
  EXPECT_EQ(four, static_cast<IBlockValue*>(&channels[1]));
  EXPECT_EQ(channels.GetValueAt(1), 4u);
}

// Deletion goes by the address of the element, not by its contents: an equal copy outside the
// vector is refused and leaves the vector unchanged.
TEST(ContainerInstances, RemoveValueTakesOnlyTheStoredObject) {
  QrbTest::TFrameworkScope scope;
  TBVVector<TBusName> buses(nullptr, 27, L"EncBusName", 0);
  Append(buses, 1, L"A");
  Append(buses, 2, L"B");
  IBVBaseVector& generic = buses;
  // Equal to the stored entry in ID and text, but at another address.
  TBusName copy = buses[1];
  TDSPChannel other(2);
  EXPECT_FALSE(generic.DeleteValue(&copy));
  EXPECT_FALSE(generic.DeleteValue(&other));
  EXPECT_EQ(buses.Size(), 2u);
  EXPECT_TRUE(generic.DeleteValue(&buses[1]));
  EXPECT_EQ(EntriesOf(buses), (std::vector<std::wstring>{L"1:A"}));

  TBVVector<TDSPChannel> channels(nullptr, 11, L"DSPChannel", 0);
  channels.Insert(kAppend, &other);
  TDSPChannel same(2);
  EXPECT_FALSE(static_cast<IBVBaseVector&>(channels).DeleteValue(&same));
  EXPECT_TRUE(static_cast<IBVBaseVector&>(channels).DeleteValue(&channels[0]));
  EXPECT_EQ(channels.Size(), 0u);
}

TEST(ContainerInstances, CopiedEntriesKeepTextAndIDNumber) {
  QrbTest::TFrameworkScope scope;
  TBVVector<TLocationName> locations(nullptr, 14, L"LocationName", 0);
  Append(locations, 1, L"Studio A");
  Append(locations, 2, L"Studio B");
  Append(locations, 3, L"Control room");
  // The entry at index 0 ends up at index 2 and the two behind it each move up one place.
  EXPECT_TRUE(locations.Move(0, 2, 1));
  EXPECT_EQ(EntriesOf(locations),
            (std::vector<std::wstring>{L"2:Studio B", L"3:Control room", L"1:Studio A"}));
  TLocationName fill = Named<TLocationName>(9, L"Spare");
  // Growing from three entries to four fills the new place with a copy of fill.
  locations.Resize(4, &fill);
  EXPECT_EQ(EntriesOf(locations).back(), L"9:Spare");

  TBVVector<TLocationName> copy(nullptr, 14, L"LocationName", 0);
  copy.CopyFrom(&locations);
  EXPECT_EQ(EntriesOf(copy), EntriesOf(locations));

  TBVVector<TLocationName> assigned(nullptr, 14, L"LocationName", 0);
  // Unlike CopyFrom above, Assign reports success, and the next test relies on that answer for
  // lists that do not fit.
  EXPECT_TRUE(assigned.Assign(&locations));
  EXPECT_EQ(EntriesOf(assigned), EntriesOf(locations));
}

TEST(ContainerInstances, AssigningAListOfAnotherElementTypeChangesNothing) {
  QrbTest::TFrameworkScope scope;
  TBVVector<TInterfaceName> interfaces(nullptr, 13, L"InterfaceNames", 0);
  Append(interfaces, 3, L"Mic");
  TBVVector<TDSPChannel> channels(nullptr, 11, L"DSPChannel", 0);
  TDSPChannel channel(4);
  channels.Insert(kAppend, &channel);
  TBVVector<TBusName> buses(nullptr, 27, L"EncBusName", 0);
  Append(buses, 5, L"Bus");

  // Reported as a failure and the names kept, rather than emptied under a success.
  EXPECT_FALSE(interfaces.Assign(&channels));
  // A near miss: the elements are names here too, but with 32-bit IDs, and that must be refused
  // just like the hex numbers.
  EXPECT_FALSE(interfaces.Assign(&buses));
  EXPECT_EQ(EntriesOf(interfaces), (std::vector<std::wstring>{L"3:Mic"}));
  EXPECT_FALSE(channels.Assign(&interfaces));
  EXPECT_EQ(channels.GetValueAt(0), 4u);
}

TEST(ContainerInstances, NameListsStreamTheirTextFormUnderTheElementName) {
  QrbTest::TFrameworkScope scope;
  TBVVector<TBusName> buses(nullptr, 27, L"EncBusName", 0);
  Append(buses, 0x1A, L"Bus 1");
  Append(buses, 2, L"");
  // Keeps the write operations in memory, so the test can look at the names and values and then
  // replay them to a reader.
  RecordingFilter writer;
  writer.Write(L"&Buses", &buses);
  std::vector<std::wstring> written;
  for (const auto& op : writer.OpsOfKind(OpKind::Value)) {
    // Entries go out under the vector's element name; "&Buses" names the vector as a whole.
    EXPECT_EQ(op.name, L"EncBusName");
    written.push_back(op.value);
  }
  // The entry without text keeps the space after its ID, so the reader can still split it into a
  // number and an empty text.
  EXPECT_EQ(written, (std::vector<std::wstring>{L"0x0000001A Bus 1", L"0x00000002 "}));

  TBVVector<TBusName> read(nullptr, 27, L"EncBusName", 0);
  // Reading must replace the contents; if it appended, this entry would still be in the result.
  Append(read, 9, L"stale");
  RecordingFilter reader(writer.Ops());
  // Codes below BF_FIRST_ERROR do not count as failures, so the check does not insist on zero.
  EXPECT_LT(reader.Read(L"&Buses", &read), BF_FIRST_ERROR);
  EXPECT_EQ(EntriesOf(read), (std::vector<std::wstring>{L"26:Bus 1", L"2:"}));
}

TEST(ContainerInstances, BinaryRoundTripInBothCharacterWidths) {
  QrbTest::TFrameworkScope scope;
  // Reader and writer get the same flags within a pass, because the flags select how the data is
  // laid out in the stream.
  for (std::uint32_t flags : {0x40u, 0u}) {
    TBVVector<TInterfaceName> interfaces(nullptr, 13, L"InterfaceNames", 0);
    Append(interfaces, 0xFFFF, L"Sixteen chars ok");  // exactly N: stored without a terminator
    Append(interfaces, 1, L"Mic");
    TBVVector<TDSPChannel> channels(nullptr, 11, L"DSPChannel", 0);
    // The edge values 0xFFFF and 0 are joined by 0x0102, whose two bytes differ: a swapped byte
    // order would read back as 0x0201.
    for (std::uint16_t x : {0x0102, 0xFFFF, 0}) {
      TDSPChannel channel(x);
      channels.Insert(kAppend, &channel);
    }
    Platform::MemoryStream names, numbers;
    EXPECT_EQ(TBinaryFilter32(&names, flags, nullptr).Write(L"N", &interfaces), 0);
    EXPECT_EQ(TBinaryFilter32(&numbers, flags, nullptr).Write(L"D", &channels), 0);

    TBVVector<TInterfaceName> readNames(nullptr, 13, L"InterfaceNames", 0);
    TBVVector<TDSPChannel> readChannels(nullptr, 11, L"DSPChannel", 0);
    // The written bytes go into new streams, so reading does not depend on where the writing
    // streams stopped.
    Platform::MemoryStream namesIn(names.Bytes()), numbersIn(numbers.Bytes());
    EXPECT_LT(TBinaryFilter32(&namesIn, flags, nullptr).Read(L"N", &readNames), BF_FIRST_ERROR)
        << flags;
    EXPECT_LT(TBinaryFilter32(&numbersIn, flags, nullptr).Read(L"D", &readChannels), BF_FIRST_ERROR)
        << flags;
    EXPECT_EQ(EntriesOf(readNames),
              (std::vector<std::wstring>{L"65535:Sixteen chars ok", L"1:Mic"}))
        << flags;
    ASSERT_EQ(readChannels.Size(), 3u) << flags;
    EXPECT_EQ(readChannels.GetValueAt(0), 0x0102u);
    EXPECT_EQ(readChannels.GetValueAt(1), 0xFFFFu);
    EXPECT_EQ(readChannels.GetValueAt(2), 0u);
  }
}

// ---- object vectors ----

namespace {

// A minimal element for object vectors. It is a block object that can be streamed, a broker class
// that can be created by ID, and, through the stub, an IMPObject that the vector can hand out. Its
// one value shows whether the contents survive streaming.
class TModelNode : public TBlockObject, public IQRBClass, public QrbTest::TMPObjectStub {
 public:
  explicit TModelNode(IBlockObject* parent)
      : TBlockObject(parent, 0, false, 0), IQRBClass(&EmptyClassID) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TModelNode"; }
  // One method serves both directions: it passes the address of value, and the filter either
  // writes from it or reads into it.
  void DoIOObject(TBlockFilter* filter) override { filter->DoIOUInt32(L"Value", &value); }
  std::uint32_t value = 0;
};

constexpr TQRBClassID kModelNodeID =
    MakeClassID(0x5E6F7A8B, 0x0101, 0x0202, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88});

// Has the signature the broker expects of a creation function; the info argument is not used.
IQRBClass* CreateModelNode(IBlockObject* parent, TQRBClassInfo*&) { return new TModelNode(parent); }

// Packs the four values by position as class ID, number, element name and options, the order in
// which ReadObjectVectorParams takes them. The class ID travels as text here, while the direct
// constructor takes a pointer.
TQRBVarParam VectorParams(const wchar_t* classID, std::uint32_t id, const wchar_t* name,
                          std::uint16_t options) {
  return TQRBVarParam(TQRBPropertyData(classID), TQRBPropertyData(id), TQRBPropertyData(name),
                      TQRBPropertyData(options));
}

}  // namespace

TEST(ContainerInstances, ModelObjectVectorCreatesItsElementsThroughTheBroker) {
  QrbTest::TFrameworkScope scope;
  // Must come before the first InsertNew or Read, since the vector knows its elements only by
  // class ID and leaves their creation to the broker.
  GetQRBClassBroker()->Register(&kModelNodeID, &CreateModelNode, "QrbTest::TModelNode");
  TBaseObjectVector<Mpd_ns::IMPObject> v(&kModelNodeID, nullptr, 21, L"Node", 128);
  EXPECT_EQ(v.GetClassID(), &kModelNodeID);
  EXPECT_EQ(v.GetID(), 21u);
  EXPECT_EQ(v.GetOptions(), 128);
  IBlockObject* first = v.InsertNew(-1);
  ASSERT_NE(first, nullptr);
  first->SetID(4, 0);
  // The downcast is valid because the function registered for this ID creates nothing but
  // TModelNode objects.
  static_cast<TModelNode*>(first)->value = 99;
  // IBlockObject and IMPObject are separate bases of the node, so the pointer goes down to
  // TModelNode first and then up to the other base.
  EXPECT_EQ(v.GetByID(4u), static_cast<Mpd_ns::IMPObject*>(static_cast<TModelNode*>(first)));
  EXPECT_EQ(v[0], static_cast<Mpd_ns::IMPObject*>(static_cast<TModelNode*>(first)));

  RecordingFilter writer;
  writer.Write(L"&Nodes", &v);
  TBaseObjectVector<Mpd_ns::IMPObject> read(&kModelNodeID, nullptr, 21, L"Node", 128);
  RecordingFilter reader(writer.Ops());
  EXPECT_LT(reader.Read(L"&Nodes", &read), BF_FIRST_ERROR);
  ASSERT_EQ(read.Size(), 1u);
  auto* node = dynamic_cast<TModelNode*>(read[0]);
  ASSERT_NE(node, nullptr);
  // DoIOObject writes only the value, so the ID has to be carried by the streaming code around it.
  EXPECT_EQ(node->GetID(), 4u);
  EXPECT_EQ(node->value, 99u);
}

TEST(ContainerInstances, ParameterListGivesTheSameVectorAsTheDirectConstructor) {
  QrbTest::TFrameworkScope scope;
  const std::wstring classText = kModelNodeID.ToString();
  ObjectVectorParams p{};
  {
    // The string is changed and then destroyed at the end of this block, so a pointer kept into it
    // would show in the name check below.
    std::wstring name = L"Node";
    p = ReadObjectVectorParams(VectorParams(classText.c_str(), 21, name.c_str(), 128));
    name = L"changed";  // the vector must not point into the caller's text
  }
  ASSERT_NE(p.elemClassID, nullptr);
  EXPECT_EQ(*p.elemClassID, kModelNodeID);
  EXPECT_EQ(p.id, 21u);
  EXPECT_STREQ(p.elemName, L"Node");
  EXPECT_EQ(p.options, 128);
  // The same values are kept once, so repeated vectors hold no more copies.
  ObjectVectorParams again = ReadObjectVectorParams(VectorParams(classText.c_str(), 3, L"Node", 0));
  // Compares addresses, not contents: equal class IDs and names must share one stored copy, even
  // though the number and the options of this call differ.
  EXPECT_EQ(again.elemClassID, p.elemClassID);
  EXPECT_EQ(again.elemName, p.elemName);

  TBaseObjectVector<Mpd_ns::IMPObject> fromParams(
      nullptr, VectorParams(classText.c_str(), 21, L"Node", 128));
  TBaseObjectVector<Mpd_ns::IMPObject> direct(&kModelNodeID, nullptr, 21, L"Node", 128);
  // Compared by value, because one vector points to the stored copy of the ID and the other to
  // kModelNodeID itself.
  EXPECT_EQ(*fromParams.GetClassID(), *direct.GetClassID());
  EXPECT_EQ(fromParams.GetID(), direct.GetID());
  EXPECT_EQ(fromParams.GetOptions(), direct.GetOptions());
  EXPECT_EQ(fromParams.GetClassName(), direct.GetClassName());

  std::vector<std::wstring> log;
  log = QrbTest::CaptureLog(
      [&] { p = ReadObjectVectorParams(VectorParams(L"no guid", 1, L"X", 0)); });
  // Text that is no class ID is logged and answered with the shared empty ID, so the pointer stays
  // usable.
  EXPECT_EQ(p.elemClassID, &EmptyClassID);
  EXPECT_TRUE(QrbTest::AnyContains(log, L"no guid"));
  p = ReadObjectVectorParams(TQRBVarParam());
  EXPECT_EQ(p.elemClassID, &EmptyClassID);
  // Without parameters the name is an empty string, not null, and the number is 0.
  EXPECT_STREQ(p.elemName, L"");
  EXPECT_EQ(p.id, 0u);
}

// ---- list objects ----

namespace {

// One object that is both a hardware info and a model object, with IQRBClass as the part that
// links the two. The list tests need just its identity, so the methods return fixed or empty
// answers and GetText hands back its key.
class THWPart : public IQRBClass, public Hwinfo_ns::IHWInfo, public QrbTest::TMPObjectStub {
 public:
  THWPart() : IQRBClass(&EmptyClassID) {}
  std::wstring GetClassName() override { return L"THWPart"; }
  IBlockObject* GetBlockObject() override { return nullptr; }
  const IBlockObject* GetBlockObjectConst() const override { return nullptr; }
  TQRBPropertyManager* GetPropertyManager() override { return nullptr; }
  const TQRBPropertyManager* GetPropertyManagerConst() const override { return nullptr; }
  Hwinfo_ns::THWInfo* GetInfoObject() override { return nullptr; }
  std::wstring GetText(const std::wstring& key) override { return key; }
  Hwinfo_ns::TConstValue GetDefineByID(std::uint32_t) override { return {}; }
  Hwinfo_ns::TConstValue GetDefineByName(const std::wstring&) override { return {}; }
  std::int32_t GetDefineValue(const std::wstring&) override { return 0x7FFFFFFF; }
  Hwinfo_ns::TConstValue GetDefine(std::uint32_t) override { return {}; }
  bool FindDefine(const std::wstring&) override { return false; }
  std::wstring GetDefineName(const std::wstring&, std::uint32_t) override {
    return L"ID_UNDEFINED";
  }
  Hwinfo_ns::IHWInfoDB* GetHWDB() override { return nullptr; }
  Hwinfo_ns::IHWInfoRoot* GetDSRoot() override { return nullptr; }
};

}  // namespace

TEST(ContainerInstances, ListObjectsCarryHardwareInfosAndModelObjects) {
  THWPart part;
  // The two pointers refer to different base parts of the same object. The pointer type selects
  // the interface under which an item is added, so hwItem and mpItem differ although they carry
  // the same part.
  Hwinfo_ns::IHWInfo* info = &part;
  Mpd_ns::IMPObject* model = &part;
  TListObject hwItem(info, 5, L"Part", 6);
  TListObject mpItem(model, 7, L"Object", 8);
  EXPECT_EQ(hwItem.GetValue(), 5);
  EXPECT_STREQ(hwItem.GetCaption(), L"Part");
  EXPECT_EQ(hwItem.GetSubValue(), 6);
  // What the item remembers is the interface type of the pointer it was given, not the THWPart
  // type of the object behind it.
  EXPECT_TRUE(hwItem.IsAddedAs(typeid(Hwinfo_ns::IHWInfo)));
  EXPECT_TRUE(mpItem.IsAddedAs(typeid(Mpd_ns::IMPObject)));

  // Reading an item as the interface it was added under must answer directly, without the mismatch
  // message.
  std::vector<std::wstring> log = QrbTest::CaptureLog([&] {
    EXPECT_EQ(hwItem.GetHWInfo(), info);
    EXPECT_EQ(mpItem.GetMPObject(), model);
  });
  EXPECT_FALSE(QrbTest::AnyContains(log, L"TObjectsList element"));

  // Read as the other interface: logged with both type names, answered through the class part.
  log = QrbTest::CaptureLog([&] { EXPECT_EQ(hwItem.GetMPObject(), model); });
  EXPECT_TRUE(QrbTest::AnyContains(log,
                                   L"TObjectsList element was added as interface "
                                   L"'Hwinfo_ns::IHWInfo' but read as 'Mpd_ns::IMPObject'"));
  // The same mismatch in the other direction; the message names the type added first and then the
  // type read.
  log = QrbTest::CaptureLog([&] { EXPECT_EQ(mpItem.GetHWInfo(), info); });
  EXPECT_TRUE(QrbTest::AnyContains(log,
                                   L"TObjectsList element was added as interface "
                                   L"'Mpd_ns::IMPObject' but read as 'Hwinfo_ns::IHWInfo'"));

  TObjectsList list(nullptr, L"parts");
  list.Add(hwItem);
  EXPECT_EQ(list.GetItem(0).GetHWInfo(), info);
  // Added as a hardware info, the item must still lead to the object's IQRBClass part, the same
  // link that makes the crossed reads above work.
  EXPECT_EQ(list.GetItem(0).GetQRBClass(), static_cast<IQRBClass*>(&part));
}
