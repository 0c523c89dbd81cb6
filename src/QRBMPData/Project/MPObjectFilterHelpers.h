/*
 * Turns the candidates and contexts that object filters receive into plain numbers and interfaces
 * they can compare. A candidate gives its ID through Value or its owning block through Object; the
 * owner is then cast with As, and ReadNumber fetches a property from it. The casts answer null for
 * null, so lookups can be chained without checks in between. Walks upwards go through ParentOf and
 * thus follow logical parents. The only state held here is the loader inside Loader, which all
 * users share.
 */
#pragma once
// The helpers that the object filters of MPObjectFilters.cpp and MPObjectFiltersTFT.cpp share.
#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BOVector.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockObject.h"
#include "QRBData/ItemIDRefBase.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPXMLObject.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPData/Wizard/WizardDataIntf.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBMPData/Project/MPObjectFilters.h"

namespace Mpd_ns::object_filters {


using Bo_ns::IBlockObject;
using Bo_ns::IItemIDProvider;
using Bo_ns::IQRBClass;
using Bo_ns::TObjectIDResult;
using Bo_ns::TObjectIDSchema;


// The largest positive 32-bit signed number, so it keeps its value when DeviceConst passes it as a
// signed default.
constexpr std::uint32_t kNoValue = 0x7FFFFFFF;
constexpr std::uint32_t kSelfContainer = 0xFFFEFFFE;
constexpr std::uint32_t kNoViewType = 255;

// Adds to the set without clearing it, and terms with equal values collapse into one entry. With
// no database or an empty name the set stays as it was.
inline void LoadFromDatabase(const std::wstring& name, std::set<std::uint32_t>& values) {
  Hwinfo_ns::IHWInfoDB* db = GetModelHWInfoDB();
  if (!db || name.empty()) return;
  Bo_ns::TObjectsList list;
  db->ListKeyTerms(name, list, nullptr);
  for (std::uint32_t i = 0; i < list.Count(); ++i)
    values.insert(static_cast<std::uint32_t>(list.GetItem(i).GetValue()));
}

// Handing out a reference lets a caller put another loader in place. The static of an inline
// function is one object for all source files that include it, so the replacement holds for all of
// them.
inline TNamedListLoader& Loader() {
  static TNamedListLoader loader = &LoadFromDatabase;
  return loader;
}

template <typename T, typename S>
inline T* As(S* object) {
  return object ? dynamic_cast<T*>(object) : nullptr;
}

// A null candidate gives 0, which a caller cannot tell from a candidate whose ID is 0.
inline std::uint32_t Value(IItemIDProvider* candidate) { return candidate ? candidate->GetID() : 0; }
inline IBlockObject* Object(IItemIDProvider* candidate) {
  return candidate ? candidate->GetOwner() : nullptr;
}

inline bool IsBase(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema* schema) {
  return Bo_ns::TObjectIDFilter::IsNoneEntry(context, candidate, schema);
}

inline IBaseDevice* DeviceOf(IMPObject* object) { return object ? object->GetDevice() : nullptr; }

// The two overloads let ReadNumber take either a class object or a block object.
inline Bo_ns::IQRBPropertyManager* PM(IQRBClass* object) { return As<Bo_ns::IQRBPropertyManager>(object); }
inline Bo_ns::IQRBPropertyManager* PM(IBlockObject* object) {
  return As<Bo_ns::IQRBPropertyManager>(object);
}

// A property's number, when the object has the property.
template <typename O>
inline bool ReadNumber(O* object, const wchar_t* name, std::uint32_t& value) {
  // On every false return the caller's variable is untouched, so a default set beforehand
  // survives; ViewIntention relies on this for its 1.
  Bo_ns::IQRBPropertyManager* pm = PM(object);
  if (!pm || !pm->HasProperty(name, false)) return false;
  Bo_ns::TQRBPropertyData data;
  if (!pm->GetPropertyValue(name, data)) return false;
  // A user-defined property holds an object instead of a number. If that is an item reference, its
  // ID is the number; any other object counts as no number.
  if (data.GetType() == Bo_ns::VT_USERDEFINED) {
    auto* reference = As<Bo_ns::IItemIDRefBase>(data.GetObject());
    if (!reference) return false;
    value = reference->GetID();
    return true;
  }
  value = data.ToUInt32();
  return true;
}

// The "FunctionID" of a key context; false when the context is no key.
inline bool KeyFunctionID(IQRBClass* context, std::uint32_t& function) {
  if (!As<IKey>(context)) return false;
  // The result says only that the context is a key. A key without a readable "FunctionID" still
  // gives true, with function 0.
  function = 0;
  ReadNumber(context, L"FunctionID", function);
  return true;
}

// A constant of the object's device, asked through the object so that its device answers.
inline std::int32_t DeviceConst(IMPObject* object, const wchar_t* name) {
  // Without this test GetConst would go on to the database and the constants table and could
  // answer a value that no device stands behind.
  if (!DeviceOf(object)) return static_cast<std::int32_t>(kNoValue);
  return object->GetConst(name, nullptr, static_cast<std::int32_t>(kNoValue), 0);
}

inline void OldProjectStatus(IQRBClass* context, TObjectIDResult* result) {
  // Only a result whose value is 0 can be marked as coming from an old project.
  if (!result || result->value != 0) return;
  auto* object = As<IMPObject>(context);
  IMPProject* project = object ? object->GetProject() : nullptr;
  if (!project) return;
  // Bit 0x40 is no part of the version compared here: 0x45 is compared as 5. A version of 0 after
  // masking, as from 0x40, is not treated as old.
  std::uint32_t version = project->GetFileVersion() & ~0x40u;
  if (version != 0 && version < FILTER_OLD_PROJECT_VERSION)
    result->status = FILTER_STATUS_OLD_PROJECT;
}

// The object must not be null. Model objects answer their logical parent, which may be a virtual
// mixer or its redirector instead of the block parent.
inline IBlockObject* ParentOf(IBlockObject* object) {
  if (auto* model = As<IMPObject>(object)) return model->GetLogicalParent();
  return object->GetParent();
}

struct MixerSide {
  IVirtualMixerVirtualChild* child = nullptr;
  IVirtualMixer* mixer = nullptr;
};

// Child and mixer are each the nearest found, the object itself included, and may come from
// different levels; either can be null in the result. The depth limit ends the walk even if
// logical parents should lead in a circle.
inline MixerSide FindMixerSide(IBlockObject* object) {
  MixerSide side;
  for (int depth = 0; object && depth < Bo_ns::BF_MAX_DEPTH && !(side.child && side.mixer);
       ++depth) {
    if (!side.child) side.child = As<IVirtualMixerVirtualChild>(object);
    if (!side.mixer) side.mixer = As<IVirtualMixer>(object);
    object = ParentOf(object);
  }
  return side;
}

inline IBlockObject* AsBlock(IQRBClass* object) { return As<IBlockObject>(object); }

inline bool DeveloperMode() {
  Qrbapp::IQRBApp* app = GetProcessQRBApp();
  return app && app->GetQRBMode() > 0;
}

// A missing property never matches, not even intention 0, whereas ViewIntention counts it as 1.
inline bool HasIntention(IBlockObject* object, std::uint32_t intention) {
  std::uint32_t value = 0;
  return ReadNumber(object, L"Intention", value) && value == intention;
}

// The intention of a view's container type; views without one count as central (1).
inline std::uint32_t ViewIntention(ITFTView* view) {
  IMPObject* type = view ? view->GetContainerTypeObject() : nullptr;
  std::uint32_t value = 1;
  if (type) ReadNumber(type->AsBO(), L"Intention", value);
  return value;
}

inline ITFTView* ViewOf(IItemIDProvider* candidate) { return As<ITFTView>(Object(candidate)); }

inline void LogInclude(const wchar_t* where, std::uint32_t value, IItemIDProvider* candidate,
                bool result) {
  // The text is kept in a local so that the pointer from c_str stays valid during the print call.
  std::wstring text = candidate ? candidate->GetIDText(nullptr) : std::wstring();
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x2005, L"%s View %d %s Include %d", where, value,
                                           text.c_str(), result ? 1 : 0);
}

inline bool InEncoderTypes(IBlockObject* object, std::initializer_list<std::uint8_t> types) {
  auto* encoder = As<IEncoder>(object);
  if (!encoder) return false;
  for (std::uint8_t t : types)
    if (encoder->GetPotKind() == t) return true;
  return false;
}

// Read from the configuration on each call, so a changed mask takes effect at the next one.
// Without an application or configuration object the mask is 0.
inline std::uint32_t ItemFilterMask() {
  auto* base = As<IQRBMPAppBase>(GetProcessQRBApp());
  Bo_ns::IQRBPropertyManager* config = base ? base->GetConfigObject() : nullptr;
  return config ? config->GetPropertyUInt32(L"ItemFilter") : 0;
}


}  // namespace Mpd_ns::object_filters
