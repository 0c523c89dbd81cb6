#pragma once
// The description of one property: what kind of value it is (ttyp), where the value lives
// (tstor), how it is read and written (tacc) and how it is shown and entered (tpres), and the
// shared ready-made parts that model constructors build their descriptions from.
#include <cstddef>
#include <cstdint>
#include <string>

#include "QRBData/BlockObjectPool.h"
#include "QRBData/PropertyData.h"

namespace Platform {
struct Guid;
}

namespace Bo_ns {

class IBlockObject;
class IItemIDConverter;
class IQRBProperty;
class IQRBPropertyManager;
class TBaseQRBDataTypeDef;
class TQRBClassInfo;

// Flags of a type.
constexpr std::uint8_t TTYP_CLASSINFO_CREATED = 0x01;
constexpr std::uint8_t TTYP_CLASSINFO_OWNED = 0x02;
constexpr std::uint8_t TTYP_BUILT_AS_U = 0x04;

// Storage kinds.
constexpr std::uint8_t TSTOR_NONE = 0;
constexpr std::uint8_t TSTOR_VALUE = 1;
constexpr std::uint8_t TSTOR_BITS8 = 2;
constexpr std::uint8_t TSTOR_BITS16 = 3;
constexpr std::uint8_t TSTOR_BITS32 = 4;
constexpr std::uint8_t TSTOR_OBJECT = 5;
constexpr std::uint8_t TSTOR_VECTOR = 6;

// Event kinds of the change callbacks.
constexpr int PROP_EVENT_BEFORE_CHANGE = 1;
constexpr int PROP_EVENT_AFTER_CHANGE = 2;
constexpr int PROP_EVENT_AFTER_READ = 8;

class ttyp {
 public:
  // An object type of a class, with its type parameters.
  ttyp(const Platform::Guid* classID, const TQRBVarParam& typeParams);
  explicit ttyp(std::uint16_t typeCode);
  ttyp(std::uint16_t typeCode, std::uint32_t defaultValue, std::uint32_t minimum,
       std::uint32_t maximum);
  ttyp(std::uint16_t typeCode, std::int32_t defaultValue, std::int32_t minimum,
       std::int32_t maximum);
  ttyp(std::uint16_t typeCode, std::uint16_t defaultValue, std::uint16_t minimum,
       std::uint16_t maximum);
  ttyp(std::uint16_t typeCode, std::int16_t defaultValue, std::int16_t minimum,
       std::int16_t maximum);
  ttyp(std::uint16_t typeCode, std::uint8_t defaultValue, std::uint8_t minimum,
       std::uint8_t maximum);
  ttyp(std::uint16_t typeCode, std::int8_t defaultValue, std::int8_t minimum, std::int8_t maximum);
  ttyp(std::uint16_t typeCode, double defaultValue);
  // From a data type registered with the class broker, by name or by definition.
  ttyp(const wchar_t* typeName, IBlockObject* owner, IQRBPropertyManager* manager);
  ttyp(TBaseQRBDataTypeDef* definition, IBlockObject* owner, IQRBPropertyManager* manager);
  ttyp(const wchar_t* typeName, IBlockObject* owner, const TQRBVarParam& typeParams);
  ttyp(const ttyp& other);
  virtual ~ttyp();
  virtual ttyp& operator=(const ttyp& other);
  // From the block objects' pool, as the descriptions that own them: a save reads the type of
  // each property it streams.
  static void* operator new(std::size_t size) { return AllocateBlockObject(size); }
  static void operator delete(void* memory, std::size_t size) noexcept {
    FreeBlockObject(memory, size);
  }

  // Returns whether the setting changed.
  bool SetClassInfoOwned(bool owned);

  const TQRBPropertyData& GetDefault() const { return default_; }
  std::uint32_t GetMinimum() const { return minimum_; }
  std::uint32_t GetMaximum() const { return maximum_; }
  TQRBClassInfo* GetClassInfo() const { return classInfo_; }
  IItemIDConverter* GetConverter() const { return converter_; }
  std::uint16_t GetTypeCode() const { return typeCode_; }
  std::uint8_t GetFlags() const { return flags_; }
  void SetFlag(std::uint8_t flag, bool on);
  bool HasRange() const { return rangeFlag_ != 0; }

