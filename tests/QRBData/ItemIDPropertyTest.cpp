// Item-ID references as property values: made by the class broker from the property's
// description, read, written, streamed, renumbered with their provider and undone, with one
// notification and one undo record per change.
#include <gtest/gtest.h>

#include <chrono>

#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UID.h"
#include "QRBData/UndoManager.h"
#include "support/ItemIDTestModel.h"
#include "support/LockHeldElsewhere.h"
#include "support/PropertyTestModel.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using namespace QrbTest;
using QrbTest::CallbackLog;

namespace {

// A root object with described properties; its block holds them, so that the undo history can
// restore it.
class PropertyHolder : public TBlockObject, public TQRBPropertyManager {
 public:
  // The default ID 1 is what the references later report as "UID_1".
  explicit PropertyHolder(std::uint32_t id = 1)
      : TBlockObject(nullptr, id, false, 0), TQRBPropertyManager(nullptr) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::PropertyHolder"; }
  // The properties are the whole content of the block, so the undo history and the binary filters
  // both reach the references by this one call.
  void DoIOObject(TBlockFilter* filter) override { filter->DoIOProperties(this); }
  IQRBUndoRecorder* GetUndoManager() override { return undo; }
  // Not owned, and null unless a test sets it; the tests without a history leave it that way.
  IQRBUndoRecorder* undo = nullptr;
};

struct PropertyModel {
  // Declared first, so the framework exists before the schema, project and users are made and is
  // taken down after them. Tests declare the model ahead of their holders for the same reason: the
  // properties point to its word, log and definitions.
  QrbTest::TFrameworkScope framework;
  TObjectIDSchema schema = MakeUserSchema(IDSCHEMA_SEQUENTIAL);
  TTestProject project;
  TQRBItemIDDef single{&schema, GetNoFilter()};
  TQRBItemIDBitsDef bits{&schema, GetNoFilter(), 1};  // bit i stands for user 1 + i
  TNumbered user3{3, &project, &schema};
  TNumbered user4{4, &project, &schema};
  std::uint32_t word = 0;
  CallbackLog log;

  // "User" holds one reference in the cache, "Members" a bit field in the word.
  void Describe(PropertyHolder& holder, const TQRBPropertyData& initial = TQRBPropertyData()) {
    // The initial value goes to "User" alone. "Members" takes all 32 bits of the model's word, so
    // two holders described from one model share that storage: a value set through one is seen by
    // the other.
    TQRBPropertyInfoTypesEx d[] = {
        {L"User", ttyp(&ClassID_TItemID, MakeItemIDParams(&project, &single, 0, initial)),
         &tstorValue, log.Access(), &tpresItemIDRefText},
        {L"Members", ttyp(&ClassID_TItemIDBits, MakeItemIDParams(&project, &bits)),
         tstor(&word, 0, 32), log.Access(), &tpresItemIDRefText}};
    holder.AddProperties(d, 2, PROP_GROUP_FIXED_NAME);
  }
};

// Looks the property up by its name in capitals, although it was described as "User". The result
// is null if there is no such property or its object is of another class.
TItemID* UserOf(PropertyHolder& holder) {
  return dynamic_cast<TItemID*>(holder.GetPropertyObject(L"USER"));
}
// Fetching the object also loads it from the word, so a test sees the current bits even after
// changing the word directly.
TItemIDBits* MembersOf(PropertyHolder& holder) {
  return dynamic_cast<TItemIDBits*>(holder.GetPropertyObject(L"MEMBERS"));
}

// A getter that delivers a reference's number and counts its calls.
struct NumberSource {
  std::uint32_t id;
  int calls = 0;
  // Self is the source that was registered together with the function. The value handed out is the
  // bare number, not a reference object; the property has to put it into its reference.
  static bool Get(void* self, TQRBPropertyData& out, const TQRBVarParam&) {
    auto* source = static_cast<NumberSource*>(self);
    ++source->calls;
    out = source->id;
    return true;
  }
};

}  // namespace

