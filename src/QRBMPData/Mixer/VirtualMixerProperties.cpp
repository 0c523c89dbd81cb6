// The registered settings of a virtual mixer and the handler of its default fader view type.
#include <cstdint>
#include <iterator>

#include "QRBData/BaseObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/IDProviderCollectionIntf.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Mixer/CleanFeedBus.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/ValuePresentation.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The global ID type that stands for "no view".
constexpr std::uint32_t kNoViewIDType = 30;

// Builds the audio ID type of one talk source from three parameters: the project's value registry
// 2, the label and 255. Owner must not be null, as it is used unchecked; a missing project is
// allowed and puts a null pointer in the registry's place.
ttyp TalkSourceType(IMPObject* owner, const wchar_t* label) {
  IMPProject* project = owner->GetProject();
  return ttyp(&CLSID_TAudioID,
              TQRBVarParam(TQRBPropertyData(static_cast<void*>(
                               project ? project->GetValueRegistry(2) : nullptr)),
                           TQRBPropertyData(std::wstring(label)), TQRBPropertyData(255)));
}

// A number wider than its bit field is cut to the field's low bits before it is stored.
void MaskToField(void*, IQRBProperty* property, const TQRBPropertyData&,
                 TQRBPropertyData& newValue, int eventKind) {
  // Only the event before the change is of use here, because newValue can still be altered on its
  // way to the storage.
  if (eventKind != PROP_EVENT_BEFORE_CHANGE || !property) return;
  // Must stay in scope as long as storage is read, since the returned pointer may refer to it.
  tstor scratch{TSTOR_NONE};
  const tstor* storage = property->GetStorage(scratch);
  if (!storage || !IsIntegerTypeCode(newValue.GetType())) return;
  const std::uint16_t width = storage->GetWidth();
  // Width 0 means there is no bit field to fit. From 32 bits on there is nothing to cut, and
  // shifting a 32-bit number by 32 would be undefined.
  if (width == 0 || width >= 32) return;
  // With width 3 the mask is 7, so 9 is stored as 1. With width 1 the mask is 1, so 2 becomes 0
  // and not 1: an even number turns a one-bit option off.
  const std::uint32_t field = newValue.ToUInt32() & ((1u << width) - 1u);
  // The cut number goes back in the type it came in, so the value's type code stays the same for
  // the types listed. Other integer types leave as unsigned 32-bit. A negative number loses its
  // sign in a narrow field: -1 as VT_I2 with width 3 becomes 7.
  switch (newValue.GetType()) {
    case VT_UI1: newValue = TQRBPropertyData(static_cast<std::uint8_t>(field)); break;
    case VT_UI2: newValue = TQRBPropertyData(static_cast<std::uint16_t>(field)); break;
    case VT_I1: newValue = TQRBPropertyData(static_cast<std::int8_t>(field)); break;
    case VT_I2: newValue = TQRBPropertyData(static_cast<std::int16_t>(field)); break;
    case VT_I4: newValue = TQRBPropertyData(static_cast<std::int32_t>(field)); break;
    default: newValue = TQRBPropertyData(field); break;
  }
}

}  // namespace