 protected:
  void FromDefinition(TBaseQRBDataTypeDef* definition, IBlockObject* owner,
                      IQRBPropertyManager* manager, const TQRBVarParam* typeParams = nullptr);
  void FreeClassInfo(bool always);

  TQRBPropertyData default_;
  std::uint32_t minimum_ = 0;
  TQRBClassInfo* classInfo_ = nullptr;  // object types only
  std::uint32_t maximum_ = 0;
  IItemIDConverter* converter_ = nullptr;
  std::uint16_t typeCode_ = 0;
  std::uint8_t flags_ = 0;
  std::uint8_t rangeFlag_ = 0;
};

// An object type that frees its class info whenever it created it, shared or not.
class ttyp_u : public ttyp {
 public:
  ttyp_u(const Platform::Guid* classID, const TQRBVarParam& typeParams);
  ~ttyp_u() override;
};

class tstor {
 public:
  explicit tstor(std::uint8_t kind);
  // Kinds 2, 3 and 4: a bit field of an 8-, 16- or 32-bit word at base.
  tstor(std::uint8_t* base, std::uint16_t position, std::uint16_t width);
  tstor(std::uint16_t* base, std::uint16_t position, std::uint16_t width);
  tstor(std::uint32_t* base, std::uint16_t position, std::uint16_t width);
  // Kind 5: a whole value object.
  explicit tstor(IQRBClass* object);
  // Kind 6: an element of the owner's child vector of unsigned numbers.
  tstor(std::uint32_t childID, std::uint16_t elementIndex, std::uint16_t position,
        std::uint16_t width);

  bool IsValidFor(const TQRBPropertyData& value) const;
  // The same storage in an object shift bytes from this one's: a word or value object moves
  // with its object; no storage and a child vector's element stay as they are.
  tstor Shifted(std::ptrdiff_t shift) const;

  void* GetBase() const { return base_; }
  std::uint32_t GetChildID() const { return childID_; }
  std::uint16_t GetElementIndex() const { return elementIndex_; }
  std::uint32_t GetMask() const { return mask_; }
  std::uint16_t GetPosition() const { return position_; }
  std::uint16_t GetWidth() const { return width_; }
  std::uint8_t GetKind() const { return kind_; }
  // The bits of the stored word: 8, 16 or 32; 0 for kinds without a word.
  int GetWordBits() const;

 private:
  void SetField(std::uint8_t kind, std::uint16_t position, std::uint16_t width);

  // Ordered for size: a storage lives in every property's description.
  void* base_ = nullptr;
  std::uint32_t childID_ = 0;
  std::uint32_t mask_ = 0;
  std::uint16_t elementIndex_ = 0;
  std::uint16_t position_ = 0;
  std::uint16_t width_ = 0;
  std::uint8_t kind_ = 0;
};

// A bound method: a free function and the object it is called for; compared by both.
template <typename Fn>
struct TQRBBoundMethod {
  Fn function = nullptr;
  void* object = nullptr;
  explicit operator bool() const { return function != nullptr; }
  bool operator==(const TQRBBoundMethod& other) const {
    return function == other.function && object == other.object;
  }
};

using TQRBChangeFunction = void (*)(void* object, IQRBProperty* property,
                                    const TQRBPropertyData& oldValue, TQRBPropertyData& newValue,
                                    int eventKind);
using TQRBGetterFunction = bool (*)(void* object, TQRBPropertyData& out,
                                    const TQRBVarParam& params);
using TQRBSetterFunction = bool (*)(void* object, const TQRBPropertyData& in,
                                    const TQRBVarParam& params);
using TQRBChangeCallback = TQRBBoundMethod<TQRBChangeFunction>;
using TQRBGetter = TQRBBoundMethod<TQRBGetterFunction>;
using TQRBSetter = TQRBBoundMethod<TQRBSetterFunction>;

struct taccevents {
  TQRBChangeCallback before;
  TQRBChangeCallback after;
  std::wstring afterReadScript;
  std::wstring beforeChangeScript;
  std::wstring afterChangeScript;
};

// The getter and setter of a functor access, each with its bound parameters.
struct taccfct {
  TQRBGetter getter;
  TQRBVarParam getterParams;
  TQRBSetter setter;
  TQRBVarParam setterParams;
  bool hasSetter = false;
};

class tacc {
 public:
  tacc(std::uint8_t readMode, std::uint8_t writeMode, TQRBChangeCallback before = {},
       TQRBChangeCallback after = {});
  tacc(TQRBChangeCallback before, TQRBChangeCallback after);
  tacc(TQRBGetter getter, const TQRBVarParam& getterParams, TQRBSetter setter,
       const TQRBVarParam& setterParams, TQRBChangeCallback before = {},
       TQRBChangeCallback after = {});
  tacc(const tacc& other);
  tacc& operator=(const tacc&) = delete;
  ~tacc();
  // From the block objects' pool, as the objects they belong to: an object makes many, a
  // project's deletion frees them together.
  static void* operator new(std::size_t size) { return AllocateBlockObject(size); }
  static void operator delete(void* memory, std::size_t size) noexcept {
    FreeBlockObject(memory, size);
  }

