#pragma once
// The class factory of the model: one create function per model class, the table of the model's
// class registrations (in registration order, one row per class), the registration
// of the data types before them, the shared empty ID values and the clean-up.
#include <cstddef>
#include <memory>

#include "QRBData/QrbClassBroker.h"

namespace Bo_ns {
class IQRBClass;
}

namespace Mpd_ns {

class IAudioID;
class ICloneDeviceFinalizer;
class IMPProject;
class ITFTImportExportControl;
class ILogicID;
class TBUnitItemIdent;
struct TShortIdent;
struct TUnitItemIdent;

// One registration as the broker takes it.
struct TMPClassRegistration {
  const Bo_ns::TQRBClassID* classID;
  Bo_ns::TQRBCreateFunction create;
  const char* className;
  Bo_ns::TQRBTypeDefFunction typeDef;
};

// The model's registrations in registration order.
const TMPClassRegistration* GetMPClassTable(std::size_t& count);

// Registers the data types and the model's classes once. False (with a debugger message) when
// there is no class broker; then nothing is registered and a later call tries again. Classes
// that are registered already are left as they are, except the framework's item-ID classes,
// whose registration the model's replaces while it runs.
bool RegisterMPTypes();
// Removes every class that RegisterMPTypes registered and frees the shared values, so that a
// later RegisterMPTypes in the same process starts afresh. Nothing happens without registration.
void UnregisterMPTypes();
bool IsMPTypesRegistered();

// The shared empty ID values of their kinds; null until their value classes are registered.
extern ILogicID* EmptyLogicIDs[4];
extern IAudioID* EmptyAudioID;
extern Bo_ns::IQRBClass* EmptyPotID;

// The finaliser of the project's clone devices, which works on the concrete device classes.
std::unique_ptr<ICloneDeviceFinalizer> CreateCloneDeviceFinalizer(IMPProject* project);

// A control for one import of a device's TFT data.
std::unique_ptr<ITFTImportExportControl> CreateTFTImportExportControl();

// The key of a unit item: its index, unit number and device number.
TUnitItemIdent MakeUnitItemIdent(const TBUnitItemIdent& item);
// The short key: the device number as kind, the unit as ID and the item index as sub number.
void InitShortIdentFromUnitItem(TShortIdent& ident, const TBUnitItemIdent& item);

}  // namespace Mpd_ns
