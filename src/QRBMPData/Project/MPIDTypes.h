/*
 * Declares the pieces from which item IDs get their range, their text and their new values: custom
 * generators, text getters and global schema objects. ICustomIDGenerator turns a generator's valid
 * flag into the word that the general IItemIDGenerator interface returns through a pointer, so a
 * derived class writes only Generate. The getters derive from TGetObjectIDText and hand it a fixed
 * text at construction. The objects are extern declarations, so including this header creates none
 * of them, and the named definitions reach the broker only once RegisterMPDataTypes has been
 * called.
 */
#pragma once
// The vocabulary of the model's property types: the ID schemas (what an item ID of one kind is),
// their text getters and ID generators, the named data-type definitions registered with the class
// broker, and the shared property value types of labels, texts and passwords.
#include <cstdint>
#include <string>

#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectIDSchema.h"

namespace Bo_ns {
class TQRBClassBroker;
// A forward declaration is enough here, because C++ lets an extern variable be declared with an
// incomplete type. Code that reads members of the shared value types further down needs the full
// class.
class ttyp_u;
}  // namespace Bo_ns

namespace Mpd_ns {

// A generator of new IDs for schemas of assignment type 5.
class ICustomIDGenerator : public Bo_ns::IItemIDGenerator {
 public:
  // valid is set when the ID lies in the schema's range and left alone otherwise.
  virtual std::uint32_t Generate(Bo_ns::IBlockObject* owner, bool& valid) = 0;
  // Adapts Generate to the base interface. The ID is returned even when it was not valid, so a
  // caller tells the two cases apart by scratch: if Generate gives 12 and leaves valid alone, the
  // result is 12 and scratch becomes 0; if it sets valid, scratch becomes 1.
  std::uint32_t GenerateID(Bo_ns::IBlockObject* owner, std::uint32_t* scratch) override {
    // Must start as false, since Generate sets the flag on success but does not clear it on
    // failure.
    bool valid = false;
    std::uint32_t id = Generate(owner, valid);
    if (scratch) *scratch = valid ? 1 : 0;
    return id;
  }

 protected:
  // Protected, so that no generator can be deleted through a pointer to this interface; code that
  // holds such a pointer borrows the generator.
  ~ICustomIDGenerator() = default;
};

class TSubscriberIDGen : public ICustomIDGenerator {
 public:
  std::uint32_t Generate(Bo_ns::IBlockObject* owner, bool& valid) override;
};

// Carries its bounds with it, unlike TSubscriberIDGen, so each range needs an instance of its own.
class TIDGenColors : public ICustomIDGenerator {
 public:
  TIDGenColors(std::int32_t lowest, std::int32_t highest) : lowest_(lowest), highest_(highest) {}
  // The bounds are signed while the ID is unsigned. A comparison that mixes the two converts the
  // bound, so a bound of -1 would count as 4294967295; convert on purpose when working with them.
  std::uint32_t Generate(Bo_ns::IBlockObject* owner, bool& valid) override;

