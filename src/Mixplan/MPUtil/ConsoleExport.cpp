/*
 * Wraps a project, its devices and a ready-made hardware view text in one XML document, then turns
 * that document into an HTML page through an XSLT style sheet. The fragment functions produce the
 * XML text, and the transformation parses it, reads the device, mixer and console ids from it,
 * chooses and compiles a sheet, applies it and writes the page. Finding the output folder is a
 * separate step whose result is passed in. Loader, default access rules and error handlers are
 * library-wide state, so transformations run one at a time under a lock, with the rules installed
 * before a sheet is compiled.
 */
#include "Mixplan/MPUtil/ConsoleExport.h"

#include <libexslt/exslt.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>
#include <libxslt/security.h>
#include <libxslt/documents.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <unistd.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <system_error>

#include "Mixplan/MPUtil/QrbHWViewVisiter.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBCSLib/DeviceAddr.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"

namespace Mixplan {

namespace fs = std::filesystem;
using Qrbinfo_ns::InfoFormatter;

namespace {

constexpr std::uint32_t kCELogError = 0x2002;
constexpr std::uint32_t kCELogDebug = 0x2005;
// Upper limit in characters for the environment values read here; a longer value is treated as if
// the variable were not set.
constexpr std::size_t kCEMaxPath = 2048;
constexpr const char* kCEOutputFolderVariable = "QRB_MP_CONSOLE_EXPORT_HTML_DIR";
constexpr const char* kCEStyleSheetVariable = "QRB_MP_CONSOLE_EXPORT_XSL";
constexpr const wchar_t* kCEStyleSheetName = L"HwViewToConsoleHTML.xsl";
// The colon belongs to the prefix, so the folder follows directly within the same argument.
constexpr const wchar_t* kCEOutputSwitch = L"-console_html_dir:";
constexpr const wchar_t* kCEDocumentCopyName = L"Console_Export.xml";

// The text travels as an argument of "%s", so percent signs in parser messages or paths are not
// taken as format directives.
void CEEmit(const TConsoleExportMessage& messages, std::uint32_t level, const std::wstring& text) {
  InfoFormatter().PrintMessage(level, L"%s", text.c_str());
  if (messages) messages(level, text);
}

// libxml2 ends its messages with a line break; only trailing breaks go, so the inner ones of a
// longer report survive.
std::wstring CETrimmed(std::wstring text) {
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r'))
    text.pop_back();
  return text;
}

// The line of the input an error points at, for the log.
std::wstring CESourceLine(const std::string& bytes, int line) {
  // Line numbers count from 1; 0 stands for an error without a position and gives an empty text.
  if (line <= 0) return std::wstring();
  std::size_t start = 0;
  for (int i = 1; i < line && start != std::string::npos; ++i) {
    start = bytes.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  if (start == std::string::npos || start >= bytes.size()) return std::wstring();
  std::size_t end = bytes.find('\n', start);
  if (end == std::string::npos) end = bytes.size();
  // Counted in bytes. A document written as one long line would otherwise be copied whole into the
  // log.
  const std::size_t length = std::min<std::size_t>(end - start, 400);
  return Platform::FromUtf8(std::string_view(bytes).substr(start, length));
}

// Filled by CEParseText when it returns null and left alone on success, which lets one object
// serve several parses in a row.
struct CETParseFailure {
  std::wstring Reason;
  unsigned Code = 0;
  int Line = 0;
  int Column = 0;
  std::wstring Source;
};

// Returns a document the caller must free, or null with the failure filled in. The url is the base
// for relative references inside the document, so it matters for a style sheet with imports.
xmlDocPtr CEParseText(const std::string& bytes, const char* url, CETParseFailure& failure) {
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) {
    failure.Reason = L"out of memory";
    failure.Code = static_cast<unsigned>(XML_ERR_NO_MEMORY);
    return nullptr;
  }
  // No network, no DTD and no entity substitution: the inputs name nothing outside themselves.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
  // NOERROR and NOWARNING only silence the printing; the parser context still records the last
  // error, which is read from it below.
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), url,
                                    nullptr, options);
  const xmlError* error = xmlCtxtGetLastError(ctxt);
  // Being well-formed is not enough: an undeclared namespace prefix leaves wellFormed set but is
  // recorded at error level, and is refused here. Mere warnings pass.
  const bool parsed = doc && ctxt->wellFormed && (!error || error->level < XML_ERR_ERROR);
  if (!parsed) {
    failure.Code = error && error->code ? static_cast<unsigned>(error->code)
                                        : static_cast<unsigned>(XML_ERR_INTERNAL_ERROR);
    failure.Line = error ? error->line : 0;
    // For parser errors libxml2 keeps the column in int2.
    failure.Column = error ? error->int2 : 0;
    // The error and its message belong to the parser context, so they have to be copied before the
    // context is freed.
    failure.Reason = CETrimmed(error && error->message ? Platform::FromUtf8(error->message) : L"unknown");
    failure.Source = CESourceLine(bytes, failure.Line);
    if (doc) xmlFreeDoc(doc);
    doc = nullptr;
  }
  xmlFreeParserCtxt(ctxt);
  return doc;
}

