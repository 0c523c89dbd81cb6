/*
 * Declares one class per filtering rule and gathers the configured objects in TMPObjectFilters,
 * which MPObjectFilters() hands out. Callers work through the base class: Include answers for one
 * candidate, and GetDefault, overridden where a rule has a preferred value, answers for a
 * reference. The filters have no fields for the context or candidate, which is why one shared
 * object can serve many properties. What they do keep is configuration from their constructors and
 * values looked up by name. ResetWizardFilterLists drops such values for the wizard part lists.
 */
#pragma once
// The object filters of the model: which entries a choice list of an ID property offers in the
// context of the object being edited, and which stored values the validation accepts. Filters
// that compare with a list of the hardware database load it on first use and keep it.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "QRBData/ItemIDIntf.h"

namespace Bo_ns {
class IBlockObject;
}

namespace Mpd_ns {

class IBaseDevice;
class IMPObject;

// Status of a rejected entry that an old project may keep, and of a palette filter's answers.
constexpr std::int32_t FILTER_STATUS_OLD_PROJECT = -5;
// TPaletteFilter writes this for a rejected entry and 1 for an accepted one.
constexpr std::int32_t FILTER_STATUS_REJECTED = -6;
// Projects last written before this file version (8.99.0.0) may keep rejected values.
constexpr std::uint32_t FILTER_OLD_PROJECT_VERSION = 0x08630000;

// A value list that the hardware database provides under a name, loaded on first use.
class TNamedValueList {
 public:
  // Takes only the name and loads nothing, so lists can be constructed before the database is
  // available.
  explicit TNamedValueList(std::wstring name) : name_(std::move(name)) {}
  // Not const, because the first call fills the set. After that it is a plain membership test.
  bool Contains(std::uint32_t value);
  const std::wstring& GetName() const { return name_; }
  // The next Contains loads the list again.
  void Reset() { loaded_ = false; }

 private:
  // The key given to the loader; TColorCodeFilter also finds its lists by it.
  std::wstring name_;
  // Current only while loaded_ is true; after Reset the old values stay here until the next load
  // clears them.
  std::set<std::uint32_t> values_;
  bool loaded_ = false;
};

// Where named lists come from; by default the hardware database's key-term lists. Answers the
// loader installed before; null restores the default.
using TNamedListLoader = void (*)(const std::wstring& name, std::set<std::uint32_t>& values);
// Acts on loads that happen afterwards. A list that is already loaded keeps the values of the
// earlier loader, so install a replacement before the first Contains or reset the lists.
TNamedListLoader SetNamedListLoader(TNamedListLoader loader);

// The same-device rule and the rules that the filters share.
bool SameDevice(Bo_ns::IQRBClass* context, Bo_ns::IBlockObject* candidate);
// Stricter than SameDevice, which it calls first: a false there is a false here. For both
// functions an object without a device matches nothing.
bool SameMixer(Bo_ns::IQRBClass* context, Bo_ns::IBlockObject* candidate);

// Base of the filters tied to a device. A derived class that overrides Include gets the device
// rule only by calling for it, so a change to this Include does not reach it through inheritance
// alone.
class TDeviceObjFilter : public Bo_ns::TObjectIDFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// Narrower than the device rule: the candidate must share the context's mixer. Value 250 is the
// exception and is tied to one key function.
class TMixerObjFilter : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// For properties that pick a mixer: one on the context's device fits, where TMixerObjFilter would
// demand the context's own. Value 250 is open to one key function and, for contexts without a key
// function, to one type of TFT control.
class TMixerSelect : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// The candidate device itself answers, through AllowsTalkbackMatrix. It is not compared with the
// context's device, so devices other than the context's own can qualify.
class TDevicesTalkMatrixCapable : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// Same shape as TDevicesTalkMatrixCapable, with AllowsResource as the question. Both refuse
// devices of kind 4.
class TDevicesGlobalResMasterCapable : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// Judges a device by the units it contains and not by a capability query, so adding or removing a
// unit can change the answer.
class TDevicesGlobalLabelEmberSrc : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// A device qualifies by its kind alone; no units are counted and no constant is read.
class TDevicesCloneDraftCapable : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// The answer depends on how many labels the device has at the moment, so a device drops out of the
// choice once its count reaches the limit from its constants.
class TDevicesGlobalLabelCapable : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// Links two positions in the object tree: the context names a global resource, by property or by
// being one, and the candidate must be that resource or lie below it with no other global resource
// in between.
class TFilterSubscriberOwner : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// Needs a sum bus with a device as context. Any other context gets no entries at all, as there is
// no exception for the base entry.
class TBusSignalTypesAllowed : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// The candidate's value is itself a bus type number and is compared with the type of the context's
// bus; no candidate object is looked up.
class TFilterBusType : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// The candidate is a bare number, checked against a limit and not against existing buses, so a
// number can pass even if no bus carries it yet.
class TFilterBusNr : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// Include and GetDefault put the same question, IsBusFormatAllowed, to the device, so a format
// that GetDefault finds this way also passes Include for that bus.
class TFilterBusFormat : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
  // A bus of a device takes the stereo format of a new bus where the device allows it, else
  // the first format it allows; any other reference the schema's none ID.
  std::uint32_t GetDefault(Bo_ns::IItemIDRefBase* reference) override;
};