TEST(ItemIDProperty, BrokerMakesTheReferencesFromTheirDescriptions) {
  PropertyModel m;
  PropertyHolder holder;
  m.Describe(holder, TQRBPropertyData(std::uint32_t{4}));
  TItemID* user = UserOf(holder);
  TItemIDBits* members = MembersOf(holder);
  ASSERT_NE(user, nullptr);
  ASSERT_NE(members, nullptr);
  EXPECT_EQ(user->GetID(), 4u);  // the initial value of type parameter 3
  EXPECT_EQ(user->GetRegister(), &m.project);
  EXPECT_EQ(user->GetDefinition(), &m.single);
  // The reference knows the property that holds it, which is how its own changes can find their
  // way back to the storage.
  EXPECT_EQ(user->GetPropertyCache(), holder.GetProperty(L"USER", false));
  EXPECT_EQ(members->GetID(), 0u);
  EXPECT_EQ(user->GetOwner(), static_cast<IBlockObject*>(&holder));

  EXPECT_TRUE(user->SetOptions(5));
  // Options are kept as parameter 2 of the class description. Setting the same value again reports
  // false, as nothing changed.
  EXPECT_EQ(user->GetClassInfo()->GetParam(2).ToUInt32(), 5u);
  EXPECT_FALSE(user->SetOptions(5));

  TUID uid;
  ASSERT_NE(user->AsDataID(), nullptr);
  // A reference has no ID of its own to report: both give the path of the holder, whose ID is 1.
  EXPECT_TRUE(user->AsDataID()->GetUIDAsTUID(&uid));
  EXPECT_EQ(uid.GetAsName(), L"UID_1");
  EXPECT_TRUE(members->AsDataID()->GetUIDAsTUID(&uid));
  EXPECT_EQ(uid.GetAsName(), L"UID_1");
}

TEST(ItemIDProperty, TheFrameworkKnowsTheReferenceClassesAndNumberTypes) {
  PropertyModel m;
  TQRBClassBroker* broker = FindQRBClassBroker();
  ASSERT_NE(broker, nullptr);
  EXPECT_TRUE(broker->IsRegistered(&ClassID_TItemID));
  EXPECT_TRUE(broker->IsRegistered(&ClassID_TItemIDBits));
  EXPECT_NE(dynamic_cast<TQRBNativeTypeDef*>(broker->FindTypeDef(L"UINT")), nullptr);
  // A type made from an item-ID definition carries the definition for the broker's objects.
  ttyp type(m.single.AsTypeDef(), nullptr, nullptr);
  ASSERT_EQ(type.GetTypeCode(), VT_USERDEFINED);
  // The pointer is compared as the type-definition base of the object, since the address of a base
  // can differ from that of the whole object.
  EXPECT_EQ(type.GetClassInfo()->GetParam(1).GetPointer(),
            static_cast<void*>(m.single.AsTypeDef()));
}

TEST(ItemIDProperty, OldValuesAreTemporaryCopies) {
  PropertyModel m;
  PropertyHolder holder;
  m.Describe(holder);
  TQRBPropertyData value(static_cast<IQRBClass*>(UserOf(holder)));
  TQRBPropertyData kept;
  // The flag has to be set before Assign, since it decides how the object is taken over. With it
  // the reference becomes a separate copy marked temporary; the same Assign without it gives an
  // object that is not marked.
  kept.SetFlag(PD_FLAG_CLONE_OPTION, true);
  kept.Assign(value, true);
  auto* copy = dynamic_cast<TItemID*>(kept.GetObject());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, UserOf(holder));
  EXPECT_TRUE(copy->IsTemporary());
  TQRBPropertyData plain;
  plain.Assign(value, true);
  EXPECT_FALSE(dynamic_cast<TItemID*>(plain.GetObject())->IsTemporary());
}