// Documents that a style sheet loads (document(), imports) are read as the inputs are.
xmlDocPtr CESafeDocLoader(const xmlChar* uri, xmlDictPtr dict, int options, void*, xsltLoadType) {
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) return nullptr;
  // libxslt compares names by their pointers in a shared dictionary, so the loaded document must
  // use the caller's. The context's own dictionary is released first, and a reference is taken
  // because freeing the context drops one.
  if (dict) {
    if (ctxt->dict) xmlDictFree(ctxt->dict);
    ctxt->dict = dict;
    xmlDictReference(ctxt->dict);
  }
  // The mask is applied after the flags are added, so the listed options are off even when libxslt
  // asks for them; its other options stay as passed.
  options = (options | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING) &
            ~(XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDVALID | XML_PARSE_XINCLUDE);
  xmlDocPtr doc = xmlCtxtReadFile(ctxt, reinterpret_cast<const char*>(uri), nullptr, options);
  xmlFreeParserCtxt(ctxt);
  return doc;
}

// The rules every transformation of the export runs under: it reads files, but writes none,
// makes no folder and reaches no network.
xsltSecurityPrefsPtr CEExportSecurity() {
  // The initialiser of a local static runs once, even with several threads, and later calls return
  // the same object. It is kept for the life of the process, so callers must not free it.
  static xsltSecurityPrefsPtr prefs = [] {
    exsltRegisterAll();
    xsltSetLoaderFunc(CESafeDocLoader);
    xsltSecurityPrefsPtr p = xsltNewSecurityPrefs();
    xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
    xsltSetSecurityPrefs(p, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
    xsltSetSecurityPrefs(p, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
    xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
    // Imports are resolved while a sheet is compiled, when no transformation context exists yet;
    // the default rules are the ones consulted then.
    xsltSetDefaultSecurityPrefs(p);
    return p;
  }();
  return prefs;
}

// What libxslt reports during one export: messages of the sheet and errors.
struct CETXsltReport {
  std::string Text;
};

// Matches the printf-like callback of both libraries; the context is the report registered
// together with it.
void CECollectXslt(void* context, const char* format, ...) {
  auto* report = static_cast<CETXsltReport*>(context);
  char buffer[2048];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // vsnprintf returns the length the whole message would need, so a 3000-character message reports
  // 3000 but only 2047 are in the buffer. The size test comes before appending, so the text can
  // pass 65536 by at most one piece.
  if (n > 0 && report->Text.size() < 65536) report->Text.append(buffer, std::min<std::size_t>(n, sizeof buffer - 1));
}

// Redirects the generic error output of both libraries into a report for its lifetime; resetting
// with null brings back their default handlers. The report must outlive this object, so declare it
// first.
class CETXsltErrorScope {
 public:
  explicit CETXsltErrorScope(CETXsltReport* report) {
    xsltSetGenericErrorFunc(report, CECollectXslt);
    xmlSetGenericErrorFunc(report, CECollectXslt);
  }
  ~CETXsltErrorScope() {
    xsltSetGenericErrorFunc(nullptr, nullptr);
    xmlSetGenericErrorFunc(nullptr, nullptr);
  }
  CETXsltErrorScope(const CETXsltErrorScope&) = delete;
  CETXsltErrorScope& operator=(const CETXsltErrorScope&) = delete;
};

// Expects an expression that yields a number; any other result counts as 0.
std::uint32_t CENumberAt(xmlXPathContextPtr context, const char* expression) {
  xmlXPathObjectPtr value = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression), context);
  double number = value && value->type == XPATH_NUMBER ? value->floatval : 0;
  if (value) xmlXPathFreeObject(value);
  // number() of a missing attribute is NaN, and converting NaN or an out-of-range double to an
  // integer is undefined, so these become 0. An id of "-3" gives 0, while "12.7" is cut to 12.
  if (!std::isfinite(number) || number < 0 || number > 4294967295.0) number = 0;
  return static_cast<std::uint32_t>(number);
}

