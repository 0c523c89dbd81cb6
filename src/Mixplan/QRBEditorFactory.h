#pragma once
// The editor factory: the process-wide registry of property editor types. Each type is entered
// once under its editor ID with a create function, a describe function and a type name; the
// aliases that GUI definitions name in "Control" map, upper-cased, to an editor ID.
#include <cstdint>
#include <string>

#include "Platform/Guid.h"

class QWidget;

namespace Qrbobjedit {

class TQRBEditControllerBase;
class TQRBEditorBase;
class TQRBEditorGUIFrame;

// The documentation of an editor type or of one of its definition parameters.
class TQRBClassDocInfo {
 public:
  TQRBClassDocInfo(const wchar_t* name, const wchar_t* description,
                   const TQRBClassDocInfo* children, std::int32_t childCount);
  ~TQRBClassDocInfo();

  std::wstring name;
  std::wstring description;
  std::int32_t childCount = 0;
  const TQRBClassDocInfo* children = nullptr;
};

using TEditorCreateFn = TQRBEditorBase* (*)(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                            TQRBEditControllerBase* dataSource,
                                            const std::wstring& propertyName);
using TEditorDescribeFn = const TQRBClassDocInfo* (*)();

class TFactoryInfo {
 public:
  TFactoryInfo(TEditorCreateFn create, TEditorDescribeFn describe, const std::wstring& typeName);
  TFactoryInfo(const TFactoryInfo& other) = default;
  TFactoryInfo& operator=(const TFactoryInfo& other) = default;
  ~TFactoryInfo();

  TEditorCreateFn create = nullptr;
  TEditorDescribeFn describe = nullptr;
  std::wstring typeName;
};

bool RegisterEditor(const Platform::Guid& editorID, const TFactoryInfo& entry);
bool RegisterEditorAlias(const std::wstring& alias, const Platform::Guid& editorID);
// The entry, or the empty entry "ED_NULL"; never null.
TFactoryInfo* GetEditorFactoryInfo(const Platform::Guid& editorID);
bool IsNullFactoryInfo(const TFactoryInfo* entry);
TQRBEditorBase* CreateEditor(const std::wstring& alias, TQRBEditorGUIFrame* guiFrame,
                             QWidget* parentControl, TQRBEditControllerBase* dataSource,
                             const std::wstring& propertyName);
// The editors that exist, in their registration order; a second call registers nothing new.
void RegisterBasicEditors();
void RegisterProjectEditors();
std::size_t GetRegisteredEditorCount();
std::size_t GetRegisteredAliasCount();

// The editor IDs of the built editors.
extern const Platform::Guid EDID_SimpleRO;
extern const Platform::Guid EDID_ComboBox;
extern const Platform::Guid EDID_CheckBox;
extern const Platform::Guid EDID_LabelEdit;
extern const Platform::Guid EDID_UpDown;
extern const Platform::Guid EDID_LabelDrop;
extern const Platform::Guid EDID_EDGroup;
extern const Platform::Guid EDID_InfoText;
extern const Platform::Guid EDID_Button;
extern const Platform::Guid EDID_InfoIcon;
extern const Platform::Guid EDID_PageControl;
extern const Platform::Guid EDID_ColorDialog;
extern const Platform::Guid EDID_PictureView;
extern const Platform::Guid EDID_PictureSelect;
extern const Platform::Guid EDID_KeyPreview;
extern const Platform::Guid EDID_KeyColorList;
extern const Platform::Guid EDID_ColorList;
extern const Platform::Guid EDID_KeyEdit;
extern const Platform::Guid EDID_ConditionalLabelList;
extern const Platform::Guid EDID_CheckBoxMulti;
extern const Platform::Guid EDID_TimeStr;
extern const Platform::Guid EDID_Pot;
extern const Platform::Guid EDID_RadioButton;
extern const Platform::Guid EDID_RadioGroup;
extern const Platform::Guid EDID_AudioLink;
extern const Platform::Guid EDID_AudioLinkMulti;
extern const Platform::Guid EDID_LogicLink;
extern const Platform::Guid EDID_LogicLinkMulti;
extern const Platform::Guid EDID_PotLink;
extern const Platform::Guid EDID_EncoderFctnSet;
extern const Platform::Guid EDID_TFTPreview;
extern const Platform::Guid EDID_XMLEdit;

}  // namespace Qrbobjedit
