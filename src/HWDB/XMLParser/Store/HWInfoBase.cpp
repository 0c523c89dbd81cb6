#include "HWDB/XMLParser/Store/HWInfoBase.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "HWDB/XMLParser/Store/HWDefinesIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/HWInfoRootIntf.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyAtPosition.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBUtil/InterfaceCast.h"
#include "QRBUtil/SyncObject.h"

namespace Bo_ns {
template class TBOVector<Hwinfo_ns::IHWInfo, 0, 0>;
template class TBaseObjectVector<Hwinfo_ns::IHWInfo>;
}  // namespace Bo_ns

namespace Hwinfo_ns {

namespace {
// Fitters are made and deleted on any thread.
std::atomic<std::uint32_t> liveCount{0};
}

THWInfo::THWInfo(Bo_ns::IBlockObject* parent, std::uint32_t id)
    : Bo_ns::IQRBClass(Bo_ns::SharedClassInfoOf(&Bo_ns::EmptyClassID)),
      Bo_ns::TBlockObject(parent, id, false, 0),
      Bo_ns::TQRBPropertyManager(parent) {
  ++liveCount;
}

THWInfo::~THWInfo() { --liveCount; }

std::uint32_t THWInfo::GetLiveCount() { return liveCount.load(); }

namespace {

struct TFieldKeyHash {
  using is_transparent = void;
  std::size_t operator()(const std::pair<std::wstring_view, const Bo_ns::ttyp*>& key) const {
    return std::hash<std::wstring_view>()(key.first) ^
           (std::hash<const void*>()(key.second) << 1);
  }
  std::size_t operator()(const std::pair<std::wstring, const Bo_ns::ttyp*>& key) const {
    return (*this)(std::pair<std::wstring_view, const Bo_ns::ttyp*>(key.first, key.second));
  }
};

struct TFieldKeyEqual {
  using is_transparent = void;
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const {
    return std::wstring_view(a.first) == std::wstring_view(b.first) && a.second == b.second;
  }
};

// Every thread that makes database objects shares the made descriptions.
struct TFieldDescriptions {
  std::mutex lock;
  std::unordered_map<std::pair<std::wstring, const Bo_ns::ttyp*>, Bo_ns::TQRBPropertyInfoTypesEx,
                     TFieldKeyHash, TFieldKeyEqual>
      made;
};

TFieldDescriptions& FieldDescriptions() {
  static TFieldDescriptions* descriptions = new TFieldDescriptions;
  return *descriptions;
}

}  // namespace

Bo_ns::TQRBPropertyInfoTypesEx PlainFieldDescription(const wchar_t* name, Bo_ns::ttyp* type) {
  TFieldDescriptions& descriptions = FieldDescriptions();
  std::lock_guard<std::mutex> guard(descriptions.lock);
  const std::pair<std::wstring_view, const Bo_ns::ttyp*> key(name ? name : L"", type);
  auto it = descriptions.made.find(key);
  if (it == descriptions.made.end())
    it = descriptions.made
             .emplace(std::piecewise_construct,
                      std::forward_as_tuple(std::wstring(key.first), type),
                      std::forward_as_tuple(name, type, &Bo_ns::tstorValue, &Bo_ns::taccReadWrite,
                                            &Bo_ns::tpresPlain))
             .first;
  return it->second;
}

Bo_ns::IQRBProperty* THWInfo::AddNewPlainField(const wchar_t* name, Bo_ns::ttyp* type) {
  SetGroupNumber(Bo_ns::PROP_GROUP_FIXED_NAME, Bo_ns::PROP_GROUP_FIXED);
  Bo_ns::TQRBPropertyInfoTypesEx description = PlainFieldDescription(name, type);
  return CreateProperty(description, Bo_ns::PROP_GROUP_FIXED, false);
}

THWPlainFields::THWPlainFields(std::initializer_list<TField> fields)
    : THWPlainFields(fields.begin(), fields.size()) {}

namespace {

// A text type's value objects take their default, maximum length, options and filter from its
// parameters; the held text starts as a value object of the type does.
using TTextStart = THWPlainFields::TTextStart;

// The integer types a held field keeps as its value part.
bool IsHeldNumber(std::uint16_t code) {
  return code == Bo_ns::VT_I2 || code == Bo_ns::VT_I4 ||
         (code >= Bo_ns::VT_I1 && code <= Bo_ns::VT_UI4);
}

THWPlainFields::TForm FormOf(const Bo_ns::ttyp* type, bool& holdable, TTextStart& start) {
  THWPlainFields::TForm form;
  form.code = type ? type->GetTypeCode() : 0;
  const Bo_ns::TQRBClassInfo* info = type ? type->GetClassInfo() : nullptr;
  const bool number = IsHeldNumber(form.code);
  form.text = form.code == Bo_ns::VT_USERDEFINED && info && info->GetClassID() &&
              *info->GetClassID() == Bo_ns::ClassID_TBVarString2;
  if (form.text) {
    const int count = info->GetParamCount();
    form.maxLength = count >= 2 ? static_cast<std::uint16_t>(std::clamp<std::int64_t>(
                                      info->GetParam(1).ToInt32(), 0, 0xFFFF))
                                : Bo_ns::TBVarString2::kDefaultMaxLength;
    form.options = count >= 3 ? info->GetParam(2).ToUInt16() : 0;
    if (count >= 4)
      start.filter = static_cast<const Bo_ns::TCharFilter*>(info->GetParam(3).GetPointer());
    if (count >= 1) start.text = info->GetParam(0).GetText();
  }
  if (number) form.defaultRaw = type->GetDefault().GetRawValue();
  // A number with a converter streams in another width.
  if (!(number || form.text) || (type && type->GetConverter())) holdable = false;
  return form;
}

// A description of a class's table: a plain value as above, or a bit-field word of the object
// that streams as a number of its width and is read back by no callback.
THWPlainFields::TForm FormOf(const Bo_ns::TQRBSharedDescription& shared, bool& holdable,
                             TTextStart& start) {
  const Bo_ns::TQRBPropertyInfoTypesEx& description = shared.description;
  const Bo_ns::tstor* storage = description.GetStorage();
  const Bo_ns::tacc* access = description.GetAccess();
  Bo_ns::ttyp* type = description.GetType();
  if (!storage || !type || (access && (access->HasGetter() || access->GetAfter().function))) {
    holdable = false;
    return {};
  }
  const std::uint8_t kind = storage->GetKind();
  if (kind == Bo_ns::TSTOR_VALUE) return FormOf(type, holdable, start);
  THWPlainFields::TForm form;
  form.code = type->GetTypeCode();
  if ((kind != Bo_ns::TSTOR_BITS8 && kind != Bo_ns::TSTOR_BITS16 &&
       kind != Bo_ns::TSTOR_BITS32) ||
      !IsHeldNumber(form.code) || type->GetConverter() || !storage->GetBase() || !shared.origin) {
    holdable = false;
    return form;
  }
  form.wordBytes = static_cast<std::uint8_t>(storage->GetWordBits() / 8);
  form.wordAt = static_cast<const char*>(storage->GetBase()) -
                reinterpret_cast<const char*>(shared.origin);
  return form;
}

}  // namespace

THWPlainFields::THWPlainFields(const TField* fields, std::size_t count) {
  descriptions_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    descriptions_.push_back({PlainFieldDescription(fields[i].name, fields[i].type), nullptr});
    TTextStart start;
    AddForm(FormOf(fields[i].type, holdable_, start), start);
  }
  names_.reserve(descriptions_.size());
  for (const Bo_ns::TQRBSharedDescription& shared : descriptions_)
    names_.push_back(shared.description.GetName().c_str());
  namesDistinct_ = Bo_ns::NamesDistinct(names_.data(), names_.size());
}