bool CEHasNode(xmlXPathContextPtr context, const char* expression) {
  xmlXPathObjectPtr value = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression), context);
  const bool found = value && value->type == XPATH_NODESET && value->nodesetval &&
                     value->nodesetval->nodeNr > 0;
  if (value) xmlXPathFreeObject(value);
  return found;
}

// Makes the path absolute against the current directory and folds "." and ".." by text alone,
// without looking at links on the disk.
fs::path CEFullPath(const fs::path& path) {
  std::error_code ec;
  fs::path full = fs::absolute(path, ec);
  if (ec) full = path;
  full = full.lexically_normal();
  // A trailing separator leaves an empty file name: "/tmp/out/" becomes "/tmp/out", while the root
  // "/" stays as it is.
  if (full.has_filename() == false && full.has_parent_path() && full != full.root_path())
    full = full.parent_path();
  return full;
}

// The error_code overload turns a missing or unreachable path into false instead of an exception.
bool CEFolderExists(const fs::path& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

bool CEFileExists(const fs::path& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

std::wstring CENativeText(const fs::path& path) { return Platform::FromUtf8(path.string()); }
fs::path CEPathOf(const std::wstring& text) { return fs::path(Platform::ToUtf8(text)); }

// Unset, empty and overlong values all come back empty, which the callers take as "not
// configured".
std::wstring CEReadEnvironment(const char* name, std::size_t maxChars) {
  const char* value = std::getenv(name);
  if (!value) return std::wstring();
  std::wstring text = Platform::FromUtf8(value);
  if (text.size() > maxChars) return std::wstring();
  return text;
}

}  // namespace

// ---- fragments

std::wstring ConsoleProjectIDText(std::uint32_t id) {
  std::wstring text;
  // Reads the id as four characters, highest byte first, with zero bytes as blanks. 0x00414200
  // gives " AB " and, after trimming, "AB"; a zero between letters stays as a blank, and id 0
  // gives an empty text.
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto byte = static_cast<unsigned char>((id >> shift) & 0xFF);
    text += byte == 0 ? L' ' : static_cast<wchar_t>(byte);
  }
  const std::size_t first = text.find_first_not_of(L' ');
  if (first == std::wstring::npos) return std::wstring();
  const std::size_t last = text.find_last_not_of(L' ');
  return text.substr(first, last - first + 1);
}

namespace {

// Accepts a null project, but a project that is given must have an AsMPO() object, since that is
// dereferenced unchecked.
std::wstring CEProjectIDOf(Mpd_ns::IMPProject* project) {
  Bo_ns::IQRBPropertyManager* props = project ? project->AsMPO()->AsPM() : nullptr;
  return props ? props->GetPropertyText(L"ProjectID", nullptr, L"") : std::wstring();
}

}  // namespace

std::wstring ConsoleProjectFragment(Mpd_ns::IMPProject* project) {
  const std::wstring label =
      project && project->AsMPO()->AsEO() ? project->AsMPO()->AsEO()->GetName() : std::wstring();
  return Platform::FormatW(L"\n<project_info pid=\"%s\" label=\"%s\"/>",
                           XmlAttrEscape(CEProjectIDOf(project)).c_str(), XmlAttrEscape(label).c_str());
}