TEST(ItemIDProperty, SetByNumberNotifiesOnceAndRecordsOneUndoStep) {
  PropertyModel m;
  PropertyHolder holder;
  TUndoManager undo(&holder);
  holder.undo = &undo;
  // The recorder is in place before the properties are described and changed.
  m.Describe(holder);
  struct Case {
    const wchar_t* name;
    std::uint32_t number;
    std::uint32_t id;
    std::uint32_t word;
  };
  const Case cases[] = {
      {L"USER", 3, 3, 0},
      {L"MEMBERS", 1u << 2, 1u << 2, 1u << 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Platform::ToUtf8(c.name));
    // Starts the counts again for each case. The log keeps its address, so the callbacks
    // registered in Describe still reach it.
    m.log = CallbackLog();
    undo.BeginEdit();
    EXPECT_EQ(holder.SetPropertyUInt32(c.name, c.number), 1);
    undo.EndEdit(L"Set");
    EXPECT_EQ(m.log.after, 1);
    EXPECT_EQ(m.log.before, 1);
    ASSERT_NE(undo.GetLastStep(), nullptr);
    EXPECT_EQ(static_cast<TUndoStep*>(undo.GetLastStep())->GetRecordCount(), 1);
    EXPECT_EQ(holder.GetPropertyUInt32(c.name), c.id);
    // The word stays 0 while "User" is set, because that reference lives in the property's cache;
    // setting "Members" to 1 << 2 changes the word itself.
    EXPECT_EQ(m.word, c.word);
  }
  EXPECT_EQ(holder.GetPropertyText(L"USER", nullptr, L""), m.user3.provider.GetIDText(nullptr));
  // Both properties show the same user: bit 2 counted from first ID 1 is user 3.
  EXPECT_EQ(holder.GetPropertyText(L"MEMBERS", nullptr, L""), m.user3.provider.GetIDText(nullptr));

  // Steps come back in reverse order, so the bit field, set last, is undone first. Both the word
  // and the reference object over it have to return to 0.
  undo.Undo();  // the bit field
  EXPECT_EQ(m.word, 0u);
  EXPECT_EQ(MembersOf(holder)->GetID(), 0u);
  undo.Undo();  // the single reference
  EXPECT_EQ(UserOf(holder)->GetID(), m.schema.noneID);
  EXPECT_EQ(holder.GetPropertyText(L"USER", nullptr, L"?"), L"");
}

TEST(ItemIDProperty, AFieldIsLoadedIntoItsReferenceWhenRead) {
  PropertyModel m;
  PropertyHolder holder;
  m.Describe(holder);
  // Writes the storage directly, without telling the property. Bit 3 is user 1 + 3 = 4.
  m.word = 1u << 3;
  EXPECT_EQ(MembersOf(holder)->GetID(), 1u << 3);
  std::uint32_t bit = 3;
  EXPECT_TRUE(MembersOf(holder)->TestBit(&bit));
  EXPECT_EQ(holder.GetPropertyText(L"MEMBERS", nullptr, L""), m.user4.provider.GetIDText(nullptr));
  // A change of the reference itself is written back into the field, once.
  m.log = CallbackLog();
  // Bit 2 joins bit 3, so the word goes from 8 to 12. Writing it back must not count as a second
  // change.
  bit = 2;
  MembersOf(holder)->SetBit(&bit);
  EXPECT_EQ(m.word, (1u << 3) | (1u << 2));
  EXPECT_EQ(m.log.after, 1);
}

TEST(ItemIDProperty, ReferencesFollowTheirRenumberedProviderOnce) {
  PropertyModel m;
  PropertyHolder holder;
  TUndoManager undo(&holder);
  holder.undo = &undo;
  m.Describe(holder);
  holder.SetPropertyUInt32(L"USER", 3);
  holder.SetPropertyUInt32(L"MEMBERS", 1u << 2);  // user 3
  // Drops the counts of the two assignments above, so what follows is due to the renumbering
  // alone.
  m.log = CallbackLog();
  undo.BeginEdit();
  // One change of the provider reaches both kinds of reference. The single one takes the number 6;
  // in the bit field user 3 is bit 2 and user 6 is bit 5, so 4 becomes 32.
  m.user3.provider.ChangeID(6);
  undo.EndEdit(L"Renumber");
  EXPECT_EQ(UserOf(holder)->GetID(), 6u);
  EXPECT_EQ(m.word, 1u << 5);  // user 6
  EXPECT_EQ(m.log.after, 2);   // one per reference
  EXPECT_EQ(static_cast<TUndoStep*>(undo.GetLastStep())->GetRecordCount(), 2);
  // The edit holds two records in one step, so a single undo brings both references back.
  undo.Undo();
  EXPECT_EQ(UserOf(holder)->GetID(), 3u);
  EXPECT_EQ(m.word, 1u << 2);
}

TEST(ItemIDProperty, ValuesStreamThroughTheBinaryFilter) {
  PropertyModel m;
  PropertyHolder written;
  m.Describe(written);
  written.SetPropertyUInt32(L"USER", 4);
  written.SetPropertyUInt32(L"MEMBERS", (1u << 2) | (1u << 3));
  Platform::MemoryStream stream;
  // A result below 999 counts as success here, for writing and reading alike.
  ASSERT_LT(TBinaryFilter32(&stream, 0, nullptr).Write(L"HLD", &written), 999);
  const std::uint32_t writtenWord = m.word;
  // Both holders use this word. Without clearing it, the reading side would show the right bits
  // even if the stream had delivered none.
  m.word = 0;
  PropertyHolder read;
  m.Describe(read);
  stream.SetPosition(0);
  ASSERT_LT(TBinaryFilter32(&stream, 0, nullptr).Read(L"HLD", &read), 999);
  EXPECT_EQ(UserOf(read)->GetID(), 4u);
  EXPECT_EQ(m.word, writtenWord);
  EXPECT_EQ(MembersOf(read)->GetID(), writtenWord);
}

