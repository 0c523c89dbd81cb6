/*
 * Turns a window message and its two parameters into a readable line of text. DecodeMessage looks
 * up the message number in a registry built once from a static table, and calls the decoder
 * function stored with the entry. Style changes and scroll messages have decoders of their own
 * that unpack the parameters; the other table entries, and numbers not in the table, go through
 * DecodeDefault. The registry is constant after its construction, so lookups share it without
 * changing it.
 */
#include "QRBUtil/MessageDecoder.h"

#include "Platform/Format.h"

namespace Qrbutil_ns {

namespace {

// These four numbers select the special decoders when the registry is built. They are compared
// with the numbers in kMessages, so a special decoder takes effect only while its message also has
// a row there.
constexpr std::uint32_t kStyleChanging = 0x007C;
constexpr std::uint32_t kStyleChanged = 0x007D;
constexpr std::uint32_t kHScroll = 0x0114;
constexpr std::uint32_t kVScroll = 0x0115;
constexpr std::int32_t kExStyleIndex = -20;  // the index of the extended styles

// One row of the table below. The name is a pointer to a string literal, which lives as long as
// the program, so the registry can keep the pointer without copying the text.
struct NamedMessage {
  std::uint32_t number;
  const wchar_t* name;
};

// Window messages by their system numbers, then the component messages from 0xB000.
const NamedMessage kMessages[] = {
    {0x0000, L"WM_NULL"},
    {0x0001, L"WM_CREATE"},
    {0x0002, L"WM_DESTROY"},
    {0x0003, L"WM_MOVE"},
    {0x0005, L"WM_SIZE"},
    {0x0006, L"WM_ACTIVATE"},
    {0x0007, L"WM_SETFOCUS"},
    {0x0008, L"WM_KILLFOCUS"},
    {0x000A, L"WM_ENABLE"},
    {0x000B, L"WM_SETREDRAW"},
    {0x000C, L"WM_SETTEXT"},
    {0x000D, L"WM_GETTEXT"},
    {0x000E, L"WM_GETTEXTLENGTH"},
    {0x000F, L"WM_PAINT"},
    {0x0010, L"WM_CLOSE"},
    {0x0011, L"WM_QUERYENDSESSION"},
    {0x0012, L"WM_QUIT"},
    {0x0013, L"WM_QUERYOPEN"},
    {0x0014, L"WM_ERASEBKGND"},
    {0x0015, L"WM_SYSCOLORCHANGE"},
    {0x0016, L"WM_ENDSESSION"},
    {0x0018, L"WM_SHOWWINDOW"},
    {0x001A, L"WM_WININICHANGE"},
    {0x001B, L"WM_DEVMODECHANGE"},
    {0x001C, L"WM_ACTIVATEAPP"},
    {0x001D, L"WM_FONTCHANGE"},
    {0x001E, L"WM_TIMECHANGE"},
    {0x001F, L"WM_CANCELMODE"},
    {0x0020, L"WM_SETCURSOR"},
    {0x0021, L"WM_MOUSEACTIVATE"},
    {0x0022, L"WM_CHILDACTIVATE"},
    {0x0023, L"WM_QUEUESYNC"},
    {0x0024, L"WM_GETMINMAXINFO"},
    {0x0026, L"WM_PAINTICON"},
    {0x0027, L"WM_ICONERASEBKGND"},
    {0x0028, L"WM_NEXTDLGCTL"},
    {0x002A, L"WM_SPOOLERSTATUS"},
    {0x002B, L"WM_DRAWITEM"},
    {0x002C, L"WM_MEASUREITEM"},
    {0x002D, L"WM_DELETEITEM"},
    {0x002E, L"WM_VKEYTOITEM"},
    {0x002F, L"WM_CHARTOITEM"},
    {0x0030, L"WM_SETFONT"},
    {0x0031, L"WM_GETFONT"},
    {0x0032, L"WM_SETHOTKEY"},
    {0x0033, L"WM_GETHOTKEY"},
    {0x0037, L"WM_QUERYDRAGICON"},
    {0x0039, L"WM_COMPAREITEM"},
    {0x003D, L"WM_GETOBJECT"},
    {0x0041, L"WM_COMPACTING"},
    {0x0044, L"WM_COMMNOTIFY"},
    {0x0046, L"WM_WINDOWPOSCHANGING"},
    {0x0047, L"WM_WINDOWPOSCHANGED"},
    {0x0048, L"WM_POWER"},
    {0x004A, L"WM_COPYDATA"},
    {0x004B, L"WM_CANCELJOURNAL"},
    {0x004E, L"WM_NOTIFY"},
    {0x0050, L"WM_INPUTLANGCHANGEREQUEST"},
    {0x0051, L"WM_INPUTLANGCHANGE"},
    {0x0052, L"WM_TCARD"},
    {0x0053, L"WM_HELP"},
    {0x0054, L"WM_USERCHANGED"},
    {0x0055, L"WM_NOTIFYFORMAT"},
    {0x007B, L"WM_CONTEXTMENU"},
    {0x007C, L"WM_STYLECHANGING"},
    {0x007D, L"WM_STYLECHANGED"},
    {0x007E, L"WM_DISPLAYCHANGE"},
    {0x007F, L"WM_GETICON"},
    {0x0080, L"WM_SETICON"},
    {0x0081, L"WM_NCCREATE"},
    {0x0082, L"WM_NCDESTROY"},
    {0x0083, L"WM_NCCALCSIZE"},
    {0x0084, L"WM_NCHITTEST"},
    {0x0085, L"WM_NCPAINT"},
    {0x0086, L"WM_NCACTIVATE"},
    {0x0087, L"WM_GETDLGCODE"},
    {0x0088, L"WM_SYNCPAINT"},
    {0x0090, L"WM_UAHDESTROYWINDOW"},
    {0x0091, L"WM_UAHDRAWMENU"},
    {0x0092, L"WM_UAHDRAWMENUITEM"},
    {0x0093, L"WM_UAHINITMENU"},
    {0x0094, L"WM_UAHMEASUREMENUITEM"},
    {0x0095, L"WM_UAHNCPAINTMENUPOPUP"},
    {0x00A0, L"WM_NCMOUSEMOVE"},
    {0x00A1, L"WM_NCLBUTTONDOWN"},
    {0x00A2, L"WM_NCLBUTTONUP"},
    {0x00A3, L"WM_NCLBUTTONDBLCLK"},
    {0x00A4, L"WM_NCRBUTTONDOWN"},
    {0x00A5, L"WM_NCRBUTTONUP"},
    {0x00A6, L"WM_NCRBUTTONDBLCLK"},
    {0x00A7, L"WM_NCMBUTTONDOWN"},
    {0x00A8, L"WM_NCMBUTTONUP"},
    {0x00A9, L"WM_NCMBUTTONDBLCLK"},
    {0x00AB, L"WM_NCXBUTTONDOWN"},
    {0x00AC, L"WM_NCXBUTTONUP"},
    {0x00AD, L"WM_NCXBUTTONDBLCLK"},
    {0x00FE, L"WM_INPUT_DEVICE_CHANGE"},
    {0x00FF, L"WM_INPUT"},
    {0x0100, L"WM_KEYDOWN"},
    {0x0101, L"WM_KEYUP"},
    {0x0102, L"WM_CHAR"},
    {0x0103, L"WM_DEADCHAR"},
    {0x0104, L"WM_SYSKEYDOWN"},
    {0x0105, L"WM_SYSKEYUP"},
    {0x0106, L"WM_SYSCHAR"},
    {0x0107, L"WM_SYSDEADCHAR"},
    {0x0109, L"WM_UNICHAR"},
    {0x010D, L"WM_IME_STARTCOMPOSITION"},
    {0x010E, L"WM_IME_ENDCOMPOSITION"},
    {0x010F, L"WM_IME_COMPOSITION"},
    {0x0110, L"WM_INITDIALOG"},
    {0x0111, L"WM_COMMAND"},
    {0x0112, L"WM_SYSCOMMAND"},
    {0x0113, L"WM_TIMER"},
    {0x0114, L"WM_HSCROLL"},
    {0x0115, L"WM_VSCROLL"},
    {0x0116, L"WM_INITMENU"},
    {0x0117, L"WM_INITMENUPOPUP"},
    {0x0119, L"WM_GESTURE"},
    {0x011A, L"WM_GESTURENOTIFY"},
    {0x011F, L"WM_MENUSELECT"},
    {0x0120, L"WM_MENUCHAR"},
    {0x0121, L"WM_ENTERIDLE"},
    {0x0122, L"WM_MENURBUTTONUP"},
    {0x0123, L"WM_MENUDRAG"},
    {0x0124, L"WM_MENUGETOBJECT"},
    {0x0125, L"WM_UNINITMENUPOPUP"},
    {0x0126, L"WM_MENUCOMMAND"},
    {0x0127, L"WM_CHANGEUISTATE"},
    {0x0128, L"WM_UPDATEUISTATE"},
    {0x0129, L"WM_QUERYUISTATE"},
    {0x0132, L"WM_CTLCOLORMSGBOX"},
    {0x0133, L"WM_CTLCOLOREDIT"},
    {0x0134, L"WM_CTLCOLORLISTBOX"},
    {0x0135, L"WM_CTLCOLORBTN"},
    {0x0136, L"WM_CTLCOLORDLG"},
    {0x0137, L"WM_CTLCOLORSCROLLBAR"},
    {0x0138, L"WM_CTLCOLORSTATIC"},
    {0x01E1, L"MN_GETHMENU"},
    {0x0200, L"WM_MOUSEMOVE"},
    {0x0201, L"WM_LBUTTONDOWN"},
    {0x0202, L"WM_LBUTTONUP"},
    {0x0203, L"WM_LBUTTONDBLCLK"},
    {0x0204, L"WM_RBUTTONDOWN"},
    {0x0205, L"WM_RBUTTONUP"},
    {0x0206, L"WM_RBUTTONDBLCLK"},
    {0x0207, L"WM_MBUTTONDOWN"},
    {0x0208, L"WM_MBUTTONUP"},
    {0x0209, L"WM_MBUTTONDBLCLK"},
    {0x020A, L"WM_MOUSEWHEEL"},
    {0x020B, L"WM_XBUTTONDOWN"},
    {0x020C, L"WM_XBUTTONUP"},
    {0x020D, L"WM_XBUTTONDBLCLK"},
    {0x020E, L"WM_MOUSEHWHEEL"},
    {0x0210, L"WM_PARENTNOTIFY"},
    {0x0211, L"WM_ENTERMENULOOP"},
    {0x0212, L"WM_EXITMENULOOP"},
    {0x0213, L"WM_NEXTMENU"},
    {0x0214, L"WM_SIZING"},
    {0x0215, L"WM_CAPTURECHANGED"},
    {0x0216, L"WM_MOVING"},
    {0x0218, L"WM_POWERBROADCAST"},
    {0x0219, L"WM_DEVICECHANGE"},
    {0x0220, L"WM_MDICREATE"},
    {0x0221, L"WM_MDIDESTROY"},
    {0x0222, L"WM_MDIACTIVATE"},
    {0x0223, L"WM_MDIRESTORE"},
    {0x0224, L"WM_MDINEXT"},
    {0x0225, L"WM_MDIMAXIMIZE"},
    {0x0226, L"WM_MDITILE"},
    {0x0227, L"WM_MDICASCADE"},
    {0x0228, L"WM_MDIICONARRANGE"},
    {0x0229, L"WM_MDIGETACTIVE"},
    {0x0230, L"WM_MDISETMENU"},
    {0x0231, L"WM_ENTERSIZEMOVE"},
    {0x0232, L"WM_EXITSIZEMOVE"},
    {0x0233, L"WM_DROPFILES"},
    {0x0234, L"WM_MDIREFRESHMENU"},
    {0x0240, L"WM_TOUCH"},
    {0x0281, L"WM_IME_SETCONTEXT"},
    {0x0282, L"WM_IME_NOTIFY"},
    {0x0283, L"WM_IME_CONTROL"},
    {0x0284, L"WM_IME_COMPOSITIONFULL"},
    {0x0285, L"WM_IME_SELECT"},
    {0x0286, L"WM_IME_CHAR"},
    {0x0288, L"WM_IME_REQUEST"},
    {0x0290, L"WM_IME_KEYDOWN"},
    {0x0291, L"WM_IME_KEYUP"},
    {0x02A0, L"WM_NCMOUSEHOVER"},
    {0x02A1, L"WM_MOUSEHOVER"},
    {0x02A2, L"WM_NCMOUSELEAVE"},
    {0x02A3, L"WM_MOUSELEAVE"},
    {0x02B1, L"WM_WTSSESSION_CHANGE"},
    {0x02C0, L"WM_TABLET_FIRST"},
    {0x02DF, L"WM_TABLET_LAST"},
    {0x0300, L"WM_CUT"},
    {0x0301, L"WM_COPY"},
    {0x0302, L"WM_PASTE"},
    {0x0303, L"WM_CLEAR"},
    {0x0304, L"WM_UNDO"},
    {0x0305, L"WM_RENDERFORMAT"},
    {0x0306, L"WM_RENDERALLFORMATS"},
    {0x0307, L"WM_DESTROYCLIPBOARD"},
    {0x0308, L"WM_DRAWCLIPBOARD"},
    {0x0309, L"WM_PAINTCLIPBOARD"},
    {0x030A, L"WM_VSCROLLCLIPBOARD"},
    {0x030B, L"WM_SIZECLIPBOARD"},
    {0x030C, L"WM_ASKCBFORMATNAME"},
    {0x030D, L"WM_CHANGECBCHAIN"},
    {0x030E, L"WM_HSCROLLCLIPBOARD"},
    {0x030F, L"WM_QUERYNEWPALETTE"},
    {0x0310, L"WM_PALETTEISCHANGING"},
    {0x0311, L"WM_PALETTECHANGED"},
    {0x0312, L"WM_HOTKEY"},
    {0x0317, L"WM_PRINT"},
    {0x0318, L"WM_PRINTCLIENT"},
    {0x0319, L"WM_APPCOMMAND"},
    {0x031A, L"WM_THEMECHANGED"},
    {0x031D, L"WM_CLIPBOARDUPDATE"},
    {0x031E, L"WM_DWMCOMPOSITIONCHANGED"},
    {0x031F, L"WM_DWMNCRENDERINGCHANGED"},
    {0x0320, L"WM_DWMCOLORIZATIONCOLORCHANGED"},
    {0x0321, L"WM_DWMWINDOWMAXIMIZEDCHANGE"},
    {0x0323, L"WM_DWMSENDICONICTHUMBNAIL"},
    {0x0326, L"WM_DWMSENDICONICLIVEPREVIEWBITMAP"},
    {0x033F, L"WM_GETTITLEBARINFOEX"},
    {0x0358, L"WM_HANDHELDFIRST"},
    {0x035F, L"WM_HANDHELDLAST"},
    {0x0360, L"WM_AFXFIRST"},
    {0x037F, L"WM_AFXLAST"},
    {0x0380, L"WM_PENWINFIRST"},
    {0x038F, L"WM_PENWINLAST"},
    {0xB000, L"CM_ACTIVATE"},
    {0xB001, L"CM_DEACTIVATE"},
    {0xB002, L"CM_GOTFOCUS"},
    {0xB003, L"CM_LOSTFOCUS"},
    {0xB004, L"CM_CANCELMODE"},
    {0xB005, L"CM_DIALOGKEY"},
    {0xB006, L"CM_DIALOGCHAR"},
    {0xB007, L"CM_FOCUSCHANGED"},
    {0xB008, L"CM_PARENTFONTCHANGED"},
    {0xB009, L"CM_PARENTCOLORCHANGED"},
    {0xB00A, L"CM_HITTEST"},
    {0xB00B, L"CM_VISIBLECHANGED"},
    {0xB00C, L"CM_ENABLEDCHANGED"},
    {0xB00D, L"CM_COLORCHANGED"},
    {0xB00E, L"CM_FONTCHANGED"},
    {0xB00F, L"CM_CURSORCHANGED"},
    {0xB010, L"CM_CTL3DCHANGED"},
    {0xB011, L"CM_PARENTCTL3DCHANGED"},
    {0xB012, L"CM_TEXTCHANGED"},
    {0xB013, L"CM_MOUSEENTER"},
    {0xB014, L"CM_MOUSELEAVE"},
    {0xB015, L"CM_MENUCHANGED"},
    {0xB016, L"CM_APPKEYDOWN"},
    {0xB017, L"CM_APPSYSCOMMAND"},
    {0xB018, L"CM_BUTTONPRESSED"},
    {0xB019, L"CM_SHOWINGCHANGED"},
    {0xB01A, L"CM_ENTER"},
    {0xB01B, L"CM_EXIT"},
    {0xB01C, L"CM_DESIGNHITTEST"},
    {0xB01D, L"CM_ICONCHANGED"},
    {0xB01E, L"CM_WANTSPECIALKEY"},
    {0xB01F, L"CM_INVOKEHELP"},
    {0xB020, L"CM_WINDOWHOOK"},
    {0xB021, L"CM_RELEASE"},
    {0xB022, L"CM_SHOWHINTCHANGED"},
    {0xB023, L"CM_PARENTSHOWHINTCHANGED"},
    {0xB024, L"CM_SYSCOLORCHANGE"},
    {0xB025, L"CM_WININICHANGE"},
    {0xB026, L"CM_FONTCHANGE"},
    {0xB027, L"CM_TIMECHANGE"},
    {0xB028, L"CM_TABSTOPCHANGED"},
    {0xB029, L"CM_UIACTIVATE"},
    {0xB02A, L"CM_UIDEACTIVATE"},
    {0xB02B, L"CM_DOCWINDOWACTIVATE"},
    {0xB02C, L"CM_CONTROLLISTCHANGE"},
    {0xB02D, L"CM_GETDATALINK"},
    {0xB02E, L"CM_CHILDKEY"},
    {0xB02F, L"CM_DRAG"},
    {0xB030, L"CM_HINTSHOW"},
    {0xB031, L"CM_DIALOGHANDLE"},
    {0xB032, L"CM_ISTOOLCONTROL"},
    {0xB033, L"CM_RECREATEWND"},
    {0xB034, L"CM_INVALIDATE"},
    {0xB035, L"CM_SYSFONTCHANGED"},
    {0xB036, L"CM_CONTROLCHANGE"},
    {0xB037, L"CM_CHANGED"},
    {0xB038, L"CM_DOCKCLIENT"},
    {0xB039, L"CM_UNDOCKCLIENT"},
    {0xB03A, L"CM_FLOAT"},
    {0xB03B, L"CM_BORDERCHANGED"},
    {0xB03C, L"CM_BIDIMODECHANGED"},
    {0xB03D, L"CM_PARENTBIDIMODECHANGED"},
    {0xB03E, L"CM_ALLCHILDRENFLIPPED"},
    {0xB03F, L"CM_ACTIONUPDATE"},
    {0xB040, L"CM_ACTIONEXECUTE"},
    {0xB041, L"CM_HINTSHOWPAUSE"},
    {0xB042, L"CM_DOCKNOTIFICATION"},
    {0xB043, L"CM_MOUSEWHEEL"},
    {0xB044, L"CM_ISSHORTCUT"},
    {0xB045, L"CM_RAWX11EVENT"},
    {0xB046, L"CM_INVALIDATEDOCKHOST"},
    {0xB047, L"CM_SETACTIVECONTROL"},
    {0xB048, L"CM_POPUPHWNDDESTROY"},
    {0xB049, L"CM_CREATEPOPUP"},
    {0xB04A, L"CM_DESTROYHANDLE"},
    {0xB04B, L"CM_MOUSEACTIVATE"},
    {0xB04C, L"CM_CONTROLLISTCHANGING"},
    {0xB04D, L"CM_BUFFEREDPRINTCLIENT"},
    {0xB04E, L"CM_UNTHEMECONTROL"},
    {0xB04F, L"CM_DOUBLEBUFFEREDCHANGED"},
    {0xB050, L"CM_PARENTDOUBLEBUFFEREDCHANGED"},
    {0xB051, L"CM_STYLECHANGED"},
    {0xB052, L"CM_GESTURE"},
    {0xB053, L"CM_CUSTOMGESTURESCHANGED"},
    {0xB054, L"CM_GESTUREMANAGERCHANGED"},
    {0xB055, L"CM_STANDARDGESTURESCHANGED"},
    {0xB056, L"CM_INPUTLANGCHANGE"},
    {0xB057, L"CM_TABLETOPTIONSCHANGED"},
    {0xB058, L"CM_PARENTTABLETOPTIONSCHANGED"},
};

// Indexed by bit position, so the order and the 32 entries must stay as they are: WS_VISIBLE is
// 0x10000000, bit 28, and stands at index 28. The low 16 bits have meanings that depend on the
// window class, hence the question marks. Windows also uses bits 16 and 17 for the maximize and
// minimize boxes, but they are shown here under their tab stop and group names.
const wchar_t* const kWindowStyleNames[32] = {
    L"?",
    L"?",
    L"?",
    L"?",
    L"?",
    L"?",
    L"?",
    L"?",
    L"?",
    L"?",
    L"?",
    L"?",
    L"?",
    L"?",
    L"?",
    L"?",
    L"WS_TABSTOP",
    L"WS_GROUP",
    L"WS_THICKFRAME",
    L"WS_SYSMENU",
    L"WS_HSCROLL",
    L"WS_VSCROLL",
    L"WS_DLGFRAME",
    L"WS_BORDER",
    L"WS_MAXIMIZE",
    L"WS_CLIPCHILDREN",
    L"WS_CLIPSIBLINGS",
    L"WS_DISABLED",
    L"WS_VISIBLE",
    L"WS_MINIMIZE",
    L"WS_CHILD",
    L"WS_POPUP",
};

// Indexed by bit position like the table above, but for the extended styles: WS_EX_TOPMOST is
// 0x00000008, bit 3, and stands at index 3. Bits without a name here print as a question mark, so
// a change in them still shows up in the text.
const wchar_t* const kExStyleNames[32] = {
    L"WS_EX_DLGMODALFRAME",
    L"?",
    L"WS_EX_NOPARENTNOTIFY",
    L"WS_EX_TOPMOST",
    L"WS_EX_ACCEPTFILES",
    L"WS_EX_TRANSPARENT",
    L"WS_EX_MDICHILD",
    L"WS_EX_TOOLWINDOW",
    L"WS_EX_WINDOWEDGE",
    L"WS_EX_CLIENTEDGE",
    L"WS_EX_CONTEXTHELP",
    L"?",
    L"WS_EX_RIGHT",
    L"WS_EX_RTLREADING",
    L"WS_EX_LEFTSCROLLBAR",
    L"?",
    L"WS_EX_CONTROLPARENT",
    L"WS_EX_STATICEDGE",
    L"WS_EX_APPWINDOW",
    L"WS_EX_LAYERED",
    L"WS_EX_NOINHERITLAYOUT",
    L"?",
    L"WS_EX_LAYOUTRTL",
    L"?",
    L"?",
    L"WS_EX_COMPOSITED",
    L"?",
    L"WS_EX_NOACTIVATE?",
    L"?",
    L"?",
    L"?",
    L"?",
};

// Indexed by the scroll request code, 0 to 8. The same codes serve both directions, so most
// entries carry the vertical and the horizontal name together. DecodeScroll checks the range
// before indexing, and its limit of 9 must follow the size of this table.
const wchar_t* const kScrollModeNames[9] = {
    L"SB_LINEUP/LINELEFT",    L"SB_LINEDOWN/LINERIGHT", L"SB_PAGEUP/PAGELEFT",
    L"SB_PAGERIGHT/PAGEDOWN", L"SB_THUMBPOSITION",      L"SB_THUMBTRACK",
    L"SB_TOP/LEFT",           L"SB_BOTTOM/RIGHT",       L"SB_ENDSCROLL",
};

// Holds one decoder record for each table row and an index from message number to record. The
// index stores addresses of elements in this object's own array, so a copied Registry would still
// point into the one it was copied from. Use it only through the single instance of TheRegistry.
struct Registry {
  // Sized from kMessages at compile time, so a new row needs no change here. A fixed array never
  // moves its elements, which keeps the addresses stored in byNumber valid.
  TMessageDecoder records[sizeof kMessages / sizeof kMessages[0]];
  std::map<std::uint32_t, const TMessageDecoder*> byNumber;