// Writes one entry for each device of the project, with the address data when the lookup knows the
// device and with the project's own data otherwise. A null project yields the enclosing element
// with nothing in it.
std::wstring ConsoleNetworkFragment(Mpd_ns::IMPProject* project, const TConsoleDeviceLookup& lookup) {
  std::wstring text = L"\n<device_online_info>";
  Mpd_ns::TMPObjectVec* devices = project ? project->GetAllDevices() : nullptr;
  const std::uint32_t pid = project ? project->GetProjectIDNumber() : 0;
  const std::wstring projectID = XmlAttrEscape(CEProjectIDOf(project));
  for (std::uint32_t i = 0, n = devices ? devices->Size() : 0; i < n; ++i) {
    auto* device = Qrbutil_ns::InterfaceCast<Mpd_ns::IBaseDevice>(devices->GetByIndex(i));
    // Objects in the list that do not offer the device interface are left out.
    if (!device) continue;
    const std::uint32_t did = device->AsMPO()->AsBO()->GetID();
    Qrbcslib_ns::TDeviceAddr addr;
    // On success id, label and pid all come from the looked-up address, not from the project. The
    // IP is printed from the highest byte down, so 0x01020304 gives 1.2.3.4.
    if (lookup && lookup(pid, did, addr)) {
      text += Platform::FormatW(
          L"\n<device_online id=\"%u\" label=\"%s\" ip=\"%d.%d.%d.%d\" pid=\"%s\" />", addr.DID,
          XmlAttrEscape(addr.Name.GetText()).c_str(), static_cast<int>((addr.IP >> 24) & 0xFF),
          static_cast<int>((addr.IP >> 16) & 0xFF), static_cast<int>((addr.IP >> 8) & 0xFF),
          static_cast<int>(addr.IP & 0xFF), XmlAttrEscape(ConsoleProjectIDText(addr.PID)).c_str());
    } else {
      // The device keeps its entry even without an address; the all-zero IP fills the attribute.
      text += Platform::FormatW(L"\n<device_online id=\"%u\" label=\"%s\" ip=\"0.0.0.0\" pid=\"%s\" />",
                                did, XmlAttrEscape(device->AsMPO()->AsEO()->GetName()).c_str(),
                                projectID.c_str());
    }
  }
  text += L"\n</device_online_info>";
  return text;
}

// The view text is inserted unescaped, so it must already be well-formed XML. Its hw_view element
// has to be at the top level of that text, because the transformation looks for
// /qrb/project/hw_view. The declared encoding holds because the text is converted to UTF-8 before
// it is parsed or saved.
std::wstring ConsoleExportDocument(Mpd_ns::IMPProject* project, const TConsoleDeviceLookup& lookup,
                                   const std::wstring& hwViewText) {
  return L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qrb>\n<project>\n" +
         ConsoleProjectFragment(project) + ConsoleNetworkFragment(project, lookup) + hwViewText +
         L"\n</project>\n</qrb>";
}

// ---- places

bool ExpandConsoleExportVariables(const std::wstring& text, std::wstring& out, std::size_t maxChars) {
  // Replaces $NAME and ${NAME} by environment values; an unset name vanishes. With A=out, "${A}/x"
  // becomes "out/x". Inserted values are not scanned again. After a false return the output is
  // only partly filled and must not be used.
  out.clear();
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == L'$' && i + 1 < text.size()) {
      std::size_t start = i + 1, end = start;
      const bool braced = text[start] == L'{';
      if (braced) {
        end = text.find(L'}', start + 1);
        // Without a closing brace the rest is taken literally.
        if (end == std::wstring::npos) {
          out += text.substr(i);
          break;
        }
        ++start;
      } else {
        while (end < text.size() && (std::iswalnum(text[end]) || text[end] == L'_')) ++end;
      }
      // An empty name is no reference: in "${}" or "$/" the dollar sign is copied as plain text
      // and scanning goes on behind it.
      if (end > start) {
        const std::string name = Platform::ToUtf8(text.substr(start, end - start));
        if (const char* value = std::getenv(name.c_str())) out += Platform::FromUtf8(value);
        i = braced ? end + 1 : end;
        if (out.size() > maxChars) return false;
        continue;
      }
    }
    out += text[i++];
    if (out.size() > maxChars) return false;
  }
  return true;
}

