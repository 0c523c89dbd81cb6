// What the TFT views are drawn with, on the general settings' row ("TGeneralSettingsFrm"):
// "Resource Files", the project's resource files with "Add...", "Remove", "Select ..." (new
// content), "Export ..." and the user font's "Select ..." and "Clear"; "Color Codes", the colour
// codes with one column per colour scheme and the scheme the editors show; "Font Types".
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <cwctype>
#include <exception>
#include <filesystem>
#include <optional>
#include <memory>
#include <vector>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FilesFrmActions.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MainFormDialogs.h"
#include "Mixplan/ProgressDialog.h"
#include "Platform/SettingsStore.h"
#include "Platform/Text.h"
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
#include "QRBMPData/Project/MPObjectFilterHelpers.h"
#include "QRBUtil/FileUtils.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "services/QRBServiceWeb.h"

namespace Mixplan {

namespace {

// Climbs from the object through its parents and returns the first project found. An object that
// is no IMPObject, or has no project, just passes the search on to its parent. At most 12 objects
// are looked at, the starting one included, so the walk ends even on a very deep or circular
// parent chain; null means no project was found.
Mpd_ns::IMPProject* ResourcePageProjectOf(Bo_ns::IBlockObject* object) {
  for (int depth = 0; object && depth < 12; ++depth) {
    if (auto* model = dynamic_cast<Mpd_ns::IMPObject*>(object))
      if (Mpd_ns::IMPProject* project = model->GetProject()) return project;
    object = object->GetParent();
  }
  return nullptr;
}

// Each step of the chain from project to extra data to file manager may be missing, and a gap
// anywhere gives null instead of a context.
Bo_ns::IBlockObject* ResourceFilesContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IMPProject* project = ResourcePageProjectOf(object);
  Mpd_ns::IExtraData* extra = project ? project->GetExtraData() : nullptr;
  Mpd_ns::IMPFileManager* files = extra ? extra->GetFileManager() : nullptr;
  return files ? files->AsMPO()->AsBO() : nullptr;
}

// The context is the block object of the palette vector itself, not of a single palette; it is
// null when the project or its global data is missing.
Bo_ns::IBlockObject* ColorCodesContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IMPProject* project = ResourcePageProjectOf(object);
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  Bo_ns::IBOBaseVector* palettes = global ? global->GetColorPalettes() : nullptr;
  return palettes ? palettes->GetBlockObject() : nullptr;
}

// Takes the same route as ColorCodesContextOf, but ends at the font vector.
Bo_ns::IBlockObject* FontTypesContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IMPProject* project = ResourcePageProjectOf(object);
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  Bo_ns::IBOBaseVector* fonts = global ? global->GetFonts() : nullptr;
  return fonts ? fonts->GetBlockObject() : nullptr;
}

// Keeps the local files of a drop in their order and skips other URLs: two files and one web link
// give two names. Null data or data without URLs gives an empty list.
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
  // The font is registered only as a trial. A negative id means Qt could not load the data;
  // otherwise the family list is read before the registration is removed again, because the id is
  // worthless afterwards.
  const int id = QFontDatabase::addApplicationFontFromData(data);
  if (id < 0) return false;
  const bool named = !QFontDatabase::applicationFontFamilies(id).isEmpty();
  QFontDatabase::removeApplicationFont(id);
  return named;
}

}  // namespace

// Index 0 stands for the internal catalogue and any other index for the public one. The built-in
// host is only a default, which a user setting can replace.
std::wstring FilesCatalogueAddress(int index) {
  const bool internal = index == 0;
  std::wstring host = internal ? L"https://catalogue-internal.qrb.invalid" : L"https://catalogue.qrb.invalid";
  std::optional<Platform::SettingsValue> value = Platform::SettingsStore::ForScope(Platform::SettingsScope::User)
                                                     .ReadValue(kCatalogueSettingsKey,
                                                                internal ? kCatalogueInternalValue : kCatalogueValue);
  // Only a non-empty text setting replaces the host; a value of another kind or an empty text
  // leaves the default. Trailing slashes are then cut, so a host stored with "//" at its end still
  // gets exactly one slash before the index file name.
  if (value && value->kind == Platform::SettingsValueKind::String && !value->text.empty()) host = value->text;
  while (!host.empty() && host.back() == L'/') host.pop_back();
  return host + (internal ? L"/index-internal.json" : L"/index.json");
}

