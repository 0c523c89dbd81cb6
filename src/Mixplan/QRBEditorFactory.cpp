/*
 * Creates property editors by name. One program-wide registry holds two tables: from an upper-case
 * alias to a GUID, and from a GUID to the functions that create and describe an editor.
 * CreateEditor follows both in turn, so RegisterBasicEditors and RegisterProjectEditors have to
 * run before their aliases can be found. The first registration of a GUID or alias stays; later
 * ones are turned down without changing it.
 */
#include "Mixplan/QRBEditorFactory.h"

#include <map>

#include "Mixplan/QRBEditButton.h"
#include "Mixplan/QRBEditAudioLink.h"
#include "Mixplan/QRBEditBitfield.h"
#include "Mixplan/QRBEditCheckBox.h"
#include "Mixplan/QRBEditColorDialog.h"
#include "Mixplan/QRBEditColors.h"
#include "Mixplan/QRBEditComboBox.h"
#include "Mixplan/QRBEditEncoderFunctions.h"
#include "Mixplan/QRBEditGroup.h"
#include "Mixplan/QRBEditInfo.h"
#include "Mixplan/QRBEditKeyColors.h"
#include "Mixplan/QRBEditKeyPreview.h"
#include "Mixplan/QRBEditKeys.h"
#include "Mixplan/QRBEditLabel.h"
#include "Mixplan/QRBEditLogicLink.h"
#include "Mixplan/QRBEditPageControl.h"
#include "Mixplan/QRBEditPicture.h"
#include "Mixplan/QRBEditPot.h"
#include "Mixplan/QRBEditPotLink.h"
#include "Mixplan/QRBEditRadio.h"
#include "Mixplan/QRBEditSimple.h"
#include "Mixplan/QRBEditTFTPreview.h"
#include "Mixplan/QRBEditTimeStr.h"
#include "Mixplan/QRBEditUpDown.h"
#include "Mixplan/QRBEditXMLObject.h"
#include "Platform/Text.h"