TEST(ItemIDProperty, ABitFieldReadFromAStreamIsConvertedByItsSchema) {
  // Stands in for a version converter: older data numbered the items one lower.
  struct OneUp : TItemIDConverter {
    OneUp() : TItemIDConverter(3) {}
    // Shifts only while reading, and leaves the bits alone when writing or without a filter.
    // Converting in both directions would move a saved value by two places.
    std::uint32_t Convert(TBlockFilter* filter, IQRBClass*, const std::uint32_t* stored) override {
      return filter && filter->GetDirection() == BF_DIR_READ ? *stored << 1 : *stored;
    }
  } converter;
  PropertyModel m;
  // The schema points to the converter, which is declared before the model and so outlives it.
  m.schema.converter = &converter;
  PropertyHolder written;
  m.Describe(written);
  written.SetPropertyUInt32(L"MEMBERS", 1u << 2);
  Platform::MemoryStream stream;
  ASSERT_LT(TBinaryFilter32(&stream, 0, nullptr).Write(L"HLD", &written), 999);
  PropertyHolder read;
  m.Describe(read);
  stream.SetPosition(0);
  ASSERT_LT(TBinaryFilter32(&stream, 0, nullptr).Read(L"HLD", &read), 999);
  // Bit 2 was written and bit 3 arrives: 4 becomes 8, in the reference and in the word. A value
  // converted twice on its way in would give 16.
  EXPECT_EQ(MembersOf(read)->GetID(), 1u << 3);
  EXPECT_EQ(m.word, 1u << 3);
}

namespace {

// "Computed": a reference that the getter fills from the source; the model's log counts its
// announced changes.
IQRBProperty* AddGetterFilledReference(PropertyHolder& holder, PropertyModel& m,
                                       NumberSource& source) {
  // The property has no storage of its own, so its number comes from the getter. Source and model
  // are passed by address and have to outlive the holder. Only the callback after a change is
  // registered.
  TQRBPropertyInfoTypesEx d(
      L"Computed", ttyp(&ClassID_TItemID, MakeItemIDParams(&m.project, &m.single)), &tstorNone,
      tacc(TQRBGetter{&NumberSource::Get, &source}, TQRBVarParam(), {}, TQRBVarParam(), {},
           TQRBChangeCallback{&CallbackLog::After, &m.log}),
      &tpresItemIDRefText);
  return holder.AddProperty(d, PROP_GROUP_FIXED_NAME);
}

}  // namespace

TEST(ItemIDProperty, AGetterDeliversTheNumberOfAReferenceWithoutReenteringItself) {
  NumberSource source{3};
  PropertyModel m;
  PropertyHolder holder;
  ASSERT_NE(AddGetterFilledReference(holder, m, source), nullptr);
  EXPECT_EQ(holder.GetPropertyUInt32(L"COMPUTED"), 3u);
  // Putting the number into the reference is a change and is announced, and the announcement reads
  // the property again. That inner read must not call the getter a second time.
  EXPECT_EQ(source.calls, 1);
  EXPECT_EQ(m.log.after, 1);
  EXPECT_EQ(holder.GetPropertyText(L"COMPUTED", nullptr, L""), m.user3.provider.GetIDText(nullptr));
}

// The reference a getter fills announces each new number while the reader holds the property
// lock, and the announcement reads the old value back as a copy under that lock alone: waiting
// there for the object's lock, it would wait for an edit that holds the object's lock and waits
// for the property lock.
TEST(ItemIDProperty, AGetterHandsANewNumberToItsReferenceWithoutWaitingForTheObjectsLock) {
  NumberSource source{3};
  PropertyModel m;
  PropertyHolder holder;
  ASSERT_NE(AddGetterFilledReference(holder, m, source), nullptr);
  // The reference goes from none to 3 in the first round and from 3 to 4 in the second, so both
  // reads bring a new number and both announce it.
  for (std::uint32_t id : {3u, 4u}) {
    source.id = id;
    std::uint32_t read = 0;
    // The read runs while the holder's own lock is held elsewhere, and has five seconds to finish.
    // A read that waits for that lock fails here.
    EXPECT_TRUE(QrbTest::FinishesWhileHeldElsewhere(
        holder.GetLockObject(), [&] { read = holder.GetPropertyUInt32(L"COMPUTED"); },
        std::chrono::seconds(5)))
        << id;
    EXPECT_EQ(read, id);
  }
  // Each new number was announced once, with the old value read back.
  EXPECT_EQ(m.log.after, 2);
  EXPECT_EQ(holder.GetPropertyText(L"COMPUTED", nullptr, L""), m.user4.provider.GetIDText(nullptr));
}