// Ties one value, 255, to certain contexts; all other values pass without a look at the context.
class TFilterVCAAll : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// The mixer can come from two places: the parent provider of the context's "AMXGROUP" reference if
// there is one, otherwise the mixer the context belongs to.
class TAMXGroupFilter : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// Applies the plain device rule of TDeviceObjFilter under a description of its own.
class TFaderChsOfDevice : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// The candidate has to be a fader channel itself, and membership is decided by equal mixer
// numbers.
class TFaderChsOfMixer : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// Works for a sum bus as context. Beyond sharing the mixer, a channel must not already serve the
// bus as clean feed, with the present source exempt.
class TFaderChsCFCapable : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// Makes no exception for the base entry. A rejection hands the result to OldProjectStatus, so that
// a value an old project may keep can be told from other rejected ones.
class TFaderSelect : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// The choice depends on what the device contains, so an option can appear once faders or fader
// channels are added. Rejections are reported in the same way as in TFaderSelect.
class TFilterActOn : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

class TLevelDetectFilter : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

class TLoudnessFilter : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// The context must be a level detect, whose mode opens the higher formats.
class TFilterLVFormat : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// Treats the base entry and the numbers by different rules: the first depends on the context's key
// function, the second on a constant of the candidate's object.
class TFilterCombinedLogicNr : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// Accepts the number 0 and nothing else, whatever the context.
class TFilterDSPDeviceNr : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// Needs an XML object as context, because the class name of that object decides on value 255.
class TFilterDSPVarNr : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// The numbers 0 to 3 pass in every context.
class TFilterDSPEQNr : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// The candidate is judged by the functions it contains, not by a type of its own, and must also be
// on the context's device.
class TFilterDSPDelay : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// The three encoder filters differ in the types they admit and in the base entry, which only
// TFilterPotentiometer exempts. Their sets {21}, {20, 23} and {1, 2, 3, 6, 25} do not overlap, so
// an encoder type belongs to at most one of them.
class TFilterEncoderOverbridge : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

class TFilterEncoderMain : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

class TFilterPotentiometer : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// Independent of the context. A caller that passes a result finds the outcome in its status as
// well as in the return value.
class TPaletteFilter : public Bo_ns::TObjectIDFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// Excludes a single value instead of listing the permitted ones, so resources added later pass
// without a change here.
class TFilterPNGResource : public Bo_ns::TObjectIDFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// The context decides which intention a font must have; keys of type 11 are the one kind of
// context that makes no such demand.
class TFilterFontTypes : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

class TFilterTFTControlTypes : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

class TFilterFaderTFTViews : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

class TFilterFaderChDfltTFTViews : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

class TFilterMasterTFTViews : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

class TFilterKeyFuncMasterShowTFTViews : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

class TFilterKeyFuncTFTContainerElem : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

class TFilterContainerTFTViewTypes : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

class TFilterAssistantTFTViews : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

class TFilterFaderTFTViewTypes : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

class TFilterCentralTFTViewTypes : public TDeviceObjFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

class TFilterTFTPreviews : public Bo_ns::TObjectIDFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

class TFilterTFTViewGroups : public Bo_ns::TObjectIDFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

class TFilterTFTViewGroupsPreview : public Bo_ns::TObjectIDFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

