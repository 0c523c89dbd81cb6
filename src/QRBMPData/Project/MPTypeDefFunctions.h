#pragma once
// The type-definition functions of the model's ID value classes: when a property of such a type
// is declared, the class broker runs the function registered with the value class, which fills
// the type parameters that the value's constructor reads later. The third argument is the XML
// definition of the property (its entries as properties), or null for a property declared in code.
#include "QRBData/ItemIDProvider.h"
#include "QRBData/QrbClassBroker.h"

namespace Mpd_ns {

// Item IDs (TItemID, TItemIDBits): register, definition, options, default, provider. The first
// three keep the places the item-ID reference reads.
bool InitItemIDTypeDef(Bo_ns::TBaseQRBDataTypeDef* definition, Bo_ns::IBlockObject* owner,
                       Bo_ns::IQRBPropertyManager* node, Bo_ns::TQRBClassInfo* info);
// Audio IDs: registry of kind 2, "Relation", "SubChannel", "Options".
bool InitAudioIDTypeDef(Bo_ns::TBaseQRBDataTypeDef* definition, Bo_ns::IBlockObject* owner,
                        Bo_ns::IQRBPropertyManager* node, Bo_ns::TQRBClassInfo* info);
// Logic IDs: registry of kind 1, "Relation", "Options".
bool InitLogicIDTypeDef(Bo_ns::TBaseQRBDataTypeDef* definition, Bo_ns::IBlockObject* owner,
                        Bo_ns::IQRBPropertyManager* node, Bo_ns::TQRBClassInfo* info);
// Pot IDs: registry of kind 3, "Relation", the definition's set of pot types.
bool InitPotIDTypeDef(Bo_ns::TBaseQRBDataTypeDef* definition, Bo_ns::IBlockObject* owner,
                      Bo_ns::IQRBPropertyManager* node, Bo_ns::TQRBClassInfo* info);
bool InitLogicProviderIDTypeDef(Bo_ns::TBaseQRBDataTypeDef* definition, Bo_ns::IBlockObject* owner,
                                Bo_ns::IQRBPropertyManager* node, Bo_ns::TQRBClassInfo* info);
bool InitPotProviderIDTypeDef(Bo_ns::TBaseQRBDataTypeDef* definition, Bo_ns::IBlockObject* owner,
                              Bo_ns::IQRBPropertyManager* node, Bo_ns::TQRBClassInfo* info);
// Colour references and XML objects: definition, "Value", "Index".
bool InitXMLValueTypeDef(Bo_ns::TBaseQRBDataTypeDef* definition, Bo_ns::IBlockObject* owner,
                         Bo_ns::IQRBPropertyManager* node, Bo_ns::TQRBClassInfo* info);
// Stream names: empty text, maximum length, option bits, character filter.
bool InitStreamNameIDTypeDef(Bo_ns::TBaseQRBDataTypeDef* definition, Bo_ns::IBlockObject* owner,
                             Bo_ns::IQRBPropertyManager* node, Bo_ns::TQRBClassInfo* info);
// The provider of a TFT control's containers; other owners leave the class info unchanged.
bool InitTFTContainerProviderTypeDef(Bo_ns::TItemIDProviderDef* definition,
                                     Bo_ns::IBlockObject* owner, Bo_ns::IQRBPropertyManager* node,
                                     Bo_ns::TQRBClassInfo* info);

// The provider that an item-ID property of the schema ID finds for its owner; null for none.
Bo_ns::IItemIDProvider* FindItemIDProvider(std::int32_t schemaID, Bo_ns::IBlockObject* owner);
// The parent provider of a reference: the provider that its schema finds for the reference's
// holder, so that a reference to a mixer finds the mixers below its own device's provider.
Bo_ns::IItemIDProvider* FindItemIDParent(Bo_ns::IItemIDRefBase* reference);

}  // namespace Mpd_ns