THWPlainFields::THWPlainFields(const Bo_ns::TQRBClassDescriptions& table) : ofClass_(true) {
  if (!table.SharedWhole()) {
    holdable_ = false;
    return;
  }
  descriptions_.reserve(table.Shared().size());
  for (const Bo_ns::TQRBSharedDescription& shared : table.Shared()) descriptions_.push_back(shared);
  for (const Bo_ns::TQRBSharedDescription& shared : descriptions_) {
    TTextStart start;
    AddForm(FormOf(shared, holdable_, start), start);
  }
  names_ = table.Names();
  namesDistinct_ = Bo_ns::NamesDistinct(names_.data(), names_.size());
}

void THWPlainFields::AddForm(const TForm& form, const TTextStart& start) {
  forms_.push_back(form);
  if (form.text)
    emptyTexts_.emplace_back(nullptr, form.maxLength, start.text, form.options, start.filter);
}

void THWInfo::AddSharedFields(const THWPlainFields& fields) {
  if (fields.Size() != 0)
    AddSharedProperties(&fields.Shared(0), static_cast<std::uint32_t>(fields.Size()),
                        Bo_ns::PROP_GROUP_FIXED_NAME, fields.NamesDistinct());
}

void THWInfo::AddPlainFields(const THWPlainFields& fields) {
  SetGroupNumber(Bo_ns::PROP_GROUP_FIXED_NAME, Bo_ns::PROP_GROUP_FIXED);
  for (std::size_t i = 0; i < fields.Size(); ++i)
    InsertProperty(Bo_ns::PROP_GROUP_FIXED, new Bo_ns::TQRBMProperty(this, fields.Shared(i)));
}