fs::path ConsoleExportOutputFolder(const std::vector<std::wstring>& arguments) {
  // Later choices override earlier ones: the current directory, then the environment variable,
  // then the switch. A folder that does not exist is passed over, never created.
  fs::path folder = ".";
  const std::wstring variable = CEReadEnvironment(kCEOutputFolderVariable, kCEMaxPath);
  std::wstring expanded;
  if (!variable.empty() && ExpandConsoleExportVariables(variable, expanded)) {
    const fs::path full = CEFullPath(CEPathOf(expanded));
    if (CEFolderExists(full)) folder = full;
  }
  const std::wstring switchText = kCEOutputSwitch;
  for (const std::wstring& argument : arguments) {
    std::wstring value = argument;
    // Expansion comes before the prefix test, so a variable may supply the whole switch as well as
    // its folder. If expansion fails, the argument is used as written.
    if (ExpandConsoleExportVariables(argument, expanded)) value = expanded;
    if (value.compare(0, switchText.size(), switchText) != 0) continue;
    const fs::path full = CEFullPath(CEPathOf(value.substr(switchText.size())));
    // The first matching switch ends the search even when its folder is missing, and the earlier
    // choice then stands. The length test excludes a switch with nothing after the colon.
    if (value.size() > switchText.size() && CEFolderExists(full)) folder = full;
    break;
  }
  return folder;
}

// Checks both places, and a sheet beside the program wins over the one named by the variable. The
// path is left untouched when neither exists.
bool ConsoleExportExternalStyleSheet(fs::path& path, const fs::path& programFolder) {
  bool found = false;
  const std::wstring variable = CEReadEnvironment(kCEStyleSheetVariable, kCEMaxPath);
  std::wstring expanded;
  if (!variable.empty() && ExpandConsoleExportVariables(variable, expanded)) {
    const fs::path full = CEFullPath(CEPathOf(expanded));
    if (CEFileExists(full)) {
      path = full;
      found = true;
    }
  }
  // An empty folder would make the bare file name resolve against the current directory.
  if (!programFolder.empty()) {
    const fs::path beside = CEFullPath(programFolder / CEPathOf(kCEStyleSheetName));
    if (CEFileExists(beside)) {
      path = beside;
      found = true;
    }
  }
  return found;
}

// ---- files

bool ConsoleExportWriteTextFile(const fs::path& path, const std::wstring& text, std::wstring* error) {
  const std::string bytes = Platform::ToUtf8(text);
  // The text goes to a temporary file in the same folder and is then renamed over the target, so
  // readers see the old file or the complete new one. The process id keeps two running programs
  // from sharing a temporary file.
  fs::path temporary = path;
  temporary += ".part" + std::to_string(::getpid());
  bool written = false;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (out) {
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      // Buffered data may fail to reach the disk only at this point, for instance when it is full,
      // so the stream is tested after the flush. The enclosing block closes the file before the
      // rename.
      out.flush();
      written = static_cast<bool>(out);
    }
  }
  std::error_code ec;
  if (written) fs::rename(temporary, path, ec);
  if (!written || ec) {
    fs::remove(temporary, ec);
    if (error) *error = L"cannot write the file " + CENativeText(path);
    return false;
  }
  return true;
}

// ---- the transformation