 private:
  std::int32_t lowest_;
  std::int32_t highest_;
};

// Text getters of special IDs; values they do not know give the fixed text.
class TGetViewText : public Bo_ns::TGetObjectIDText {
 public:
  TGetViewText() : TGetObjectIDText(L"(None)") {}
  // HasText is not overridden here, in contrast to the getters that follow, so for these IDs the
  // answer of the base class stands.
  std::wstring GetText(std::uint32_t id, Bo_ns::IItemIDProvider* provider,
                       Bo_ns::IQRBClass* context) override;
};

class TGetTFTContainerText : public Bo_ns::TGetObjectIDText {
 public:
  TGetTFTContainerText() : TGetObjectIDText(L"(None)") {}
  std::wstring GetText(std::uint32_t id, Bo_ns::IItemIDProvider* provider,
                       Bo_ns::IQRBClass* context) override;
  // Belongs together with GetText: a text such as (None) looks the same whether it is a real entry
  // or the fixed text, so the text alone does not tell a caller whether the ID is known. A change
  // to the IDs that one of the two handles has to be considered in both.
  bool HasText(std::uint32_t id, Bo_ns::IItemIDProvider* provider,
               Bo_ns::IQRBClass* context) override;
};

class TGetTFTIntentionText : public Bo_ns::TGetObjectIDText {
 public:
  // The fixed text says that the value is unknown rather than (None), so a stray ID does not read
  // like an empty choice.
  TGetTFTIntentionText() : TGetObjectIDText(L"(Unknown View Intention)") {}
  std::wstring GetText(std::uint32_t id, Bo_ns::IItemIDProvider* provider,
                       Bo_ns::IQRBClass* context) override;
  bool HasText(std::uint32_t id, Bo_ns::IItemIDProvider* provider,
               Bo_ns::IQRBClass* context) override;
};

class TGetTFTViewTypeText : public Bo_ns::TGetObjectIDText {
 public:
  TGetTFTViewTypeText() : TGetObjectIDText(L"(Unknown View Type)") {}
  std::wstring GetText(std::uint32_t id, Bo_ns::IItemIDProvider* provider,
                       Bo_ns::IQRBClass* context) override;
  bool HasText(std::uint32_t id, Bo_ns::IItemIDProvider* provider,
               Bo_ns::IQRBClass* context) override;
};

class TGetPFaderText : public Bo_ns::TGetObjectIDText {
 public:
  // Here the fixed text is neither (None) nor an unknown mark: an ID without a text of its own
  // reads as (Control).
  TGetPFaderText() : TGetObjectIDText(L"(Control)") {}
  std::wstring GetText(std::uint32_t id, Bo_ns::IItemIDProvider* provider,
                       Bo_ns::IQRBClass* context) override;
  bool HasText(std::uint32_t id, Bo_ns::IItemIDProvider* provider,
               Bo_ns::IQRBClass* context) override;
};

class TGetTFTControlText : public Bo_ns::TGetObjectIDText {
 public:
  TGetTFTControlText() : TGetObjectIDText(L"(None)") {}
  std::wstring GetText(std::uint32_t id, Bo_ns::IItemIDProvider* provider,
                       Bo_ns::IQRBClass* context) override;
  bool HasText(std::uint32_t id, Bo_ns::IItemIDProvider* provider,
               Bo_ns::IQRBClass* context) override;
};

class TGetMixerText : public Bo_ns::TGetObjectIDText {
 public:
  TGetMixerText() : TGetObjectIDText(L"(None)") {}
  std::wstring GetText(std::uint32_t id, Bo_ns::IItemIDProvider* provider,
                       Bo_ns::IQRBClass* context) override;
  bool HasText(std::uint32_t id, Bo_ns::IItemIDProvider* provider,
               Bo_ns::IQRBClass* context) override;
};

// One instance of each getter serves the whole program. These are objects with static lifetime,
// and C++ leaves their construction order open between source files, so the constructor of a
// global object in another file must not rely on them.
extern TGetViewText ViewText;
extern TGetTFTContainerText TFTContainerText;
extern TGetTFTIntentionText TFTIntentionText;
extern TGetTFTViewTypeText TFTViewTypeText;
extern TGetPFaderText PFaderText;
extern TGetTFTControlText TFTControlText;
extern TGetMixerText MixerText;

extern TSubscriberIDGen SubscriberIDGen;
extern TIDGenColors IDGenColors;

// The ID schemas, in the order of their construction.
extern Bo_ns::TObjectIDSchema IDSchemeBYTE;
// The order of extern declarations has no effect on construction; that follows the order of the
// definitions within their source file. A new schema therefore goes in the same place in both
// lists, or the note above stops being true.
extern Bo_ns::TObjectIDSchema IDSchemeWORD;
extern Bo_ns::TObjectIDSchema IDSchemeUINT;
extern Bo_ns::TObjectIDSchema IDSchemeBF8;
// An object like the other schemas, not a null pointer, so a test for null does not catch it.
extern Bo_ns::TObjectIDSchema IDSchemeNONE;
extern Bo_ns::TObjectIDSchema IDSchemeOnoff;
extern Bo_ns::TObjectIDSchema IDSchemeKeyType;
extern Bo_ns::TObjectIDSchema IDSchemeDimLevel;
extern Bo_ns::TObjectIDSchema IDSchemeOFPrio;
extern Bo_ns::TObjectIDSchema IDSchemeDimLevelDefault;
extern Bo_ns::TObjectIDSchema IDSchemeDimLevelLowest;
extern Bo_ns::TObjectIDSchema IDSchemeDimLevelLowestWizard;
extern Bo_ns::TObjectIDSchema IDSchemeDimmingStartDelay;
extern Bo_ns::TObjectIDSchema IDSchemeDimmingDelay;
extern Bo_ns::TObjectIDSchema IDSchemeProtocol;
extern Bo_ns::TObjectIDSchema IDSchemeUser;
extern Bo_ns::TObjectIDSchema IDSchemeAuthGroup;
// Distinct from IDSchemeAuthGroup above, and spelled with a small g, which a case-sensitive search
// for AuthGroup passes over.
extern Bo_ns::TObjectIDSchema IDSchemeAuthgroupany;
extern Bo_ns::TObjectIDSchema IDSchemeAutoLockTime;
extern Bo_ns::TObjectIDSchema IDSchemeLocation;
extern Bo_ns::TObjectIDSchema IDSchemeDevice;
extern Bo_ns::TObjectIDSchema IDSchemeChSnapshotType;
extern Bo_ns::TObjectIDSchema IDSchemeResource;
extern Bo_ns::TObjectIDSchema IDSchemeSubscriber;
extern Bo_ns::TObjectIDSchema IDSchemeAccessGroup;
extern Bo_ns::TObjectIDSchema IDSchemeAudioFormat;
extern Bo_ns::TObjectIDSchema IDSchemeBusSignalType;
extern Bo_ns::TObjectIDSchema IDSchemeBusType;
extern Bo_ns::TObjectIDSchema IDSchemeBusNumber;
extern Bo_ns::TObjectIDSchema IDSchemeMeterPoint;
extern Bo_ns::TObjectIDSchema IDSchemeFixedProc;
extern Bo_ns::TObjectIDSchema IDSchemePool;
extern Bo_ns::TObjectIDSchema IDSchemePGMRouting;
extern Bo_ns::TObjectIDSchema IDSchemeAMXGroup;
extern Bo_ns::TObjectIDSchema IDSchemeAutomixGrpDummy;
extern Bo_ns::TObjectIDSchema IDSchemePFader;
extern Bo_ns::TObjectIDSchema IDSchemePFaderSelect;
extern Bo_ns::TObjectIDSchema IDSchemePFaderRange;
extern Bo_ns::TObjectIDSchema IDSchemeLayer;
extern Bo_ns::TObjectIDSchema IDSchemeFaderChannel;
extern Bo_ns::TObjectIDSchema IDSchemeSelector;
extern Bo_ns::TObjectIDSchema IDSchemeSelectorSourceList;
extern Bo_ns::TObjectIDSchema IDSchemeLevelDetect;
extern Bo_ns::TObjectIDSchema IDSchemeLVMode;
extern Bo_ns::TObjectIDSchema IDSchemePotentiometerType;
extern Bo_ns::TObjectIDSchema IDSchemeFaderEncoder;
extern Bo_ns::TObjectIDSchema IDSchemeMainEncoderFct;
extern Bo_ns::TObjectIDSchema IDSchemeFaderEncoderFct;
extern Bo_ns::TObjectIDSchema IDSchemeBlendMode;
extern Bo_ns::TObjectIDSchema IDSchemeKeyFunction;
extern Bo_ns::TObjectIDSchema IDSchemeKeyToggleMode;
extern Bo_ns::TObjectIDSchema IDSchemeKeyFunctionGroup;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENU;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUBitfield;
extern Bo_ns::TObjectIDSchema IDSchemeDSPDeviceNR;
extern Bo_ns::TObjectIDSchema IDSchemeMixer;
extern Bo_ns::TObjectIDSchema IDSchemeTimer;
extern Bo_ns::TObjectIDSchema IDSchemeMuteLogic;
extern Bo_ns::TObjectIDSchema IDSchemeMixerTimerMode;
extern Bo_ns::TObjectIDSchema IDSchemeMixerMENU;
extern Bo_ns::TObjectIDSchema IDSchemeMixerMENUAMX;
extern Bo_ns::TObjectIDSchema IDSchemeCombinedLogic;
extern Bo_ns::TObjectIDSchema IDSchemeCombinedLogicNumber;
extern Bo_ns::TObjectIDSchema IDSchemeColorCode;
extern Bo_ns::TObjectIDSchema IDSchemeColorPalette;
extern Bo_ns::TObjectIDSchema IDSchemeFontType;
extern Bo_ns::TObjectIDSchema IDSchemeTalkMember;
extern Bo_ns::TObjectIDSchema IDSchemeClockStyle;
extern Bo_ns::TObjectIDSchema IDSchemeClockDateStyle;
extern Bo_ns::TObjectIDSchema IDSchemeClockFormat;
extern Bo_ns::TObjectIDSchema IDSchemeTFTViewType;
extern Bo_ns::TObjectIDSchema IDSchemeTFTViewGroup;
extern Bo_ns::TObjectIDSchema IDSchemeTFTViewGroupPreview;
extern Bo_ns::TObjectIDSchema IDSchemeTFTPreviewType;
extern Bo_ns::TObjectIDSchema IDSchemeTFTView;
extern Bo_ns::TObjectIDSchema IDSchemePPMScale;
extern Bo_ns::TObjectIDSchema IDSchemePPMLUScale;
extern Bo_ns::TObjectIDSchema IDSchemeNeedleMeterScale;
extern Bo_ns::TObjectIDSchema IDSchemePPMSourceSelect;
extern Bo_ns::TObjectIDSchema IDSchemePPMChSelect;
extern Bo_ns::TObjectIDSchema IDSchemePPMLUFctMain;
extern Bo_ns::TObjectIDSchema IDSchemePPMLUFctTriangle;
extern Bo_ns::TObjectIDSchema IDSchemeDisplayFct;
extern Bo_ns::TObjectIDSchema IDSchemeButtonListMode;
extern Bo_ns::TObjectIDSchema IDSchemeButtonListControl;
extern Bo_ns::TObjectIDSchema IDSchemeTFTElements;
extern Bo_ns::TObjectIDSchema IDSchemeTFTElementType;
extern Bo_ns::TObjectIDSchema IDSchemeTFTFontSize;
extern Bo_ns::TObjectIDSchema IDSchemeTFTKeyboardMode;
extern Bo_ns::TObjectIDSchema IDSchemeTFTKeyboardLayout;
extern Bo_ns::TObjectIDSchema IDSchemeTFTFaderKnobTapMode;
extern Bo_ns::TObjectIDSchema IDSchemeTFTFaderScaleTapMode;
extern Bo_ns::TObjectIDSchema IDSchemeTallyMode;
extern Bo_ns::TObjectIDSchema IDSchemeLayerSelect;
extern Bo_ns::TObjectIDSchema IDSchemePfaderMODE;
extern Bo_ns::TObjectIDSchema IDSchemePfaderEXTSubmode;
extern Bo_ns::TObjectIDSchema IDSchemeVCAFaderNumber;
extern Bo_ns::TObjectIDSchema IDSchemeSwitchableInserts;
extern Bo_ns::TObjectIDSchema IDSchemeFlexibleKeyPosition;
extern Bo_ns::TObjectIDSchema IDSchemeFlexibleKeySubPosition;
extern Bo_ns::TObjectIDSchema IDSchemePictureVerticalPosition;
extern Bo_ns::TObjectIDSchema IDSchemePictureHorizontalPosition;
extern Bo_ns::TObjectIDSchema IDSchemeTextVerticalPosition;
extern Bo_ns::TObjectIDSchema IDSchemeTextHorizontalPosition;
extern Bo_ns::TObjectIDSchema IDSchemeIntensionTFTContainerType;
extern Bo_ns::TObjectIDSchema IDSchemeDeviceTFTContainer;
extern Bo_ns::TObjectIDSchema IDSchemeMUTEGroup;
extern Bo_ns::TObjectIDSchema IDSchemeMUTEGroupbits;
extern Bo_ns::TObjectIDSchema IDSchemeGlobalLabelID;
extern Bo_ns::TObjectIDSchema IDSchemeRemoteRoutingListAddr;
// The double s is part of the symbol that the linker matches, so the spelling has to be the same
// in the definition and at each use.
extern Bo_ns::TObjectIDSchema IDSchemeRessourceFileType;
extern Bo_ns::TObjectIDSchema IDSchemeFileItem;
extern Bo_ns::TObjectIDSchema IDSchemeFaderTFTSplit;
extern Bo_ns::TObjectIDSchema IDSchemeThirdPartyUnit;
extern Bo_ns::TObjectIDSchema IDSchemeCategory;
extern Bo_ns::TObjectIDSchema IDSchemeCBCopyPaste1;
extern Bo_ns::TObjectIDSchema IDSchemeCBCopyPaste2;
extern Bo_ns::TObjectIDSchema IDSchemeWizardPartTypes;
extern Bo_ns::TObjectIDSchema IDSchemeWizardFaderNumbers;
extern Bo_ns::TObjectIDSchema IDSchemeWizardTLXCUMode;
// The schemas from here to the end of the list share the DSPMENU prefix, apart from letter case,
// yet nothing in this header links them to IDSchemeDSPMENU; each is an independent object.
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUNONE;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUEQ;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUSUBS;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENULIM;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUNgate;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUCOMP;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENULcomp;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUEXP;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUDEES;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUDees2;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUAGC;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUVarlphp;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUGAIN;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUPanbal;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUDelay;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUSWC;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUR128agc;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUAutomix;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUPanbal51;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUSurround51;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUMisc51;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUCfout;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUCFIN;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUAUX;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUSINE;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUTLIM;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUEnhancer;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUDgain;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUPdelay;
extern Bo_ns::TObjectIDSchema IDSchemeDSPMENUPdelay2;
// Written DSPMenu, not DSPMENU as in the entries before it, so a case-sensitive search by prefix
// misses this one.
extern Bo_ns::TObjectIDSchema IDSchemeDSPMenuDAPB;
// Builds the model's data-type definitions and registers each with the broker by name (the
// broker owns them; a name that is known already keeps its first definition).
void RegisterMPDataTypes();
// The number of definitions RegisterMPDataTypes offers.
std::size_t GetMPDataTypeCount();

// Shared property value types of the model classes.
extern Bo_ns::ttyp_u TypeObjectLabel;
// Each of these is one object for the whole program: a change made to it at run time is seen by
// all code that refers to it.
extern Bo_ns::ttyp_u TypeUTF8Text16;
extern Bo_ns::ttyp_u TypeText30;
extern Bo_ns::ttyp_u TypeDeviceLabel;
extern Bo_ns::ttyp_u TypePassword;
extern Bo_ns::ttyp_u TypeUTF8TextBig;

}  // namespace Mpd_ns