  std::uint8_t GetReadMode() const { return modes_ & 0x0F; }
  std::uint8_t GetWriteMode() const { return modes_ >> 4; }
  bool HasGetter() const;
  bool HasSetter() const;
  bool CallGetter(TQRBPropertyData& out) const;
  bool CallSetter(const TQRBPropertyData& in) const;
  // The same for an object shift bytes from the one a sharing access is called for (an access
  // that keeps its parts apart takes shift 0).
  bool CallGetterAt(std::ptrdiff_t shift, TQRBPropertyData& out) const;
  bool CallSetterAt(std::ptrdiff_t shift, const TQRBPropertyData& in) const;
  TQRBChangeCallback GetBeforeAt(std::ptrdiff_t shift) const;
  TQRBChangeCallback GetAfterAt(std::ptrdiff_t shift) const;
  // The callbacks and scripts. The bound objects in them may be empty where the access keeps
  // its one object apart: GetBefore and GetAfter give the callbacks as they are called.
  const taccevents* GetEvents() const { return events_; }
  // The events of an access being built, before any description takes it; null for none.
  taccevents* EditEvents() { return sharesParts_ ? nullptr : events_; }
  TQRBChangeCallback GetBefore() const;
  TQRBChangeCallback GetAfter() const;
  bool HasEvents() const { return events_ != nullptr; }
  // Neither callbacks nor functors: the whole access is its two modes.
  bool IsPlain() const { return events_ == nullptr && functors_ == nullptr; }
  std::uint8_t GetModes() const { return modes_; }
  bool operator==(const tacc& other) const;
  bool operator!=(const tacc& other) const { return !(*this == other); }

  // An access equal to this one whose callbacks, functors and scripts are those of every
  // access equal in all but the object they are called for, kept once for the process; the
  // access holds only that object. Null where the bound objects differ or a parameter holds an
  // object.
  tacc* NewSharingCopy() const;
  // A sharing access called for another object; null for one that keeps parts of its own.
  tacc* NewBoundCopy(void* object) const;
  // A sharing access called for the object shift bytes from this one's; null as NewBoundCopy.
  tacc* NewShiftedCopy(std::ptrdiff_t shift) const;
  bool SharesParts() const { return sharesParts_; }

 private:
  tacc() = default;
  TQRBGetter BoundGetter() const;
  TQRBSetter BoundSetter() const;
  template <typename Method>
  Method Bind(const Method& method, std::ptrdiff_t shift = 0) const {
    if (!sharesParts_) return method;
    void* object = method.function && object_ ? static_cast<char*>(object_) + shift : nullptr;
    return Method{method.function, object};
  }

  std::uint8_t modes_ = 0;
  // The events and functors are shared ones, their bound objects empty; object_ is the one
  // they are called for.
  bool sharesParts_ = false;
  void* object_ = nullptr;
  taccevents* events_ = nullptr;
  taccfct* functors_ = nullptr;
};

// Output function of output mode 2: (text, owner, the number, output parameters). The number
// is pointer-sized, so that an object value arrives as its whole address.
using TQRBFormatFunction = void (*)(std::wstring& text, IQRBPropertyManager* owner,
                                    std::intptr_t number, const TQRBVarParam& params);
// Input function of input mode 2.
using TQRBInputFunction = bool (*)(IQRBPropertyManager* owner, const TQRBPropertyData& in,
                                   TQRBPropertyData& out);

class tpres {
 public:
  tpres(std::uint8_t outputMode, const TQRBVarParam& outputParams);
  tpres(std::uint8_t outputMode, const TQRBVarParam& outputParams, std::uint8_t inputMode,
        const TQRBVarParam& inputParams);
  tpres(const tpres& other);
  tpres& operator=(const tpres&) = delete;
  ~tpres();