// Describes each setting as a table row of name, type, storage, access and presentation, then
// hands the whole table over in one call. Rows made with the bits helpers are given the address of
// a word inside this mixer, so several settings share one member.
void TVirtualMixer::RegisterProperties() {
  // The mixer is both block object and property manager; the two base pointers are taken once here
  // for the types that are looked up by name.
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  auto named = [&](const wchar_t* type) { return ttyp(type, self, manager); };
  // The word is taken by reference so that tstor gets the address of the mixer's member. Taken by
  // value, the pointer would lead to a parameter that is gone after the call.
  auto bits8 = [](std::uint8_t& word, std::uint16_t position, std::uint16_t width) {
    return tstor(&word, position, width);
  };
  // A 16-bit member cannot bind to a reference to an 8-bit word, so each word size needs its own
  // helper.
  auto bits16 = [](std::uint16_t& word, std::uint16_t position, std::uint16_t width) {
    return tstor(&word, position, width);
  };
  auto bits32 = [](std::uint32_t& word, std::uint16_t position, std::uint16_t width) {
    return tstor(&word, position, width);
  };
  // Bits of element 0 of the snapshot-option list.
  auto snapshot = [](std::uint16_t position, std::uint16_t width = 1) {
    // The width is 1 unless a row says otherwise. ssopLoadMode asks for 3 bits from position 12
    // and so takes 12 to 14, which is why ssopChannelName follows at 15. Positions 8, 9, 30 and 31
    // have no row in the table.
    return tstor(14, 0, position, width);
  };
  // The first callback belongs to the event before a change, the second to the one after it. Here
  // the first stays empty, because the fader channels are adjusted once the new view type is in
  // place.
  const tacc viewTypeAccess(TQRBChangeCallback{},
                            TQRBChangeCallback{&TVirtualMixer::AfterDefaultFaderViewType, this});
  const ttyp snapshotGroupType(&VarString2ClassID,
                               TQRBVarParam(TQRBPropertyData(std::wstring()),
                                            TQRBPropertyData(std::uint32_t{16}),
                                            TQRBPropertyData(std::uint32_t{8})));
  const tacc& rw = taccReadWrite;
  // For rows that put a plain number into a bit field. Rows with a named type, such as
  // DefaultDimLevel, use rw even over bits, so MaskToField does not run for them.
  const tacc masked(TQRBChangeCallback{&MaskToField, this}, TQRBChangeCallback{});
  // Rows that share a word must not overlap. faderWord_ is full: FaderSpeed has bits 0 to 3, six
  // one-bit options 4 to 9, DefaultDimLevel 10 to 12 and LowestDimLevel 13 to 15, so a further
  // option needs another word. optionsPFL1_ and optionsPFL2_ both use bits 0 to 6. The first row
  // takes the pointer mainProvider_ holds at this moment, so an object put there later does not
  // reach the row. The const_casts are there because the presentation field takes a pointer to
  // non-const.
  TQRBPropertyInfoTypesEx d[] = {
      {L"MixerFctsProviderID", ttyp(&CLSID_TLogicProviderID, TQRBVarParam()),
       tstor(static_cast<IQRBClass*>(mainProvider_.get())), rw, &tpresPlain},
      {L"TalkAttenuation", ttypUInt8, bits8(talkAttenuation_, 0, 8), masked, &tpresPlain},
      {L"TalkSource1", TalkSourceType(this, L"Talk Source 1"), tstorValue, rw,
       const_cast<tpres*>(&PresAudioID)},
      {L"TalkSource2", TalkSourceType(this, L"Talk Source 2"), tstorValue, rw,
       const_cast<tpres*>(&PresAudioID)},
      {L"TalkSource3", TalkSourceType(this, L"Talk Source 3"), tstorValue, rw,
       const_cast<tpres*>(&PresAudioID)},
      {L"TalkSource4", TalkSourceType(this, L"Talk Source 4"), tstorValue, rw,
       const_cast<tpres*>(&PresAudioID)},
      {L"TalkbackMemberID", named(L"MP5_TALKMEMBER"), tstorValue, rw, &tpresPlain},
      {L"ExtendChOn", LogicIDPropertyType(this, L"Extend Channel On", 2), tstorValue, rw,
       const_cast<tpres*>(&PresLogicID)},
      {L"AuthLogic1", LogicIDPropertyType(this, L"Auth Logic 1", 2), tstorValue, rw,
       const_cast<tpres*>(&PresLogicID)},
      {L"AuthLogic2", LogicIDPropertyType(this, L"Auth Logic 2", 2), tstorValue, rw,
       const_cast<tpres*>(&PresLogicID)},
      {L"OptPrepReset", ttypUInt8, bits8(options_, 5, 1), masked, const_cast<tpres*>(&PresOffOn)},
      {L"ZerodBTop", ttypUInt8, bits8(options_, 6, 1), masked, const_cast<tpres*>(&PresOffOn)},
      {L"InvertFader", ttypUInt8, bits8(options_, 7, 1), masked, const_cast<tpres*>(&PresOffOn)},
      {L"OptPGM2Follows", ttypUInt8, bits8(options2_, 0, 1), masked, const_cast<tpres*>(&PresOffOn)},
      {L"FaderStartBlocksOffAirOff", ttypUInt8, bits8(options2_, 1, 1), masked,
       const_cast<tpres*>(&PresOffOn)},
      {L"PFL1Mix", ttypUInt8, bits32(optionsPFL1_, 0, 1), masked, const_cast<tpres*>(&PresOffOn)},
      {L"PFL1Reset", ttypUInt8, bits32(optionsPFL1_, 1, 1), masked, const_cast<tpres*>(&PresOffOn)},
      {L"PFL1ResetCh", ttypUInt8, bits32(optionsPFL1_, 2, 1), masked, const_cast<tpres*>(&PresOffOn)},
      {L"PFL1Return", ttypUInt8, bits32(optionsPFL1_, 3, 1), masked, const_cast<tpres*>(&PresOffOn)},
      {L"AFL1FaderOn", ttypUInt8, bits32(optionsPFL1_, 4, 1), masked, const_cast<tpres*>(&PresOffOn)},
      {L"PFL1_AFL", ttypUInt8, bits32(optionsPFL1_, 5, 1), masked, const_cast<tpres*>(&PresOffOn)},
      {L"PFL1_DJ_PFL", ttypUInt8, bits32(optionsPFL1_, 6, 1), masked, const_cast<tpres*>(&PresOffOn)},
      {L"PFL2Mix", ttypUInt8, bits32(optionsPFL2_, 0, 1), masked, const_cast<tpres*>(&PresOffOn)},
      {L"PFL2Reset", ttypUInt8, bits32(optionsPFL2_, 1, 1), masked, const_cast<tpres*>(&PresOffOn)},
      {L"PFL2ResetCh", ttypUInt8, bits32(optionsPFL2_, 2, 1), masked, const_cast<tpres*>(&PresOffOn)},
      {L"PFL2Return", ttypUInt8, bits32(optionsPFL2_, 3, 1), masked, const_cast<tpres*>(&PresOffOn)},
      {L"AFL2FaderOn", ttypUInt8, bits32(optionsPFL2_, 4, 1), masked, const_cast<tpres*>(&PresOffOn)},
      {L"PFL2_AFL", ttypUInt8, bits32(optionsPFL2_, 5, 1), masked, const_cast<tpres*>(&PresOffOn)},
      {L"DJ_PFL", ttypUInt8, bits32(optionsPFL2_, 6, 1), masked, const_cast<tpres*>(&PresOffOn)},
      {L"FaderSpeed", ttypUInt8, bits16(faderWord_, 0, 4), masked, const_cast<tpres*>(&PresLowHigh)},
      {L"OffAirOffMovesFaderDown", ttypUInt8, bits16(faderWord_, 4, 1), masked,
       const_cast<tpres*>(&PresOffOn)},
      {L"AutoMixOn", ttypUInt8, bits16(faderWord_, 5, 1), masked, const_cast<tpres*>(&PresOffOn)},
      {L"OffAirIgnoreFSOn", ttypUInt8, bits16(faderWord_, 6, 1), masked,
       const_cast<tpres*>(&PresOffOn)},
      {L"SharedChannels", ttypUInt8, bits16(faderWord_, 7, 1), masked, const_cast<tpres*>(&PresOffOn)},
      {L"FlashOnReady", ttypUInt8, bits16(faderWord_, 8, 1), masked, const_cast<tpres*>(&PresOffOn)},
      {L"AutoDim", named(L"ONOFF"), bits16(faderWord_, 9, 1), rw, &tpresPlain},
      {L"DefaultDimLevel", named(L"MP5_DIM_LEVEL_DEFAULT"), bits16(faderWord_, 10, 3), rw,
       &tpresPlain},
      {L"LowestDimLevel", named(L"MP5_DIM_LEVEL"), bits16(faderWord_, 13, 3), rw, &tpresPlain},
      {L"DimTime1", named(L"MP5_DIM_TIME_START"), tstorValue, rw, &tpresPlain},
      {L"DimTime2", named(L"MP5_DIM_TIME_LEVEL"), tstorValue, rw, &tpresPlain},
      {L"DefaultPalette", named(L"MP5_PALETTE2"), tstorValue, rw, &tpresPlain},
      {L"ACCSelector", named(L"MP5_SELECTORS_ALL"), tstorValue, rw, &tpresPlain},
      {L"DefaultFaderViewType", named(L"MP5_TFT_VIEWTYPE_FADER"), tstorValue, viewTypeAccess,
       &tpresPlain},
      {L"SnapshotGroup", snapshotGroupType, tstorValue, rw, &tpresPlain},
      {L"ssopChParamMixer", ttypUInt8, snapshot(0), masked, &tpresPlain},
      {L"ssopChAssignMixer", ttypUInt8, snapshot(1), masked, &tpresPlain},
      {L"ssopBusRouteMixer", ttypUInt8, snapshot(2), masked, &tpresPlain},
      {L"ssopFaderValuesMixer", ttypUInt8, snapshot(3), masked, &tpresPlain},
      {L"ssopSelectorsMixer", ttypUInt8, snapshot(4), masked, &tpresPlain},
      {L"ssopFixedProcMixer", ttypUInt8, snapshot(5), masked, &tpresPlain},
      {L"ssopPFLOptionsMixer", ttypUInt8, snapshot(6), masked, &tpresPlain},
      {L"ssopVoiceMusicAssign", ttypUInt8, snapshot(7), masked, &tpresPlain},
      {L"ssopChParamCh", ttypUInt8, snapshot(10), masked, &tpresPlain},
      {L"ssopBusRouteCh", ttypUInt8, snapshot(11), masked, &tpresPlain},
      {L"ssopLoadMode", ttypUInt8, snapshot(12, 3), masked, &tpresPlain},
      {L"ssopChannelName", ttypUInt8, snapshot(15), masked, &tpresPlain},
      {L"ssopVCAAssignment", ttypUInt8, snapshot(16), masked, &tpresPlain},
      {L"ssopSoftPot", ttypUInt8, snapshot(17), masked, &tpresPlain},
      {L"ssopSnapshotLogic", ttypUInt8, snapshot(18), masked, &tpresPlain},
      {L"ssopCombinedLogic", ttypUInt8, snapshot(19), masked, &tpresPlain},
      {L"ssopSelIgnoreForeignAIDs", ttypUInt8, snapshot(20), masked, &tpresPlain},
      {L"ssopZerodbTop", ttypUInt8, snapshot(21), masked, &tpresPlain},
      {L"ssopBrightnessAuto", ttypUInt8, snapshot(22), masked, &tpresPlain},
      {L"ssopZeroLatch", ttypUInt8, snapshot(23), masked, &tpresPlain},
      {L"ssopBackpress", ttypUInt8, snapshot(24), masked, &tpresPlain},
      {L"ssopGeneralAutomix", ttypUInt8, snapshot(25), masked, &tpresPlain},
      {L"ssopAltSource", ttypUInt8, snapshot(26), masked, &tpresPlain},
      {L"ssopChOnFader0dB", ttypUInt8, snapshot(27), masked, &tpresPlain},
      {L"ssopMxMuteGrp", ttypUInt8, snapshot(28), masked, &tpresPlain},
      {L"ssopChMuteGrp", ttypUInt8, snapshot(29), masked, &tpresPlain},
      {L"FaderTimerMode", named(L"MP5_MIXERTIMERMODES"), bits32(options4_, 0, 3), rw,
       &tpresPlain},
      {L"FaderTimerStopAtZero", ttypUInt32, bits32(options4_, 3, 1), masked, &tpresPlain},
      {L"EnableBackpress", ttypUInt32, bits32(options4_, 8, 1), masked, &tpresPlain},
      {L"EnableZerodBLatch", ttypUInt32, bits32(options4_, 9, 1), masked, &tpresPlain},
      {L"UseSensor", named(L"ONOFF"), bits32(options4_, 10, 1), rw, &tpresPlain},
      {L"WakeOnAny", named(L"ONOFF"), bits32(options4_, 11, 1), rw, &tpresPlain},
      {L"ChOnFader0dB", named(L"ONOFF"), bits32(options5_, 0, 1), rw, &tpresPlain},
  };
  // Ties the table to the property count declared elsewhere: a row added or removed without
  // changing that constant stops the build.
  static_assert(std::size(d) == VMIXER_PROPERTY_COUNT);
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

// Finds the ID of the newly chosen view type and passes it to ApplyDefaultFaderViewType. The mixer
// arrives as object, the context pointer given at registration.
void TVirtualMixer::AfterDefaultFaderViewType(void* object, IQRBProperty*, const TQRBPropertyData&,
                                              TQRBPropertyData& newValue, int eventKind) {
  // Waiting for the event after the change matters for the fallback below, which reads the
  // property itself and would otherwise find the previous choice.
  if (eventKind != PROP_EVENT_AFTER_CHANGE || !object) return;
  // This cast is valid because registration passed this as a TVirtualMixer pointer. A pointer to
  // one of the base classes, turned into void* there, could give a wrong address here.
  auto* mixer = static_cast<TVirtualMixer*>(object);
  // The value need not carry a reference object. The cast then gives null and the reference is
  // read from the property by its registered name, so the string must match the table row.
  auto* reference = dynamic_cast<IItemIDRefBase*>(newValue.GetObject());
  if (!reference)
    reference = dynamic_cast<IItemIDRefBase*>(mixer->GetPropertyObject(L"DefaultFaderViewType"));
  // A reference that leads to no provider ends the handling without touching a channel.
  IItemIDProvider* item = reference ? reference->GetProvider(nullptr) : nullptr;
  if (item) mixer->ApplyDefaultFaderViewType(item->GetID());
}

// Takes the default view away from fader channels whose view has another type than the mixer's new
// default. With new type 5 and channels whose views have types 5 and 7, the first keeps its view
// and the second is set to "no view".
void TVirtualMixer::ApplyDefaultFaderViewType(std::uint32_t viewType) {
  // ID 0 names no type to compare with; going on would strip the views of channels with any other
  // type.
  if (viewType == 0) return;
  IMPProject* project = GetProject();
  IIDProviderCollection* global = project ? project->GetIDProviderCollection() : nullptr;
  // Looked up once, as the same provider serves each channel. If it cannot be found, the loop
  // still runs but changes nothing.
  IItemIDProvider* noView = global ? global->GetStaticProvider(kNoViewIDType) : nullptr;
  for (std::int32_t i = 0; i < faderChs_.GetCount(); ++i) {
    auto* channel = dynamic_cast<IMPObject*>(faderChs_.GetByIndex(static_cast<std::uint32_t>(i)));
    if (!channel) continue;
    IItemIDProvider* viewItem = channel->GetReferencedProvider(L"DefaultView");
    // The channel refers to the view through its ID provider; the view object itself is that
    // provider's owner.
    IBlockObject* owner = viewItem ? viewItem->GetOwner() : nullptr;
    auto* view = owner ? dynamic_cast<IMPObject*>(owner) : nullptr;
    // A channel without a default view, or with one that is no ITFTView, is left as it is.
    if (!view || !dynamic_cast<ITFTView*>(owner)) continue;
    IItemIDProvider* type = view->GetReferencedProvider(L"viewtype");
    // A view whose type cannot be read stays as well, since a mismatch is not proven.
    if (!type || type->GetID() == viewType) continue;
    if (noView) channel->AsPM()->SetPropertyObject(L"DefaultView", noView->AsClass());
  }
}

}  // namespace Mpd_ns