Bo_ns::IQRBProperty* THWInfo::FieldAt(std::uint32_t position, const wchar_t* name) {
  return Bo_ns::PropertyAtOrByName(*this, position, name);
}

void THWInfo::FieldsInOrder(std::size_t first, const wchar_t* const* names, std::size_t count,
                            Bo_ns::IQRBProperty** fields) {
  FindFields(first, nullptr, names, count, fields);
}

void THWInfo::FindFields(std::size_t first, const std::uint32_t* positions,
                         const wchar_t* const* names, std::size_t count,
                         Bo_ns::IQRBProperty** fields) {
  {
    Bo_ns::TQRBPropertyManager::TLock lock(*this, false, "THWInfo::FieldsInOrder");
    for (std::size_t i = 0; i < count; ++i)
      fields[i] = Bo_ns::PropertyAtIfNamed(
          *this, positions ? positions[i] : static_cast<std::uint32_t>(first + i), names[i]);
  }
  for (std::size_t i = 0; i < count; ++i)
    if (!fields[i]) fields[i] = GetProperty(names[i], false);
}

void THWInfo::StreamFields(Bo_ns::TBlockFilter* filter, const wchar_t* const* names,
                           std::size_t count, bool skipMissing) {
  StreamFound(filter, nullptr, names, count, skipMissing);
}

void THWInfo::StreamFieldsAt(Bo_ns::TBlockFilter* filter, const std::uint32_t* positions,
                             const wchar_t* const* names, std::size_t count, bool skipMissing) {
  StreamFound(filter, positions, names, count, skipMissing);
}

void THWInfo::StreamFound(Bo_ns::TBlockFilter* filter, const std::uint32_t* positions,
                          const wchar_t* const* names, std::size_t count, bool skipMissing) {
  constexpr std::size_t kBatch = 32;
  Bo_ns::IQRBProperty* found[kBatch];
  for (std::size_t first = 0; first < count; first += kBatch) {
    const std::size_t batch = std::min(kBatch, count - first);
    FindFields(first, positions ? positions + first : nullptr, names + first, batch, found);
    for (std::size_t i = 0; i < batch; ++i)
      if (found[i] || !skipMissing) filter->DoIOProperty(found[i]);
  }
}

void THWInfo::StreamPlainFields(Bo_ns::TBlockFilter* filter, const THWPlainFields& fields) {
  StreamFields(filter, fields.Names(), fields.Size(), false);
}

// ---- THWFieldValues