namespace {

// The catalogue action: ask, load the index (the internal one first in developer mode), let
// the user choose a font and download it. Answers false only when a download failed.
bool FilesCatalogueParameters(QWidget* owner, Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  using namespace Qrbsvc_web;
  Qrbinfo_ns::TQRBInfoFormatter& log = Qrbinfo_ns::InfoFormatter();
  // Emptied before the question is asked, so that every way out without a download leaves no
  // source objects from an earlier action behind.
  parameters->ClearSrcObjects();
  if (log.ShowMessageID(0x80020070, L"OC") != Qrbinfo_ns::kAnswerOk) return true;
  Qrbapp::IQRBApp* app = GetProcessQRBApp();
  Qrbapp::IQRBAppService* service = app ? app->GetService(IQRBServiceWeb::GetServiceID(), true) : nullptr;
  auto* web = dynamic_cast<IQRBServiceWeb*>(service);
  // Without the web service both blocks below are skipped. The result then leads to the failure
  // message near the end, while the answer stays true because no download was tried.
  std::uint32_t result = web ? kWebOK : kWebNoClient;
  bool answer = true;
  TCatalogueItem item;
  if (web) {
    try {
      TProgressDlg progress(owner);
      progress.StartProgress(L"Loading catalogue...", false, false, false, 1000);
      std::wstring index;
      // Developer mode tries index 0 and then 1, other users only 1. The loop stops at the first
      // index that loads; if none does, result holds the code of the last attempt.
      for (int at = Mpd_ns::object_filters::DeveloperMode() ? 0 : 1; at < 2; ++at) {
        const std::wstring address = FilesCatalogueAddress(at);
        result = web->Query(address, index);
        log.PrintMessage(0x104, L"Catalog URL(%s) load result(%u)", address.c_str(), result);
        if (result == kWebOK) break;
      }
      progress.StopProgress();
      // ShowCatalogue overwrites result, so from here on kWebOK means that the user picked an
      // item, not merely that the index was loaded.
      if (result == kWebOK) result = web->ShowCatalogue(index, item, L"tftfont");
    } catch (const std::exception& error) {
      log.PrintMessage(0x102, L"Exception while loading Font catalogue, Message: %s",
                       Platform::FromUtf8(error.what()).c_str());
      // Turns the exception into an ordinary error code, so the download is skipped but the
      // message and the service release below still take place.
      result = kWebTransportBase;
    }
  }
  if (web && result == kWebOK) {
    TProgressDlg progress(owner);
    try {
      Bo_ns::TQRBMemoryStream downloaded;
      progress.StartProgress(L"Download running...", true, false, false, 1000);
      // The body may not be larger than the catalogue says, nor than a resource may be.
      const std::uint32_t limit = item.Filesize > 0 ? static_cast<std::uint32_t>(item.Filesize) : 0;
      result = web->DownloadLimited(item.URL, downloaded, limit);
      // From here on the answer follows the download: a failed one gives false, and the parameters
      // then receive neither a source object nor the URL and version.
      answer = result == kWebOK;
      if (answer) {
        log.PrintMessage(0x104, L"$Name:'%s'; $URL:'%s', $Version:0x%x, $Filesize:%u", item.Name.c_str(),
                         item.URL.c_str(), item.Version, static_cast<std::uint32_t>(downloaded.Size()));
        auto* stream = new Bo_ns::TBlockStream(nullptr);
        if (downloaded.Size() > 0)
          stream->GetStream()->Write(downloaded.Memory(), static_cast<std::size_t>(downloaded.Size()));
        // Writing left the position at the end of the data; a reader starting there would find
        // nothing.
        stream->GetStream()->SetPosition(0);
        Bo_ns::TListObject entry(0, item.Name);
        entry.SetBlockStream(stream, true);
        delete stream;
        parameters->SrcObjects().Add(std::move(entry));
        parameters->SetParam(L"URL", item.URL);
        parameters->SetParam(L"Version", item.Version);
      }
    } catch (const std::exception& error) {
      log.PrintMessage(0x102, L"Exception while downloading %s, Message: %s", item.URL.c_str(),
                       Platform::FromUtf8(error.what()).c_str());
      // Set again because the exception may come after the download itself had succeeded and
      // answer was already true.
      answer = false;
      result = kWebTransportBase;
    }
    progress.StopProgress();
  }
  // Leaving the catalogue without a choice is no error and shows nothing. A refused request has
  // its own message; the other failures share one.
  if (result != kWebOK && result != kWebNothingChosen)
    log.ShowMessageID(result == kWebRefused ? 0xA0020071 : 0xA0020072, L"O");
  // Pairs with GetService above. The std::exception handlers let both blocks run on to this point,
  // so the service is also given back after a failure.
  if (service) app->ReleaseService(service, IQRBServiceWeb::GetServiceID());
  return answer;
}

}  // namespace