  std::uint8_t GetOutputMode() const { return modes_ >> 4; }
  std::uint8_t GetInputMode() const { return modes_ & 0x0F; }
  bool FormatValue(IQRBPropertyManager* owner, const TQRBPropertyData& value,
                   std::wstring& text) const;
  bool ConvertInput(IQRBPropertyManager* owner, const TQRBPropertyData& in,
                    TQRBPropertyData& out) const;

 private:
  std::uint8_t modes_ = 0;
  TQRBVarParam* params_ = nullptr;
  std::uint8_t paramCount_ = 0;
};

// Ownership flags of a description.
constexpr std::uint8_t PDESC_OWNS_TYPE = 0x01;
constexpr std::uint8_t PDESC_OWNS_STORAGE = 0x02;
constexpr std::uint8_t PDESC_OWNS_ACCESS = 0x04;
constexpr std::uint8_t PDESC_OWNS_PRESENTATION = 0x08;

// A part given by reference is referenced (it must outlive the description); one given by
// value (const reference) is copied into an owned part. An owned type without class info or of a
// string is one shared immutable part for every description equal in it, kept for the life of
// the process; so are an owned access's callbacks and functors, the access keeping only the
// object they are called for. An owned storage lives inside the description, as it names where
// one object keeps its value.
class TQRBPropertyInfoTypesEx {
 public:
  TQRBPropertyInfoTypesEx(const wchar_t* name, const ttyp& t, const tstor& s, const tacc& a,
                          const tpres& p);
  TQRBPropertyInfoTypesEx(const wchar_t* name, const ttyp& t, const tstor& s, const tacc& a,
                          tpres* p);
  TQRBPropertyInfoTypesEx(const wchar_t* name, const ttyp& t, const tstor& s, tacc* a, tpres* p);
  TQRBPropertyInfoTypesEx(const wchar_t* name, const ttyp& t, tstor* s, const tacc& a, tpres* p);
  TQRBPropertyInfoTypesEx(const wchar_t* name, const ttyp& t, tstor* s, tacc* a, tpres* p);
  TQRBPropertyInfoTypesEx(const wchar_t* name, ttyp* t, tstor* s, tacc* a, tpres* p);
  TQRBPropertyInfoTypesEx(const wchar_t* name, ttyp* t, const tstor& s, const tacc& a, tpres* p);
  TQRBPropertyInfoTypesEx(const wchar_t* name, ttyp* t, const tstor& s, tacc* a, tpres* p);
  TQRBPropertyInfoTypesEx(const wchar_t* name, ttyp* t, tstor* s, const tacc& a, tpres* p);
  // The description the prototype's class gives another of its objects: the storage moved by
  // shift bytes (the object's distance from the prototype's) and the access called for object;
  // name, type and presentation are the prototype's own shared or referenced ones. Only for a
  // prototype that CanBindAnew.
  TQRBPropertyInfoTypesEx(const TQRBPropertyInfoTypesEx& prototype, void* object,
                          std::ptrdiff_t shift);
  // The same, the access called for the object shift bytes from the prototype's.
  TQRBPropertyInfoTypesEx(const TQRBPropertyInfoTypesEx& prototype, std::ptrdiff_t shift);
  // A view for one use of the prototype's parts by another of its objects: every part
  // referenced, the storage moved by shift bytes; the access is the prototype's own, so its
  // callbacks are called through the shift (tacc's ...At).
  static TQRBPropertyInfoTypesEx ViewAt(const TQRBPropertyInfoTypesEx& prototype,
                                        std::ptrdiff_t shift);
  TQRBPropertyInfoTypesEx(TQRBPropertyInfoTypesEx&& other) noexcept;
  TQRBPropertyInfoTypesEx(const TQRBPropertyInfoTypesEx& other);
  TQRBPropertyInfoTypesEx& operator=(const TQRBPropertyInfoTypesEx&) = delete;
  ~TQRBPropertyInfoTypesEx();
  // From the block objects' pool, as the properties that own them.
  static void* operator new(std::size_t size) { return AllocateBlockObject(size); }
  static void operator delete(void* memory, std::size_t size) noexcept {
    FreeBlockObject(memory, size);
  }