TConsoleExportResult ConsoleExportTransform(const fs::path& outputFolder, const std::wstring& document,
                                            const fs::path& programFolder,
                                            const TConsoleExportMessage& messages) {
  TConsoleExportResult result;
  static std::mutex transformLock;
  std::lock_guard<std::mutex> lock(transformLock);
  CEExportSecurity();
  CETXsltReport report;
  CETXsltErrorScope errors(&report);
  // All handles start as null so that the cleanup can run from any exit, however far the work has
  // come.
  xmlDocPtr input = nullptr;
  xmlDocPtr sheetDoc = nullptr;
  xsltStylesheetPtr sheet = nullptr;
  xsltTransformContextPtr context = nullptr;
  xmlDocPtr output = nullptr;
  // The context points into the sheet and the input, so it is freed before them. The pointers are
  // not reset, so each way out may run this only once.
  const auto cleanup = [&] {
    if (output) xmlFreeDoc(output);
    if (context) xsltFreeTransformContext(context);
    if (sheet) xsltFreeStylesheet(sheet);  // frees sheetDoc with it
    else if (sheetDoc) xmlFreeDoc(sheetDoc);
    if (input) xmlFreeDoc(input);
  };
  const auto fail = [&](const std::wstring& text) {
    CEEmit(messages, kCELogError, text);
    result.Error = text;
    cleanup();
    return result;
  };
  try {
    const std::string bytes = Platform::ToUtf8(document);
    CETParseFailure failure;
    input = CEParseText(bytes, "Console_Export.xml", failure);
    if (!input)
      return fail(Platform::FormatW(
          L"Failed to export Console-HtmlView, error(%s) err-code(0x%08X) line(%i) column(%i)\n"
          L"err-source:\n%s",
          failure.Reason.c_str(), failure.Code, failure.Line, failure.Column, failure.Source.c_str()));
    xmlXPathContextPtr xpath = xmlXPathNewContext(input);
    if (!xpath) return fail(L"Console-HTML Export - Exception occured: Msg: out of memory");
    const bool hasView = CEHasNode(xpath, "/qrb/project/hw_view[1]");
    const std::uint32_t deviceID = CENumberAt(xpath, "number(/qrb/project/hw_view[1]/device/@id)");
    const std::uint32_t mixerID = CENumberAt(xpath, "number(/qrb/project/hw_view[1]/mixer/@id)");
    const std::uint32_t consoleID = CENumberAt(xpath, "number(/qrb/project/hw_view[1]/iounit/@id)");
    // The flag and the ids are plain values by now, so the context can go before the first return
    // that follows.
    xmlXPathFreeContext(xpath);
    // A document without a view is reported through the result alone, with no log entry or
    // message.
    if (!hasView) {
      result.Error = L"the document holds no console view";
      cleanup();
      return result;
    }

    fs::path external;
    const bool useExternal = ConsoleExportExternalStyleSheet(external, programFolder);
    std::string sheetText;
    std::string sheetURL = "IDH_CONSOLE_EXPORT_XSLT.xsl";
    if (useExternal) {
      CEEmit(messages, kCELogDebug,
           Platform::FormatW(L"Console HTML Export -> use external XSL for xml-transformation. Path: %s",
                             CENativeText(external).c_str()));
      // A file that cannot be opened yields an empty text, which the parser below rejects with its
      // own error.
      std::ifstream in(external, std::ios::binary);
      sheetText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      // The real path as base lets relative imports in the sheet resolve beside it.
      sheetURL = external.string();
    } else {
      sheetText = ConsoleExportEmbeddedStyleSheet();
    }
    sheetDoc = CEParseText(sheetText, sheetURL.c_str(), failure);
    if (!sheetDoc)
      return fail(Platform::FormatW(
          L"Failed to load XSLT for Console-Xml2Html convert, error(%s) err-code(0x%08X) line(%i) "
          L"column(%i)\nerr-source:\n%s",
          failure.Reason.c_str(), failure.Code, failure.Line, failure.Column, failure.Source.c_str()));
    sheet = xsltParseStylesheetDoc(sheetDoc);
    // A sheet can be returned and still carry compile errors, so both are tested. The details
    // arrive through the error handlers as text in the report, which is why the numeric fields are
    // printed as zero.
    if (!sheet || sheet->errors > 0)
      return fail(Platform::FormatW(
          L"Failed to load XSLT for Console-Xml2Html convert, error(%s) err-code(0x%08X) line(%i) "
          L"column(%i)\nerr-source:\n%s",
          CETrimmed(Platform::FromUtf8(report.Text)).c_str(), 0u, 0, 0, L""));
    // The compiled sheet owns its document from here on.
    sheetDoc = nullptr;

    context = xsltNewTransformContext(sheet, input);
    if (!context) return fail(L"Console-HTML Export - Exception occured: Msg: out of memory");
    xsltSetCtxtSecurityPrefs(CEExportSecurity(), context);
    xsltSetTransformErrorFunc(context, &report, CECollectXslt);
    const std::string device = std::to_string(deviceID), mixer = std::to_string(mixerID),
                      console = std::to_string(consoleID);
    // Name and value alternate up to the closing null. The array holds pointers into the three
    // strings above, which must stay alive while it is used.
    const char* params[] = {"Scale", "0.47", "ScaleKey", "0.47", "DeviceID", device.c_str(),
                            "MixerID", mixer.c_str(), "ConsoleID", console.c_str(), nullptr};
    // Passes the values as literal strings; handed to the apply call instead, they would be
    // evaluated as XPath expressions.
    if (xsltQuoteUserParams(context, params) != 0)
      return fail(L"Console-HTML Export - Exception occured on transform: Msg: the parameters were refused");

    // Ids 12, 3 and 1 give "D12_M3_U1_Console.html". A later export with the same ids replaces the
    // file, and an id missing from the view appears as 0.
    const fs::path htmlPath =
        CEFullPath(outputFolder) /
        CEPathOf(Platform::FormatW(L"D%u_M%u_U%u_Console.html", deviceID, mixerID, consoleID));
    // Drops what compiling the sheet reported, so that the text read below stems from the
    // transformation alone.
    report.Text.clear();
    output = xsltApplyStylesheetUser(sheet, input, nullptr, nullptr, nullptr, context);
    const std::wstring said = CETrimmed(Platform::FromUtf8(report.Text));
    if (!said.empty()) CEEmit(messages, kCELogDebug, said);
    // A sheet that stops itself with a terminating xsl:message can still leave a partial result
    // tree, so the state is checked along with the pointer.
    if (!output || context->state != XSLT_STATE_OK)
      return fail(Platform::FormatW(L"Console-HTML Export - Exception occured on transform: Msg: %s",
                                    said.empty() ? L"the transformation failed" : said.c_str()));
    xmlChar* html = nullptr;
    int length = 0;
    if (xsltSaveResultToString(&html, &length, output, sheet) != 0)
      return fail(L"Console-HTML Export - Exception occured on transform: Msg: the result cannot be serialised");
    const std::string htmlBytes = html ? std::string(reinterpret_cast<const char*>(html), static_cast<std::size_t>(length)) : std::string();
    xmlFree(html);
    std::wstring error;
    // The serialised bytes are decoded as UTF-8 here, so the sheet has to declare UTF-8 as its
    // output encoding.
    if (!ConsoleExportWriteTextFile(htmlPath, Platform::FromUtf8(htmlBytes), &error))
      return fail(Platform::FormatW(L"Console-HTML Export - Exception occured: Msg: %s", error.c_str()));
    result.Path = CENativeText(htmlPath);
    // Only an external sheet gets the source XML saved next to the page. If that copy fails, it is
    // logged but the export still counts as successful.
    if (useExternal) {
      const fs::path copy = CEFullPath(outputFolder) / CEPathOf(kCEDocumentCopyName);
      if (!ConsoleExportWriteTextFile(copy, document, &error))
        CEEmit(messages, kCELogError, Platform::FormatW(L"Console-HTML Export - Exception occured: Msg: %s", error.c_str()));
    }
  } catch (const std::exception& e) {
    // The path may already be set when saving the copy throws; clearing it keeps a result from
    // carrying both a path and an error.
    result.Path.clear();
    return fail(Platform::FormatW(L"Console-HTML Export - Exception occured: Msg: %s",
                                  Platform::FromUtf8(e.what()).c_str()));
  } catch (...) {
    result.Path.clear();
    return fail(L"Console-HTML Export - Unknown Exception occured!");
  }
  cleanup();
  return result;
}

}  // namespace Mixplan
