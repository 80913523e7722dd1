#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The version text the maker's site serves: line 1 the version, line 2 the address of the
// download page, line 3 (optional) the new features, "::" standing for a line break. Line
// breaks may be CR, LF or CR LF; the text is UTF-8.
//
// Only a text that is what it claims to be is taken: a first line shaped like a version
// ("4.1", "4.1.2", "4.2b3", "5.0 beta 2") and a second line that is an http or https address
// on the maker's own host and port (the setting is a host with an optional port; without one
// the address's scheme's own port). An error page, a captive portal's login page or an empty file is
// not a version text, so it is never announced as a new version and never decides which
// page the browser opens.
namespace VersionText {

struct Content {
    QString version;
    QString address;
    QString features;
    bool hasFeatures = false; // a third line was there
};

std::optional<Content> parse(const QByteArray& bytes, const QString& makerHost);

bool looksLikeVersion(const QString& line);
bool isAddressOnHost(const QString& line, const QString& makerHost);

// The features line as shown: every "::" a carriage return, from the left.
QString featuresText(const QString& features);

} // namespace VersionText