namespace {

// A value streamed as its property streams it (DoIONumberProperty, DoIOObjectProperty): by its
// shared upper-case name, once in a run under the address of the place that holds it. The held
// values are not property caches of their own, which would cost each object 16 bytes a field
// and the load several per cent; the widths are those DoIONumberProperty gives a type without
// converter, the only ones held.
template <typename Op>
void StreamOnce(Bo_ns::TBlockFilter* filter, const void* key, Op op) {
  Bo_ns::TStreamedKeys* keys = filter->GetStreamedKeys();
  if (keys && keys->Contains(key)) return;
  op();
  if (keys) keys->Add(key);
}

// A number in the width of its type, in its value part's low bytes, as a property streams it:
// a read fills only those, and an unsigned 8- or 16-bit value read is held zero-extended.
template <typename T>
void StreamNumber(Bo_ns::TBlockFilter* filter, const wchar_t* name, std::uint64_t& held) {
  using U = std::make_unsigned_t<T>;
  T value = static_cast<T>(static_cast<U>(held));
  if constexpr (std::is_same_v<T, std::uint8_t>) filter->DoIOUInt8(name, &value);
  else if constexpr (std::is_same_v<T, std::int8_t>) filter->DoIOInt8(name, &value);
  else if constexpr (std::is_same_v<T, std::uint16_t>) filter->DoIOUInt16(name, &value);
  else if constexpr (std::is_same_v<T, std::int16_t>) filter->DoIOInt16(name, &value);
  else if constexpr (std::is_same_v<T, std::int32_t>) filter->DoIOInt32(name, &value);
  else filter->DoIOUInt32(name, &value);
  if (filter->GetDirection() != Bo_ns::BF_DIR_READ) return;
  constexpr std::uint64_t low = std::numeric_limits<U>::max();
  held = (held & ~low) | static_cast<U>(value);
  if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::uint16_t>) held &= low;
}

}  // namespace

THWFieldValues::THWFieldValues(Bo_ns::IBlockObject* owner, const THWPlainFields& fields)
    : fields_(&fields), numbers_(fields.Size(), 0), texts_(fields.EmptyTexts()) {
  std::uint32_t next = 0;
  for (std::size_t i = 0; i < fields.Size(); ++i)
    numbers_[i] = fields.Form(i).text ? next++ : fields.Form(i).defaultRaw;
  for (Bo_ns::TBVarString2& text : texts_) text.SetOwner(owner);
}

void THWFieldValues::Stream(Bo_ns::TBlockFilter* filter, Bo_ns::IQRBPropertyManager* words,
                            const std::uint32_t* positions, std::size_t count) {
  const wchar_t* const* names = fields_->Names();
  const std::size_t n = positions ? count : fields_->Size();
  for (std::size_t at = 0; at < n; ++at) {
    const std::size_t i = positions ? positions[at] : at;
    if (i >= fields_->Size()) continue;
    const THWPlainFields::TForm& form = fields_->Form(i);
    const wchar_t* name = names[i];
    if (form.wordBytes) {
      // The whole word under the name of the first of its fields streamed, as a bit-field
      // property streams it.
      void* word = reinterpret_cast<char*>(words) + form.wordAt;
      StreamOnce(filter, word, [&] {
        if (form.wordBytes == 1) filter->DoIOUInt8(name, static_cast<std::uint8_t*>(word));
        else if (form.wordBytes == 2) filter->DoIOUInt16(name, static_cast<std::uint16_t*>(word));
        else filter->DoIOUInt32(name, static_cast<std::uint32_t*>(word));
      });
      continue;
    }
    if (form.text) {
      Bo_ns::TBVarString2& text = texts_[numbers_[i]];
      const void* key = static_cast<Bo_ns::IQRBClass*>(&text);
      StreamOnce(filter, key, [&] { filter->DoIOValue(name, &text, key); });
      continue;
    }
    std::uint64_t& held = numbers_[i];
    StreamOnce(filter, &held, [&] {
      switch (form.code) {
        case Bo_ns::VT_UI1: StreamNumber<std::uint8_t>(filter, name, held); break;
        case Bo_ns::VT_I1: StreamNumber<std::int8_t>(filter, name, held); break;
        case Bo_ns::VT_UI2: StreamNumber<std::uint16_t>(filter, name, held); break;
        case Bo_ns::VT_I2: StreamNumber<std::int16_t>(filter, name, held); break;
        case Bo_ns::VT_I4: StreamNumber<std::int32_t>(filter, name, held); break;
        default: StreamNumber<std::uint32_t>(filter, name, held); break;
      }
    });
  }
}