namespace Qrbobjedit {

// These GUIDs are the keys of the editor table, so each must be unique: of two equal ones, the
// second registration would be dropped. This one is reached through the alias StringRO, which the
// editor container uses for its info text.
const Platform::Guid EDID_SimpleRO = Platform::Guid::FromString(L"{4B9E339A-6B13-44DB-BFA5-7F17EA8BBA3B}");
const Platform::Guid EDID_ComboBox = Platform::Guid::FromString(L"{F5E0CD1A-6CD8-4D5B-B374-649177D57B44}");
const Platform::Guid EDID_CheckBox = Platform::Guid::FromString(L"{D194CDE8-91DE-4B71-A501-AEB68B065247}");
const Platform::Guid EDID_LabelEdit = Platform::Guid::FromString(L"{090FC501-0B98-4715-A267-F5757D28A45B}");
const Platform::Guid EDID_UpDown = Platform::Guid::FromString(L"{7F903943-2044-4926-A9F0-79FFD4E6BA58}");
const Platform::Guid EDID_LabelDrop = Platform::Guid::FromString(L"{8470A7E3-EB45-4670-8457-801B770FBC1A}");
const Platform::Guid EDID_EDGroup = Platform::Guid::FromString(L"{79FDC5F4-889E-4B7E-8F4A-56F3832AF609}");
const Platform::Guid EDID_InfoText = Platform::Guid::FromString(L"{9A46CE72-ECFB-4A22-A172-C8AC1028CBB1}");
const Platform::Guid EDID_Button = Platform::Guid::FromString(L"{61BC5305-238C-40BE-BF19-7FA66A58A09A}");
const Platform::Guid EDID_InfoIcon = Platform::Guid::FromString(L"{FC664391-7FB4-44F1-B347-5C3624582C52}");
const Platform::Guid EDID_PageControl = Platform::Guid::FromString(L"{0DAB36FF-913A-4C0F-BD52-1756E3D36E92}");
const Platform::Guid EDID_ColorDialog = Platform::Guid::FromString(L"{259505E8-5408-42CD-A18C-CCAFB0586FC9}");
const Platform::Guid EDID_PictureView = Platform::Guid::FromString(L"{253F91B5-E8B2-4335-846E-38195EF22478}");
const Platform::Guid EDID_PictureSelect = Platform::Guid::FromString(L"{7396EE6B-B225-43F0-AFC4-49C7CE3A6465}");
// Served by TQRBEdit_Bitfield, although the alias and type name say CheckBoxMulti.
const Platform::Guid EDID_CheckBoxMulti = Platform::Guid::FromString(L"{247E6EA1-BA99-4573-953E-3650D83C6614}");
const Platform::Guid EDID_TimeStr = Platform::Guid::FromString(L"{31C82DC8-FCA2-46D8-A0A9-A2633A082B07}");
// The alias for this one is Potentiometer, not Pot.
const Platform::Guid EDID_Pot = Platform::Guid::FromString(L"{37F4CC23-DE3F-426F-B4E4-098B87E20F73}");
const Platform::Guid EDID_RadioButton = Platform::Guid::FromString(L"{F800CC1E-020D-422E-990B-DA3CC43D32CD}");
const Platform::Guid EDID_RadioGroup = Platform::Guid::FromString(L"{C954654C-DD80-449E-8AAD-D67848FDAB66}");
const Platform::Guid EDID_AudioLink = Platform::Guid::FromString(L"{18F4FCE4-DEF8-4367-BC81-F84272F05841}");
const Platform::Guid EDID_AudioLinkMulti = Platform::Guid::FromString(L"{4897E187-82B7-43CB-B8D5-E13A554AAD99}");
const Platform::Guid EDID_LogicLink = Platform::Guid::FromString(L"{C8D4AF03-C7AF-4E0D-BDFE-EE218FF32096}");
const Platform::Guid EDID_LogicLinkMulti = Platform::Guid::FromString(L"{8B1B4793-8FBC-477E-A9B4-F91A65F913A4}");
const Platform::Guid EDID_PotLink = Platform::Guid::FromString(L"{488F2967-B07D-475E-8157-AB628BBC2216}");
const Platform::Guid EDID_KeyPreview = Platform::Guid::FromString(L"{F1657797-4E20-4921-B10B-FD5209C8DEE7}");
const Platform::Guid EDID_KeyColorList = Platform::Guid::FromString(L"{4277DC81-9654-494A-84B5-157C059DDC45}");
const Platform::Guid EDID_ColorList = Platform::Guid::FromString(L"{032C9C5E-356A-4A4C-88EA-AD43E3AFD74E}");
const Platform::Guid EDID_KeyEdit = Platform::Guid::FromString(L"{BFEE0AE7-6F53-49E8-AACE-CBE1E51A815D}");
// Served by TQRBEdit_KeyLabels under the type name ED_KeyLabels; only the alias matches the name
// of this constant.
const Platform::Guid EDID_ConditionalLabelList = Platform::Guid::FromString(L"{4B0197D3-0FF3-4831-9859-4E048C9DB926}");
const Platform::Guid EDID_EncoderFctnSet = Platform::Guid::FromString(L"{336A372E-75AA-4C79-9DD7-BDC9C7AF6140}");
const Platform::Guid EDID_TFTPreview = Platform::Guid::FromString(L"{22A0AE89-98FB-4A40-BBE7-B1B503FF459F}");
const Platform::Guid EDID_XMLEdit = Platform::Guid::FromString(L"{16E7EB5C-4EDC-4AB8-9815-45D14DD9D266}");

namespace {

// Aliases lead to a GUID and not straight to an entry, so several aliases can share one editor.
struct Registry {
  // Ordered by the GUID's bytes compared as unsigned bytes.
  std::map<Platform::Guid, TFactoryInfo> editors;
  // Keys are in upper case; both registration and look-up convert first. The GUID stored here need
  // not have an entry in editors.
  std::map<std::wstring, Platform::Guid> aliases;
  // Returned for unknown GUIDs and recognised by its address, so there must be just this one.
  TFactoryInfo empty{nullptr, nullptr, L"ED_NULL"};
};

Registry& TheRegistry() {
  // Built on the first call, so the registry is ready whenever someone asks for it, even during
  // the start-up of other static objects.
  static Registry registry;
  return registry;
}

void RegisterWithAlias(const Platform::Guid& id, TEditorCreateFn create, TEditorDescribeFn describe,
                       const wchar_t* typeName, const wchar_t* alias) {
  // Both results are ignored. If the GUID is already known, its first entry stays but the alias is
  // still added, and so becomes a second name for that entry.
  RegisterEditor(id, TFactoryInfo(create, describe, typeName));
  RegisterEditorAlias(alias, id);
}

// One row of a registration table: each entry is followed by its alias.
struct TEditorRow {
  // Points at one of the constants above, so a row holds no copy of the GUID.
  const Platform::Guid* id;
  TEditorCreateFn create;
  TEditorDescribeFn describe;
  // Rows are filled by position. This field and the alias have the same type, so swapping them
  // would compile and register the editor under the wrong name.
  const wchar_t* typeName;
  const wchar_t* alias;
};

}  // namespace

TQRBClassDocInfo::TQRBClassDocInfo(const wchar_t* n, const wchar_t* d,
                                   const TQRBClassDocInfo* c, std::int32_t count)
    : name(n ? n : L""), description(d ? d : L""), childCount(count), children(c) {}

TQRBClassDocInfo::~TQRBClassDocInfo() = default;

// Either function may be null, as in the registry's empty entry; CreateEditor tests create before
// it calls it.
TFactoryInfo::TFactoryInfo(TEditorCreateFn c, TEditorDescribeFn d, const std::wstring& name)
    : create(c), describe(d), typeName(name) {}

TFactoryInfo::~TFactoryInfo() = default;

bool RegisterEditor(const Platform::Guid& editorID, const TFactoryInfo& entry) {
  // emplace never overwrites: a second entry for the same GUID returns false and the first stays
  // in use.
  return TheRegistry().editors.emplace(editorID, entry).second;
}

bool RegisterEditorAlias(const std::wstring& alias, const Platform::Guid& editorID) {
  // The GUID is not checked, so alias and editor can be registered in either order. "StringRO" and
  // "stringro" both become "STRINGRO", and the second of them is refused.
  return TheRegistry().aliases.emplace(Platform::ToUpper(alias), editorID).second;
}

TFactoryInfo* GetEditorFactoryInfo(const Platform::Guid& editorID) {
  Registry& registry = TheRegistry();
  auto found = registry.editors.find(editorID);
  // The result is never null: an unknown GUID gives the shared empty entry. A found pointer leads
  // to the registry's own entry, so a change made through it affects later CreateEditor calls. Map
  // entries do not move, so the pointer survives further registrations.
  return found == registry.editors.end() ? &registry.empty : &found->second;
}

// Compares addresses, not contents: a copy of the empty entry, or a registered entry without a
// create function, does not count as null here.
bool IsNullFactoryInfo(const TFactoryInfo* entry) { return !entry || entry == &TheRegistry().empty; }

// Returns null for an unknown alias, for an alias whose GUID has no entry and for an entry without
// a create function, so callers have to test the result. The arguments go to the create function
// unchanged; guiFrame may be null, as it is for the container's info editor.
TQRBEditorBase* CreateEditor(const std::wstring& alias, TQRBEditorGUIFrame* guiFrame,
                             QWidget* parentControl, TQRBEditControllerBase* dataSource,
                             const std::wstring& propertyName) {
  Registry& registry = TheRegistry();
  // For "ComboBox" the search is for "COMBOBOX", which yields EDID_ComboBox; that GUID then finds
  // the entry whose create function is called.
  auto id = registry.aliases.find(Platform::ToUpper(alias));
  if (id == registry.aliases.end()) return nullptr;
  auto entry = registry.editors.find(id->second);
  if (entry == registry.editors.end() || !entry->second.create) return nullptr;
  return entry->second.create(guiFrame, parentControl, dataSource, propertyName);
}

// The basic editors in their registration order.
void RegisterBasicEditors() {
  // The table is needed only during the call, because the registry keeps its own copies of the
  // GUIDs and names.
  const TEditorRow rows[] = {
      {&EDID_SimpleRO, &TQRBEdit_Simple::Create, &TQRBEdit_Simple::Describe, L"ED_SimpleRO", L"StringRO"},
      {&EDID_ComboBox, &TQRBEdit_ComboBox::Create, &TQRBEdit_ComboBox::Describe, L"ED_ComboBox", L"ComboBox"},
      {&EDID_CheckBox, &TQRBEdit_CheckBox::Create, &TQRBEdit_CheckBox::Describe, L"ED_CheckBox", L"CheckBox"},
      {&EDID_LabelEdit, &TQRBEdit_Label::Create, &TQRBEdit_Label::Describe, L"ED_LabelEdit", L"LabelEdit"},
      {&EDID_UpDown, &TQRBEdit_UpDown::Create, &TQRBEdit_UpDown::Describe, L"ED_UpDown", L"UpDown"},
      {&EDID_LabelDrop, &TQRBEdit_LabelDrop::Create, &TQRBEdit_LabelDrop::Describe, L"ED_LabelDrop", L"LabelDrop"},
      {&EDID_InfoText, &TQRBEdit_InfoText::Create, &TQRBEdit_InfoText::Describe, L"ED_InfoText", L"InfoText"},
      {&EDID_Button, &TQRBEdit_Button::Create, &TQRBEdit_Button::Describe, L"ED_Button", L"Button"},
      {&EDID_InfoIcon, &TQRBEdit_InfoIcon::Create, &TQRBEdit_InfoIcon::Describe, L"ED_Icon", L"Icon"},
      {&EDID_PageControl, &TQRBEdit_PageControl::Create, &TQRBEdit_PageControl::Describe, L"ED_PageControl",
       L"PageControl"},
      {&EDID_ColorDialog, &TQRBEdit_ColorDialog::Create, &TQRBEdit_ColorDialog::Describe, L"ED_ColorDialog",
       L"ColorDialog"},
      {&EDID_PictureView, &TQRBEdit_PictureView::Create, &TQRBEdit_PictureView::Describe, L"ED_PictureView",
       L"PictureView"},
      {&EDID_PictureSelect, &TQRBEdit_PictureSelect::Create, &TQRBEdit_PictureSelect::Describe, L"ED_PictureSelect",
       L"PictureSelect"},
      {&EDID_CheckBoxMulti, &TQRBEdit_Bitfield::Create, &TQRBEdit_Bitfield::Describe, L"ED_CheckBoxMulti", L"CheckBoxMulti"},
      {&EDID_TimeStr, &TQRBEdit_TimeStr::Create, &TQRBEdit_TimeStr::Describe, L"ED_TimeStr", L"TimeStr"},
      {&EDID_Pot, &TQRBEdit_Pot::Create, &TQRBEdit_Pot::Describe, L"ED_Pot", L"Potentiometer"},
      {&EDID_RadioButton, &TQRBEdit_RadioButton::Create, &TQRBEdit_RadioButton::Describe, L"ED_RadioButton", L"RadioButton"},
      {&EDID_RadioGroup, &TQRBEdit_RadioGroup::Create, &TQRBEdit_RadioGroup::Describe, L"ED_RadioGroup", L"RadioGroup"},
  };
  // Running this twice changes nothing, since each repeated GUID and alias is turned down.
  for (const TEditorRow& row : rows) RegisterWithAlias(*row.id, row.create, row.describe, row.typeName, row.alias);
}

void RegisterProjectEditors() {
  // Shares no GUID or alias with the basic table, so the two functions can run in either order. A
  // new editor needs a GUID constant, the include of its class and one row in either table; an
  // alias already in use would be dropped without a message.
  const TEditorRow rows[] = {
      {&EDID_EDGroup, &TQRBEdit_EDGroup::Create, &TQRBEdit_EDGroup::Describe, L"ED_Group", L"EDGroup"},
      {&EDID_LogicLink, &TQRBEdit_LogicLink::Create, &TQRBEdit_LogicLink::Describe, L"ED_LogicLink", L"LogicLink"},
      {&EDID_LogicLinkMulti, &TQRBEdit_LogicLinkMulti::Create, &TQRBEdit_LogicLinkMulti::Describe,
       L"ED_LogicLinkMulti", L"LogicLinkMulti"},
      {&EDID_AudioLink, &TQRBEdit_AudioLink::Create, &TQRBEdit_AudioLink::Describe, L"ED_AudioLink", L"AudioLink"},
      {&EDID_AudioLinkMulti, &TQRBEdit_AudioLinkMulti::Create, &TQRBEdit_AudioLinkMulti::Describe,
       L"ED_AudioLinkMulti", L"AudioLinkMulti"},
      {&EDID_PotLink, &TQRBEdit_PotLink::Create, &TQRBEdit_PotLink::Describe, L"ED_PotLink", L"PotLink"},
      {&EDID_KeyPreview, &TQRBEdit_KeyPreview::Create, &TQRBEdit_KeyPreview::Describe, L"ED_KeyPreview",
       L"KeyPreview"},
      {&EDID_KeyColorList, &TQRBEdit_KeyColors::Create, &TQRBEdit_KeyColors::Describe, L"ED_KeyColors",
       L"KeyColorList"},
      {&EDID_ConditionalLabelList, &TQRBEdit_KeyLabels::Create, &TQRBEdit_KeyLabels::Describe, L"ED_KeyLabels",
       L"ConditionalLabelList"},
      {&EDID_ColorList, &TQRBEdit_Colors::Create, &TQRBEdit_Colors::Describe, L"ED_ColorList", L"ColorList"},
      {&EDID_KeyEdit, &TQRBEdit_Keys::Create, &TQRBEdit_Keys::Describe, L"ED_Keys", L"KeyEdit"},
      {&EDID_EncoderFctnSet, &TQRBEdit_EncoderFunctions::Create, &TQRBEdit_EncoderFunctions::Describe,
       L"ED_EncoderFunctions", L"EncoderFctnSet"},
      {&EDID_TFTPreview, &TQRBEdit_TFTPreview::Create, &TQRBEdit_TFTPreview::Describe, L"ED_TFTPreview",
       L"TFTPreview"},
      {&EDID_XMLEdit, &TQRBEdit_GenericXMLObject::Create, &TQRBEdit_GenericXMLObject::Describe, L"ED_XMLEdit",
       L"XMLEdit"},
  };
  for (const TEditorRow& row : rows) RegisterWithAlias(*row.id, row.create, row.describe, row.typeName, row.alias);
}

// The basic table adds 18 editors and the project table 14, so both together give 32, also when
// one of them runs twice.
std::size_t GetRegisteredEditorCount() { return TheRegistry().editors.size(); }
// Equal to the editor count after the two tables above, but larger once an editor is given a
// second alias.
std::size_t GetRegisteredAliasCount() { return TheRegistry().aliases.size(); }

}  // namespace Qrbobjedit
