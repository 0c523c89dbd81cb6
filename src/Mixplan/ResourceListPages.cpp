// What the TFT views are drawn with, on the general settings' row ("TGeneralSettingsFrm"):
// "Resource Files", the project's resource files with "Add...", "Remove", "Select ..." (new
// content), "Export ..." and the user font's "Select ..." and "Clear"; "Color Codes", the colour
// codes with one column per colour scheme and the scheme the editors show; "Font Types".
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <filesystem>
#include <memory>
#include <vector>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MainFormDialogs.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/BlockStream.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlColorCodes.h"
#include "QRBMPLogic/CtrlFiles.h"
#include "QRBMPLogic/CtrlFontTypes.h"
#include "QRBUtil/FileUtils.h"

namespace Mixplan {

namespace {

Mpd_ns::IMPProject* ResourcePageProjectOf(Bo_ns::IBlockObject* object) {
  for (int depth = 0; object && depth < 12; ++depth) {
    if (auto* model = dynamic_cast<Mpd_ns::IMPObject*>(object))
      if (Mpd_ns::IMPProject* project = model->GetProject()) return project;
    object = object->GetParent();
  }
  return nullptr;
}

Bo_ns::IBlockObject* ResourceFilesContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IMPProject* project = ResourcePageProjectOf(object);
  Mpd_ns::IExtraData* extra = project ? project->GetExtraData() : nullptr;
  Mpd_ns::IMPFileManager* files = extra ? extra->GetFileManager() : nullptr;
  return files ? files->AsMPO()->AsBO() : nullptr;
}

Bo_ns::IBlockObject* ColorCodesContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IMPProject* project = ResourcePageProjectOf(object);
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  Bo_ns::IBOBaseVector* palettes = global ? global->GetColorPalettes() : nullptr;
  return palettes ? palettes->GetBlockObject() : nullptr;
}

Bo_ns::IBlockObject* FontTypesContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IMPProject* project = ResourcePageProjectOf(object);
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  Bo_ns::IBOBaseVector* fonts = global ? global->GetFonts() : nullptr;
  return fonts ? fonts->GetBlockObject() : nullptr;
}

std::vector<std::wstring> ResourceDropFileNames(const QMimeData* data) {
  std::vector<std::wstring> files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile() && !url.toLocalFile().isEmpty()) files.push_back(url.toLocalFile().toStdWString());
  return files;
}

// A font the program can draw with: one the font database loads and that has a family.
bool ResourceFontLoads(const std::vector<std::uint8_t>& bytes) {
  const QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  const int id = QFontDatabase::addApplicationFontFromData(data);
  if (id < 0) return false;
  const bool named = !QFontDatabase::applicationFontFamilies(id).isEmpty();
  QFontDatabase::removeApplicationFont(id);
  return named;
}

// The files chosen for the actions that need them, as the frame's dialogs give them.
bool ResourceFilesParameters(Qrbobjedit::TEditControllerFiles* files, QWidget* owner, std::uint32_t actionID,
                             Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  if (!parameters) return true;
  switch (actionID) {
    case 100: {
      parameters->ClearSrcObjects();
      TFileDialogSetup setup;
      setup.filter = L"Portable Network Graphics|*.png|All files|*.*";
      std::wstring name;
      if (!MainFormDialogs().ExecuteOpen(owner, setup, name) || name.empty()) return false;
      parameters->SrcObjects().Add(Bo_ns::TListObject(0, name));
      return true;
    }
    case 102: {
      parameters->ClearSrcObjects();
      TFileDialogSetup setup;
      setup.filter = L"Portable Network Graphics|*.png|All files|*.*";
      std::wstring name;
      if (!MainFormDialogs().ExecuteOpen(owner, setup, name) || name.empty()) return false;
      parameters->SrcObjects().Add(Bo_ns::TListObject(0, name));
      return true;
    }
    case 103: parameters->ClearSrcObjects(); return true;
    case 104: {
      parameters->ClearSrcObjects();
      Bo_ns::IQRBEditObject* selected = files->GetSelectedCount() == 1 ? files->GetFirstSelected() : nullptr;
      Mpd_ns::TMPFileRessourceInfo* item = files->ItemOfElement(selected);
      if (!item) return false;
      TFileDialogSetup setup;
      setup.filter = L"Portable Network Graphics|*.png";
      setup.defaultExt = L"png";
      std::wstring name = item->GetLabel().empty() ? std::wstring(L"*.png") : item->GetLabel();
      std::wstring upper = name;
      for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
      if (upper.find(L".PNG") == std::wstring::npos) name += L".png";
      setup.fileName = name;
      std::wstring target;
      if (!MainFormDialogs().ExecuteSave(owner, setup, target) || target.empty()) return false;
      Bo_ns::TListObject entry(0, target);
      entry.SetBlockObject(item, false);
      parameters->SrcObjects().Add(std::move(entry));
      return true;
    }
    case 101: {
      // The font comes from a file on disk here: the program has no font catalogue.
      parameters->ClearSrcObjects();
      TFileDialogSetup setup;
      setup.filter = L"Fonts|*.ttf;*.otf|All files|*.*";
      std::wstring name;
      if (!MainFormDialogs().ExecuteOpen(owner, setup, name) || name.empty()) return false;
      std::vector<std::uint8_t> bytes;
      if (!Qrbutil_ns::ReadRegularFile(std::filesystem::path(name), bytes, Qrbobjedit::kFilesSizeLimit + 1) ||
          bytes.size() > Qrbobjedit::kFilesSizeLimit)
        return false;
      auto* stream = new Bo_ns::TBlockStream(nullptr);
      if (!bytes.empty()) stream->GetStream()->Write(bytes.data(), bytes.size());
      stream->GetStream()->SetPosition(0);
      const std::wstring stem = std::filesystem::path(name).stem().wstring();
      Bo_ns::TListObject entry(0, stem);
      entry.SetBlockStream(stream, true);
      delete stream;
      parameters->SrcObjects().Add(std::move(entry));
      parameters->SetParam(L"URL", std::wstring());
      parameters->SetParam(L"Version", static_cast<std::uint32_t>(0));
      return true;
    }
    default: return true;
  }
}