void THWFieldValues::Fill(THWInfo& table) {
  const wchar_t* const* names = fields_->Names();
  for (std::size_t i = 0; i < fields_->Size(); ++i) {
    // A word's properties read the object's word itself.
    if (fields_->Form(i).wordBytes) continue;
    Bo_ns::IQRBProperty* property = table.FieldAt(static_cast<std::uint32_t>(i), names[i]);
    if (!property) continue;
    Bo_ns::TQRBPropertyData& cached = property->GetCachedValue();
    if (Bo_ns::TBVarString2* text = Text(i)) {
      if (Bo_ns::IQRBClass* object = cached.GetObject()) object->Assign(text);
    } else {
      cached.SetRawValue(numbers_[i]);
    }
  }
}

Bo_ns::TBVarString2* THWFieldValues::Text(std::size_t position) {
  return position < numbers_.size() && fields_->Form(position).text
             ? &texts_[numbers_[position]]
             : nullptr;
}

std::uint32_t THWFieldValues::Number(std::size_t position) const {
  if (position >= numbers_.size() || !HoldsNumber(position)) return 0;
  // Converted as the property's cache of the type converts it.
  Bo_ns::TQRBPropertyData value;
  value.SetType(fields_->Form(position).code);
  value.SetRawValue(numbers_[position]);
  return value.ToUInt32();
}

void THWFieldValues::SetNumber(std::size_t position, const Bo_ns::TQRBPropertyData& value) {
  if (position >= numbers_.size() || !HoldsNumber(position)) return;
  numbers_[position] = Bo_ns::CacheBits(fields_->Form(position).code, value);
}

// ---- THWFieldsInfo

THWFieldsInfo::THWFieldsInfo(Bo_ns::IBlockObject* parent, std::uint32_t id,
                             const THWPlainFields& fields)
    : THWInfo(parent, id), values_(this, fields), holding_(fields.Holdable()) {
  if (!holding_) {
    AddPlainFields(fields);
    return;
  }
  HeldFieldsTable().AddOnDemandTo(*this, this);
}

THWFieldsInfo::THWFieldsInfo(Bo_ns::IBlockObject* parent, std::uint32_t id)
    : THWInfo(parent, id), values_(this, NoFields()), holding_(false) {}

THWFieldsInfo::~THWFieldsInfo() { DropOnDemand(); }

const THWPlainFields& THWFieldsInfo::NoFields() {
  static const THWPlainFields none(nullptr, 0);
  return none;
}

bool THWFieldsInfo::HoldFields(const THWPlainFields& fields) {
  if (holding_ || !fields.Holdable() || fields.Size() == 0 || GetPropertyCount() != 0)
    return false;
  values_ = THWFieldValues(this, fields);
  holding_ = true;
  HeldFieldsTable().AddOnDemandTo(*this, this);
  return true;
}

void THWFieldsInfo::RegisterHeldFields(const THWPlainFields& fields) {
  if (fields.OfClass()) AddSharedFields(fields);
  else AddPlainFields(fields);
}

void THWFieldsInfo::MakeTable(Bo_ns::TQRBPropertyManager& table) {
  auto& self = static_cast<THWFieldsInfo&>(table);
  self.RegisterHeldFields(self.values_.Fields());
  self.values_.Fill(self);
}

// One waiting table for every class: the object registers its own fields when it is made.
const Bo_ns::TQRBClassDescriptions& THWFieldsInfo::HeldFieldsTable() {
  static const Bo_ns::TQRBClassDescriptions table(&THWFieldsInfo::MakeTable);
  return table;
}

void THWFieldsInfo::StreamOwnFields(Bo_ns::TBlockFilter* filter) {
  if (HoldsValues() && filter->StreamsPropertiesAsValues()) values_.Stream(filter, OwnTable());
  else StreamPlainFields(filter, values_.Fields());
}

