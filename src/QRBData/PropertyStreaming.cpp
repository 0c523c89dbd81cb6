/*
 * Moves described properties of an object through a block filter, for writing as well as reading.
 * StreamProperties walks a manager's list and leaves each property to the filter's DoIOProperty,
 * while StreamProperty handles a single one: it finds the description that applies and branches on
 * the storage kind. The number, object and bit-field paths share the filter's set of streamed
 * keys, if it has one, so a place that several properties reach is streamed once. Conversion acts
 * on the property's cached value, which is why the before and after steps must enclose the
 * transfer.
 */
#include "QRBData/PropertyStreaming.h"

#include <optional>
#include <vector>

#include "QRBData/BlockFilter.h"
#include "QRBData/BlockValue.h"
#include "QRBData/ItemIDRefBase.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBUtil/InterfaceCast.h"

namespace Bo_ns {

namespace {

IQRBClass* CurrentObject(TBlockFilter* filter) {
  return Qrbutil_ns::InterfaceCast<IQRBClass>(filter->GetCurrentBO());
}

// The kinds and types whose value part the converter rewrites around streaming.
bool IsConverted(std::uint8_t kind, std::uint16_t type) {
  switch (kind) {
    case TSTOR_VALUE: return true;
    case TSTOR_BITS8: return type == VT_I1 || type == VT_UI2;
    case TSTOR_BITS16: return type == VT_I2 || type == VT_I1 || type == VT_UI1 || type == VT_UI2;
    // VT_I1 to VT_UI4 are the consecutive codes 16 to 19 (I1, UI1, UI2, UI4); VT_I2 is 2 and VT_I4
    // is 3, so they need tests of their own.
    case TSTOR_BITS32: return type == VT_I2 || type == VT_I4 || (type >= VT_I1 && type <= VT_UI4);
    default: return false;
  }
}

void Convert(TBlockFilter* filter, TQRBPropertyInfoTypesEx& description, TQRBPropertyData& cached) {
  ttyp* type = description.GetType();
  tstor* storage = description.GetStorage();
  if (!type || !storage || !type->GetConverter() ||
      !IsConverted(storage->GetKind(), type->GetTypeCode()))
    return;
  // The converter is given a copy of the low 32 bits. Only its return value reaches the cache; a
  // change made through the pointer is lost.
  auto low = static_cast<std::uint32_t>(cached.GetRawValue());
  cached.SetRawValue(type->GetConverter()->Convert(filter, CurrentObject(filter), &low));
}

}  // namespace

std::int16_t StreamProperties(TBlockFilter* filter, IQRBPropertyManager* manager) {
  // An empty list gives 0 too, so a caller cannot tell a missing argument from nothing to stream.
  if (!filter || !manager) return 0;
  std::vector<IQRBProperty*> properties;
  manager->ListStreamedProperties(properties);
  std::int16_t result = 0;
  for (IQRBProperty* property : properties) {
    result = filter->DoIOProperty(property);
    if (result != 0) break;
  }
  return result;
}

void BeforePropertyIO(TBlockFilter* filter, TQRBPropertyInfoTypesEx& description,
                      TQRBPropertyData& cached) {
  if (filter->GetDirection() == BF_DIR_WRITE) Convert(filter, description, cached);
}

void AfterPropertyIO(TBlockFilter* filter, TQRBPropertyInfoTypesEx& description,
                     TQRBPropertyData& cached) {
  if (filter->GetDirection() != BF_DIR_READ) return;
  Convert(filter, description, cached);
  // An item-ID reference in a bit field converts the number it was just loaded with.
  const std::uint8_t kind =
      description.GetStorage() ? description.GetStorage()->GetKind() : TSTOR_NONE;
  // The range test needs the three bit-field kinds to be numbered in a row, with TSTOR_NONE
  // outside them.
  if (kind >= TSTOR_BITS8 && kind <= TSTOR_BITS32) {
    if (auto* reference = Qrbutil_ns::InterfaceCast<TItemIDRefBase>(cached.GetObject()))
      reference->AfterRead(filter);
  }
}

std::int16_t DoIONumberProperty(TBlockFilter* filter, TQRBPropertyInfoTypesEx& description,
                                TQRBPropertyData& cached) {
  BeforePropertyIO(filter, description, cached);
  std::int16_t result = 0;
  TStreamedKeys* keys = filter->GetStreamedKeys();
  // The address of the value part serves as the key. Without a key set nothing is remembered and
  // the value is streamed on every call.
  void* key = cached.GetValuePart();
  if (!keys || !keys->Contains(key)) {
    ttyp* type = description.GetType();
    int width = 0;
    if (type->GetConverter()) {
      width = type->GetConverter()->GetStorageKind(filter, CurrentObject(filter));
      // Widths 1, 2 and 3 select 8, 16 and 32 bits, and anything outside 1 to 4 falls back to the
      // type's natural width. With 4 an integer type streams nothing: the result stays 0, yet the
      // key is still recorded.
      if (width < 1 || width > 4) width = 0;
    }
    const wchar_t* name = description.GetName().c_str();
    auto* raw = cached.GetValuePart();
    std::uint16_t code = type->GetTypeCode();
    // The value part is streamed in place; a narrower read fills only its low bytes.
    auto* p8 = reinterpret_cast<std::uint8_t*>(raw);
    auto* p16 = reinterpret_cast<std::uint16_t*>(raw);
    auto* p32 = reinterpret_cast<std::uint32_t*>(raw);
    auto* s8 = reinterpret_cast<std::int8_t*>(raw);
    auto* s16 = reinterpret_cast<std::int16_t*>(raw);
    auto* s32 = reinterpret_cast<std::int32_t*>(raw);
    // Both real types use the double operation, so the value part must hold a double even for
    // VT_R4. The converter's width plays no part here.
    if (code == VT_R4 || code == VT_R8) {
      result = filter->DoIODouble(name, reinterpret_cast<double*>(raw));
    } else if (width != 4) {
      bool isSigned = code == VT_I2 || code == VT_I4 || code == VT_I1;
      int natural = (code == VT_I1 || code == VT_UI1)   ? 1
                    : (code == VT_I2 || code == VT_UI2) ? 2
                                                        : 3;
      // The converter's width wins over the natural one: VT_UI4 with width 2 goes through
      // DoIOInt16, but without a width its natural 3 leads to DoIOUInt32.
      int w = width ? width : natural;
      // A 32-bit unsigned value narrowed to 8 or 16 bits goes through the signed operations.
      bool signedNarrow = isSigned || code == VT_UI4;
      // A one-byte read of 5 over an old 0xFFFFFFFF leaves 0xFFFFFF05 in the low 32 bits; for
      // VT_UI1 the mask below turns that into 5.
      if (w == 1) result = signedNarrow ? filter->DoIOInt8(name, s8) : filter->DoIOUInt8(name, p8);
      else if (w == 2)
        result = signedNarrow ? filter->DoIOInt16(name, s16) : filter->DoIOUInt16(name, p16);
      else result = isSigned ? filter->DoIOInt32(name, s32) : filter->DoIOUInt32(name, p32);
      // An unsigned value read into its low bytes is held zero-extended, whatever the value
      // part held before (an unset reference's marker, for one).
      if (filter->GetDirection() == BF_DIR_READ && (code == VT_UI1 || code == VT_UI2) && w < 3)
        cached.SetRawValue(cached.GetRawValue() & (w == 1 ? 0xFFu : 0xFFFFu));
    }
    if (keys) keys->Add(key);
  }
  AfterPropertyIO(filter, description, cached);
  return result;
}

std::int16_t DoIOObjectProperty(TBlockFilter* filter, TQRBPropertyInfoTypesEx& description,
                                TQRBPropertyData& cached) {
  tstor* storage = description.GetStorage();
  TStreamedKeys* keys = filter->GetStreamedKeys();
  const wchar_t* name = description.GetName().c_str();
  std::int16_t result = 0;
  IQRBClass* object = nullptr;
  const void* key = nullptr;
  if (storage->GetKind() == TSTOR_VALUE) {
    object = cached.GetObject();
    key = object;
  } else if (storage->GetKind() == TSTOR_OBJECT) {
    // The storage base must be the address of the object's IQRBClass part, since a cast from an
    // untyped pointer adjusts nothing.
    object = static_cast<IQRBClass*>(storage->GetBase());
    key = storage->GetBase();
  } else {
    return 0;
  }
  if (!object || (keys && keys->Contains(key))) return 0;
  // The value interface is tried first, so an object that has both interfaces is streamed as a
  // value.
  if (auto* value = Qrbutil_ns::InterfaceCast<IBlockValue>(object)) {
    result = filter->DoIOValue(name, value, key);
  } else if (auto* block = Qrbutil_ns::InterfaceCast<IBlockObject>(object)) {
    // An object embedded in its owner is streamed with its own block ID, one held through the
    // cached value with 0. The filter receives the address of a local pointer; if it puts another
    // object there, the property is not changed here.
    result =
        filter->DoIONamedBO(name, &block, storage->GetKind() == TSTOR_OBJECT ? block->GetID() : 0);
  } else {
    return 0;
  }
  if (keys) keys->Add(key);
  return result;
}

std::int16_t StreamProperty(TBlockFilter* filter, IQRBProperty* property) {
  if (!filter || !property) return 0;
  // A property on its class's shared description streams through a view of it at its object.
  TQRBPropertyBase* base = property->AsPropertyBase();
  const TQRBPropertyBase::TDescribed at =
      base ? base->Snapshot() : TQRBPropertyBase::TDescribed{nullptr, 0};
  std::optional<TQRBPropertyInfoTypesEx> view;
  // The view must live until the end of the call, because description refers to it. A shift other
  // than 0 has to come with a description, as it is dereferenced here.
  if (at.shift != 0) view.emplace(TQRBPropertyInfoTypesEx::ViewAt(*at.description, at.shift));
  TQRBPropertyInfoTypesEx& description =
      view ? *view
           : (at.description ? const_cast<TQRBPropertyInfoTypesEx&>(*at.description)
                             : property->GetDescription());
  TQRBPropertyData& cached = property->GetCachedValue();
  tstor* storage = description.GetStorage();
  ttyp* type = description.GetType();
  if (!storage || !type) return 0;
  std::int16_t result = 0;
  std::uint16_t code = type->GetTypeCode();
  switch (storage->GetKind()) {
    case TSTOR_VALUE:
      if (code == VT_I2 || code == VT_I4 || code == VT_R4 || code == VT_R8 ||
          (code >= VT_I1 && code <= VT_UI4))
        result = DoIONumberProperty(filter, description, cached);
      else if (code == VT_USERDEFINED) result = DoIOObjectProperty(filter, description, cached);
      break;
    case TSTOR_BITS8:
    case TSTOR_BITS16:
    case TSTOR_BITS32: {
      BeforePropertyIO(filter, description, cached);
      TStreamedKeys* keys = filter->GetStreamedKeys();
      void* base = storage->GetBase();
      // The whole word is streamed, not just this property's bits, and its address is the key. If
      // three properties share a 16-bit word, the first streams it and the other two only refresh
      // their cached values from it.
      if (base && (!keys || !keys->Contains(base))) {
        const wchar_t* name = description.GetName().c_str();
        if (storage->GetKind() == TSTOR_BITS8)
          result = filter->DoIOUInt8(name, static_cast<std::uint8_t*>(base));
        else if (storage->GetKind() == TSTOR_BITS16)
          result = filter->DoIOUInt16(name, static_cast<std::uint16_t*>(base));
        else result = filter->DoIOUInt32(name, static_cast<std::uint32_t*>(base));
        if (keys) keys->Add(base);
        // The word may hold other properties too; a run may end before their turn comes. Only
        // the properties of that word are read again.
        if (filter->GetDirection() == BF_DIR_READ && property->GetOwner())
          property->GetOwner()->RefreshCachedValuesAt(
              base, static_cast<std::size_t>(storage->GetWordBits() / 8));
      }
      // This has to come before AfterPropertyIO: the converter needs the value just loaded from
      // the word, and a later refresh would overwrite its result. It also runs when another
      // property has already streamed the word.
      property->RefreshCache();
      AfterPropertyIO(filter, description, cached);
      break;
    }
    case TSTOR_OBJECT: result = DoIOObjectProperty(filter, description, cached); break;
    // Nothing passes through the filter for this kind; only the cached value is refreshed, with
    // the conversion steps around it.
    case TSTOR_NONE:
      BeforePropertyIO(filter, description, cached);
      property->RefreshCache();
      AfterPropertyIO(filter, description, cached);
      result = 0;
      break;
    default: break;
  }
  // A result of 1 still counts as a completed read here, although StreamProperties ends its run on
  // it if the filter passes it on.
  if (filter->GetDirection() == BF_DIR_READ && (result == 0 || result == 1)) {
    const TQRBChangeCallback after = description.GetAccess()
                                         ? description.GetAccess()->GetAfterAt(at.shift)
                                         : TQRBChangeCallback{};
    if (after) {
      // The value from before the read is not kept, so the callback gets an empty one beside the
      // value now cached.
      TQRBPropertyData empty;
      after.function(after.object, property, empty, cached, PROP_EVENT_AFTER_READ);
    }
  }
  return result;
}

}  // namespace Bo_ns