  Registry() {
    std::size_t i = 0;
    // The position in the table does not matter for lookups, because the map orders the numbers
    // itself. If a number were listed twice, the later row would replace the earlier one in the
    // index.
    for (const auto& m : kMessages) {
      // DecodeDefault is the starting choice, so a new row gets a usable decoder without further
      // work. A message whose parameters need unpacking gets its own function in the tests that
      // follow.
      TMessageDecodeFn fn = DecodeDefault;
      if (m.number == kStyleChanging || m.number == kStyleChanged) fn = DecodeStyleChange;
      else if (m.number == kHScroll || m.number == kVScroll) fn = DecodeScroll;
      records[i] = TMessageDecoder{m.name, fn};
      // The record itself does not contain the message number; that exists only as the key here.
      byNumber[m.number] = &records[i];
      ++i;
    }
  }
};

const Registry& TheRegistry() {
  // Built on the first call, and the language guarantees a single construction even when several
  // threads arrive at once. Building it on demand also avoids depending on the initialisation
  // order of other source files.
  static const Registry registry;
  return registry;
}

}  // namespace

// Prints the name and both raw parameters, replacing whatever out held. It also serves numbers
// without a table row, for which DecodeMessage passes a temporary entry.
void DecodeDefault(const TMessageDecoder* entry, const TDecodedMessage* msg, std::wstring& out) {
  // The name is left-aligned and padded to 20 characters so that columns line up; longer names are
  // not cut. Eight hexadecimal digits are likewise a minimum: 0x1F prints as 0x0000001F, while a
  // larger 64-bit value prints in full. LParam is signed and goes through uintptr_t first, so that
  // a negative value is not widened with extra F digits where pointers have 32 bits.
  out =
      Platform::FormatW(L"Message %-20s WParam(0x%08llX) LParam(0x%08llX)", entry->name,
                        static_cast<unsigned long long>(msg->WParam),
                        static_cast<unsigned long long>(static_cast<std::uintptr_t>(msg->LParam)));
}

// Lists the style bits that differ between the old and the new value, with a plus for each bit set
// and a minus for each bit cleared. LParam must be zero or the address of a TStyleStruct that is
// readable during the call, so this works only in the process that owns the structure.
void DecodeStyleChange(const TMessageDecoder* entry, const TDecodedMessage* msg,
                       std::wstring& out) {
  out = Platform::FormatW(L"Message %-20s", entry->name);
  const auto* styles = reinterpret_cast<const TStyleStruct*>(msg->LParam);
  // Without a structure there is nothing to compare, and the line ends after the padded message
  // name.
  if (!styles) return;
  // WParam tells which of the two style words changed. An index other than -20 is decoded with the
  // ordinary window style names.
  const wchar_t* const* names =
      // The style index is a 32-bit value: -20 may arrive sign-extended or as 0xFFFFFFEC.
      static_cast<std::int32_t>(static_cast<std::uint32_t>(msg->WParam)) == kExStyleIndex
          ? kExStyleNames
          : kWindowStyleNames;
  // Goes from the lowest bit up, which fixes the order of the output. With an old style of
  // 0x10000000 and a new one of 0x08000000, bit 27 was set and bit 28 cleared, so the text gains
  // ", +WS_DISABLED, -WS_VISIBLE". Bits equal in both values add nothing.
  for (int bit = 0; bit < 32; ++bit) {
    // The unsigned literal matters for bit 31, where shifting a signed 1 would reach the sign bit.
    std::uint32_t mask = 1u << bit;
    bool now = (styles->styleNew & mask) != 0, before = (styles->styleOld & mask) != 0;
    if (now && !before) out += Platform::FormatW(L", +%s", names[bit]);
    else if (!now && before) out += Platform::FormatW(L", -%s", names[bit]);
  }
}

// Unpacks the two halves of WParam: the low 16 bits are the scroll request and the high 16 bits
// the position. LParam is printed as a handle.
void DecodeScroll(const TMessageDecoder* entry, const TDecodedMessage* msg, std::wstring& out) {
  // Reduced to 32 bits first, so upper bits of a 64-bit WParam cannot leak into the position, then
  // made signed so that the shift below keeps the sign.
  std::int32_t wParam = static_cast<std::int32_t>(static_cast<std::uint32_t>(msg->WParam));
  // The position is a signed 16-bit value, from -32768 to 32767. For a WParam of 0xFFFE0005 it is
  // -2 and the mode is 5, SB_THUMBTRACK; for 0x00640004 it is 100 with SB_THUMBPOSITION.
  int position = wParam >> 16;
  unsigned mode = static_cast<unsigned>(wParam) & 0xFFFFu;
  // Codes past the end of the table are shown by number, so 9 becomes "?(9)". The result is held
  // in a named string because the format call below takes a pointer into it.
  std::wstring modeText = mode < 9 ? kScrollModeNames[mode] : Platform::FormatW(L"?(%u)", mode);
  out = Platform::FormatW(
      L"Message %-20s Pos(%d) Mode(%s) Handle(%08llx)", entry->name, position, modeText.c_str(),
      static_cast<unsigned long long>(static_cast<std::uintptr_t>(msg->LParam)));
}

// Exposes the whole index for callers that want to walk through it, in ascending order of message
// number. The reference and the records behind it belong to the static registry, so callers must
// not delete them.
const std::map<std::uint32_t, const TMessageDecoder*>& MessageDecoders() {
  return TheRegistry().byNumber;
}

const TMessageDecoder* FindMessageDecoder(std::uint32_t message) {
  const auto& map = MessageDecoders();
  // Uses find because the shared map is constant and a lookup must not insert an entry. An unknown
  // number gives null, which DecodeMessage handles and other callers have to check for.
  auto it = map.find(message);
  return it == map.end() ? nullptr : it->second;
}

// Never fails for an unknown number: it then shows the number in place of the name. For the two
// style messages lParam is used as an address, so arbitrary values must not be passed with them.
std::wstring DecodeMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  TDecodedMessage msg{message, wParam, lParam};
  std::wstring out;
  if (const TMessageDecoder* entry = FindMessageDecoder(message)) {
    // The entry is passed to its own function because the decoder needs the name stored there for
    // the start of the line.
    entry->decoder(entry, &msg, out);
  } else {
    // At least four hexadecimal digits: message 4, which has no row in the table, is named
    // "0x0004".
    std::wstring name = Platform::FormatW(L"0x%04X", message);
    // The temporary entry only borrows the characters of name, so name must stay alive until
    // DecodeDefault returns. The entry is not added to the registry, and an unknown number is
    // formatted anew each time.
    TMessageDecoder unknown{name.c_str(), DecodeDefault};
    DecodeDefault(&unknown, &msg, out);
  }
  return out;
}

}  // namespace Qrbutil_ns
