/*
 * Builds property descriptions out of a type (ttyp), a storage place (tstor), an access (tacc) and
 * a presentation (tpres), and keeps one process-wide pool of the parts that equal descriptions can
 * share. A description either owns a copy of a part or points to a part of the caller; ownership_
 * records which, and shared_ marks owned parts that live in the pool and must not be deleted.
 * Bound methods go into the pool without their object, which stays in the private tacc, so a
 * prototype can be bound again to another object or viewed at a byte offset. The pool is guarded
 * by one lock and its entries stay for good. The globals at the end are the ready-made parts that
 * descriptions refer to by pointer.
 */
#include "QRBData/PropertyDescription.h"

#include <atomic>
#include <cstring>
#include <cwchar>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockValue.h"
#include "QRBData/CharFilter.h"
#include "QRBData/ExpressionEvaluator.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/Password.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/VarStringDef.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"

namespace Bo_ns {

namespace {

// A decimal number with an optional sign, or a hexadecimal one after "0x", that fits in 64 bits:
// its low 32 bits, as an expression evaluator answers for a number.
bool PropertyDescriptionPlainInteger(const std::wstring& text, std::int32_t& value) {
  std::size_t at = 0;
  // The index moves past either sign, but only a minus makes the number negative. A text without a
  // sign leaves it at 0.
  const bool negative = !text.empty() && (text[0] == L'-' || text[0] == L'+') && text[at++] == L'-';
  unsigned base = 10;
  // At least one character must follow the prefix. A bare "0x" is therefore read as decimal and
  // fails at the x.
  if (text.size() > at + 2 && text[at] == L'0' && (text[at + 1] == L'x' || text[at + 1] == L'X')) {
    base = 16;
    at += 2;
  }
  // The length limit replaces an overflow check: 16 hexadecimal digits fill 64 bits exactly, and
  // 18 decimal digits stay below 10^18. Leading zeros count towards the limit. Nothing but a sign
  // or an empty text fails here too, and value is left as it was.
  if (at >= text.size() || text.size() - at > (base == 16 ? 16u : 18u)) return false;
  std::uint64_t number = 0;
  for (; at < text.size(); ++at) {
    const wchar_t c = text[at];
    unsigned digit = 0;
    if (c >= L'0' && c <= L'9') digit = static_cast<unsigned>(c - L'0');
    else if (base == 16 && c >= L'a' && c <= L'f') digit = static_cast<unsigned>(c - L'a' + 10);
    else if (base == 16 && c >= L'A' && c <= L'F') digit = static_cast<unsigned>(c - L'A' + 10);
    else return false;
    number = number * base + digit;
  }
  // Two's complement negation in unsigned arithmetic, which cannot overflow. "-1" becomes 64 one
  // bits, whose low 32 bits read back as -1.
  if (negative) number = ~number + 1;
  // Higher bits are dropped, not reported: "0x1FFFFFFFF" gives 0xFFFFFFFF, which is -1.
  value = static_cast<std::int32_t>(static_cast<std::uint32_t>(number));
  return true;
}

// Atomic because descriptions may be made and freed on several threads. Views are left out of the
// count.
std::atomic<unsigned> descriptionCount{0};
// Held but not owned: nothing here deletes it, so whoever installs an evaluator must keep it alive
// until it is replaced.
IQRBExpressionEvaluator* expressionEvaluator = nullptr;

// Only the type code is set. The value bytes keep their initial zero, which reads as 0 or 0.0 for
// the number types.
TQRBPropertyData ZeroOfType(std::uint16_t type) {
  TQRBPropertyData data;
  data.SetType(type);
  return data;
}

// Works on its own copy of the value and relabels it. The value bytes are not converted.
TQRBPropertyData WithType(TQRBPropertyData data, std::uint16_t type) {
  data.SetType(type);
  return data;
}

}  // namespace

// Hands back the evaluator that was installed before, so that a caller can restore it later. Null
// uninstalls.
IQRBExpressionEvaluator* SetExpressionEvaluator(IQRBExpressionEvaluator* evaluator) {
  IQRBExpressionEvaluator* old = expressionEvaluator;
  expressionEvaluator = evaluator;
  return old;
}

IQRBExpressionEvaluator* GetExpressionEvaluator() { return expressionEvaluator; }

// Answers any expression through the integer evaluation. When that fails, result keeps what it
// held.
bool IQRBExpressionEvaluator::Evaluate(const std::wstring& expression, IBlockObject* context,
                                       TQRBPropertyData& result) {
  std::int32_t value = 0;
  if (!EvaluateInt(expression, context, value)) return false;
  result = value;
  return true;
}

// ---- ttyp ------------------------------------------------------------------------------------

ttyp::ttyp(const Platform::Guid* classID, const TQRBVarParam& typeParams)
    : classInfo_(new TQRBClassInfo(classID, typeParams)),
      typeCode_(VT_USERDEFINED),
      flags_(TTYP_CLASSINFO_CREATED | TTYP_CLASSINFO_OWNED) {}

// The default gets the type code itself with zero bytes. rangeFlag_ is not set here, unlike in the
// constructors that take limits, so the maximum alone does not make this a ranged type.
ttyp::ttyp(std::uint16_t typeCode)
    : default_(ZeroOfType(typeCode)), maximum_(0xFFFFFFFFu), typeCode_(typeCode) {}

// In the constructors with limits the default is built from the C++ type of the argument, not from
// typeCode, so the two can differ: ttypBool pairs VT_BOOL with an unsigned byte default. The
// limits are kept as 32-bit patterns whatever the width.
ttyp::ttyp(std::uint16_t typeCode, std::uint32_t defaultValue, std::uint32_t minimum,
           std::uint32_t maximum)
    : default_(defaultValue),
      minimum_(minimum),
      maximum_(maximum),
      typeCode_(typeCode),
      rangeFlag_(1) {}
// Signed limits keep their bit pattern: a minimum of -1 is stored as 0xFFFFFFFF. A reader must use
// the type code to know whether to read them back as signed.
ttyp::ttyp(std::uint16_t typeCode, std::int32_t defaultValue, std::int32_t minimum,
           std::int32_t maximum)
    : default_(defaultValue),
      minimum_(static_cast<std::uint32_t>(minimum)),
      maximum_(static_cast<std::uint32_t>(maximum)),
      typeCode_(typeCode),
      rangeFlag_(1) {}
ttyp::ttyp(std::uint16_t typeCode, std::uint16_t defaultValue, std::uint16_t minimum,
           std::uint16_t maximum)
    : default_(defaultValue),
      minimum_(minimum),
      maximum_(maximum),
      typeCode_(typeCode),
      rangeFlag_(1) {}
// Widened with the sign before the bits are stored: -32768 becomes 0xFFFF8000, not 0x8000, so
// reading it back as a signed 32-bit number gives -32768 again.
ttyp::ttyp(std::uint16_t typeCode, std::int16_t defaultValue, std::int16_t minimum,
           std::int16_t maximum)
    : default_(defaultValue),
      minimum_(static_cast<std::uint32_t>(static_cast<std::int32_t>(minimum))),
      maximum_(static_cast<std::uint32_t>(static_cast<std::int32_t>(maximum))),
      typeCode_(typeCode),
      rangeFlag_(1) {}
ttyp::ttyp(std::uint16_t typeCode, std::uint8_t defaultValue, std::uint8_t minimum,
           std::uint8_t maximum)
    : default_(defaultValue),
      minimum_(minimum),
      maximum_(maximum),
      typeCode_(typeCode),
      rangeFlag_(1) {}
// Sign-extended like the 16-bit limits: -128 is stored as 0xFFFFFF80.
ttyp::ttyp(std::uint16_t typeCode, std::int8_t defaultValue, std::int8_t minimum,
           std::int8_t maximum)
    : default_(defaultValue),
      minimum_(static_cast<std::uint32_t>(static_cast<std::int32_t>(minimum))),
      maximum_(static_cast<std::uint32_t>(static_cast<std::int32_t>(maximum))),
      typeCode_(typeCode),
      rangeFlag_(1) {}
// Floating types carry a default but no limits.
ttyp::ttyp(std::uint16_t typeCode, double defaultValue)
    : default_(defaultValue), typeCode_(typeCode) {}

// The name is looked up in upper case. Without a broker, a name or a matching definition the type
// simply keeps its initial members; there is no error to catch.
ttyp::ttyp(const wchar_t* typeName, IBlockObject* owner, IQRBPropertyManager* manager) {
  TQRBClassBroker* broker = FindQRBClassBroker();
  if (broker && typeName)
    FromDefinition(broker->FindTypeDef(Platform::ToUpper(typeName)), owner, manager);
}

ttyp::ttyp(TBaseQRBDataTypeDef* definition, IBlockObject* owner, IQRBPropertyManager* manager) {
  FromDefinition(definition, owner, manager);
}

// Passes the parameters on but no manager. An integer definition therefore gets the default 0 and
// ignores the parameters, while a class definition uses them for its class info.
ttyp::ttyp(const wchar_t* typeName, IBlockObject* owner, const TQRBVarParam& typeParams) {
  TQRBClassBroker* broker = FindQRBClassBroker();
  if (broker && typeName)
    FromDefinition(broker->FindTypeDef(Platform::ToUpper(typeName)), owner, nullptr, &typeParams);
}

// Fills the type from a definition by one of two routes: integer codes take limits, converter and
// a default number, and VT_USERDEFINED makes a class info that the broker completes. Any other
// code, or a null definition, changes nothing.
void ttyp::FromDefinition(TBaseQRBDataTypeDef* definition, IBlockObject* owner,
                          IQRBPropertyManager* manager, const TQRBVarParam* typeParams) {
  if (!definition) return;
  auto code = static_cast<std::uint16_t>(definition->GetTypeCode());
  if (IsIntegerTypeCode(code)) {
    auto* native = dynamic_cast<TQRBNativeTypeDef*>(definition);
    if (!native) return;
    minimum_ = native->GetLowest();
    maximum_ = native->GetHighest();
    converter_ = native->GetConverter();
    rangeFlag_ = 1;
    std::int32_t value = 0;
    // The default stays 0 unless the manager supplies a "Value" property. An object there is read
    // as text, any other non-empty value is converted straight to a number.
    if (manager) {
      TQRBPropertyData given;
      auto* pm = dynamic_cast<TQRBPropertyManager*>(manager);
      if (pm) pm->GetPropertyValue(L"Value", given);
      if (given.GetType() == VT_USERDEFINED) {
        auto* blockValue = dynamic_cast<IBlockValue*>(given.GetObject());
        std::wstring text = blockValue ? blockValue->GetAsText(false) : std::wstring();
        // An object without text, or one that is no block value, counts as zero.
        if (text.empty()) text = L"0";
        // A plain number is its own value: the default of a type does not hang on whether an
        // expression evaluator is installed. Other texts are expressions.
        if (!PropertyDescriptionPlainInteger(text, value)) {
          IQRBExpressionEvaluator* evaluator = GetExpressionEvaluator();
          // An expression that cannot be evaluated, or that meets no installed evaluator, yields
          // 2147483647 as the default instead of an error.
          if (!evaluator || !evaluator->EvaluateInt(text, owner, value)) value = 0x7FFFFFFF;
        }
      } else if (given.GetType() != VT_EMPTY) {
        value = given.ToInt32();
      }
    }
    // The number is relabelled so that default_ carries the type code of the definition rather
    // than that of a 32-bit integer.
    default_ = WithType(TQRBPropertyData(value), code);
    typeCode_ = code;
    return;
  }
  if (code == VT_USERDEFINED) {
    // Releases an info this type may already hold, which also clears the two flags. They must be
    // set again after this, not before.
    FreeClassInfo(false);
    // Given parameters are handed to the new class info; otherwise it is made from the class ID
    // alone.
    classInfo_ = typeParams ? new TQRBClassInfo(definition->GetClassID(), *typeParams)
                            : new TQRBClassInfo(definition->GetClassID());
    flags_ |= TTYP_CLASSINFO_CREATED | TTYP_CLASSINFO_OWNED;
    TQRBClassBroker* broker = FindQRBClassBroker();
    bool completed = false;
    try {
      completed = broker && broker->InitTypeDef(definition, owner, manager, classInfo_);
    } catch (const ClassBrokerError&) {
      completed = false;
    }
    // If the broker did not complete the info, the type code is not set. The info is still held
    // with both flags, so the destructor frees it.
    if (completed) typeCode_ = VT_USERDEFINED;
  }
}

// The members must already hold their initial values here, because the assignment first releases
// the class info it finds.
ttyp::ttyp(const ttyp& other) { *this = other; }

ttyp& ttyp::operator=(const ttyp& other) {
  // Needed because the next step would free the very class info that is about to be copied.
  if (&other == this) return *this;
  FreeClassInfo(false);
  default_ = other.default_;
  minimum_ = other.minimum_;
  maximum_ = other.maximum_;
  converter_ = other.converter_;
  typeCode_ = other.typeCode_;
  rangeFlag_ = other.rangeFlag_;
  if (other.typeCode_ == VT_USERDEFINED && other.classInfo_) {
    // The copy gets a class info of its own and is responsible for it, whatever the flags of the
    // source say. A source whose info was already handed over can still be copied as long as that
    // info lives.
    classInfo_ = new TQRBClassInfo(*other.classInfo_);
    // TTYP_BUILT_AS_U describes how this very object was constructed, so it is kept from the
    // target and not taken from the source.
    flags_ = static_cast<std::uint8_t>((flags_ & TTYP_BUILT_AS_U) | TTYP_CLASSINFO_CREATED |
                                       TTYP_CLASSINFO_OWNED);
  } else {
    // The pointer is taken without the created flag, so this type will not delete it.
    classInfo_ = other.classInfo_;
    flags_ = static_cast<std::uint8_t>(flags_ & TTYP_BUILT_AS_U);
  }
  return *this;
}

// A class info made shared by a referencing description was taken over by no object (objects
// use a shared info as it is), so the type that made it still frees it.
ttyp::~ttyp() {
  // Only a type that still holds what it created looks at the info: one taken over is gone.
  FreeClassInfo((flags_ & TTYP_CLASSINFO_CREATED) && classInfo_ &&
                classInfo_->IsFlagSet(TQRBClassInfo::FLAG_SHARED));
}

// CREATED says this type made the info, OWNED that it is still responsible for it. An info that
// was created but handed over is deleted only when always is set; otherwise just the pointer is
// dropped. Pointer and flags are cleared in each case, so a second call does nothing.
void ttyp::FreeClassInfo(bool always) {
  bool created = (flags_ & TTYP_CLASSINFO_CREATED) != 0;
  bool owned = (flags_ & TTYP_CLASSINFO_OWNED) != 0;
  if (classInfo_ && created && (owned || always)) delete classInfo_;
  classInfo_ = nullptr;
  flags_ &= static_cast<std::uint8_t>(~(TTYP_CLASSINFO_CREATED | TTYP_CLASSINFO_OWNED));
}

void ttyp::SetFlag(std::uint8_t flag, bool on) {
  // A shared type is only ever asked to keep what it has: it is not written.
  const std::uint8_t now = flags_ & flag;
  // With several bits in flag, switching on counts as done only when all of them are set, and
  // switching off only when none is. A mask of 0x03 with just 0x01 set is written in both
  // directions.
  if (on ? now == flag : now == 0) return;
  if (on) flags_ |= flag;
  else flags_ &= static_cast<std::uint8_t>(~flag);
}

// Answers whether the ownership changed. Giving it up also marks the class info as shared, and
// that mark is what makes the destructor free the info although OWNED is gone.
bool ttyp::SetClassInfoOwned(bool owned) {
  bool was = (flags_ & TTYP_CLASSINFO_OWNED) != 0;
  if (!owned && typeCode_ == VT_USERDEFINED && classInfo_) {
    // The message appears only the first time, since the flag is set right after it.
    if (!classInfo_->IsFlagSet(TQRBClassInfo::FLAG_SHARED)) {
      const Platform::Guid* id = classInfo_->GetClassID();
      std::wstring text = id ? id->ToString() : std::wstring();
      Qrbinfo_ns::InfoFormatter().PrintMessage(0x2005, L"PropDesc/ttype -> set shared ClsInfo: %s ",
                                               text.c_str());
    }
    classInfo_->SetFlag(TQRBClassInfo::FLAG_SHARED, true);
  }
  SetFlag(TTYP_CLASSINFO_OWNED, owned);
  return was != owned;
}

// Set after the base constructor has filled flags_, so the bit is added to the created and owned
// bits.
ttyp_u::ttyp_u(const Platform::Guid* classID, const TQRBVarParam& typeParams)
    : ttyp(classID, typeParams) {
  flags_ |= TTYP_BUILT_AS_U;
}

// Frees a class info it created even when ownership was given up. The base destructor runs
// afterwards and finds a null pointer and cleared flags, so nothing is deleted twice.
ttyp_u::~ttyp_u() { FreeClassInfo(true); }

// ---- tstor -----------------------------------------------------------------------------------

tstor::tstor(std::uint8_t kind) : kind_(kind) {}
tstor::tstor(std::uint8_t* base, std::uint16_t position, std::uint16_t width) : base_(base) {
  SetField(TSTOR_BITS8, position, width);
}
tstor::tstor(std::uint16_t* base, std::uint16_t position, std::uint16_t width) : base_(base) {
  SetField(TSTOR_BITS16, position, width);
}
tstor::tstor(std::uint32_t* base, std::uint16_t position, std::uint16_t width) : base_(base) {
  SetField(TSTOR_BITS32, position, width);
}
// The base is the object itself and no bit field is set up. RebindObjectStorage later compares and
// replaces this pointer.
tstor::tstor(IQRBClass* object) : base_(object), kind_(TSTOR_OBJECT) {}
// Addresses a field by child ID and element index instead of by memory, so base_ is not set and
// Shifted has nothing to move.
tstor::tstor(std::uint32_t childID, std::uint16_t elementIndex, std::uint16_t position,
             std::uint16_t width)
    : childID_(childID), elementIndex_(elementIndex) {
  SetField(TSTOR_VECTOR, position, width);
}

// Derives the mask from position and width: position 4 and width 3 give 7 << 4 = 0x70. Width 0
// gives an empty mask, which IsValidFor refuses for integers.
void tstor::SetField(std::uint8_t kind, std::uint16_t position, std::uint16_t width) {
  kind_ = kind;
  position_ = position;
  width_ = width;
  int full = kind == TSTOR_BITS8 ? 8 : kind == TSTOR_BITS16 ? 16 : 32;
  // A field as wide as its word takes all 32 ones, also for 8 and 16 bit words, so a full byte has
  // the mask 0xFFFFFFFF and not 0xFF. This branch also keeps the shift below 32.
  std::uint64_t ones = width >= full ? 0xFFFFFFFFull : ((1ull << width) - 1);
  // The shift is done in 64 bits and then cut to 32. A position of 32 or more would leave no bits,
  // and from 64 on the shift itself would be undefined.
  mask_ = position >= 32 ? 0 : static_cast<std::uint32_t>(ones << position);
}

// The shift counts bytes, not words. A null base stays null, so storage without an address is
// copied unchanged.
tstor tstor::Shifted(std::ptrdiff_t shift) const {
  tstor moved(*this);
  if (base_) moved.base_ = static_cast<char*>(base_) + shift;
  return moved;
}

int tstor::GetWordBits() const {
  switch (kind_) {
    case TSTOR_BITS8: return 8;
    case TSTOR_BITS16: return 16;
    case TSTOR_BITS32:
    case TSTOR_VECTOR: return 32;
    default: return 0;
  }
}

// Floating values are judged by width alone: VT_R4 needs width 0, VT_R8 at most 1. Integers in a
// bit field must fit in the word: position 5 with width 3 ends at bit 8 and fits a byte, position
// 6 with width 3 does not. Other combinations, TSTOR_VECTOR with integers among them, are accepted
// unchecked.
bool tstor::IsValidFor(const TQRBPropertyData& value) const {
  bool answer = true;
  if (value.GetType() == VT_R4) answer = width_ == 0;
  else if (value.GetType() == VT_R8) answer = width_ <= 1;
  if (kind_ >= TSTOR_BITS8 && kind_ <= TSTOR_BITS32 && IsIntegerTypeCode(value.GetType())) {
    answer = position_ + width_ <= GetWordBits() && mask_ != 0;
  }
  return answer;
}

// ---- tacc ------------------------------------------------------------------------------------

tacc::tacc(std::uint8_t readMode, std::uint8_t writeMode, TQRBChangeCallback before,
           TQRBChangeCallback after)
    : modes_(static_cast<std::uint8_t>((readMode & 0x0F) | ((writeMode & 0x0F) << 4))) {
  // Made only when there is a callback, so a null events_ means there are none and GetBefore and
  // GetAfter answer empty ones.
  if (before || after) events_ = new taccevents{before, after, {}, {}, {}};
}

tacc::tacc(TQRBChangeCallback before, TQRBChangeCallback after) : tacc(1, 1, before, after) {}

// A given function sets its mode to 2 and a missing one to 0, with reading in the low four bits
// and writing in the high four: getter and setter give 0x22, a getter alone 0x02. A setter is kept
// only together with a getter.
tacc::tacc(TQRBGetter getter, const TQRBVarParam& getterParams, TQRBSetter setter,
           const TQRBVarParam& setterParams, TQRBChangeCallback before, TQRBChangeCallback after)
    : modes_(static_cast<std::uint8_t>((getter ? 2 : 0) | ((setter ? 2 : 0) << 4))) {
  if (before || after) events_ = new taccevents{before, after, {}, {}, {}};
  if (getter) {
    functors_ = new taccfct{getter, getterParams, setter, setterParams, static_cast<bool>(setter)};
  }
}

tacc::tacc(const tacc& other)
    : modes_(other.modes_), sharesParts_(other.sharesParts_), object_(other.object_) {
  // Shared parts belong to the pool, so the copy takes the same pointers and its own object_.
  // Private parts are duplicated, as each access deletes its own.
  if (sharesParts_) {
    events_ = other.events_;
    functors_ = other.functors_;
    return;
  }
  if (other.events_) events_ = new taccevents(*other.events_);
  if (other.functors_) functors_ = new taccfct(*other.functors_);
}

tacc::~tacc() {
  // Parts from the pool are used by other accesses too and must outlive this one.
  if (sharesParts_) return;
  delete events_;
  delete functors_;
}

bool tacc::HasGetter() const { return functors_ && GetReadMode() == 2; }
// The mode alone is not enough: the function must be stored as well, and hasSetter tells whether
// it was given.
bool tacc::HasSetter() const { return functors_ && functors_->hasSetter && GetWriteMode() == 2; }

// Go through this instead of reading functors_->getter directly: in shared parts the stored method
// has a null object, and the real one is in object_.
TQRBGetter tacc::BoundGetter() const { return functors_ ? Bind(functors_->getter) : TQRBGetter{}; }
TQRBSetter tacc::BoundSetter() const { return functors_ ? Bind(functors_->setter) : TQRBSetter{}; }

TQRBChangeCallback tacc::GetBefore() const {
  return events_ ? Bind(events_->before) : TQRBChangeCallback{};
}

TQRBChangeCallback tacc::GetAfter() const {
  return events_ ? Bind(events_->after) : TQRBChangeCallback{};
}

// False means either that there is no getter or that the getter itself answered false. When a
// getter is found, functors_ cannot be null, so its parameters can be read.
bool tacc::CallGetter(TQRBPropertyData& out) const {
  const TQRBGetter getter = BoundGetter();
  if (!getter) return false;
  return getter.function(getter.object, out, functors_->getterParams);
}

bool tacc::CallSetter(const TQRBPropertyData& in) const {
  const TQRBSetter setter = BoundSetter();
  if (!setter) return false;
  return setter.function(setter.object, in, functors_->setterParams);
}

// Lets one access serve an object that lies shift bytes from the one it was made for, without
// making a copy. The function is tested before binding, so an empty method is not bound or called.
bool tacc::CallGetterAt(std::ptrdiff_t shift, TQRBPropertyData& out) const {
  if (!functors_ || !functors_->getter) return false;
  const TQRBGetter getter = Bind(functors_->getter, shift);
  return getter.function(getter.object, out, functors_->getterParams);
}

bool tacc::CallSetterAt(std::ptrdiff_t shift, const TQRBPropertyData& in) const {
  if (!functors_ || !functors_->setter) return false;
  const TQRBSetter setter = Bind(functors_->setter, shift);
  return setter.function(setter.object, in, functors_->setterParams);
}

TQRBChangeCallback tacc::GetBeforeAt(std::ptrdiff_t shift) const {
  return events_ ? Bind(events_->before, shift) : TQRBChangeCallback{};
}

TQRBChangeCallback tacc::GetAfterAt(std::ptrdiff_t shift) const {
  return events_ ? Bind(events_->after, shift) : TQRBChangeCallback{};
}

// Compares the read mode, the presence of functors and the bound methods. The write mode counts
// only through HasSetter, and callbacks, scripts and method parameters are not compared: two
// accesses with the same getter but different getter parameters are equal.
bool tacc::operator==(const tacc& other) const {
  if (GetReadMode() != other.GetReadMode()) return false;
  if ((functors_ != nullptr) != (other.functors_ != nullptr)) return false;
  if (HasGetter() != other.HasGetter() || HasSetter() != other.HasSetter()) return false;
  if (HasGetter() && !(BoundGetter() == other.BoundGetter())) return false;
  if (HasSetter() && !(BoundSetter() == other.BoundSetter())) return false;
  return true;
}

// ---- tpres -----------------------------------------------------------------------------------

tpres::tpres(std::uint8_t outputMode, const TQRBVarParam& outputParams)
    : modes_(static_cast<std::uint8_t>((outputMode & 0x0F) << 4)),
      params_(new TQRBVarParam[1]),
      paramCount_(1) {
  // Index 0 holds the output parameters and index 1, when present, those for input. ConvertInput
  // relies on this order. The modes are packed with output in the high four bits.
  params_[0] = outputParams;
}

tpres::tpres(std::uint8_t outputMode, const TQRBVarParam& outputParams, std::uint8_t inputMode,
             const TQRBVarParam& inputParams)
    : modes_(static_cast<std::uint8_t>(((outputMode & 0x0F) << 4) | (inputMode & 0x0F))),
      params_(new TQRBVarParam[2]),
      paramCount_(2) {
  params_[0] = outputParams;
  params_[1] = inputParams;
}

// Each presentation owns its array, so the lists are copied one by one into a new one.
tpres::tpres(const tpres& other) : modes_(other.modes_), paramCount_(other.paramCount_) {
  params_ = paramCount_ ? new TQRBVarParam[paramCount_] : nullptr;
  for (std::uint8_t i = 0; i < paramCount_; ++i) params_[i] = other.params_[i];
}

tpres::~tpres() { delete[] params_; }

// Modes 0 and 1 print the value with an optional unit, mode 2 calls a stored function, and any
// other mode answers false. True does not promise a new text: a type code without a case leaves
// text as it was.
bool tpres::FormatValue(IQRBPropertyManager* owner, const TQRBPropertyData& value,
                        std::wstring& text) const {
  std::uint8_t mode = GetOutputMode();
  // Stands in when there are no parameters, so that GetParam(0) answers the empty value instead of
  // reading a null array.
  static const TQRBVarParam kNoParams;
  const TQRBVarParam& out = paramCount_ ? params_[0] : kNoParams;
  std::uint64_t raw = value.GetRawValue();
  if (mode <= 1) {
    const wchar_t* unit = out.GetParam(0).GetTextChars();
    // Only a text parameter serves as unit. Anything else becomes an empty string, because %s must
    // not get a null pointer.
    if (!unit || out.GetParam(0).GetType() != VT_LPWSTR) unit = L"";
    switch (value.GetType()) {
      case VT_I2:
        // The cast to the width of the type restores the sign: raw bytes 0xFFFF print as -1. The
        // unsigned cases below cast the same way to drop anything above their width.
        text = Platform::FormatW(L"%d%s", static_cast<int>(static_cast<std::int16_t>(raw)), unit);
        break;
      case VT_I4: text = Platform::FormatW(L"%d%s", static_cast<std::int32_t>(raw), unit); break;
      case VT_R4:
      // Three decimals follow the point, so 2.5 with the unit "V" becomes "2.500V".
      case VT_R8: text = Platform::FormatW(L"%5.3f%s", value.ToDouble(), unit); break;
      case VT_BOOL:
      case VT_I1:
        // VT_BOOL is read as a signed byte here, so 255 prints as -1. Mode 2 reads it as 16 bits
        // instead.
        text = Platform::FormatW(L"%d%s", static_cast<int>(static_cast<std::int8_t>(raw)), unit);
        break;
      case VT_UI1:
        text = Platform::FormatW(L"%d%s", static_cast<int>(static_cast<std::uint8_t>(raw)), unit);
        break;
      case VT_UI2:
        text = Platform::FormatW(L"%d%s", static_cast<int>(static_cast<std::uint16_t>(raw)), unit);
        break;
      // Needs %u: 0xFFFFFFFF has to print as 4294967295 and not as -1.
      case VT_UI4: text = Platform::FormatW(L"%u%s", static_cast<std::uint32_t>(raw), unit); break;
      case VT_USERDEFINED: {
        IQRBClass* object = value.GetObject();
        // A password is never shown in the clear: editors, listings, dumps and logs get the mask.
        if (auto* blockValue = Qrbutil_ns::InterfaceCast<IBlockValue>(object))
          text = blockValue->GetValueKind() == BV_KIND_PASSWORD ? PasswordMask()
                                                                : blockValue->GetAsText(false);
        else if (auto* manager = Qrbutil_ns::InterfaceCast<IQRBPropertyManager>(object))
          text = manager->GetValuesText();
        break;
      }
      case VT_LPWSTR: text = value.GetTextChars(); break;
      default: break;
    }
    return true;
  }
  if (mode == 2) {
    // The first output parameter holds the function pointer itself. The whole list is passed on,
    // so the function finds its own parameters from index 1.
    auto function = reinterpret_cast<TQRBFormatFunction>(out.GetParam(0).GetPointer());
    std::intptr_t number = 0;
    bool call = true;
    switch (value.GetType()) {
      case VT_I2: number = static_cast<std::int16_t>(raw); break;
      case VT_UI2: number = static_cast<std::uint16_t>(raw); break;
      case VT_BOOL: number = static_cast<std::int16_t>(raw); break;
      case VT_I1: number = static_cast<std::int8_t>(raw); break;
      case VT_UI1: number = static_cast<std::uint8_t>(raw); break;
      case VT_I4:
      // VT_UI4 is passed as a signed number as well: 0xFFFFFFFF arrives as -1, and the function
      // has to cast it back.
      case VT_UI4: number = static_cast<std::int32_t>(raw); break;
      case VT_USERDEFINED: number = reinterpret_cast<std::intptr_t>(value.GetObject()); break;
      // Floating values, texts and empty values do not fit the integer argument, so the function
      // is not called for them.
      default: call = false; break;
    }
    if (call && function) function(text, owner, number, out);
    return true;
  }
  return false;
}

// Mode 0 passes the value on as it is, mode 2 leaves the work to the input function. In any other
// mode, or without a function, the answer is false and out is not touched.
bool tpres::ConvertInput(IQRBPropertyManager* owner, const TQRBPropertyData& in,
                         TQRBPropertyData& out) const {
  std::uint8_t mode = GetInputMode();
  if (mode == 0) {
    out.Assign(in, false);
    return true;
  }
  if (mode == 2 && paramCount_ > 1) {
    auto function = reinterpret_cast<TQRBInputFunction>(params_[1].GetParam(0).GetPointer());
    return function ? function(owner, in, out) : false;
  }
  return false;
}

// ---- descriptions ----------------------------------------------------------------------------

namespace {

// The parts every equal description shares: names, and types and accesses that hold nothing of
// one object. Made once and kept for the life of the process (descriptions of global parts are
// made and freed at any time, so nothing here is ever freed).
struct TNameHash {
  using is_transparent = void;
  // Hashes a view, so a lookup needs no temporary std::wstring. This works only together with the
  // transparent std::equal_to<> of the set.
  std::size_t operator()(std::wstring_view name) const { return std::hash<std::wstring_view>()(name); }
};

// The lock guards all of the tables. It is not recursive, so code that runs while holding it must
// not call a helper that takes it again.
struct TSharedParts {
  std::mutex lock;
  // Descriptions keep pointers to these strings. A node-based set leaves its elements in place
  // when it grows, which a flat container would not.
  std::unordered_set<std::wstring, TNameHash, std::equal_to<>> names;
  // By type code, flags, range flag, minimum, maximum, converter and the default's bytes.
  std::map<std::tuple<std::uint16_t, std::uint8_t, bool, std::uint32_t, std::uint32_t,
                      const void*, std::uint16_t, std::uint16_t, std::uint64_t>,
           ttyp*>
      types;
  // Indexed by the modes byte; 256 entries cover each value it can have.
  tacc* accesses[256] = {};
  // By the content of an access without its bound objects, and of a string type.
  struct TAccessParts {
    // The two pointers may both be null for a finished entry, so made, not a pointer, tells
    // whether the entry has been filled.
    taccevents* events = nullptr;
    taccfct* functors = nullptr;
    bool made = false;
  };
  std::unordered_map<std::string, TAccessParts> accessParts;
  std::unordered_map<std::string, ttyp*> stringTypes;
};

TSharedParts& SharedParts() {
  // Made at the first call, so global descriptions can use the pool whatever the order in which
  // units are initialised. The static initialisation is also safe when two threads arrive
  // together.
  static auto* parts = new TSharedParts;
  return *parts;
}

// Gives one stored string for names that differ only in case: "Abc" and "ABC" answer the same
// pointer. Null counts as the empty name.
const std::wstring* SharedName(const wchar_t* name) {
  if (!name) name = L"";
  const std::size_t length = std::wcslen(name);
  wchar_t small[64];
  std::wstring large;
  std::wstring_view upper;
  // Names up to 64 characters are turned to upper case on the stack without an allocation. The
  // view carries the length, so no terminator is needed and 64 characters just fit.
  if (length <= std::size(small)) {
    for (std::size_t i = 0; i < length; ++i) small[i] = Platform::ToUpperChar(name[i]);
    upper = std::wstring_view(small, length);
  } else {
    large = Platform::ToUpper(name);
    upper = large;
  }
  TSharedParts& parts = SharedParts();
  std::lock_guard<std::mutex> guard(parts.lock);
  auto it = parts.names.find(upper);
  // A string is allocated only for a name that is not in the set yet.
  if (it == parts.names.end()) it = parts.names.emplace(upper).first;
  return &*it;
}

// Accepts the types whose whole value lies in the value bytes as a number. Texts, pointers and
// objects are refused, so a key of plain bytes can describe the default of a type.
bool IsPlainNumberType(std::uint16_t code) {
  return code == VT_EMPTY || code == VT_R4 || code == VT_R8 || IsIntegerTypeCode(code);
}

// The keys of shared parts are their contents' bytes.
template <typename T>
void AppendBytes(std::string& key, const T& value) {
  // Takes the object representation as it is. A type with padding must not be used here, since
  // equal values could then give different keys.
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void AppendText(std::string& key, const wchar_t* text, std::size_t length) {
  // The length goes first so that neighbouring texts cannot run together: "ab" with "c" and "a"
  // with "bc" would otherwise give the same key.
  AppendBytes(key, length);
  key.append(reinterpret_cast<const char*>(text), length * sizeof(wchar_t));
}

// False for a value a key cannot stand for: an object, whose copy may be one of its own.
bool AppendValue(std::string& key, const TQRBPropertyData& value) {
  const std::uint16_t type = value.GetType();
  if (!IsPlainNumberType(type) && type != VT_PTR && type != VT_LPWSTR) return false;
  // The type code leads, because the same bytes mean different values under different types.
  AppendBytes(key, type);
  AppendBytes(key, value.GetFlags());
  if (type == VT_LPWSTR) {
    const wchar_t* text = value.GetTextChars();
    // A null text and an empty one give the same key.
    AppendText(key, text ? text : L"", text ? std::wcslen(text) : 0);
  } else {
    // For VT_PTR this is the address, so two pointers match only when they are equal, whatever
    // they point to.
    AppendBytes(key, value.GetRawValue());
  }
  return true;
}

bool AppendParams(std::string& key, const TQRBVarParam& params) {
  // The count separates this list from what follows it in the key. On a false answer the key is
  // left half-built, and callers must drop it.
  AppendBytes(key, params.GetCount());
  for (std::uint8_t i = 0; i < params.GetCount(); ++i)
    if (!AppendValue(key, params.GetParam(i))) return false;
  return true;
}

// The shared part kept under the key, made by make when there is none yet.
template <typename Map, typename Make>
typename Map::mapped_type SharedPart(Map& map, const typename Map::key_type& key, Make make) {
  // make runs while the lock is held, so it must not take the lock itself or the thread would
  // block for ever. If it throws, the entry stays null and the next call tries again.
  std::lock_guard<std::mutex> guard(SharedParts().lock);
  typename Map::mapped_type& shared = map[key];
  if (!shared) shared = make();
  return shared;
}

template <typename Method>
Method Unbound(const Method& method) {
  // The object is removed so that equal parts of different objects compare and serve alike.
  return Method{method.function, nullptr};
}

}  // namespace

tacc* tacc::NewSharingCopy() const {
  // The parts already come from the pool, so copying the two pointers and the object is enough.
  if (sharesParts_) return new tacc(*this);
  // Every bound method is called for one object, or nothing is shared.
  void* object = nullptr;
  // Kept apart from object, because a method bound to a null object counts as well: together with
  // a method of a real object it must still prevent sharing.
  bool seen = false;
  bool one = true;
  auto take = [&](const auto& method) {
    // An empty method has no object that matters and is passed over.
    if (!method.function) return;
    if (seen && method.object != object) one = false;
    object = method.object;
    seen = true;
  };
  // Kept per thread so that its buffer is reused between calls. It must be cleared first, as it
  // still holds the previous key.
  thread_local std::string key;
  key.clear();
  AppendBytes(key, modes_);
  if (events_) {
    // The letters E and F mark which part the following bytes belong to, so events alone and
    // functors alone cannot give the same key.
    key += 'E';
    // Only the function goes into the key, not its object. That is why the same access made for a
    // thousand objects needs one entry in the pool.
    AppendBytes(key, events_->before.function);
    AppendBytes(key, events_->after.function);
    for (const std::wstring* script :
         {&events_->afterReadScript, &events_->beforeChangeScript, &events_->afterChangeScript})
      AppendText(key, script->data(), script->size());
    take(events_->before);
    take(events_->after);
  }
  if (functors_) {
    key += 'F';
    AppendBytes(key, functors_->getter.function);
    AppendBytes(key, functors_->setter.function);
    AppendBytes(key, functors_->hasSetter);
    // Parameters that hold an object cannot be expressed in a key. The null answer makes OwnAccess
    // fall back to a complete private copy.
    if (!AppendParams(key, functors_->getterParams) || !AppendParams(key, functors_->setterParams))
      return nullptr;
    take(functors_->getter);
    take(functors_->setter);
  }
  if (!one) return nullptr;
  TSharedParts& parts = SharedParts();
  // Held until the copy is made, so another thread cannot see an entry that is only half filled.
  std::lock_guard<std::mutex> guard(parts.lock);
  TSharedParts::TAccessParts& shared = parts.accessParts[key];
  if (!shared.made) {
    if (events_) {
      shared.events = new taccevents(*events_);
      // The pooled copy must lose its object: it serves accesses of many objects and can outlive
      // the first one.
      shared.events->before = Unbound(events_->before);
      shared.events->after = Unbound(events_->after);
    }
    if (functors_) {
      shared.functors = new taccfct(*functors_);
      shared.functors->getter = Unbound(functors_->getter);
      shared.functors->setter = Unbound(functors_->setter);
    }
    shared.made = true;
  }
  auto* copy = new tacc;
  copy->modes_ = modes_;
  copy->sharesParts_ = true;
  // The one object that the bound methods had in common now lives here, in the private part.
  copy->object_ = object;
  copy->events_ = shared.events;
  copy->functors_ = shared.functors;
  return copy;
}

// Null for an access with private parts, since their methods carry their own objects. CanBindAnew
// tells beforehand whether a description avoids this case.
tacc* tacc::NewBoundCopy(void* object) const {
  if (!sharesParts_) return nullptr;
  auto* copy = new tacc(*this);
  copy->object_ = object;
  return copy;
}

tacc* tacc::NewShiftedCopy(std::ptrdiff_t shift) const {
  // A null object stays null: adding the shift would turn it into an invalid address.
  return NewBoundCopy(object_ ? static_cast<char*>(object_) + shift : nullptr);
}

TQRBPropertyInfoTypesEx::TQRBPropertyInfoTypesEx(const wchar_t* name, const ttyp* typeValue,
                                                 ttyp* typeRef, const tstor* storageValue,
                                                 tstor* storageRef, const tacc* accessValue,
                                                 tacc* accessRef, const tpres* presentationValue,
                                                 tpres* presentationRef)
    : name_(SharedName(name)) {
  ++descriptionCount;
  // In each pair the value form is copied and owned and the reference form only pointed to. A
  // referenced part must outlive this description.
  if (typeValue) OwnType(*typeValue);
  else type_ = typeRef;
  if (storageValue) OwnStorage(*storageValue);
  else storage_ = storageRef;
  if (accessValue) OwnAccess(*accessValue);
  else access_ = accessRef;
  if (presentationValue) {
    presentation_ = new tpres(*presentationValue);
    ownership_ |= PDESC_OWNS_PRESENTATION;
  } else {
    presentation_ = presentationRef;
  }
  // The caller's own type is changed here: its class info is marked as shared, so that an object
  // made from it uses the info and does not take it over.
  if (!(ownership_ & PDESC_OWNS_TYPE) && type_) type_->SetClassInfoOwned(false);
}

// Chooses between the pool and a private copy. Plain numbers share by their content, types with a
// class info only when they are strings that qualify, and the rest get a copy of their own.
void TQRBPropertyInfoTypesEx::OwnType(const ttyp& type) {
  ownership_ |= PDESC_OWNS_TYPE;
  const TQRBPropertyData& initial = type.GetDefault();
  if (type.GetClassInfo()) {
    if (!OwnSharedStringType(type)) type_ = new ttyp(type);
    return;
  }
  if (!IsPlainNumberType(type.GetTypeCode()) || !IsPlainNumberType(initial.GetType())) {
    type_ = new ttyp(type);
    return;
  }
  // A copy's flags are those a copy gets, whichever kind of type it was made from.
  ttyp copy(type);
  // Anything that tells two types apart must be in this key, or different descriptions would end
  // up with the same type. A new member of ttyp that matters has to be added.
  const auto key = std::make_tuple(copy.GetTypeCode(), copy.GetFlags(), copy.HasRange(),
                                   copy.GetMinimum(), copy.GetMaximum(),
                                   static_cast<const void*>(copy.GetConverter()), initial.GetType(),
                                   initial.GetFlags(), initial.GetRawValue());
  type_ = SharedPart(SharedParts().types, key, [&copy] { return new ttyp(copy); });
  // Set in addition to the ownership bit: the part counts as owned, but Destroy leaves it alone.
  shared_ |= PDESC_OWNS_TYPE;
}

bool TQRBPropertyInfoTypesEx::OwnSharedStringType(const ttyp& type) {
  // A string reads its class info's parameters once, when it is made, and never writes them:
  // every string of one kind can use one info. Other value classes may keep their own state in
  // theirs.
  const TQRBClassInfo* info = type.GetClassInfo();
  if (type.GetTypeCode() != VT_USERDEFINED || !info->GetClassID() ||
      !(*info->GetClassID() == VarString2ClassID))
    return false;
  thread_local std::string key;
  key.clear();
  const TQRBPropertyData& initial = type.GetDefault();
  // The type code is not needed in this key, because only VT_USERDEFINED with the string class
  // gets this far.
  AppendBytes(key, type.HasRange());
  AppendBytes(key, type.GetMinimum());
  AppendBytes(key, type.GetMaximum());
  AppendBytes(key, type.GetConverter());
  // An object among the default or the parameters rules sharing out, and the caller then makes a
  // private copy.
  if (!AppendValue(key, initial) || !AppendParams(key, *info)) return false;
  type_ = SharedPart(SharedParts().stringTypes, key, [&type] {
    auto* shared = new ttyp(type);
    // Set directly on the new type, since SetClassInfoOwned would also print its message.
    shared->GetClassInfo()->SetFlag(TQRBClassInfo::FLAG_SHARED, true);
    // Made and not owned: a string made from it leaves the flags as they are.
    shared->SetFlag(TTYP_CLASSINFO_OWNED, false);
    return shared;
  });
  shared_ |= PDESC_OWNS_TYPE;
  return true;
}

void TQRBPropertyInfoTypesEx::OwnAccess(const tacc& access) {
  ownership_ |= PDESC_OWNS_ACCESS;
  if (!access.IsPlain()) {
    tacc* sharing = access.NewSharingCopy();
    // The tacc is private in both cases, even when its parts are pooled. shared_ is therefore not
    // set and Destroy deletes it.
    access_ = sharing ? sharing : new tacc(access);
    return;
  }
  TSharedParts& parts = SharedParts();
  std::lock_guard<std::mutex> guard(parts.lock);
  // The modes byte alone finds a plain access, so no key has to be built.
  tacc*& shared = parts.accesses[access.GetModes()];
  if (!shared) shared = new tacc(access);
  access_ = shared;
  shared_ |= PDESC_OWNS_ACCESS;
}

// Keeps the storage inside the description without an allocation, so there is nothing to delete.
// storage_ then points into this very object, and moving the description must set it anew.
void TQRBPropertyInfoTypesEx::OwnStorage(const tstor& storage) {
  ownStorage_ = storage;
  storage_ = &ownStorage_;
  ownership_ |= PDESC_OWNS_STORAGE;
}

// In this and the following constructors a part given by reference is copied and owned, and a part
// given by pointer is only referred to. They differ just in which parts take which form.
TQRBPropertyInfoTypesEx::TQRBPropertyInfoTypesEx(const wchar_t* name, const ttyp& t, const tstor& s,
                                                 const tacc& a, const tpres& p)
    : TQRBPropertyInfoTypesEx(name, &t, nullptr, &s, nullptr, &a, nullptr, &p, nullptr) {}
TQRBPropertyInfoTypesEx::TQRBPropertyInfoTypesEx(const wchar_t* name, const ttyp& t, const tstor& s,
                                                 const tacc& a, tpres* p)
    : TQRBPropertyInfoTypesEx(name, &t, nullptr, &s, nullptr, &a, nullptr, nullptr, p) {}
TQRBPropertyInfoTypesEx::TQRBPropertyInfoTypesEx(const wchar_t* name, const ttyp& t, const tstor& s,
                                                 tacc* a, tpres* p)
    : TQRBPropertyInfoTypesEx(name, &t, nullptr, &s, nullptr, nullptr, a, nullptr, p) {}
TQRBPropertyInfoTypesEx::TQRBPropertyInfoTypesEx(const wchar_t* name, const ttyp& t, tstor* s,
                                                 const tacc& a, tpres* p)
    : TQRBPropertyInfoTypesEx(name, &t, nullptr, nullptr, s, &a, nullptr, nullptr, p) {}
TQRBPropertyInfoTypesEx::TQRBPropertyInfoTypesEx(const wchar_t* name, const ttyp& t, tstor* s,
                                                 tacc* a, tpres* p)
    : TQRBPropertyInfoTypesEx(name, &t, nullptr, nullptr, s, nullptr, a, nullptr, p) {}
TQRBPropertyInfoTypesEx::TQRBPropertyInfoTypesEx(const wchar_t* name, ttyp* t, tstor* s, tacc* a,
                                                 tpres* p)
    : TQRBPropertyInfoTypesEx(name, nullptr, t, nullptr, s, nullptr, a, nullptr, p) {}
TQRBPropertyInfoTypesEx::TQRBPropertyInfoTypesEx(const wchar_t* name, ttyp* t, const tstor& s,
                                                 const tacc& a, tpres* p)
    : TQRBPropertyInfoTypesEx(name, nullptr, t, &s, nullptr, &a, nullptr, nullptr, p) {}
TQRBPropertyInfoTypesEx::TQRBPropertyInfoTypesEx(const wchar_t* name, ttyp* t, const tstor& s,
                                                 tacc* a, tpres* p)
    : TQRBPropertyInfoTypesEx(name, nullptr, t, &s, nullptr, nullptr, a, nullptr, p) {}
TQRBPropertyInfoTypesEx::TQRBPropertyInfoTypesEx(const wchar_t* name, ttyp* t, tstor* s,
                                                 const tacc& a, tpres* p)
    : TQRBPropertyInfoTypesEx(name, nullptr, t, nullptr, s, &a, nullptr, nullptr, p) {}

// Binds the copy to another object: the access gets the object itself, the storage address moves
// by shift bytes. CanBindAnew must hold for the prototype.
TQRBPropertyInfoTypesEx::TQRBPropertyInfoTypesEx(const TQRBPropertyInfoTypesEx& prototype,
                                                 void* object, std::ptrdiff_t shift)
    : TQRBPropertyInfoTypesEx(prototype, object, true, shift) {}

// Same binding, but the new object is found by moving the prototype's own object by shift bytes.
TQRBPropertyInfoTypesEx::TQRBPropertyInfoTypesEx(const TQRBPropertyInfoTypesEx& prototype,
                                                 std::ptrdiff_t shift)
    : TQRBPropertyInfoTypesEx(prototype, nullptr, false, shift) {}

// Borrows each part except the storage, which is moved into its own copy, so the prototype must
// outlive the view. The access is not shifted: call its At methods with the same shift.
TQRBPropertyInfoTypesEx TQRBPropertyInfoTypesEx::ViewAt(const TQRBPropertyInfoTypesEx& prototype,
                                                        std::ptrdiff_t shift) {
  return TQRBPropertyInfoTypesEx(prototype, TViewTag{}, shift);
}

TQRBPropertyInfoTypesEx::TQRBPropertyInfoTypesEx(const TQRBPropertyInfoTypesEx& prototype,
                                                 TViewTag, std::ptrdiff_t shift)
    : name_(prototype.name_),
      type_(prototype.type_),
      storage_(prototype.storage_),
      access_(prototype.access_),
      presentation_(prototype.presentation_),
      view_(true) {
  // A view lives for one value's stream: it is not counted.
  if (storage_) OwnStorage(storage_->Shifted(shift));
}

// Copies the ownership of the type along with its pointer. That is sound only for a type from the
// pool; with a private one both descriptions would delete it, which is the first case CanBindAnew
// rules out.
TQRBPropertyInfoTypesEx::TQRBPropertyInfoTypesEx(const TQRBPropertyInfoTypesEx& prototype,
                                                 void* object, bool byObject, std::ptrdiff_t shift)
    : name_(prototype.name_),
      type_(prototype.type_),
      presentation_(prototype.presentation_),
      ownership_(prototype.ownership_ & (PDESC_OWNS_TYPE | PDESC_OWNS_PRESENTATION)),
      shared_(prototype.shared_ & PDESC_OWNS_TYPE) {
  ++descriptionCount;
  // A presentation has no pooled form, so an owned one is duplicated for each description.
  if (ownership_ & PDESC_OWNS_PRESENTATION)
    presentation_ = presentation_ ? new tpres(*presentation_) : nullptr;
  // A referenced storage is used unshifted. CanBindAnew refuses it when it has a base address,
  // because it would still point into the prototype's object.
  if (prototype.ownership_ & PDESC_OWNS_STORAGE) OwnStorage(prototype.storage_->Shifted(shift));
  else storage_ = prototype.storage_;
  access_ = prototype.access_;
  if (prototype.ownership_ & PDESC_OWNS_ACCESS) {
    ownership_ |= PDESC_OWNS_ACCESS;
    // A pooled plain access holds nothing of one object and is used as it is. Any other owned
    // access must be made anew for the new object.
    if (prototype.shared_ & PDESC_OWNS_ACCESS) shared_ |= PDESC_OWNS_ACCESS;
    else if (access_) access_ = byObject ? access_->NewBoundCopy(object) : access_->NewShiftedCopy(shift);
  }
}

// Tells whether the two binding constructors may use this description as prototype. It must have
// no private type, no referenced storage with an address, and no access whose methods cannot be
// given another object.
bool TQRBPropertyInfoTypesEx::CanBindAnew() const {
  const auto own = [this](std::uint8_t part) { return (ownership_ & part) != 0; };
  const auto shared = [this](std::uint8_t part) { return (shared_ & part) != 0; };
  if (own(PDESC_OWNS_TYPE) && type_ && !shared(PDESC_OWNS_TYPE)) return false;
  if (!own(PDESC_OWNS_STORAGE) && storage_ && storage_->GetBase()) return false;
  if (!access_) return true;
  // A referenced access cannot be bound again, so it must be plain.
  if (!own(PDESC_OWNS_ACCESS)) return access_->IsPlain();
  return shared(PDESC_OWNS_ACCESS) || access_->SharesParts();
}

TQRBPropertyInfoTypesEx::TQRBPropertyInfoTypesEx(TQRBPropertyInfoTypesEx&& other) noexcept
    : name_(other.name_),
      type_(other.type_),
      storage_(other.storage_),
      access_(other.access_),
      presentation_(other.presentation_),
      ownership_(other.ownership_),
      shared_(other.shared_),
      view_(other.view_) {
  // The source still exists and is subtracted by its own destructor, so the new description has to
  // be counted too.
  if (!view_) ++descriptionCount;
  // Own storage lies inside the source. Copying the pointer alone would leave it pointing there
  // after the source is gone.
  if (other.storage_ == &other.ownStorage_) {
    ownStorage_ = other.ownStorage_;
    storage_ = &ownStorage_;
  }
  // Exactly one of the two owns each part: the other keeps only what it referenced.
  if (other.ownership_ & PDESC_OWNS_TYPE) other.type_ = nullptr;
  if (other.ownership_ & PDESC_OWNS_STORAGE) other.storage_ = nullptr;
  if (other.ownership_ & PDESC_OWNS_ACCESS) other.access_ = nullptr;
  if (other.ownership_ & PDESC_OWNS_PRESENTATION) other.presentation_ = nullptr;
  other.ownership_ = 0;
  other.shared_ = 0;
}

TQRBPropertyInfoTypesEx::TQRBPropertyInfoTypesEx(const TQRBPropertyInfoTypesEx& other)
    : name_(other.name_) {
  ++descriptionCount;
  // Owning a single part is enough: the copy then owns all four, including parts that the source
  // merely referred to. A source that owns nothing is copied pointer by pointer.
  if (other.ownership_) {
    // A copy of an owning description owns every part; shared parts stay shared.
    ownership_ = 0x0F;
    // A pooled type is taken over directly, which saves building its key and searching again.
    if (other.type_ && (other.shared_ & PDESC_OWNS_TYPE)) {
      type_ = other.type_;
      shared_ |= PDESC_OWNS_TYPE;
    } else if (other.type_) {
      OwnType(*other.type_);
    }
    if (other.storage_) OwnStorage(*other.storage_);
    if (other.access_) OwnAccess(*other.access_);
    presentation_ = other.presentation_ ? new tpres(*other.presentation_) : nullptr;
  } else {
    type_ = other.type_;
    storage_ = other.storage_;
    access_ = other.access_;
    presentation_ = other.presentation_;
  }
}

TQRBPropertyInfoTypesEx::~TQRBPropertyInfoTypesEx() {
  Destroy();
  // Mirrors the constructors: a view was not added, so it is not subtracted.
  if (!view_) --descriptionCount;
}

void TQRBPropertyInfoTypesEx::Destroy() {
  // Only parts that are owned and not pooled are deleted. Storage needs no delete, as it lies in
  // the description itself.
  const std::uint8_t own = ownership_ & static_cast<std::uint8_t>(~shared_);
  if (own & PDESC_OWNS_TYPE) delete type_;
  if (own & PDESC_OWNS_ACCESS) delete access_;
  if (own & PDESC_OWNS_PRESENTATION) delete presentation_;
  type_ = nullptr;
  storage_ = nullptr;
  access_ = nullptr;
  presentation_ = nullptr;
  ownership_ = 0;
  shared_ = 0;
}

unsigned TQRBPropertyInfoTypesEx::GetInstancesCount() { return descriptionCount.load(); }

// Compares type, storage layout and access. Name, default value and presentation play no part, and
// a missing part makes two different descriptions unequal.
bool TQRBPropertyInfoTypesEx::IsSameDescription(const TQRBPropertyInfoTypesEx& other) const {
  if (&other == this) return true;
  if (!type_ || !other.type_ || !storage_ || !other.storage_ || !access_ || !other.access_)
    return false;
  if (type_->GetTypeCode() != other.type_->GetTypeCode()) return false;
  if (type_->GetTypeCode() == VT_USERDEFINED) {
    const TQRBClassInfo* a = type_->GetClassInfo();
    const TQRBClassInfo* b = other.type_->GetClassInfo();
    if ((a == nullptr) != (b == nullptr)) return false;
    if (a && !(*a == *b)) return false;
  } else if (type_->HasRange() != other.type_->HasRange() ||
             type_->GetMinimum() != other.type_->GetMinimum() ||
             type_->GetMaximum() != other.type_->GetMaximum()) {
    return false;
  }
  const tstor& s = *storage_;
  const tstor& o = *other.storage_;
  // The base address, child ID and element index are not compared, so equal fields of two objects
  // match here; the bound methods compared below can still tell them apart.
  if (s.GetKind() != o.GetKind() || s.GetMask() != o.GetMask() ||
      s.GetPosition() != o.GetPosition() || s.GetWidth() != o.GetWidth())
    return false;
  return *access_ == *other.access_;
}

// Bit fields and vector elements take integer types and user-defined ones; VT_R4 on a 32-bit field
// does not fit. A missing type or storage counts as fitting, as there is nothing to contradict.
bool TQRBPropertyInfoTypesEx::FitsStorage() const {
  if (!type_ || !storage_) return true;
  const std::uint8_t kind = storage_->GetKind();
  const bool field = (kind >= TSTOR_BITS8 && kind <= TSTOR_BITS32) || kind == TSTOR_VECTOR;
  const std::uint16_t code = type_->GetTypeCode();
  return !field || IsIntegerTypeCode(code) || code == VT_USERDEFINED;
}

// For object storage it answers whether the object changed, and for any other storage it does
// nothing and answers true. Type and storage are rebuilt even for the same object.
bool TQRBPropertyInfoTypesEx::RebindObjectStorage(IQRBClass* object) {
  if (!storage_ || storage_->GetKind() != TSTOR_OBJECT) return true;
  // Must be read before OwnStorage replaces the base.
  bool same = storage_->GetBase() == static_cast<void*>(object);
  TQRBClassInfo* info = object ? object->GetClassInfo() : nullptr;
  // Made before the old type is freed, so a class ID that is read through the old type's info
  // would still be valid. A null object, or one without class info, gets EmptyClassID.
  auto* newType = new ttyp(info ? info->GetClassID() : &EmptyClassID, TQRBVarParam());
  if ((ownership_ & PDESC_OWNS_TYPE) && !(shared_ & PDESC_OWNS_TYPE)) delete type_;
  type_ = newType;
  // The new type is private, so the shared mark must go or it would not be deleted.
  shared_ &= static_cast<std::uint8_t>(~PDESC_OWNS_TYPE);
  OwnStorage(tstor(object));
  ownership_ |= PDESC_OWNS_TYPE;
  return !same;
}

// ---- the ready-made parts ----------------------------------------------------------------------

const Platform::Guid VarString2ClassID =
    MakeClassID(0x710645F4, 0x780E, 0x40BD, {0xB0, 0xAC, 0xA8, 0x8A, 0x98, 0x21, 0x15, 0xE2});
const Platform::Guid EditObjectDummyClassID =
    MakeClassID(0x05234141, 0xC277, 0x4DD7, {0xAE, 0x4C, 0xAC, 0x43, 0xCC, 0xC9, 0x5E, 0xEE});

namespace {

// The position gives each parameter its meaning: text first, then the maximum length, then the
// options.
TQRBVarParam StringParams(const wchar_t* text, std::uint32_t maxLength, std::uint32_t options) {
  return TQRBVarParam(TQRBPropertyData(text), TQRBPropertyData(maxLength),
                      TQRBPropertyData(options));
}

}  // namespace

// Globals of one unit are made from top to bottom, and PropertyInfoEmpty at the end refers to
// several of these. Definitions it uses must stay above it.
tstor tstorNone(TSTOR_NONE);
tstor tstorValue(TSTOR_VALUE);
tacc taccNone(0, 0);
tacc taccReadWrite(1, 1);
tpres tpresPlain(1, TQRBVarParam(), 0, TQRBVarParam());
ttyp ttypUInt8(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
// The maximum of each of these is 2^n - 1 for the number of bits in its name: 2 bits give 3, 6
// bits give 63.
ttyp ttypBits1(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{1});
ttyp ttypBits2(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{3});
ttyp ttypBits3(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{7});
ttyp ttypBits4(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{15});
ttyp ttypBits6(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{63});
ttyp ttypBits7(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{127});
// Limited to a byte from 0 to 255, not to 0 and 1.
ttyp ttypBool(VT_BOOL, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
ttyp ttypInt8(VT_I1, std::int8_t{0}, std::int8_t{-128}, std::int8_t{127});
ttyp ttypUInt16(VT_UI2, std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{65535});
ttyp ttypInt16(VT_I2, std::int16_t{0}, std::int16_t{-32768}, std::int16_t{32767});
ttyp ttypUInt32(VT_UI4, std::uint32_t{0}, std::uint32_t{0}, std::uint32_t{0xFFFFFFFFu});
// The minimum is written as a difference because 2147483648 does not fit in an int literal.
ttyp ttypInt32(VT_I4, std::int32_t{0}, std::int32_t{-2147483647 - 1}, std::int32_t{2147483647});
// Both floating defaults are given as a double; a VT_R4 value holds one as well.
ttyp ttypFloat(VT_R4, 0.0);
ttyp ttypDouble(VT_R8, 0.0);
// The string types are ttyp_u, so they free their class info at the end although descriptions that
// refer to them have taken the ownership flag away.
ttyp_u ttypString127(&VarString2ClassID,
                     TQRBVarParam(TQRBPropertyData(L""), TQRBPropertyData(std::uint32_t{127})));
ttyp_u ttypString4096(&VarString2ClassID, StringParams(L"", 4096, 16));
ttyp_u ttypString32767(&VarString2ClassID, StringParams(L"", 32767, 16));
ttyp_u ttypTestString(&VarString2ClassID, StringParams(L"TEST_TTYPE", 32767, 16));
ttyp_u ttypEditObjectDummy(&EditObjectDummyClassID, TQRBVarParam());
ttyp_u ttypDigits4(&VarString2ClassID, MakeVarStringParams(L"", 4, 0, &CharsNumbers));
ttyp_u ttypIPv4(&VarString2ClassID, MakeVarStringParams(L"0.0.0.0", 15, 0, &CharsDottedNumbers));
// The temporary type is passed by reference and therefore copied, while the other three are
// referred to by pointer and must live as long as this description.
TQRBPropertyInfoTypesEx PropertyInfoEmpty(L"<EMPTY>", ttyp(VT_BOOL), &tstorNone, &taccNone,
                                          &tpresPlain);

}  // namespace Bo_ns