  bool IsSameDescription(const TQRBPropertyInfoTypesEx& other) const;
  // Whether a value of the type can live in the storage: a bit field or vector element holds
  // numbers and value objects only (a text or float there would be a word's address).
  bool FitsStorage() const;
  // For an object storage: retargets type and storage on the object; false only when the
  // storage already points at it.
  bool RebindObjectStorage(IQRBClass* object);
  // Whether another object can take this description bound to itself: each part shared or
  // referenced, a referenced access or storage naming no object, an owned access sharing its
  // parts.
  bool CanBindAnew() const;

  const std::wstring& GetName() const { return *name_; }
  ttyp* GetType() const { return type_; }
  tstor* GetStorage() const { return storage_; }
  tacc* GetAccess() const { return access_; }
  tpres* GetPresentation() const { return presentation_; }
  std::uint8_t GetOwnership() const { return ownership_; }

  static unsigned GetInstancesCount();

 private:
  // Each part given either by value (copied) or by reference; the other of the two is null.
  TQRBPropertyInfoTypesEx(const wchar_t* name, const ttyp* typeValue, ttyp* typeRef,
                          const tstor* storageValue, tstor* storageRef, const tacc* accessValue,
                          tacc* accessRef, const tpres* presentationValue, tpres* presentationRef);
  TQRBPropertyInfoTypesEx(const TQRBPropertyInfoTypesEx& prototype, void* object, bool byObject,
                          std::ptrdiff_t shift);
  struct TViewTag {};
  TQRBPropertyInfoTypesEx(const TQRBPropertyInfoTypesEx& prototype, TViewTag, std::ptrdiff_t shift);
  void Destroy();
  // Copies of parts given by value: the type and access shared where they can be.
  void OwnType(const ttyp& type);
  void OwnAccess(const tacc& access);
  void OwnStorage(const tstor& storage);
  // A string type shared by every description of that kind; false for any other type.
  bool OwnSharedStringType(const ttyp& type);

  // The upper-case name, shared by every description of that name.
  const std::wstring* name_;
  ttyp* type_ = nullptr;
  tstor* storage_ = nullptr;
  tacc* access_ = nullptr;
  tpres* presentation_ = nullptr;
  tstor ownStorage_{TSTOR_NONE};
  std::uint8_t ownership_ = 0;
  // The owned parts that are shared ones: never freed by the description.
  std::uint8_t shared_ = 0;
  bool view_ = false;
};

// The shared ready-made parts.
extern tstor tstorNone;
extern tstor tstorValue;
extern tacc taccNone;
extern tacc taccReadWrite;
extern tpres tpresPlain;
extern ttyp ttypUInt8;
extern ttyp ttypBits1;
extern ttyp ttypBits2;
extern ttyp ttypBits3;
extern ttyp ttypBits4;
extern ttyp ttypBits6;
extern ttyp ttypBits7;
extern ttyp ttypBool;
extern ttyp ttypInt8;
extern ttyp ttypUInt16;
extern ttyp ttypInt16;
extern ttyp ttypUInt32;
extern ttyp ttypInt32;
extern ttyp ttypFloat;
extern ttyp ttypDouble;
extern ttyp_u ttypString127;
extern ttyp_u ttypString4096;
extern ttyp_u ttypString32767;
extern ttyp_u ttypTestString;
extern ttyp_u ttypEditObjectDummy;
extern ttyp_u ttypDigits4;
extern ttyp_u ttypIPv4;
extern TQRBPropertyInfoTypesEx PropertyInfoEmpty;

// Class IDs of the value classes the ready-made object types name.
extern const Platform::Guid VarString2ClassID;
extern const Platform::Guid EditObjectDummyClassID;

}  // namespace Bo_ns