// Collects what an action needs from the user before it runs and puts it into the source objects
// of the parameters. A cancelled dialog answers true with the list left empty, whereas false means
// that a dialog was accepted without a usable name or that a catalogue download failed. Null
// parameters and other action IDs answer true and change nothing.
bool FilesActionParameters(Qrbobjedit::TEditControllerFiles* files, QWidget* owner, std::uint32_t actionID,
                           Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  if (!parameters) return true;
  switch (actionID) {
    case 100: {
      parameters->ClearSrcObjects();
      TFileDialogSetup setup;
      setup.filter = L"Portable Network Graphics|*.png|All files|*.*";
      std::vector<std::wstring> names;
      if (!MainFormDialogs().ExecuteOpenMany(owner, setup, names)) return true;
      // Each entry carries its place in the selection as its number: three chosen files become 0,
      // 1 and 2.
      for (std::size_t i = 0; i < names.size(); ++i)
        parameters->SrcObjects().Add(Bo_ns::TListObject(static_cast<std::int32_t>(i), names[i]));
      return !names.empty();
    }
    case 102: {
      parameters->ClearSrcObjects();
      TFileDialogSetup setup;
      setup.filter = L"Portable Network Graphics|*.png|All files|*.*";
      setup.multiple = false;
      std::vector<std::wstring> names;
      if (!MainFormDialogs().ExecuteOpenMany(owner, setup, names)) return true;
      // New content replaces one resource, so exactly one name is accepted even though the dialog
      // call returns a list.
      if (names.size() != 1 || names[0].empty()) return false;
      parameters->SrcObjects().Add(Bo_ns::TListObject(0, names[0]));
      return true;
    }
    case 103: parameters->ClearSrcObjects(); return true;
    case 104: {
      // The one resource file of the parameters, else the one selected.
      Mpd_ns::TMPFileRessourceInfo* item = nullptr;
      // A single source object takes precedence over the selection. It may hold the resource
      // itself or only the list element that shows it, so both are tried.
      if (parameters->SrcObjects().Count() == 1) {
        const Bo_ns::TListObject& entry = parameters->SrcObjects().GetItem(0);
        item = dynamic_cast<Mpd_ns::TMPFileRessourceInfo*>(entry.GetBlockObject());
        if (!item && files) item = files->ItemOfElement(entry.TryGetEditObject());
      }
      if (!item && files && files->GetSelectedCount() == 1) item = files->ItemOfElement(files->GetFirstSelected());
      // The list may be cleared only now, since the lookup above still reads its entry.
      parameters->ClearSrcObjects();
      if (!item) return true;
      TFileDialogSetup setup;
      setup.filter = L"Portable Network Graphics|*.png";
      // Proposes a file name from the label. "logo" becomes "logo.png", while "Logo.PNG" stays as
      // it is because the search runs on an upper-case copy. An empty label gives "*.png", which
      // already contains the extension and gets no second one.
      std::wstring name = item->GetLabel().empty() ? std::wstring(L"*.png") : item->GetLabel();
      std::wstring upper = name;
      for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
      if (upper.find(L".PNG") == std::wstring::npos) name += L".png";
      setup.fileName = name;
      std::wstring target;
      if (!MainFormDialogs().ExecuteSave(owner, setup, target)) return true;
      if (target.empty()) return false;
      Bo_ns::TListObject entry(0, target);
      // The entry carries both halves of the export: the target path as its text and the resource
      // to write as its object.
      entry.SetBlockObject(item, false);
      parameters->SrcObjects().Add(std::move(entry));
      return true;
    }
    case 101: return FilesCatalogueParameters(owner, parameters);
    default: return true;
  }
}

namespace {

// The user font's name beside its buttons.
QString ResourceUserFontText(Qrbobjedit::TEditControllerFiles* files) {
  // Two cases end in "(None)": there is no font info at all, or its Name property is empty. A null
  // controller counts as the first.
  Mpd_ns::IMPFileManager* manager = files ? files->GetFileManager() : nullptr;
  Mpd_ns::IMPObject* info = manager ? manager->GetFontInfo() : nullptr;
  const std::wstring name = info ? info->AsPM()->GetPropertyText(L"Name", nullptr, std::wstring()) : L"(None)";
  return QStringLiteral("User font: ") + QString::fromStdWString(name.empty() ? std::wstring(L"(None)") : name);
}

}  // namespace

