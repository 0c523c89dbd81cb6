/*
 * Gives a model object the properties that a named class definition of the hardware database
 * describes, and resets, streams and filters their values. Both constructors pass through
 * SelectDefinition; initial text is applied only afterwards, since it addresses the object's
 * defined properties. The test for held values and the reset share one walk over the definition's
 * groups, so both judge the same set of properties. DoIOXMLClassValues uses that test when writing
 * to decide whether a block is needed, and the reset when reading finds none.
 */
#include "QRBMPData/Project/MPXMLObject.h"

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "Platform/Text.h"
#include "QRBData/ExpressionEvaluator.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/TextBlockFilter.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/XMLClassDef.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPXMLClassValues.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Calls f with every property of the class definition's streamed groups, until it answers false.
template <class F>
void ForEachMPXMLClassValue(TXMLClassDef* definition, IQRBPropertyManager* manager, F f) {
  // Without a definition or manager f is never called, so HoldsXMLClassValues answers false and
  // ResetXMLClassValues changes nothing.
  if (!definition || !manager) return;
  for (const TXMLPropGroupDef& entry : definition->groups) {
    TXMLPropGroup* group = entry.second;
    // Only group IDs 1 to 255 are walked: 0 and 256 are both skipped. The limit also keeps the
    // narrowing to 16 bits below lossless.
    if (!group || entry.first == 0 || entry.first > 255 || (group->options & XMLGRP_NOT_STREAMED))
      continue;
    // No count is asked for; the first index without a property ends the group.
    for (std::uint32_t index = 0;; ++index) {
      IQRBProperty* property =
          manager->GetGroupPropertyByIndex(index, static_cast<std::uint16_t>(entry.first));
      if (!property) break;
      // This leaves the whole walk, including the groups still to come.
      if (!f(property)) return;
    }
  }
}

}  // namespace

const TQRBClassID CLSID_TMPXMLObject =
    MakeClassID(0x9F31D6EC, 0xD784, 0x4F2B, {0xB1, 0x52, 0x8D, 0x1F, 0x76, 0x15, 0x85, 0x84});

const std::wstring& SearchExclusions(Hwinfo_ns::IHWInfoDB* database);

TMPXMLObject::TMPXMLObject(IBlockObject* parent, std::uint32_t id, std::uint8_t flag,
                           std::uint16_t options, const std::wstring& classDefName)
    : TMPObject(parent, id, flag, options) {
  SelectDefinition(classDefName, options);
}

TMPXMLObject::TMPXMLObject(IBlockObject* parent, TQRBClassInfo* info) : TMPObject(parent, info) {
  TQRBClassInfo* own = GetClassInfo();
  // A property's type hands over its definition (a TQRBXMLObjectDef) in place of the name.
  std::wstring name;
  // A pointer parameter must have been stored as a TBaseQRBDataTypeDef pointer, because the cast
  // from void adjusts nothing. If it is a different definition type, the name stays empty and no
  // class definition is selected.
  if (own && own->GetParamCount() > 0) {
    const TQRBPropertyData& first = own->GetParam(0);
    auto* typeDef = first.GetType() == VT_PTR ? static_cast<Bo_ns::TBaseQRBDataTypeDef*>(first.GetPointer()) : nullptr;
    auto* xmlDef = typeDef ? dynamic_cast<TQRBXMLObjectDef*>(typeDef) : nullptr;
    name = xmlDef ? xmlDef->GetText() : (typeDef ? std::wstring() : first.GetText());
  }
  // Options 0 means that an object from the class factory gets no unique-name prefix here.
  SelectDefinition(name, 0);
  if (own && own->GetParamCount() > 1) InitFromText(own->GetParam(1).GetText());
}