// The user font's name beside its buttons.
QString ResourceUserFontText(Qrbobjedit::TEditControllerFiles* files) {
  Mpd_ns::IMPFileManager* manager = files ? files->GetFileManager() : nullptr;
  Mpd_ns::IMPObject* info = manager ? manager->GetFontInfo() : nullptr;
  const std::wstring name = info ? info->AsPM()->GetPropertyText(L"Name", nullptr, std::wstring()) : L"(None)";
  return QStringLiteral("User font: ") + QString::fromStdWString(name.empty() ? std::wstring(L"(None)") : name);
}

}  // namespace

void RegisterResourceListPages() {
  Qrbobjedit::SetDropFileNameReader(&ResourceDropFileNames);

  TListPageDef files;
  files.caption = L"Resource Files";
  files.name = L"Files";
  files.controllerKind = Qrbobjedit::kCtrlTypeFiles;
  files.columns = {{L"ID", 60}, {L"Label", 300}};
  files.buttons = {100, 7, 102, 104};
  files.contextOf = &ResourceFilesContextOf;
  files.nameField = false;
  files.listOnly = true;
  files.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    auto* controller = new Qrbobjedit::TEditControllerFiles(container, init);
    QWidget* owner = init ? static_cast<QWidget*>(init->control) : nullptr;
    controller->OnCheckFont = &ResourceFontLoads;
    controller->FOnBeginElementAction = [controller, owner](Qrbobjedit::TQRBEditControllerBase*, std::uint32_t id,
                                                            Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
      // Only the action the user started asks: the inner "Add" of "Add..." has its files.
      if (id == 1) return true;
      return ResourceFilesParameters(controller, owner, id, parameters);
    };
    return static_cast<Qrbobjedit::TQRBEditControllerBase*>(controller);
  };
  files.finish = [](QWidget* page, QMenu*, Qrb_ctrls::TECActionBinder* binder) {
    auto* row = new QWidget(page);
    row->setObjectName(QStringLiteral("PanelUserFont"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(row);
    label->setObjectName(QStringLiteral("LabelUserFont"));
    layout->addWidget(label, 1);
    auto* controller = binder ? dynamic_cast<Qrbobjedit::TEditControllerFiles*>(binder->Controller()) : nullptr;
    for (std::uint32_t id : {101u, 103u}) {
      auto* button = new QPushButton(id == 101 ? QStringLiteral("Select ...") : QStringLiteral("Clear"), row);
      button->setObjectName(id == 101 ? QStringLiteral("BtnECA_SELECT_FONT") : QStringLiteral("BtnECA_CLEAR_FONT"));
      if (binder) binder->BindActionToButton(id, button);
      layout->addWidget(button);
    }
    label->setText(ResourceUserFontText(controller));
    if (controller) {
      // Every refresh of the list, an undo's too, brings the font's name up to date.
      QPointer<QLabel> shown = label;
      auto previous = controller->OnBeforeGUIUpdate;
      controller->OnBeforeGUIUpdate = [shown, controller, previous](Qrbobjedit::TQRBEditControllerBase* c) {
        if (previous) previous(c);
        if (shown) shown->setText(ResourceUserFontText(controller));
      };
      auto notified = controller->OnNotifyActionState;
      controller->OnNotifyActionState = [shown, controller, notified](Qrbobjedit::TQRBEditControllerBase* c,
                                                                     Qrbobjedit::TQRBEditControllerBase* m,
                                                                     std::uint32_t id, std::uint32_t state,
                                                                     Qrbobjedit::TQRBEditCtrlDragObject* p) {
        if (notified) notified(c, m, id, state, p);
        if (shown && state == Qrbobjedit::eatActionDone) shown->setText(ResourceUserFontText(controller));
      };
    }
    if (auto* layoutOfPage = page->layout()) layoutOfPage->addWidget(row);
  };
  RegisterListPage(L"TGeneralSettingsFrm", std::move(files));

  TListPageDef colors;
  colors.caption = L"Color Codes";
  colors.name = L"ColorCodes";
  colors.controllerKind = Qrbobjedit::kCtrlTypeColorCodes;
  colors.columns = {{L"#", 40}, {L"Name", 100}};
  colors.buttons = {1, 7};
  colors.contextOf = &ColorCodesContextOf;
  colors.viewOptions = 0x4 | 0x8;
  colors.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    auto* controller = new Qrbobjedit::TEditControllerColorCodes(container, init);
    auto* tree = init ? static_cast<VTControls::TVTFilterableStringTree*>(static_cast<QWidget*>(init->control)) : nullptr;
    QPointer<VTControls::TVTFilterableStringTree> grid = tree;
    controller->OnTextWidth = [grid](const std::wstring& text) {
      return grid ? grid->fontMetrics().horizontalAdvance(QString::fromStdWString(text))
                  : static_cast<std::int32_t>(text.size()) * 7;
    };
    controller->OnApplyHeader = [grid](const std::vector<Qrbobjedit::TVSTHeaderInfo>& header) {
      if (!grid) return;
      std::vector<Qrbobjedit::TVSTVisualizer::TColumnDescriptor> columns;
      for (const Qrbobjedit::TVSTHeaderInfo& info : header) columns.push_back({info.caption, info.width});
      Qrbobjedit::TVSTVisualizer::SetTreeColumns(grid, columns.data(), static_cast<std::int32_t>(columns.size()));
    };
    return static_cast<Qrbobjedit::TQRBEditControllerBase*>(controller);
  };
  colors.finish = [](QWidget* page, QMenu*, Qrb_ctrls::TECActionBinder* binder) {
    auto* controller = binder ? dynamic_cast<Qrbobjedit::TEditControllerColorCodes*>(binder->Controller()) : nullptr;
    auto* row = new QWidget(page);
    row->setObjectName(QStringLiteral("PanelScheme"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Color scheme:"), row));
    auto* schemes = new QComboBox(row);
    schemes->setObjectName(QStringLiteral("cbPalette"));
    layout->addWidget(schemes, 1);
    auto fill = [controller, schemes]() {
      const QSignalBlocker blocker(schemes);
      schemes->clear();
      Mpd_ns::IColorPalettes* palettes = controller ? controller->GetPalettes() : nullptr;
      const std::uint32_t count = palettes ? palettes->GetVector()->Size() : 0;
      for (std::uint32_t i = 0; i < count; ++i) {
        auto* scheme = dynamic_cast<Mpd_ns::IMPObject*>(palettes->GetVector()->GetByIndex(i));
        schemes->addItem(scheme ? QString::fromStdWString(scheme->AsEO()->GetName()) : QString::number(i));
      }
      if (controller && controller->GetCurrentScheme() < schemes->count())
        schemes->setCurrentIndex(controller->GetCurrentScheme());
    };
    fill();
    QObject::connect(schemes, &QComboBox::currentIndexChanged, schemes, [controller](int index) {
      if (controller) controller->SetCurrentScheme(index);
    });
    if (controller) {
      auto previous = controller->OnBeforeGUIUpdate;
      controller->OnBeforeGUIUpdate = [previous, fill](Qrbobjedit::TQRBEditControllerBase* c) {
        if (previous) previous(c);
        fill();
      };
    }
    if (auto* layoutOfPage = page->layout()) layoutOfPage->addWidget(row);
  };
  RegisterListPage(L"TGeneralSettingsFrm", std::move(colors));

  TListPageDef fonts;
  fonts.caption = L"Font Types";
  fonts.name = L"FontTypes";
  fonts.controllerKind = Qrbobjedit::kCtrlTypeFontTypes;
  fonts.columns = {{L"ID", 60}, {L"Caption", 260}};
  fonts.buttons = {1, 7};
  fonts.contextOf = &FontTypesContextOf;
  fonts.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    return static_cast<Qrbobjedit::TQRBEditControllerBase*>(new Qrbobjedit::TEditControllerFontTypes(container, init));
  };
  RegisterListPage(L"TGeneralSettingsFrm", std::move(fonts));
}

}  // namespace Mixplan