void THWFieldsInfo::StreamOwnFieldsAt(Bo_ns::TBlockFilter* filter, const std::uint32_t* positions,
                                      const wchar_t* const* names, std::size_t count) {
  if (HoldsValues() && filter->StreamsPropertiesAsValues())
    values_.Stream(filter, OwnTable(), positions, count);
  else StreamFieldsAt(filter, positions, names, count, true);
}

// The held values are read and changed under the object's lock, which a read of the object
// and the making of its table take too.
std::wstring THWFieldsInfo::FieldText(std::size_t position) {
  if (HoldsValues()) {
    Qrbutil_ns::TBAutoLock lock(GetLockObject(), false, QRB_LOCK_SITE("THWFieldsInfo::FieldText"));
    // The table may have been made meanwhile: it holds the values then.
    if (HoldsValues()) {
      Bo_ns::TBVarString2* text = values_.Text(position);
      return text ? text->GetText() : std::wstring();
    }
  }
  const THWPlainFields& fields = values_.Fields();
  return position < fields.Size() ? GetPropertyText(fields.Names()[position], nullptr, L"")
                                  : std::wstring();
}

std::uint32_t THWFieldsInfo::FieldNumber(std::size_t position) {
  if (HoldsValues()) {
    Qrbutil_ns::TBAutoLock lock(GetLockObject(), false,
                                QRB_LOCK_SITE("THWFieldsInfo::FieldNumber"));
    if (HoldsValues() && values_.HoldsNumber(position)) return values_.Number(position);
  }
  const THWPlainFields& fields = values_.Fields();
  return position < fields.Size() ? GetPropertyUInt32(fields.Names()[position]) : 0;
}

bool THWFieldsInfo::SetHeldNumber(std::size_t position, const Bo_ns::TQRBPropertyData& value) {
  if (!HoldsValues() || !values_.HoldsNumber(position)) return false;
  Qrbutil_ns::TBAutoLock lock(GetLockObject(), true, QRB_LOCK_SITE("THWFieldsInfo::SetFieldNumber"));
  if (!HoldsValues()) return false;
  values_.SetNumber(position, value);
  return true;
}

void THWFieldsInfo::SetFieldNumber(std::size_t position, std::uint32_t value) {
  const THWPlainFields& fields = values_.Fields();
  if (!SetHeldNumber(position, Bo_ns::TQRBPropertyData(value)) && position < fields.Size())
    SetPropertyUInt32(fields.Names()[position], value);
}

void THWFieldsInfo::SetFieldNumber(std::size_t position, std::int32_t value) {
  const THWPlainFields& fields = values_.Fields();
  if (!SetHeldNumber(position, Bo_ns::TQRBPropertyData(value)) && position < fields.Size())
    SetPropertyInt32(fields.Names()[position], value);
}

std::wstring THWInfo::GetClassName() {
  const wchar_t* name = GetQualifiedClassName();
  return name ? name : L"";
}

std::wstring THWInfo::GetText(const std::wstring& key) {
  IHWInfoDB* db = GetHWDB();
  return db ? db->GetText(Platform::ToUpper(key)) : key;
}

TConstValue THWInfo::GetDefineByID(std::uint32_t id) {
  IHWInfoRoot* root = GetDSRoot();
  return root ? root->GetDefineValueByID(id) : TConstValue();
}

TConstValue THWInfo::GetDefineByName(const std::wstring& name) {
  IHWInfoDB* db = GetHWDB();
  const std::wstring upper = Platform::ToUpper(name);
  return GetDefineByID(db ? db->GetStringHash(upper) : HWNameID(upper));
}

std::int32_t THWInfo::GetDefineValue(const std::wstring& name) {
  return GetDefineByName(name).Value;
}

TConstValue THWInfo::GetDefine(std::uint32_t id) { return GetDefineByID(id); }

bool THWInfo::FindDefine(const std::wstring& name) {
  IHWInfoRoot* root = GetDSRoot();
  return root && root->FindDefine(name);
}

