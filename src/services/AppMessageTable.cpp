/*
 * Holds the fixed message texts by code, completes the one row whose text depends on a setting,
 * and hands the result to the runtime protocol. RegisterAppMessageTable asks GetAppMessageTable
 * for a fresh copy of the constant rows; that function builds the download text through
 * DownloadText, keeps it in a process-wide set and puts its address into the copy. The set is the
 * only state that changes and sits behind a mutex, so tables can be built on several threads at
 * once. Rows carry bare pointers, so a text has to outlive the tables that list it.
 */
#include "services/AppMessageTable.h"

#include <mutex>
#include <set>
#include <vector>

#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageTable.h"

namespace Qrbapp {

namespace {

using Qrbinfo_ns::MessageTableEntry;

// A new row needs kAppMessageCount raised with it: one row too many does not compile, while one
// too few silently leaves a default-filled row at the end that would be registered as well. Rows
// are not sorted by code (0xA0020072 stands before 0xA0020071), and the low digits alone do not
// identify one: 0x6002002E and 0x2102002E are different messages. Arguments given for a text must
// fit its placeholders in number, type and order; 0x60020056, for instance, takes a string and
// then a number. Keep both rows of 0x60020064 alike when rewording.
const MessageTableEntry kAppMessages[kAppMessageCount] = {
    {0x60020000, L"%s"},
    {0x8002002A, L"%s"},
    {0x2002002B, L"%s"},
    {0xA0020032, L"%s"},
    {0x60020001, L"Project was modified.\n\nSave changes to disk?"},
    {0xA1020007,
     L"This software is too old to be used with this file.\nAt least version %s is needed to open "
     L"this file."},
    {0xA1020005,
     L"The file format is too old to be used with this software.\n Possible solutions: \n- use "
     L"software version %s to edit this file. \n- contact QRB support to get a newer version of "
     L"Mixplan and learn how to convert the file to the new file format."},
    {0xA1020006, L"Error in data format.\nPlease contact QRB support.\n\nError: %s"},
    {0xA1020009, L"Couldn't write file."},
    {0xA1020002,
     L"This file was saved by an OLDER version of the QRB Mixplan.\n\nIf you save the file, it "
     L"will be converted to the new file format."},
    {0xA1020003,
     L"This file was saved by a NEWER version of the QRB Mixplan.\n\nThis Mixplan version doesn't "
     L"support all the items which may be \ncontained in the file.\nIf you save the file, it will "
     L"be converted to the old format, and \nyou will LOSE any unsupported items in the file."},
    {0xA002000C, L"File \"%s\" does not exist."},
    {0xA0020017, L"File \"%s\" is read only."},
    {0xA002000E, L"Sending data to device failed."},
    {0xA002000F, L"Reading data from device failed."},
    {0xA0020010, L"Couldn't connect to device."},
    {0xA0020011, L"Enabled Auto Save requires a Backup Level of at least 1."},
    {0xA0020012, L"This Program Bus is already assigned to another Group Logic."},
    {0xA0020013, L"This Fader Channel is already assigned to another Group Logic."},
    {0xA0020014, L"Maximum of Input Pool count reached."},
    {0xA0020015, L"Maximum of Logic Delays count reached."},
    {0xA0020016, L"Maximum of Level Detects count reached."},
    {0xA0020018, L"Maximum of Logic Functions count reached."},
    {0xA0020019, L"Maximum of Logic Sources for all Logic Functions reached."},
    {0xA002001A, L"Maximum of Output Functions count reached."},
    {0xA0020036, L"Maximum of Selector Logics count reached."},
    {0xA002001B, L"No printer installed in Windows."},
    {0xA002001C, L"No devices selected."},
    {0xA002001D, L"No printouts selected."},
    {0xA0020022, L"Maximum of Script count reached."},
    {0xA0020023, L"Maximum of command count of this script reached!"},
    {0xA0020024, L"Too many script commands! Please remove some (%d)"},
    {0xA0020025, L"No device selected!"},
    {0x60020029, L"Do you really want to remove \"%s\" from project configuration?"},
    {0xA002002C,
     L"The application detected an internal error. \nIt is recommended that you save the data "
     L"under a new filename and restart the application."},
    {0x6002002D,
     L"Some of the Super Output Functions in the selected device are in use.\nIf you cotinue, all "
     L"Super Output Functions in the device will be deleted."},
    {0x6002002E,
     L"Some of the Mixing Functions in the selected device are in use.\nIf you continue, all "
     L"Mixing Functions in the device will be deleted."},
    {0xA0020031, L"Couldn't generate configuration data."},
    {0xA0020034,
     L"To use Mixing Functions for Talkback, \nfirst remove all Fader Modules in Console."},
    {0xA0020037, L"Can not define Selector Logic without Selectors!"},
    {0xA0020038,
     L"An error occured while trying to print:\n\n%s\n\n The print job has been aborted."},
    {0xA0020039, L"This is not a TFT config file."},
    {0xA002003A,
     L"Could not verify the script.\n\nReason: %s\n\nThe script will not run until it has been "
     L"verified."},
    {0x8002003B,
     L"The script has no fatal errors but there are warnings:\n\n%s\n\nThe script is although "
     L"verified."},
    {0x2002003C,
     L"By reducing the number of card slots you will implicit remove the following "
     L"cards:\n%s\n\nContinue?"},
    {0x6002003D, L"Do you want to save the new message now?"},
    {0xA002003E,
     L"An error occured while the changing the user view.\n\nFunction: "
     L"%s\nViewClass:%s\n\nError:%s"},
    {0xA002003F, L"There are max. %d Inserts and Selectors allowed to be assigned here"},
    {0x80020040,
     L"Diese Meldung erscheint nicht in finalen Versionen.\n\nDiese Mixplanversion wird auf diesem "
     L"Rechner erstmalig benutzt.\nMöchten Sie das Changelog jetzt lesen? (Empfohlen)"},
    {0xA0020041, L"Maximum of Channel Setups Types count reached."},
    {0xA0020042,
     L"The selected Logic Controller is not valid for your device configuration.\n\nReason: "
     L"%s\n\nPlease refer to the Mixplan manual which limits are given."},
    {0xA0020043, L"The maximum number of consoles in this device has already been reached."},
    {0x60020045, L"Do you really want to reset the output routing for the selected ports?"},
    {0xA002004A, L"Maximum of Clock logics count reached."},
    {0xA002004B, L"Maximum of Snapshot logics count reached for this mixer."},
    {0x8002004D, L"The max. number of addtional modules has been reached."},
    {0x8002004E, L"The object\"%s\" does not longer exist."},
    {0x2002004F,
     L"Attention!\n\n Reading the config out of a device is not recommended.\nYou should not use "
     L"this function until you have been advised by QRB support to do so.\nIf you proceed some "
     L"configuration data may get lost!\n\nBasically, you should work with your last saved project "
     L"file.\n\nDo you want to continue?"},
    {0xA0020050, L"The maximum number of buses of this type has already been reached."},
    {0x20020053,
     L"Some errors or warnings occured while importing informations from XML. Show protocol file "
     L"now?"},
    {0xA0020054,
     L"At least one error occured while gathering the hardware structure of the device.\nPlease go "
     L"to the hardware definition page and correct theese error(s)."},
    {0xA0020055,
     L"The HWInfo.DLL is too old. Mixplan will not be able to work properly and will quit now."},
    {0x60020056, L"Do want to replace unit %s by unit with type %d?"},
    {0xA0020057,
     L"The maximum number of selector sources has already been reached. Source was not added."},
    {0x20020058, L"No logic source found. Please select a source for the condition first!"},
    {0x6002005A,
     L"There are output routings for the discarded channels!\nDo you want to reduce channels and "
     L"remove the related output routings?"},
    {0xA002005B,
     L"The configuration exceeds the possible size for %d bytes. Try to remove unsed objects "
     L"and/or shorten strings to solve this problem.\n\n The configuration is not sent to the "
     L"device."},
    {0xA002005C,
     L"The assignment operation can not start.\n\nNo controller was found for the selected "
     L"module.\nThis may caused by incomplete hardware definition.\nPlease fix and try again."},
    {0xA002005D, L"Maximum of Potentiometer Controls reached"},
    {0x8002005E, L"Controller Type does not support Potentiometer Controls"},
    {0xA002005F, L"There are not enough logic addreses left to add hardware modules!"},
    {0x20020060,
     L"Warnung!\n\nMit benutzen dieser Funktion können Drittabieter-Produkte die über "
     L"Logikfunktionen abgebunden sind ausser Betrieb gesetzt werden!\n\nDiese Funktion ist "
     L"experimental. Fortsetzen?"},
    {0xA0020061, L"No Export type selected. Operation aborted."},
    {0x2102002E, L"%s%s"},
    {0x60020062,
     L"Do you really want to change the talk matrix device?\n\nTalkback sources must be assigned "
     L"again."},
    {0xA0020063, L"Maximum number of Fader channels reached."},
    {0x60020064,
     L"Changing the console order effects PFader relations of modules and keys!\n\nDo you want to "
     L"continue?"},
    {0xA0020066, L"Operation failed for the following reason:\n\n%s %s"},
    {0x60020067,
     L"Deleting consoles effects PFader relations of modules and keys!\n\nDo you want to "
     L"continue?"},
    {0x60020064,
     L"Changing the console order effects PFader relations of modules and keys!\n\nDo you want to "
     L"continue?"},
    {0xA0020065, L"The file content could not be updated for the folling reason:\n\n%s"},
    {0x60020068,
     L"Do you want to save the current message into the history and start a new message?"},
    {0xA0020069, L"Maximum of Control Link definitions reached."},
    {0xA002006A, L"Maximum of Control Link Conditions reached."},
    {0x6002006B,
     L"All Subviews (Count: %u) will be deleted too with this View Container Type!\nDo you want "
     L"continue to delete?"},
    {0x6002006C,
     L"Enter Elements Clickorder Mode.\nPress \"YES\" to setup a NEW clickorder. Former setup gets "
     L"lost.\nPress \"No\" to view only current clickorder setup."},
    {0x6002006D,
     L"Do you want to start/restart the TFT Assistant for this module?\n\nYour key configuration "
     L"for this module will get lost!"},
    {0x6002006E,
     L"Do you want to leave the assisted edit mode for this module?\n\nThis step is not reversible "
     L"but you may continue editing this module's keys and views on your own!"},
    {0x6002006F,
     L"Do you want to stop the assisted edit mode for this module?\n\nThis step removes all "
     L"assistant controlled settings from the module!"},
    {0x80020070,
     L"To view and download additional character sets, an internet connection is required."},
    {0xA0020072, nullptr},  // the download text, composed at registration
    {0xA0020071, L"A critical error occured during the download. The operation was aborted."},
    {0x80020073,
     L"This project has more than 1 device. Do yout want to create a export project file?"},
    {0x80020074,
     L"To apply the new configuration, the audio system must be reloaded.\n\nContinue?"},
};

// The domain is a setting: a '%' in it must not act as a placeholder of the text.
std::wstring DownloadText(const std::wstring& domain) {
  // The result is itself a format text, not finished output, so the fixed words here must stay
  // free of single percent signs too. It takes no arguments, because the domain is already written
  // into it.
  std::wstring text =
      L"Download failed.\n\nPlease check your internet connection and make sure the domain ";
  for (wchar_t c : domain) {
    // Puts a second percent sign before the original, the usual escape for a literal one: a domain
    // "a%sb" becomes "a%%sb", which formats back to "a%sb" instead of asking for a string argument
    // that nobody passes. Other characters go through unchanged, and an empty domain adds nothing.
    if (c == L'%') text += L'%';
    text += c;
  }
  return text + L" is reachable.";
}

}  // namespace

// Each call returns its own copy, so tables made for two domains can exist side by side, each
// pointing at its own download text. Callers may change or drop the vector freely; the texts
// behind the pointers do not belong to it and must not be freed.
std::vector<MessageTableEntry> GetAppMessageTable(const std::wstring& downloadDomain) {
  // The protocol keeps the texts by address: every download text made stays for the run.
  static std::mutex mutex;
  // A set keeps each string in a node of its own, so later inserts never move the ones already
  // there and the addresses handed out stay good. A vector of strings would not do: growing it can
  // move short strings, whose characters lie inside the string object, and leave registered
  // pointers dangling. Nothing may be erased from this set for the same reason.
  static std::set<std::wstring> texts;
  const wchar_t* text = nullptr;
  {
    // Guards only the insertion, since two threads changing the set at once would corrupt it. The
    // pointer can be used after the lock is released because stored strings are neither changed
    // nor removed.
    std::lock_guard lock(mutex);
    // When the text is already stored, insert adds nothing and returns the existing element in
    // first. Repeated calls with one domain therefore get the same address, and the set grows only
    // with the number of different domains.
    text = texts.insert(DownloadText(downloadDomain)).first->c_str();
  }
  // Copies codes and pointers, not characters. The fixed texts are string literals, which last as
  // long as the program, so only the download text needs storage of its own.
  std::vector<MessageTableEntry> table(std::begin(kAppMessages), std::end(kAppMessages));
  for (MessageTableEntry& entry : table) {
    // Finds the row by code rather than by position, so rows can be moved or inserted without
    // touching this. The row's text is null in the constant array; without this step the null
    // pointer would go on to registration.
    if (entry.code == QRB_MSG_DOWNLOAD_FAILED) entry.text = text;
  }
  return table;
}

// Can be called again when the domain changes: the new table carries a new download text, while
// the earlier one stays in memory for anything that still holds its address.
bool RegisterAppMessageTable(const std::wstring& downloadDomain) {
  const std::vector<MessageTableEntry> table = GetAppMessageTable(downloadDomain);
  // The vector is gone once this returns, but the text addresses in its rows remain valid. The
  // cast loses nothing, as the size equals kAppMessageCount. The protocol's own result is passed
  // on unchanged, so the caller has to check it.
  return Qrbinfo_ns::InfoFormatter().RegisterMessages(table.data(), static_cast<int>(table.size()));
}

}  // namespace Qrbapp
