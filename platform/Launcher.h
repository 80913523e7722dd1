#pragma once
#include "framework/FolderItem.h"
#include "framework/Seam.h"

#include <QString>

// Hands documents and web addresses to other programs.
namespace Platform {

// Launcher::instance() is the system's (these methods as defined here) unless a test put
// another in (tests/support/FakeProcessRunner.h).
class Launcher : public Seam<Launcher> {
public:
    virtual ~Launcher() = default;
    static Launcher& own();
    // Opens `document` in its default application (QDesktopServices). True when it was handed on.
    virtual bool openDocument(const FolderItem& document);
    // Opens `document` with `application`: an executable file is started with the document's
    // path as its one argument; a ".desktop" entry is started by its Exec line. `inFront` asks
    // the application to come to the front, which the desktop does for a newly started one.
    virtual bool openDocumentWith(const FolderItem& application, const FolderItem& document,
                                  bool inFront);
    // Opens an http or https address in the default web browser. Other schemes are refused
    // (false): addresses may come from downloaded text, and a file: or custom-scheme address
    // would start a program.
    virtual bool openUrl(const QString& url);
};

} // namespace Platform