TEST(ItemIDProperty, ProviderObjectTextPresentation) {
  PropertyModel m;
  std::wstring text;
  TQRBPropertyData provider(static_cast<IQRBClass*>(&m.user3.provider));
  EXPECT_TRUE(tpresProviderObjectText.FormatValue(nullptr, provider, text));
  EXPECT_EQ(text, m.user3.provider.GetDebugText());
  // An object without class information is not a provider. The presentation still reports success
  // and gives its fixed fallback text.
  IQRBClass plain(static_cast<TQRBClassInfo*>(nullptr));
  EXPECT_TRUE(tpresProviderObjectText.FormatValue(nullptr, TQRBPropertyData(&plain), text));
  EXPECT_EQ(text, L"ProviderObjectText:Unknown");
}

TEST(ItemIDProperty, ASaveReadsFirstOnlyTheReferencesThatAGetterOrABitFieldFills) {
  NumberSource source{4};
  PropertyModel m;
  PropertyHolder written;
  m.Describe(written);
  const ttyp reference(&ClassID_TItemID, MakeItemIDParams(&m.project, &m.single));
  // Unlike the reference made by the helper above, this one has storage beside its getter, and
  // "Count" is a plain number without an object behind it.
  TQRBPropertyInfoTypesEx d[] = {
      {L"Computed", reference, &tstorValue,
       tacc(TQRBGetter{&NumberSource::Get, &source}, TQRBVarParam(), {}, TQRBVarParam()),
       &tpresItemIDRefText},
      {L"Count", &ttypUInt32, &tstorValue, &taccReadWrite, &tpresPlain}};
  written.AddProperties(d, 2, PROP_GROUP_FIXED_NAME);
  // "User" keeps its value in the reference itself, so a save need not read it first. "Members"
  // can be behind its word and "Computed" behind its getter, so these two must be read; "Count"
  // has no object to refresh.
  EXPECT_FALSE(written.GetProperty(L"USER", false)->ReadRefreshesValueObject());
  EXPECT_TRUE(written.GetProperty(L"MEMBERS", false)->ReadRefreshesValueObject());
  EXPECT_TRUE(written.GetProperty(L"COMPUTED", false)->ReadRefreshesValueObject());
  EXPECT_FALSE(written.GetProperty(L"COUNT", false)->ReadRefreshesValueObject());

  // The getter's number reaches the stream only through the read before it.
  written.SetPropertyUInt32(L"USER", 3);
  m.word = 1u << 3;  // behind the property's back
  // Forgets the getter calls made so far, so the check after the save counts only what the save
  // caused.
  source.calls = 0;
  Platform::MemoryStream stream;
  ASSERT_LT(TBinaryFilter32(&stream, 0, nullptr).Write(L"HLD", &written), 999);
  EXPECT_GE(source.calls, 1);

  const std::uint32_t writtenWord = m.word;
  m.word = 0;
  PropertyHolder read;
  m.Describe(read);
  // The reading side describes "Computed" under the same name but without a getter, so the 4
  // checked at the end can have come only from the stream.
  TQRBPropertyInfoTypesEx plain[] = {
      {L"Computed", reference, &tstorValue, &taccReadWrite, &tpresItemIDRefText},
      {L"Count", &ttypUInt32, &tstorValue, &taccReadWrite, &tpresPlain}};
  read.AddProperties(plain, 2, PROP_GROUP_FIXED_NAME);
  stream.SetPosition(0);
  ASSERT_LT(TBinaryFilter32(&stream, 0, nullptr).Read(L"HLD", &read), 999);
  EXPECT_EQ(UserOf(read)->GetID(), 3u);
  EXPECT_EQ(m.word, writtenWord);
  EXPECT_EQ(read.GetPropertyUInt32(L"COMPUTED"), 4u);
}