class TFilterTFTViewGroupBits : public Bo_ns::TObjectIDFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

class TFilterTFTViewStrips : public Bo_ns::TObjectIDFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// Accepts or refuses a whole list at once, since only the context is examined.
// TWizardModePartsFilter derives from it but replaces Include and makes the same context test
// itself.
class TWizardProxyObjFilter : public Bo_ns::TObjectIDFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// Refuses the number 0 and accepts the rest; unlike the other wizard filters it does not ask
// whether the context is a wizard.
class TWizardFaderNumberFilter : public Bo_ns::TObjectIDFilter {
 public:
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
};

// One class serves several menu sets: the list name given at construction is the only difference
// between its objects.
class TFilterDSPMenu : public Bo_ns::TObjectIDFilter {
 public:
  explicit TFilterDSPMenu(const wchar_t* listName) : list_(listName) {}
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
  // Gives out the list itself and not a copy, so a Reset on it makes the next Include load the
  // values again.
  TNamedValueList& GetList() { return list_; }

 private:
  TNamedValueList list_;
};

class TFilterMasterDfltTFTViews : public TFilterMasterTFTViews {
 public:
  // The name is copied into the list, so the text need not outlive the call, but it must not be
  // null.
  explicit TFilterMasterDfltTFTViews(const wchar_t* listName) : list_(listName) {}
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;

 private:
  TNamedValueList list_;
};

class TFilterContainerTFTViews : public TDeviceObjFilter {
 public:
  // An empty constant name takes the container type from the context's "ContainerTypeID".
  TFilterContainerTFTViews(const wchar_t* containerTypeName, const wchar_t* blockListName)
      : containerTypeName_(containerTypeName), blockList_(blockListName) {}
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
  // The filter's own container type; false when it has none.
  bool GetContainerType(std::uint32_t& type);

 private:
  std::wstring containerTypeName_;
  TNamedValueList blockList_;
  bool typeResolved_ = false;
  bool hasType_ = false;
  std::uint32_t type_ = 0;
};

class TFilterAssistantTFTEncControls : public Bo_ns::TObjectIDFilter {
 public:
  // The list name is built in, so objects of this class need no configuration, unlike those of
  // TFilterDSPMenu.
  TFilterAssistantTFTEncControls() : list_(L"TFT_ASSISTANT_ENC_TYPE") {}
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;

 private:
  TNamedValueList list_;
};

class TFilterTFTElemType : public TDeviceObjFilter {
 public:
  // Takes the set by value and moves it into place, so a set written in braces by the caller is
  // not copied again.
  explicit TFilterTFTElemType(std::set<std::uint32_t> elementTypes)
      : elementTypes_(std::move(elementTypes)) {}
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;

 private:
  std::set<std::uint32_t> elementTypes_;
};

// The permitted codes depend on the context, so unlike the filters with one fixed list this one
// collects lists by name as they are asked for.
class TColorCodeFilter : public Bo_ns::TObjectIDFilter {
 public:
  // Has to be stated, because declaring a copy constructor, even a deleted one, suppresses the
  // implicit default constructor.
  TColorCodeFilter() = default;
  // A copy would share the raw pointers in lists_, and both destructors would delete them.
  TColorCodeFilter(const TColorCodeFilter&) = delete;
  TColorCodeFilter& operator=(const TColorCodeFilter&) = delete;
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
  // Gives TFT controls a colour looked up in the database; other owners get the default of the
  // base class.
  std::uint32_t GetDefault(Bo_ns::IItemIDRefBase* reference) override;

 private:
  TNamedValueList& ListFor(const std::wstring& name);
  // Owned by the filter and freed in its destructor; ListFor adds entries and none is removed
  // before that.
  std::vector<TNamedValueList*> lists_;

 public:
  ~TColorCodeFilter() override;
};

// The wizard mode of the context selects one of the lists, so the same part can be offered in one
// mode and refused in another. The order of the names is therefore part of the configuration.
class TWizardModePartsFilter : public TWizardProxyObjFilter {
 public:
  // One list name per wizard mode, separated by ";"; an empty name stands for the empty list.
  explicit TWizardModePartsFilter(const wchar_t* listNames);
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;
  // Forgets the loaded part lists.
  void ResetLists();
  // Also the highest mode that can offer parts, since Include refuses modes above it.
  std::size_t GetModeCount() const { return lists_.size(); }