std::wstring THWInfo::GetDefineName(const std::wstring& nameSpace, std::uint32_t value) {
  IHWInfoRoot* root = GetDSRoot();
  IHWDefines* defines = root ? root->GetDefines() : nullptr;
  return defines ? defines->GetValueName(nameSpace, value) : L"ID_UNDEFINED";
}

IHWInfoDB* THWInfo::GetHWDB() { return GetHWInfoDB(); }

void THWInfo::SetCachedRoot(IHWInfoRoot* root, Bo_ns::IBlockObject* rootObject) {
  cachedRoot_ = root;
  cachedRootObject_ = rootObject;
}

IHWInfoRoot* THWInfo::GetDSRoot() {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("THWInfo::GetDSRoot"));
  // A live object at the cached address may be another one made after the root went.
  if (cachedRoot_ && Bo_ns::IBlockObject::IsBlockObject(cachedRootObject_, "THWInfo::GetDSRoot") &&
      Qrbutil_ns::InterfaceCast<IHWInfoRoot>(cachedRootObject_) == cachedRoot_)
    return cachedRoot_;
  cachedRoot_ = nullptr;
  cachedRootObject_ = nullptr;
  for (Bo_ns::IBlockObject* p = GetParent(); p; p = p->GetParent()) {
    if (auto* root = Qrbutil_ns::InterfaceCast<IHWInfoRoot>(p)) {
      cachedRoot_ = root;
      cachedRootObject_ = p;
      return cachedRoot_;
    }
  }
  if (IHWInfoDB* db = GetHWDB()) {
    const std::uint32_t active = db->GetActiveDataSetID();
    cachedRoot_ = db->GetDataSet(active);
    cachedRootObject_ = cachedRoot_ ? BlockOf(cachedRoot_->GetHWInfo()) : nullptr;
  }
  return cachedRoot_;
}

// ---- THWDBObjectVector

THWDBObjectVector::THWDBObjectVector(const Bo_ns::TQRBClassID* elemClassID,
                                     Bo_ns::IBlockObject* parent, std::uint32_t id,
                                     const wchar_t* elemName, std::uint16_t options)
    : Bo_ns::TBaseObjectVector<IHWInfo>(elemClassID, parent, id, elemName, options) {}

Bo_ns::IBlockObject* THWDBObjectVector::CreateElem() {
  Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
  if (!broker || !broker->IsRegistered(ElemClassID)) return nullptr;
  return Bo_ns::TBaseObjectVector<IHWInfo>::CreateElem();
}

IHWInfo* THWDBObjectVector::InsertNewInfo(std::int32_t index) {
  return dynamic_cast<IHWInfo*>(InsertNew(index));
}

void THWDBObjectVector::FillObjectsList(Bo_ns::TObjectsList* list) {
  if (!list) return;
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("THWDBObjectVector::FillObjectsList"));
  for (Bo_ns::IBlockObject* element : Elements) {
    const std::wstring name = element->GetUniqueName();
    list->Add(Bo_ns::TListObject(dynamic_cast<IHWInfo*>(element),
                                 static_cast<std::int32_t>(element->GetID()), name.c_str(), 0));
  }
}

bool THWDBObjectVector::AddToObjectsList(Bo_ns::TObjectsList* list, std::uint32_t index) {
  if (!list) return false;
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("THWDBObjectVector::AddToObjectsList"));
  if (index >= Elements.size()) return false;
  Bo_ns::IBlockObject* element = Elements[index];
  const std::wstring name = element->GetUniqueName();
  list->Add(Bo_ns::TListObject(dynamic_cast<IHWInfo*>(element),
                               static_cast<std::int32_t>(element->GetID()), name.c_str(), 0));
  return true;
}

IHWInfo* THWDBObjectVector::GetInfoAt(std::uint32_t index) {
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("THWDBObjectVector::GetInfoAt"));
  return index < Elements.size() ? Qrbutil_ns::InterfaceCast<IHWInfo>(Elements[index]) : nullptr;
}

IHWInfo* THWDBObjectVector::GetInfoByID(std::uint32_t id) { return GetByID(id); }

}  // namespace Hwinfo_ns