// Describes three list pages and registers them under the same frame name. In each description
// contextOf finds the object whose content is listed and make creates the controller; the first
// two also have a finish step that adds a row of their own below the list.
void RegisterResourceListPages() {
  // Installed ahead of the page registrations, so the reader is in place before any controller of
  // these pages is made.
  Qrbobjedit::SetDropFileNameReader(&ResourceDropFileNames);

  TListPageDef files;
  files.caption = L"Resource Files";
  files.name = L"Files";
  files.controllerKind = Qrbobjedit::kCtrlTypeFiles;
  files.columns = {{L"ID", 60}, {L"Label", 300}};
  // 101 and 103 are missing here because finish binds them to the two buttons of the user font
  // row.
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
      // The controller is captured as a plain pointer; the handler is stored in that same
      // controller.
      return FilesActionParameters(controller, owner, id, parameters);
    };
    return static_cast<Qrbobjedit::TQRBEditControllerBase*>(controller);
  };
  files.finish = [](QWidget* page, QMenu* popup, Qrb_ctrls::TECActionBinder* binder) {
    // The menu: "Add", "-", "Remove", "-", then the catalogue and the export.
    if (popup && binder) {
      // Drops the entries the menu already has, so that the order below is the whole menu. A 0 in
      // the list makes a separator, and an ID for which the binder has no action is left out.
      popup->clear();
      for (std::uint32_t id : {100u, 0u, 7u, 0u, 101u, 104u}) {
        if (id == 0) popup->addSeparator();
        else if (QAction* action = binder->ActionOf(id)) popup->addAction(action);
      }
    }
    auto* row = new QWidget(page);
    row->setObjectName(QStringLiteral("PanelUserFont"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(row);
    label->setObjectName(QStringLiteral("LabelUserFont"));
    layout->addWidget(label, 1);
    // Without a binder, or with a controller of another type, this is null: the label then reads
    // "User font: (None)" and no handlers are attached.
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
      // Keeps the handler already installed and calls it first, so this page adds to it instead of
      // replacing it. It is captured by value because the handler runs long after finish has
      // returned.
      auto previous = controller->OnBeforeGUIUpdate;
      controller->OnBeforeGUIUpdate = [shown, controller, previous](Qrbobjedit::TQRBEditControllerBase* c) {
        if (previous) previous(c);
        if (shown) shown->setText(ResourceUserFontText(controller));
      };
      // Chained in the same way. The label is read again only at eatActionDone, when the action
      // has been carried out; earlier states could still show the old font.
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
    // static_cast does not check the type, so the control handed over for this page must really be
    // a TVTFilterableStringTree.
    auto* tree = init ? static_cast<VTControls::TVTFilterableStringTree*>(static_cast<QWidget*>(init->control)) : nullptr;
    QPointer<VTControls::TVTFilterableStringTree> grid = tree;
    // Measures with the grid's own font. Once the grid is gone the QPointer is null and 7 pixels
    // per character are assumed, so "Name" counts as 28.
    controller->OnTextWidth = [grid](const std::wstring& text) {
      return grid ? grid->fontMetrics().horizontalAdvance(QString::fromStdWString(text))
                  : static_cast<std::int32_t>(text.size()) * 7;
    };
    // Replaces the grid's columns with the header the controller passes, so the set of columns can
    // change after the page has been made.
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
    // Rebuilds the scheme list from the palettes and selects the controller's current scheme. It
    // serves both the first fill and each later refresh, so added, removed or renamed schemes show
    // up.
    auto fill = [controller, schemes]() {
      // clear() and the first addItem() change the current index, to -1 and then to 0. Unblocked,
      // those signals would reach SetCurrentScheme() and overwrite the scheme that is to be
      // selected again below.
      const QSignalBlocker blocker(schemes);
      schemes->clear();
      Mpd_ns::IColorPalettes* palettes = controller ? controller->GetPalettes() : nullptr;
      const std::uint32_t count = palettes ? palettes->GetVector()->Size() : 0;
      for (std::uint32_t i = 0; i < count; ++i) {
        auto* scheme = dynamic_cast<Mpd_ns::IMPObject*>(palettes->GetVector()->GetByIndex(i));
        // An entry that is no IMPObject still gets a line, with its index as the text, so that
        // combo positions and scheme indexes stay equal.
        schemes->addItem(scheme ? QString::fromStdWString(scheme->AsEO()->GetName()) : QString::number(i));
      }
      // With three schemes only 0 to 2 can be selected; a current scheme beyond the list leaves
      // the combo box on the entry Qt chose itself.
      if (controller && controller->GetCurrentScheme() < schemes->count())
        schemes->setCurrentIndex(controller->GetCurrentScheme());
    };
    fill();
    QObject::connect(schemes, &QComboBox::currentIndexChanged, schemes, [controller](int index) {
      if (controller) controller->SetCurrentScheme(index);
    });
    if (controller) {
      auto previous = controller->OnBeforeGUIUpdate;
      // Runs the earlier handler first and then refills the combo box, so it follows every update
      // of the list, not just changes made through it.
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
    // Font types need no callbacks and no extra row, so the controller is returned as created and
    // finish stays unset.
    return static_cast<Qrbobjedit::TQRBEditControllerBase*>(new Qrbobjedit::TEditControllerFontTypes(container, init));
  };
  RegisterListPage(L"TGeneralSettingsFrm", std::move(fonts));
}

}  // namespace Mixplan