 private:
  // The index is the mode less one. The entries are held by value, which works because only the
  // constructor adds to the vector.
  std::vector<TNamedValueList> lists_;
};

// One object serves one module of the wizard. Besides the part list of the mode it looks at the
// module that follows, so its answers change as the modules are filled or emptied.
class TWizardMultiIOModFilter : public TWizardModePartsFilter {
 public:
  TWizardMultiIOModFilter(const wchar_t* listNames, std::uint32_t module)
      : TWizardModePartsFilter(listNames), module_(module) {}
  bool Include(Bo_ns::IQRBClass* context, Bo_ns::IItemIDProvider* candidate,
               Bo_ns::TObjectIDSchema* schema, Bo_ns::TObjectIDResult* result) override;
  std::wstring GetDescription() override;

 private:
  // Passed to the wizard as it stands, with module_ + 1 for the following module.
  std::uint32_t module_;
};

// The filter objects that the ID types use, one per class and configuration.
struct TMPObjectFilters {
  // Members are constructed in the order they stand here and destroyed in reverse. The first ones
  // take no arguments; those that need a list name, element types or a module number follow
  // further down.
  TDeviceObjFilter deviceObj;
  TMixerObjFilter mixerObj;
  TMixerSelect mixerSelect;
  TDevicesTalkMatrixCapable devicesTalkMatrix;
  TDevicesGlobalResMasterCapable devicesGlobalResMaster;
  TDevicesGlobalLabelEmberSrc devicesGlabelEmber;
  TDevicesCloneDraftCapable devicesCloneDraft;
  TDevicesGlobalLabelCapable devicesGlobalLabel;
  TFilterSubscriberOwner subscriberOwner;
  TBusSignalTypesAllowed busSignalTypes;
  TFilterBusType busType;
  TFilterBusNr busNr;
  TFilterBusFormat busFormat;
  TFilterVCAAll vcaAll;
  TAMXGroupFilter amxGroup;
  TFaderChsOfDevice faderChsOfDevice;
  TFaderChsOfMixer faderChsOfMixer;
  TFaderChsCFCapable faderChsCF;
  TFaderSelect faderSelect;
  TFilterActOn actOn;
  TLevelDetectFilter levelDetect;
  TLoudnessFilter loudness;
  TFilterLVFormat lvFormat;
  TFilterCombinedLogicNr combinedLogicNr;
  TFilterDSPDeviceNr dspDeviceNr;
  TFilterDSPVarNr dspVarNr;
  TFilterDSPEQNr dspEQNr;
  TFilterDSPDelay dspDelay;
  TFilterEncoderOverbridge encoderOverbridge;
  TFilterEncoderMain encoderMain;
  TFilterPotentiometer potentiometer;
  TPaletteFilter palette;
  TFilterPNGResource pngResource;
  TFilterFontTypes fontTypes;
  TFilterTFTControlTypes tftControlTypes;
  TFilterFaderTFTViews faderTFTViews;
  TFilterFaderChDfltTFTViews faderChDfltTFTViews;
  TFilterMasterTFTViews masterTFTViews;
  TFilterKeyFuncMasterShowTFTViews keyFuncMasterShow;
  TFilterKeyFuncTFTContainerElem keyFuncContainerElem;
  TFilterContainerTFTViewTypes containerTFTViewTypes;
  TFilterFaderTFTViewTypes faderTFTViewTypes;
  TFilterCentralTFTViewTypes centralTFTViewTypes;
  TFilterTFTPreviews tftPreviews;
  TFilterTFTViewGroups tftViewGroups;
  TFilterTFTViewGroupsPreview tftViewGroupsPreview;
  TFilterTFTViewGroupBits tftViewGroupBits;
  TFilterTFTViewStrips tftViewStrips;
  TColorCodeFilter colorCode;
  TWizardProxyObjFilter wizardProxy;
  TWizardFaderNumberFilter wizardFaderNumber;
  // Made at start-up with the configurations of the ID types, in this order.
  TFilterMasterDfltTFTViews masterDfltTFTViews{L"WIZARD_MASTERVIEWS"};
  // The first name stands for the container type, the second for the block list.
  TFilterContainerTFTViews masterCentralDflt{L"WIZARDTYPE.VIEWTYPE_UPPERCONAINER_CENTRALMOD",
                                             L"WIZARD_MASTERVIEWS_CENTRAL_BL"};
  TFilterContainerTFTViews masterFaderDflt{L"WIZARDTYPE.VIEWTYPE_UPPERCONAINER_FADERMODS",
                                           L"WIZARD_SUBVIEWS_UPPERCONAINER_FADERMODS_BL"};
  TFilterContainerTFTViews container{L"", L""};
  TFilterContainerTFTViews wizFader{L"WIZARDTYPE.VIEWTYPE_FADERS",
                                    L"WIZARD_SUBVIEWS_FADER_DEFAULT_BL"};
  TFilterAssistantTFTEncControls assistantEncControls;
  // Three objects of one class with a list each, so the three menu sets are loaded and cached
  // separately.
  TFilterDSPMenu dspMenuFader{L"DSP_MENUS_FADER"};
  TFilterDSPMenu dspMenuFP{L"DSP_MENUS_FP"};
  TFilterDSPMenu dspMenuAux{L"DSP_MENUS_AUX"};
  // The inner braces build the set of element types: {24} holds one type, and {2, 28} below holds
  // two separate types, not a range.
  TFilterTFTElemType elemButtonList{{24}};
  TFilterTFTElemType elemUserButton{{2}};
  TFilterTFTElemType elemFlexKey{{2, 28}};
  // Six names, so modes from 7 up offer no parts here. Modes 1 and 2 share a name, as do 4 and 5,
  // but each position still has a list object of its own and loads separately.
  TWizardModePartsFilter wizFaderParts{
      L"WizMode_1_2_ModFaderList;WizMode_1_2_ModFaderList;WizMode3_ModFaderList;WizMode_4_5_"
      L"ModFaderList;WizMode_4_5_ModFaderList;WizMode6_ModFaderList"};
  // Splits into seven entries, of which those for modes 1, 2, 4 and 5 are empty, so parts are
  // offered only in modes 3, 6 and 7. Dropping a ";" would shift the later names to the wrong
  // mode.
  TWizardModePartsFilter wizCVParts{
      L";;WizMode3_ModCVList;;;WizMode6_ModCVList;WizMode7_ModTessaline"};
  // Seven names, one for each mode from 1 to 7. Adjacent string literals are joined at compile
  // time, so the break inside a name has no effect.
  TWizardModePartsFilter wizDSPCtrlParts{
      L"WizMode_1_2_DSPCtrlList;WizMode_1_2_DSPCtrlList;WizMode3_DSPCtrlList;WizMode_4_5_"
      L"DSPCtrlList;WizMode_4_5_DSPCtrlList;WizMode6_DSPCtrlList;WizMode7_DSPCtrlList"};
  // The number in each pair is the module, 1 to 6; the first three take the low lists and the last
  // three the high ones. The two constants are declared further down, which works because default
  // member initialisers see the whole class.
  TWizardMultiIOModFilter wizMultiIO[6] = {{kMultiIOLow, 1},  {kMultiIOLow, 2},  {kMultiIOLow, 3},
                                           {kMultiIOHigh, 4}, {kMultiIOHigh, 5}, {kMultiIOHigh, 6}};
  TFilterAssistantTFTViews assistantTFTViews;

  // Differs from kMultiIOHigh in the last name only, the one for mode 7. The names for modes 1 to
  // 6 are the same in both, so a change to them belongs in both places.
  static constexpr const wchar_t* kMultiIOLow =
      L"WizMode_IOModulesList;WizMode_IOModulesList;WizMode_IOModulesList;WizMode_IOModulesList;"
      L"WizMode_IOModulesList;WizMode_IOModulesList;WizMode7_ModulesIO";
  // With the same six names in front, the choice between low and high makes no difference to the
  // part list before mode 7.
  static constexpr const wchar_t* kMultiIOHigh =
      L"WizMode_IOModulesList;WizMode_IOModulesList;WizMode_IOModulesList;WizMode_IOModulesList;"
      L"WizMode_IOModulesList;WizMode_IOModulesList;WizMode7_ModTessaline";
};

// The process-wide filters; built when the program loads, destroyed in reverse order at its end.
TMPObjectFilters& MPObjectFilters();
// Forgets the cached part lists of the wizard filters.
void ResetWizardFilterLists();

}  // namespace Mpd_ns
