#pragma once
#include "framework/Date.h"
#include "framework/FolderItem.h"

#include <QString>
#include <optional>

class QWidget;

// Small routines that several parts of the program share.
namespace Module1 {

// Whether the selected songs (Module1::SelectedSongsSize, megabytes) fit on the volume that
// holds `dest`: the selection must be smaller than the free space. Always true while
// Module1::DisableFreeSpaceCheck is set. The main window's song count is taken again first.
// A nil `dest` throws NilObjectException.
bool isThereEnoughRoom(const FolderItem& dest);

// `s` escaped for the inside of a double-quoted AppleScript string literal.
QString ApplescriptDQuotes(const QString& s);

// Whether an outside host answers one ping (two seconds at most). On Mac OS X 10.3.9, whose
// ping has no time limit, the last answer is reused for ten minutes.
bool IsInternetLive();
// The host IsInternetLive pings: the environment variable KORVESSA_PING_HOST, else
// kDefaultPingHost, unless setPingHost() chose another ("" goes back to that).
inline constexpr const char* kDefaultPingHost = "www.google.com";
QString pingHost();
void setPingHost(const QString& host);

// Sends signal 3 to every process called `name` ("killall -3 name"); reports nothing.
void KillProcess(const QString& name);

// "2008-03-14-093005" for 9:30:05 on 14 March 2008 (24-hour clock); "" for no date.
QString DateTimeToString(const std::optional<Date>& d);

// `f` when it does not exist, else the first of "1_name", "2_name", ... beside it that does
// not exist. A nil `f` gives nil; an item without a parent folder is returned as it is.
FolderItem prefixFileName(const FolderItem& f);

// Window set-up hook of the pairing instructions window; there is nothing to set up here.
void SetupWindowProps(QWidget* w);

} // namespace Module1