// Index 0 is fetched anew on each pass, so the loop relies on every removal lowering the property
// count.
TMPXMLObject::~TMPXMLObject() {
  // The XML-defined properties call back into their set while they go; they go before it does.
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TMPXMLObject::SelectDefinition(const std::wstring& name, std::uint16_t options) {
  if (name.empty()) return;
  SetClassDefName(name);
  TXMLClassDef* definition = GetClassDef();
  if (!definition) return;
  SetBlockOption(definition->blockFilterFlags);
  // The prefix is passed as a bare pointer, so it is taken from the member text_ and not from
  // name, which may be a caller's temporary. Changing text_ later could invalidate that pointer.
  if (options & BO_OPT_UNIQUE_NAMING) {
    text_ = name;
    SetUniqueNamePrefix(text_.c_str());
  }
}

void TMPXMLObject::InitFromText(const std::wstring& text) {
  if (text.empty()) return;
  // A statement list is the application's parser's; a plain value is the database's own
  // expression language.
  if (text.find(L':') != std::wstring::npos) {
    // The number is discarded; the list is evaluated for what it does with this object as its
    // context.
    std::int32_t value = 0;
    if (IQRBExpressionEvaluator* evaluator = GetExpressionEvaluator())
      evaluator->EvaluateInt(text, this, value);
    return;
  }
  // The value goes to the first property of the group; without one the text is ignored.
  IQRBProperty* group = GetGroupPropertyByIndex(0, L"PROPGROUP_1");
  if (!group) return;
  const std::int32_t value = Hwinfo_ns::TStringParser::Evaluate(this, text, std::wstring(), 0);
  // A text the evaluator cannot read leaves the property at its default.
  if (!Hwinfo_ns::TStringParser::IsInvalid(value))
    SetPropertyInt32(group->GetName(), value);
}

void TMPXMLObject::DoIOObject(TBlockFilter* filter) { DoIOProperties(filter, this); }

bool HoldsXMLClassValues(TMPXMLObject& object) {
  bool held = false;
  ForEachMPXMLClassValue(object.GetClassDef(), &object, [&held](IQRBProperty* property) {
    ttyp* type = property->GetType();
    TQRBPropertyData value;
    // A property without a type, or one whose value cannot be read, also counts as held, so the
    // block is written rather than left out.
    held = !type || type->GetTypeCode() == VT_USERDEFINED || !property->GetValue(value) ||
           !(value == type->GetDefault());
    // Stopping at the first hit is necessary: held is overwritten for each property, and a later
    // default value would erase the answer.
    return !held;
  });
  return held;
}

void ResetXMLClassValues(TMPXMLObject& object) {
  ForEachMPXMLClassValue(object.GetClassDef(), &object, [](IQRBProperty* property) {
    ttyp* type = property->GetType();
    if (type && type->GetTypeCode() != VT_USERDEFINED) property->SetValue(type->GetDefault());
    return true;
  });
}

void DoIOXMLClassValues(TMPXMLObject& object, TBlockFilter* filter, const wchar_t* blockName,
                        std::uint32_t blockID) {
  const std::int32_t direction = filter->GetDirection();
  const std::int32_t type = filter->GetFilterType();
  // For these filter types a missing block can be recognised before reading; a read through any
  // other type goes straight to the block.
  const bool stream = type == BF_TYPE_BINARY || type == BF_TYPE_BIG_BINARY ||
                      type == BF_TYPE_BINARY32 || type == BF_TYPE_XML || type == BF_TYPE_JSON;
  if (direction == BF_DIR_CLEAR_VALUES) {
    ResetXMLClassValues(object);
    return;
  }
  if (direction == BF_DIR_WRITE) {
    // An object without such values keeps the bytes of its own fields alone.
    if (!HoldsXMLClassValues(object)) return;
  } else if (direction == BF_DIR_READ) {
    if (stream) {
      // Text filters find the block by name. The others look only at the next block ID, so reading
      // must reach this call at the same position in the stream as writing did. A filter already
      // in error counts as having no block.
      auto* text = dynamic_cast<TextBlockFilter*>(filter);
      const bool present = text ? text->HasChildBlock(blockName)
                                : filter->GetResult() == BF_OK &&
                                      filter->PeekBlockID() == blockID;
      // A stream from before the values, or of an object without them (an undo's record among
      // them): the values are their defaults.
      if (!present) {
        ResetXMLClassValues(object);
        return;
      }
    }
  } else {
    return;
  }
  TBlockFilter* block = filter;
  object.BeginIO(block, blockName, blockID, 0, -1, false);
  object.DoIOProperties(block, &object);
  object.EndIO(block);
}

// The two versions are not consulted: the lookup alone decides on a reload, and the answer is true
// either way.
bool TMPXMLObject::DoHWInfoUpdate(std::uint32_t, std::uint32_t) {
  if (LookupClassDef(true)) Reload();
  return true;
}

IQRBXMLDefinitionProvider* TMPXMLObject::GetXMLDefBuffer() {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  return database ? database->GetXMLDefinitionProvider() : nullptr;
}

// An empty condition holds; any other must evaluate to exactly 1, so a result of 2 does not count
// as true.
bool TMPXMLObject::CheckExpression(const std::wstring& text) {
  if (text.empty()) return true;
  return Hwinfo_ns::TStringParser::Evaluate(this, text, std::wstring(), 0) == 1;
}

IBlockObject* TMPXMLObject::GetProjectItem() {
  IMPProject* project = GetProject();
  return project && project->AsMPO() ? project->AsMPO()->AsBO() : nullptr;
}

bool TMPXMLObject::GetSearchProperties(TObjectsList& list) {
  TXMLClassDef* definition = GetClassDef();
  if (!definition) return true;
  // A definition that names its searchable properties replaces the general listing.
  if (!definition->searchable.empty()) list.FromCommaText(definition->searchable);
  else ListProperties(list, true, L"");
  const std::wstring& exclusions = SearchExclusions(GetHWInfoDB());
  if (exclusions.empty()) return true;
  TObjectsList kept;
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    const std::wstring caption = list.GetItem(i).GetCaption();
    // Empty captions are kept explicitly, because a search for empty text succeeds at position 0
    // and would drop them. Only the caption is upper-cased, so the exclusions have to be in upper
    // case to match.
    if (caption.empty() || exclusions.find(Platform::ToUpper(caption)) == std::wstring::npos)
      kept.Add(list.GetItem(i));
  }
  list.Assign(kept);
  return true;
}

// The class-factory constructor of TMPXMLObject receives this type as parameter 0 and reads the
// definition name through GetText.
TQRBXMLObjectDef::TQRBXMLObjectDef(const std::wstring& definitionName, const std::wstring& typeName)
    : TBaseQRBDataTypeDef(&CLSID_TMPXMLObject, TYPE_OBJECT),
      definitionName_(definitionName),
      typeName_(typeName) {}

TQRBXMLObjectDef::TQRBXMLObjectDef(const Bo_ns::TQRBClassID* classID,
                                   const std::wstring& definitionName)
    : TBaseQRBDataTypeDef(classID, TYPE_OBJECT), definitionName_(definitionName) {}

}  // namespace Mpd_ns
